// The bad-input tables (bad_input_*_test.cpp) against the entry points linked into this
// program, where a test can also look at the records, the band list and the contest texts
// that the module keeps. The dialogs and message boxes are answered through the module's user
// interface seam.
#include <string>
#include <string_view>
#include <vector>

#include "frame/host_calls.h"
#include "tests/native/boundary_target.h"

namespace boundary {
namespace {

// Adds the date's status after a "/", so two dates whose formatted text is the same but whose
// status differs still compare unequal.
std::string Shown(const COleDateTime& t) {
  return t.Format("%Y-%m-%d %H:%M:%S") + "/" + std::to_string(t.GetStatus());
}

// Copies each record field, seen as text, into a string of its own for the dumps and for
// StoredText.
std::string Text(std::string_view text) { return std::string(text); }

// Builds one text per stored record: the nine text fields, each followed by "|"; then each area
// value followed by ","; then the frequency, zone and time, separated by "|". A record with only
// the call "SM5AAA" set starts "SM5AAA|" followed by eight more "|".
std::string Dump(const CInfo& r) {
  std::string d;
  for (const std::string_view s :
       {std::string_view(r.m_call), std::string_view(r.m_prefix), std::string_view(r.m_band),
        std::string_view(r.m_continent), std::string_view(r.m_mode), std::string_view(r.m_rstRcvd),
        std::string_view(r.m_rstSent), std::string_view(r.m_exchRcvd),
        std::string_view(r.m_exchSent)}) {
    d += Text(s) + "|";
  }
  for (const int32_t area : r.m_area) d += std::to_string(area) + ",";
  return d + "|" + std::to_string(r.m_freqKHz) + "|" + std::to_string(r.m_zone) + "|" +
         Shown(r.m_time);
}

// The dialogs cancelled, the message boxes recorded into what the current call shows.
class RecordingUi final : public ModuleUi {
 public:
  // Records the multiplier and name as they reach the dialog, then returns false, which stands for
  // the Cancel that BoundaryTarget::Operate promises.
  bool RunSetupDialog(int& useMultiplier, std::string& name) override {
    // Outside Operate, shown is null, so dialogs raised by SetUp or other calls go unrecorded.
    if (shown != nullptr) shown->setups.push_back(std::to_string(useMultiplier) + "|" + name);
    return false;
  }
  bool RunCabrilloDialog(CabrilloDialogValues&) override {
    if (shown != nullptr) ++shown->cabrilloDialogs;
    return false;
  }
  // Keeps only the message text; the caption and flags are dropped, so tables compare message
  // texts alone.
  void ShowMessage(const std::string& text, const std::string&, unsigned int) override {
    if (shown != nullptr) shown->messages.push_back(text);
  }

  boundary::Shown* shown = nullptr;
};

// The module of this target: the system, no host, no window, and the recording dialogs. Made
// anew for each test.
RecordingUi g_ui;
// Emplaced in SetUp and reset in TearDown, so no test sees an earlier test's records. Module()
// dereferences it unchecked, so the entry points below must be called only between those two.
std::optional<CModule> g_module;

CModule& Module() { return *g_module; }

// The ten entry points of the host's signatures, driving the target's module through the same
// work as Stats.dll's exports.
int SKOLP_CDECL IsValidExchg0(const char* exchange, const char*, const char*, const char*, int, int,
                              int field) {
  // Only the first text and the field index reach the module; the other three texts and both ints
  // are dropped here. This is why ExchangeBoundary finds arguments 2 to 4 unread.
  return host_calls::IsValidExchg0(Module(), exchange, field);
}

int SKOLP_CDECL Reset0(const char*, int exportFlag, const char* ownCall, COleDateTime* start,
                       COleDateTime* end, const char* operatorName, const char*, const char*,
                       const char*, const char*, const char*, const char*, const char*,
                       const char*, const char*, int, int, int, double, double, const char*,
                       const char*, const char*) {
  // Forwards the export flag, own call, both date pointers and the operator name (argument 6); the
  // other seventeen arguments are ignored.
  return host_calls::ResetStats0(Module(), exportFlag, ownCall, start, end, operatorName);
}

int SKOLP_CDECL Add0(const char* ownCall, const char* call, COleDateTime* time, COleDateTime*,
                     COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz,
                     const char* mode, const char* rstSent, const char* rstRcvd,
                     const char* numberSent, const char* exchRcvd, const char*, const char*,
                     const char*, const char*, const char*, const char*, const char*, const char*,
                     const char* areaSource, const char* prefix, int, int, int, double, double,
                     const char*, const char* continent, const char*, const char* band,
                     const char*) {
  // Passes the thirteen arguments the module reads as one brace list, in the field order
  // host_calls expects; the positions StoredText names come from this signature.
  return host_calls::AddData0(Module(), {ownCall, call, time, freqHz, mode, rstSent, rstRcvd,
                                         numberSent, exchRcvd, areaSource, prefix, continent,
                                         band});
}

int SKOLP_CDECL Remove0(const char* ownCall, const char* call, COleDateTime* time, COleDateTime*,
                        COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz,
                        const char* mode, const char* rstSent, const char* rstRcvd,
                        const char* numberSent, const char* exchRcvd, const char*, const char*,
                        const char*, const char*, const char*, const char*, const char*,
                        const char*, const char* areaSource, const char* prefix, int, int, int,
                        double, double, const char*, const char* continent, const char*,
                        const char* band, const char*) {
  return host_calls::RemoveData0(Module(), {ownCall, call, time, freqHz, mode, rstSent, rstRcvd,
                                            numberSent, exchRcvd, areaSource, prefix, continent,
                                            band});
}

int SKOLP_CDECL Check0(const char* call, unsigned int, unsigned int, const char*, const char*,
                       const char*, const char*, const char*, const char*, const char*,
                       const char*, const char*, const char* areaSource, const char* prefix, int,
                       int, int, double, double, const char*, const char*, const char*,
                       const char*, const char*, const char* band, const char* otherBand,
                       char* previousExchange, char*) {
  // The last out buffer is never passed on, so only previousExchange can be written by the module.
  return host_calls::CheckCall0(Module(), call, areaSource, prefix, band, otherBand,
                                previousExchange);
}

const char* SKOLP_CDECL Result0(int* exported) { return host_calls::GetResult0(Module(), exported); }

void SKOLP_CDECL Setup0() { host_calls::SetupSet0(Module()); }

class InProcessTarget final : public BoundaryTarget {
 public:
  InProcessTarget() {
    // The order must follow the fields of ModuleEntryPoints. The first three are the module's own
    // functions, taken as they are; the rest are the wrappers above, bound to g_module.
    m_entry = {&::GetNumberOfSets, &::GetSetName, &::StatsGetExchgCount0, &IsValidExchg0,
               &Reset0,            &Add0,         &Remove0,               &Check0,
               &Result0,           &Setup0};
  }

