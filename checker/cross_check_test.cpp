#include "checker/cross_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/contest_builder_test_support.h"

namespace {

using Lines = std::vector<std::string>;

TEST(CrossCheck, ConfirmedQsosAndTheExchangesCompared) {
  TestContest contest;
  contest.Log("SM5ABC")
      .Qso(0, "OH2XY", 1, "ANNA", 4, "PEKKA")
      .Qso(5, "LA9ZZ", 2, "ANNA", 7, "OLA")
      .Qso(9, "OZ1AA", 3, "ANNA", 11, "JENS");
  contest.Log("OH2XY").Qso(1, "SM5ABC", 4, "PEKKA", 1, "ANNA");
  contest.Log("LA9ZZ").Qso(5, "SM5ABC", 7, "OLA", 2, "ANA");  // a miscopied name
  contest.Log("OZ1AA").Qso(8, "SM5ABC", 12, "", 3, "ANNA");   // no name sent: serial only
  EXPECT_EQ(contest.Verdicts("SM5ABC"),
            (Lines{"OK by OH2XY", "OK by LA9ZZ", "BUSTED_EXCHANGE by OZ1AA"}));
  EXPECT_EQ(contest.Verdicts("OH2XY"), (Lines{"OK by SM5ABC"}));
  EXPECT_EQ(contest.Verdicts("LA9ZZ"), (Lines{"BUSTED_EXCHANGE by SM5ABC"}));
  EXPECT_EQ(contest.Verdicts("OZ1AA"), (Lines{"OK by SM5ABC"}));
}

TEST(CrossCheck, UnconfirmedQsosByWhetherTheStationSentALog) {
  TestContest contest;
  contest.Log("SM5ABC")
      .Qso(0, "OH2XY", 1, "ANNA", 4, "PEKKA")  // OH2XY sent a log without this QSO
      .Qso(2, "DL1AAA", 2, "ANNA", 9, "HANS")  // no log, but OZ1AA worked DL1AAA too
      .Qso(4, "EA3BB", 3, "ANNA", 5, "JUAN")   // no log and nobody else worked EA3BB
      .Qso(6, "EA3BB", 4, "ANNA", 6, "JUAN", 7010);
  contest.Log("OH2XY").Qso(30, "LA9ZZ", 1, "PEKKA", 1, "OLA");
  contest.Log("OZ1AA", true).Qso(3, "DL1AAA", 1, "JENS", 10, "HANS");
  EXPECT_EQ(contest.Verdicts("SM5ABC"), (Lines{"NIL", "NO_LOG", "UNIQUE", "UNIQUE"}));
  EXPECT_EQ(contest.Verdicts("OZ1AA"), (Lines{"NO_LOG"}));
}

TEST(CrossCheck, InvalidBeforeDupeAndBothStillConfirmTheOtherSide) {
  TestContest contest;
  contest.Log("SM5ABC")
      .Qso(0, "OH2XY", 1, "ANNA", 4, "PEKKA")
      .InvalidMode()
      .Qso(1, "OH2XY", 2, "ANNA", 4, "PEKKA")  // the first line is invalid: this is no dupe
      .Qso(3, "OH2XY", 3, "ANNA", 5, "PEKKA")  // a dupe
      .Qso(5, "LA9ZZ", 4, "ANNA", kNoSerial, "OLA")
      .Qso(9, "OH2XY", 5, "ANNA", 9, "PEKKA", 50100);  // a band outside the six
  contest.Log("OH2XY")
      .Qso(1, "SM5ABC", 4, "PEKKA", 2, "ANNA")
      .Qso(3, "SM5ABC", 5, "PEKKA", 3, "ANNA");
  contest.Log("LA9ZZ").Qso(5, "SM5ABC", 7, "OLA", 4, "ANNA");
  EXPECT_EQ(contest.Verdicts("SM5ABC"),
            (Lines{"INVALID", "OK by OH2XY", "DUPE", "INVALID", "INVALID"}));
  // The dupe and the line without a received serial still show that the QSO was made.
  EXPECT_EQ(contest.Verdicts("OH2XY"), (Lines{"OK by SM5ABC", "DUPE"}));
  EXPECT_EQ(contest.Verdicts("LA9ZZ"), (Lines{"OK by SM5ABC"}));
}

TEST(CrossCheck, MiscopiedCallsAreToldFromTheStationReallyWorked) {
  TestContest contest;
  contest.Log("SM5ABC")
      .Qso(0, "OH2XZ", 1, "ANNA", 4, "PEKKA")  // OH2XY, substituted; OH2XZ sent no log
      .Qso(5, "LA9Z", 2, "ANNA", 7, "OLA")     // LA9ZZ, one dropped
      .Qso(8, "OZ1AA", 3, "ANNA", 2, "JENS");  // OZ1AA logged SMTABC: a lost figures shift
  contest.Log("OH2XY").Qso(1, "SM5ABC", 4, "PEKKA", 1, "ANNA");
  contest.Log("LA9ZZ").Qso(5, "SM5ABC", 7, "OLA", 2, "ANNA");
  contest.Log("OZ1AA").Qso(8, "SMTABC", 2, "JENS", 3, "ANNA");
  EXPECT_EQ(contest.Verdicts("SM5ABC"),
            (Lines{"BUSTED_CALL by OH2XY", "BUSTED_CALL by LA9ZZ", "OK by OZ1AA"}));
  // A miscopy of this station's call in the other log leaves the right call OK.
  EXPECT_EQ(contest.Verdicts("OH2XY"), (Lines{"OK by SM5ABC"}));
  EXPECT_EQ(contest.Verdicts("OZ1AA"), (Lines{"BUSTED_CALL by SM5ABC"}));
}

// Both sides miscopied each other's call; and a line that cannot count itself (no received
// serial) with a miscopied call still shows that the QSO was made.
TEST(CrossCheck, MiscopiesOnBothSidesAndInALineThatCannotCount) {
  TestContest contest;
  contest.Log("SM5ABC")
      .Qso(0, "OH2XZ", 1, "ANNA", 4, "PEKKA")   // OH2XY; OH2XY logged SM5ABD
      .Qso(5, "EI3YM", 2, "ANNA", 36, "PACO");  // EI3YM logged SMTABC, without a serial
  contest.Log("OH2XY").Qso(1, "SM5ABD", 4, "PEKKA", 1, "ANNA");
  contest.Log("EI3YM").Qso(5, "SMTABC", 36, "PACO", kNoSerial, "ANNA");
  EXPECT_EQ(contest.Verdicts("SM5ABC"), (Lines{"BUSTED_CALL by OH2XY", "OK by EI3YM"}));
  EXPECT_EQ(contest.Verdicts("OH2XY"), (Lines{"BUSTED_CALL by SM5ABC"}));
  EXPECT_EQ(contest.Verdicts("EI3YM"), (Lines{"INVALID"}));
}

TEST(CrossCheck, ClockOffsetsAreTakenOffBeforeTheWindow) {
  TestContest contest;
  // SM5ABC's clock is an hour ahead, OH2XY's three minutes behind; LA9ZZ and OZ1AA are right.
  contest.Log("SM5ABC")
      .Qso(60, "LA9ZZ", 1, "ANNA", 1, "OLA")
      .Qso(70, "OZ1AA", 2, "ANNA", 1, "JENS")
      .Qso(80, "OH2XY", 3, "ANNA", 3, "PEKKA");
  contest.Log("OH2XY")
      .Qso(-2, "LA9ZZ", 1, "PEKKA", 2, "OLA")
      .Qso(8, "OZ1AA", 2, "PEKKA", 2, "JENS")
      .Qso(17, "SM5ABC", 3, "PEKKA", 3, "ANNA")
      .Qso(40, "LA9ZZ", 4, "PEKKA", 3, "OLA", 7040);  // 10 minutes from LA9ZZ's line: out
  contest.Log("LA9ZZ")
      .Qso(0, "SM5ABC", 1, "OLA", 1, "ANNA")
      .Qso(1, "OH2XY", 2, "OLA", 1, "PEKKA")
      .Qso(53, "OH2XY", 3, "OLA", 4, "PEKKA", 7040)
      .Qso(54, "OZ1AA", 4, "OLA", 3, "JENS");
  contest.Log("OZ1AA")
      .Qso(10, "SM5ABC", 1, "JENS", 2, "ANNA")
      .Qso(11, "OH2XY", 2, "JENS", 2, "PEKKA")
      .Qso(54, "LA9ZZ", 3, "JENS", 4, "OLA");
  EXPECT_EQ(contest.Verdicts("SM5ABC"), (Lines{"OK by LA9ZZ", "OK by OZ1AA", "OK by OH2XY"}));
  EXPECT_EQ(contest.Verdicts("OH2XY"),
            (Lines{"OK by LA9ZZ", "OK by OZ1AA", "OK by SM5ABC", "NIL"}));
  EXPECT_EQ(contest.Verdicts("LA9ZZ"),
            (Lines{"OK by SM5ABC", "OK by OH2XY", "NIL", "OK by OZ1AA"}));
  EXPECT_EQ(contest.ClockOffset("SM5ABC"), 60);
  EXPECT_EQ(contest.ClockOffset("OH2XY"), -3);
  EXPECT_EQ(contest.ClockOffset("LA9ZZ"), 0);
  // With a window of 15 minutes the late pair is one QSO.
  CheckOptions wide;
  wide.windowMinutes = 15;
  EXPECT_EQ(contest.Verdicts("OH2XY", wide).back(), "OK by LA9ZZ");
}

}  // namespace
