/*
 * Turns a scored log and the module's contest state into the figures of the report page.
 * GatherFigures takes the band rows from the module's own tally, picks the QSOs that the result
 * counts, and sorts a copy of them by time. The Gather steps then fill one ReportFigures in a
 * fixed order: GatherPeriods reads the multipliers that GatherMultipliers recorded, and the rate
 * and off-time steps read limits set before them. Times are whole seconds from TimeSeconds, and
 * FormatMinute turns them into date and minute text.
 */
#include "cli/report_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "report/score.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kTenMinutes = 600;
// Empty hours and ten-minute periods are listed between QSOs up to this far apart; a longer
// gap (a QSO with a wrong date) is skipped, so no date can make the sheets huge.
constexpr int64_t kLongestFilledGap = 48 * kHour;

// A QSO the module's result counts: a record of its list with a call, on a band with a row.
struct Counted {
  // Points into the contest's QSO list, so the list must outlive every Counted.
  const CInfo* record;
  int band;  // the row's index
  int64_t time;
};

// Rounds toward minus infinity, unlike plain division: FloorTo(-1, 60) has q = 0 and a negative
// remainder, so it gives -60, while FloorTo(61, 60) gives 60.
int64_t FloorTo(int64_t seconds, int64_t unit) {
  const int64_t q = seconds / unit;
  return (seconds % unit < 0 ? q - 1 : q) * unit;
}

// The civil date of a day number counted from 1970-01-01 (proleptic Gregorian).
void CivilDate(int64_t days, int& year, int& month, int& day) {
  // Shifts the count so that each computed year starts in March and ends with its leap day. For
  // days = 0 the steps give era 4, doe 135080, yoe 369, doy 306 and mp 10, which is the first day
  // of 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string AsLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Returns the first whole line that begins with start, without its newline, or an empty string
// when no line does.
std::string LineStartingWith(const std::string& text, std::string_view start) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    if (line.substr(0, start.size()) == start) return std::string(line);
    at = end + 1;
  }
  return {};
}

// The first group whose call area the record carries (the classification sets at most one).
int AreaGroup(const CInfo& record) {
  for (int group = 0; group < kCountryGroups; ++group) {
    if (record.m_area[group] != CInfo::kAreaNotSet) return group;
  }
  return -1;
}

std::string AreaLabel(int group, int32_t area) {
  return std::string(kCountryCodes[group]) + std::to_string(area);
}

std::vector<Counted> CountedQsos(const CContest& contest, const std::vector<std::string>& bands) {
  std::map<std::string_view, int> rowOf;
  // The map holds views into bands, so bands must stay alive and unchanged while the map is used;
  // row numbers follow the order of bands.
  for (std::size_t r = 0; r < bands.size(); ++r) rowOf.emplace(bands[r], static_cast<int>(r));
  std::vector<Counted> counted;
  counted.reserve(contest.g_qsoList.GetCount());
  contest.g_qsoList.ForEach([&](const CInfo& record) {
    // Records without a call, or on a band with no row, are left out because the result does not
    // count them.
    if (record.m_call.empty()) return;
    const auto row = rowOf.find(record.m_band);
    if (row == rowOf.end()) return;
    counted.push_back({&record, row->second, TimeSeconds(record.m_time)});
  });
  return counted;
}

void GatherRates(ReportFigures& f, const std::vector<Counted>& byTime) {
  const std::size_t bandCount = f.bands.size();
  for (const Counted& q : byTime) {
    const int64_t hour = FloorTo(q.time, kHour);
    // Empty hours between QSOs up to 48 hours apart are pushed one at a time. With a last hour of
    // 10:00 and a QSO at 13:20, this adds 11:00, 12:00 and 13:00, the first two with zero counts.
    // A longer gap pushes only the QSO's own hour.
    while (f.hours.empty() || f.hours.back().start < hour) {
      const bool fill = !f.hours.empty() && hour - f.hours.back().start <= kLongestFilledGap;
      const int64_t next = fill ? f.hours.back().start + kHour : hour;
      f.hours.push_back({next, std::vector<int64_t>(bandCount, 0), 0});
    }
    ++f.hours.back().perBand[q.band];
    ++f.hours.back().total;
  }
  for (ReportFigures::BestRate* best : {&f.best60, &f.best10}) {
    const int64_t length = best->minutes * int64_t{60};
    std::size_t end = 0;
    // A sliding window over the time-sorted QSOs: end only moves forward, and each window holds
    // the QSOs from byTime[begin] up to, but not including, length seconds later. The strict
    // comparison keeps the earliest window on a tie.
    for (std::size_t begin = 0; begin < byTime.size(); ++begin) {
      while (end < byTime.size() && byTime[end].time < byTime[begin].time + length) ++end;
      const int64_t qsos = static_cast<int64_t>(end - begin);
      if (qsos > best->qsos) *best = {best->minutes, qsos, byTime[begin].time};
    }
  }
}

