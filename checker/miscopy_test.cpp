#include "checker/miscopy.h"

#include <gtest/gtest.h>

TEST(Miscopy, TheErrorsOfAnRttyOperator) {
  struct Case {
    const char* logged;
    const char* real;
    bool miscopy;
  } const cases[] = {
      {"SM5ABD", "SM5ABC", true},    // one character substituted
      {"SM5AC", "SM5ABC", true},     // one dropped
      {"SM5ABBC", "SM5ABC", true},   // one doubled
      {"SM55ABC", "SM5ABC", true},   // a doubled figure
      {"SMTABC", "SM5ABC", true},    // a lost figures shift: 5 printed as T
      {"2W", "W2", true},            // both characters turned by the shift
      {"TMTABC", "SM5ABC", false},   // two differences, one of them no shift
      {"SM5ABC", "SM5ABC", false},   // the same call is no miscopy
      {"SM5XYZ", "SM5ABC", false},   // three substitutions
      {"SM5AXBC", "SM5ABC", false},  // a character added that repeats no neighbour
      {"SM5A", "SM5ABC", false},     // two dropped
      {"", "SM5ABC", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLikelyMiscopy(c.logged, c.real), c.miscopy) << c.logged << " for " << c.real;
  }
}
