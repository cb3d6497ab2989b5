/*
 * Checks a parsed log's QSOs before submission and returns readable warnings, each flagged as
 * must-act or informative. Checker holds the log by reference and the warnings gathered so far.
 * Each check uses Select to collect the indexes of QSOs meeting a test, then Listed with Where and
 * RecordName to name the first five and count the rest. CheckForSubmission runs the checks in a
 * fixed order, so the warnings always appear in that order.
 */
#include "cli/submission_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// How many records a warning names before "and K more".
constexpr std::size_t kListed = 5;

// The contest's bands; a QSO on another one stays in the module's report.
constexpr std::string_view kContestBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

// A contest runs at most this long; a log spanning more is likely a whole year's log.
constexpr double kLongestContestDays = 2.0;

// Names the first few of the QSOs `items` (indexes into the log's QSOs) as `describe` names
// each ("record 3 (SM5ABC)"), and counts the rest. Only the few are made into text: a log may
// hold a hundred thousand of them.
template <typename Describe>
std::string Listed(const std::vector<std::size_t>& items, Describe&& describe) {
  // With 7 items this names items 0 to 4 and appends " and 2 more". With 5 or fewer it names all
  // of them and adds nothing.
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kListed; ++i) {
    if (i > 0) out += ", ";
    out += describe(items[i]);
  }
  if (items.size() > kListed) out += " and " + std::to_string(items.size() - kListed) + " more";
  return out;
}

// Only n == 1 takes the singular form. The checks return before calling this when nothing is
// found, so a "0 QSOs" text does not occur.
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ASCII letters only; every other byte, including those of multibyte characters, is left as it is.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The time of day is dropped: a QSO at 23:59 prints as its date alone. snprintf stops at the
// buffer's size rather than writing past it.
std::string DateText(const COleDateTime& date) {
  COleDateTime::Parts p;
  date.GetParts(p);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  return text;
}

// Built once per call to CheckForSubmission. Each check method reads `log` and appends to
// `warnings`.
struct Checker {
  const LogFile& log;
  std::vector<SubmissionWarning> warnings;

