/*
 * Tests for the QSO-line format and the Cabrillo file writer. The fixture holds a header record
 * whose call sign is SM5ABC, a QSO list for WriteCabrilloFile, and a string m_lines that AddLine
 * extends through AddCabrilloQsoLine; LastQsoLine and QsoLineCount read that string back. The
 * fixture also holds a TestWorkDirectory, and the tests create and read files by relative names
 * while it lives. The file tests compare whole files against kHeaderLines with small edits. The
 * last test runs the header step with a scripted dialog and checks only that every line keeps the
 * "TAG: value" shape.
 */
#include "cabrillo/cabrillo_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "cabrillo/cabrillo_dialog.h"
#include "cabrillo/cabrillo_header.h"
#include "cabrillo/cabrillo_record.h"
#include "cabrillo/host_version.h"
#include "platform/pe_version_contract_test.h"
#include "platform/test_work_directory.h"

namespace {

// The seconds are set on purpose: the "%H%M" of the QSO line drops them, so every expected line
// shows 0802.
const COleDateTime kNewYear0802 = COleDateTime::FromParts(2025, 1, 1, 8, 2, 41);

class CabrilloWriter : public ::testing::Test {
 protected:
  // Both fields are set, so the sent call of every QSO line is SM5ABC and the file is SM5ABC.cbr;
  // FillRecord leaves both alone.
  void SetUp() override {
    m_record.CallSign = "SM5ABC";
    m_record.FileCallSign = "SM5ABC";
  }

  // A record as the module stores it; "RY" stands for the mode RTTY, "??" for another one.
  static CInfo Qso(std::string_view call, int freqKHz, std::string_view mode,
                   const COleDateTime& time, std::string_view exchSent, std::string_view exchRcvd) {
    CInfo qso;
    qso.m_call = call;
    qso.m_freqKHz = freqKHz;
    qso.m_mode = mode == "RY" ? "RTTY" : mode == "??" ? "CW" : mode;
    qso.m_time = time;
    qso.m_exchSent = exchSent;
    qso.m_exchRcvd = exchRcvd;
    return qso;
  }
  void AddLine(std::string_view call, int freqKHz, std::string_view mode, const COleDateTime& time,
               std::string_view exchSent, std::string_view exchRcvd) {
    // The call sign is read at each call, so changing m_record.CallSign affects only lines added
    // after the change.
    AddCabrilloQsoLine(m_lines, m_record.CallSign,
                       Qso(call, freqKHz, mode, time, exchSent, exchRcvd));
  }
  void AddQso(std::string_view call, int freqKHz, std::string_view mode, const COleDateTime& time,
              std::string_view exchSent, std::string_view exchRcvd) {
    m_qsos.Add(Qso(call, freqKHz, mode, time, exchSent, exchRcvd));
  }
  std::string WriteCabrilloFile() {
    // The host version is looked up in the current directory on each call, so it is empty unless a
    // test copied a matching executable in; kHeaderLines expects that empty version.
    return ::WriteCabrilloFile(SystemEnv(), m_record, m_claimedScore, HostVersionText(SystemEnv()),
                               m_qsos);
  }

  std::string LastQsoLine() const {
    if (m_lines.size() < 2) return "(none)";
    // The backward search starts at size - 3, which skips the CR LF that ends the last line. With
    // "A\r\nBC\r\n" (size 7), rfind from 4 finds 1, and the result is "BC\r\n". With a single line
    // nothing is found and the whole text comes back.
    const std::size_t end = m_lines.rfind("\r\n", m_lines.size() - 3);
    return m_lines.substr(end == std::string::npos ? 0 : end + 2);
  }

  std::size_t QsoLineCount() const {
    // Counting CR LF pairs counts lines only while no field adds a break of its own. The
    // line-break case relies on this to show that OneLine removed the breaks.
    std::size_t count = 0;
    for (std::size_t at = m_lines.find("\r\n"); at != std::string::npos;
         at = m_lines.find("\r\n", at + 2)) {
      ++count;
    }
    return count;
  }

