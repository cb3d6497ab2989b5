// skolp as a user runs it: the program on the bundled sample log, its exit status, what it
// prints, and the files it leaves in the output folder. The expected report, Cabrillo QSO lines
// and "err.txt" come from scripts/make_sample_log.py, which works them out from the contest's
// rules and its own account of every station, without the module and without cty.dat.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class SkolpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_dir = fs::temp_directory_path() /
            ("skolp-e2e-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  Outcome Skolp(const std::vector<std::string>& args) const {
    std::string command = Quoted(SKOLP_PROGRAM);
    for (const std::string& a : args) command += " " + Quoted(a);
    command +=
        " >" + Quoted((m_dir / "stdout").string()) + " 2>" + Quoted((m_dir / "stderr").string());
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(m_dir / "stdout");
    run.err = ReadFile(m_dir / "stderr");
    return run;
  }

  fs::path m_dir;
};

const fs::path kTestData =
    fs::path(SKOLP_SAMPLE_LOG).parent_path().parent_path() / "cli" / "testdata";

// The claimed score: the number after the last "= " of the report.
std::string ClaimedScore(const std::string& report) {
  const std::size_t at = report.rfind("= ");
  return report.substr(at + 2, report.find('\n', at) - at - 2);
}

TEST_F(SkolpTest, ScoresTheSampleAndWritesTheCabrilloLog) {
  const fs::path out = m_dir / "out";
  // clang-format off
  const Outcome run = Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "--out", out.string(),
                             "--set", "NAME=Anna Svensson", "--set", "Address=Storgatan 1",
                             "--set", "address-city=Uppsala", "--set", "ADDRESS-POSTALCODE=753 20",
                             "--set", "ADDRESS-COUNTRY=Sweden", "--set", "EMAIL=sm5xyz@example.org",
                             "--set", "CLUB=Sample Radio Club", "--set", "CATEGORY-POWER=LOW",
                             "--set", "SOAPBOX=Fine conditions on 40m.\nThanks for the QSOs!"});
  // clang-format on
  ASSERT_EQ(run.status, 0) << run.err;

  const std::string report = ReadFile(kTestData / "sample.report.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(run.out, report);
  EXPECT_EQ(run.err,
            "skolp: Output: File produced: SM5XYZ.cbr\n"
            "skolp: 320 records: 315 QSOs counted, 5 refused (listed in err.txt), 0 unreadable\n");

  const std::string claimed = ClaimedScore(report);
  const std::string header =
      "START-OF-LOG: 3.0\r\n"
      "CALLSIGN: SM5XYZ\r\n"
      "CONTEST: SKOLP-NY-RTTY\r\n"
      "CATEGORY-OPERATOR: SINGLE-OP\r\n"
      "CATEGORY-ASSISTED: NON-ASSISTED\r\n"
      "CATEGORY-BAND: ALL\r\n"
      "CATEGORY-MODE: RTTY\r\n"
      "CATEGORY-POWER: LOW\r\n"
      "CATEGORY-STATION: FIXED\r\n"
      "CATEGORY-TRANSMITTER: ONE\r\n"
      "CLAIMED-SCORE: " +
      claimed +
      "\r\n"
      "CLUB: Sample Radio Club\r\n"
      "CREATED-BY: Tulm \r\n"
      "LOCATION: DX\r\n"
      "EMAIL: sm5xyz@example.org\r\n"
      "NAME: Anna Svensson\r\n"
      "ADDRESS: Storgatan 1\r\n"
      "ADDRESS-CITY: Uppsala\r\n"
      "ADDRESS-STATE-PROVINCE: \r\n"
      "ADDRESS-POSTALCODE: 753 20\r\n"
      "ADDRESS-COUNTRY: Sweden\r\n"
      "OPERATORS: SM5XYZ\r\n"
      "SOAPBOX: Fine conditions on 40m.\r\n"
      "SOAPBOX: Thanks for the QSOs!\r\n";
  EXPECT_EQ(ReadFile(out / "SM5XYZ.cbr"),
            header + ReadFile(kTestData / "sample.qso-lines.txt") + "END-OF-LOG:\r\n");
  EXPECT_EQ(ReadFile(out / "err.txt"), ReadFile(kTestData / "sample.err.txt"));
  // The header values as the dialog stores them on OK, then the reset's and the result's keys.
  EXPECT_EQ(ReadFile(out / "Plugins" / "SKOLP-NY.ini"),
            "[Settings]\r\n"
            "Operators=SM5XYZ\r\n"
            "Name=Anna Svensson\r\n"
            "Address=Storgatan 1\r\n"
            "Address_City=Uppsala\r\n"
            "Address_St_Prov=\r\n"
            "Address_PostalCode=753 20\r\n"
            "Address_Country=Sweden\r\n"
            "Category=SINGLE-OP\r\n"
            "Category_Overlay=NONE\r\n"
            "Contest=SKOLP-NY-RTTY\r\n"
            "Email=sm5xyz@example.org\r\n"
            "Club=Sample Radio Club\r\n"
            "SoapBox=Fine conditions on 40m.<CR><LF>Thanks for the QSOs!\r\n"
            "Start=1\r\n"
            "Claimed=" +
                claimed + "\r\n");
}

