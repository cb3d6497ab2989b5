// The strict parser itself, on small files made by hand: a sound one passes, and each fault
// that a sponsor's robot refuses is found and named.
#include "cli/strict_cabrillo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string kHeader =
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
    "CLAIMED-SCORE: 12\r\n"
    "CLUB: \r\n"
    "CREATED-BY: by hand\r\n"
    "NAME: Anna Example\r\n"
    "ADDRESS: Storgatan 1\r\n"
    "ADDRESS: Uppsala\r\n"
    "SOAPBOX: one\r\n"
    "SOAPBOX: two\r\n";
// Columns here are separated by runs of blanks, not single ones. The sound log passes with this
// line, so the parser must accept any number of blanks between tokens.
const std::string kQso =
    "QSO:  3585 RY 2013-01-01 0800 SM5XYZ        599 001   ANNA   OH2QX       599 004 PEKKA\r\n";
const std::string kEnd = "END-OF-LOG:\r\n";

// The second QSO line has serials with leading zeros, a portable call with "/" and a received name
// holding bytes outside ASCII. The X-QSO line has only 11 columns and the X-OWN-TAG line is a
// private tag; all of these must pass.
TEST(StrictCabrillo, PassesASoundLog) {
  const StrictCabrillo log =
      ParseCabrilloStrictly(kHeader + kQso +
                            "QSO: 14085 RY 2013-01-01 2359 SM5XYZ 599 1042 ANNA SM7QXX/P 599 "
                            "0001 BJ\xC3\x96RN\r\n"
                            "X-QSO: 14086 RY 2013-01-01 0900 SM5XYZ 599 3 ANNA LA9ZQ 599 4\r\n"
                            "X-OWN-TAG: anything\r\n" +
                            kEnd);
  EXPECT_TRUE(log.Ok()) << log.Report();
  // Two counted lines: kQso and the 14085 QSO. The X-QSO line is neither counted nor held to the
  // exchange's 12 columns.
  EXPECT_EQ(log.qsoLines, 2u);
  EXPECT_EQ(log.callsign, "SM5XYZ");
  EXPECT_EQ(log.contest, "SKOLP-NY-RTTY");
}

// One malformed file. `error` only has to occur somewhere in the report, so other errors the same
// file causes do not break the case.
struct Bad {
  const char* what;
  std::string file;
  const char* error;  // a part of the report
};

std::string WithQso(const std::string& qsoLine) { return kHeader + qsoLine + "\r\n" + kEnd; }

