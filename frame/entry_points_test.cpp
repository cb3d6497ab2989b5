// The ten entry points as the host calls them: the translation of their arguments (null texts
// and dates included) onto the module, and the barrier that keeps every failure inside.
#include "frame/entry_points.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "engine/engine_test_support.h"
#include "frame/host_calls.h"
#include "frame/module_objects.h"
#include "platform/test_work_directory.h"

// A fault-injecting allocator for this test program: while armed, the allocation numbered
// g_failAt (counted from arming) throws std::bad_alloc, as exhausted memory does.
namespace {
std::atomic<bool> g_armed{false};
std::atomic<long> g_allocations{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failed{false};

void* Allocate(std::size_t size) {
  if (g_armed.load() && g_allocations.fetch_add(1) == g_failAt.load()) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine_test::kOutSize;
using engine_test::kUntouched;
using engine_test::OutBuffer;

// The module of the entry points, emptied for each test, in a folder of its own.
class EntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStats0(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr,
                nullptr);
    TheModule().g_strMyName = "ANNA";
  }
  void TearDown() override { TheModule().g_strMyName.clear(); }

  TestWorkDirectory m_directory;
  CContest& contest = TheModule().Contest();
};

TEST(SetInfo, OneSetWithTwoExchangeFields) {
  EXPECT_EQ(GetNumberOfSets(), 1);
  EXPECT_EQ(StatsGetExchgCount0(nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(StatsGetExchgCount0("a", "b", "c"), 2);
}

TEST(SetInfo, OnlySetZeroHasAName) {
  EXPECT_STREQ(GetSetName(0), "SKOLP-NY-RTTY (C)");
  for (int set : {1, -1, 2, 1000, INT32_MIN, INT32_MAX}) {
    const char* name = GetSetName(set);
    ASSERT_NE(name, nullptr) << set;
    EXPECT_STREQ(name, "") << set;
  }
}

TEST_F(EntryPoints, NullTextsReadAsEmptyAndANullDateAsNull) {
  EXPECT_EQ(AddData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr,
                     nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(TestWorkDirectory::Bytes("err.txt"),
            "QSO:  0" + std::string(16, ' ') + "   NO TX or RX NUMBER ||!\r\n");
  EXPECT_EQ(contest.g_bandList, std::vector<std::string>{""});
  EXPECT_EQ(RemoveData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0,
                        nullptr, nullptr, nullptr, nullptr, nullptr),
            0);

  // Only what a stored QSO needs, the rest null: accepted, with a null time.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(AddData0(nullptr, "SM5A", nullptr, nullptr, nullptr, nullptr, 0, 14080000, "RTTY",
                       nullptr, nullptr, "001", "005", nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, "SM", 0, 0, 0, 0.0, 0.0,
                       nullptr, nullptr, nullptr, "20m", nullptr),
              1);
  }
  ASSERT_EQ(contest.g_qsoList.GetCount(), 1u) << "two null dates are the same date";
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_time.GetStatus(), COleDateTime::null);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_exchSent, "001 ANNA");
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_area[kSM], CInfo::kAreaNotSet);

  OutBuffer out, never;
  EXPECT_EQ(CheckCallFunc0(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           out.bytes, never.bytes),
            1);
  EXPECT_TRUE(out.Untouched());
  // A null band with a second band given makes no mismatch test.
  EXPECT_EQ(CheckCallFunc0(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, "DL", 0, 0, 0, 0.0, 0.0, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, "40m", out.bytes,
                           never.bytes),
            2);
  EXPECT_STREQ(out.bytes, "");
  EXPECT_TRUE(never.Untouched()) << "the last buffer is the host's, never written";
  EXPECT_EQ(StatsIsValidExchg0(nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 0);
}

