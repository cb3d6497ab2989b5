/*
 * These tests drive ReadContestLogs with an in-memory fetch and a three-entity country table.
 * Folder serves each text by index and fails the fetch for an empty text. The first test checks
 * which logs are kept, how each QSO line is flagged and filled in, and each problem in order. The
 * second checks that the results of a full check and scoring are identical whether the folder is
 * read on 1, 2 or 5 threads.
 */
#include "cli/contest_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/check_reports.h"
#include "checker/cross_check.h"
#include "checker/scoring.h"

namespace {

// Three entities in country-file form; no CSV is given, so no entity numbers are read.
constexpr char kDat[] =
    "Finland:                  15:  18:  EU:   61.38:   -24.82:    -2.0:  OH:\r\n"
    "    OF,OG,OH,OI;\r\n"
    "Sweden:                   14:  18:  EU:   58.90:   -15.33:    -1.0:  SM:\r\n"
    "    SA,SM;\r\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\r\n"
    "    DL;\r\n";

struct Folder {
  std::vector<std::string> files;
  std::vector<std::string> texts;
  void Add(std::string file, std::string text) {
    files.push_back(std::move(file));
    texts.push_back(std::move(text));
  }
  ContestFolder Read(unsigned threads) const {
    CCountryFile countries;
    std::string error;
    EXPECT_TRUE(countries.Parse(kDat, "", error)) << error;
    return ReadContestLogs(
        files,
        [this](std::size_t i, std::string& bytes, std::string& why) {
          // An empty text makes fetch fail with this error, which ReadContestLogs reports as a
          // line-0 problem of the file.
          if (texts[i].empty()) {
            why = files[i] + ": Permission denied";
            return false;
          }
          bytes = texts[i];
          return true;
        },
        countries, threads);
  }
};

// `more` adds header tags after CALLSIGN and before the QSO lines.
std::string Log(const std::string& call, const std::string& qsos, const std::string& more = "") {
  return "START-OF-LOG: 3.0\r\nCONTEST: SKOLP-NY-RTTY\r\nCALLSIGN: " + call + "\r\n" + more + qsos +
         "END-OF-LOG:\r\n";
}

TEST(ContestFolder, ReadsEveryLogAndNamesWhatItLeavesOut) {
  Folder folder;
  folder.Add("a.log",
             Log("sm5abc",
                 "QSO: 14085 RY 2027-01-01 0800 SM5ABC 599 007 ANNA OH2XY 599 004 Pekka\r\n"
                 "QSO: 14085 CW 2027-01-01 0801 SM5ABC 599 008 ANNA DL1AAA 599 001 HANS\n"
                 "QSO: 50100 RY 2027-01-01 0802 SM5ABC 599 009 ANNA DL1AAA 599 002 HANS\n"
                 "QSO: 7040 RTTY 2027-01-01 0803 SM5ABC 599 010 ANNA DL1AAA 599\n"
                 "this is no line of a log\n",
                 "CLAIMED-SCORE: 12\r\n"));
  // No START-OF-LOG line, so it is left out.
  folder.Add("notes.txt", "Hello committee,\nhere is my log.\n");
  folder.Add("b.cbr",
             Log("OH2XY", "QSO: 14085 RY 2027-01-01 0800 OH2XY 599 4 PEKKA SM5ABC 599 7 ANNA\n",
                 "CATEGORY-OPERATOR: checklog\n"));
  // Has START-OF-LOG but no CALLSIGN, so it is left out.
  folder.Add("c.cbr", "START-OF-LOG: 3.0\nEND-OF-LOG:\n");
  // Repeats a.log's call: it is kept as the third log and reported.
  folder.Add("d.cbr", Log("SM5ABC", ""));
  folder.Add("e.cbr", "");  // cannot be read

  // files counts all six; only a.cbr's, b.cbr's and d.cbr's logs are kept, in file order.
  const ContestFolder read = folder.Read(1);
  EXPECT_EQ(read.files, 6u);
  ASSERT_EQ(read.logs.logs.size(), 3u);
  const SubmittedLog& a = read.logs.logs[0];
  EXPECT_EQ(read.logs.calls.Get(a.call), "SM5ABC");
  EXPECT_EQ(a.claimed, "12");
  EXPECT_FALSE(a.checkLog);
  EXPECT_TRUE(read.logs.logs[1].checkLog);
  ASSERT_EQ(a.count, 4u);
  const QsoLine* line = &read.logs.lines[a.first];
  EXPECT_EQ(line[0].line, 5u);
  EXPECT_EQ(line[0].invalid, 0);
  EXPECT_EQ(line[0].sentSerial, 7u);
  // "007" is read as 7 with its three digits kept.
  EXPECT_EQ(line[0].sentSerialDigits, 3);
  EXPECT_EQ(line[0].rcvdSerial, 4u);
  EXPECT_EQ(read.logs.names.Get(line[0].rcvdName), "PEKKA");
  EXPECT_EQ(line[0].minute + 0, 29979360 + 8 * 60);
  EXPECT_EQ(line[1].invalid, kWrongMode);
  EXPECT_EQ(line[2].invalid, kWrongBand);
  // The line ends after "599", so only the received serial is missing; RTTY on 7040 passes.
  EXPECT_EQ(line[3].invalid, kNoReceivedSerial);
  EXPECT_EQ(read.logs.classes.at(line[0].worked).prefix, "OH");
  EXPECT_EQ(read.logs.classes.at(line[0].worked).areaSource, "OH2XY");
  // SM5ABC came in as a.log's own call before OH2XY's log worked it: classified all the same.
  const QsoLine& bLine = read.logs.lines[read.logs.logs[1].first];
  EXPECT_EQ(read.logs.calls.Get(bLine.worked), "SM5ABC");
  EXPECT_EQ(read.logs.classes.at(bLine.worked).prefix, "SM");
  EXPECT_EQ(read.logs.classes.at(bLine.worked).continent, "EU");
  // Only the plain-text line counts as unreadable; the QSO without a serial is still read.
  EXPECT_EQ(read.unreadableLines, 1u);

  std::vector<std::string> problems;
  for (const ContestProblem& p : read.problems) {
    problems.push_back(p.file + ":" + std::to_string(p.line) + ": " + p.text);
  }
  // Problems appear in file order, each log's own before the next file's.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "a.log:9: not a Cabrillo line (TAG: value)",
                "notes.txt:0: no Cabrillo log (no START-OF-LOG: line); left out",
                "c.cbr:0: no CALLSIGN: names the station; left out",
                "d.cbr:0: CALLSIGN SM5ABC is also the call of a.log; both logs are checked as "
                "that station's",
                "e.cbr:0: e.cbr: Permission denied",
            }));
}

