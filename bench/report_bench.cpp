// GetResult0 at log sizes of 1 000, 10 000 and 100 000 QSOs, in a live run (rates included):
// its cost must grow linearly with the log (one pass over the QSO list, hash-set membership),
// so the time at 100 000 is about ten times the time at 10 000. The logs look like a
// contest's, as in engine_bench.cpp: many entities with a Scandinavian share, six bands, the
// QSOs an hour apart at most from the last one, a few refused.
//
// Part of skolp_bench; its main (engine_bench.cpp) runs it in a temporary directory, where
// the result writes its "Claimed" key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "frame/entry_points.h"
#include "platform/module_lock.h"

namespace {

struct Entity {
  const char* prefix;
  const char* callPrefix;
  int weight;
};

constexpr Entity kEntities[] = {
    {"SM", "SM", 140}, {"OH", "OH", 90}, {"LA", "LA", 60},   {"OZ", "OZ", 50}, {"DL", "DL", 110},
    {"UA", "UA", 80},  {"SP", "SP", 40}, {"G", "G", 35},     {"I", "I", 35},   {"F", "F", 30},
    {"OK", "OK", 30},  {"YO", "YO", 20}, {"HA", "HA", 20},   {"UR", "UR", 30}, {"ES", "ES", 15},
    {"YL", "YL", 12},  {"LY", "LY", 12}, {"K", "W", 45},     {"K", "K", 25},   {"JA", "JA", 15},
    {"VE", "VE", 8},   {"EA", "EA", 20}, {"S5", "S5", 8},    {"9A", "9A", 8},  {"PA", "PA", 15},
    {"ON", "ON", 10},  {"TF", "TF", 5},  {"OH0", "OH0", 3},  {"OY", "OY", 3},  {"OX", "OX", 2},
    {"JW", "JW", 1},   {"JX", "JX", 1},  {"UA9", "UA9", 12}, {"ZS", "ZS", 2},  {"LU", "LU", 2},
};

constexpr const char* kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
constexpr int kBandWeights[] = {5, 20, 25, 30, 12, 8};
constexpr unsigned int kBandStartsHz[] = {1800000, 3570000, 7035000, 14070000, 21070000, 28070000};
constexpr const char* kNames[] = {"ANNA", "BO", "PEKKA", "OLE", "HANS", "JAN", "IVAN", "TOM"};

// Logs n QSOs through AddData0 after emptying the tables: about n / 3 stations, each worked on
// the bands it happens to be heard on, spread over the three hours of the contest.
void FeedContestLog(std::size_t n, unsigned seed) {
  {
    const ModuleLockGuard lock(g_moduleLock);
    g_qsoList.RemoveAll();
  }
  g_bandList.clear();
  std::mt19937 random(seed);
  std::vector<int> weights;
  for (const Entity& e : kEntities) weights.push_back(e.weight);
  std::discrete_distribution<std::size_t> entityOf(weights.begin(), weights.end());
  std::discrete_distribution<std::size_t> bandOf(std::begin(kBandWeights), std::end(kBandWeights));

  struct Station {
    std::string call;
    const Entity* entity;
  };
  std::vector<Station> stations;
  for (std::size_t i = 0; i < std::max<std::size_t>(n / 3, 1); ++i) {
    const Entity& e = kEntities[entityOf(random)];
    std::string call = e.callPrefix;
    if (call.back() < '0' || call.back() > '9') call += static_cast<char>('0' + random() % 10);
    const int letters = 2 + static_cast<int>(random() % 2);
    for (int k = 0; k < letters; ++k) call += static_cast<char>('A' + random() % 26);
    stations.push_back({call, &e});
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Station& s = stations[random() % stations.size()];
    const std::size_t band = bandOf(random);
    char number[8];
    std::snprintf(number, sizeof number, "%03zu", i % 1000 + 1);
    std::string exchange = std::to_string(random() % 2000 + 1) + " " + kNames[random() % 8];
    const unsigned roll = random() % 1000;
    if (roll == 999) exchange.clear();
    COleDateTime time(45658.5 + 0.125 * static_cast<double>(i) / static_cast<double>(n));
    AddData0("SM5XYZ", s.call.c_str(), &time, nullptr, nullptr, nullptr, 0,
             kBandStartsHz[band] + random() % 40000, roll < 5 ? "CW" : "RTTY", "599", "599", number,
             exchange.c_str(), "", "", "", "", "", "", "", "", s.call.c_str(), s.entity->prefix, 0,
             0, 0, 0.0, 0.0, "", "EU", "", kBands[band], "");
  }
}

void BM_GetResultLive(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::filesystem::create_directories("Plugins");
  g_exportFlag = 0;
  FeedContestLog(n, 4);
  std::size_t length = 0;
  for (auto _ : state) {
    const char* text = GetResult0(nullptr);
    benchmark::DoNotOptimize(text);
    length = std::char_traits<char>::length(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["stored"] = static_cast<double>(g_qsoList.GetCount());
  state.counters["text"] = static_cast<double>(length);
  const ModuleLockGuard lock(g_moduleLock);
  g_qsoList.RemoveAll();
  g_bandList.clear();
}

// The same with the caches emptied before every call (untimed): the log is then read from
// memory at every size. At 10 000 QSOs the records (about 6 MB with the list's indexes) stay
// in a 32 MB last-level cache from one call to the next, at 100 000 (about 60 MB) they do not,
// so the warm ratio above carries the memory hierarchy besides the growth of the work; this
// one shows the growth of the work.
void BM_GetResultLiveColdCache(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::filesystem::create_directories("Plugins");
  g_exportFlag = 0;
  FeedContestLog(n, 4);
  std::vector<char> evict(std::size_t{128} << 20);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(i);
    benchmark::ClobberMemory();
    state.ResumeTiming();
    benchmark::DoNotOptimize(GetResult0(nullptr));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  const ModuleLockGuard lock(g_moduleLock);
  g_qsoList.RemoveAll();
  g_bandList.clear();
}

BENCHMARK(BM_GetResultLive)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetResultLiveColdCache)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
