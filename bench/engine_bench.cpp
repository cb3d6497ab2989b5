// The contest engine at log sizes of 1 000, 10 000 and 100 000 QSOs, through its entry points:
// re-feeding the whole log after it was emptied, the call check on a full log, and removing
// QSOs from anywhere in it. The logs look like a contest's: calls of many entities with a
// Scandinavian share, each worked on one to several bands, serial numbers and names, a few
// QSOs in the wrong mode or without a number (which go to the UBN file).
//
// The UBN file is written in a temporary directory that the program makes and removes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "engine/tables.h"
#include "frame/entry_points.h"
#include "frame/module_objects.h"
#include "platform/module_lock.h"

namespace {

using namespace bench;

int Remove(QsoArgs& q) {
  return RemoveData0("SM5XYZ", q.call.c_str(), &q.time, nullptr, nullptr, nullptr, 0, q.freqHz,
                     q.mode.c_str(), "599", "599", q.number.c_str(), q.exchange.c_str(), "", "",
                     "", "", "", "", "", "", q.areaSource.c_str(), q.prefix.c_str(), 0, 0, 0,
                     0.0, 0.0, "", "EU", "", q.band.c_str(), "");
}

int Check(const QsoArgs& q, char* out) {
  return CheckCallFunc0(q.call.c_str(), 0, 0, "RTTY", "", "", "", "", "", "", "", "",
                        q.areaSource.c_str(), q.prefix.c_str(), 0, 0, 0, 0.0, 0.0, "", "", "",
                        "", "", q.band.c_str(), q.band.c_str(), out, nullptr);
}

void BM_RefeedAfterEmptying(benchmark::State& state) {
  std::vector<QsoArgs> log = LogMaker(1).Log(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    EmptyTables();
    state.ResumeTiming();
    Feed(log);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["stored"] = static_cast<double>(TheModule().Contest().g_qsoList.GetCount());
  EmptyTables();
}

// Probes as an operator types them: a third are calls of the log on the band of one of their
// QSOs (dupes), a third on another band, a third stations not yet worked.
void BM_CheckCallOnFullLog(benchmark::State& state) {
  LogMaker maker(2);
  std::vector<QsoArgs> log = maker.Log(static_cast<std::size_t>(state.range(0)));
  EmptyTables();
  Feed(log);
  std::vector<QsoArgs> probes;
  for (std::size_t i = 0; i < 3000; ++i) {
    QsoArgs probe = log[maker.Random()() % log.size()];
    if (i % 3 == 1) probe.band = kBands[maker.Random()() % 6];
    if (i % 3 == 2) {
      const auto [call, entity] = maker.Station();
      probe.call = call;
      probe.areaSource = call;
      probe.prefix = entity->prefix;
    }
    probes.push_back(std::move(probe));
  }
  char out[100];
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Check(probes[next], out));
    next = next + 1 == probes.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
  EmptyTables();
}

// Each round removes a tenth of the log, picked anywhere in it, then (untimed) logs those QSOs
// again, so the log keeps its size.
void BM_RemoveFromFullLog(benchmark::State& state) {
  LogMaker maker(3);
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<QsoArgs> log = maker.Log(n);
  EmptyTables();
  Feed(log);
  std::vector<QsoArgs*> round;
  for (auto _ : state) {
    state.PauseTiming();
    round.clear();
    for (std::size_t i = 0; i < n / 10; ++i) round.push_back(&log[maker.Random()() % n]);
    state.ResumeTiming();
    for (QsoArgs* q : round) benchmark::DoNotOptimize(Remove(*q));
    state.PauseTiming();
    for (QsoArgs* q : round) Add(*q);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n / 10));
  EmptyTables();
}

BENCHMARK(BM_RefeedAfterEmptying)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCallOnFullLog)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RemoveFromFullLog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("skolp-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(home);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
