// The result operation of a module with fakes around it, in a fresh working directory per test: the result
// texts byte for byte, the claimed score and its settings key, the worked-multiplier lists,
// the export run's message box and -1, and the host link at the end.
#include "report/result.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cabrillo/cabrillo_record.h"
#include "cabrillo/cabrillo_writer.h"
#include "engine/engine_test_support.h"
#include "engine/tables.h"
#include "frame/module.h"
#include "platform/test_work_directory.h"
#include "platform/settings.h"
#include "platform/module_lock.h"

namespace {

using engine_test::Add;
using engine_test::Qso;
using Texts = std::vector<std::string>;

// The two header lines of a run reset for SM5ABC from 2025-01-01 to 2025-01-01, and the
// column line under them.
const std::string kRunHeader =
    "\t\tSKOLP New Year RTTY Contest 01.01-01.01.2025 \r\n"
    "\t\t    Contestant: SM5ABC\r\n";
// Ten multiplier columns follow Band, QSOs and Points: DXCC and nine prefix columns, the same ten
// terms the score line adds up inside its parentheses.
const std::string kColumns = "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n";

// True when another thread can take the module lock now, i.e. this thread does not hold it.
bool ModuleLockIsFree() {
  // The attempt runs on a separate thread so that a lock held by the calling thread shows as
  // taken; the join before the return orders the lambda's write to `free` before it is read here.
  bool free = false;
  std::thread([&free] {
    // A successful probe releases the lock at once, so the check leaves the lock as it found it.
    if (g_moduleLock.try_lock()) {
      free = true;
      g_moduleLock.unlock();
    }
  }).join();
  return free;
}

// What the module asked of the user interface and of the host, in one order.
struct Events {
  // FakeUi and FakeHostLink append to this one vector, so their entries interleave in the order
  // the module made the calls. The host link test compares the whole sequence.
  Texts log;
};

// Both dialogs answer false. Each ShowMessage call adds "message" to the shared log and keeps a
// snapshot of the box as it was shown.
class FakeUi final : public ModuleUi {
 public:
  explicit FakeUi(Events& events) : m_events(events) {}
  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues&) override { return false; }
  void ShowMessage(const std::string& text, const std::string& title, unsigned int flags) override {
    m_events.log.push_back("message");
    // The snapshot records whether the module lock was free and what the caller's integer held at
    // the moment the box opened. The export test uses this to show that -1 is written only after
    // the box returns.
    messages.push_back({text, title, flags, ModuleLockIsFree(), *exportedWhenShown});
  }

  struct Message {
    std::string text, title;
    unsigned int flags;
    bool lockFree;
    int exported;  // the caller's integer while the box is open
  };
  std::vector<Message> messages;
  // Points at m_none until a test sets it, so the dereference in ShowMessage always has a target.
  // A test that points it elsewhere must keep that integer alive through every result call.
  int* exportedWhenShown = &m_none;

 private:
  Events& m_events;
  int m_none = 0;
};

// Every call is logged. Connect always reports success, and the frequency and entered-call queries
// answer nothing.
class FakeHostLink final : public HostLink {
 public:
  explicit FakeHostLink(Events& events) : m_events(events) {}
  bool Connect() override {
    m_events.log.push_back("connect");
    // lockFree starts true and is only ever ANDed, so one Connect made under the module lock
    // leaves it false for the rest of the test.
    lockFree = lockFree && ModuleLockIsFree();
    return true;
  }
  void Disconnect() override { m_events.log.push_back("disconnect"); }
  void SendCommand(const std::string& command) override { m_events.log.push_back(command); }
  std::optional<double> GetFrequency() override { return std::nullopt; }
  std::optional<std::string> GetEnteredCall() override { return std::nullopt; }
  bool lockFree = true;

 private:
  Events& m_events;
};

// exportFlag 0 gives a live run and 1 an export run, as the tests below use it. The contest runs
// 08:00 to 11:00 on one day, which is why the header reads "01.01-01.01.2025". Returns whatever
// module.Reset returns.
int Reset(CModule& module, int exportFlag) {
  ResetArgs args;
  args.exportFlag = exportFlag;
  args.ownCall = "SM5ABC";
  args.start = COleDateTime::FromParts(2025, 1, 1, 8, 0);
  args.end = COleDateTime::FromParts(2025, 1, 1, 11, 0);
  args.operatorName = "ANNA";
  return module.Reset(args);
}

