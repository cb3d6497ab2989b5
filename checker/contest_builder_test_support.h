// Tests only: a contest's logs written as the logs would say them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checker/contest_logs.h"
#include "checker/cross_check.h"

// A contest written as the logs would say it. Times are minutes after the contest's start by
// the log's clock; every QSO is on 20 m unless a frequency is given.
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
    line.minute = 28900000 + minute;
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
