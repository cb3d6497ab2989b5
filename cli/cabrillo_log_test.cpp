#include "cli/cabrillo_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/country_file.h"
#include "cli/log_file.h"

namespace {

using namespace std::string_literals;

// A QSO as one line: frequency (kHz, "B" for a designator) mode date time | sent call, RST,
// serial, name | call, RST, serial, name | transmitter.
std::string Describe(const CabrilloQso& q) {
  return q.frequency + "=" + std::to_string(q.kHz) + (q.bandDesignator ? "B" : "") + " " + q.mode +
         " " + q.date + " " + q.time + " | " + q.sentCall + " " + q.sentRst + " " + q.sentSerial +
         " " + q.sentName + " | " + q.call + " " + q.rcvdRst + " " + q.rcvdSerial + " " +
         q.rcvdName + " | " + q.transmitter;
}

std::vector<std::string> Tags(const CabrilloLog& log) {
  std::vector<std::string> out;
  for (const CabrilloTag& t : log.tags) {
    out.push_back(std::to_string(t.line) + " " + t.tag + "=" + t.value);
  }
  return out;
}

// Repeated tags are kept in order, a tag in any case is kept in upper case, a value loses the
// blanks around it; CR LF and LF both end a line, and blank lines are counted but skipped.
TEST(CabrilloLog, KeepsEveryHeaderTagInOrderWithItsLine) {
  const CabrilloLog log = ReadCabrilloLog(
      "\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\n"
      "CALLSIGN: SM5XYZ\r\n"
      "\r\n"
      "Soapbox:   Fine conditions.  \n"
      "ADDRESS: Storgatan 1\r\n"
      "ADDRESS: 753 20 Uppsala\r\n"
      "SOAPBOX: Thanks: see you next year\r\n"
      "CLUB:\r\n"
      "X-MY-OWN: something\r\n"
      "END-OF-LOG:");
  const std::vector<std::string> tags = {"1 START-OF-LOG=3.0",
                                         "2 CALLSIGN=SM5XYZ",
                                         "4 SOAPBOX=Fine conditions.",
                                         "5 ADDRESS=Storgatan 1",
                                         "6 ADDRESS=753 20 Uppsala",
                                         "7 SOAPBOX=Thanks: see you next year",
                                         "8 CLUB=",
                                         "9 X-MY-OWN=something",
                                         "10 END-OF-LOG="};
  EXPECT_EQ(Tags(log), tags);
  EXPECT_EQ(log.lines, 10u);
  EXPECT_TRUE(log.unreadable.empty());
  ASSERT_NE(log.Find("ADDRESS"), nullptr);
  EXPECT_EQ(log.Find("ADDRESS")->value, "Storgatan 1");
  EXPECT_EQ(log.Find("CONTEST"), nullptr);
}

struct QsoCase {
  const char* line;  // after "QSO:"
  const char* read;  // Describe() of the QSO, or the reason the line is unreadable
};

// The columns are told apart by the RST anchors, whatever their widths; a missing name or
// own call is a missing token.
const QsoCase kQsoCases[] = {
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017 PEKKA | "},
    {"  3595 RY 2013-01-01 0800 SM5XYZ        599 001 ANNA   ES5TV       599 009 KARIN  ",
     "3595=3595 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | ES5TV 599 009 KARIN | "},
    {"\t7030\tRTTY  2013-01-01\t2359 sm5xyz 599 1 anna oh2abc 599 17 pekka",
     "7030=7030 RTTY 2013-01-01 2359 | sm5xyz 599 1 anna | oh2abc 599 17 pekka | "},
    // the received name missing
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017  | "},
    // the sent name missing
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 OH2ABC 599 017 PEKKA",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001  | OH2ABC 599 017 PEKKA | "},
    // both names missing
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 OH2ABC 599 017",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001  | OH2ABC 599 017  | "},
    // the own call missing
    {" 14085 RY 2013-01-01 0800 599 001 ANNA OH2ABC 599 017 PEKKA",
     "14085=14085 RY 2013-01-01 0800 |  599 001 ANNA | OH2ABC 599 017 PEKKA | "},
    {" 14085 RY 2013-01-01 0800 599 001 OH2ABC 599 017",
     "14085=14085 RY 2013-01-01 0800 |  599 001  | OH2ABC 599 017  | "},
    // serials of 599: the position, not the value, makes a column the RST
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 599 ANNA OH2ABC 599 599 PEKKA",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 599 ANNA | OH2ABC 599 599 PEKKA | "},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 599 OH2ABC 599 599",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 599  | OH2ABC 599 599  | "},
    // a transmitter number at the end, with and without the received name
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA 1",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017 PEKKA | 1"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 0",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017  | 0"},
    // portable calls, a frequency with a fraction, band designators, other modes as written
    {" 21085.5 RY 2013-01-01 0800 OH0/SM5XYZ 599 001 ANNA SM5ABC/P 599 017 BO",
     "21085.5=21085 RY 2013-01-01 0800 | OH0/SM5XYZ 599 001 ANNA | SM5ABC/P 599 017 BO | "},
    {" 144 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "144=144000B RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017 PEKKA | "},
    {" 1.2g CW 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "1.2g=1240000B CW 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599 017 PEKKA | "},

    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 OH2ABC",
     "QSO: a QSO line needs at least 9 columns after QSO: (freq mode date time [call] rst serial "
     "[name] call rst serial [name]), this one has 8"},
    {" 14O85 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "QSO: the frequency \"14O85\" is neither kHz nor a band designator"},
    {" 14085 RY 2013/01/01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "QSO: the date \"2013/01/01\" is not YYYY-MM-DD"},
    {" 14085 RY 2013-02-29 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "QSO: \"2013-02-29\" \"0800\" is no date and time"},
    {" 14085 RY 2013-01-01 08:00 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "QSO: the time \"08:00\" is not HHMM"},
    {" 14085 RY 2013-01-01 2460 SM5XYZ 599 001 ANNA OH2ABC 599 017 PEKKA",
     "QSO: \"2013-01-01\" \"2460\" is no date and time"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ ANNA 001 OH2ABC 599 017 PEKKA PEKKA",
     "QSO: no sent RST where it belongs (after the time, or after the own call)"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 A01 ANNA OH2ABC 599 017 PEKKA",
     "QSO: the sent serial \"A01\" is not a number"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA MARIA OH2ABC 599 017 PEKKA",
     "QSO: no call worked followed by its RST after the sent exchange"},
    // a missing call worked cannot be told from a missing sent name: the column before the RST
    // is the call
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA 599 017 PEKKA",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001  | ANNA 599 017 PEKKA | "},
    // a call miscopied without a digit; a received name without a serial
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA KWAJ 599 017 JIM",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | KWAJ 599 017 JIM | "},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 PEKKA",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599  PEKKA | "},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 5999 017 PEKKA",
     "QSO: the received RST \"5999\" is not an RST"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599",
     "14085=14085 RY 2013-01-01 0800 | SM5XYZ 599 001 ANNA | OH2ABC 599   | "},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 PEKKA 017",
     "QSO: more columns than the exchange has, from \"017\" on (a name of more than one word?)"},
    {" 14085 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2ABC 599 017 JOHN S. HORNSBY",
     "QSO: more columns than the exchange has, from \"S.\" on (a name of more than one word?)"},
};

