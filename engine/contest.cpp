// The Multiplier window's side of the contest: what its thread reads and writes, each under
// the module lock.
#include "engine/contest.h"

#include <algorithm>

#include "platform/module_lock.h"

namespace {

constexpr char kEmptyCell[] = "   -";
constexpr std::size_t kRowCells = 5;
constexpr char kCallTime[] = "%H:%M";

}  // namespace

void CContest::RebuildBandRows(const std::string& call, const std::vector<std::string>& bandNames) {
  const ModuleLockGuard lock(g_moduleLock);
  // A row without its five cells (no reset has built it) gets them, the band name in front.
  for (int k = 0; k < kContestBandCount; ++k) {
    std::vector<std::string>& row = g_bandCallRows[k];
    if (row.empty()) row.emplace_back(kContestBands[k]);
    if (row.size() < kRowCells) row.resize(kRowCells);
    for (std::size_t cell = 1; cell < kRowCells; ++cell) row[cell] = kEmptyCell;
  }
  if (call.empty()) return;
  const std::size_t bands = std::min<std::size_t>(bandNames.size(), kContestBandCount);
  g_qsoList.ForEach([&](const CInfo& record) {
    if (record.m_call != call) return;
    for (std::size_t k = 0; k < bands; ++k) {
      if (record.m_band != bandNames[k]) continue;
      std::vector<std::string>& row = g_bandCallRows[k];
      row[1] = record.m_mode;
      row[2] = record.m_time.Format(kCallTime);
      row[3] = record.m_continent;
    }
  });
}

std::string CContest::ContestYear() const {
  const ModuleLockGuard lock(g_moduleLock);
  return g_strContestYear;
}

WindowView CContest::TakeWindowView(int band) const {
  const ModuleLockGuard lock(g_moduleLock);
  WindowView view;
  view.bandCallRows = g_bandCallRows;
  if (band >= 0 && band < kContestBandCount) view.multipliers = g_bandMultipliers[band];
  return view;
}