// Takes q by value, so the caller's record is not changed. Only the time is replaced, on
// 2025-01-01, with seconds defaulting to 0.
Qso At(Qso q, int hour, int minute, int second = 0) {
  q.time = COleDateTime::FromParts(2025, 1, 1, hour, minute, second);
  return q;
}

// Every record made here is stamped 08:15. When all records share that time they all fall in both
// rate windows, so n such records print "n (6n)".
Qso Station(const std::string& call, const std::string& prefix, const std::string& band,
            const std::string& areaSource = "") {
  Qso q;
  q.call = call;
  q.prefix = prefix;
  q.band = band;
  // An empty areaSource falls back to the call. The expected call-area counts follow from it, for
  // example SM5AA giving the list entry "SM5".
  q.areaSource = areaSource.empty() ? call : areaSource;
  return At(q, 8, 15);
}

class Result : public ::testing::Test {
 protected:
  // Runs inside the fresh working directory that m_directory provides. It creates the Plugins
  // directory there and sets the operator name.
  void SetUp() override {
    std::filesystem::create_directory("Plugins");
    module.g_strMyName = "ANNA";
    // Any nonzero value makes GetResult skip the host link, as
    // HostLinkLastWhileTheModeCommandsAreNotSent shows by clearing it.
    module.g_bHostModeSent = 1;  // most tests leave the host link out; HostLink tests clear it
  }

  // Copies the text that GetResult returns. The default nullptr matches
  // ExportRunWithANullArgument, where an export run with no integer still shows the box.
  std::string Result0(int* exported = nullptr) { return module.GetResult(exported); }

  // Copies one band's list under the module lock, which is the same access the Multiplier window's
  // thread makes. In these expectations index 3 holds the 20m list, 2 the 40m list and 1 the 80m
  // list.
  Texts Multipliers(int band) {
    const ModuleLockGuard lock(g_moduleLock);
    return contest.g_bandMultipliers[band];
  }

  // Members are built in declaration order. The working directory exists before the module and
  // outlives it, m_events is built before the two fakes that hold references to it, and `contest`
  // can only bind once `module` is constructed.
  TestWorkDirectory m_directory;
  Events m_events;
  FakeUi m_ui{m_events};
  FakeHostLink m_host{m_events};
  CModule module{{SystemEnv(), m_host, m_ui, NoMultiplierWindow()}};
  CContest& contest = module.Contest();
};

TEST_F(Result, EmptyBeforeAnyReset) {
  // No reset has happened, so the dates and the contestant are empty, giving " - " and a blank
  // name. No band rows are printed, and there is no rates block.
  EXPECT_EQ(Result0(),
            "\t\tSKOLP New Year RTTY Contest - \r\n"
            "\t\t    Contestant: \r\n"
            "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n"
            "Total\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
            "\r\n"
            "Claimed score: 0 x (0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = 0");
  // The "absent" default tells a key that was never written apart from one written as "0".
  EXPECT_EQ(ReadSettingText(SystemEnv().Settings(), kKeyClaimed, "absent"), "0");
}

// A live run with no records gets no rates block; the block needs at least one record in the list.
TEST_F(Result, EmptyAfterALiveResetHasNoRatesBlock) {
  Reset(module, 0);
  EXPECT_EQ(Result0(),
            "\t\tSKOLP New Year RTTY Contest 01.01-01.01.2025 \r\n"
            "\t\t    Contestant: SM5ABC\r\n"
            "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n"
            "Total\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
            "\r\n"
            "Claimed score: 0 x (0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = 0");
}

// One DL contact: 1 QSO, 1 point and 1 DXCC. It lies in both windows, so the hour rate is 1 and
// the ten-minute rate is 1 x 6 = 6. The score is 1 x (1 + 0...) = 1.
TEST_F(Result, OneCountedRecordInLiveMode) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("DL1ABC", "DL", "20m")), 1);
  EXPECT_EQ(Result0(),
            "\t\tSKOLP New Year RTTY Contest 01.01-01.01.2025 \r\n"
            "\t\t    Contestant: SM5ABC\r\n"
            "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n"
            "20m\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
            "Total\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
            "\r\n"
            "Hourly (10min) QSO rate:     1 (6) QSOs/hour\r\n"
            "Hourly (10min) pts rate:     1 (6) points/hour\r\n"
            "\r\n"
            "Last QSO: 1 points\r\n"
            "Claimed score: 1 x (1 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = 1");
  // The same score is also kept in g_claimedScore and written as text under kKeyClaimed.
  EXPECT_EQ(module.g_claimedScore, 1);
  EXPECT_EQ(ReadSettingText(SystemEnv().Settings(), kKeyClaimed), "1");
}

