/*
 * Drives CModule::Setup through a fake setup dialog and checks three things: what the dialog was
 * shown, what the module holds afterwards, and the settings file's exact bytes. One module and one
 * settings path serve every case, so each case sets the file up itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "frame/module.h"
#include "platform/settings.h"
#include "platform/test_work_directory.h"

namespace {

const char kSettingsPath[] = "Plugins/SKOLP-NY.ini";

// Plays the operator: sees what the dialog would show, then edits and confirms or closes.
class FakeSetupDialog final : public ModuleUi {
 public:
  // Records what Setup passed in before acting, so the tests can see what the module reloaded. On
  // OK, only the values given in newMultiplier and newName change; on close, both stay as shown.
  bool RunSetupDialog(int& useMultiplier, std::string& name) override {
    ++runs;
    shownMultiplier = useMultiplier;
    shownName = name;
    if (!pressOk) return false;
    if (newMultiplier) useMultiplier = *newMultiplier;
    if (newName) name = *newName;
    return true;
  }
  bool RunCabrilloDialog(CabrilloDialogValues&) override { return false; }

  bool pressOk = true;
  std::optional<int> newMultiplier;
  std::optional<std::string> newName;
  int runs = 0;
  int shownMultiplier = -1;
  std::string shownName = "not shown";
};

class SetupDialog : public ::testing::Test {
 protected:
  // Setup reads and writes Plugins/SKOLP-NY.ini relative to the current directory, so the folder
  // must exist first.
  void SetUp() override { std::filesystem::create_directory("Plugins"); }

  TestWorkDirectory m_directory;
  FakeSetupDialog m_dialog;
  CModule module{{SystemEnv(), NoHostLink(), m_dialog, NoMultiplierWindow()}};
};

TEST_F(SetupDialog, OkStoresBothValuesInMemoryAndFile) {
  struct Case {
    std::optional<std::string> before;
    std::optional<int> tick;
    std::optional<std::string> type;
    int shownMultiplier;
    const char* shownName;
    int multiplier;
    const char* name;
    const char* after;
  };
  // In the third case the file holds MyName=Olle and Multiplier=1, so the dialog shows 1 and
  // "Olle". The operator unticks and types "  Olle  ". The file keeps its key order and quotes the
  // padded name. In the fourth case "abc" reads as 0.
  const Case kCases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 0, "", 0, "",
       "[Settings]\r\nMultiplier=0\r\nMyName=\r\n"},
      {std::nullopt, 1, "Olle", 0, "", 1, "Olle", "[Settings]\r\nMultiplier=1\r\nMyName=Olle\r\n"},
      {"[Settings]\r\nMyName=Olle\r\nMultiplier=1\r\n", 0, "  Olle  ", 1, "Olle", 0, "  Olle  ",
       "[Settings]\r\nMyName=\"  Olle  \"\r\nMultiplier=0\r\n"},
      {"[Settings]\r\nMultiplier=abc\r\nMyName=Olle\r\n", std::nullopt, "", 0, "Olle", 0, "",
       "[Settings]\r\nMultiplier=0\r\nMyName=\r\n"},
  };
  for (const Case& c : kCases) {
    const std::string where = c.before.value_or("no file");
    // The same module and file outlive each case, so every case starts from its own file, or from
    // none.
    std::filesystem::remove(kSettingsPath);
    if (c.before) TestWorkDirectory::Put(kSettingsPath, *c.before);
    m_dialog.newMultiplier = c.tick;
    m_dialog.newName = c.type;

    module.Setup();

    EXPECT_EQ(m_dialog.shownMultiplier, c.shownMultiplier) << where;
    EXPECT_EQ(m_dialog.shownName, c.shownName) << where;
    EXPECT_EQ(module.g_nUseMultiplier, c.multiplier) << where;
    EXPECT_EQ(module.g_strMyName, c.name) << where;
    EXPECT_EQ(TestWorkDirectory::Bytes(kSettingsPath), c.after) << where;
  }
}

// Setup reloads both settings before the dialog runs, so even a closed dialog leaves the file's
// values in memory. The file keeps its bare \n line endings because nothing is written.
TEST_F(SetupDialog, ClosingWithoutOkWritesNothingButHasReloadedBoth) {
  const std::string before = "[Settings]\nMultiplier=1\nMyName=Olle\n";
  TestWorkDirectory::Put(kSettingsPath, before);
  module.g_nUseMultiplier = 0;
  module.g_strMyName = "from the last reset";
  m_dialog.pressOk = false;
  m_dialog.newName = "typed, then closed";

  module.Setup();

  EXPECT_EQ(m_dialog.runs, 1);
  EXPECT_EQ(module.g_nUseMultiplier, 1);
  EXPECT_EQ(module.g_strMyName, "Olle");
  EXPECT_EQ(TestWorkDirectory::Bytes(kSettingsPath), before);
}

// Reset falls back to operatorName only while the settings hold no name. Setup's reload finds no
// file and so empties the name, and a closed dialog creates no file.
TEST_F(SetupDialog, ClosingWithoutOkForgetsTheResetsFallbackName) {
  ResetArgs reset;
  reset.ownCall = "SM5ABC";
  reset.operatorName = "Arg6";
  module.Reset(reset);
  ASSERT_EQ(module.g_strMyName, "Arg6");
  m_dialog.pressOk = false;
  module.Setup();
  EXPECT_EQ(module.g_strMyName, "");
  EXPECT_FALSE(TestWorkDirectory::Bytes(kSettingsPath));
}

}  // namespace