void GatherBandStrip(ReportFigures& f, const std::vector<Counted>& byTime) {
  const int64_t minimum = f.offTimeMinimum * int64_t{60};
  std::vector<int64_t> perBand(f.bands.size(), 0);
  for (std::size_t i = 0; i < byTime.size();) {
    // The QSOs of one minute, and the band most of them were on.
    const int64_t minute = FloorTo(byTime[i].time, 60);
    std::fill(perBand.begin(), perBand.end(), 0);
    int band = byTime[i].band;
    int64_t qsos = 0;
    for (; i < byTime.size() && byTime[i].time < minute + 60; ++i, ++qsos) {
      // On a tie, the band that reached the count first keeps the minute. With QSOs on bands 2, 1,
      // 1, 2, the minute goes to band 1.
      if (++perBand[byTime[i].band] > perBand[band]) band = byTime[i].band;
    }
    std::vector<ReportFigures::BandRun>& strip = f.bandStrip;
    // A new strip entry starts on a band change, or when this minute is at least the off-time
    // minimum after the last entry's end. With a 30-minute minimum, an entry ending at 10:00
    // continues at 10:29 but not at 10:30.
    if (strip.empty() || strip.back().band != band || minute - strip.back().end >= minimum) {
      strip.push_back({band, minute, minute, 0});
    }
    strip.back().end = minute;
    strip.back().qsos += qsos;
  }
}

void GatherOperating(ReportFigures& f, const std::vector<Counted>& byTime) {
  if (byTime.empty()) return;
  f.firstQso = byTime.front().time;
  f.lastQso = byTime.back().time;
  // On-time starts as the span from the first to the last QSO and loses each gap that is at least
  // the minimum. First 10:00, last 14:00 and one gap from 11:00 to 12:00 with a 30-minute minimum
  // give 3 hours.
  f.onTimeSeconds = f.lastQso - f.firstQso;
  const int64_t minimum = f.offTimeMinimum * int64_t{60};
  for (std::size_t i = 0; i < byTime.size(); ++i) {
    if (i > 0 && byTime[i].time - byTime[i - 1].time >= minimum) {
      f.offTimes.push_back({byTime[i - 1].time, byTime[i].time});
      f.onTimeSeconds -= byTime[i].time - byTime[i - 1].time;
    }
    // Unlike the minute-based strip, a band run ends at every band change between consecutive
    // QSOs.
    if (f.bandRuns.empty() || f.bandRuns.back().band != byTime[i].band) {
      f.bandRuns.push_back({byTime[i].band, byTime[i].time, byTime[i].time, 0});
    }
    f.bandRuns.back().end = byTime[i].time;
    ++f.bandRuns.back().qsos;
  }
  f.bandChanges = static_cast<int64_t>(f.bandRuns.size()) - 1;
  GatherBandStrip(f, byTime);
}

