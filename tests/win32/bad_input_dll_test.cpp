// The bad-input tables (tests/native/bad_input_*_test.cpp) against Stats.dll as the host loads
// it: LoadLibraryA, the ten entry points looked up by their plain export names, FreeLibrary.
// Every test gets a fresh load of the module, with the simulated host running as a host is, so
// that the calling convention, the export table and the module's own copy of every table are
// what the rows go through. An operator on a thread of their own cancels the module's dialogs
// and confirms its message boxes, reading what they showed.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "automation_host.h"
#include "message_pump.h"
#include "operator.h"
#include "resources/resource.h"
#include "stats_module.h"
#include "tests/native/boundary_target.h"

namespace boundary {
namespace {

const char kSetupCaption[] = "Setup SKOLP-NY-RTTY";
const char kCabrilloCaption[] = "SKOLP-NY-RTTY ";
const char kMessageCaption[] = "Output";
constexpr int kMessageTextId = 0xFFFF;  // the text of a message box
constexpr DWORD kOperatorMs = 5000;

// Answers one of the module's windows when one is shown: true when it did.
bool AnswerAWindow(Operator& person, boundary::Shown& shown) {
  for (const TopLevelWindow& window : ProcessTopLevelWindows(/*visibleOnly=*/true)) {
    const std::string& caption = window.caption;
    if (caption != kSetupCaption && caption != kCabrilloCaption && caption != kMessageCaption) {
      continue;
    }
    if (!person.WaitForWindow(caption, kOperatorMs)) return false;
    if (caption == kSetupCaption) {
      DWORD_PTR check = 0;
      SendMessageTimeoutW(GetDlgItem(person.Window(), IDC_USE_MULTIPLIER), BM_GETCHECK, 0, 0,
                          SMTO_ABORTIFHUNG, kOperatorMs, &check);
      shown.setups.push_back((check == BST_CHECKED ? "1|" : "0|") + person.GetText(IDC_MY_NAME));
      person.Close();  // the setup dialog has no Cancel button
    } else if (caption == kCabrilloCaption) {
      ++shown.cabrilloDialogs;
      person.PressButton(IDCANCEL);
    } else {
      shown.messages.push_back(person.GetText(kMessageTextId));
      person.PressButton(IDOK);
    }
    person.WaitUntilClosed(kOperatorMs);
    return true;
  }
  return false;
}

class DllTarget final : public BoundaryTarget {
 public:
  const char* Name() const override { return "StatsDll"; }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_TRUE(RegisterHostProgId());
    m_host = SimulatedHost::Create();
    m_host->SetFrequency(14085000.0);
    m_running = std::make_unique<RunningHost>(*m_host.get());
    ASSERT_TRUE(m_running->IsRunning());
    m_module = std::make_unique<StatsModule>(ProgramDirectory() + "Stats.dll");
    ASSERT_TRUE(m_module->IsLoaded()) << m_module->Error();
    m_entry = *m_module;
  }

  void TearDown() override {
    m_entry = {};
    m_module.reset();
    PumpFor(0);
    if (m_host) {
      EXPECT_EQ(m_host->ProtocolErrors(), 0);
    }
    m_running.reset();
    m_host.Reset();
    CoUninitialize();
  }

  const EntryPoints& Entry() const override { return m_entry; }

  boundary::Shown Operate(const std::function<void()>& call) override {
    boundary::Shown shown;
    std::atomic<bool> done{false};
    OperatorThread person([&](Operator& op) {
      while (!done.load()) {
        if (!AnswerAWindow(op, shown)) Sleep(10);
      }
    });
    call();
    done.store(true);
    EXPECT_TRUE(person.FinishPumping(kOperatorMs));
    for (const std::string& failure : person.Failures()) ADD_FAILURE() << failure;
    return shown;
  }

  // The setup dialog has a check box: any value but 0 ticks it.
  std::string MultiplierShown(int value) const override { return value != 0 ? "1" : "0"; }

 private:
  ComPtr<SimulatedHost> m_host;
  std::unique_ptr<RunningHost> m_running;
  std::unique_ptr<StatsModule> m_module;
  EntryPoints m_entry;
};

}  // namespace

std::vector<BoundaryTarget*> BoundaryTargets() {
  static DllTarget target;
  return {&target};
}

}  // namespace boundary
