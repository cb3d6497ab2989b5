// The ten entry points: each turns the host's arguments into the module's C++ API (module.h)
// and its answer back. One barrier stands around all of them: nothing leaves an entry point by
// exception (an exception crossing into the host would end its process, and the operator's
// contest); a call that fails inside gives the host the answer of a failed call instead.
#include "frame/entry_points.h"

#include <exception>

#include "frame/module_objects.h"
#include "platform/text.h"

namespace {

// The host's buffer for the previous exchange.
constexpr std::size_t kPreviousExchangeSize = 100;

// `call()`'s answer, or `onFailure` when it throws.
template <typename Answer, typename Call>
Answer Barrier(Answer onFailure, Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return onFailure;
  }
}

std::optional<std::string_view> OptionalText(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string_view(text);
}

QsoFields QsoOf(const char* ownCall, const char* call, const COleDateTime* time,
                unsigned int freqHz, const char* mode, const char* rstSent, const char* rstRcvd,
                const char* numberSent, const char* exchRcvd, const char* areaSource,
                const char* prefix, const char* continent, const char* band) {
  QsoFields qso;
  qso.ownCall = HostText(ownCall);
  qso.call = HostText(call);
  qso.time = ReadDateTime(time);
  qso.freqHz = freqHz;
  qso.mode = HostText(mode);
  qso.rstSent = HostText(rstSent);
  qso.rstRcvd = HostText(rstRcvd);
  qso.numberSent = HostText(numberSent);
  qso.exchRcvd = HostText(exchRcvd);
  qso.areaSource = HostText(areaSource);
  qso.prefix = HostText(prefix);
  qso.continent = HostText(continent);
  qso.band = HostText(band);
  return qso;
}

}  // namespace

extern "C" {

int SKOLP_CDECL GetNumberOfSets() { return 1; }

const char* SKOLP_CDECL GetSetName(int set) { return set == 0 ? "SKOLP-NY-RTTY (C)" : ""; }

int SKOLP_CDECL StatsGetExchgCount0(const char*, const char*, const char*) { return 2; }

int SKOLP_CDECL StatsIsValidExchg0(const char* exchange, const char*, const char*, const char*, int,
                                   int, int field) {
  return Barrier(0, [&] { return TheModule().IsValidExchange(HostText(exchange), field); });
}

int SKOLP_CDECL ResetStats0(const char*, int exportFlag, const char* ownCall,
                            COleDateTime* contestStart, COleDateTime* contestEnd,
                            const char* operatorName, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*,
                            const char*, int, int, int, double, double, const char*, const char*,
                            const char*) {
  return Barrier(1, [&] {
    ResetArgs args;
    args.exportFlag = exportFlag;
    args.ownCall = HostText(ownCall);
    args.start = ReadDateTime(contestStart);
    args.end = ReadDateTime(contestEnd);
    args.operatorName = HostText(operatorName);
    return TheModule().Reset(args);
  });
}

int SKOLP_CDECL AddData0(const char* ownCall, const char* call, COleDateTime* time, COleDateTime*,
                         COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz,
                         const char* mode, const char* rstSent, const char* rstRcvd,
                         const char* numberSent, const char* exchRcvd, const char*, const char*,
                         const char*, const char*, const char*, const char*, const char*,
                         const char*, const char* areaSource, const char* prefix, int, int, int,
                         double, double, const char*, const char* continent, const char*,
                         const char* band, const char*) {
  return Barrier(0, [&] {
    return TheModule().AddQso(QsoOf(ownCall, call, time, freqHz, mode, rstSent, rstRcvd,
                                    numberSent, exchRcvd, areaSource, prefix, continent, band));
  });
}

int SKOLP_CDECL RemoveData0(const char* ownCall, const char* call, COleDateTime* time,
                            COleDateTime*, COleDateTime*, COleDateTime*, unsigned int,
                            unsigned int freqHz, const char* mode, const char* rstSent,
                            const char* rstRcvd, const char* numberSent, const char* exchRcvd,
                            const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char* areaSource,
                            const char* prefix, int, int, int, double, double, const char*,
                            const char* continent, const char*, const char* band, const char*) {
  return Barrier(0, [&] {
    return TheModule().RemoveQso(QsoOf(ownCall, call, time, freqHz, mode, rstSent, rstRcvd,
                                       numberSent, exchRcvd, areaSource, prefix, continent, band));
  });
}

int SKOLP_CDECL CheckCallFunc0(const char* call, unsigned int, unsigned int, const char*,
                               const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*, const char* areaSource,
                               const char* prefix, int, int, int, double, double, const char*,
                               const char*, const char*, const char*, const char*, const char* band,
                               const char* otherBand, char* previousExchange, char*) {
  return Barrier(static_cast<int>(kNoNewMultiplier), [&] {
    CallQuery query;
    query.call = HostText(call);
    query.band = OptionalText(band);
    query.otherBand = OptionalText(otherBand);
    query.prefix = HostText(prefix);
    query.areaSource = HostText(areaSource);
    const CallAnswer answer = TheModule().CheckCall(query);
    if (answer.previousExchange) {
      CopyToBuffer(*answer.previousExchange, previousExchange, kPreviousExchangeSize);
    }
    return answer.result;
  });
}

const char* SKOLP_CDECL GetResult0(int* exported) {
  // On a failure the text built so far: the pointer is always the module's result text.
  CModule& module = TheModule();
  Barrier(0, [&] {
    module.GetResult(exported);
    return 0;
  });
  return module.g_resultText.c_str();
}

void SKOLP_CDECL SetupSet0() {
  Barrier(0, [] {
    TheModule().Setup();
    return 0;
  });
}

}  // extern "C"