// Two contacts are refused (Add returns 0): one for its CW mode and one for its empty number sent.
// Their bands still get rows of zeros. Rows come out 160m, 20m, 15m although the bands were met as
// 15m, 160m, 20m.
TEST_F(Result, BandSeenOnlyThroughRefusedQsosGivesARowOfZeros) {
  Reset(module, 0);
  Qso cw = Station("SM6CDE", "SM", "15m");
  cw.mode = "CW";
  ASSERT_EQ(Add(module, cw), 0);
  Qso noNumber = Station("OH1AB", "OH", "160m");
  noNumber.numberSent.clear();
  ASSERT_EQ(Add(module, noNumber), 0);
  ASSERT_EQ(Add(module, Station("DL1ABC", "DL", "20m")), 1);
  const std::string text = Result0();
  // Only the text before the rates block is compared, so the rate lines do not matter here.
  EXPECT_EQ(text.substr(0, text.find("\r\nHourly")),
            kRunHeader + kColumns +
                "160m\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                "20m\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                "15m\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                "Total\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n");
  // The band list keeps the new order.
  EXPECT_EQ(contest.g_bandList, (Texts{"160m", "20m", "15m"}));
}

// A record with an empty call adds to the Total QSOs column (2) but to neither the band row (1)
// nor the points (1). Its DL prefix gives no DXCC, so the score is 1 x SM 1 = 1.
TEST_F(Result, RecordWithAnEmptyCallCountsOnlyInTheTotalQsos) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("", "DL", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM5AB", "SM", "20m")), 1);
  EXPECT_EQ(Result0(), kRunHeader + kColumns +
                           "20m\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                           "Total\t 2\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                           "\r\n"
                           "Hourly (10min) QSO rate:     1 (6) QSOs/hour\r\n"
                           "Hourly (10min) pts rate:     1 (6) points/hour\r\n"
                           "\r\n"
                           "Last QSO: 1 points\r\n"
                           "Claimed score: 1 x (0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 1 + 0) = 1");
}

// The rates block appears because a record exists, even though none is counted. Every figure in it
// is 0, including "Last QSO: 0 points".
TEST_F(Result, OnlyEmptyCallsGiveAnEmptyRatesBlock) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("", "DL", "20m")), 1);
  EXPECT_EQ(Result0(), kRunHeader + kColumns +
                           "20m\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                           "Total\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                           "\r\n"
                           "Hourly (10min) QSO rate:     0 (0) QSOs/hour\r\n"
                           "Hourly (10min) pts rate:     0 (0) points/hour\r\n"
                           "\r\n"
                           "Last QSO: 0 points\r\n"
                           "Claimed score: 0 x (0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = 0");
}

// OX7AB with prefix OX counts both as a DXCC and in the OX column, so the score is 1 x (1 + 1) =
// 2. The 20m list gets both "OX" and "OX7".
TEST_F(Result, Ox7IsADxccAndAnOxMultiplier) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("OX7AB", "OX", "20m")), 1);
  const std::string text = Result0();
  EXPECT_EQ(text.substr(0, text.find("\r\nHourly")),
            kRunHeader + kColumns +
                "20m\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t 0\t 0\t 0\t 0\r\n"
                "Total\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t 0\t 0\t 0\t 0\r\n");
  EXPECT_EQ(text.substr(text.find("\r\nClaimed")),
            "\r\nClaimed score: 1 x (1 + 0 + 0 + 0 + 0 + 1 + 0 + 0 + 0 + 0) = 2");
  EXPECT_EQ(Multipliers(3), (Texts{"OX", "OX7"}));
}

// The prefix OH0 lands in the OH column and not in DXCC, and the 40m list holds "OH0" alone.
TEST_F(Result, Oh0CountsUnderOhAndIsNoDxcc) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("OH0AB", "OH0", "40m")), 1);
  const std::string text = Result0();
  EXPECT_EQ(text.substr(0, text.find("\r\nHourly")),
            kRunHeader + kColumns +
                "40m\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t 0\t 0\t 0\t 0\t 0\r\n"
                "Total\t 1\t 1\t 0\t 0\t 0\t 0\t 1\t 0\t 0\t 0\t 0\t 0\r\n");
  EXPECT_EQ(Multipliers(2), (Texts{"OH0"}));
}