TEST_F(SkolpTest, ALaterRunTakesTheStoredHeaderValuesAndStartsAFreshErrTxt) {
  const fs::path out = m_dir / "out";
  ASSERT_EQ(Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "--out", out.string(), "--set",
                   "NAME=Anna Svensson", "--set", "CATEGORY-POWER=QRP"})
                .status,
            0);
  const Outcome again = Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "-o", out.string(), "-q"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  const std::string cabrillo = ReadFile(out / "SM5XYZ.cbr");
  EXPECT_NE(cabrillo.find("\r\nNAME: Anna Svensson\r\n"), std::string::npos);
  // Categories are not kept: the dialog always opens with the contest's defaults.
  EXPECT_NE(cabrillo.find("\r\nCATEGORY-POWER: HIGH\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(out / "err.txt"), ReadFile(kTestData / "sample.err.txt"));
}

TEST_F(SkolpTest, ALiveRunPrintsTheRatesAndWritesNoCabrilloLog) {
  const Outcome run = Skolp({"score", SKOLP_SAMPLE_LOG, "--out", m_dir.string(), "--start",
                             "2013-01-01", "--end", "2013-01-02", "--call", "SM5XYZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("\t\tSKOLP New Year RTTY Contest 01.01-02.01.2013 \n", 0), 0u);
  EXPECT_NE(run.out.find("\nHourly (10min) QSO rate: "), std::string::npos);
  EXPECT_FALSE(fs::exists(m_dir / "SM5XYZ.cbr"));
  EXPECT_TRUE(fs::exists(m_dir / "Plugins" / "SKOLP-NY.ini"));
}

TEST_F(SkolpTest, ReportsUnreadableRecordsScoresTheRestAndFailsWithOne) {
  const fs::path log = m_dir / "broken.adi";
  WriteFile(log,
            "<CALL:6>OH2ABC<QSO_DATE:8>20130101<TIME_ON:4>0800<BAND:3>20m<MODE:4>RTTY<STX:1>1"
            "<SRX:2>17<NAME:5>PEKKA<STATION_CALLSIGN:6>SM5XYZ<EOR>\n"
            "<CALL:6>LA1ABC<QSO_DATE:8>20131301<TIME_ON:4>0801<BAND:3>20m<EOR>\n"
            // No tag after the data: a length past the end that no re-reading can mend.
            "<CALL:6>OZ1ABC<QSO_DATE:8>20130101<TIME_ON:4>0802<BAND:3>20m<NAME:40>x\n");
  const Outcome run = Skolp({"score", log.string(), "--out", (m_dir / "out").string()});
  EXPECT_EQ(run.status, 1);
  const std::string name = log.string();
  EXPECT_NE(run.err.find("skolp: " + name +
                         ": record 2 at byte 134: QSO_DATE \"20131301\" with "
                         "TIME_ON \"0801\" is no date and time\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("skolp: " + name +
                         ": record 3 at byte 260: the length 40 of <NAME> "
                         "runs past the end of the file\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("skolp: 3 records: 1 QSOs counted, 0 refused (listed in err.txt), 2 "
                         "unreadable\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\nTotal\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t"), std::string::npos) << run.out;
}

struct Failure {
  std::vector<std::string> args;
  int status;
  const char* message;
};

TEST_F(SkolpTest, ExitsWithOneForInputErrorsAndTwoForUsageErrors) {
  const std::string sample = SKOLP_SAMPLE_LOG;
  const std::string out = (m_dir / "out").string();
  const Failure kFailures[] = {
      {{"score", "no-such-log.adi", "--out", out}, 1, "skolp: cannot read the log: "},
      {{"score", sample, "--cty", "no-such-folder/cty.dat", "--out", out},
       1,
       "install Debian's package hamradio-files"},
      {{"score", sample, "--out", out, "--set", "CLAIMED=1"}, 2, "--set CLAIMED=1: not KEY=VALUE"},
      {{"score", sample, "--out", out, "--set", "NAME"}, 2, "--set NAME: not KEY=VALUE"},
      {{"score", sample, "--out", out, "--start", "2013-13-01"}, 2, "--start 2013-13-01: not a "},
      {{"score", sample, "--no-such-option"}, 2, "no-such-option"},
      {{"score"}, 2, "LOG is required"},
      {{}, 2, "A subcommand is required"},
  };
  for (const Failure& f : kFailures) {
    const Outcome run = Skolp(f.args);
    std::string args;
    for (const std::string& a : f.args) args += " " + a;
    EXPECT_EQ(run.status, f.status) << args << "\n" << run.err;
    EXPECT_NE(run.err.find(f.message), std::string::npos) << args << "\n" << run.err;
  }
}

// A Cabrillo log that cannot be written is a failure, also with --quiet.
TEST_F(SkolpTest, ExitsWithOneWhenTheCabrilloLogCannotBeWritten) {
  const std::filesystem::path out = m_dir / "out";
  std::filesystem::create_directories(out / "SM5XYZ.cbr");
  for (const bool quiet : {false, true}) {
    std::vector<std::string> args = {"score", SKOLP_SAMPLE_LOG, "--cabrillo", "--out",
                                     out.string()};
    if (quiet) args.push_back("--quiet");
    const Outcome run = Skolp(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(quiet ? "could not be written" : "File not produced: SM5XYZ.cbr"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(out / "SM5XYZ.cbr"));
  }
}

TEST_F(SkolpTest, HelpIsNoError) {
  const Outcome run = Skolp({"score", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--cabrillo"), std::string::npos);
  EXPECT_NE(run.out.find("KEY=VALUE"), std::string::npos);
}

}  // namespace
