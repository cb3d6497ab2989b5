// The ten entry points: each turns the host's arguments into the module's C++ API (module.h)
// and its answer back. One barrier stands around all of them: nothing leaves an entry point by
// exception (an exception crossing into the host would end its process, and the operator's
// contest); a call that fails inside gives the host the answer of a failed call instead.
#include "frame/entry_points.h"

#include <optional>
#include <string_view>

#include "frame/host_calls.h"
#include "frame/module_objects.h"
#include "platform/text.h"

namespace {

// The host's buffer for the previous exchange.
constexpr std::size_t kPreviousExchangeSize = 100;

// `call()`'s answer, or `onFailure` when it throws.
template <typename Answer, typename Call>
Answer Barrier(Answer onFailure, Call&& call) noexcept {
  // catch (...) also takes exceptions not derived from std::exception; Barrier is noexcept, so
  // anything that escaped it would terminate the process.
  try {
    return call();
  } catch (...) {
    return onFailure;
  }
}

// A null pointer becomes nullopt rather than empty text, so CheckCall can tell a band that was not
// given from an empty one.
std::optional<std::string_view> OptionalText(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string_view(text);
}

// Add and remove both build their fields here, so the same host arguments always give the same
// QsoFields; texts go through HostText, the time through ReadDateTime, and the frequency is copied
// unchanged.
QsoFields FieldsOf(const host_calls::HostQso& q) {
  QsoFields qso;
  qso.ownCall = HostText(q.ownCall);
  qso.call = HostText(q.call);
  qso.time = ReadDateTime(q.time);
  qso.freqHz = q.freqHz;
  qso.mode = HostText(q.mode);
  qso.rstSent = HostText(q.rstSent);
  qso.rstRcvd = HostText(q.rstRcvd);
  qso.numberSent = HostText(q.numberSent);
  qso.exchRcvd = HostText(q.exchRcvd);
  qso.areaSource = HostText(q.areaSource);
  qso.prefix = HostText(q.prefix);
  qso.continent = HostText(q.continent);
  qso.band = HostText(q.band);
  return qso;
}

}  // namespace

namespace host_calls {

// When the module throws, the host gets 0.
int IsValidExchg0(CModule& module, const char* exchange, int field) {
  return Barrier(0, [&] { return module.IsValidExchange(HostText(exchange), field); });
}

int ResetStats0(CModule& module, int exportFlag, const char* ownCall, COleDateTime* contestStart,
                COleDateTime* contestEnd, const char* operatorName) {
  // A failed reset answers 1, where the other entry points that answer an int give 0.
  return Barrier(1, [&] {
    ResetArgs args;
    args.exportFlag = exportFlag;
    args.ownCall = HostText(ownCall);
    args.start = ReadDateTime(contestStart);
    args.end = ReadDateTime(contestEnd);
    args.operatorName = HostText(operatorName);
    return module.Reset(args);
  });
}

// Both AddData0 and RemoveData0 answer 0 when the module throws.
int AddData0(CModule& module, const HostQso& qso) {
  return Barrier(0, [&] { return module.AddQso(FieldsOf(qso)); });
}

int RemoveData0(CModule& module, const HostQso& qso) {
  return Barrier(0, [&] { return module.RemoveQso(FieldsOf(qso)); });
}

int CheckCall0(CModule& module, const char* call, const char* areaSource, const char* prefix,
               const char* band, const char* otherBand, char* previousExchange) {
  // A throw answers kNoNewMultiplier. The host's buffer is written only when the answer carries a
  // previous exchange, and CopyToBuffer is told the host's size kPreviousExchangeSize; otherwise
  // the buffer is left as it was.
  return Barrier(static_cast<int>(kNoNewMultiplier), [&] {
    CallQuery query;
    query.call = HostText(call);
    query.band = OptionalText(band);
    query.otherBand = OptionalText(otherBand);
    query.prefix = HostText(prefix);
    query.areaSource = HostText(areaSource);
    const CallAnswer answer = module.CheckCall(query);
    if (answer.previousExchange) {
      CopyToBuffer(*answer.previousExchange, previousExchange, kPreviousExchangeSize);
    }
    return answer.result;
  });
}

const char* GetResult0(CModule& module, int* exported) {
  // On a failure the text built so far: the pointer is always the module's result text.
  Barrier(0, [&] {
    module.GetResult(exported);
    return 0;
  });
  // Barrier's answer is dropped; the pointer stays valid only until g_resultText next changes, as
  // with any std::string's c_str().
  return module.g_resultText.c_str();
}

// A failing setup is swallowed, since SetupSet0 gives the host no answer.
void SetupSet0(CModule& module) {
  Barrier(0, [&] {
    module.Setup();
    return 0;
  });
}

}  // namespace host_calls