  // The record as a header step with these values leaves it.
  void FillRecord() {
    // Claimed ("999"), Contest and CategoryOverlay get values that must not show up in the
    // expected files. SoapBox is already in the header step's form, so it gives two SOAPBOX lines.
    // The empty Club gives a bare "CLUB: ".
    CabrilloRecord& r = m_record;
    r.Operators = "SM5ABC";
    r.Name = "Olle Svensson";
    r.Address = "Storgatan 1";
    r.AddressCity = "Uppsala";
    r.AddressStateProvince = "Uppland";
    r.AddressPostalCode = "753 10";
    r.AddressCountry = "Sweden";
    r.Claimed = "999";
    r.Contest = "SOMETHING ELSE";
    r.Email = "sm5abc@example.org";
    r.Club = "";
    r.SoapBox = "first\r\nSOAPBOX: second";
    r.CategoryOperator = "SINGLE-OP";
    r.CategoryAssisted = "NON-ASSISTED";
    r.CategoryBand = "ALL";
    r.CategoryMode = "RTTY";
    r.CategoryPower = "HIGH";
    r.CategoryStation = "FIXED";
    r.CategoryTransmitter = "ONE";
    r.CategoryOverlay = "ROOKIE";
    r.Location = "DX";
  }

  TestWorkDirectory m_directory;
  CabrilloRecord m_record;
  // It starts at 0, matching the CLAIMED-SCORE line of kHeaderLines.
  int32_t m_claimedScore = 0;
  CQsoList m_qsos;
  std::string m_lines;
};

TEST_F(CabrilloWriter, FormatsQsoLinesInTheirColumns) {
  struct Case {
    const char* call;
    int freqKHz;
    const char* mode;
    COleDateTime time;
    const char* exchSent;
    const char* exchRcvd;
    const char* expected;
  };
  // The expected lines show that a null time formats as empty text and an invalid one as "Invalid
  // DateTime".
  const COleDateTime null(0.0, COleDateTime::null), invalid(0.0, COleDateTime::invalid);
  // The printf widths are minimums. 144000 widens the frequency field and shifts the rest of the
  // line by one. "12345678" overruns %-5s, but the three fixed blanks still separate it.
  // "LA1ABCDEFGH" overruns %-10s, leaving only the two fixed blanks. In the last case "OH2\r\nBCD"
  // becomes "OH2  BCD" and "004\rX" becomes "004 X".
  const Case kCases[] = {
      {"OH2BCD", 7035, "RY", kNewYear0802, "001", "001 PEKKA",
       "QSO:  7035 RY 2025-01-01 0802 SM5ABC        599 001     OH2BCD      599 001 PEKKA\r\n"},
      {"OH2BCD", 14083, "RY", kNewYear0802, "001 ANNA", "001 PEKKA",
       "QSO: 14083 RY 2025-01-01 0802 SM5ABC        599 001 ANNA   OH2BCD      599 001 PEKKA\r\n"},
      {"OH2BCD", 144000, "??", kNewYear0802, "12345678", "7 X",
       "QSO: 144000 ?? 2025-01-01 0802 SM5ABC        599 12345678   OH2BCD      599 7 X\r\n"},
      {"OH2BCD/MM/", 21001, "RY", null, "1", "",
       "QSO: 21001 RY  SM5ABC        599 1       OH2BCD/MM/  599 \r\n"},
      {"LA1ABCDEFGH", 28080, "RY", invalid, "002 ANNA", "002 OLA",
       "QSO: 28080 RY Invalid DateTime SM5ABC        599 002 ANNA   LA1ABCDEFGH  599 002 OLA\r\n"},
      // The earliest year there is, without leading zeros, as "%Y" gives it.
      {"OH2BCD", 7035, "RY", COleDateTime::FromParts(100, 1, 2, 3, 4), "001", "001 PEKKA",
       "QSO:  7035 RY 100-01-02 0304 SM5ABC        599 001     OH2BCD      599 001 PEKKA\r\n"},
      // Line breaks from the host would break the file's lines.
      {"OH2\r\nBCD", 3580, "RY", kNewYear0802, "003\n", "004\rX",
       "QSO:  3580 RY 2025-01-01 0802 SM5ABC        599 003     OH2  BCD    599 004 X\r\n"},
  };
  // All cases append to the same m_lines. The final count equal to the number of cases shows that
  // no case added a line break.
  for (const Case& c : kCases) {
    AddLine(c.call, c.freqKHz, c.mode, c.time, c.exchSent, c.exchRcvd);
    EXPECT_EQ(LastQsoLine(), c.expected) << c.call << " " << c.freqKHz;
  }
  EXPECT_EQ(QsoLineCount(), std::size(kCases));
}

// Texts end at a zero byte, as C strings do, and a text of any length goes in whole.
TEST_F(CabrilloWriter, QsoLineTextsEndAtAZeroByteAndAreNeverCut) {
  using namespace std::string_view_literals;
  const std::string longExchange(300, 'N');
  // The sv literals keep the zero byte inside the text, and the cut at it leaves "OH2" and "001".
  // The 300-byte exchange overruns the 256-byte buffer, so the line takes the second snprintf pass
  // directly into m_lines. The frequency -5 is right-aligned to "   -5".
  AddLine("OH2\0BCD"sv, -5, "RY", kNewYear0802, "001\0x"sv, longExchange);
  EXPECT_EQ(LastQsoLine(),
            "QSO:    -5 RY 2025-01-01 0802 SM5ABC        599 001     OH2       "
            "  599 " +
                longExchange + "\r\n");
  m_record.CallSign = std::string(40, 'C');
  // The lowest int32 frequency, a 40-character sent call, an empty sent exchange (5 blanks of
  // padding plus 3) and a 20-character worked call all overrun their widths, and the line must
  // still come out whole.
  AddLine(std::string(20, 'K'), -2147483647 - 1, "RY", kNewYear0802, "", "1");
  EXPECT_EQ(LastQsoLine(), "QSO: -2147483648 RY 2025-01-01 0802 " + std::string(40, 'C') +
                               " 599         " + std::string(20, 'K') + "  599 1\r\n");
}

TEST_F(CabrilloWriter, QsoLineFieldsSitAtTheirCharacterColumns) {
  // Example of the layout: the sent exchange starts at column 49 and is padded to 5, then come
  // three blanks, so the worked call starts at 57.
  AddLine("OH2BCD", 14083, "RY", kNewYear0802, "001", "001 PEKKA");
  const std::string line = LastQsoLine();
  // Columns counted from 1, as a log checker counts them.
  const auto column = [&](std::size_t from, std::size_t to) {
    return line.substr(from - 1, to - from + 1);
  };
  EXPECT_EQ(column(1, 4), "QSO:");
  EXPECT_EQ(column(6, 10), "14083");
  EXPECT_EQ(column(12, 13), "RY");
  EXPECT_EQ(column(15, 29), "2025-01-01 0802");
  EXPECT_EQ(column(31, 43), "SM5ABC       ");
  EXPECT_EQ(column(45, 47), "599");
  EXPECT_EQ(column(49, 53), "001  ");
  EXPECT_EQ(column(57, 66), "OH2BCD    ");
  EXPECT_EQ(column(69, 71), "599");
  EXPECT_EQ(line.substr(72), "001 PEKKA\r\n");
}

TEST_F(CabrilloWriter, SentCallIsTheCallSignWhenTheLineIsMade) {
  // Changing the call sign before AddLine shows that the sent call is read when the line is made.
  m_record.CallSign = "SM5ABC/P";
  AddLine("OH2BCD", 7035, "RY", kNewYear0802, "001", "002");
  EXPECT_EQ(LastQsoLine(),
            "QSO:  7035 RY 2025-01-01 0802 SM5ABC/P      599 001     OH2BCD      599 002\r\n");
}

// The header lines for FillRecord's record, with claimed score 0 and an empty host version. They
// stop before SOAPBOX because each test appends its own SOAPBOX lines.
const char kHeaderLines[] =
    "START-OF-LOG: 3.0\r\n"
    "CALLSIGN: SM5ABC\r\n"
    "CONTEST: SKOLP-NY-RTTY\r\n"
    "CATEGORY-OPERATOR: SINGLE-OP\r\n"
    "CATEGORY-ASSISTED: NON-ASSISTED\r\n"
    "CATEGORY-BAND: ALL\r\n"
    "CATEGORY-MODE: RTTY\r\n"
    "CATEGORY-POWER: HIGH\r\n"
    "CATEGORY-STATION: FIXED\r\n"
    "CATEGORY-TRANSMITTER: ONE\r\n"
    "CLAIMED-SCORE: 0\r\n"
    "CLUB: \r\n"
    "CREATED-BY: Tulm \r\n"
    "LOCATION: DX\r\n"
    "EMAIL: sm5abc@example.org\r\n"
    "NAME: Olle Svensson\r\n"
    "ADDRESS: Storgatan 1\r\n"
    "ADDRESS-CITY: Uppsala\r\n"
    "ADDRESS-STATE-PROVINCE: Uppland\r\n"
    "ADDRESS-POSTALCODE: 753 10\r\n"
    "ADDRESS-COUNTRY: Sweden\r\n"
    "OPERATORS: SM5ABC\r\n";

TEST_F(CabrilloWriter, WritesTheHeaderTheQsoLinesAndTheEnd) {
  FillRecord();
  m_claimedScore = 4;
  AddQso("OH2BCD", 14083, "RY", kNewYear0802, "001 ANNA", "001 PEKKA");
  AddQso("LA9XY", 7035, "??", kNewYear0802, "002 ANNA", "004 OLA");

  EXPECT_EQ(WriteCabrilloFile(), "File produced: SM5ABC.cbr");

  std::string expected = kHeaderLines;
  // "CLAIMED-SCORE: 0" is 16 characters long, so the replace swaps the whole line text.
  expected.replace(expected.find("CLAIMED-SCORE: 0"), 16, "CLAIMED-SCORE: 4");
  expected +=
      "SOAPBOX: first\r\n"
      "SOAPBOX: second\r\n"
      "QSO: 14083 RY 2025-01-01 0802 SM5ABC        599 001 ANNA   OH2BCD      599 001 PEKKA\r\n"
      "QSO:  7035 ?? 2025-01-01 0802 SM5ABC        599 002 ANNA   LA9XY       599 004 OLA\r\n"
      "END-OF-LOG:\r\n";
  EXPECT_EQ(TestWorkDirectory::Bytes("SM5ABC.cbr"), expected);
}

TEST_F(CabrilloWriter, WithoutQsosTheFileIsTheHeaderAndTheEnd) {
  FillRecord();
  m_record.SoapBox = "Happy New Year";
  struct Case {
    int32_t claimed;
    const char* line;
  };
  // The score goes through std::to_string, so even the int32 extremes print in full.
  const Case kCases[] = {{0, "CLAIMED-SCORE: 0"},
                         {-42, "CLAIMED-SCORE: -42"},
                         {2147483647, "CLAIMED-SCORE: 2147483647"},
                         {-2147483647 - 1, "CLAIMED-SCORE: -2147483648"}};
  for (const Case& c : kCases) {
    m_claimedScore = c.claimed;
    // The same file is written four times. Each full-content match shows that a later run leaves
    // nothing of an earlier one.
    EXPECT_EQ(WriteCabrilloFile(), "File produced: SM5ABC.cbr") << c.claimed;
    std::string expected = kHeaderLines;
    expected.replace(expected.find("CLAIMED-SCORE: 0"), 16, c.line);
    expected += "SOAPBOX: Happy New Year\r\nEND-OF-LOG:\r\n";
    EXPECT_EQ(TestWorkDirectory::Bytes("SM5ABC.cbr"), expected) << c.claimed;
  }
}

TEST_F(CabrilloWriter, ReplacesTheFileAndWritesEachQsoOncePerResult) {
  const char kTwoQsos[] =
      "QSO: 14083 RY 2025-01-01 0802 SM5ABC        599 001     OH2BCD      599 001 PEKKA\r\n"
      "QSO: 14085 RY 2025-01-01 0802 SM5ABC        599 002     LA9XY       599 004 OLA\r\n";
  // The old 5000-byte content is longer than the new file. No 'x' left shows that the file was
  // replaced, not overwritten in place.
  TestWorkDirectory::Put("SM5ABC.cbr", std::string(5000, 'x'));
  AddQso("OH2BCD", 14083, "RY", kNewYear0802, "001", "001 PEKKA");
  AddQso("LA9XY", 14085, "RY", kNewYear0802, "002", "004 OLA");
  // Three runs with one unchanged list. Each run must show the two QSO lines exactly, so no lines
  // pile up across runs.
  for (int result = 0; result < 3; ++result) {
    WriteCabrilloFile();
    const std::string file = TestWorkDirectory::Bytes("SM5ABC.cbr").value_or("");
    EXPECT_EQ(file.find('x'), std::string::npos) << result;
    const std::size_t first = file.find("QSO: ");
    const std::size_t end = file.find("END-OF-LOG:");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(file.substr(first, end - first), kTwoQsos) << result;
  }
}

TEST_F(CabrilloWriter, SaysSoWhenTheFileCannotBeCreated) {
  // A folder of the file's name: the file cannot be created in its place.
  std::filesystem::create_directory("SM5ABC.cbr");
  AddQso("OH2BCD", 14083, "RY", kNewYear0802, "001", "001 PEKKA");
  EXPECT_EQ(WriteCabrilloFile(), "File not produced: SM5ABC.cbr");
  // The failed run leaves the folder in place.
  EXPECT_TRUE(std::filesystem::is_directory("SM5ABC.cbr"));
}

TEST_F(CabrilloWriter, NamesTheHostVersionOnTheCreatedByLine) {
  const auto probe = VersionProbe(m_directory.Previous(), "probe-2.4.0.1.exe");
  if (!probe) GTEST_SKIP() << "the version probes were not built";
  std::filesystem::copy_file(*probe, "Tulm.exe");
  WriteCabrilloFile();
  const std::string file = TestWorkDirectory::Bytes("SM5ABC.cbr").value_or("");
  EXPECT_NE(file.find("\r\nCLUB: \r\nCREATED-BY: Tulm 2.4\r\nLOCATION: "), std::string::npos)
      << file;
}

// Plays the operator of the Cabrillo dialog: confirms after an edit.
class ConfirmingDialog final : public ModuleUi {
 public:
  explicit ConfirmingDialog(std::function<void(CabrilloDialogValues&)> edit)
      : m_edit(std::move(edit)) {}
  // The setup dialog is never confirmed. The Cabrillo dialog applies the edit to the values and
  // confirms.
  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues& values) override {
    m_edit(values);
    return true;
  }

