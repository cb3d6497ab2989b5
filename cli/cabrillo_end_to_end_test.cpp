// skolp on Cabrillo logs as a user runs it, and every Cabrillo file it writes held against the
// strict parser (strict_cabrillo.h): the bundled sample's, and the one of a Cabrillo log read
// back in. A Cabrillo log and the same QSOs as ADIF give the same report and the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/skolp_run_test_support.h"
#include "cli/strict_cabrillo.h"

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

using CabrilloRunTest = SkolpRunTest;

const fs::path kTestData = SKOLP_TESTDATA;

// The bundled sample as an export run, with every header value an operator fills in and a
// soapbox of two lines: the file to send in passes.
TEST_F(CabrilloRunTest, TheSampleLogsCabrilloFileParsesStrictly) {
  const fs::path out = m_dir / "out";
  // clang-format off
  const Outcome run = Skolp({"score", SKOLP_SAMPLE_LOG, "--cabrillo", "--out", out.string(),
                             "--set", "NAME=Anna Svensson", "--set", "ADDRESS=Storgatan 1",
                             "--set", "ADDRESS-CITY=Uppsala", "--set", "ADDRESS-POSTALCODE=753 20",
                             "--set", "ADDRESS-COUNTRY=Sweden", "--set", "EMAIL=sm5xyz@example.org",
                             "--set", "CLUB=Sample Radio Club", "--set", "CATEGORY-POWER=LOW",
                             "--set", "SOAPBOX=Fine conditions on 40m.\nThanks for the QSOs!"});
  // clang-format on
  ASSERT_EQ(run.status, 0) << run.err;
  const StrictCabrillo cabrillo = ParseCabrilloStrictly(ReadFile(out / "SM5XYZ.cbr"));
  EXPECT_TRUE(cabrillo.Ok()) << cabrillo.Report();
  EXPECT_EQ(cabrillo.qsoLines, 315u);
  EXPECT_EQ(cabrillo.callsign, "SM5XYZ");
  EXPECT_EQ(cabrillo.contest, "SKOLP-NY-RTTY");
}

// The fixture's Cabrillo log has free column widths, a line without the own call, RY and RTTY,
// a serial of 599, an X-QSO line and a CW QSO that the module refuses; its ADIF twin holds the
// same QSOs. Both runs print the same report and write the same Cabrillo file and err.txt.
TEST_F(CabrilloRunTest, ACabrilloLogScoresAsItsAdifTwin) {
  const fs::path fromCabrillo = m_dir / "cbr", fromAdif = m_dir / "adi";
  const Outcome cbr = Skolp({"score", (kTestData / "cabrillo-fixture.cbr").string(), "--cabrillo",
                             "--out", fromCabrillo.string()});
  const Outcome adi = Skolp({"score", (kTestData / "cabrillo-fixture.adi").string(), "--cabrillo",
                             "--out", fromAdif.string()});
  ASSERT_EQ(cbr.status, 0) << cbr.err;
  ASSERT_EQ(adi.status, 0) << adi.err;

  EXPECT_NE(cbr.out.find("\nTotal\t 7\t 7\t"), std::string::npos) << cbr.out;
  EXPECT_EQ(cbr.out, adi.out);
  const std::string written = ReadFile(fromCabrillo / "SM5XYZ.cbr");
  EXPECT_EQ(written, ReadFile(fromAdif / "SM5XYZ.cbr"));
  const std::string refused = ReadFile(fromCabrillo / "err.txt");
  EXPECT_NE(refused.find("DL1QXY"), std::string::npos) << refused;
  EXPECT_EQ(refused, ReadFile(fromAdif / "err.txt"));

  // The file written from the Cabrillo log, read back, is sound Cabrillo again.
  const StrictCabrillo strict = ParseCabrilloStrictly(written);
  EXPECT_TRUE(strict.Ok()) << strict.Report();
  EXPECT_EQ(strict.qsoLines, 7u);
}

