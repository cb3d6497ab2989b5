// The outputs of a log check, each as the text of one file:
// - qsos.csv: every QSO line of every log with its verdict, the right value where one was
//   miscopied, and its evidence;
// - results.csv, results.txt and results.html: the checked scores of the logs that are not
//   check logs, best first;
// - the UBN report of one log (ubn/CALL.txt): every QSO the check removed with its reason and
//   evidence, and who miscopied this station's call or exchange.
// Pure: they read what the check decided and compute nothing of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checker/contest_logs.h"
#include "checker/cross_check.h"
#include "checker/scoring.h"

struct CheckedContest {
  const ContestLogs& logs;
  const CrossCheck& check;
  std::vector<std::optional<CheckedScore>> scores;  // by log; none for a check log
  ScoringRules rules;
};

// The right value of a line as the check found it: the call of the station really worked
// (BUSTED_CALL) or what the other station sent, "serial name" (BUSTED_EXCHANGE); else "".
std::string CorrectValue(const CheckedContest& contest, std::uint32_t line);

std::string QsosCsv(const CheckedContest& contest);
std::string ResultsCsv(const CheckedContest& contest);
std::string ResultsText(const CheckedContest& contest);
std::string ResultsHtml(const CheckedContest& contest);
// Calls `visit(log, text)` with the UBN report of every log, in log order.
void ForEachUbnReport(const CheckedContest& contest,
                      const std::function<void(std::uint32_t, const std::string&)>& visit);

// The logs that are not check logs, by checked score, best first (then by call).
std::vector<std::uint32_t> RankedLogs(const CheckedContest& contest);