// On 20m, SM5AA, SM5BB and SM6CC give the areas SM5 and SM6, so the SM column is 2. SM5AA counts
// again on 40m. The empty-call record only raises Total QSOs to 7. PY1AA and PY2AA share the empty
// prefix, giving one DXCC, and that prefix shows as "" in the 40m list. The score is 6 x (1 + 3) =
// 24.
TEST_F(Result, CallAreasAreDistinctPerBand) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM5BB", "SM", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM6CC", "SM", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "40m")), 1);
  ASSERT_EQ(Add(module, Station("", "", "40m")), 1);  // an empty prefix would be a DXCC value
  ASSERT_EQ(Add(module, Station("PY1AA", "", "40m")), 1);
  ASSERT_EQ(Add(module, Station("PY2AA", "", "40m")), 1);
  const std::string text = Result0();
  EXPECT_EQ(text.substr(0, text.find("\r\nHourly")),
            kRunHeader + kColumns +
                "40m\t 3\t 3\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                "20m\t 3\t 3\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 2\t 0\r\n"
                "Total\t 7\t 6\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 3\t 0\r\n");
  EXPECT_EQ(text.substr(text.find("\r\nClaimed")),
            "\r\nClaimed score: 6 x (1 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 3 + 0) = 24");
  EXPECT_EQ(Multipliers(3), (Texts{"SM5", "SM6"}));
  EXPECT_EQ(Multipliers(2), (Texts{"SM5", ""}));
}

// The reference is the last record at 08:10. A first record exactly 10 minutes or exactly 60
// minutes earlier falls outside that window. 599.6 seconds counts as 10 whole minutes and so is
// also outside. A first record later than the reference counts in both windows. The figure in
// brackets is the ten-minute count times 6.
TEST_F(Result, RateWindowsAtTenMinutes) {
  struct Case {
    const char* what;
    COleDateTime first;  // the last record is at 08:10:00, the reference
    const char* rates;
  };
  // m_dt is a day count, so 599.6 / 86400 converts seconds into days before subtracting.
  const double reference = COleDateTime::FromParts(2025, 1, 1, 8, 10).m_dt;
  const Case kCases[] = {
      {"exactly 10 min before", COleDateTime::FromParts(2025, 1, 1, 8, 0),
       "Hourly (10min) QSO rate:     2 (6) QSOs/hour\r\n"
       "Hourly (10min) pts rate:     2 (6) points/hour\r\n"},
      {"9 min 59.6 s before (m = 10)", COleDateTime(reference - 599.6 / 86400.0),
       "Hourly (10min) QSO rate:     2 (6) QSOs/hour\r\n"
       "Hourly (10min) pts rate:     2 (6) points/hour\r\n"},
      {"9 min 59 s before", COleDateTime::FromParts(2025, 1, 1, 8, 0, 1),
       "Hourly (10min) QSO rate:     2 (12) QSOs/hour\r\n"
       "Hourly (10min) pts rate:     2 (12) points/hour\r\n"},
      {"after the reference", COleDateTime::FromParts(2025, 1, 1, 8, 30),
       "Hourly (10min) QSO rate:     2 (12) QSOs/hour\r\n"
       "Hourly (10min) pts rate:     2 (12) points/hour\r\n"},
      {"exactly an hour before", COleDateTime::FromParts(2025, 1, 1, 7, 10),
       "Hourly (10min) QSO rate:     1 (6) QSOs/hour\r\n"
       "Hourly (10min) pts rate:     1 (6) points/hour\r\n"},
  };
  // Every case starts with a reset, and the expected two-QSO rows depend on it starting from an
  // empty list.
  for (const Case& c : kCases) {
    Reset(module, 0);
    Qso first = Station("DL1AA", "DL", "20m");
    first.time = c.first;
    ASSERT_EQ(Add(module, first), 1) << c.what;
    ASSERT_EQ(Add(module, At(Station("DL2BB", "DL", "20m"), 8, 10)), 1) << c.what;
    EXPECT_EQ(Result0(), kRunHeader + kColumns +
                             "20m\t 2\t 2\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                             "Total\t 2\t 2\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                             "\r\n" +
                             c.rates +
                             "\r\n"
                             "Last QSO: 1 points\r\n"
                             "Claimed score: 2 x (1 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = 2")
        << c.what;
  }
}