// Gives each entry of the module's worked lists the QSO that first brought it: the lists are in
// order of first occurrence, so walking a band's QSOs in list order meets them in turn.
void GatherMultipliers(ReportFigures& f, const CContest& contest,
                       const std::vector<Counted>& inListOrder) {
  f.worked.assign(f.bands.size(), {});
  std::vector<const std::vector<std::string>*> lists(f.bands.size(), nullptr);
  std::vector<std::size_t> next(f.bands.size(), 0);
  for (std::size_t r = 0; r < f.bands.size(); ++r) {
    const int k = ContestBandIndex(f.bands[r]);
    // A row whose band ContestBandIndex does not know keeps a null list and stays unlisted, so its
    // QSOs bring no multipliers.
    if (k == -1) continue;
    lists[r] = &contest.g_bandMultipliers[k];
    f.worked[r].listed = true;
  }
  // Distinct calls per area across all bands, kept in order of first appearance in the list.
  std::map<std::pair<int, int32_t>, std::set<std::string>> seenCalls;
  std::map<std::pair<int, int32_t>, std::vector<std::string>> areaCalls;
  for (const Counted& q : inListOrder) {
    const int group = AreaGroup(*q.record);
    const std::string area = group == -1 ? "" : AreaLabel(group, q.record->m_area[group]);
    if (group != -1) {
      const std::pair<int, int32_t> key{group, q.record->m_area[group]};
      if (seenCalls[key].insert(q.record->m_call).second) {
        areaCalls[key].push_back(q.record->m_call);
      }
    }
    const std::vector<std::string>* list = lists[q.band];
    if (list == nullptr) continue;
    std::size_t& at = next[q.band];
    // A loop rather than a test, because one QSO can be the first of both its prefix and its area
    // and take two entries in turn.
    while (at < list->size() &&
           ((*list)[at] == q.record->m_prefix || (!area.empty() && (*list)[at] == area))) {
      const bool isArea = !area.empty() && (*list)[at] == area;
      // Area multipliers go to column 1 + group and prefixes to kDxccColumn; GatherPeriods counts
      // them per column.
      f.newMultipliers.push_back(
          {q.time, q.band, isArea ? 1 + group : kDxccColumn, isArea, (*list)[at]});
      (isArea ? f.worked[q.band].areas : f.worked[q.band].dxcc).push_back((*list)[at]);
      if (isArea) {
        const int32_t number = q.record->m_area[group];
        // k is a known index here, because only rows with a list get this far; area numbers
        // outside 0 to 9 get no cell.
        const int k = ContestBandIndex(f.bands[q.band]);
        if (number >= 0 && number <= 9) f.areas[group][k][number].worked = true;
      }
      ++at;
    }
  }
  // Stable, so multipliers from the same second keep their list order.
  std::stable_sort(f.newMultipliers.begin(), f.newMultipliers.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  for (int group = 0; group < kCountryGroups; ++group) {
    for (int32_t number = 0; number <= 9; ++number) {
      const auto calls = areaCalls.find({group, number});
      if (calls == areaCalls.end()) continue;
      // Each band where the area is not worked gets the number of distinct calls logged from that
      // area on any band, and at most kMaxCallsShown of those calls.
      for (auto& band : f.areas[group]) {
        ReportFigures::AreaCell& cell = band[number];
        if (cell.worked) continue;
        cell.elsewhereCount = calls->second.size();
        const std::size_t shown = std::min(calls->second.size(), ReportFigures::kMaxCallsShown);
        cell.elsewhere.assign(calls->second.begin(), calls->second.begin() + shown);
      }
    }
  }
}

// QSOs per ten minutes and the claimed score at the end of each period, with the module's
// formula applied to the points and multipliers counted so far.
void GatherPeriods(ReportFigures& f, const std::vector<Counted>& byTime) {
  if (byTime.empty()) return;
  int64_t points = 0;
  // Points grow by one for each counted QSO, and columns accumulate multipliers, so each period's
  // score is a running total.
  std::array<int64_t, kMultiplierColumns> columns{};
  std::size_t q = 0, m = 0;
  for (int64_t start = FloorTo(byTime.front().time, kTenMinutes); q < byTime.size();) {
    ReportFigures::Period period{start, std::vector<int64_t>(f.bands.size(), 0), 0};
    for (; q < byTime.size() && byTime[q].time < start + kTenMinutes; ++q) {
      ++period.perBand[byTime[q].band];
      ++points;
    }
    // Relies on newMultipliers being sorted by time, so GatherMultipliers must run first.
    for (; m < f.newMultipliers.size() && f.newMultipliers[m].time < start + kTenMinutes; ++m) {
      ++columns[f.newMultipliers[m].column];
    }
    period.score = ClaimedScore(points, columns);
    f.periods.push_back(std::move(period));
    start += kTenMinutes;
    // Empty periods are added across gaps of up to 48 hours. Past that, start jumps to the ten
    // minutes of the next QSO, for example when the next QSO comes 50 hours after a start of
    // 10:10.
    if (q < byTime.size() && byTime[q].time - start > kLongestFilledGap) {
      start = FloorTo(byTime[q].time, kTenMinutes);
    }
  }
}

void GatherContinents(ReportFigures& f, const std::vector<Counted>& counted) {
  std::map<std::string, std::vector<int64_t>> byContinent;
  for (const Counted& q : counted) {
    // The map orders continents by name, and that is the order in which they are pushed; each row
    // holds one count per band.
    auto& row = byContinent[q.record->m_continent];
    row.resize(f.bands.size(), 0);
    ++row[q.band];
  }
  for (auto& [continent, perBand] : byContinent) f.continents.push_back({continent, perBand});
}

void GatherLogEntries(ReportFigures& f, const LogFile& log, const ScoredLog& scored,
                      const std::string& ubnText) {
  std::size_t at = 0;
  while (at < ubnText.size()) {
    std::size_t end = ubnText.find('\n', at);
    if (end == std::string::npos) end = ubnText.size();
    std::string line = ubnText.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only lines that start with "QSO:" are kept, with any trailing CR removed.
    if (!line.empty() && line.rfind("QSO:", 0) == 0) f.refusedLines.push_back(std::move(line));
    at = end + 1;
  }
  // The log's QSOs and the scored QSOs are paired by index, up to the length of the shorter list.
  for (std::size_t i = 0; i < log.qsos.size() && i < scored.qsos.size(); ++i) {
    const LogQso& q = log.qsos[i];
    const ReportFigures::LogEntry entry{q.record, log.texts.Get(q.call), log.texts.Get(q.band),
                                        TimeSeconds(q.time)};
    if (scored.qsos[i].accepted && scored.qsos[i].dupe) f.dupes.push_back(entry);
    // A QSO that was accepted but not stored counts as identical; unknown calls are listed whether
    // accepted or not.
    if (scored.qsos[i].accepted && !scored.qsos[i].stored) f.identical.push_back(entry);
    if (q.unclassified) f.unknownCalls.push_back(entry);
  }
}

}  // namespace

