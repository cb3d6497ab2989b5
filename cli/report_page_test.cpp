/*
 * Tests the analysis page and the report command. The page must have no markers left, an
 * HTML-escaped title, exactly three script elements and nothing fetched from outside. The default
 * output folder must sit beside the log. Each RunReport test runs in its own temporary folder with
 * a one-entry country file and a one-QSO ADIF log. Those tests check which files appear, the exit
 * status and the words of the messages.
 */
#include "cli/report_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/report_command.h"
#include "cli/score_command.h"

namespace fs = std::filesystem;

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Restarting at at + 1 counts overlapping occurrences too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReportPage, CarriesChartJsTheScriptAndTheFiguresInOneFile) {
  const std::string json = "{\"call\":\"SM5XYZ\"}";
  // The title holds '<', '>' and '&' so that each of the three escapes is checked.
  const std::string page = ReportPage(json, "Analysis: <SM5XYZ> & co");
  for (const char* marker : {"@TITLE@", "@CHART_JS@", "@REPORT_DATA@", "@REPORT_JS@"}) {
    EXPECT_EQ(page.find(marker), std::string::npos) << marker;
  }
  EXPECT_NE(page.find("Chart.js v"), std::string::npos);
  EXPECT_NE(page.find("<title>Analysis: &lt;SM5XYZ&gt; &amp; co</title>"), std::string::npos);
  // The JSON must stand unchanged between the opening tag's '>' and "</script>".
  EXPECT_NE(page.find(">" + json + "</script>"), std::string::npos);
  // Three scripts: Chart.js, the figures, the page's own; nothing inside them closes one early.
  EXPECT_EQ(Count(page, "<script"), 3u);
  // Only three closing tags means no "</script" survived inside Chart.js or the page's script.
  EXPECT_EQ(Count(page, "</script"), 3u);
  // Offline: nothing is fetched from anywhere.
  EXPECT_EQ(page.find(" src="), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

TEST(ReportCommand, DefaultFolderIsBesideTheLog) {
  const struct {
    const char* log;
    fs::path folder;
  } kCases[] = {
      {"log.adi", "log.skolp"},
      {"dir/my.log.cbr", fs::path("dir") / "my.log.skolp"},
      {"noext", "noext.skolp"},
  };
  // Only the last extension is dropped: "dir/my.log.cbr" gives "dir/my.log.skolp", and "noext"
  // simply gains ".skolp".
  for (const auto& c : kCases) EXPECT_EQ(fs::path(DefaultOutputFolder(c.log)), c.folder) << c.log;
}

class ReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the random seed and the test's name, so different tests do not share a
    // folder.
    m_dir =
        fs::temp_directory_path() /
        ("skolp-report-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Anything left from an earlier run with the same seed is removed before the folder is made
    // again.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // A cty.dat with one entity whose only prefix is SM, enough for the calls in kLog.
    std::ofstream(m_dir / "cty.dat", std::ios::binary)
        << "Sweden:                   14:  18:  EU:   58.90:   -15.33:    -1.0:  SM:\r\n"
           "    SM;\r\n";
    m_options.countryFile = (m_dir / "cty.dat").string();
    m_options.log = (m_dir / "log.adi").string();
  }
  void TearDown() override { fs::remove_all(m_dir); }
  void WriteLog(const std::string& adif) { std::ofstream(m_options.log, std::ios::binary) << adif; }

  fs::path m_dir;
  ReportOptions m_options;
};

// A header ended by <EOH>, then one QSO record that the tests expect to count as a claimed score
// of 1.
constexpr char kLog[] =
    "a test log "
    "<EOH><CALL:5>SM5AA<QSO_DATE:8>20130101<TIME_ON:4>0800<BAND:3>20m<MODE:4>RTTY<STX:1>1"
    "<SRX:1>2<NAME:2>BO<STATION_CALLSIGN:6>SM5XYZ<EOR>\n";

TEST_F(ReportRun, WritesThePageIntoTheSkolpFolderAndTheSameFiguresAsJson) {
  WriteLog(kLog);
  m_options.json = (m_dir / "figures.json").string();
  std::ostringstream messages;
  const int status = RunReport(m_options, messages);
  ASSERT_EQ(status, 0) << messages.str();
  const fs::path page = m_dir / "log.skolp" / "report.html";
  ASSERT_TRUE(fs::exists(page)) << messages.str();
  EXPECT_NE(messages.str().find(fs::absolute(page).string()), std::string::npos) << messages.str();
  const std::string json = Slurp(m_dir / "figures.json");
  ASSERT_FALSE(json.empty());
  // The single QSO of kLog gives a claimed score of 1.
  EXPECT_NE(json.find("\"claimedScore\":1"), std::string::npos) << json;
  // The page's figures are the file's, byte for byte.
  EXPECT_NE(Slurp(page).find(">" + json + "</script>"), std::string::npos);
  // The module's own files are not written by a report.
  EXPECT_FALSE(fs::exists(m_dir / "log.skolp" / "err.txt"));
  EXPECT_FALSE(fs::exists(m_dir / "err.txt"));
}

TEST_F(ReportRun, InputErrorsWriteNoPageAndSaySo) {
  std::ostringstream messages;
  EXPECT_EQ(RunReport(m_options, messages), 1);  // no log yet
  EXPECT_NE(messages.str().find("cannot read the log"), std::string::npos) << messages.str();
  // A failed input check writes nothing, not even the output folder.
  EXPECT_FALSE(fs::exists(m_dir / "log.skolp"));

  WriteLog(kLog);
  m_options.countryFile = (m_dir / "missing-cty.dat").string();
  messages.str("");
  EXPECT_EQ(RunReport(m_options, messages), 1);
  EXPECT_NE(messages.str().find("hamradio-files"), std::string::npos) << messages.str();
  EXPECT_FALSE(fs::exists(m_dir / "log.skolp"));
}

TEST_F(ReportRun, AnUnwritableJsonFileIsAFailureAndLeavesNoPartialFile) {
  WriteLog(kLog);
  m_options.outDir = (m_dir / "out").string();
  // The JSON goes into a folder that does not exist, so writing it fails, while the page goes into
  // "out".
  m_options.json = (m_dir / "no-such-folder" / "figures.json").string();
  std::ostringstream messages;
  EXPECT_EQ(RunReport(m_options, messages), 1);
  EXPECT_NE(messages.str().find("cannot write"), std::string::npos) << messages.str();
  EXPECT_TRUE(fs::exists(m_dir / "out" / "report.html"));
  // The failed JSON write creates no folder for it.
  EXPECT_FALSE(fs::exists(m_dir / "no-such-folder"));
}

TEST_F(ReportRun, UnreadableRecordsAreNamedAndTheRestIsReported) {
  WriteLog(std::string(kLog) +
           "<CALL:5>SM5BB<QSO_DATE:8>20130101<TIME_ON:4>2460<BAND:3>20m<EOR>\n");
  std::ostringstream messages;
  EXPECT_EQ(RunReport(m_options, messages), 1);
  EXPECT_NE(messages.str().find("record 2"), std::string::npos) << messages.str();
  EXPECT_TRUE(fs::exists(m_dir / "log.skolp" / "report.html"));
}

}  // namespace
