// Tests only: a contest's logs written as the logs would say them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checker/contest_logs.h"
#include "checker/cross_check.h"

// A contest written as the logs would say it. Times are minutes after the contest's start by
// the log's clock; every QSO is on 20 m unless a frequency is given.
// 2027-01-01 00:00 in minutes since 1970.
inline constexpr std::int32_t kContestStart = 29979360;

class TestContest {
 public:
  TestContest& Log(const std::string& call, bool checkLog = false) {
    SubmittedLog log;
    log.file = call + ".log";
    log.call = m_logs.calls.Intern(call);
    log.checkLog = checkLog;
    log.first = static_cast<std::uint32_t>(m_logs.lines.size());
    m_logs.logs.push_back(log);
    return *this;
  }
  // A QSO line of the last log: the call worked, what was sent and what was received.
  TestContest& Qso(int minute, const std::string& worked, std::uint32_t sentSerial,
                   const std::string& sentName, std::uint32_t rcvdSerial,
                   const std::string& rcvdName, std::uint32_t kHz = 14085) {
    SubmittedLog& log = m_logs.logs.back();
    QsoLine line;
    line.log = static_cast<std::uint32_t>(m_logs.logs.size() - 1);
    line.line = 10 + log.count;  // below a header of nine lines
    line.minute = kContestStart + minute;
    line.worked = m_logs.calls.Intern(worked);
    line.sentSerial = sentSerial;
    line.sentName = m_logs.names.Intern(sentName);  // upper case, as the logs are read
    line.rcvdSerial = rcvdSerial;
    line.rcvdName = m_logs.names.Intern(rcvdName);
    line.band = CheckBandOfKilohertz(kHz);
    if (line.band == kNoBand) line.invalid |= kWrongBand;
    if (rcvdSerial == kNoSerial) line.invalid |= kNoReceivedSerial;
    m_logs.lines.push_back(line);
    ++log.count;
    return *this;
  }
  // How the host classifies `call`: its DXCC prefix; the call is its own area source.
  TestContest& Classify(const std::string& call, const std::string& prefix) {
    const TextId id = m_logs.calls.Intern(call);
    if (m_logs.classes.size() <= id) m_logs.classes.resize(id + 1);
    m_logs.classes[id] = {prefix, "EU", call};
    return *this;
  }
  TestContest& InvalidMode() {
    m_logs.lines.back().invalid |= kWrongMode;
    return *this;
  }

  // The verdicts of the lines of `call`'s log, as "VERDICT" or "VERDICT by CALL" when the
  // evidence is another log's line, in line order.
  std::vector<std::string> Verdicts(const std::string& call, const CheckOptions& options = {}) {
    m_result = CheckContest(m_logs, options);
    std::vector<std::string> out;
    for (const SubmittedLog& log : m_logs.logs) {
      if (m_logs.calls.Get(log.call) != call) continue;
      for (std::uint32_t i = log.first; i < log.first + log.count; ++i) {
        const LineVerdict& v = m_result.lines[i];
        std::string text(VerdictName(v.verdict));
        if (v.evidence != kNoLine) {
          text += " by " + m_logs.calls.Get(m_logs.logs[m_logs.lines[v.evidence].log].call);
        }
        out.push_back(text);
      }
    }
    return out;
  }
  ContestLogs& Logs() { return m_logs; }
  const CrossCheck& Result() const { return m_result; }
  int ClockOffset(const std::string& call) const {
    for (std::size_t i = 0; i < m_logs.logs.size(); ++i) {
      if (m_logs.calls.Get(m_logs.logs[i].call) == call) return m_result.clockOffset[i];
    }
    return -999;
  }

 private:
  ContestLogs m_logs;
  CrossCheck m_result;
};

// SM5ABC's log: two call areas of SM and one DXCC entity on 20 m, one of them again on 40 m,
// one NIL, one BUSTED_CALL, one UNIQUE and one DUPE.
inline TestContest SmallContest() {
  TestContest contest;
  contest.Classify("SM6AAA", "SM")
      .Classify("SM7BBB", "SM")
      .Classify("DL1AAA", "DL")
      .Classify("EA3BB", "EA")
      .Classify("OH2XY", "OH")
      .Classify("LA9ZY", "LA");
  contest.Log("SM5ABC")
      .Qso(0, "SM6AAA", 1, "ANNA", 1, "BO")
      .Qso(1, "SM7BBB", 2, "ANNA", 1, "EVA")
      .Qso(2, "DL1AAA", 3, "ANNA", 7, "HANS")
      .Qso(3, "DL1AAA", 4, "ANNA", 8, "HANS", 7010)
      .Qso(4, "OH2XY", 5, "ANNA", 2, "PEKKA")  // NIL
      .Qso(5, "LA9ZY", 6, "ANNA", 2, "OLA")    // LA9ZZ miscopied
      .Qso(6, "EA3BB", 7, "ANNA", 9, "JUAN")   // UNIQUE
      .Qso(7, "SM6AAA", 8, "ANNA", 1, "BO");   // DUPE
  contest.Log("SM6AAA").Qso(0, "SM5ABC", 1, "BO", 1, "ANNA");
  contest.Log("SM7BBB").Qso(1, "SM5ABC", 1, "EVA", 2, "ANNA");
  contest.Log("DL1AAA")
      .Qso(2, "SM5ABC", 7, "HANS", 3, "ANNA")
      .Qso(3, "SM5ABC", 8, "HANS", 4, "ANNA", 7010);
  contest.Log("OH2XY").Qso(30, "LA9ZZ", 1, "PEKKA", 1, "OLA");
  contest.Log("LA9ZZ").Qso(5, "SM5ABC", 2, "OLA", 6, "ANNA");
  return contest;
}
