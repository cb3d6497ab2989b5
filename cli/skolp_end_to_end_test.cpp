// skolp as a user runs it: the program on the bundled sample log, its exit status, what it
// prints, and the files it leaves in the output folder. The expected report, Cabrillo QSO lines
// and "err.txt" come from scripts/make_sample_log.py, which works them out from the contest's
// rules and its own account of every station, without the module and without cty.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/skolp_run_test_support.h"

namespace fs = std::filesystem;

namespace {

using SkolpTest = SkolpRunTest;

// The test data folder is found from the sample log's path: two levels up, then cli/testdata. This
// way the tests do not depend on the current folder.
const fs::path kTestData =
    fs::path(SKOLP_SAMPLE_LOG).parent_path().parent_path() / "cli" / "testdata";

// The claimed score: the number after the last "= " of the report.
std::string ClaimedScore(const std::string& report) {
  // rfind takes the last "= " of the report, and the length runs to the next line break. If the
  // report's last such line were "Total = 1234", the result would be "1234".
  const std::size_t at = report.rfind("= ");
  return report.substr(at + 2, report.find('\n', at) - at - 2);
}

// Runs the export path on the sample log with every free-text header field given, then compares
// the report, the status lines, the Cabrillo file, err.txt and the settings file in full.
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
  // Guards against an empty expected report, against which an empty output would pass.
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(run.out, report);
  // The lines come in a fixed order: the count line first, then each written file by its full
  // path. The 315 counted, 5 refused and 0 unreadable records add up to the 320 records.
  EXPECT_EQ(run.err,
            "skolp: 320 records: 315 QSOs counted, 5 refused (listed in err.txt), 0 unreadable\n"
            "skolp: wrote " +
                (out / "SM5XYZ.cbr").string() +
                "\n"
                "skolp: wrote " +
                (out / "err.txt").string() +
                "\n"
                "skolp: wrote " +
                (out / "Plugins" / "SKOLP-NY.ini").string() + "\n");

  // The claimed score is read from the report, not written out, so the header and settings file
  // are checked against whatever the module computed.
  const std::string claimed = ClaimedScore(report);
  // Every header line ends in CR LF. Values given with `--set` appear, the categories keep the
  // contest's defaults, the state or province stays empty, and each line of the two-line soapbox
  // becomes its own SOAPBOX line.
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
  // The file is exactly the header, then the expected QSO lines, then the end tag.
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

// The first run stores header values. The second gives no `--set`, so its header shows which
// stored values it takes back.
TEST_F(SkolpTest, ALaterRunTakesTheStoredHeaderValuesAndStartsAFreshErrTxt) {
  const fs::path out = m_dir / "out";
  ASSERT_EQ(Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "--out", out.string(), "--set",
                   "NAME=Anna Svensson", "--set", "CATEGORY-POWER=QRP"})
                .status,
            0);
  // -o and -q stand for --out and --quiet. A quiet run that succeeds prints nothing to the error
  // stream.
  const Outcome again = Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "-o", out.string(), "-q"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  const std::string cabrillo = ReadFile(out / "SM5XYZ.cbr");
  EXPECT_NE(cabrillo.find("\r\nNAME: Anna Svensson\r\n"), std::string::npos);
  // Categories are not kept: the dialog always opens with the contest's defaults.
  EXPECT_NE(cabrillo.find("\r\nCATEGORY-POWER: HIGH\r\n"), std::string::npos);
  // err.txt is rewritten, not appended to: after two runs it still equals the expected file.
  EXPECT_EQ(ReadFile(out / "err.txt"), ReadFile(kTestData / "sample.err.txt"));
}

