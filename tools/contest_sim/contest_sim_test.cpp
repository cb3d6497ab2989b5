/*
 * Tests the simulator three ways: a hand-built five-station contest checked against verdicts,
 * files and scores worked out by hand; byte-exact QSO lines for several layouts; and generated
 * contests checked for reproducibility, realistic shares, one-edit call busts and the replace rule
 * of WriteContest. WrittenContest reads a written contest back from its files alone and re-derives
 * every verdict in truth.csv, so the truth is tested without the simulator's model. Each test that
 * writes files does so under a TempDir named after the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/contest_sim/contest_generate.h"
#include "tools/contest_sim/contest_model.h"
#include "tools/contest_sim/contest_write.h"

namespace contest_sim {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  // The folder is named after the test suite and test, and cleared first so leftovers from an
  // earlier run do not carry over.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("contest_sim_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string Sub(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps CR LF line ends as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits on LF and strips one trailing CR; a final newline gives no empty last line, and empty
// text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// getline drops a trailing empty field, so one is added back: "a,b," gives "a", "b" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.push_back("");
  return fields;
}

// Whitespace tokens, so fixed columns and single blanks read alike.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  std::string token;
  while (in >> token) tokens.push_back(token);
  return tokens;
}

// ---------------------------------------------------------------------------------------------
// A hand-made contest of five stations with chosen errors, its verdicts worked out by hand.

struct Hand {
  Contest contest;
  // Adds a contact and returns its index.
  int Make(int a, int b, int minute, int khz, bool wrong_mode = false) {
    Contact contact;
    contact.a = a;
    contact.b = b;
    contact.minute = minute;
    contact.freq_khz = khz;
    contact.wrong_mode = wrong_mode;
    contact.serial_a = ++serial[a];
    contact.serial_b = ++serial[b];
    contest.contacts.push_back(contact);
    return static_cast<int>(contest.contacts.size()) - 1;
  }
  // Station `s` logs contact `c` as it was made; returns the line to spoil.
  Line& Log(int s, int c) {
    const Contact& contact = contest.contacts[c];
    // Side a is chosen by matching s against contact.a.
    bool side_a = contact.a == s;
    int partner = side_a ? contact.b : contact.a;
    Line line;
    line.contact = c;
    line.minute = contact.minute;
    line.freq_khz = contact.freq_khz;
    line.wrong_mode = contact.wrong_mode;
    line.call = contest.stations[partner].call;
    line.sent_serial = side_a ? contact.serial_a : contact.serial_b;
    line.rcvd_serial = side_a ? contact.serial_b : contact.serial_a;
    line.rcvd_name = contest.stations[partner].name;
    contest.logs[s].push_back(line);
    return contest.logs[s].back();
  }
  // One counter per station of the five.
  int serial[5] = {};
};

// Station indexes in the hand contest; A, B and C send logs, D and E do not.
enum { kA, kB, kC, kD, kE };

Hand MakeHandContest() {
  Hand hand;
  Contest& contest = hand.contest;
  contest.start_days = 20819;  // 2027-01-01
  contest.start_minute = 8 * 60;
  const char* calls[] = {"SM5AAA", "OH2BBB", "LA3CCC", "DL1DDD", "TF3EEE"};
  const char* names[] = {"ANNA", "MATTI", "OLE", "HANS", "JON"};
  for (int s = 0; s < 5; ++s) {
    Station station;
    station.call = calls[s];
    station.name = names[s];
    station.submits = s <= kC;
    station.file_name = std::string(calls[s]) + ".log";
    contest.stations.push_back(station);
  }
  // B's clock runs an hour ahead, so its times differ from A's by 60 minutes for the same QSO.
  contest.stations[kB].clock_offset = 60;
  contest.stations[kC].layout.fixed_columns = false;
  contest.stations[kC].layout.crlf = true;
  contest.logs.assign(5, {});
  contest.x_qso.assign(5, {});

  int ab = hand.Make(kA, kB, 10, 14085);
  hand.Log(kA, ab);
  hand.Log(kB, ab);
  int ac = hand.Make(kA, kC, 12, 14085);
  hand.Log(kA, ac).call = "LA3CC";  // a dropped letter
  hand.Log(kC, ac);
  int bc = hand.Make(kB, kC, 15, 14090);
  hand.Log(kB, bc).rcvd_serial += 10;
  hand.Log(kC, bc);
  int ad = hand.Make(kA, kD, 20, 14085);
  hand.Log(kA, ad);
  int bd = hand.Make(kB, kD, 22, 14090);
  hand.Log(kB, bd);
  int ae = hand.Make(kA, kE, 25, 14085);
  hand.Log(kA, ae);
  int ac40 = hand.Make(kA, kC, 30, 7035);  // C did not log it
  hand.Log(kA, ac40);
  int ab_again = hand.Make(kA, kB, 35, 14085);
  hand.Log(kA, ab_again);
  hand.Log(kB, ab_again);
  int bc15 = hand.Make(kB, kC, 40, 21085);
  hand.Log(kB, bc15).rcvd_serial = -1;
  hand.Log(kC, bc15);
  int ac80 = hand.Make(kA, kC, 50, 3585);
  hand.Log(kA, ac80).delay = 12;  // entered twelve minutes late
  hand.Log(kC, ac80);
  // Left at contact -1: a line for a QSO never made.
  Line never;
  never.minute = 60;
  never.freq_khz = 28085;
  never.call = "OH2BBB";
  never.sent_serial = 9;
  never.rcvd_serial = 5;
  never.rcvd_name = "MATTI";
  hand.contest.logs[kA].push_back(never);
  // Made with C as side a, so C's serial is serial_a.
  int ca_cw = hand.Make(kC, kA, 70, 28085, true);
  hand.Log(kA, ca_cw);
  hand.Log(kC, ca_cw);
  int ca10 = hand.Make(kC, kA, 75, 28090);
  hand.Log(kA, ca10).rcvd_name = "Ole";  // case does not matter
  hand.Log(kC, ca10).rcvd_serial = 7;    // sent as 007 by nobody: a wrong serial
  int bd40 = hand.Make(kB, kD, 80, 7040);
  hand.Log(kB, bd40).call = "DL1DD";
  int ac160 = hand.Make(kA, kC, 100, 1840);
  Line& both = hand.Log(kA, ac160);
  both.call = "LA3CCD";
  both.errors = kErrCallBust;
  both.rcvd_serial += 1;
  both.errors |= kErrSerial;
  hand.Log(kC, ac160);
  // A miscopies C's call into B's, and B works A on that band two minutes later.
  int ac15 = hand.Make(kA, kC, 110, 21090);
  hand.Log(kA, ac15).call = "OH2BBB";
  hand.Log(kC, ac15);
  int ab15 = hand.Make(kA, kB, 112, 21095);
  hand.Log(kA, ab15);
  hand.Log(kB, ab15);
  return hand;
}

TEST(HandContest, EveryLineGetsTheVerdictWorkedOutByHand) {
  Hand hand = MakeHandContest();
  ComputeTruth(hand.contest);
  struct Case {
    int station;
    int index;
    Verdict verdict;
    const char* correct;
    bool ambiguous;
    const char* why;
  };
  // Indexes are positions in each log in push order; A has 13 lines, B 7 and C 8.
  const Case kCases[] = {
      {kA, 0, Verdict::kOk, "", false, "plain QSO with a station an hour off"},
      {kA, 1, Verdict::kBustedCall, "LA3CCC", false, "dropped letter"},
      {kA, 2, Verdict::kNoLog, "", false, "DL1DDD sent no log, B logged it too"},
      {kA, 3, Verdict::kUnique, "", false, "TF3EEE sent no log, in no other log"},
      {kA, 4, Verdict::kNil, "", false, "C did not log it"},
      {kA, 5, Verdict::kDupe, "", false, "B again on 20m"},
      {kA, 6, Verdict::kNil, "", false, "logged twelve minutes late"},
      {kA, 7, Verdict::kNil, "", false, "QSO never made"},
      {kA, 8, Verdict::kInvalid, "", false, "made in CW"},
      {kA, 9, Verdict::kOk, "", false, "not a dupe of the invalid line; name case"},
      {kA, 10, Verdict::kBustedCall, "LA3CCC", true, "call and serial miscopied"},
      {kA, 11, Verdict::kBustedCall, "LA3CCC", true, "busted into B, who worked A then"},
      {kA, 12, Verdict::kDupe, "", false, "the bust above made B a dupe"},
      {kB, 0, Verdict::kOk, "", false, "clock an hour ahead"},
      {kB, 1, Verdict::kBustedExchange, "2 OLE", false, "serial 12 for 2"},
      {kB, 2, Verdict::kNoLog, "", false, "DL1DDD is in A's log"},
      {kB, 3, Verdict::kDupe, "", false, "A again on 20m"},
      {kB, 4, Verdict::kInvalid, "", false, "no received serial"},
      {kB, 5, Verdict::kUnique, "", true, "bust of a station that sent no log"},
      {kB, 6, Verdict::kOk, "", true, "A's log names B twice on 15m then"},
      {kC, 0, Verdict::kOk, "", false, "A miscopied C's call: C's line stays OK"},
      {kC, 1, Verdict::kOk, "", false, ""},
      {kC, 2, Verdict::kOk, "", false, "B's line lacks only the received serial"},
      {kC, 3, Verdict::kNil, "", false, "A's line is twelve minutes late"},
      {kC, 4, Verdict::kInvalid, "", false, "made in CW"},
      {kC, 5, Verdict::kBustedExchange, "9 ANNA", false, "serial 7 for 9"},
      {kC, 6, Verdict::kOk, "", true, "A's line has two errors"},
      {kC, 7, Verdict::kOk, "", false, "A miscopied C's call into B's"},
  };
  size_t lines = 0;
  for (const auto& log : hand.contest.logs) lines += log.size();
  // Every line has a case, so no line goes unchecked.
  ASSERT_EQ(lines, std::size(kCases));
  for (const Case& c : kCases) {
    const Line& line = hand.contest.logs[c.station][c.index];
    std::string where = hand.contest.stations[c.station].call + " line " + std::to_string(c.index) +
                        " (" + c.why + ")";
    // Compared as names so a failure prints the verdict text.
    EXPECT_STREQ(VerdictName(line.verdict), VerdictName(c.verdict)) << where;
    EXPECT_EQ(line.correct, c.correct) << where;
    EXPECT_EQ(line.ambiguous, c.ambiguous) << where;
  }
}

TEST(HandContest, FilesShowEachLoggersLayoutAndTheTruthNumbersTheirLines) {
  Hand hand = MakeHandContest();
  ComputeTruth(hand.contest);
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteContest(hand.contest, dir.Sub("out"), false, error)) << error;

  const std::string a = ReadFile(fs::path(dir.Sub("out")) / "logs" / "SM5AAA.log");
  EXPECT_EQ(a.substr(0, a.find("QSO:")),
            "START-OF-LOG: 3.0\nCONTEST: SKOLP-NY-RTTY\nCALLSIGN: SM5AAA\n"
            "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-MODE: RTTY\nNAME: ANNA\n");
  std::vector<std::string> a_lines = SplitLines(a);
  // Time 0810 is the 08:00 start plus minute 10.
  EXPECT_EQ(a_lines[6],
            "QSO: 14085 RY   2027-01-01 0810 SM5AAA        599 1    ANNA       OH2BBB        599 "
            "1    MATTI");
  EXPECT_EQ(a_lines.back(), "END-OF-LOG:");
  // B's clock is an hour ahead; C writes single blanks and CR LF.
  std::vector<std::string> b_lines =
      SplitLines(ReadFile(fs::path(dir.Sub("out")) / "logs" / "OH2BBB.log"));
  // B logged the same QSO at 0910 because of its hour-ahead clock.
  EXPECT_EQ(b_lines[6].substr(0, 31), "QSO: 14085 RY   2027-01-01 0910");
  EXPECT_EQ(b_lines[10],
            "QSO: 21085 RY   2027-01-01 0940 OH2BBB        599 5    MATTI      LA3CCC        599 "
            "OLE")
      << "no received serial: no token";
  const std::string c = ReadFile(fs::path(dir.Sub("out")) / "logs" / "LA3CCC.log");
  EXPECT_NE(c.find("\r\nQSO: 14085 RY 2027-01-01 0812 LA3CCC 599 1 OLE SM5AAA 599 2 ANNA\r\n"),
            std::string::npos);

  std::vector<std::string> truth = SplitLines(ReadFile(fs::path(dir.Sub("out")) / "truth.csv"));
  // A header row and one row per log line, 13 + 7 + 8.
  ASSERT_EQ(truth.size(), 29u);
  EXPECT_EQ(truth[0], "log,line,verdict,correct,ambiguous,errors");
  EXPECT_EQ(truth[1], "SM5AAA,7,OK,,0,");
  EXPECT_EQ(truth[2], "SM5AAA,8,BUSTED_CALL,LA3CCC,0,");
  EXPECT_EQ(truth[11], "SM5AAA,17,BUSTED_CALL,LA3CCC,1,call_bust+serial");
  EXPECT_EQ(truth[15], "OH2BBB,8,BUSTED_EXCHANGE,2 OLE,0,");
  std::vector<std::string> scores = SplitLines(ReadFile(fs::path(dir.Sub("out")) / "scores.csv"));
  ASSERT_EQ(scores.size(), 4u);
  EXPECT_EQ(scores[1], "SM5AAA,,13,4,3,3,0,2,1,2,1,1,2");
}

// ---------------------------------------------------------------------------------------------
// Lines as each layout writes them, byte for byte.

TEST(FormatQsoLine, EachLayoutWritesItsColumns) {
  Contest contest;
  contest.start_days = 20819;
  // With a start of midnight, a clock an hour slow writes the previous day.
  contest.start_minute = 0;  // midnight: an hour slow runs into the old year
  Station station;
  station.call = "OH0/SM5ABC";
  station.name = "KARI";
  contest.stations.push_back(station);
  Line line;
  line.minute = 5;
  line.freq_khz = 1838;
  line.call = "SM5ABC/7";
  line.sent_serial = 7;
  line.rcvd_serial = 12;
  line.rcvd_name = "JENS";
  struct Case {
    Layout layout;
    int clock_offset;
    int rcvd_serial;
    const char* rcvd_name;
    const char* expected;
  };
  Layout single;
  single.fixed_columns = false;
  Layout rtty_padded = single;
  rtty_padded.mode_rtty = true;
  rtty_padded.padded_serials = true;
  rtty_padded.mixed_case_names = true;
  // Fixed columns pad every field; a missing received serial or name drops its token rather than
  // leaving a gap.
  const Case kCases[] = {
      {Layout(), 0, 12, "JENS",
       "QSO:  1838 RY   2027-01-01 0005 OH0/SM5ABC    599 7    KARI       SM5ABC/7      599 12   "
       "JENS"},
      {single, -60, 12, "JENS",
       "QSO: 1838 RY 2026-12-31 2305 OH0/SM5ABC 599 7 KARI SM5ABC/7 599 12 JENS"},
      {rtty_padded, 0, 12, "JENS",
       "QSO: 1838 RTTY 2027-01-01 0005 OH0/SM5ABC 599 007 Kari SM5ABC/7 599 012 Jens"},
      {single, 0, 12, "", "QSO: 1838 RY 2027-01-01 0005 OH0/SM5ABC 599 7 KARI SM5ABC/7 599 12"},
      {Layout(), 0, 12, "",
       "QSO:  1838 RY   2027-01-01 0005 OH0/SM5ABC    599 7    KARI       SM5ABC/7      599 12"},
      {single, 0, -1, "JENS",
       "QSO: 1838 RY 2027-01-01 0005 OH0/SM5ABC 599 7 KARI SM5ABC/7 599 JENS"},
  };
  // The same station and line serve every case; each case sets the layout, offset, received serial
  // and name before formatting.
  for (const Case& c : kCases) {
    contest.stations[0].layout = c.layout;
    contest.stations[0].clock_offset = c.clock_offset;
    line.rcvd_serial = c.rcvd_serial;
    line.rcvd_name = c.rcvd_name;
    EXPECT_EQ(FormatQsoLine(contest, 0, line), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// Generated contests.

Options SmallOptions(uint64_t seed) {
  // 300 stations with error rates tripled, small enough to run fast.
  Options options;
  options.stations = 300;
  options.seed = seed;
  options.qsos_per_station = 40;
  options.ScaleErrorRates(3);  // enough of every error in a small contest
  return options;
}

// Keyed by path relative to dir, so comparing two trees compares both the file names and their
// bytes.
std::map<std::string, std::string> ReadTree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

TEST(GenerateContest, TheSameSeedGivesTheSameFilesAndAnotherSeedOthers) {
  TempDir dir;
  std::string error;
  // Two runs of seed 11 into separate folders must give identical trees.
  for (const char* name : {"first", "second"}) {
    Contest contest = GenerateContest(SmallOptions(11));
    ASSERT_TRUE(WriteContest(contest, dir.Sub(name), false, error)) << error;
  }
  Contest other = GenerateContest(SmallOptions(12));
  ASSERT_TRUE(WriteContest(other, dir.Sub("other"), false, error)) << error;
  auto first = ReadTree(dir.Sub("first"));
  EXPECT_GT(first.size(), 150u);
  EXPECT_TRUE(first == ReadTree(dir.Sub("second")));
  // Seed 12 must give a different truth.
  EXPECT_NE(first["truth.csv"], ReadTree(dir.Sub("other"))["truth.csv"]);
}

// Levenshtein distance kept in one row: diagonal holds the previous row's value at j - 1, so
// "LA3CCC" against "LA3CC" gives 1.
int EditDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// One log line as read back from its file.
struct ReadLine {
  int line = 0;
  int khz = 0;
  std::string mode, date, time, call;
  std::string sent_serial, sent_name, rcvd_serial, rcvd_name;
  int minutes = 0;  // logged time in minutes from 2026-12-31 00:00
  std::string verdict, correct;
  bool ambiguous = false;
};

// Short form used in the reader's checks.
int Band(int khz) { return BandOfKhz(khz); }

// Tells a received serial from a name when the serial token is absent and the name moves up to its
// place.
bool IsNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Names are compared without case, so a logged "Ole" matches "OLE".
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Reads a written contest back from its files alone and holds every verdict of truth.csv
// against the definitions, with nothing of the simulator's model.
class WrittenContest {
 public:
  // From stations.csv: column 0 is taken as the call and column 4 as its clock offset; column 1 is
  // kept as the file name where column 2 is "1".
  explicit WrittenContest(const fs::path& dir) {
    for (const auto& row : CsvRows(dir / "stations.csv")) {
      offset_[row[0]] = std::stoi(row[4]);
      if (row[2] == "1") files_[row[0]] = row[1];
    }
    for (const auto& [call, file] : files_) {
      std::vector<std::string> text = SplitLines(ReadFile(dir / "logs" / file));
      auto& log = logs_[call];
      for (size_t i = 0; i < text.size(); ++i) {
        // A prefix test: only lines beginning "QSO:" are read.
        if (text[i].rfind("QSO:", 0) != 0) continue;
        std::vector<std::string> t = Tokens(text[i]);
        ReadLine line;
        line.line = static_cast<int>(i) + 1;
        // Tokens: 1 frequency, 2 mode, 3 date, 4 time, 5 the logger's call, 7 and 8 what it sent,
        // 9 the call worked, then the received serial and name from 11 on.
        line.khz = std::stoi(t.at(1));
        line.mode = t.at(2);
        line.date = t.at(3);
        line.time = t.at(4);
        EXPECT_EQ(t.at(5), call) << file << " line " << line.line;
        line.sent_serial = t.at(7);
        line.sent_name = t.at(8);
        line.call = t.at(9);
        // With no received serial, t[11] holds the name, so the numeric test decides which it is.
        if (t.size() > 11 && IsNumber(t[11])) {
          line.rcvd_serial = t[11];
          if (t.size() > 12) line.rcvd_name = t[12];
        } else if (t.size() > 11) {
          line.rcvd_name = t[11];
        }
        // Day 0 is 2026-12-31 and day 1 the contest's first day; less the clock offset, B's
        // "2027-01-01 0910" with offset 60 gives 1440 + 540 + 10 - 60 = 1930, the same as A's
        // 0810.
        int day = line.date == "2026-12-31" ? 0 : line.date == "2027-01-01" ? 1 : 2;
        line.minutes = day * 1440 + std::stoi(line.time.substr(0, 2)) * 60 +
                       std::stoi(line.time.substr(2)) - offset_[call];
        log.push_back(line);
        // named_by_ lists the logs that name each call, for telling NO_LOG from UNIQUE.
        named_by_[line.call].insert(call);
      }
    }
    for (const auto& row : CsvRows(dir / "truth.csv")) truth_.push_back(row);
  }

  // Rows of truth.csv per log: exactly its QSO lines, in file order, numbered right.
  void ExpectTruthRowsAreTheQsoLines() {
    // Rows of each log are taken in order, and each row's verdict, correct value and ambiguity are
    // copied onto the matching line; this must run before ExpectVerdictsHoldInTheFiles, which
    // reads them.
    std::map<std::string, size_t> next;
    for (const auto& row : truth_) {
      ASSERT_EQ(row.size(), 6u);
      auto log = logs_.find(row[0]);
      ASSERT_NE(log, logs_.end()) << row[0];
      size_t& i = next[row[0]];
      ASSERT_LT(i, log->second.size()) << row[0];
      ReadLine& line = log->second[i++];
      EXPECT_EQ(std::to_string(line.line), row[1]) << row[0];
      line.verdict = row[2];
      line.correct = row[3];
      line.ambiguous = row[4] == "1";
    }
    // Every QSO line of each log must have got a row.
    for (const auto& [call, log] : logs_) EXPECT_EQ(next[call], log.size()) << call;
  }

  // Holds every line's verdict against the files; counts the verdicts.
  std::map<std::string, int> ExpectVerdictsHoldInTheFiles() {
    // Per log, invalid lines are set apart first and not counted for dupes, then a second valid
    // line with the same call and band must be DUPE; only the rest go on to ExpectVerdictHolds.
    std::map<std::string, int> counts;
    for (const auto& [call, log] : logs_) {
      std::set<std::pair<std::string, int>> worked;
      for (const ReadLine& line : log) {
        ++counts[line.verdict];
        std::string where = call + " line " + std::to_string(line.line) + " " + line.verdict;
        bool invalid = (line.mode != "RY" && line.mode != "RTTY") || Band(line.khz) == kNoBand ||
                       line.rcvd_serial.empty();
        EXPECT_EQ(invalid, line.verdict == "INVALID") << where;
        if (invalid) continue;
        bool dupe = !worked.insert({line.call, Band(line.khz)}).second;
        EXPECT_EQ(dupe, line.verdict == "DUPE") << where;
        if (dupe) continue;
        ExpectVerdictHolds(call, line, where);
      }
    }
    return counts;
  }

  // Public so a test can count the ambiguous rows.
  std::vector<std::vector<std::string>> truth_;

 private:
  // Skips the header row and splits on plain commas, with no quoting.
  static std::vector<std::vector<std::string>> CsvRows(const fs::path& path) {
    std::vector<std::string> lines = SplitLines(ReadFile(path));
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(Split(lines[i], ','));
    return rows;
  }

  // The lines of `other`'s log that may record the QSO `line` of `self`: same band, naming
  // `self` (or a miscopy of it), within the window once both clocks are set right.
  std::vector<const ReadLine*> Matches(const std::string& self, const ReadLine& line,
                                       const std::string& other) {
    // Only mode and band are checked on a candidate, not its serials; a log that was not submitted
    // gives no matches.
    std::vector<const ReadLine*> found;
    auto log = logs_.find(other);
    if (log == logs_.end()) return found;
    for (const ReadLine& candidate : log->second) {
      // A candidate names self by its logged call, by its correct value when it was judged a call
      // bust, or, for a dupe, which keeps no correct value, by being one edit from self.
      bool names_self = candidate.call == self || candidate.correct == self ||
                        (candidate.verdict == "DUPE" && EditDistance(candidate.call, self) == 1);
      bool valid = (candidate.mode == "RY" || candidate.mode == "RTTY") &&
                   Band(candidate.khz) == Band(line.khz);
      if (names_self && valid && std::abs(candidate.minutes - line.minutes) <= kWindowMinutes) {
        found.push_back(&candidate);
      }
    }
    return found;
  }

  void ExpectVerdictHolds(const std::string& call, const ReadLine& line, const std::string& where) {
    const bool submitted = files_.count(line.call) > 0;
    const std::string& v = line.verdict;
    // Sent serials are compared as numbers so a padded "007" equals 7; OK needs a match whose sent
    // serial and name equal what was received, BUSTED_EXCHANGE a match that differs and whose
    // "serial name" equals the correct value, as in "2 OLE".
    if (v == "OK" || v == "BUSTED_EXCHANGE") {
      ASSERT_TRUE(submitted) << where;
      bool found = false;
      for (const ReadLine* other : Matches(call, line, line.call)) {
        bool same = std::stoi(line.rcvd_serial) == std::stoi(other->sent_serial) &&
                    Upper(line.rcvd_name) == Upper(other->sent_name);
        std::string sent = std::to_string(std::stoi(other->sent_serial)) + " " + other->sent_name;
        found = found || (v == "OK" ? same : !same && line.correct == sent);
      }
      EXPECT_TRUE(found) << where << ": no line in " << line.call << "'s log bears it out";
    } else if (v == "NIL") {
      EXPECT_TRUE(submitted) << where;
      // An ambiguous NIL may still have a match, so only clear ones are held to having none.
      if (!line.ambiguous) {
        EXPECT_TRUE(Matches(call, line, line.call).empty()) << where;
      }
    } else if (v == "BUSTED_CALL") {
      EXPECT_NE(line.correct, line.call) << where;
      ASSERT_TRUE(files_.count(line.correct)) << where;
      // The true call must belong to a submitted log that holds a matching line.
      EXPECT_FALSE(Matches(call, line, line.correct).empty()) << where;
    } else if (v == "NO_LOG" || v == "UNIQUE") {
      EXPECT_FALSE(submitted) << where;
      const auto& by = named_by_[line.call];
      // NO_LOG needs some other log naming the call: two naming logs, or one that is not this log.
      bool in_another = by.size() > 1 || (by.size() == 1 && !by.count(call));
      EXPECT_EQ(in_another, v == "NO_LOG") << where;
    } else {
      ADD_FAILURE() << where << ": no such verdict";
    }
    // Only the two bust verdicts carry a correct value.
    if (v != "BUSTED_CALL" && v != "BUSTED_EXCHANGE") {
      EXPECT_EQ(line.correct, "") << where;
    }
  }

  // All keyed by call.
  std::map<std::string, int> offset_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::vector<ReadLine>> logs_;
  std::map<std::string, std::set<std::string>> named_by_;
};

TEST(GenerateContest, TheTruthHoldsAgainstTheWrittenLogs) {
  TempDir dir;
  Contest contest = GenerateContest(SmallOptions(5));
  std::string error;
  ASSERT_TRUE(WriteContest(contest, dir.Sub("out"), false, error)) << error;
  WrittenContest written(dir.Sub("out"));
  written.ExpectTruthRowsAreTheQsoLines();
  std::map<std::string, int> counts = written.ExpectVerdictsHoldInTheFiles();
  for (const char* verdict :
       {"INVALID", "DUPE", "OK", "NO_LOG", "UNIQUE", "NIL", "BUSTED_CALL", "BUSTED_EXCHANGE"}) {
    // Each verdict must turn up at least five times in the small contest.
    EXPECT_GE(counts[verdict], 5) << verdict << " hardly occurs";
  }
  int ambiguous = 0;
  for (const auto& row : written.truth_) ambiguous += row[4] == "1" ? 1 : 0;
  // Ambiguous rows must stay under 5% of the truth rows.
  EXPECT_LT(ambiguous * 20, static_cast<int>(written.truth_.size())) << "ambiguous rows";
}

// At the default rates a contest looks like a real one: about a third of the stations send no
// log, a few per cent of the lines are busts, most are OK or worked a station without a log.
TEST(GenerateContest, DefaultRatesGiveARealisticContest) {
  Options options;
  options.stations = 1500;
  options.seed = 3;
  Contest contest = GenerateContest(options);
  int submitted = 0, lines = 0, hour_off = 0;
  std::map<Verdict, int> verdicts;
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    submitted += contest.stations[s].submits ? 1 : 0;
    hour_off += std::abs(contest.stations[s].clock_offset) == 60 ? 1 : 0;
    for (const Line& line : contest.logs[s]) {
      ++lines;
      ++verdicts[line.verdict];
    }
  }
  // With a no-log share of 0.33, about two thirds of 1500 stations submit.
  EXPECT_NEAR(submitted, 1000, 60);
  EXPECT_GT(hour_off, 15);
  // At least half of 1500 stations times the mean of 60 QSOs.
  EXPECT_GT(lines, 1500 * 60 / 2);
  EXPECT_GT(verdicts[Verdict::kOk], lines * 70 / 100);
  EXPECT_GT(verdicts[Verdict::kOk] + verdicts[Verdict::kNoLog] + verdicts[Verdict::kUnique],
            lines * 90 / 100);
  EXPECT_GT(verdicts[Verdict::kNoLog], lines / 10) << "QSOs with stations that sent no log";
  EXPECT_GT(verdicts[Verdict::kBustedCall], lines / 100);
  EXPECT_LT(verdicts[Verdict::kBustedCall], lines * 4 / 100);
  EXPECT_GT(verdicts[Verdict::kNil], lines / 200);
}

// Every miscopied call is one edit from the call sent (a substitution, which covers the shift
// confusions and the calls of neighbouring stations, a dropped or a doubled character), and
// some land on another active station's call.
TEST(GenerateContest, MiscopiedCallsAreOneEditFromTheCallSent) {
  Contest contest = GenerateContest(SmallOptions(9));
  std::set<std::string> calls;
  for (const Station& station : contest.stations) calls.insert(station.call);
  int busts = 0, onto_active = 0, shifts = 0;
  for (size_t s = 0; s < contest.logs.size(); ++s) {
    for (const Line& line : contest.logs[s]) {
      // Only contact lines carry kErrCallBust, since a phantom line has only kErrNeverMade, so
      // line.contact is a valid index here.
      if (!(line.errors & kErrCallBust)) continue;
      const Contact& contact = contest.contacts[line.contact];
      const std::string& sent =
          contest.stations[contact.a == static_cast<int>(s) ? contact.b : contact.a].call;
      ++busts;
      EXPECT_EQ(EditDistance(sent, line.call), 1) << sent << " -> " << line.call;
      EXPECT_NE(line.call, contest.stations[s].call);
      onto_active += calls.count(line.call) ? 1 : 0;
      // A same-length bust that swaps a digit for a letter or back can only come from the shift
      // confusion: substitutions keep a character's kind and neighbours differ in a letter.
      for (size_t i = 0; i < sent.size() && sent.size() == line.call.size(); ++i) {
        if (sent[i] != line.call[i] && std::isdigit(static_cast<unsigned char>(sent[i])) !=
                                           std::isdigit(static_cast<unsigned char>(line.call[i]))) {
          ++shifts;
        }
      }
    }
  }
  EXPECT_GT(busts, 100);
  EXPECT_GT(onto_active, 0);
  EXPECT_GT(shifts, 10);
}

TEST(WriteContest, AFolderHoldingAContestIsReplacedOnlyWhenAsked) {
  TempDir dir;
  Contest contest = GenerateContest(SmallOptions(2));
  std::string error;
  ASSERT_TRUE(WriteContest(contest, dir.Sub("out"), false, error)) << error;
  const fs::path stale = fs::path(dir.Sub("out")) / "logs" / "stale.log";
  // A file that the new contest will not write, to see whether replacing clears it.
  std::ofstream(stale) << "START-OF-LOG: 3.0\n";
  const std::string truth = ReadFile(fs::path(dir.Sub("out")) / "truth.csv");

  Contest other = GenerateContest(SmallOptions(3));
  // Without replace, writing over an existing contest fails, names the --replace option and leaves
  // the files as they were.
  EXPECT_FALSE(WriteContest(other, dir.Sub("out"), false, error));
  EXPECT_NE(error.find("--replace"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(fs::path(dir.Sub("out")) / "truth.csv"), truth);
  EXPECT_TRUE(fs::exists(stale));

  // With replace the folder is rewritten, so the stale log must be gone and the truth must be the
  // new contest's.
  ASSERT_TRUE(WriteContest(other, dir.Sub("out"), true, error)) << error;
  EXPECT_FALSE(fs::exists(stale)) << "a log of the old contest stayed in the new one";
  EXPECT_NE(ReadFile(fs::path(dir.Sub("out")) / "truth.csv"), truth);
}

}  // namespace
}  // namespace contest_sim