extern "C" {

// There is one set: GetSetName names set 0 and gives empty text for any other number.
int SKOLP_CDECL GetNumberOfSets() { return 1; }

const char* SKOLP_CDECL GetSetName(int set) { return set == 0 ? "SKOLP-NY-RTTY (C)" : ""; }

// Every exchange has two fields, whatever the arguments say.
int SKOLP_CDECL StatsGetExchgCount0(const char*, const char*, const char*) { return 2; }

int SKOLP_CDECL StatsIsValidExchg0(const char* exchange, const char*, const char*, const char*, int,
                                   int, int field) {
  // Only the exchange and the field index reach the module; the other arguments are ignored.
  return host_calls::IsValidExchg0(TheModule(), exchange, field);
}

int SKOLP_CDECL ResetStats0(const char*, int exportFlag, const char* ownCall,
                            COleDateTime* contestStart, COleDateTime* contestEnd,
                            const char* operatorName, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*,
                            const char*, int, int, int, double, double, const char*, const char*,
                            const char*) {
  // Of the host's arguments only the export flag, own call, contest start and end, and operator
  // name reach the module.
  return host_calls::ResetStats0(TheModule(), exportFlag, ownCall, contestStart, contestEnd,
                                 operatorName);
}

int SKOLP_CDECL AddData0(const char* ownCall, const char* call, COleDateTime* time, COleDateTime*,
                         COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz,
                         const char* mode, const char* rstSent, const char* rstRcvd,
                         const char* numberSent, const char* exchRcvd, const char*, const char*,
                         const char*, const char*, const char*, const char*, const char*,
                         const char*, const char* areaSource, const char* prefix, int, int, int,
                         double, double, const char*, const char* continent, const char*,
                         const char* band, const char*) {
  // The unnamed parameters are host values the module does not use; the named ones are packed into
  // HostQso in the order of its fields, so this brace list must keep that order.
  return host_calls::AddData0(TheModule(), {ownCall, call, time, freqHz, mode, rstSent, rstRcvd,
                                            numberSent, exchRcvd, areaSource, prefix, continent,
                                            band});
}

int SKOLP_CDECL RemoveData0(const char* ownCall, const char* call, COleDateTime* time,
                            COleDateTime*, COleDateTime*, COleDateTime*, unsigned int,
                            unsigned int freqHz, const char* mode, const char* rstSent,
                            const char* rstRcvd, const char* numberSent, const char* exchRcvd,
                            const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char* areaSource,
                            const char* prefix, int, int, int, double, double, const char*,
                            const char* continent, const char*, const char* band, const char*) {
  // A removal takes the same arguments as an addition, so it is described by the same fields the
  // addition used.
  return host_calls::RemoveData0(TheModule(), {ownCall, call, time, freqHz, mode, rstSent,
                                               rstRcvd, numberSent, exchRcvd, areaSource, prefix,
                                               continent, band});
}

int SKOLP_CDECL CheckCallFunc0(const char* call, unsigned int, unsigned int, const char*,
                               const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*, const char* areaSource,
                               const char* prefix, int, int, int, double, double, const char*,
                               const char*, const char*, const char*, const char*, const char* band,
                               const char* otherBand, char* previousExchange, char*) {
  // Only the call, area source, prefix, band, other band and the previous-exchange buffer are
  // used; the final buffer argument is ignored.
  return host_calls::CheckCall0(TheModule(), call, areaSource, prefix, band, otherBand,
                                previousExchange);
}

const char* SKOLP_CDECL GetResult0(int* exported) {
  // exported goes to the module unchanged.
  return host_calls::GetResult0(TheModule(), exported);
}

void SKOLP_CDECL SetupSet0() { host_calls::SetupSet0(TheModule()); }

}  // extern "C"