// The reference is the last record added, not the latest: 08:00 here, so that the two later
// records count in both windows (measured from 10:00, the 08:00 one would count in neither).
TEST_F(Result, ReferenceIsTheLastRecordAdded) {
  // Measured from the 08:00 reference, the 10:00 and 09:55 records lie after it and count in both
  // windows. All three count, giving 3 and 3 x 6 = 18.
  Reset(module, 0);
  ASSERT_EQ(Add(module, At(Station("DL1AA", "DL", "20m"), 10, 0)), 1);
  ASSERT_EQ(Add(module, At(Station("DL2BB", "DL", "40m"), 9, 55)), 1);
  ASSERT_EQ(Add(module, At(Station("DL3CC", "DL", "40m"), 8, 0)), 1);
  const std::string text = Result0();
  EXPECT_NE(text.find("\r\nHourly (10min) QSO rate:     3 (18) QSOs/hour\r\n"
                      "Hourly (10min) pts rate:     3 (18) points/hour\r\n"),
            std::string::npos)
      << text;
}

// Bad dates from the host: a null pointer (a null date), the statuses null and invalid; they
// take part in the rates by their day counts, and nothing is undefined.
TEST_F(Result, BadDatesTakePartInTheRates) {
  Reset(module, 0);
  Qso q = Station("DL1AA", "DL", "20m");
  q.time = ReadDateTime(nullptr);  // what the entry point makes of a null date pointer
  ASSERT_EQ(Add(module, q), 1);
  q = Station("DL2BB", "DL", "20m");
  q.time = COleDateTime(45658.35, COleDateTime::invalid);
  ASSERT_EQ(Add(module, q), 1);
  q = Station("DL3CC", "DL", "20m");
  q.time = COleDateTime(45658.35, COleDateTime::null);
  ASSERT_EQ(Add(module, q), 1);
  const std::string text = Result0();
  // The null pointer's day count 0.0 lies 125 years before the reference (45658.35): outside;
  // the invalid and the null date carry the reference's day count: inside both windows.
  EXPECT_NE(text.find("\r\nHourly (10min) QSO rate:     2 (12) QSOs/hour\r\n"), std::string::npos)
      << text;
}

// Ten DXCC prefixes, three OH areas and five SM areas make 18 multipliers. DL fillers bring the
// QSOs to 50, each worth 1 point, so the score is 50 x 18 = 900. All records are at 08:15, so the
// rates are 50 and 300.
TEST_F(Result, FiftyPointsTimesEighteenMultipliers) {
  Reset(module, 0);
  const char* const kDxcc[] = {"DL", "G", "F", "I", "OK", "SP", "UA", "HA", "YO", "ES"};
  int qsos = 0;
  for (const char* prefix : kDxcc) {
    ASSERT_EQ(Add(module, Station(std::string(prefix) + "1AA", prefix, "20m")), 1);
    ++qsos;
  }
  for (int area = 1; area <= 3; ++area) {
    ASSERT_EQ(Add(module, Station("OH" + std::to_string(area) + "AA", "OH", "20m")), 1);
    ++qsos;
  }
  for (int area = 1; area <= 5; ++area) {
    ASSERT_EQ(Add(module, Station("SM" + std::to_string(area) + "AA", "SM", "20m")), 1);
    ++qsos;
  }
  // The fillers carry prefix DL, which is already counted, so they add QSOs and points but no
  // multiplier.
  for (int i = 0; qsos < 50; ++i, ++qsos) {
    ASSERT_EQ(Add(module, Station("DL" + std::to_string(i) + "ZZ", "DL", "20m")), 1);
  }
  EXPECT_EQ(Result0(), kRunHeader + kColumns +
                           "20m\t 50\t 50\t 10\t 0\t 0\t 0\t 3\t 0\t 0\t 0\t 5\t 0\r\n"
                           "Total\t 50\t 50\t 10\t 0\t 0\t 0\t 3\t 0\t 0\t 0\t 5\t 0\r\n"
                           "\r\n"
                           "Hourly (10min) QSO rate:    50 (300) QSOs/hour\r\n"
                           "Hourly (10min) pts rate:    50 (300) points/hour\r\n"
                           "\r\n"
                           "Last QSO: 1 points\r\n"
                           "Claimed score: 50 x (10 + 0 + 0 + 0 + 3 + 0 + 0 + 0 + 5 + 0) = 900");
  EXPECT_EQ(module.g_claimedScore, 900);
  EXPECT_EQ(ReadSettingText(SystemEnv().Settings(), kKeyClaimed), "900");
}

