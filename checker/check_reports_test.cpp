/*
 * Tests the report texts built from a checked contest. The fixture builds SmallContest, runs the
 * cross-check through Verdicts and scores every log with ScoreCheckedLog. The report functions
 * then read those results, and their output is split into lines or gathered by call and matched
 * against exact rows or fragments. A separate one-line contest checks CSV quoting and HTML
 * escaping.
 */
#include "checker/check_reports.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checker/contest_builder_test_support.h"

namespace {

// A final newline adds no empty last line, so a CSV with a header and N rows gives N + 1 entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CheckReports : public ::testing::Test {
 protected:
  CheckReports() : m_contest(SmallContest()) {
    // Called for its side effect: it runs CheckContest and stores the result that Result()
    // returns, which the scoring below must read.
    m_contest.Verdicts("SM5ABC");
    for (std::uint32_t log = 0; log < m_contest.Logs().logs.size(); ++log) {
      // One score per log in log order, so scores[i] belongs to logs[i].
      m_checked.scores.push_back(ScoreCheckedLog(m_contest.Logs(), m_contest.Result(), log, {}));
    }
  }
  // Keys each report by its log's call, so tests look reports up by call rather than by log index.
  std::map<std::string, std::string> Ubn() {
    std::map<std::string, std::string> reports;
    ForEachUbnReport(m_checked, [&](std::uint32_t log, const std::string& text) {
      reports[m_contest.Logs().calls.Get(m_contest.Logs().logs[log].call)] = text;
    });
    return reports;
  }

  TestContest m_contest;
  // Declared after m_contest, so the references it holds are taken from an already built contest;
  // Verdicts assigns into that same CrossCheck, so the reference sees the result.
  CheckedContest m_checked{m_contest.Logs(), m_contest.Result(), {}, {}};
};

TEST_F(CheckReports, EveryQsoLineIsOneRowWithItsVerdictAndEvidence) {
  const std::vector<std::string> rows = Lines(QsosCsv(m_checked));
  ASSERT_EQ(rows.size(), 1 + m_contest.Logs().lines.size());
  EXPECT_EQ(rows[0], "log,file,line,verdict,correct,evidence_log,evidence_line,time,band,call");
  EXPECT_EQ(rows[1], "SM5ABC,SM5ABC.log,10,OK,,SM6AAA,10,2027-01-01 0000,20m,SM6AAA");
  EXPECT_EQ(rows[5], "SM5ABC,SM5ABC.log,14,NIL,,,,2027-01-01 0004,20m,OH2XY");
  // The evidence is LA9ZZ's own line, and the correct value is the call that station really has.
  EXPECT_EQ(rows[6], "SM5ABC,SM5ABC.log,15,BUSTED_CALL,LA9ZZ,LA9ZZ,10,2027-01-01 0005,20m,LA9ZY");
  EXPECT_EQ(rows[7], "SM5ABC,SM5ABC.log,16,UNIQUE,,,,2027-01-01 0006,20m,EA3BB");
  EXPECT_EQ(rows[8], "SM5ABC,SM5ABC.log,17,DUPE,,,,2027-01-01 0007,20m,SM6AAA");
}

TEST_F(CheckReports, ResultsRankTheScoredLogs) {
  m_checked.scores[3].reset();  // DL1AAA's log is a check log
  const std::vector<std::string> rows = Lines(ResultsCsv(m_checked));
  // Six logs less the check log leave five ranked rows.
  ASSERT_EQ(rows.size(), 1 + 5u);
  EXPECT_EQ(rows[0],
            "call,claimed,qsos,multipliers,score,nil,busted_call,busted_exchange,unique,no_log,"
            "dupe,invalid,error_rate,clock_offset,file");
  EXPECT_EQ(rows[1], "SM5ABC,,5,5,25,1,1,0,1,0,1,0,28.6,0,SM5ABC.log");
  // The rest score 1 each and stand in the order of their calls; OH2XY's only QSO is a NIL.
  EXPECT_EQ(rows[2].substr(0, 6), "LA9ZZ,");
  // LA9ZZ sent a log but has no line for OH2XY, so OH2XY's single QSO is a NIL and its error rate
  // is 100.0.
  EXPECT_EQ(rows[5], "OH2XY,,0,0,0,1,0,0,0,0,0,0,100.0,0,OH2XY.log");
  const std::string text = ResultsText(m_checked);
  EXPECT_NE(text.find("   1  SM5ABC"), std::string::npos) << text;
  const std::string page = ResultsHtml(m_checked);
  EXPECT_NE(page.find("<td>1</td><td>SM5ABC</td>"), std::string::npos);
  // A check log is left out entirely, not even named.
  EXPECT_EQ(page.find("DL1AAA"), std::string::npos);
}

TEST_F(CheckReports, TheUbnReportGivesEveryRemovalItsEvidenceAndTheOtherSide) {
  const std::map<std::string, std::string> ubn = Ubn();
  const std::string& own = ubn.at("SM5ABC");
  EXPECT_NE(own.find("Checked score: 25 (5 QSOs counted, 5 multipliers)"), std::string::npos);
  EXPECT_NE(own.find("NIL: not in OH2XY's log"), std::string::npos) << own;
  EXPECT_NE(own.find("BUSTED CALL: you logged LA9ZY at 0005; LA9ZZ logged you at 0005 on 20m"),
            std::string::npos)
      << own;
  EXPECT_NE(own.find("DUPE: SM6AAA worked before on 20m"), std::string::npos) << own;
  EXPECT_EQ(own.find("UNIQUE"), std::string::npos) << "a counted unique is no removal";
  // The report of the station whose call was miscopied names the log and file line that did it.
  EXPECT_NE(ubn.at("LA9ZZ").find("SM5ABC (line 15) logged you as LA9ZY at 0005 on 20m"),
            std::string::npos)
      << ubn.at("LA9ZZ");
  // SM6AAA's only QSO paired as OK, so nobody miscopied it.
  EXPECT_NE(ubn.at("SM6AAA").find("Who miscopied you:\n  nobody"), std::string::npos);
}

TEST(CheckReportsText, CsvFieldsAreQuotedAndPagesEscaped) {
  TestContest contest;
  // OH2XY sent no log and no other log worked it, which makes this QSO UNIQUE.
  contest.Log("SM5ABC").Qso(0, "OH2XY", 1, "ANNA", 4, "PEKKA");
  // The comma and the quotes force quoting, with each inner quote doubled.
  contest.Logs().logs[0].file = "logs, \"final\".cbr";
  contest.Logs().logs[0].claimed = "<b>";
  contest.Verdicts("SM5ABC");
  // One default score, so the log is ranked and reaches the HTML page.
  CheckedContest checked{contest.Logs(), contest.Result(), {CheckedScore{}}, {}};
  EXPECT_NE(QsosCsv(checked).find(",\"logs, \"\"final\"\".cbr\",10,UNIQUE,"), std::string::npos);
  EXPECT_NE(ResultsHtml(checked).find("<td>&lt;b&gt;</td>"), std::string::npos);
}

}  // namespace