TEST(StrictCabrillo, FindsEveryFault) {
  // "another version" drops the first 19 characters of kHeader, exactly "START-OF-LOG: 3.0" plus
  // CR LF, so the file has a single start line, with 2.0. The zero-byte case builds its line with
  // the s suffix because a plain literal turned into std::string would stop at the NUL and never
  // reach the parser.
  const Bad kBad[] = {
      {"LF line ends", "START-OF-LOG: 3.0\nCALLSIGN: SM5XYZ\r\nCONTEST: X\r\nEND-OF-LOG:\r\n",
       "line 1: ends with LF alone, not CR LF"},
      {"no line end after the last line",
       kHeader + "END-OF-LOG:", "the file does not end with CR LF"},
      {"the header not first", "CALLSIGN: SM5XYZ\r\n" + kHeader + kEnd,
       "line 1: the first line is not START-OF-LOG: 3.0"},
      {"another version", "START-OF-LOG: 2.0\r\n" + kHeader.substr(19) + kEnd,
       "line 1: the first line is not START-OF-LOG: 3.0"},
      {"no END-OF-LOG", kHeader + kQso, "line 19: the last line is not END-OF-LOG:"},
      {"a line after END-OF-LOG", kHeader + kEnd + kQso, "the last line is not END-OF-LOG:"},
      {"a tag not in the format", kHeader + "CATEGORY: SINGLE-OP ALL LOW\r\n" + kEnd,
       "line 19: unknown tag CATEGORY"},
      {"no blank after the colon", kHeader + "EMAIL:a@example.org\r\n" + kEnd,
       "line 19: no blank after EMAIL:"},
      {"a blank line", kHeader + "\r\n" + kEnd, "line 19: no TAG: in the line"},
      {"a category value not in the list", kHeader + "CATEGORY-OVERLAY: NONE\r\n" + kEnd,
       "CATEGORY-OVERLAY: \"NONE\" is not one of its values"},
      {"an empty category value",
       "START-OF-LOG: 3.0\r\nCALLSIGN: SM5XYZ\r\nCONTEST: X\r\nCATEGORY-POWER: \r\n" + kEnd,
       "CATEGORY-POWER: \"\" is not one of its values"},
      {"a tag given twice", kHeader + "CALLSIGN: SM5XYZ\r\n" + kEnd, "CALLSIGN: given twice"},
      {"no CALLSIGN", "START-OF-LOG: 3.0\r\nCONTEST: X\r\n" + kEnd, "no CALLSIGN: line"},
      {"a call with a blank", "START-OF-LOG: 3.0\r\nCALLSIGN: M0NOM <\r\nCONTEST: X\r\n" + kEnd,
       "CALLSIGN: \"M0NOM <\" is not a call"},
      {"no CONTEST", "START-OF-LOG: 3.0\r\nCALLSIGN: SM5XYZ\r\n" + kEnd, "no CONTEST: line"},
      {"a score that is no integer",
       "START-OF-LOG: 3.0\r\nCALLSIGN: SM5XYZ\r\nCONTEST: X\r\nCLAIMED-SCORE: 12.5\r\n" + kEnd,
       "CLAIMED-SCORE: \"12.5\" is not an integer"},
      {"a tab", WithQso("QSO: 3585\tRY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "line 19: a control character"},
      {"the received name missing",
       WithQso("QSO:  3585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004"),
       "line 19: QSO: 11 columns where the exchange defines 12 (freq mo date time call rst "
       "serial name call rst serial name): RST/exchanges uneven"},
      {"a callbook name of three words",
       WithQso("QSO:  3585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 JOHN S. HORNSBY"),
       "QSO: 14 columns where the exchange defines 12"},
      {"a frequency in MHz",
       WithQso("QSO: 3.585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: freq \"3.585\" is not valid"},
      {"a frequency outside the bands",
       WithQso("QSO: 14500 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: freq \"14500\" is not valid"},
      {"a mode not in the format",
       WithQso("QSO: 14085 RTTY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: mo \"RTTY\" is not valid"},
      {"the module's mark for another mode",
       WithQso("QSO: 14085 ?? 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: mo \"??\" is not valid"},
      {"no such day",
       WithQso("QSO: 14085 RY 2013-02-29 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: date \"2013-02-29\" is not valid"},
      {"a date the module could not format",
       WithQso("QSO: 14085 RY Invalid DateTime SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: date \"Invalid\" is not valid"},
      {"an hour past 23",
       WithQso("QSO: 14085 RY 2013-01-01 2400 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: time \"2400\" is not valid"},
      {"a call with a blank in it",
       WithQso("QSO: 14085 RY 2013-01-01 0800 M0NOM_ 599 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: sent call \"M0NOM_\" is not valid"},
      {"an RST of two digits",
       WithQso("QSO: 14085 RY 2013-01-01 0800 SM5XYZ 59 001 ANNA OH2QX 599 004 PEKKA"),
       "QSO: sent rst \"59\" is not valid"},
      {"a serial with a letter",
       WithQso("QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 O04 PEKKA"),
       "QSO: rcvd serial \"O04\" is not valid"},
      {"a name with a digit",
       WithQso("QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA2"),
       "QSO: rcvd name \"PEKKA2\" is not valid"},
      {"a sent exchange without the name, shifted",
       WithQso("QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001 OH2QX 599 004 PEKKA X"),
       "QSO: sent name \"OH2QX\" is not valid"},
      {"a zero byte",
       WithQso("QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001 AN\0NA OH2QX 599 004 P"s),
       "a control character"},
      {"an empty file", "", "the file is empty"},
  };
  // Each case must both fail and name its fault. A file that fails for some other reason still
  // fails the second expectation.
  for (const Bad& b : kBad) {
    const StrictCabrillo log = ParseCabrilloStrictly(b.file);
    EXPECT_FALSE(log.Ok()) << b.what;
    // A substring search, so expected texts such as "the last line is not END-OF-LOG:" can leave
    // out the line number where it is not the point of the case.
    EXPECT_NE(log.Report().find(b.error), std::string::npos) << b.what << ":\n" << log.Report();
  }
}

}  // namespace