// A live run's report opens with the contest title and dates and carries the hourly rate. It
// writes no Cabrillo file but does write the settings file.
TEST_F(SkolpTest, ALiveRunPrintsTheRatesAndWritesNoCabrilloLog) {
  // With the dates and the call given, none of them is taken from the log.
  const Outcome run = Skolp({"score", SKOLP_SAMPLE_LOG, "--live", "--out", m_dir.string(),
                             "--start", "2013-01-01", "--end", "2013-01-02", "--call", "SM5XYZ"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind from position 0 matches only at the start, so the report must begin with the title line.
  EXPECT_EQ(run.out.rfind("\t\tSKOLP New Year RTTY Contest 01.01-02.01.2013 \n", 0), 0u);
  EXPECT_NE(run.out.find("\nHourly (10min) QSO rate: "), std::string::npos);
  EXPECT_FALSE(fs::exists(m_dir / "SM5XYZ.cbr"));
  EXPECT_TRUE(fs::exists(m_dir / "Plugins" / "SKOLP-NY.ini"));

  // Without --live the same log gives the export run's report: no rates.
  const Outcome exported = Skolp({"score", SKOLP_SAMPLE_LOG, "--out", (m_dir / "x").string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Neither the rate line nor the last-QSO line appears, and the Cabrillo file is written even
  // without --cabrillo.
  EXPECT_EQ(exported.out.find("Hourly (10min) QSO rate"), std::string::npos);
  EXPECT_EQ(exported.out.find("Last QSO:"), std::string::npos);
  EXPECT_TRUE(fs::exists(m_dir / "x" / "SM5XYZ.cbr"));
}

// Of three records, one is good, one has month 13, and one has a NAME length that runs past the
// end of the file. The good record is scored, each bad one is reported, and the run exits with 1.
TEST_F(SkolpTest, ReportsUnreadableRecordsScoresTheRestAndFailsWithOne) {
  const fs::path log = m_dir / "broken.adi";
  WriteFile(log,
            "<CALL:6>OH2ABC<QSO_DATE:8>20130101<TIME_ON:4>0800<BAND:3>20m<MODE:4>RTTY<STX:1>1"
            "<SRX:2>17<NAME:5>PEKKA<STATION_CALLSIGN:6>SM5XYZ<MY_NAME:4>ANNA<EOR>\n"
            "<CALL:6>LA1ABC<QSO_DATE:8>20131301<TIME_ON:4>0801<BAND:3>20m<EOR>\n"
            // No tag after the data: a length past the end that no re-reading can mend.
            "<CALL:6>OZ1ABC<QSO_DATE:8>20130101<TIME_ON:4>0802<BAND:3>20m<NAME:40>x\n");
  const Outcome run = Skolp({"score", log.string(), "--out", (m_dir / "out").string()});
  EXPECT_EQ(run.status, 1);
  const std::string name = log.string();
  // Byte 149 is where record 2 starts. Record 1 is 148 bytes up to its <EOR>, plus one for its
  // line break, and positions count from 0.
  EXPECT_NE(run.err.find("skolp: " + name +
                         ": record 2 at byte 149: QSO_DATE \"20131301\" with "
                         "TIME_ON \"0801\" is no date and time\n"),
            std::string::npos)
      << run.err;
  // Byte 275 is where the <NAME:40> tag begins. Record 2 is 66 bytes with its line break, so
  // record 3 starts at 215, and its CALL, QSO_DATE, TIME_ON and BAND fields take 14, 20, 15 and 11
  // bytes.
  EXPECT_NE(run.err.find("skolp: " + name +
                         ": record 3 at byte 275: the length 40 of <NAME> "
                         "runs past the end of the file\n"),
            std::string::npos)
      << run.err;
  // Unreadable records are neither counted nor refused; they have a count of their own.
  EXPECT_NE(run.err.find("skolp: 3 records: 1 QSOs counted, 0 refused (listed in err.txt), 2 "
                         "unreadable\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\nTotal\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t"), std::string::npos) << run.out;
}

// A command line that must fail, the exit status it must give, and a piece of the error text it
// must print.
struct Failure {
  std::vector<std::string> args;
  int status;
  const char* message;
};

// Status 1 is for a log, cty file or output folder that cannot be read or used. Status 2 is for a
// command line that is wrong, including a `--set` value or call that fails its check.
TEST_F(SkolpTest, ExitsWithOneForInputErrorsAndTwoForUsageErrors) {
  const std::string sample = SKOLP_SAMPLE_LOG;
  const std::string out = (m_dir / "out").string();
  // Messages are matched as substrings. Those ending in "\n" fix the whole end of their line.
  const Failure kFailures[] = {
      {{"score", "no-such-log.adi", "--out", out}, 1, "skolp: cannot read the log: "},
      {{"score", sample, "--cty", "no-such-folder/cty.dat", "--out", out},
       1,
       "install Debian's package hamradio-files"},
      {{"score", sample, "--out", out, "--set", "CLAIMED=1"},
       2,
       "--set CLAIMED=1: unknown key CLAIMED; the keys are CALLSIGN, OPERATORS, NAME, "},
      {{"score", sample, "--out", out, "--set", "NAME"}, 2, "--set NAME: not KEY=VALUE"},
      {{"score", sample, "--out", out, "--set", "CATEGORY-POWER=100W"},
       2,
       "--set CATEGORY-POWER=100W: not one of HIGH, LOW, QRP\n"},
      {{"score", sample, "--out", out, "--set", "CALLSIGN="},
       2,
       "--set CALLSIGN=: the call is empty\n"},
      {{"score", sample, "--out", out, "--call", "../SM5XYZ"},
       2,
       "--call \"../SM5XYZ\": the call "},
      {{"score", sample, "--out", out, "--call", "SM5 XYZ"}, 2, "the call holds a blank\n"},
      {{"score", sample, "--out", out, "--call", ""}, 2, "--call \"\": the call is empty\n"},
      {{"score", sample, "--out", out, "--call", "a\\b"}, 2, "the call holds a \"\\\""},
      {{"score", sample, "--out", out, "--live", "--cabrillo"}, 2, "excludes"},
      {{"frobnicate"}, 2, "skolp: unknown command 'frobnicate' (and no log file of that name)"},
      {{"no-such-log.adi"}, 2, "skolp: unknown command 'no-such-log.adi'"},
      {{"score", sample, "--out", out, "--start", "2013-13-01"}, 2, "--start 2013-13-01: not a "},
      {{"score", sample, "--no-such-option"}, 2, "no-such-option"},
      {{"score"}, 2, "LOG is required"},
      {{}, 2, "skolp: no log given: \"skolp LOG\" scores the log LOG\n"},
      {{"--quiet"}, 2, "A subcommand is required"},
  };
  for (const Failure& f : kFailures) {
    const Outcome run = Skolp(f.args);
    std::string args;
    // The arguments are joined into the failure message so a failing row can be told apart.
    for (const std::string& a : f.args) args += " " + a;
    EXPECT_EQ(run.status, f.status) << args << "\n" << run.err;
    EXPECT_NE(run.err.find(f.message), std::string::npos) << args << "\n" << run.err;
  }
}

// A Cabrillo log that cannot be written is a failure with the system's reason, also with
// --quiet.
TEST_F(SkolpTest, ExitsWithOneWhenTheCabrilloLogCannotBeWritten) {
  const fs::path out = m_dir / "out";
  // A directory in the Cabrillo file's place makes writing that file fail. --force lets the run
  // replace files it did not write, so the failure comes from the write itself.
  fs::create_directories(out / "SM5XYZ.cbr");
  // The failure is printed both with and without --quiet.
  for (const bool quiet : {false, true}) {
    std::vector<std::string> args = {"score", SKOLP_SAMPLE_LOG, "--force", "--out", out.string()};
    if (quiet) args.push_back("--quiet");
    const Outcome run = Skolp(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("skolp: the Cabrillo log " + (out / "SM5XYZ.cbr").string() +
                           " could not be written: Is a directory\n"),
              std::string::npos)
        << run.err;
    // No "wrote" line is printed for the file, and the directory is left in place.
    EXPECT_EQ(run.err.find("wrote " + (out / "SM5XYZ.cbr").string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(out / "SM5XYZ.cbr"));
  }
  // An output folder that cannot be made: the system's reason, and nothing written elsewhere.
  WriteFile(m_dir / "a-file", "x");
  const Outcome run =
      Skolp({"score", SKOLP_SAMPLE_LOG, "--out", (m_dir / "a-file" / "sub").string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(
      run.err.find("skolp: cannot use the output folder " + (m_dir / "a-file" / "sub").string() +
                   ": Not a directory; choose another one with --out\n"),
      std::string::npos)
      << run.err;
  // When the output folder fails, nothing is written into the test folder instead.
  EXPECT_FALSE(fs::exists(m_dir / "err.txt"));
}

// The files a run writes by default sit in a folder of skolp's own beside the log, wherever
// skolp is started: an err.txt and a Plugins folder in the current folder (the host's folder,
// say) are not touched.
TEST_F(SkolpTest, WritesIntoAFolderOfItsOwnBesideTheLog) {
  // The host folder already holds an err.txt and a settings file of its own, which the run must
  // leave alone.
  const fs::path logs = m_dir / "logs";
  const fs::path host = m_dir / "host";
  fs::create_directories(logs);
  fs::create_directories(host / "Plugins");
  fs::copy_file(SKOLP_SAMPLE_LOG, logs / "ny 2013.adi");
  WriteFile(host / "err.txt", "the host's own\r\n");
  WriteFile(host / "Plugins" / "SKOLP-NY.ini", "[Settings]\r\nName=Live\r\n");

  // The run starts in the host folder with a relative log path and no subcommand.
  const Outcome run = SkolpIn(host, {"../logs/ny 2013.adi"});  // "score" implied
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, ReadFile(kTestData / "sample.report.txt"));
  // The own folder is named after the log with ".skolp" in place of ".adi", blank included. The
  // canonical form matches the path the run prints.
  const fs::path own = fs::weakly_canonical(logs / "ny 2013.skolp");
  EXPECT_EQ(ReadFile(own / "err.txt"), ReadFile(kTestData / "sample.err.txt"));
  EXPECT_TRUE(fs::exists(own / "Plugins" / "SKOLP-NY.ini"));
  EXPECT_NE(run.err.find("skolp: wrote " + (own / "SM5XYZ.cbr").string() + "\n"), std::string::npos)
      << run.err;
  // The host's files keep their bytes.
  EXPECT_EQ(ReadFile(host / "err.txt"), "the host's own\r\n");
  EXPECT_EQ(ReadFile(host / "Plugins" / "SKOLP-NY.ini"), "[Settings]\r\nName=Live\r\n");
  EXPECT_FALSE(fs::exists(host / "SM5XYZ.cbr"));
}

// Files of the run that skolp did not write are kept unless --force; the ones it wrote are
// replaced by the next run.
TEST_F(SkolpTest, KeepsFilesItDidNotWriteUnlessForced) {
  // Each of the three files, placed in turn in an otherwise empty folder, must stop a plain run
  // before anything is written. A run with --force must then replace it.
  const fs::path out = m_dir / "out";
  const struct {
    const char* name;
    const char* bytes;
  } kOthers[] = {{"SM5XYZ.cbr", "START-OF-LOG: 3.0\r\nCALLSIGN: SM5XYZ\r\n"},
                 {"err.txt", "an err.txt of the host\r\n"},
                 {"Plugins/SKOLP-NY.ini", "[Settings]\r\nName=Live\r\n"}};
  for (const auto& other : kOthers) {
    // The folder is cleared each round so that the single placed file is the only one present.
    fs::remove_all(out);
    fs::create_directories(out / "Plugins");
    WriteFile(out / other.name, other.bytes);
    const Outcome refused = Skolp({"score", SKOLP_SAMPLE_LOG, "--out", out.string()});
    EXPECT_EQ(refused.status, 1) << other.name;
    EXPECT_EQ(refused.err, "skolp: " + (out / other.name).string() +
                               " exists and skolp did not write it: nothing was written. Score "
                               "into another folder with --out, move the file away, or give "
                               "--force to replace it\n")
        << other.name;
    EXPECT_EQ(refused.out, "") << other.name;
    EXPECT_EQ(ReadFile(out / other.name), other.bytes) << other.name;
    // A refused run writes none of the other files either, even though they did not exist.
    for (const auto& rest : kOthers) {
      if (&rest != &other) {
        EXPECT_FALSE(fs::exists(out / rest.name)) << rest.name;
      }
    }

    const Outcome forced = Skolp({"score", SKOLP_SAMPLE_LOG, "--out", out.string(), "--force"});
    EXPECT_EQ(forced.status, 0) << other.name << forced.err;
    EXPECT_NE(ReadFile(out / other.name), other.bytes) << other.name;
  }
  // The run before wrote all three: the next one replaces them without --force.
  const Outcome again = Skolp({"score", SKOLP_SAMPLE_LOG, "--out", out.string(), "-q"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  // skolp-files.txt lists the files skolp wrote, by paths relative to the folder. A file listed
  // there is replaced without --force.
  EXPECT_EQ(ReadFile(out / "skolp-files.txt"),
            "# Files that skolp wrote in this folder; a later run of skolp may replace them.\n"
            "SM5XYZ.cbr\nerr.txt\nPlugins/SKOLP-NY.ini\n");
}

// Builds one ADIF record from a call, date, time and band, with fixed station call, exchange and
// names. `extra` is placed just before <EOR>.
std::string Qso(const std::string& call, const std::string& date, const std::string& time,
                const std::string& band, const std::string& extra = "") {
  // Each field is written as its tag with the data's length in bytes, e.g. "<BAND:3>20m".
  const auto field = [](const std::string& name, const std::string& data) {
    return "<" + name + ":" + std::to_string(data.size()) + ">" + data;
  };
  return field("CALL", call) + field("QSO_DATE", date) + field("TIME_ON", time) +
         field("BAND", band) + field("STATION_CALLSIGN", "SM5XYZ") + field("STX", "1") +
         field("SRX", "17") + field("NAME", "PEKKA") + field("MY_NAME", "ANNA") + extra +
         "<EOR>\n";
}

// Added to the records meant to be in the contest's mode; the second log below uses CW instead.
const std::string kRtty = "<MODE:4>RTTY";

// What a sponsor would not count is told one line each, the records named; a warning that means
// the log should not be sent in as it is makes the exit status 1.
TEST_F(SkolpTest, WarnsBeforeSubmission) {
  const fs::path log = m_dir / "warned.adi";
  // Records 1 and 2 work the same call on 20m, record 3 is on 6m, and record 4 is ordinary. All
  // four fall on 2013-01-01.
  WriteFile(log, "a test log\n<ADIF_VER:5>3.1.0<EOH>\n" +
                     Qso("OH2ABC", "20130101", "0800", "20m", kRtty) +
                     Qso("OH2ABC", "20130101", "0810", "20m", kRtty) +
                     Qso("OH2ABD", "20130101", "0820", "6m", kRtty) +
                     Qso("OH2ABE", "20130101", "0830", "40m", kRtty));
  const Outcome fine = Skolp({"score", log.string(), "--out", (m_dir / "a").string()});
  // A dupe and an off-band QSO bring warnings but no failure: the status stays 0.
  EXPECT_EQ(fine.status, 0) << fine.err;
  const std::string name = log.string();
  // The dupe line names the later record and the earlier one it repeats.
  EXPECT_NE(fine.err.find("skolp: " + name +
                          ": 1 dupe (the same call on the same band): record 2 "
                          "(OH2ABC on 20m, first in record 1); the module counts them, a "
                          "sponsor will not\n"),
            std::string::npos)
      << fine.err;
  EXPECT_NE(fine.err.find("skolp: " + name +
                          ": 1 QSO is on a band outside 160, 80, 40, 20, 15 "
                          "and 10 m: record 3 (6m); "),
            std::string::npos)
      << fine.err;
  // The module still counts them: 4 QSOs.
  EXPECT_NE(fine.out.find("\nTotal\t 4\t 4\t"), std::string::npos) << fine.out;
  // --quiet also silences these warnings.
  EXPECT_EQ(Skolp({"score", log.string(), "--out", (m_dir / "b").string(), "-q"}).err, "");

  // Contest dates after every QSO put all four outside them. This warning fails the run and adds a
  // closing line, and -q does not hide it.
  const Outcome late = Skolp({"score", log.string(), "--out", (m_dir / "c").string(), "--start",
                              "2013-01-02", "--end", "2013-01-02", "-q"});
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.err, "skolp: " + name +
                          ": 4 QSOs lie outside the contest's dates 2013-01-02 "
                          "to 2013-01-02: record 1 (2013-01-01), record 2 (2013-01-01), record 3 "
                          "(2013-01-01), record 4 (2013-01-01); the module counts them, a sponsor "
                          "will not: take them out of the log\n"
                          "skolp: look at the warnings above before sending the log in\n");

  const fs::path other = m_dir / "other.adi";
  // Two CW QSOs two months apart, the first tagged with another contest's CONTEST_ID.
  WriteFile(other, Qso("OH2ABC", "20130101", "0800", "20m", "<MODE:2>CW<CONTEST_ID:6>CQ-WPX") +
                       Qso("OH2ABD", "20130301", "0800", "20m", "<MODE:2>CW"));
  const Outcome wrong = Skolp({"score", other.string(), "--out", (m_dir / "d").string()});
  EXPECT_EQ(wrong.status, 1);
  // The span runs from 2013-01-01 08:00 to 2013-03-01 08:00: 31 + 28 = 59 days, or 1416 hours.
  for (const char* text : {": no QSO is in the mode RTTY",
                           ": 1 QSO was logged in another contest "
                           "(CONTEST_ID): record 1 (CQ-WPX)",
                           ": the QSOs span 1416 hours"}) {
    EXPECT_NE(wrong.err.find("skolp: " + other.string() + text), std::string::npos) << text << "\n"
                                                                                    << wrong.err;
  }
}

// A log without a single QSO is no zero score: nothing is written and the status is 1.
TEST_F(SkolpTest, RefusesALogWithoutQsos) {
  const fs::path log = m_dir / "empty.adi";
  // Tried once with a header and no records, and once with an empty file.
  for (const std::string& bytes :
       {std::string("a test log\n<ADIF_VER:5>3.1.0<EOH>\n"), std::string()}) {
    WriteFile(log, bytes);
    const Outcome run = Skolp({"score", log.string()});
    EXPECT_EQ(run.status, 1) << bytes;
    EXPECT_NE(run.err.find("skolp: " + log.string() +
                           ": no QSO to score (0 records, 0 of them "
                           "unreadable); nothing was written. Is it the contest's log?\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    // No folder of the run's own is made beside the log.
    EXPECT_FALSE(fs::exists(m_dir / "empty.skolp"));
  }
}

// Every help line fits the terminal: COLUMNS, else 80.
TEST_F(SkolpTest, WrapsTheHelpToTheTerminal) {
  // COLUMNS=60 gives a width of 60; an empty COLUMNS falls back to 80.
  for (const auto& [environment, width] :
       {std::pair{std::string("COLUMNS=60"), std::size_t{60}}, {"COLUMNS=", 80}}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"score", "--help"}}) {
      const Outcome run = SkolpIn(m_dir, args, environment);
      EXPECT_EQ(run.status, 0);
      EXPECT_NE(run.out.find(args.size() == 1 ? "skolp LOG" : "--live"), std::string::npos)
          << environment;
      // Measures the longest line ending in a line break; text after the last break is not
      // measured.
      std::size_t start = 0, longest = 0;
      for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos;
           start = end + 1) {
        longest = std::max(longest, end - start);
      }
      EXPECT_LE(longest, width) << environment << "\n" << run.out;
      // The longest line must also come within 15 columns of the width, so the help fills the
      // width rather than wrapping much narrower.
      EXPECT_GT(longest, width - 15) << environment << "\n" << run.out;
    }
  }
}

// --help after the subcommand exits with 0 and shows that subcommand's options, --cabrillo and the
// KEY=VALUE form of --set among them.
TEST_F(SkolpTest, HelpIsNoError) {
  const Outcome run = Skolp({"score", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--cabrillo"), std::string::npos);
  EXPECT_NE(run.out.find("KEY=VALUE"), std::string::npos);
}

}  // namespace
