#include "checker/scoring.h"

#include <gtest/gtest.h>

#include "checker/contest_builder_test_support.h"

namespace {

TEST(Scoring, TheEngineCountsTheCountedQsosAndThePenaltyTakesOff) {
  TestContest contest = SmallContest();
  contest.Verdicts("SM5ABC");
  struct Case {
    ScoringRules rules;
    CheckedScore expected;
  } const cases[] = {
      // SM6, SM7 and DL on 20 m, DL on 40 m, EA on 20 m: 5 multipliers.
      {{0, false}, {5, 2, 5, 5 * 5}},
      // Without the unique QSO, EA is no multiplier.
      {{0, true}, {4, 2, 4, 4 * 4}},
      {{1, false}, {5, 2, 5, (5 - 2) * 5}},
      {{3, false}, {5, 2, 5, 0}},  // never below 0
  };
  for (const Case& c : cases) {
    const CheckedScore score = ScoreCheckedLog(contest.Logs(), contest.Result(), 0, c.rules);
    const std::string where =
        "penalty " + std::to_string(c.rules.penalty) + (c.rules.dropUniques ? ", drop" : "");
    EXPECT_EQ(score.counted, c.expected.counted) << where;
    EXPECT_EQ(score.penalized, c.expected.penalized) << where;
    EXPECT_EQ(score.multipliers, c.expected.multipliers) << where;
    EXPECT_EQ(score.score, c.expected.score) << where;
  }
}

}  // namespace