// Loggers fill NAME from callbook look-ups, or leave the received name out: the Cabrillo file
// still has one column per exchange field (NONAME for a name not logged). Without the operator's
// own name no Cabrillo file is written at all: every QSO line would lack a column.
TEST_F(CabrilloRunTest, EveryCabrilloFileHasAColumnForEveryExchangeField) {
  const std::string qsos =
      "<CALL:6>OH2ABC<QSO_DATE:8>20130101<TIME_ON:4>0800<BAND:3>20m<MODE:4>RTTY<STX:1>1"
      "<SRX:2>17<NAME:15>JOHN S. HORNSBY<STATION_CALLSIGN:6>SM5XYZ<EOR>\n"
      "<CALL:6>LA1ABC<QSO_DATE:8>20130101<TIME_ON:4>0801<BAND:3>20m<MODE:4>RTTY<STX:1>2"
      "<SRX:1>5<STATION_CALLSIGN:6>SM5XYZ<EOR>\n"
      "<CALL:6>OZ1ABC<QSO_DATE:8>20130101<TIME_ON:4>0802<BAND:3>40m<MODE:4>RTTY<STX:1>3"
      "<SRX_STRING:8>009 JENS<STATION_CALLSIGN:6>SM5XYZ<EOR>\n";
  const fs::path log = m_dir / "callbook.adi";
  std::ofstream(log, std::ios::binary) << qsos;

  const fs::path out = m_dir / "out";
  const Outcome nameless = Skolp({"score", log.string(), "--out", out.string()});
  EXPECT_EQ(nameless.status, 1);
  EXPECT_NE(nameless.err.find("give it with --name"), std::string::npos) << nameless.err;
  EXPECT_FALSE(fs::exists(out / "SM5XYZ.cbr"));

  const Outcome run = Skolp({"score", log.string(), "--out", out.string(), "--name", "ANNA"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("2 QSOs have no usable received name"), std::string::npos) << run.err;
  const std::string written = ReadFile(out / "SM5XYZ.cbr");
  const StrictCabrillo strict = ParseCabrilloStrictly(written);
  EXPECT_TRUE(strict.Ok()) << strict.Report() << written;
  EXPECT_EQ(strict.qsoLines, 3u);
  EXPECT_NE(written.find(" 017 NONAME\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find(" 009 JENS\r\n"), std::string::npos) << written;
}

// A line that cannot be read is named by its line number, as the user finds it in an editor;
// the rest is scored, and the exit status says that something was left out.
TEST_F(CabrilloRunTest, NamesTheLinesOfACabrilloLogItCannotRead) {
  const fs::path log = m_dir / "broken.cbr";
  const std::string bytes =
      "START-OF-LOG: 3.0\r\n"
      "CALLSIGN: SM5XYZ\r\n"
      "QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA\r\n"
      "QSO: 14086 RY 2013-01-01 0801 SM5XYZ 599 002 ANNA LA9ZQ 599 011 JOHN S. HORNSBY\r\n"
      "END-OF-LOG:\r\n";
  WriteFile(log, bytes);
  const Outcome run = Skolp({"score", log.string(), "--out", (m_dir / "out").string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("skolp: " + log.string() + ": line 4 at byte " +
                         std::to_string(bytes.find("QSO: 14086")) +
                         ": QSO: more columns than the exchange has, from \"S.\" on (a name of "
                         "more than one word?)\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\nTotal\t 1\t 1\t"), std::string::npos) << run.out;
}

// The kind of a log is told from its content: a Cabrillo log named .adi is scored, and files
// skolp cannot read stop the run with what they look like, whatever their names.
TEST_F(CabrilloRunTest, TellsTheKindOfALogFromItsContent) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* message;
  };
  const Case kCases[] = {
      {"cabrillo.adi", ReadFile(kTestData / "cabrillo-fixture.cbr"), 0,
       "skolp: 8 records: 7 QSOs counted, 1 refused (listed in err.txt), 0 unreadable\n"},
      {"log.adi", "<?xml version=\"1.0\"?>\n<ADX><HEADER></HEADER><RECORDS></RECORDS></ADX>\n", 1,
       "log.adi: looks like an ADX (XML) file; skolp reads ADIF (.adi) and Cabrillo logs: export "
       "the log as ADIF (.adi) from your logger\n"},
      {"log.adi", "\xFF\xFE<\0C\0A\0L\0L\0:\0004\0>\0S\0M\0001\0A\0<\0E\0O\0R\0>\0"s, 1,
       "log.adi: is text in UTF-16"},
      {"log.cbr", "PK\x03\x04\x14\0\0\0\x08\0"s, 1, "log.cbr: looks like a binary file"},
      {"log.txt", "CALL;DATE;TIME\r\nSM1A;20130101;0800\r\n", 1,
       "log.txt: is text without ADIF tags"},
  };
  for (const Case& c : kCases) {
    const fs::path log = m_dir / c.name;
    WriteFile(log, c.bytes);
    const Outcome run = Skolp({"score", log.string(), "--out", (m_dir / "out").string()});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
  }
}

}  // namespace
