// The bad-input tables (bad_input_*_test.cpp) against the entry points linked into this
// program, where a test can also look at the records, the band list and the contest texts
// that the module keeps. The dialogs and message boxes are answered through the module's user
// interface seam.
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables.h"
#include "frame/host_link.h"
#include "frame/module_objects.h"
#include "frame/seams.h"
#include "platform/module_lock.h"
#include "report/result.h"
#include "tests/native/boundary_target.h"

namespace boundary {
namespace {

std::string Shown(const COleDateTime& t) {
  return t.Format("%Y-%m-%d %H:%M:%S") + "/" + std::to_string(t.GetStatus());
}

std::string Text(std::string_view text) { return std::string(text); }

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

// The dialogs cancelled, the message boxes recorded.
class RecordingUi final : public ModuleUi {
 public:
  explicit RecordingUi(boundary::Shown& shown) : m_shown(shown) {}
  bool RunSetupDialog(int& useMultiplier, std::string& name) override {
    m_shown.setups.push_back(std::to_string(useMultiplier) + "|" + name);
    return false;
  }
  bool RunCabrilloDialog(CabrilloDialogValues&) override {
    ++m_shown.cabrilloDialogs;
    return false;
  }
  void ShowMessage(const std::string& text, const std::string&, unsigned int) override {
    m_shown.messages.push_back(text);
  }

 private:
  boundary::Shown& m_shown;
};

class InProcessTarget final : public BoundaryTarget {
 public:
  InProcessTarget() {
    m_entry = {&::GetNumberOfSets, &::GetSetName, &::StatsGetExchgCount0, &::StatsIsValidExchg0,
               &::ResetStats0,     &::AddData0,   &::RemoveData0,         &::CheckCallFunc0,
               &::GetResult0,      &::SetupSet0};
  }

  const char* Name() const override { return "InProcess"; }

  void SetUp() override {
    // The host link has nothing to connect to here; the result need not look for it.
    g_bHostModeSent = 1;
  }

  // Back to the state at load for the tables that other tests share.
  void TearDown() override {
    {
      const ModuleLockGuard lock(g_moduleLock);
      g_qsoList.RemoveAll();
    }
    g_bandList.clear();
    g_numberOk = 0;
    g_bHostModeSent = 0;
    g_exportFlag = 0;
    g_nUseMultiplier = 0;
    g_strMyName.clear();
    g_resultText.clear();
  }

  const EntryPoints& Entry() const override { return m_entry; }

  boundary::Shown Operate(const std::function<void()>& call) override {
    boundary::Shown shown;
    RecordingUi ui(shown);
    const ScopedSeam<ModuleUi> seam(&Seams::ui, ui);
    call();
    return shown;
  }

  std::string MultiplierShown(int value) const override { return std::to_string(value); }

  Texts StoredLog() const override {
    Texts out;
    g_qsoList.ForEach([&out](const CInfo& r) { out.push_back(Dump(r)); });
    for (const std::string& band : g_bandList) out.push_back("band " + band);
    return out;
  }

  std::optional<std::string> StoredText(int argument) const override {
    if (g_qsoList.GetCount() == 0) return std::nullopt;
    const CInfo& r = g_qsoList.GetAt(0);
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

  Texts ContestState() const override {
    return {g_startText,
            g_strContestYear,
            g_endText,
            g_contestant,
            g_strMyName,
            std::to_string(g_exportFlag),
            std::to_string(g_qsoList.GetCount())};
  }

 private:
  EntryPoints m_entry;
};

}  // namespace

std::vector<BoundaryTarget*> BoundaryTargets() {
  static InProcessTarget target;
  return {&target};
}

}  // namespace boundary