TEST_F(EntryPoints, ANullResetReadsItsTextsAsEmpty) {
  COleDateTime start = COleDateTime::FromParts(2013, 1, 1);
  EXPECT_EQ(ResetStats0(nullptr, 0, "SM5ABC", &start, &start, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0,
                        nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(contest.g_contestant, "SM5ABC");
  TheModule().g_strMyName.clear();
  EXPECT_EQ(ResetStats0(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0,
                        nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(contest.g_contestant, "");
  EXPECT_EQ(contest.g_startText, "");
  EXPECT_EQ(contest.g_strContestYear, "");
  EXPECT_EQ(contest.g_endText, "");
  EXPECT_EQ(TheModule().g_strMyName, "");
}

// Every allocation of each entry point's work fails in turn, the first one first: the host
// always gets an answer (never an exception), and it is the answer of a failed call, or the
// answer of a call that did its work. The work runs on a module of the test's own, whose
// dialogs and message boxes return at once.
TEST(EntryPointBarrier, ExhaustedMemoryInsideGivesTheAnswerOfAFailedCall) {
  TestWorkDirectory directory;
  CModule module({SystemEnv(), NoHostLink(), NoModuleUi(), NoMultiplierWindow()});
  const std::string call(200, 'K');  // long texts, so that copies of them allocate
  const std::string exchange = "017 " + std::string(200, 'P');
  COleDateTime start = COleDateTime::FromParts(2013, 1, 1, 8, 0);
  const host_calls::HostQso qso{"SM5ABC", call.c_str(), &start, 14085000, "RTTY", "599", "599",
                                "001",    exchange.c_str(), call.c_str(), "SM", "EU", "20m"};
  struct Case {
    const char* entry;
    std::function<bool()> answersAsFailed;  // runs the call; true for a failed call's answer
  };
  char out[kOutSize];
  const Case kCases[] = {
      {"AddData0", [&] { return host_calls::AddData0(module, qso) == 0; }},
      // Removing may also succeed: the list's compaction does without memory when it must.
      {"RemoveData0",
       [&] {
         const std::size_t before = module.Contest().g_qsoList.GetCount();
         const int answer = host_calls::RemoveData0(module, qso);
         return module.Contest().g_qsoList.GetCount() == before - static_cast<std::size_t>(answer);
       }},
      {"CheckCall0",
       [&] {
         std::memset(out, kUntouched, sizeof out);
         const int answer =
             host_calls::CheckCall0(module, call.c_str(), call.c_str(), "SM", "20m", "20m", out);
         return answer == 1 && out[0] == kUntouched;
       }},
      {"ResetStats0",
       [&] {
         return host_calls::ResetStats0(module, 1, call.c_str(), &start, &start, "ANNA") == 1;
       }},
      {"GetResult0",
       [&] {
         int exported = 0;
         const char* text = host_calls::GetResult0(module, &exported);
         return text == module.g_resultText.c_str() && exported == 0;
       }},
      {"SetupSet0",
       [&] {
         host_calls::SetupSet0(module);
         return true;
       }},
  };
  for (const Case& c : kCases) {
    for (long failAt = 0;; ++failAt) {
      ASSERT_EQ(host_calls::AddData0(module, qso), 1) << c.entry << ": a QSO to work on";
      g_allocations = 0;
      g_failAt = failAt;
      g_failed = false;
      g_armed = true;
      const bool asFailed = c.answersAsFailed();
      g_armed = false;
      if (!g_failed) break;  // the call made fewer allocations: every one has failed once
      EXPECT_TRUE(asFailed) << c.entry << " with allocation " << failAt << " failing";
      ASSERT_LT(failAt, 10000) << c.entry;
    }
  }
}

// The QSO list takes its records in blocks, and the QSO that opens a block needs memory the
// others do not. Every allocation of every AddData0 fails once, over three blocks' worth of
// QSOs: a failed call leaves the list as it was, and at the end every QSO is there, in order.
TEST(EntryPointBarrier, ExhaustedMemoryWhileTheListGrowsLeavesItWhole) {
  TestWorkDirectory directory;
  CModule module({SystemEnv(), NoHostLink(), NoModuleUi(), NoMultiplierWindow()});
  COleDateTime time = COleDateTime::FromParts(2013, 1, 1, 8, 0);
  const auto callOf = [](std::size_t i) {
    return "SM" + std::to_string(i % 8) + "X" + std::to_string(i);
  };
  const CQsoList& list = module.Contest().g_qsoList;
  constexpr std::size_t kQsos = 2500;
  for (std::size_t i = 0; i < kQsos; ++i) {
    const std::string call = callOf(i);
    const host_calls::HostQso qso{"SM5ABC", call.c_str(), &time, 14085000, "RTTY", "599", "599",
                                  "001", "017 PEKKA", call.c_str(), "SM", "EU", "20m"};
    for (long failAt = 0;; ++failAt) {
      g_allocations = 0;
      g_failAt = failAt;
      g_failed = false;
      g_armed = true;
      const int answer = host_calls::AddData0(module, qso);
      g_armed = false;
      if (!g_failed) {
        ASSERT_EQ(answer, 1) << call;
        break;
      }
      ASSERT_EQ(answer, 0) << call << " with allocation " << failAt << " failing";
      ASSERT_EQ(list.GetCount(), i) << call << " with allocation " << failAt << " failing";
    }
  }
  ASSERT_EQ(list.GetCount(), kQsos);
  for (std::size_t i = 0; i < kQsos; ++i) {
    ASSERT_EQ(list.GetAt(i).m_call, callOf(i));
    ASSERT_TRUE(list.HasCallOnBand(callOf(i), "20m")) << callOf(i);
  }
}


}  // namespace