// Each list keeps its entries in the order the records were met. DL2AA adds nothing, because "DL"
// is already there on 20m. Index 0 stays empty because no record uses that band.
TEST_F(Result, WorkedMultiplierListsPerBand) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "20m")), 1);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "80m")), 1);
  ASSERT_EQ(Add(module, Station("OX3AA", "OX", "80m")), 1);
  ASSERT_EQ(Add(module, Station("DL2AA", "DL", "20m")), 1);
  ASSERT_EQ(Add(module, Station("LA9AA", "LA", "20m")), 1);
  Result0();
  EXPECT_EQ(Multipliers(0), Texts{});
  EXPECT_EQ(Multipliers(1), (Texts{"SM5", "OX", "OX3"}));
  EXPECT_EQ(Multipliers(3), (Texts{"SM5", "DL", "LA9"}));
  // A second call rebuilds them rather than appending.
  Result0();
  EXPECT_EQ(Multipliers(3), (Texts{"SM5", "DL", "LA9"}));
}

// The lists of contest bands without a row are left as they are (the report empties the list of
// each band it makes a row for, and only those).
TEST_F(Result, ListOfABandWithoutRowIsLeftAlone) {
  {
    // Two lists are seeded before the reset. The 20m list at index 3 gets a row and is rebuilt;
    // the one at index 5 gets no row and keeps "earlier".
    const ModuleLockGuard lock(g_moduleLock);
    contest.g_bandMultipliers[5] = {"earlier"};
    contest.g_bandMultipliers[3] = {"earlier"};
  }
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  Result0();
  EXPECT_EQ(Multipliers(3), Texts{"DL"});
  EXPECT_EQ(Multipliers(5), Texts{"earlier"});
}

// 6m is outside the contest bands but still gets a row and adds to the totals. DXCC counts once
// per band, DL on 6m and on 20m, so the score is 3 x (2 + 1) = 9. Only the 20m list changes.
TEST_F(Result, BandOutsideTheContestBandsCountsButFillsNoList) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "6m")), 1);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "6m")), 1);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  const std::string text = Result0();
  EXPECT_EQ(text.substr(0, text.find("\r\nHourly")),
            kRunHeader + kColumns +
                "20m\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                "6m\t 2\t 2\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                "Total\t 3\t 3\t 2\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n");
  EXPECT_EQ(text.substr(text.find("\r\nClaimed")),
            "\r\nClaimed score: 3 x (2 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 1 + 0) = 9");
  // Every contest band list except index 3 must be empty.
  for (int k = 0; k < kContestBandCount; ++k) {
    EXPECT_EQ(Multipliers(k), k == 3 ? Texts{"DL"} : Texts{}) << kContestBands[k];
  }
}

// 50 000 distinct prefixes on one band: 50 000 x 50 000 is beyond int32 and wraps to its low
// 32 bits, in the text, the settings key and module.g_claimedScore alike.
TEST_F(Result, ScoreBeyondInt32Wraps) {
  {
    // The records go straight into g_qsoList under the lock, skipping Add. No reset runs, so the
    // band list and the export flag are set by hand below.
    const ModuleLockGuard lock(g_moduleLock);
    // Each record has its own prefix, so each one is a DXCC. 50000 x 50000 = 2500000000, and
    // subtracting 2^32 gives -1794967296. 6 x 50000 = 300000 still fits.
    for (int i = 0; i < 50000; ++i) {
      CInfo r;
      const std::string number = std::to_string(i);
      r.m_call = std::string("C").append(number);
      r.m_prefix = std::string("P").append(number);
      r.m_band = "20m";
      r.m_mode = "RTTY";
      contest.g_qsoList.Add(r);
    }
  }
  contest.g_bandList = {"20m"};
  contest.g_exportFlag = 0;
  const std::string text = Result0();
  EXPECT_EQ(text.substr(text.find("Total")),
            "Total\t 50000\t 50000\t 50000\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
            "\r\n"
            "Hourly (10min) QSO rate: 50000 (300000) QSOs/hour\r\n"
            "Hourly (10min) pts rate: 50000 (300000) points/hour\r\n"
            "\r\n"
            "Last QSO: 1 points\r\n"
            "Claimed score: 50000 x (50000 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0) = -1794967296");
  EXPECT_EQ(module.g_claimedScore, -1794967296);
  EXPECT_EQ(ReadSettingText(SystemEnv().Settings(), kKeyClaimed), "-1794967296");
}

TEST_F(Result, TextStaysValidUntilTheNextCall) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  // `first` points into the module's own text and is not a copy; it has to stay readable through
  // the Add and CheckCall calls below.
  const char* first = module.GetResult(nullptr).c_str();
  const std::string copy = first;
  ASSERT_EQ(Add(module, Station("DL2AA", "DL", "40m")), 1);
  char previous[100];
  engine_test::Check check;
  check.call = "SM5AA";
  check.areaSource = "SM5AA";
  check.prefix = "SM";
  // CheckCall writes its answer into `previous` and must leave the result text alone, so `first`
  // still matches `copy`.
  engine_test::CheckCall(module, check, previous);
  EXPECT_EQ(std::string(first), copy);
  // GetResult hands back g_resultText itself, and the new call rebuilds it with the 40m record, so
  // it no longer equals `copy`.
  EXPECT_EQ(module.GetResult(nullptr).c_str(), module.g_resultText.c_str());
  EXPECT_NE(std::string(module.g_resultText), copy);
}

