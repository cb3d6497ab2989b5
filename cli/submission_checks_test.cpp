/*
 * Tests CheckForSubmission on logs built by hand from Q rows. Each log holds only the QSO fields
 * and flags the checks read, so each case exercises one check. Texts renders the warnings one per
 * line, with "! " for must-act and "- " for the rest, and each case compares that text with the
 * exact expected output, which also fixes the order of the warnings.
 */
#include "cli/submission_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A QSO as the readers leave it; the log is built by hand so that each check sees exactly the
// construct it is about.
struct Q {
  // Aggregate order matters: rows give call, band and time, then optionally mode, contestId and
  // the three flags, in this order.
  const char* call;
  const char* band;
  const char* time;  // "YYYY-MM-DD HH:MM"
  const char* mode = "RTTY";
  const char* contestId = "";
  bool bandFreqDisagree = false;
  bool noReceivedName = false;
  bool unclassified = false;
};

// Fields that sscanf does not reach stay 0, so a date alone gives that day's midnight.
COleDateTime At(const char* text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  std::sscanf(text, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi);
  return COleDateTime::FromParts(y, mo, d, h, mi);
}

// Records are numbered from 1 in row order, so "record N" in an expected text is the Nth row.
LogFile Log(const std::vector<Q>& qsos, LogFormat format = LogFormat::kAdif) {
  LogFile log;
  log.format = format;
  std::size_t record = 0;
  for (const Q& q : qsos) {
    LogQso qso;
    qso.record = ++record;
    qso.call = log.texts.Add(q.call);
    qso.band = log.texts.Add(q.band);
    qso.mode = log.texts.Add(q.mode);
    qso.contestId = log.texts.Add(q.contestId);
    qso.time = At(q.time);
    qso.bandFreqDisagree = q.bandFreqDisagree;
    qso.noReceivedName = q.noReceivedName;
    qso.unclassified = q.unclassified;
    log.qsos.push_back(qso);
  }
  log.records = record;
  return log;
}

std::string Texts(const std::vector<SubmissionWarning>& warnings) {
  std::string out;
  for (const SubmissionWarning& w : warnings) out += (w.mustAct ? "! " : "- ") + w.text + "\n";
  return out;
}

// A lower-case "skolp" id and a CW QSO beside RTTY ones raise nothing. The QSOs span less than 48
// hours and all lie inside the jan1 to jan2 window. The empty LogFile checks that a log without
// QSOs gets no warning.
TEST(SubmissionChecks, AContestLogGetsNoWarning) {
  const LogFile log = Log({{"OH2ABC", "20m", "2013-01-01 08:00", "RTTY", "SKOLP-NY-RTTY"},
                           {"OH2ABC", "40m", "2013-01-01 09:00", "RTTY", "skolp"},
                           {"SM5ABC", "20m", "2013-01-02 07:59", "CW"}});
  EXPECT_EQ(Texts(CheckForSubmission(log, {})), "");
  EXPECT_EQ(Texts(CheckForSubmission(
                log, {COleDateTime::FromParts(2013, 1, 1), COleDateTime::FromParts(2013, 1, 2)})),
            "");
  EXPECT_EQ(Texts(CheckForSubmission(LogFile{}, {})), "");
}

struct Case {
  const char* what;
  std::vector<Q> qsos;
  ContestWindow window;
  const char* expected;
};

