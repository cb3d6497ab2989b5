/*
 * Tests of the call check through the CheckCall helper, which returns 0 for a dupe, 1 for no new
 * multiplier, 2 for a new multiplier and 4 for a band mismatch, and copies the previous exchange
 * into a caller's buffer. A fixed log of ten QSOs is added before each test. The cases cover
 * dupes, DXCC and call-area multipliers, band names, how the buffer is written and cut, removals,
 * long or high-byte input, and rearming of a multiplier window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine_test_support.h"

namespace {

using engine_test::Add;
using engine_test::Check;
using engine_test::CheckCall;
using engine_test::EngineTest;
using engine_test::FakeMultiplierWindow;
using engine_test::kOutSize;
using engine_test::kUntouched;
using engine_test::OutBuffer;
using engine_test::Qso;


// The other fields keep the Qso defaults, so Add accepts the QSO.
Qso Logged(const char* call, const char* prefix, const char* areaSource, const char* band,
           const char* exchange = "001 X") {
  Qso q;
  q.call = call;
  q.prefix = prefix;
  q.areaSource = areaSource;
  q.band = band;
  q.exchRcvd = exchange;
  return q;
}

class CallCheck : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // OH2ABC is on 40m and then 80m, SM area 5 is on 20m and 40m, SM area 3 is on 15m, OH9XX takes
    // OH area 0 from OH0XX on 10m, and W1AW is on 40m and then 20m.
    const Qso kLog[] = {
        Logged("OH2ABC", "OH", "OH2ABC", "40m", "011 PEKKA"),
        Logged("OH2ABC", "OH", "OH2ABC", "80m", "012 PEKKA"),
        Logged("SM5AAA", "SM", "SM5AAA", "20m"),
        Logged("SM5CCC", "SM", "SM5CCC", "40m"),
        Logged("SM3BBB", "SM", "SM3BBB", "15m"),
        Logged("OX3A", "OX", "OX3A", "20m"),
        Logged("OH9XX", "OH", "OH0XX", "10m"),
        Logged("DL1AB", "DL", "DL1AB", "20m"),
        Logged("W1AW", "K", "W1AW", "40m", "040 HIRAM"),
        Logged("W1AW", "K", "W1AW", "20m", "020 HIRAM"),
    };
    // Every entry must be stored, or the cases below would be judged against a different log.
    for (const Qso& q : kLog) ASSERT_EQ(Add(module, q), 1) << q.call << " " << q.band;
  }
};

// A null otherBand leaves no second band to compare, so no mismatch is possible.
Check Probe(const char* call, const char* prefix, const char* areaSource, const char* band,
            const char* otherBand = nullptr) {
  Check c;
  c.call = call;
  c.prefix = prefix;
  c.areaSource = areaSource;
  c.band = band;
  c.otherBand = otherBand;
  return c;
}

TEST_F(CallCheck, AnswersAndPreviousExchange) {
  struct Case {
    const char* what;
    Check check;
    int result;
    const char* out;  // null: the buffer is not written
  };
  // For example, OH2ABC has no QSO on 20m, its last QSO is the 80m one ("012 PEKKA"), and no OH
  // area is on 20m, which gives 2. An empty prefix returns 1 before the dupe test, and a dupe
  // returns before any previous exchange is read, so neither writes the buffer.
  const Case kCases[] = {
      {"the call on this band", Probe("SM5AAA", "SM", "SM5AAA", "20m"), 0, nullptr},
      {"dupe although another band came first", Probe("W1AW", "K", "W1AW", "20m"), 0, nullptr},
      {"last exchange of another band", Probe("OH2ABC", "OH", "OH2ABC", "20m"), 2,
       "012 PEKKA"},
      {"calls compare case-sensitively", Probe("sm5aaa", "SM", "SM5AAA", "20m"), 1, ""},
      {"empty prefix, even for a dupe", Probe("SM5AAA", "", "SM5AAA", "20m"), 1, nullptr},
      {"new DXCC", Probe("DL2CD", "DL", "DL2CD", "40m"), 2, ""},
      {"DXCC worked on the band", Probe("DL2CD", "DL", "DL2CD", "20m"), 1, ""},
      {"prefixes compare case-sensitively", Probe("DL2CD", "dl", "DL2CD", "20m"), 2, ""},
      {"SM area worked on the band", Probe("SM5ZZZ", "SM", "SM5ZZZ", "20m"), 1, ""},
      {"SM area only on another band", Probe("SM5ZZZ", "SM", "SM5ZZZ", "15m"), 2, ""},
      {"other SM areas on the band", Probe("SM7ZZZ", "SM", "SM7ZZZ", "20m"), 2, ""},
      {"the last digit is the area", Probe("SM7ZZZ", "SM", "SM7ZZZ/3", "15m"), 1, ""},
      {"SM without an area digit", Probe("SMZZZ", "SM", "SMZZZ", "20m"), 2, ""},
      {"OX counts by DXCC, any area", Probe("OX5B", "OX", "OX5B", "20m"), 1, ""},
      {"OX not on the band", Probe("OX5B", "OX", "OX5B", "40m"), 2, ""},
      {"OH0 area 0 is OH area 0", Probe("OH0Z", "OH0", "OH0Z", "10m"), 1, ""},
      {"OH0 on a band without OH0 area", Probe("OH0Z", "OH0", "OH0Z", "20m"), 2, ""},
      {"bands differ only in case", Probe("DL2CD", "DL", "DL2CD", "20m", "20M"), 1, ""},
      {"band mismatch", Probe("SM5AAA", "SM", "SM5AAA", "20m", "40m"), 4, nullptr},
      {"empty list of the band", Probe("DL2CD", "DL", "DL2CD", "160m", "160m"), 2, ""},
  };
  for (const Case& c : kCases) {
    OutBuffer out;
    EXPECT_EQ(CheckCall(module, c.check, out.bytes), c.result) << c.what;
    if (c.out == nullptr) {
      EXPECT_TRUE(out.Untouched()) << c.what;
    } else {
      EXPECT_STREQ(out.bytes, c.out) << c.what;
      // The byte after the terminator is untouched, so exactly strlen + 1 bytes were written.
      EXPECT_EQ(out.bytes[std::strlen(c.out) + 1], kUntouched) << c.what;
    }
  }
}

TEST_F(CallCheck, PreviousExchangeFollowsRemovals) {
  OutBuffer out;
  Qso gone = Logged("OH2ABC", "OH", "OH2ABC", "80m");
  // Remove matches only call, mode and band, so the "001 X" exchange does not matter, and the 40m
  // "011 PEKKA" becomes the last exchange.
  engine_test::Remove(module, gone);
  EXPECT_EQ(CheckCall(module, Probe("OH2ABC", "OH", "OH2ABC", "20m"), out.bytes), 2);
  EXPECT_STREQ(out.bytes, "011 PEKKA");
}

TEST_F(CallCheck, ALongPreviousExchangeIsCutTo99Bytes) {
  const std::string longExchange(1 << 20, '9');
  Add(module, Logged("LA1K", "LA", "LA1K", "40m", longExchange.c_str()));
  OutBuffer out;
  EXPECT_EQ(CheckCall(module, Probe("LA1K", "LA", "LA1K", "20m"), out.bytes), 2);
  // The 1 MiB exchange is cut to kOutSize - 1 bytes plus the terminator.
  EXPECT_EQ(std::string(out.bytes), longExchange.substr(0, kOutSize - 1));
  // The buffer reaches past kOutSize, so this byte shows that nothing was written beyond the cut.
  EXPECT_EQ(out.bytes[kOutSize], kUntouched);
  // With no buffer, the answer is still computed and returned.
  EXPECT_EQ(CheckCall(module, Probe("LA1K", "LA", "LA1K", "20m"), nullptr), 2);
}

using CallCheckInput = EngineTest;

TEST_F(CallCheckInput, LongCallsAndHighBytes) {
  const std::string call = std::string(1 << 20, 'S') + "\xC5\xFF";
  // An empty area source leaves every area unset, so only the prefix decides.
  Add(module, Logged(call.c_str(), "\xD6Z", "", "\xB2"));
  OutBuffer out;
  Check c = Probe("", "\xD6Z", "", "\xB2");
  c.call = call;
  EXPECT_EQ(CheckCall(module, c, out.bytes), 0);
  // Changing the last byte ends the dupe; the prefix was worked on the band, so the result is 1,
  // and no earlier QSO gives an exchange.
  c.call.back() = '\xFE';
  EXPECT_EQ(CheckCall(module, c, out.bytes), 1);
  EXPECT_STREQ(out.bytes, "");
}

using CallCheckWindow = EngineTest;

TEST_F(CallCheckWindow, EveryCheckButABandMismatchRearmsAnOpenWindow) {
  FakeMultiplierWindow window;
  CModule module({SystemEnv(), NoHostLink(), NoModuleUi(), window});
  OutBuffer out;
  CheckCall(module, Probe("DL1AB", "DL", "DL1AB", "20m"), out.bytes);
  // A check does not rearm a closed window.
  EXPECT_EQ(window.m_rearms, 0) << "closed window";

  window.m_open = true;
  CheckCall(module, Probe("DL1AB", "DL", "DL1AB", "20m"), out.bytes);
  // A check that returns early on an empty prefix still rearms the window.
  CheckCall(module, Probe("DL1AB", "", "DL1AB", "20m"), out.bytes);
  EXPECT_EQ(window.m_rearms, 2);
  CheckCall(module, Probe("DL1AB", "DL", "DL1AB", "20m", "40m"), out.bytes);
  EXPECT_EQ(window.m_rearms, 2) << "band mismatch";
}

}  // namespace