// In a live run GetResult leaves the caller's integer untouched and opens no box.
TEST_F(Result, LiveModeLeavesTheIntegerAndShowsNoMessage) {
  Reset(module, 0);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  int exported = 1234;
  module.GetResult(&exported);
  EXPECT_EQ(exported, 1234);
  EXPECT_TRUE(m_ui.messages.empty());
}

// An export run prints no rates block, even with records. It shows one box without holding the
// module lock and sets the integer to -1 only after the box returns.
TEST_F(Result, ExportRun) {
  Reset(module, 1);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  ASSERT_EQ(Add(module, Station("SM5AA", "SM", "40m")), 1);
  int exported = 1234;
  m_ui.exportedWhenShown = &exported;
  const std::string text = Result0(&exported);
  EXPECT_EQ(text, kRunHeader + kColumns +
                      "40m\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                      "20m\t 1\t 1\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n"
                      "Total\t 2\t 2\t 1\t 0\t 0\t 0\t 0\t 0\t 0\t 0\t 1\t 0\r\n"
                      "\r\n"
                      "Claimed score: 2 x (1 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 1 + 0) = 4");
  EXPECT_EQ(exported, -1);
  ASSERT_EQ(m_ui.messages.size(), 1u);
  const FakeUi::Message& shown = m_ui.messages[0];
  EXPECT_EQ(shown.title, "Output");
  EXPECT_EQ(shown.flags, 0x40u);
  EXPECT_TRUE(shown.lockFree);
  EXPECT_EQ(shown.exported, 1234);  // -1 only once the box is closed
  // The box shows what the writer returned; the writer announces the same file each time.
  EXPECT_EQ(shown.text, "File produced: SM5ABC.cbr");
  // Every call of an export run shows the box and sets -1 again.
  exported = 7;
  Result0(&exported);
  EXPECT_EQ(exported, -1);
  EXPECT_EQ(m_ui.messages.size(), 2u);
}

// Every record gets a QSO line in list order, counted in a row or not; only the mode text
// "RTTY" byte for byte is "RY".
TEST_F(Result, ExportRunWritesALinePerRecordWithItsMode) {
  Reset(module, 1);
  CInfo counted, uncounted, otherMode;
  counted.m_call = "OH2A";
  counted.m_band = "20m";
  counted.m_mode = "RTTY";
  counted.m_freqKHz = 14085;
  counted.m_exchSent = "001 ANNA";
  counted.m_exchRcvd = "017 PEKKA";
  counted.m_time = COleDateTime::FromParts(2025, 1, 1, 8, 15, 0);
  uncounted.m_band = "6m";
  uncounted.m_mode = "rtty";
  otherMode.m_call = "DL1A";
  otherMode.m_band = "20m";
  otherMode.m_mode = "RTTY ";
  {
    const ModuleLockGuard lock(g_moduleLock);
    // The records go straight into the list under the lock, skipping Add, so its refusal rules do
    // not apply.
    for (const CInfo* r : {&counted, &uncounted, &otherMode}) contest.g_qsoList.Add(*r);
  }
  Result0();
  ASSERT_EQ(m_ui.messages.size(), 1u);
  const std::string& shown = m_ui.messages[0].text;
  const std::string prefix = "File produced: ";
  // rfind with position 0 checks that the text starts with the prefix. The rest of the text is the
  // file name, opened relative to the working directory.
  ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
  std::ifstream in(shown.substr(prefix.size()), std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  const std::string lines[] = {
      "QSO: 14085 RY 2025-01-01 0815 SM5ABC        599 001 ANNA   OH2A        599 017 PEKKA\r\n",
      // an empty sent exchange (5), the three blanks, an empty call (10), the two blanks
      "QSO:     0 ?? 1899-12-30 0000 SM5ABC        599 " + std::string(5 + 3 + 10 + 2, ' ') +
          "599 \r\n",
      "QSO:     0 ?? 1899-12-30 0000 SM5ABC        599         DL1A        599 \r\n"};
  // Each search starts where the previous line ended, so the three lines must appear in this
  // order.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = file.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in\n" << file;
    if (found != std::string::npos) at = found + line.size();
  }
}