  const char* Text(CLogTexts::Ref ref) const { return log.texts.Get(ref); }
  // `i` indexes log.qsos; the name shown is the QSO's own record number, which the log's readers
  // set, not `i`.
  std::string Where(std::size_t i, std::string_view detail) const {
    return RecordName(log, log.qsos[i].record) + " (" + std::string(detail) + ")";
  }
  // The QSOs for which `test(const LogQso&)` holds, in log order.
  template <typename Test>
  std::vector<std::size_t> Select(Test&& test) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < log.qsos.size(); ++i) {
      if (test(log.qsos[i])) found.push_back(i);
    }
    return found;
  }
  void Warn(std::string text, bool mustAct) { warnings.push_back({std::move(text), mustAct}); }

  // With any end of the window given, the test uses the half-open range [from, to). `to` is the
  // end day's count plus one, so the whole last day is inside. With jan1 and jan2, 2012-12-31
  // 23:59 falls below `from` and 2013-01-03 00:00 equals `to`, so both are outside.
  void Dates(const ContestWindow& window) {
    if (window.start || window.end) {
      const double from = window.start ? LinearDayCount(window.start->m_dt) : -INFINITY;
      const double to = window.end ? LinearDayCount(window.end->m_dt) + 1.0 : INFINITY;
      const std::vector<std::size_t> outside = Select([&](const LogQso& q) {
        const double t = LinearDayCount(q.time.m_dt);
        return t < from || t >= to;
      });
      if (outside.empty()) return;
      // Both ends give "A to B", only the end gives "up to B", and only the start gives "from A",
      // prefixed below.
      std::string dates = window.start ? DateText(*window.start) : "";
      if (window.end) dates += (window.start ? " to " : "up to ") + DateText(*window.end);
      if (!window.end) dates = "from " + dates;
      Warn(
          Count(outside.size(), "QSO lies", "QSOs lie") + " outside the contest's dates " + dates +
              ": " +
              Listed(outside, [&](std::size_t i) { return Where(i, DateText(log.qsos[i].time)); }) +
              "; the module counts them, a sponsor will not: take them out of the log",
          true);
      return;
    }
    // No window: the span from the earliest to the latest QSO, in days, is compared with two days.
    // A span of exactly 48 hours passes.
    double first = INFINITY, last = -INFINITY;
    for (const LogQso& q : log.qsos) {
      first = std::min(first, LinearDayCount(q.time.m_dt));
      last = std::max(last, LinearDayCount(q.time.m_dt));
    }
    if (last - first <= kLongestContestDays) return;
    // The small offset keeps rounding error on a whole number of hours from raising the count by
    // one. For example, 00:00 on the 1st to 00:01 on the 3rd is 48 hours and 1 minute, which
    // becomes 49.
    const long hours = std::lround(std::ceil((last - first) * 24.0 - 1e-9));
    Warn("the QSOs span " + std::to_string(hours) +
             " hours, more than a contest's 48: is this the contest's log? Give the contest's "
             "days with --start and --end to have the QSOs outside them named",
         true);
  }

  // Case is ignored and any id containing SKOLP is accepted, so "skolp" and "SKOLP-NY-RTTY" both
  // pass. An empty id is never flagged.
  void ContestIds() {
    const std::vector<std::size_t> other = Select([&](const LogQso& q) {
      // Loggers spell this contest's id in many ways; all of them name it.
      const std::string id = Upper(Text(q.contestId));
      return !id.empty() && id.find("SKOLP") == std::string::npos;
    });
    if (other.empty()) return;
    Warn(Count(other.size(), "QSO was", "QSOs were") + " logged in another contest (CONTEST_ID): " +
             Listed(other, [&](std::size_t i) { return Where(i, Text(log.qsos[i].contestId)); }) +
             "; take them out of the log",
         true);
  }

  // Band names must match the list exactly, including case. Both warnings here are informative,
  // and a QSO can appear in both.
  void Bands() {
    const auto band = [&](std::size_t i) { return Where(i, Text(log.qsos[i].band)); };
    const std::vector<std::size_t> outside = Select([&](const LogQso& q) {
      return std::find(std::begin(kContestBands), std::end(kContestBands),
                       std::string_view(Text(q.band))) == std::end(kContestBands);
    });
    if (!outside.empty()) {
      Warn(Count(outside.size(), "QSO is", "QSOs are") +
               " on a band outside 160, 80, 40, 20, 15 and 10 m: " + Listed(outside, band) +
               "; the report counts them as the module does, a sponsor will not",
           false);
    }
    const std::vector<std::size_t> disagree =
        Select([](const LogQso& q) { return q.bandFreqDisagree; });
    if (!disagree.empty()) {
      Warn(Count(disagree.size(), "QSO has", "QSOs have") + " a FREQ outside its BAND: " +
               Listed(disagree, band) + "; the band is taken from BAND: check which one is right",
           false);
    }
  }

  // The QSOs sorted by a hash of call and band, log order within each hash: a dupe is a QSO
  // after the first of its call and band within its run. Sixteen bytes per QSO, and integer
  // comparisons only in the sort.
  void Dupes() {
    // Each entry is (hash, index). Sorting orders by hash, then by index, so QSOs with equal
    // hashes stay in log order.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order(log.qsos.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      const std::uint64_t call = std::hash<std::string_view>()(Text(log.qsos[i].call));
      const std::uint64_t band = std::hash<std::string_view>()(Text(log.qsos[i].band));
      // Mixes the band's hash into the call's hash, so the same call on different bands usually
      // lands in a different run.
      order[i] = {call ^ (band + 0x9e3779b97f4a7c15u + (call << 6) + (call >> 2)),
                  static_cast<std::uint32_t>(i)};
    }
    std::sort(order.begin(), order.end());
    const auto same = [&](std::size_t a, std::size_t b) {
      return std::string_view(Text(log.qsos[a].call)) == Text(log.qsos[b].call) &&
             std::string_view(Text(log.qsos[a].band)) == Text(log.qsos[b].band);
    };
    std::vector<std::pair<std::size_t, std::size_t>> dupes;  // the dupe, the first QSO
    // `end` moves past every entry whose hash equals that of the entry at `run`; the next run
    // starts there.
    for (std::size_t run = 0, end = 0; run < order.size(); run = end) {
      while (end < order.size() && order[end].first == order[run].first) ++end;
      for (std::size_t at = run + 1; at < end; ++at) {
        // Two keys may share a hash: the first earlier QSO with the very call and band.
        for (std::size_t first = run; first < at; ++first) {
          if (same(order[first].second, order[at].second)) {
            dupes.emplace_back(order[at].second, order[first].second);
            break;
          }
        }
      }
    }
    if (dupes.empty()) return;
    // The dupes were found in hash order; sorting by the dupe's index restores log order for the
    // listing.
    std::sort(dupes.begin(), dupes.end());
    // Indexes 0 to n-1 into `dupes`, so Listed can name each pair through the lambda.
    std::vector<std::size_t> which(dupes.size());
    for (std::size_t i = 0; i < dupes.size(); ++i) which[i] = i;
    Warn(Count(dupes.size(), "dupe", "dupes") + " (the same call on the same band): " +
             Listed(which,
                    [&](std::size_t i) {
                      const LogQso& q = log.qsos[dupes[i].first];
                      return Where(dupes[i].first,
                                   std::string(Text(q.call)) + " on " + Text(q.band) +
                                       ", first in " +
                                       RecordName(log, log.qsos[dupes[i].second].record));
                    }) +
             "; the module counts them, a sponsor will not",
         false);
  }

  // The mode must be exactly "RTTY": a log whose RTTY QSOs are all marked "RY" gets this warning.
  void Modes() {
    const bool anyRtty = std::any_of(log.qsos.begin(), log.qsos.end(), [&](const LogQso& q) {
      return std::string_view(Text(q.mode)) == "RTTY";
    });
    if (anyRtty) return;
    Warn("no QSO is in the mode RTTY, the only one the contest counts: is this the contest's log?",
         true);
  }

  void UnknownCalls() {
    const std::vector<std::size_t> unknown = Select([](const LogQso& q) { return q.unclassified; });
    if (unknown.empty()) return;
    Warn(Count(unknown.size(), "QSO has", "QSOs have") +
             " a call the country file does not know: " +
             Listed(unknown, [&](std::size_t i) { return Where(i, Text(log.qsos[i].call)); }) +
             "; the module gets no DXCC prefix for them (a newer cty.dat may know them)",
         false);
  }

  void ReceivedNames() {
    const std::vector<std::size_t> without =
        Select([](const LogQso& q) { return q.noReceivedName; });
    if (without.empty()) return;
    Warn(Count(without.size(), "QSO has", "QSOs have") + " no usable received name: " +
             Listed(without, [&](std::size_t i) { return Where(i, Text(log.qsos[i].call)); }) +
             "; their Cabrillo lines give the name as NONAME",
         false);
  }
};

}  // namespace

// `number` is a record or line number as the reader stored it, not an index into qsos.
std::string RecordName(const LogFile& log, std::size_t number) {
  return (log.format == LogFormat::kCabrillo ? "line " : "record ") + std::to_string(number);
}

// CheckForSubmission constructs the Checker before the empty test, but an empty log returns before
// any check runs. Modes runs first, so its warning leads when present.
std::vector<SubmissionWarning> CheckForSubmission(const LogFile& log, const ContestWindow& window) {
  Checker checker{log, {}};
  if (log.qsos.empty()) return {};
  checker.Modes();
  checker.ContestIds();
  checker.Dates(window);
  checker.Bands();
  checker.Dupes();
  checker.UnknownCalls();
  checker.ReceivedNames();
  return std::move(checker.warnings);
}
