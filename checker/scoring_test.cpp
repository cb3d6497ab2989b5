#include "checker/scoring.h"

#include <gtest/gtest.h>

#include "checker/contest_builder_test_support.h"

namespace {

// SM5ABC's log: two call areas of SM and one DXCC entity on 20 m, one of them again on 40 m,
// one NIL, one BUSTED_CALL, one UNIQUE and one DUPE.
TestContest Sm5abcAndFriends() {
  TestContest contest;
  contest.Classify("SM6AAA", "SM").Classify("SM7BBB", "SM").Classify("DL1AAA", "DL")
      .Classify("EA3BB", "EA").Classify("OH2XY", "OH").Classify("LA9ZY", "LA");
  contest.Log("SM5ABC")
      .Qso(0, "SM6AAA", 1, "ANNA", 1, "BO")
      .Qso(1, "SM7BBB", 2, "ANNA", 1, "EVA")
      .Qso(2, "DL1AAA", 3, "ANNA", 7, "HANS")
      .Qso(3, "DL1AAA", 4, "ANNA", 8, "HANS", 7010)
      .Qso(4, "OH2XY", 5, "ANNA", 2, "PEKKA")   // NIL
      .Qso(5, "LA9ZY", 6, "ANNA", 2, "OLA")     // LA9ZZ miscopied
      .Qso(6, "EA3BB", 7, "ANNA", 9, "JUAN")    // UNIQUE
      .Qso(7, "SM6AAA", 8, "ANNA", 1, "BO");    // DUPE
  contest.Log("SM6AAA").Qso(0, "SM5ABC", 1, "BO", 1, "ANNA");
  contest.Log("SM7BBB").Qso(1, "SM5ABC", 1, "EVA", 2, "ANNA");
  contest.Log("DL1AAA")
      .Qso(2, "SM5ABC", 7, "HANS", 3, "ANNA")
      .Qso(3, "SM5ABC", 8, "HANS", 4, "ANNA", 7010);
  contest.Log("OH2XY").Qso(30, "LA9ZZ", 1, "PEKKA", 1, "OLA");
  contest.Log("LA9ZZ").Qso(5, "SM5ABC", 2, "OLA", 6, "ANNA");
  return contest;
}

TEST(Scoring, TheEngineCountsTheCountedQsosAndThePenaltyTakesOff) {
  TestContest contest = Sm5abcAndFriends();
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
