/*
 * Tests BandIndexOfFrequency and WindowRefresh against FakeHost, a HostLink that counts connects
 * and disconnects and records the commands it takes. The fixture clears the module-wide window
 * state before and after each test, so the once-per-load setup and the last "<SP1>" frequency
 * start fresh. SetUp also sets the contest year to "2013" and gives each band row its name and
 * four "-" cells.
 */
#include "multiplier_window/window_refresh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "engine/tables.h"
#include "multiplier_window/window_state.h"
#include "platform/module_lock.h"

namespace {

using engine_test::Add;
using engine_test::Qso;

// These are the commands the first refresh of a load sends, in this order, before any "<SP1>".
const std::vector<std::string> kModeCommands = {"<MODE:RTTY>", "<BAUDRATE:45.45>"};

// The host's automation object as the window sees it through the link. Like the real link,
// it answers and accepts nothing until a connection was made.
class FakeHost final : public HostLink {
 public:
  bool Connect() override {
    ++connects;
    // Whether the link is connected follows `running` only at the moment Connect is called.
    // Setting `running` later does not connect an existing link, which is what the no-retry test
    // relies on.
    connected = running;
    return connected;
  }
  void Disconnect() override { ++disconnects; }
  void SendCommand(const std::string& command) override {
    // Commands sent while not connected are dropped, so a test can see that a failed link sent
    // nothing.
    if (connected) commands.push_back(command);
  }
  std::optional<double> GetFrequency() override { return connected ? frequency : std::nullopt; }
  std::optional<std::string> GetEnteredCall() override { return connected ? call : std::nullopt; }

  bool running = true;
  bool connected = false;
  // 14080000 Hz is band 3. It lies more than 300 Hz from the starting 0, so the first Run sends
  // "<SP1>".
  std::optional<double> frequency = 14080000.0;
  // An empty call is an answer rather than no answer, so the title takes the year-and-band form.
  std::optional<std::string> call = "";
  std::vector<std::string> commands;
  int connects = 0;
  int disconnects = 0;
};

// Clears every global the refresh writes, so no test sees setup or a band left over from another.
void ResetWindowState() {
  g_bWindowLinkReady = 0;
  g_windowBandNames.clear();
  g_strEnteredCall.clear();
  g_nCurrentBand = -1;
  g_dLastSp1Frequency = 0.0;
}

// Each test starts as a fresh load after a contest reset of 1 January 2013.
class WindowRefreshTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetWindowState();
    const ModuleLockGuard lock(g_moduleLock);
    contest.g_strContestYear = "2013";
    for (int k = 0; k < kContestBandCount; ++k) {
      contest.g_bandCallRows[k] = {std::string(kContestBands[k]), "-", "-", "-", "-"};
    }
  }
  void TearDown() override {
    ResetWindowState();
    EngineTest::TearDown();
  }

  // Copied under the lock, which the contest also takes while it rewrites the rows.
  BandTextLists Rows() {
    const ModuleLockGuard lock(g_moduleLock);
    return contest.g_bandCallRows;
  }

  FakeHost m_host;
};

// The cases cover the band edges. 3999999 truncates to 3 (band 1), 28999999 to 28 (band 5) and
// 1999999.9 to 1 (band 0). 10.1 MHz and 29 MHz fall between bands. Negative values, 1e300,
// infinity and NaN all give -1.
TEST(BandIndexOfFrequency, WholeMegahertzTruncatedTowardZero) {
  struct Case {
    double hz;
    int band;
  };
  // clang-format off
  const Case kCases[] = {
      {14080000, 3},   {3999999, 1},    {29000000, -1},  {10100000, -1}, {1800000, 0},
      {1999999.9, 0},  {7000000, 2},    {21450000, 4},   {28000000, 5},  {28999999, 5},
      {999999, -1},    {0, -1},         {-1500000, -1},  {-14080000, -1}, {1e300, -1},
      {std::numeric_limits<double>::infinity(), -1},
      {std::numeric_limits<double>::quiet_NaN(), -1},
  };
  // clang-format on
  for (const Case& c : kCases) EXPECT_EQ(BandIndexOfFrequency(c.hz), c.band) << c.hz;
}