 private:
  std::function<void(CabrilloDialogValues&)> m_edit;
};

// Every line of a Cabrillo file is "TAG: value" (or one of the two bare tags) and ends in
// CR LF; no CR or LF stands anywhere else.
void ExpectWellFormed(const std::string& file) {
  // The file must end in CR LF. The loop then splits on CR LF, and any CR or LF left inside a line
  // fails.
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = file.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << file.substr(start);
    const std::string line = file.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    const bool bareTag =
        line == "START-OF-LOG: 3.0" || line == "END-OF-LOG:" || line == "CONTEST: SKOLP-NY-RTTY";
    const std::size_t colon = line.find(": ");
    // The first character that is not a capital or hyphen must be the colon of the first ": ", so
    // the tag is non-empty and made only of capitals and hyphens. "END-OF-LOG:" has no ": ", so it
    // passes only as a bare tag.
    EXPECT_TRUE(bareTag || (colon != std::string::npos && colon > 0 &&
                            line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == colon))
        << line;
    start = end + 2;
  }
}

TEST_F(CabrilloWriter, HostileHeaderValuesStillGiveAWellFormedFile) {
  std::filesystem::create_directory("Plugins");
  // The 120-character name comes out as 99 characters after the header step. The address bytes
  // above 0x7F must pass through unchanged.
  TestWorkDirectory::Put("Plugins/SKOLP-NY.ini", "[Settings]\r\nName=" + std::string(120, 'N') +
                                                     "\r\nAddress=Sm\xE5gatan 3, \xD6rebro\r\n");
  ConfirmingDialog dialog([](CabrilloDialogValues& v) {
    // OneLine turns this CR LF into two blanks, so the club text cannot end the log early. The
    // e-mail likewise becomes "a b".
    v.Club = "SK0UX\r\nEND-OF-LOG:";
    v.Email = "a\nb";
    v.SoapBox.clear();
    // Thirty soapbox lines, each ending in CR LF, then "\n\r". In the file the trailing breaks
    // give two empty SOAPBOX lines before the first QSO line.
    for (int i = 0; i < 30; ++i) v.SoapBox += "line " + std::to_string(i) + "\r\n";
    v.SoapBox += "\n\r";
  });
  // A call sign of three blanks: the CALLSIGN line keeps the blanks as they are, and the file name
  // comes from the header step.
  EXPECT_TRUE(EditCabrilloHeader(m_record, "   ", SystemEnv(), dialog));
  AddQso("OH2BCD", 14083, "RY", kNewYear0802, "001", "001 PEKKA");

  EXPECT_EQ(WriteCabrilloFile(), "File produced: TQVX.cbr");
  const std::string file = TestWorkDirectory::Bytes("TQVX.cbr").value_or("");
  ExpectWellFormed(file);
  EXPECT_NE(file.find("\r\nNAME: " + std::string(99, 'N') + "\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nADDRESS: Sm\xE5gatan 3, \xD6rebro\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nCLUB: SK0UX  END-OF-LOG:\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nSOAPBOX: line 29\r\nSOAPBOX: \r\nSOAPBOX: \r\nQSO: "),
            std::string::npos);
  EXPECT_NE(file.find("\r\nCALLSIGN:    \r\n"), std::string::npos);
}

}  // namespace