// The logs are read on several threads; what the check makes of them, verdicts and scores,
// does not show how many.
TEST(ContestFolder, TheCheckDoesNotDependOnTheThreads) {
  Folder folder;
  const char* calls[] = {"SM5ABC", "OH2XY", "LA9ZZ", "OZ1AA", "DL1AAA", "SM7BBB"};
  for (int a = 0; a < 6; ++a) {
    std::string qsos;
    for (int b = 0; b < 6; ++b) {
      // Skipping pairs (0,5), (1,4) and (2,3) on the lower-index side leaves contacts logged by
      // one station only, which should give NIL verdicts.
      if (a == b || (a < b && (a + b) % 5 == 0)) continue;  // some only one side logged
      const int minute = a + b;
      // Both sides log minute a + b, zero-padded to two digits. Station a sends b + 1 and receives
      // a + 1, so each pair's serials and names agree.
      qsos += "QSO: 14085 RY 2027-01-01 08" + std::string(minute < 10 ? "0" : "") +
              std::to_string(minute) + " " + calls[a] + " 599 " + std::to_string(b + 1) + " N" +
              std::to_string(a) + " " + calls[b] + " 599 " + std::to_string(a + 1) + " N" +
              std::to_string(b) + "\n";
    }
    folder.Add(std::string(calls[a]) + ".cbr", Log(calls[a], qsos));
  }
  std::string first;
  // Five threads for six files leaves some threads more than one file.
  for (const unsigned threads : {1u, 2u, 5u}) {
    const ContestFolder read = folder.Read(threads);
    const CrossCheck check = CheckContest(read.logs, {});
    CheckedContest checked{read.logs, check, {}, {}};
    for (std::uint32_t log = 0; log < read.logs.logs.size(); ++log) {
      checked.scores.push_back(ScoreCheckedLog(read.logs, check, log, checked.rules));
    }
    const std::string csv = QsosCsv(checked) + ResultsCsv(checked);
    // The first run also asserts that NIL and OK both occur, so the comparison covers both
    // verdicts.
    if (first.empty()) {
      first = csv;
      EXPECT_NE(csv.find(",NIL,"), std::string::npos) << csv;
      EXPECT_NE(csv.find(",OK,"), std::string::npos) << csv;
    }
    EXPECT_EQ(csv, first) << threads << " threads";
  }
}

}  // namespace
