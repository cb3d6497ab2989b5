// A whole export run of the real Stats.dll under Wine, played by the host simulator from the
// scenario cabrillo_export/export_run.txt: the header dialog filled and confirmed, QSOs logged,
// two results with their "Output" boxes closed. The Cabrillo file it leaves must be
// cabrillo_export/export_run.cbr, written by hand from the file layout, byte for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/test_work_directory.h"
#include "scenario.h"
#include "stats_module.h"

namespace {

std::string Bytes(const std::string& path) {
  return TestWorkDirectory::Bytes(path).value_or("(missing " + path + ")");
}

TEST(CabrilloExportRun, WritesTheLogThatTheOperatorConfirmed) {
  const std::string here = ProgramDirectory();
  TestWorkDirectory directory;
  std::filesystem::create_directory("Plugins");
  // The host's executable beside the log, as the host runs in its own folder.
  std::filesystem::copy_file(here + "host-probe.exe", "Tulm.exe");

  std::ifstream scenario(here + "export_run.txt", std::ios::binary);
  ASSERT_TRUE(scenario) << here << "export_run.txt";
  ScenarioOptions options;
  options.modulePath = here + "Stats.dll";
  std::ostringstream steps;
  EXPECT_EQ(RunScenario(scenario, "export_run.txt", options, steps), kScenarioPassed)
      << steps.str();

  EXPECT_EQ(Bytes("SM5ABC_P.cbr"), Bytes(here + "export_run.cbr"));
  EXPECT_FALSE(std::filesystem::exists("SM5ABC/P.cbr"));
}

}  // namespace