  const char* Name() const override { return "InProcess"; }

  void SetUp() override {
    g_module.emplace(Platform{SystemEnv(), NoHostLink(), g_ui, NoMultiplierWindow()});
  }

  void TearDown() override { g_module.reset(); }

  const EntryPoints& Entry() const override { return m_entry; }

  // Points the shared UI at a local Shown only for the length of `call`, so each Operate returns
  // exactly what that call displayed.
  boundary::Shown Operate(const std::function<void()>& call) override {
    boundary::Shown shown;
    g_ui.shown = &shown;
    call();
    g_ui.shown = nullptr;
    return shown;
  }

  // In this process the dialog receives the multiplier as an int, so it is shown as that number,
  // e.g. -12 or 2147483647.
  std::string MultiplierShown(int value) const override { return std::to_string(value); }

  Texts StoredLog() const override {
    const CContest& contest = Module().Contest();
    Texts out;
    contest.g_qsoList.ForEach([&out](const CInfo& r) { out.push_back(Dump(r)); });
    for (const std::string& band : contest.g_bandList) out.push_back("band " + band);
    return out;
  }

  // Maps an AddData0 argument number to a field of the first record. For example, 12, the number
  // sent, maps to m_exchSent, and 23 to m_prefix. Any other number, or an empty list, gives
  // nullopt, and the table then skips the check.
  std::optional<std::string> StoredText(int argument) const override {
    const CQsoList& qsos = Module().Contest().g_qsoList;
    if (qsos.GetCount() == 0) return std::nullopt;
    const CInfo& r = qsos.GetAt(0);
    switch (argument) {
      case 2:
        return Text(r.m_call);
      case 10:
        return Text(r.m_rstSent);
      case 11:
        return Text(r.m_rstRcvd);
      case 12:
        return Text(r.m_exchSent);
      case 13:
        return Text(r.m_exchRcvd);
      case 23:
        return Text(r.m_prefix);
      case 30:
        return Text(r.m_continent);
      case 32:
        return Text(r.m_band);
      default:
        return std::nullopt;
    }
  }

  // The order is fixed by the tables: index 0 is the start text, 2 the end text, 3 the contestant,
  // 4 the operator name, and 5 the export flag as decimal text.
  Texts ContestState() const override {
    const CContest& c = Module().Contest();
    return {c.g_startText,
            c.g_strContestYear,
            c.g_endText,
            c.g_contestant,
            Module().g_strMyName,
            std::to_string(c.g_exportFlag),
            std::to_string(c.g_qsoList.GetCount())};
  }

 private:
  EntryPoints m_entry;
};

}  // namespace

// One static target serves every test. Its SetUp and TearDown, not its construction, give each
// test a fresh module.
std::vector<BoundaryTarget*> BoundaryTargets() {
  static InProcessTarget target;
  return {&target};
}

}  // namespace boundary
