#include "report/score.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "engine/classify.h"

namespace {

constexpr int kHourMinutes = 60;
constexpr int kTenMinutes = 10;

// The running tallies of one band name.
struct BandTally {
  RowCounts counts;
  int64_t lastHourQsos = 0;
  int64_t lastTenMinutesQsos = 0;
  bool counted = false;
  // The prefixes seen in the row, each with whether it is area-scored (asked once per
  // prefix, not once per record). Views into the records: valid while the caller's lock keeps
  // the list unchanged, that is for the whole pass.
  std::unordered_map<std::string_view, bool> prefixes;
  // Call areas per group: bit a of digitAreas[g] for the areas 0 to 9 (all that the
  // classification sets), otherAreas for any other number a record may carry. Distinct numbers
  // have distinct decimal texts, so the numbers stand for their texts.
  std::array<uint16_t, kCountryGroups> digitAreas{};
  std::unordered_set<int64_t> otherAreas;
  bool keepsList = false;  // a contest band: its worked multipliers are listed
  std::vector<std::string> worked;
};

// True the first time `area` of `group` is seen in the row.
bool FirstArea(BandTally& tally, int group, int32_t area) {
  if (area >= 0 && area <= 9) {
    const uint16_t bit = static_cast<uint16_t>(1u << area);
    if ((tally.digitAreas[group] & bit) != 0) return false;
    tally.digitAreas[group] |= bit;
    return true;
  }
  return tally.otherAreas.insert(static_cast<int64_t>(group) << 32 | static_cast<uint32_t>(area))
      .second;
}

// The first set call-area entry in group order; the classification sets at most one.
int AreaGroupOf(const CInfo& record) {
  for (int group = 0; group < kCountryGroups; ++group) {
    if (record.m_area[group] != CInfo::kAreaNotSet) return group;
  }
  return -1;
}

void CountMultipliers(BandTally& tally, const CInfo& record) {
  const std::string_view prefix = record.m_prefix;
  const auto [seen, first] = tally.prefixes.try_emplace(prefix, false);
  if (first) {
    seen->second = IsAreaScoredPrefix(prefix);
    if (!seen->second) {
      ++tally.counts.multipliers[kDxccColumn];
      if (tally.keepsList) tally.worked.emplace_back(prefix);
    }
  }
  const int group = AreaGroupOf(record);
  if (group == -1) return;
  const int32_t area = record.m_area[group];
  if (!FirstArea(tally, group, area)) return;
  ++tally.counts.multipliers[1 + group];
  if (tally.keepsList) {
    std::string entry(kCountryCodes[group]);
    entry += std::to_string(area);
    tally.worked.push_back(std::move(entry));
  }
}

void CountRates(BandTally& tally, const CInfo& record, const COleDateTime& reference) {
  // A NaN difference comes back as INT_MAX: outside both windows.
  const int minutes = WholeMinutesBetween(reference, record.m_time);
  if (minutes < kHourMinutes) ++tally.lastHourQsos;
  if (minutes < kTenMinutes) ++tally.lastTenMinutesQsos;
}

void AddTo(RowCounts& totals, const RowCounts& row) {
  totals.points += row.points;
  for (int column = 0; column < kMultiplierColumns; ++column) {
    totals.multipliers[column] += row.multipliers[column];
  }
}

}  // namespace

COleDateTime RateReferenceTime(const CQsoList& qsos) {
  const std::size_t count = qsos.GetCount();
  return count > 1 ? qsos.GetAt(count - 1).m_time : COleDateTime(0.0);
}

ScoreSheet TallyScore(const CQsoList& qsos, const std::vector<std::string>& bands,
                      const ScoreOptions& options) {
  std::unordered_map<std::string_view, BandTally> tallies;
  tallies.reserve(bands.size());
  for (const std::string& band : bands) {
    tallies[band].keepsList = ContestBandIndex(band) != -1;
  }
  const COleDateTime reference = options.rates ? RateReferenceTime(qsos) : COleDateTime();

  ScoreSheet sheet;
  sheet.totalQsos = static_cast<int64_t>(qsos.GetCount());
  qsos.ForEach([&](const CInfo& record) {
    if (record.m_call.empty()) return;
    const auto found = tallies.find(record.m_band);
    if (found == tallies.end()) return;  // a band with no row: counted nowhere
    BandTally& tally = found->second;
    ++tally.counts.qsos;
    ++tally.counts.points;
    tally.counted = true;
    if (options.rates) CountRates(tally, record, reference);
    CountMultipliers(tally, record);
  });

  sheet.rows.reserve(bands.size());
  for (const std::string& band : bands) {
    const BandTally& tally = tallies.at(band);
    sheet.rows.push_back({band, tally.counts});
    AddTo(sheet.totals, tally.counts);
    sheet.rates.lastHourQsos += tally.lastHourQsos;
    sheet.rates.lastHourPoints += tally.lastHourQsos;
    sheet.rates.lastTenMinutesQsos += tally.lastTenMinutesQsos;
    sheet.rates.lastTenMinutesPoints += tally.lastTenMinutesQsos;
    if (tally.counted) sheet.rates.lastQsoPoints = 1;
    const int index = ContestBandIndex(band);
    if (index != -1) sheet.multipliers[index] = tally.worked;
  }
  sheet.score = ClaimedScore(sheet.totals.points, sheet.totals.multipliers);
  return sheet;
}

int32_t Wrap32(int64_t value) {
  // To unsigned is modulo 2^32; unsigned to signed is modulo 2^32 too since C++20.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t ClaimedScore(int64_t points, const std::array<int64_t, kMultiplierColumns>& totals) {
  uint64_t sum = 0;
  for (const int64_t total : totals) sum += static_cast<uint64_t>(total);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(points) * sum));
}
