// The checked score of a log: its counted QSOs fed to the contest engine, which counts the
// points and multipliers as the module does, and the penalty for what the check removed.
#pragma once

#include <cstdint>

#include "checker/contest_logs.h"
#include "checker/cross_check.h"

struct ScoringRules {
  int penalty = 0;           // QSOs taken off for each NIL and BUSTED_CALL line
  bool dropUniques = false;  // UNIQUE lines do not count
};

struct CheckedScore {
  std::int64_t counted = 0;      // OK, NO_LOG, and UNIQUE unless dropped
  std::int64_t penalized = 0;    // NIL and BUSTED_CALL lines
  std::int64_t multipliers = 0;  // the sum over the bands, as the engine counts them
  // (points - penalty x penalized) x multipliers, at least 0; the engine gives a point for each
  // counted QSO.
  std::int64_t score = 0;
};

// Scores the log at `log`; a check log is scored like any other (the caller leaves it out).
CheckedScore ScoreCheckedLog(const ContestLogs& contest, const CrossCheck& check, std::uint32_t log,
                             const ScoringRules& rules);

// Whether a line of this verdict counts for its log.
bool Counts(Verdict verdict, const ScoringRules& rules);