TEST(CabrilloLog, ReadsTheColumnsOfAQsoLineOrSaysWhyNot) {
  for (const QsoCase& c : kQsoCases) {
    const CabrilloLog log =
        ReadCabrilloLog("START-OF-LOG: 3.0\r\nQSO:" + std::string(c.line) + "\r\nEND-OF-LOG:\r\n");
    std::vector<std::string> read;
    for (const CabrilloQso& q : log.qsos) read.push_back(Describe(q));
    for (const CabrilloLineError& e : log.unreadable) read.push_back(e.reason);
    EXPECT_EQ(read, std::vector<std::string>{c.read}) << c.line;
    for (const CabrilloQso& q : log.qsos) {
      EXPECT_EQ(q.line, 2u) << c.line;
      EXPECT_EQ(q.offset, 19u) << c.line;
      EXPECT_EQ(q.dateTime.GetStatus(), COleDateTime::valid) << c.line;
    }
  }
}

// Every line that is not read is named with its number and byte offset; X-QSO lines are
// listed apart; a zero byte, which would cut the module's text short, makes a line unreadable.
TEST(CabrilloLog, NamesEveryLineItDoesNotRead) {
  const std::string file =
      "START-OF-LOG: 3.0\r\n"
      "QSO: 3585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA\r\n"
      "Thanks for the QSOs\r\n"
      "X-QSO: 3586 RY 2013-01-01 0801 SM5XYZ 599 002 ANNA LA9ZQ 599 011 OLA\r\n"
      "MY NOTES: none\r\n"
      "QSO: 3587 RY 2013-01-01 0802 SM5XYZ 599 003 ANNA OZ1QQ 599 021 ME\0TTE\r\n"s
      "QSO: 3588 RY 2013-01-01 0803 SM5XYZ 599 004 ANNA OZ1QX 599 022 BO\r\n"
      "END-OF-LOG:\r\n"
      "QSO: 3589 RY 2013-01-01 0804 SM5XYZ 599 005 ANNA OZ1QY 599 023 BO\r\n";
  const CabrilloLog log = ReadCabrilloLog(file);
  std::vector<std::string> seen;
  for (const CabrilloQso& q : log.qsos) seen.push_back(std::to_string(q.line) + " " + q.call);
  for (const CabrilloLineError& e : log.unreadable) {
    seen.push_back(std::to_string(e.line) + "@" + std::to_string(e.offset) + " " + e.reason);
  }
  for (const CabrilloLineError& x : log.xQsoLines) {
    seen.push_back(std::to_string(x.line) + "@" + std::to_string(x.offset) + " X-QSO");
  }
  const std::vector<std::string> expected = {
      "2 OH2QX",
      "7 OZ1QX",
      "9 OZ1QY",
      "3@" + std::to_string(file.find("Thanks")) + " not a Cabrillo line (TAG: value)",
      "5@" + std::to_string(file.find("MY NOTES")) + " not a Cabrillo line (TAG: value)",
      "6@" + std::to_string(file.find("QSO: 3587")) + " QSO: the line holds a zero byte",
      "4@" + std::to_string(file.find("X-QSO")) + " X-QSO",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(log.lines, 9u);
}

constexpr char kDat[] =
    "Finland:                  15:  18:  EU:   61.38:   -24.82:    -2.0:  OH:\r\n"
    "    OH;\r\n"
    "Sweden:                   14:  18:  EU:   58.90:   -15.33:    -1.0:  SM:\r\n"
    "    SM;\r\n";

CCountryFile Countries() {
  CCountryFile file;
  std::string error;
  EXPECT_TRUE(file.Parse(kDat, "", error)) << error;
  return file;
}

// What the host would receive for a QSO, field by field.
std::string HostFields(const CLogTexts& t, const LogQso& q) {
  return std::to_string(q.record) + " " + std::to_string(q.freqHz) + (q.freqFromBand ? "B" : "") +
         " " + t.Get(q.band) + " " + t.Get(q.mode) + " | " + t.Get(q.ownCall) + " " +
         t.Get(q.rstSent) + " " + t.Get(q.numberSent) + " " + t.Get(q.myName) + " | " +
         t.Get(q.call) + " " + t.Get(q.rstRcvd) + " [" + t.Get(q.exchRcvd) + "]" +
         (q.noReceivedName ? " noname" : "") + " | " + t.Get(q.dxccPrefix) + " " +
         t.Get(q.areaSource) + (q.unclassified ? " ?" : "") + " " + t.Get(q.contestId);
}

// A Cabrillo log becomes the QSOs an ADIF log would give: RY is the module's RTTY, the kHz are
// Hz, the band is the frequency's, the received exchange is "serial name", the own call of a
// line that leaves it out is the header's, and the calls are classified as the host does.
TEST(CabrilloLogFile, GivesTheHostTheSameFieldsAsAnAdifLog) {
  const std::string file =
      "START-OF-LOG: 3.0\r\n"
      "CALLSIGN: SM5XYZ\r\n"
      "CONTEST: SKOLP-NY-RTTY\r\n"
      "QSO:  3585 RY 2013-01-01 0800 SM5XYZ 599 001 ANNA OH2QX 599 004 PEKKA\r\n"
      "QSO: 14085 ry 2013-01-01 0801 599 002 ANNA sm7qxx 599 0011\r\n"
      "QSO: 14086 CW 2013-01-01 0802 SM5XYZ 599 003 OH2QX 599 012 BO\r\n"
      "X-QSO: 14087 RY 2013-01-01 0803 SM5XYZ 599 004 ANNA OH2QY 599 013 BO\r\n"
      "QSO: 144 RY 2013-01-01 0804 SM5XYZ 599 005 ANNA ZZ9ZZ 599 014 BO\r\n"
      "QSO: 5.7G RY 2013-01-01 0805 SM5XYZ 599 006 ANNA OH2QZ 599 015 BO\r\n"
      "QSO: 14500 RY 2013-01-01 0806 SM5XYZ 599 007 ANNA OH2QZ 599 016 BO\r\n"
      "QSO: 14088 RY 2013-01-01 0807 SM5XYZ 599 008 ANNA\r\n";
  const LogFile log = ReadLogFile(file, Countries());
  EXPECT_EQ(log.format, LogFormat::kCabrillo);
  EXPECT_EQ(log.headerError, "");
  std::vector<std::string> qsos;
  log.ForEachQso([&](const CLogTexts& t, const LogQso& q) { qsos.push_back(HostFields(t, q)); });
  const std::vector<std::string> expected = {
      "4 3585000 80m RTTY | SM5XYZ 599 001 ANNA | OH2QX 599 [004 PEKKA] | OH OH2QX "
      "SKOLP-NY-RTTY",
      "5 14085000 20m RTTY | SM5XYZ 599 002 ANNA | SM7QXX 599 [0011 NONAME] noname | SM SM7QXX "
      "SKOLP-NY-RTTY",
      "6 14086000 20m CW | SM5XYZ 599 003  | OH2QX 599 [012 BO] | OH OH2QX SKOLP-NY-RTTY",
      "8 144000000B 2m RTTY | SM5XYZ 599 005 ANNA | ZZ9ZZ 599 [014 BO] |  ZZ9ZZ ? SKOLP-NY-RTTY",
  };
  EXPECT_EQ(qsos, expected);
  std::vector<std::string> unreadable;
  for (const UnreadableRecord& u : log.unreadable) {
    unreadable.push_back(std::to_string(u.number) + "@" + std::to_string(u.offset) + " " +
                         u.reason);
  }
  const std::vector<std::string> expectedUnreadable = {
      "9@" + std::to_string(file.find("QSO: 5.7G")) +
          " QSO: the band 5.7G lies beyond the 4294 MHz the module takes",
      "10@" + std::to_string(file.find("QSO: 14500")) +
          " QSO: the frequency 14500 lies in no amateur band",
      "11@" + std::to_string(file.find("QSO: 14088")) +
          " QSO: a QSO line needs at least 9 columns after QSO: (freq mode date time [call] rst "
          "serial [name] call rst serial [name]), this one has 8",
  };
  EXPECT_EQ(unreadable, expectedUnreadable);
  EXPECT_EQ(log.records, 7u);
  std::vector<std::string> notes;
  for (const RecordNote& n : log.notes) {
    notes.push_back(std::to_string(n.number) + "@" + std::to_string(n.offset) + " " + n.text);
  }
  const std::vector<std::string> expectedNotes = {
      "7@" + std::to_string(file.find("X-QSO")) +
          " an X-QSO line (a QSO marked as not to be counted): not scored",
      "11@" + std::to_string(file.size()) +
          " no END-OF-LOG: line: the file may have been cut short",
  };
  EXPECT_EQ(notes, expectedNotes);
}

}  // namespace