// A large result goes to the file in pieces: every record's line once, in list order, between
// the header and the closing line, and a second result writes the same file again.
TEST_F(Result, ExportRunOfALargeListWritesEveryLineOnceInOrder) {
  Reset(module, 1);
  // 3000 records run through two results. Each one's line is checked in list order from the first
  // "QSO: " to the closing line.
  constexpr int kRecords = 3000;  // about 260 KB of QSO lines
  {
    const ModuleLockGuard lock(g_moduleLock);
    CInfo r;
    r.m_band = "20m";
    r.m_mode = "RTTY";
    for (int i = 0; i < kRecords; ++i) {
      r.m_call = "SM" + std::to_string(i);
      contest.g_qsoList.Add(r);
    }
  }
  std::string first;
  for (int result = 0; result < 2; ++result) {
    Result0();
    std::ifstream in("SM5ABC.cbr", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    std::size_t at = file.find("QSO: ");
    ASSERT_NE(at, std::string::npos);
    for (int i = 0; i < kRecords; ++i) {
      ASSERT_EQ(file.compare(at, 5, "QSO: "), 0) << i;
      const std::size_t end = file.find("\r\n", at);
      // The trailing space stops, for example, "SM1" from matching inside "SM10".
      const std::string call = "SM" + std::to_string(i) + " ";
      ASSERT_NE(file.substr(at, end - at).find(call), std::string::npos) << i;
      at = end + 2;
    }
    // Nothing but the closing line may follow the last QSO line.
    EXPECT_EQ(file.substr(at), "END-OF-LOG:\r\n");
    if (result == 0) first = file;
    // The second file equals the first, so the file is written afresh on each result, not added
    // to.
    EXPECT_EQ(file, first);
  }
}

// A null integer pointer still gets the box in an export run.
TEST_F(Result, ExportRunWithANullArgument) {
  Reset(module, 1);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  Result0(nullptr);
  EXPECT_EQ(m_ui.messages.size(), 1u);
}

// The host link comes last, after the message box, in both modes; only while
// module.g_bHostModeSent is 0, and without the module lock.
TEST_F(Result, HostLinkLastWhileTheModeCommandsAreNotSent) {
  Reset(module, 1);
  ASSERT_EQ(Add(module, Station("DL1AA", "DL", "20m")), 1);
  // With the flag cleared, the link runs after the box: connect, two mode commands, disconnect.
  // The flag is then set, so the second result only shows the box.
  module.g_bHostModeSent = 0;
  Result0();
  EXPECT_EQ(m_events.log,
            (Texts{"message", "connect", "<MODE:RTTY>", "<BAUDRATE:45.45>", "disconnect"}));
  EXPECT_TRUE(m_host.lockFree);
  EXPECT_EQ(module.g_bHostModeSent, 1);
  m_events.log.clear();
  Result0();
  EXPECT_EQ(m_events.log, Texts{"message"});

  // A live run gives the same sequence without the box, and again only once.
  Reset(module, 0);
  module.g_bHostModeSent = 0;
  m_events.log.clear();
  Result0();
  EXPECT_EQ(m_events.log, (Texts{"connect", "<MODE:RTTY>", "<BAUDRATE:45.45>", "disconnect"}));
  m_events.log.clear();
  Result0();
  EXPECT_TRUE(m_events.log.empty());
}

// The window's thread reads the lists under the lock while results are built: it sees a
// whole list, the old or the new, never one half filled.
TEST_F(Result, WindowThreadNeverSeesAHalfBuiltList) {
  // SM0AA to SM9AA give ten areas, SM0 to SM9, in the 20m list.
  Reset(module, 0);
  Texts expected;
  for (int area = 0; area <= 9; ++area) {
    ASSERT_EQ(Add(module, Station("SM" + std::to_string(area) + "AA", "SM", "20m")), 1);
    expected.push_back("SM" + std::to_string(area));
  }
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  // Copies the 20m list under the lock in a loop. An empty copy is allowed, since the list is
  // empty until the first result. Any other copy that is not the full expected list counts as
  // torn.
  std::thread reader([&] {
    while (!stop) {
      Texts seen;
      {
        const ModuleLockGuard lock(g_moduleLock);
        seen = contest.g_bandMultipliers[3];
      }
      if (!seen.empty() && seen != expected) ++torn;
    }
  });
  // 300 results rebuild the same list while the reader thread keeps copying it.
  for (int i = 0; i < 300; ++i) Result0();
  stop = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Multipliers(3), expected);
}

}  // namespace
