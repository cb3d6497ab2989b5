// Load: a long contest through Stats.dll with the Multiplier window open and refreshing. The
// host feeds 20 000 QSOs with AddData0, checks 50 000 calls as the operator types them
// (each check re-arms the window's refresh timer) and asks for the result 200 times; now and
// then the operator pauses and the window refreshes, asking the host for its frequency and the
// typed call. Every answer, every result text and err.txt must be those of the same run with
// the window closed; then the module is unloaded with the window open. Nothing may crash or
// hang: every wait has a timeout.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "automation_host.h"
#include "message_pump.h"
#include "multiplier_windows.h"
#include "platform/test_work_directory.h"
#include "stats_module.h"

namespace {

using Texts = std::vector<std::string>;

constexpr int kQsos = 20000;
constexpr int kQsosPerResult = kQsos / 200;
constexpr int kQsosPerPause = 2000;
constexpr DWORD kWaitMs = 5000;

// The settings of the two runs: the Multiplier setting on in both; "Start" 1 makes the reset
// open no window, so that everything else (the settings read, err.txt started afresh) is the
// same.
const char kWindowSettings[] = "[Settings]\r\nMultiplier=1\r\n";
const char kNoWindowSettings[] = "[Settings]\r\nMultiplier=1\r\nStart=1\r\n";

struct Band {
  const char* name;
  unsigned int hz;
};
const Band kBands[] = {{"160m", 1835000}, {"80m", 3580000},  {"40m", 7040000},
                       {"20m", 14080000}, {"15m", 21080000}, {"10m", 28080000}};

struct Country {
  const char* prefix;    // the DXCC prefix the host hands over
  const char* callHead;  // how its calls begin
  const char* continent;
};
const Country kCountries[] = {
    {"SM", "SM", "EU"}, {"OH", "OH", "EU"}, {"OH0", "OH0", "EU"}, {"LA", "LA", "EU"},
    {"OZ", "OZ", "EU"}, {"TF", "TF", "EU"}, {"JW", "JW", "EU"},   {"OY", "OY", "EU"},
    {"OX", "OX", "NA"}, {"JX", "JX", "EU"}, {"DL", "DL", "EU"},   {"G", "G", "EU"},
    {"I", "I", "EU"},   {"UA", "UA", "EU"}, {"K", "K", "NA"},     {"JA", "JA", "AS"},
    {"VK", "VK", "OC"}, {"9A", "9A", "EU"}, {"SP", "SP", "EU"},   {"HA", "HA", "EU"}};

// One QSO of the evening, the same for a given index in every run.
struct Qso {
  std::string call, prefix, continent, mode, sent, rcvd;
  Band band;
  COleDateTime time;
};

Qso MakeQso(int i) {
  // A small linear congruential generator seeded by the index: varied, and repeatable.
  std::uint32_t r = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
  const auto next = [&r](std::uint32_t range) {
    r = r * 1664525u + 1013904223u;
    return (r >> 8) % range;
  };
  const Country& country = kCountries[next(std::size(kCountries))];
  Qso q;
  // About 6 000 distinct calls, so that the same station comes back on other bands and as a
  // dupe.
  const std::uint32_t station = next(300);
  q.call = std::string(country.callHead) + static_cast<char>('0' + station % 10) +
           static_cast<char>('A' + station / 10 % 26) + static_cast<char>('A' + station % 26);
  if (station % 7 == 0) q.call += "/P";
  q.prefix = country.prefix;
  q.continent = country.continent;
  q.band = kBands[next(std::size(kBands))];
  q.mode = i % 50 == 49 ? "CW" : "RTTY";
  char sent[8];
  std::snprintf(sent, sizeof sent, "%03d", i % 1000);
  q.sent = sent;
  q.rcvd = i % 97 == 96 ? "" : std::to_string(next(900) + 1) + " OP" + std::to_string(station);
  const int seconds = i * 8;  // the whole contest, 44 hours
  q.time = COleDateTime::FromParts(2013, 1, 1 + seconds / 86400, seconds / 3600 % 24,
                                   seconds / 60 % 60, seconds % 60);
  return q;
}

struct Outcome {
  Texts answers;  // every AddData0 and CheckCall0 answer, in order
  Texts results;  // every result text
  std::string errTxt;
  int refreshesWaitedFor = 0;
  int refreshesMissed = 0;
  int refreshes = 0;
  int protocolErrors = 0;
  std::size_t windowsAtEnd = 0;
  ULONGLONG feedMs = 0;
  ULONGLONG unloadMs = 0;
  bool moduleGone = false;
  std::size_t windowsAfterUnload = 0;
};

// The host's thread for one run: the simulated automation object, the module, the session.
class Evening {
 public:
  explicit Evening(bool window) : m_window(window) {}

  Outcome Run() {
    Outcome out;
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    EXPECT_TRUE(RegisterHostProgId());
    ComPtr<SimulatedHost> host = SimulatedHost::Create();
    host->SetFrequency(14080000.0);
    host->SetEnteredCall("");
    host->SetOnCall([&out](DISPID member) {
      if (member == SimulatedHost::kEnteredCall) ++out.refreshes;
    });
    {
      RunningHost running(*host.get());
      EXPECT_TRUE(running.IsRunning());
      TestWorkDirectory directory;
      TestWorkDirectory::Put("Plugins/SKOLP-NY.ini",
                             m_window ? kWindowSettings : kNoWindowSettings);
      auto module = std::make_unique<StatsModule>(ProgramDirectory() + "Stats.dll");
      EXPECT_TRUE(module->IsLoaded()) << module->Error();
      if (module->IsLoaded()) {
        const ULONGLONG start = GetTickCount64();
        Feed(*module, *host.get(), out);
        out.feedMs = GetTickCount64() - start;
        out.errTxt = TestWorkDirectory::Bytes("err.txt").value_or("(missing)");
        out.windowsAtEnd = MultiplierWindows().size();
        const ULONGLONG unloadStart = GetTickCount64();
        module.reset();
        out.unloadMs = GetTickCount64() - unloadStart;
        PumpFor(30);  // the window's thread may still be on its way out
        out.moduleGone = GetModuleHandleA("Stats.dll") == nullptr;
        out.windowsAfterUnload = MultiplierWindows().size();
      }
    }
    out.protocolErrors = host->ProtocolErrors();
    host.Reset();
    CoUninitialize();
    return out;
  }