// The link flag is per object and the setup flag is per load. Two Runs connect once and two
// Finishes disconnect once. A second object connects again but sends no mode commands.
TEST_F(WindowRefreshTest, LinksOnTheFirstRefreshAndSendsTheModeCommandsOncePerLoad) {
  {
    WindowRefresh first(m_host, contest);
    first.Run();
    EXPECT_EQ(m_host.connects, 1);
    EXPECT_EQ(g_bWindowLinkReady, 1);
    EXPECT_EQ(g_windowBandNames,
              (std::vector<std::string>{"160m", "80m", "40m", "20m", "15m", "10m"}));
    EXPECT_EQ(m_host.commands,
              (std::vector<std::string>{"<MODE:RTTY>", "<BAUDRATE:45.45>", "<SP1>"}));
    first.Run();
    EXPECT_EQ(m_host.connects, 1);
    EXPECT_EQ(m_host.disconnects, 0);
    first.Finish();
    first.Finish();
    EXPECT_EQ(m_host.disconnects, 1);
  }
  // A later window of the same load connects on its own thread but sends nothing again.
  m_host.commands.clear();
  WindowRefresh second(m_host, contest);
  second.Run();
  EXPECT_EQ(m_host.connects, 2);
  EXPECT_TRUE(m_host.commands.empty());
  second.Finish();
  EXPECT_EQ(m_host.disconnects, 2);
}

// Finish without a Run must not disconnect a link that was never made.
TEST_F(WindowRefreshTest, AWindowThatNeverRefreshedHasNothingToFinish) {
  WindowRefresh refresh(m_host, contest);
  refresh.Finish();
  EXPECT_EQ(m_host.connects, 0);
  EXPECT_EQ(m_host.disconnects, 0);
}

// The first Run leaves the last "<SP1>" frequency at 14080000. The steps then go 300 Hz (no send),
// 301 Hz (send, last becomes 14080301), 300 Hz down (no send), 301 Hz down (send), and a band
// change (send).
TEST_F(WindowRefreshTest, Sp1WhenTheHostMovedMoreThan300HzSinceItWasLastSent) {
  struct Step {
    double hz;
    bool sp1;
  };
  // clang-format off
  const Step kSteps[] = {
      {14080300, false}, {14080301, true},
      {14080001, false},  // 300 Hz below the last sending
      {14080000, true},   // 301 Hz below it
      {7050000, true},
  };
  // clang-format on
  WindowRefresh refresh(m_host, contest);
  refresh.Run();
  // Removes the two mode commands so that only the first "<SP1>" is left to check.
  m_host.commands.erase(m_host.commands.begin(), m_host.commands.begin() + 2);
  ASSERT_EQ(m_host.commands, (std::vector<std::string>{"<SP1>"}));
  m_host.commands.clear();
  for (const Step& step : kSteps) {
    m_host.frequency = step.hz;
    refresh.Run();
    EXPECT_EQ(m_host.commands.size(), step.sp1 ? 1u : 0u) << step.hz;
    if (step.sp1) {
      EXPECT_EQ(g_dLastSp1Frequency, step.hz) << step.hz;
    }
    m_host.commands.clear();
  }
}

// |300 - 0| is exactly 300, which is not beyond the step. Only the mode commands go out and the
// last frequency stays 0.
TEST_F(WindowRefreshTest, AFirstFrequencyWithin300HzOfZeroSendsNoSp1) {
  m_host.frequency = 300.0;
  WindowRefresh refresh(m_host, contest);
  refresh.Run();
  EXPECT_EQ(m_host.commands, kModeCommands);
  EXPECT_EQ(g_dLastSp1Frequency, 0.0);
}

// 10100000 Hz matches no band, so the title stops after "worked on ". With a typed call, the band
// is still set even though the title does not show it.
TEST_F(WindowRefreshTest, TitleNamesTheTypedCallOrTheBandWithTheYear) {
  struct Case {
    const char* call;
    double hz;
    const char* title;
    int band;
  };
  const Case kCases[] = {
      {"", 7050000, "SKOLP-NY-RTTY 2013  DXCC worked on 40m", 2},
      {"", 10100000, "SKOLP-NY-RTTY 2013  DXCC worked on ", -1},
      {"", 1810000, "SKOLP-NY-RTTY 2013  DXCC worked on 160m", 0},
      {"SM5ABC", 7050000, "SKOLP-NY-RTTY worked with SM5ABC", 2},
      {"SM5ABC", 10100000, "SKOLP-NY-RTTY worked with SM5ABC", -1},
  };
  WindowRefresh refresh(m_host, contest);
  for (const Case& c : kCases) {
    m_host.call = c.call;
    m_host.frequency = c.hz;
    EXPECT_EQ(refresh.Run(), c.title) << c.call << " " << c.hz;
    EXPECT_EQ(g_nCurrentBand, c.band) << c.call << " " << c.hz;
    EXPECT_EQ(g_strEnteredCall, c.call);
  }
}