// Each case's rows are chosen so that only the checks it is about fire; any other warning would
// make the text differ.
TEST(SubmissionChecks, NamesTheRecordsOfEachWarning) {
  const COleDateTime jan1 = COleDateTime::FromParts(2013, 1, 1);
  const COleDateTime jan2 = COleDateTime::FromParts(2013, 1, 2);
  const Case kCases[] = {
      {"the window's ends are the first day's start and the last day's end",
       {{"OH2ABC", "20m", "2012-12-31 23:59"},
        {"OH2ABD", "20m", "2013-01-01 00:00"},
        {"OH2ABE", "20m", "2013-01-02 23:59"},
        {"OH2ABF", "20m", "2013-01-03 00:00"}},
       {jan1, jan2},
       "! 2 QSOs lie outside the contest's dates 2013-01-01 to 2013-01-02: record 1 (2012-12-31), "
       "record 4 (2013-01-03); the module counts them, a sponsor will not: take them out of the "
       "log\n"},
      {"only a start",
       {{"OH2ABC", "20m", "2012-12-31 23:59"}, {"OH2ABD", "20m", "2013-05-01 00:00"}},
       {jan1, std::nullopt},
       "! 1 QSO lies outside the contest's dates from 2013-01-01: record 1 (2012-12-31); the "
       "module counts them, a sponsor will not: take them out of the log\n"},
      {"only an end",
       {{"OH2ABC", "20m", "2012-12-31 23:59"}, {"OH2ABD", "20m", "2013-01-03 00:00"}},
       {std::nullopt, jan2},
       "! 1 QSO lies outside the contest's dates up to 2013-01-02: record 2 (2013-01-03); the "
       "module counts them, a sponsor will not: take them out of the log\n"},
      {"48 hours is a contest, more is not",
       {{"OH2ABC", "20m", "2013-01-01 00:00"}, {"OH2ABD", "20m", "2013-01-03 00:00"}},
       {},
       ""},
      {"a year's log",
       {{"OH2ABC", "20m", "2013-01-01 00:00"}, {"OH2ABD", "20m", "2013-01-03 00:01"}},
       {},
       "! the QSOs span 49 hours, more than a contest's 48: is this the contest's log? Give the "
       "contest's days with --start and --end to have the QSOs outside them named\n"},
      {"another contest's id; an empty one is fine",
       {{"OH2ABC", "20m", "2013-01-01 08:00", "RTTY", "CQ-WW-RTTY"},
        {"OH2ABD", "20m", "2013-01-01 08:01", "RTTY", ""}},
       {},
       "! 1 QSO was logged in another contest (CONTEST_ID): record 1 (CQ-WW-RTTY); take them out "
       "of the log\n"},
      {"bands outside the contest's, and BAND against FREQ",
       {{"OH2ABC", "6m", "2013-01-01 08:00"},
        {"OH2ABD", "30m", "2013-01-01 08:01", "RTTY", "", true},
        {"OH2ABE", "160m", "2013-01-01 08:02"}},
       {},
       "- 2 QSOs are on a band outside 160, 80, 40, 20, 15 and 10 m: record 1 (6m), record 2 "
       "(30m); the report counts them as the module does, a sponsor will not\n"
       "- 1 QSO has a FREQ outside its BAND: record 2 (30m); the band is taken from BAND: check "
       "which one is right\n"},
      {"dupes: the same call on the same band, whatever the mode",
       {{"OH2ABC", "20m", "2013-01-01 08:00"},
        {"OH2ABC", "40m", "2013-01-01 08:01"},
        {"OH2ABC", "20m", "2013-01-01 08:02", "CW"},
        {"OH2ABD", "20m", "2013-01-01 08:03"},
        {"OH2ABC", "20m", "2013-01-01 08:04"}},
       {},
       "- 2 dupes (the same call on the same band): record 3 (OH2ABC on 20m, first in record 1), "
       "record 5 (OH2ABC on 20m, first in record 1); the module counts them, a sponsor will "
       "not\n"},
      {"dupes of several calls are listed in log order, each with its first QSO",
       {{"SM5ABC", "20m", "2013-01-01 08:00"},
        {"OH2ABC", "20m", "2013-01-01 08:01"},
        {"OH2ABC", "20m", "2013-01-01 08:02"},
        {"SM5ABC", "20m", "2013-01-01 08:03"},
        {"SM5ABC", "20m", "2013-01-01 08:04"}},
       {},
       "- 3 dupes (the same call on the same band): record 3 (OH2ABC on 20m, first in record 2), "
       "record 4 (SM5ABC on 20m, first in record 1), record 5 (SM5ABC on 20m, first in record "
       "1); the module counts them, a sponsor will not\n"},
      {"no RTTY at all",
       {{"OH2ABC", "20m", "2013-01-01 08:00", "CW"}, {"OH2ABD", "20m", "2013-01-01 08:01", "RY"}},
       {},
       "! no QSO is in the mode RTTY, the only one the contest counts: is this the contest's "
       "log?\n"},
      {"unknown calls and missing names, listed to five",
       {{"XX1A", "20m", "2013-01-01 08:00", "RTTY", "", false, true, true},
        {"XX1B", "20m", "2013-01-01 08:01", "RTTY", "", false, true, true},
        {"XX1C", "20m", "2013-01-01 08:02", "RTTY", "", false, true, true},
        {"XX1D", "20m", "2013-01-01 08:03", "RTTY", "", false, true, true},
        {"XX1E", "20m", "2013-01-01 08:04", "RTTY", "", false, true, true},
        {"XX1F", "20m", "2013-01-01 08:05", "RTTY", "", false, true, true},
        {"XX1G", "20m", "2013-01-01 08:06", "RTTY", "", false, true, true}},
       {},
       "- 7 QSOs have a call the country file does not know: record 1 (XX1A), record 2 (XX1B), "
       "record 3 (XX1C), record 4 (XX1D), record 5 (XX1E) and 2 more; the module gets no DXCC "
       "prefix for them (a newer cty.dat may know them)\n"
       "- 7 QSOs have no usable received name: record 1 (XX1A), record 2 (XX1B), record 3 "
       "(XX1C), record 4 (XX1D), record 5 (XX1E) and 2 more; their Cabrillo lines give the "
       "name as NONAME\n"},
  };
  // Every case uses the ADIF default, so records are named "record N".
  for (const Case& c : kCases) {
    EXPECT_EQ(Texts(CheckForSubmission(Log(c.qsos), c.window)), c.expected) << c.what;
  }
}

// The same two QSOs read as Cabrillo are named by line; the second QSO is a dupe of the first.
TEST(SubmissionChecks, NamesCabrilloLinesAsLines) {
  const LogFile log =
      Log({{"OH2ABC", "20m", "2013-01-01 08:00"}, {"OH2ABC", "20m", "2013-01-01 08:01"}},
          LogFormat::kCabrillo);
  EXPECT_EQ(Texts(CheckForSubmission(log, {})),
            "- 1 dupe (the same call on the same band): line 2 (OH2ABC on 20m, first in line 1); "
            "the module counts them, a sponsor will not\n");
}

}  // namespace