 private:
  void Feed(StatsModule& m, SimulatedHost& host, Outcome& out) {
    COleDateTime start = COleDateTime::FromParts(2013, 1, 1);
    COleDateTime end = COleDateTime::FromParts(2013, 1, 2);
    m.ResetStats0("", 0, "SM5XYZ", &start, &end, "ANNA", "", "", "", "", "", "", "", "", "", 0, 0,
                  0, 0.0, 0.0, "", "", "");
    if (m_window) {
      EXPECT_TRUE(PumpUntil([] { return MultiplierWindows().size() == 1; }, kWaitMs));
    }
    for (int i = 0; i < kQsos; ++i) {
      const Qso q = MakeQso(i);
      // Two or three keystrokes' worth of call checks, the last with the whole call.
      const int keystrokes = 2 + i % 2;
      for (int k = 1; k <= keystrokes; ++k) {
        const std::string typed = k == keystrokes ? q.call : q.call.substr(0, 2 + k);
        char previous[100] = {};
        const int answer = m.CheckCall0(typed.c_str(), 0, 0, "RTTY", "", "", "", "", "", "", "", "",
                                        typed.c_str(), q.prefix.c_str(), 0, 0, 0, 0.0, 0.0, "", "",
                                        "", "", "", q.band.name, nullptr, previous, nullptr);
        out.answers.push_back(std::to_string(answer) + " " + previous);
      }
      COleDateTime time = q.time;
      const int added =
          m.AddData0("SM5XYZ", q.call.c_str(), &time, nullptr, nullptr, nullptr, 0, q.band.hz,
                     q.mode.c_str(), "599", "599", q.sent.c_str(), q.rcvd.c_str(), "", "", "", "",
                     "", "", "", "", q.call.c_str(), q.prefix.c_str(), 0, 0, 0, 0.0, 0.0, "",
                     q.continent.c_str(), "", q.band.name, "");
      out.answers.push_back(std::to_string(added));
      if ((i + 1) % kQsosPerResult == 0) out.results.push_back(m.GetResult0(nullptr));
      // Between QSOs the host's thread serves what is waiting: the window's calls to the host.
      PumpFor(0);
      if ((i + 1) % kQsosPerPause == 0) Pause(host, q, i / kQsosPerPause, out);
    }
  }

  // The operator stops typing: the window refreshes 300 ms after the last call check. The
  // host is moved to the band of the last QSO, and every other pause a logged call is typed.
  void Pause(SimulatedHost& host, const Qso& last, int pause, Outcome& out) {
    host.SetFrequency(last.band.hz + 500.0 * pause);
    host.SetEnteredCall(pause % 2 == 0 ? last.call : "");
    const int before = out.refreshes;
    if (!m_window) {
      PumpFor(400);
      return;
    }
    ++out.refreshesWaitedFor;
    if (!PumpUntil([&] { return out.refreshes > before; }, kWaitMs)) ++out.refreshesMissed;
    PumpFor(50);
  }

  bool m_window;
};

// The first difference of two long lists, as a message; empty when they are equal.
std::string FirstDifference(const Texts& a, const Texts& b) {
  if (a.size() != b.size()) {
    return std::to_string(a.size()) + " against " + std::to_string(b.size()) + " entries";
  }
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin());
  if (mismatch.first == a.end()) return {};
  return "entry " + std::to_string(mismatch.first - a.begin()) + ": \"" + *mismatch.first +
         "\" against \"" + *mismatch.second + "\"";
}

TEST(MultiplierWindowLoad, AnEveningOfContestGivesTheAnswersOfTheSameRunWithoutAWindow) {
  const Outcome closed = Evening(/*window=*/false).Run();
  const Outcome open = Evening(/*window=*/true).Run();

  ASSERT_EQ(closed.answers.size(), 70000u);  // 50 000 call checks and 20 000 QSOs
  ASSERT_EQ(closed.results.size(), 200u);
  EXPECT_EQ(closed.windowsAtEnd, 0u);
  EXPECT_EQ(FirstDifference(open.answers, closed.answers), "");
  EXPECT_EQ(FirstDifference(open.results, closed.results), "");
  EXPECT_EQ(open.results.back(), closed.results.back());
  EXPECT_EQ(open.errTxt, closed.errTxt);

  // The window was open throughout and refreshed at every pause.
  EXPECT_EQ(open.windowsAtEnd, 1u);
  EXPECT_EQ(open.refreshesWaitedFor, kQsos / kQsosPerPause);
  EXPECT_EQ(open.refreshesMissed, 0);
  EXPECT_EQ(open.protocolErrors, 0);

  // Unloaded with the window open: closed first, in bounded time.
  EXPECT_LT(open.unloadMs, 1500u);
  EXPECT_TRUE(open.moduleGone);
  EXPECT_EQ(open.windowsAfterUnload, 0u);
  EXPECT_TRUE(closed.moduleGone);

  std::printf(
      "feed (ms): window open %llu, closed %llu; refreshes %d; unload with the window open %llu "
      "ms\n",
      open.feedMs, closed.feedMs, open.refreshes, open.unloadMs);
}

}  // namespace