// Only exact call matches on the contest's bands are shown. The lower-case call on 80m and the 30m
// QSO leave their rows empty, and the 15m QSO is another call. Of the two 20m QSOs, the later one
// (09:30, EU) wins. The 40m copy keeps the first QSO's AS continent.
TEST_F(WindowRefreshTest, BandRowsShowTheLastQsoWithTheTypedCallPerBand) {
  Qso early;
  early.call = "SM5ABC";
  early.band = "20m";
  early.continent = "AS";
  early.time = COleDateTime::FromParts(2013, 1, 1, 8, 15);
  Qso late = early;
  late.continent = "EU";
  late.time = COleDateTime::FromParts(2013, 1, 1, 9, 30);
  Qso on40 = early;
  on40.band = "40m";
  on40.time = COleDateTime::FromParts(2013, 1, 1, 23, 5);
  Qso otherCase = early;
  otherCase.call = "sm5abc";
  otherCase.band = "80m";
  Qso offBand = early;
  offBand.band = "30m";
  Qso otherCall = early;
  otherCall.call = "OH2ABC";
  otherCall.band = "15m";
  for (const Qso& q : {early, late, on40, otherCase, offBand, otherCall}) ASSERT_EQ(Add(module, q), 1);

  m_host.call = "SM5ABC";
  WindowRefresh refresh(m_host, contest);
  refresh.Run();
  // The refresh writes "   -" where SetUp put "-", so every cell is rewritten and not merely kept.
  const std::vector<std::string> empty = {"   -", "   -", "   -", "   -"};
  auto row = [](const char* band, std::vector<std::string> cells) {
    cells.insert(cells.begin(), band);
    return cells;
  };
  // clang-format off
  BandTextLists expected = {
      row("160m", empty), row("80m", empty),
      row("40m", {"RTTY", "23:05", "AS", "   -"}),
      row("20m", {"RTTY", "09:30", "EU", "   -"}),
      row("15m", empty), row("10m", empty)};
  // clang-format on
  EXPECT_EQ(Rows(), expected);

  // The next refresh starts from "   -" again: nothing of the last call stays.
  m_host.call = "";
  refresh.Run();
  expected[2] = row("40m", empty);
  expected[3] = row("20m", empty);
  EXPECT_EQ(Rows(), expected);
}

// Empties every row and leaves 15m with just two cells. After one Run, each row has its band name
// and four "   -" cells.
TEST_F(WindowRefreshTest, RowsWithoutTheirCellsGetThem) {
  {
    const ModuleLockGuard lock(g_moduleLock);
    contest.g_bandCallRows = {};
    contest.g_bandCallRows[4] = {"15m", "RTTY"};
  }
  WindowRefresh refresh(m_host, contest);
  refresh.Run();
  const BandTextLists rows = Rows();
  for (int k = 0; k < kContestBandCount; ++k) {
    EXPECT_EQ(rows[k], (std::vector<std::string>{std::string(kContestBands[k]), "   -", "   -",
                                                 "   -", "   -"}))
        << k;
  }
}

// Connect fails here, and the leftover call and band show that Run overwrites them. The link still
// counts as made and the setup flag is set, so starting the host later brings no second connect,
// no commands and no "<SP1>".
TEST_F(WindowRefreshTest, WithoutAHostTheCallIsEmptyNoBandIsCurrentAndNoRetry) {
  m_host.running = false;
  m_host.call = "SM5ABC";
  g_strEnteredCall = "left over";
  g_nCurrentBand = 3;
  WindowRefresh refresh(m_host, contest);
  EXPECT_EQ(refresh.Run(), "SKOLP-NY-RTTY 2013  DXCC worked on ");
  EXPECT_EQ(g_strEnteredCall, "");
  EXPECT_EQ(g_nCurrentBand, -1);
  EXPECT_EQ(g_bWindowLinkReady, 1);
  m_host.running = true;
  refresh.Run();
  EXPECT_EQ(m_host.connects, 1);
  EXPECT_TRUE(m_host.commands.empty());
  EXPECT_EQ(g_dLastSp1Frequency, 0.0);
}

// The first Run is normal: band 3, with "<SP1>" sent at 14080000. Once the host answers nothing,
// the call and band are cleared, but the last "<SP1>" frequency stays, because only a frequency
// that was read can change it.
TEST_F(WindowRefreshTest, AHostThatStopsAnsweringLeavesNoCallAndNoBand) {
  WindowRefresh refresh(m_host, contest);
  m_host.call = "SM5ABC";
  refresh.Run();
  ASSERT_EQ(g_nCurrentBand, 3);
  m_host.call = std::nullopt;
  m_host.frequency = std::nullopt;
  EXPECT_EQ(refresh.Run(), "SKOLP-NY-RTTY 2013  DXCC worked on ");
  EXPECT_EQ(g_strEnteredCall, "");
  EXPECT_EQ(g_nCurrentBand, -1);
  EXPECT_EQ(g_dLastSp1Frequency, 14080000.0);
}

}  // namespace
