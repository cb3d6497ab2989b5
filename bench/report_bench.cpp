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

#include "bench/contest_log.h"
#include "cabrillo/cabrillo_writer.h"
#include "engine/tables.h"
#include "frame/entry_points.h"
#include "frame/module_objects.h"
#include "platform/module_lock.h"

namespace {

using namespace bench;

// A log of n QSOs spread over the three hours of the contest, fed after emptying the tables.
void FeedContestLog(std::size_t n, unsigned seed) {
  EmptyTables();
  std::vector<QsoArgs> log = LogMaker(seed).Log(n, 45658.5, 0.125);
  Feed(log);
}

void BM_GetResultLive(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::filesystem::create_directories("Plugins");
  TheModule().Contest().g_exportFlag = 0;
  FeedContestLog(n, 4);
  std::size_t length = 0;
  for (auto _ : state) {
    const char* text = GetResult0(nullptr);
    benchmark::DoNotOptimize(text);
    length = std::char_traits<char>::length(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["stored"] = static_cast<double>(TheModule().Contest().g_qsoList.GetCount());
  state.counters["text"] = static_cast<double>(length);
  const ModuleLockGuard lock(g_moduleLock);
  TheModule().Contest().g_qsoList.RemoveAll();
  TheModule().Contest().g_bandList.clear();
}

// The same with the caches emptied before every call (untimed): the log is then read from
// memory at every size. At 10 000 QSOs the records (about 6 MB with the list's indexes) stay
// in a 32 MB last-level cache from one call to the next, at 100 000 (about 60 MB) they do not,
// so the warm ratio above carries the memory hierarchy besides the growth of the work; this
// one shows the growth of the work.
void BM_GetResultLiveColdCache(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::filesystem::create_directories("Plugins");
  TheModule().Contest().g_exportFlag = 0;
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
  TheModule().Contest().g_qsoList.RemoveAll();
  TheModule().Contest().g_bandList.clear();
}

// The Cabrillo QSO lines of an export run over n QSOs, made as the export makes them (taken
// away in pieces of 64 KB) but not written to the file.
void BM_CabrilloQsoLines(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  FeedContestLog(n, 4);
  std::size_t bytes = 0;
  std::string lines;
  for (auto _ : state) {
    TheModule().Contest().g_qsoList.ForEach([&](const CInfo& r) {
      AddCabrilloQsoLine(lines, "SM5XYZ", r);
      if (lines.size() >= std::size_t{1} << 16) {
        bytes += lines.size();
        lines.clear();
      }
    });
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  const ModuleLockGuard lock(g_moduleLock);
  TheModule().Contest().g_qsoList.RemoveAll();
  TheModule().Contest().g_bandList.clear();
}

BENCHMARK(BM_CabrilloQsoLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetResultLive)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetResultLiveColdCache)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
