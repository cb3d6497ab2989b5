/*
 * Tests CModule::Reset in a temporary work directory, using fakes for the Multiplier window and
 * the dialogs. Over successive resets it checks whether the Cabrillo dialog is shown and the
 * window started. It also checks what "Start" holds in the settings file and whether "err.txt" is
 * restarted. Other tests check that the dialog runs before "Start" is stored, that the engine's
 * log and band rows are cleared, and where the operator name comes from. The last ones check that
 * the Multiplier setting is reread each time and that nothing is written without a "Plugins"
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cabrillo/cabrillo_dialog.h"
#include "engine/tables.h"
#include "frame/module.h"
#include "platform/settings.h"
#include "platform/module_lock.h"
#include "platform/test_work_directory.h"

namespace {

// A relative path, so it resolves inside the test's work directory. The fixture creates its
// folder.
const char kSettingsPath[] = "Plugins/SKOLP-NY.ini";
// The header alone: what a restarted "err.txt" must hold.
const char kFreshUbnFile[] = "SKOLP-NY-RTTY UBN file \r\n";
// Written before every reset. If it survives, the reset did not restart the file.
const char kOldUbnFile[] = "line of an earlier run\r\n";

// Records how often Start is called and keeps an open flag that Start sets and Stop clears. This
// lets each step choose whether a window is already running.
class FakeWindow final : public MultiplierWindowControl {
 public:
  bool IsOpen() override { return open; }
  void Start(CContest&) override {
    ++starts;
    open = true;
  }
  void RearmTimer() override {}
  void Stop() override { open = false; }

  bool open = false;
  int starts = 0;
};

class FakeUi final : public ModuleUi {
 public:
  // Returning false means the setup dialog is never confirmed.
  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues& values) override {
    // The header step runs before the reset reads the settings: it sees no "Start" of its own.
    startWhenShown = ReadSettingText(SystemEnv().Settings(), kKeyStart, "absent");
    // Records the call sign handed to the dialog, so a step can check both that the dialog ran and
    // which own call it got.
    cabrilloCalls.push_back(values.CallSign);
    // Cancelled, so that the header step stores nothing and the file shows the reset's keys.
    return false;
  }

  std::vector<std::string> cabrilloCalls;
  std::string startWhenShown;
};

// Fills ResetArgs the way the host's arguments would. A null start or end goes to ReadDateTime as
// is. A null operator name becomes "".
int Reset(CModule& module, int exportFlag, const char* ownCall = "SM5ABC",
          const char* operatorName = "Arg6", COleDateTime* start = nullptr,
          COleDateTime* end = nullptr) {
  ResetArgs args;
  args.exportFlag = exportFlag;
  args.ownCall = ownCall;
  args.start = ReadDateTime(start);
  args.end = ReadDateTime(end);
  args.operatorName = operatorName != nullptr ? operatorName : "";
  return module.Reset(args);
}

class ContestReset : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only this fixture creates "Plugins". The test without the fixture relies on its absence.
    std::filesystem::create_directory("Plugins");
  }

  // Declared before the module, so it is constructed first and destroyed last.
  TestWorkDirectory m_directory;
  FakeWindow m_window;
  FakeUi m_ui;
  // Built on the real environment with no host link, so settings and "err.txt" go to real files in
  // the work directory.
  CModule module{{SystemEnv(), NoHostLink(), m_ui, m_window}};
  CContest& contest = module.Contest();
};

// Successive resets: each row is one reset and what it must have done.
struct ResetStep {
  int exportFlag;
  bool windowOpenBefore;  // the operator may have closed the window since the last reset
  // True when the Cabrillo dialog ran once, with "SM5ABC".
  bool cabrilloShown;
  // True when the window's Start was called exactly once in this reset.
  bool windowStarted;
  const char* startAfter;  // "Start" in the file afterwards; "absent" when missing
  bool freshUbnFile;       // "err.txt" emptied down to its header line
};

struct Scenario {
  const char* name;
  std::optional<std::string> settings;
  std::vector<ResetStep> resets;
};

TEST_F(ContestReset, TogglesTheWindowStartAndTheUbnFileOverSuccessiveResets) {
  // A trace of the first scenario. With no "Start", a closed window is started and "Start" becomes
  // "1". Next, with "Start" at 1 and the window open, nothing starts and "Start" becomes "0".
  // Next, it stays "0". With the window closed again, it is started and "Start" becomes "1". Then
  // nothing starts and "Start" becomes "0". When Multiplier is off, "err.txt" is never restarted.
  const Scenario kScenarios[] = {
      {"Multiplier on, no Start yet",
       "[Settings]\r\nMultiplier=1\r\n",
       {{0, false, false, true, "1", true},
        {0, true, false, false, "0", true},
        {0, true, false, false, "0", true},  // a window runs: no second one, "Start" kept
        {0, false, false, true, "1", true},
        {0, false, false, false, "0", true}}},
      {"Multiplier on, export run",
       "[Settings]\r\nMultiplier=1\r\nStart=0\r\n",
       {{1, false, true, false, "0", true},
        {0, false, false, true, "1", true},
        {1, true, true, false, "0", true}}},
      {"Multiplier off",
       "[Settings]\r\nMultiplier=0\r\n",
       {{0, false, false, false, "absent", false},
        {1, false, true, false, "1", false},
        {0, false, false, false, "1", false}}},
      {"Multiplier not a number", "[Settings]\r\nMultiplier=abc\r\nStart=0\r\n",
       {{0, false, false, false, "0", false}}},
      {"no settings file", std::nullopt,
       {{0, false, false, false, "absent", false},
        {1, false, true, false, "1", false}}},
  };
  for (const Scenario& scenario : kScenarios) {
    // Each scenario begins from its own settings text, or from no file at all.
    std::filesystem::remove(kSettingsPath);
    if (scenario.settings) TestWorkDirectory::Put(kSettingsPath, *scenario.settings);
    for (std::size_t i = 0; i < scenario.resets.size(); ++i) {
      const ResetStep& step = scenario.resets[i];
      const std::string where = std::string(scenario.name) + ", reset " + std::to_string(i);
      TestWorkDirectory::Put("err.txt", kOldUbnFile);
      m_window.open = step.windowOpenBefore;
      // The counters are cleared per step, so each check covers only this reset.
      m_window.starts = 0;
      m_ui.cabrilloCalls.clear();

      EXPECT_EQ(Reset(module, step.exportFlag), 1) << where;

      EXPECT_EQ(m_ui.cabrilloCalls,
                step.cabrilloShown ? std::vector<std::string>{"SM5ABC"}
                                   : std::vector<std::string>{})
          << where;
      EXPECT_EQ(m_window.starts, step.windowStarted ? 1 : 0) << where;
      EXPECT_EQ(ReadSettingText(SystemEnv().Settings(), kKeyStart, "absent"), step.startAfter) << where;
      EXPECT_EQ(TestWorkDirectory::Bytes("err.txt"),
                step.freshUbnFile ? kFreshUbnFile : kOldUbnFile)
          << where;
      // The export flag must be stored whichever path the reset took.
      EXPECT_EQ(contest.g_exportFlag, step.exportFlag) << where;
    }
  }
}

// The fake reads "Start" while the dialog is shown and finds it missing. The reset then appends
// "Start=0" behind the existing key.
TEST_F(ContestReset, RunsTheCabrilloStepBeforeStoringStart) {
  TestWorkDirectory::Put(kSettingsPath, "[Settings]\r\nMultiplier=1\r\n");
  Reset(module, 1, "OH0XX");
  EXPECT_EQ(m_ui.cabrilloCalls, std::vector<std::string>{"OH0XX"});
  EXPECT_EQ(m_ui.startWhenShown, "absent");
  EXPECT_EQ(TestWorkDirectory::Bytes(kSettingsPath), "[Settings]\r\nMultiplier=1\r\nStart=0\r\n");
}

TEST_F(ContestReset, StartsAnEmptyRunWithTheDatesAndTheOwnCall) {
  {
    // g_qsoList, g_bandCallRows and g_bandMultipliers are guarded members, so they are seeded
    // while holding the module lock.
    ModuleLockGuard lock(g_moduleLock);
    CInfo record;
    record.m_call = "SM5ABC";
    contest.g_qsoList.Add(record);
    contest.g_bandCallRows[3] = {"20m", "RTTY", "12:00", "EU", "-"};
    contest.g_bandMultipliers[2] = {"SM5"};
  }
  // g_bandList is not guarded and is set without the lock.
  contest.g_bandList = {"20m", "40m"};
  contest.g_numberOk = 1;
  COleDateTime start = COleDateTime::FromParts(2013, 1, 1, 12, 0, 0);
  COleDateTime end = COleDateTime::FromParts(2013, 1, 2, 11, 59, 0);

  EXPECT_EQ(Reset(module, 0, "LA1ZZ", "Arg6", &start, &end), 1);

  EXPECT_EQ(contest.g_qsoList.GetCount(), 0u);
  EXPECT_TRUE(contest.g_bandList.empty());
  for (int k = 0; k < kContestBandCount; ++k) {
    EXPECT_EQ(contest.g_bandCallRows[k],
              (std::vector<std::string>{std::string(kContestBands[k]), "-", "-", "-", "-"}))
        << kContestBands[k];
  }
  // The reset leaves the multiplier lists and g_numberOk alone; only the log, the band list and
  // the band rows are rebuilt.
  EXPECT_EQ(contest.g_bandMultipliers[2], std::vector<std::string>{"SM5"});
  EXPECT_EQ(contest.g_numberOk, 1);
  EXPECT_EQ(contest.g_contestant, "LA1ZZ");
  // The start date is formatted as day.month, with the year kept apart. The end date is formatted
  // as day.month.year.
  EXPECT_EQ(contest.g_startText, "01.01");
  EXPECT_EQ(contest.g_strContestYear, "2013");
  EXPECT_EQ(contest.g_endText, "02.01.2013");
  // Put back to their load-time values.
  contest.g_bandMultipliers[2].clear();
  contest.g_numberOk = 0;
}

TEST_F(ContestReset, TakesTheOperatorNameFromTheSettingsOrElseFromItsSixthArgument) {
  struct Case {
    std::optional<std::string> settings;
    const char* operatorName;
    const char* expected;
  };
  // A non-empty MyName wins over the argument, and an empty one falls back to it. Surrounding
  // quotes are dropped but the spaces inside them are kept. A null argument with no setting gives
  // "".
  const Case kCases[] = {
      {std::nullopt, "Arg6", "Arg6"},
      {"[Settings]\r\nMyName=Olle\r\n", "Arg6", "Olle"},
      {"[Settings]\r\nMyName=\r\n", "Arg6", "Arg6"},
      {"[Settings]\r\nMyName=\"  Olle \"\r\n", "Arg6", "  Olle "},
      {std::nullopt, nullptr, ""},
  };
  for (const Case& c : kCases) {
    std::filesystem::remove(kSettingsPath);
    if (c.settings) TestWorkDirectory::Put(kSettingsPath, *c.settings);
    Reset(module, 0, "SM5ABC", c.operatorName);
    EXPECT_EQ(module.g_strMyName, c.expected) << c.settings.value_or("no file");
  }
}

// Changing the file between resets changes g_nUseMultiplier, so the setting is read again on each
// reset.
TEST_F(ContestReset, ReadsTheMultiplierSettingEveryTime) {
  TestWorkDirectory::Put(kSettingsPath, "[Settings]\r\nMultiplier=1\r\n");
  Reset(module, 0);
  EXPECT_EQ(module.g_nUseMultiplier, 1);
  TestWorkDirectory::Put(kSettingsPath, "[Settings]\r\nMultiplier=0\r\n");
  Reset(module, 0);
  EXPECT_EQ(module.g_nUseMultiplier, 0);
}

// Without a "Plugins" folder, the export run still shows the dialog and keeps every value in
// memory. Neither the folder nor "err.txt" gets created.
TEST(ContestResetWithoutPluginsFolder, KeepsEveryValueInMemoryAndCreatesNoFolder) {
  TestWorkDirectory directory;
  FakeUi ui;
  CModule module({SystemEnv(), NoHostLink(), ui, NoMultiplierWindow()});
  const CContest& contest = module.Contest();
  EXPECT_EQ(Reset(module, 1, "SM5ABC", "Arg6"), 1);
  EXPECT_EQ(ui.cabrilloCalls, std::vector<std::string>{"SM5ABC"});
  EXPECT_EQ(contest.g_exportFlag, 1);
  EXPECT_EQ(module.g_nUseMultiplier, 0);
  EXPECT_EQ(module.g_strMyName, "Arg6");
  EXPECT_FALSE(std::filesystem::exists("Plugins"));
  EXPECT_FALSE(std::filesystem::exists("err.txt"));
}

}  // namespace
