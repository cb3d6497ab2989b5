#include "cli/log_format.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/country_file.h"
#include "cli/log_file.h"

namespace {

using namespace std::string_literals;

struct Case {
  const char* what;
  std::string bytes;
  LogFileKind kind;
  const char* problem;  // a part of the message; "" for the kinds that are read
};

// "ADIF" in the kinds below stands for the ADI File Format of ADIF 3.1: "If the first
// character in an ADI file is <, it contains no Header", and otherwise the header is any text
// up to <EOH>. So neither "<?xml" nor "START-OF-LOG:" later in the file makes it something
// else.
const Case kCases[] = {
    {"a file whose first character is <: no header", "<ADIF_VER:5>3.1.0 <EOH>\n<CALL:4>SM1A<EOR>",
     LogFileKind::kAdif, ""},
    {"free text as the header", "Log of SM5XYZ, exported\r\n<EOH>\r\n<CALL:4>SM1A<EOR>\r\n",
     LogFileKind::kAdif, ""},
    {"a record without a header", "<call:4>SM1A<qso_date:8>20130101<eor>", LogFileKind::kAdif, ""},
    {"a UTF-8 byte order mark", "\xEF\xBB\xBF<CALL:4>SM1A<EOR>", LogFileKind::kAdif, ""},
    {"a field name of the logger's own, with blanks and brackets",
     "<Seq (S):3>001<CALL:4>SM1A<EOR>", LogFileKind::kAdif, ""},
    {"a field with a type", "header\n<EOH><QSO_DATE:8:D>20130101<EOR>", LogFileKind::kAdif, ""},
    {"XML and START-OF-LOG inside field data",
     "<CALL:4>SM1A<COMMENT:38><?xml version=\"1.0\"?>START-OF-LOG: 3.0<EOR>", LogFileKind::kAdif,
     ""},
    {"a zero byte in the data of a record", "<EOH><CALL:4>SM1A<NOTES:3>a\0b<EOR>"s,
     LogFileKind::kAdif, ""},
    {"an empty file", "", LogFileKind::kAdif, ""},
    {"blanks only", " \r\n\t\r\n", LogFileKind::kAdif, ""},

    {"Cabrillo", "START-OF-LOG: 3.0\r\nCALLSIGN: SM5XYZ\r\n", LogFileKind::kCabrillo, ""},
    {"Cabrillo in lower case, LF line ends", "start-of-log: 2.0\nQSO: 3585 RY\n",
     LogFileKind::kCabrillo, ""},
    {"Cabrillo after blank lines and a byte order mark",
     "\xEF\xBB\xBF\r\n  \r\nSTART-OF-LOG: 3.0\r\n", LogFileKind::kCabrillo, ""},

    {"ADX", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER>", LogFileKind::kAdx,
     "looks like an ADX (XML) file; skolp reads ADIF (.adi) and Cabrillo logs: export the log "
     "as ADIF (.adi) from your logger"},
    {"ADX without a declaration", "\xEF\xBB\xBF  <adx>\n<HEADER>", LogFileKind::kAdx, "ADX (XML)"},

    {"UTF-16 with a little-endian mark", "\xFF\xFE<\0C\0A\0L\0L\0:\0"s, LogFileKind::kUtf16,
     "UTF-16"},
    {"UTF-16 with a big-endian mark", "\xFE\xFF\0<\0C\0A\0L\0L"s, LogFileKind::kUtf16, "UTF-16"},
    {"UTF-16 without a mark", "<\0C\0A\0L\0L\0:\0004\0>\0S\0M\0001\0A\0"s, LogFileKind::kUtf16,
     "save it again as UTF-8"},

    {"an archive", "PK\x03\x04\x14\0\0\0\x08\0<CALL:4>SM1A<EOR>"s, LogFileKind::kBinary,
     "looks like a binary file"},
    {"a database", "SQLite format 3\0\x10\0\x01\x01"s, LogFileKind::kBinary,
     "not its database or a spreadsheet"},
    {"control characters without zero bytes", "\x01\x02\x03\x04\x05 ab\x06\x07\x08",
     LogFileKind::kBinary, "binary"},

    {"a table of QSOs", "CALL,QSO_DATE,TIME_ON\r\nSM1A,20130101,0800\r\n", LogFileKind::kOtherText,
     "is text without ADIF tags (<CALL:5>...) and without a START-OF-LOG: line"},
    // Each "<" is looked at up to the next one only: this is read in one pass, not in a
    // million.
    {"a megabyte of <", std::string(1 << 20, '<'), LogFileKind::kOtherText, "without ADIF tags"},
    {"HTML", "<!DOCTYPE html>\n<html><body>SM1A</body></html>\n", LogFileKind::kOtherText,
     "without ADIF tags"},
    {"QSO lines without START-OF-LOG",
     "CALLSIGN: SM5XYZ\r\nQSO: 3585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 BO\r\n",
     LogFileKind::kOtherText, "add the line \"START-OF-LOG: 3.0\" at its top"},
};

TEST(LogFormat, TellsTheKindFromTheContent) {
  for (const Case& c : kCases) {
    const LogFormatGuess guess = DetectLogFormat(c.bytes);
    EXPECT_EQ(guess.kind, c.kind) << c.what;
    if (*c.problem == '\0') {
      EXPECT_EQ(guess.problem, "") << c.what;
    } else {
      EXPECT_NE(guess.problem.find(c.problem), std::string::npos)
          << c.what << ": " << guess.problem;
    }
  }
}

// A file skolp cannot read stops the run as a fault of the whole file, with what it looks
// like instead of a complaint about an ADIF header.
TEST(LogFormat, ReadLogFileStopsAtAFileItCannotRead) {
  const CCountryFile countries;
  for (const Case& c : kCases) {
    if (c.kind == LogFileKind::kAdif || c.kind == LogFileKind::kCabrillo) continue;
    const LogFile log = ReadLogFile(c.bytes, countries);
    EXPECT_EQ(log.headerError, DetectLogFormat(c.bytes).problem) << c.what;
    EXPECT_TRUE(log.qsos.empty()) << c.what;
    EXPECT_TRUE(log.unreadable.empty()) << c.what;
  }
}

}  // namespace