// group must lie from 0 to kCountryGroups - 1, since it indexes kCountryCodes directly.
std::string_view CountryCode(int group) { return kCountryCodes[group]; }

int64_t TimeSeconds(const COleDateTime& time) {
  // A time whose status is not valid becomes 0; otherwise LinearDayCount's days are turned into
  // seconds, rounded to the nearest.
  if (time.GetStatus() != COleDateTime::valid) return 0;
  return std::llround(LinearDayCount(time.m_dt) * static_cast<double>(kDay));
}

std::string FormatMinute(int64_t seconds) {
  // Day 25569 of the linear scale is 1970-01-01.
  const int64_t days = FloorTo(seconds, kDay) / kDay;
  // For example, seconds = 25569 * 86400 + 3725 gives days 25569, inDay 3725, and the text
  // "1970-01-01 01:02".
  const int64_t inDay = seconds - days * kDay;
  int year = 0, month = 0, day = 0;
  CivilDate(days - 25569, year, month, day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day,
                static_cast<int>(inDay / kHour), static_cast<int>(inDay % kHour / 60));
  return text;
}

ReportFigures GatherFigures(const LogFile& log, const ScoredLog& scored, const CContest& contest,
                            const std::string& ubnText, int offTimeMinimum) {
  ReportFigures f;
  f.ownCall = contest.g_contestant;
  f.startText = contest.g_startText;
  f.endText = contest.g_endText;
  f.resultText = AsLines(scored.resultText);
  // Looked up in the LF-only text, so the returned line carries no CR.
  f.scoreLine = LineStartingWith(f.resultText, "Claimed score:");
  f.claimedScore = scored.claimedScore;

  // The rows as the module's result counted them: its own tally of its list and band list.
  const ScoreSheet sheet = TallyScore(contest.g_qsoList, contest.g_bandList, ScoreOptions{});
  // The order of the tally's rows fixes the band index that every figure below uses.
  for (const BandRow& row : sheet.rows) {
    f.rows.push_back({row.band, row.counts.qsos, row.counts.points, row.counts.multipliers});
    f.bands.push_back(row.band);
  }
  f.totals = {"Total", sheet.totalQsos, sheet.totals.points, sheet.totals.multipliers};
  f.totalQsos = sheet.totalQsos;

  const std::vector<Counted> inListOrder = CountedQsos(contest, f.bands);
  std::vector<Counted> byTime = inListOrder;
  // Stable, so QSOs from the same second keep their list order.
  std::stable_sort(byTime.begin(), byTime.end(),
                   [](const Counted& a, const Counted& b) { return a.time < b.time; });
  f.best60.minutes = 60;
  f.best10.minutes = 10;
  f.offTimeMinimum = offTimeMinimum;
  GatherRates(f, byTime);
  GatherOperating(f, byTime);
  GatherMultipliers(f, contest, inListOrder);
  GatherPeriods(f, byTime);
  GatherContinents(f, inListOrder);
  GatherLogEntries(f, log, scored, ubnText);
  return f;
}
