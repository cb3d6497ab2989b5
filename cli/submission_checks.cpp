#include "cli/submission_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

namespace {

// How many records a warning names before "and K more".
constexpr std::size_t kListed = 5;

// The contest's bands; a QSO on another one stays in the module's report.
constexpr std::string_view kContestBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

// A contest runs at most this long; a log spanning more is likely a whole year's log.
constexpr double kLongestContestDays = 2.0;

// Names the first few of `items` ("record 3 (SM5ABC)") and counts the rest.
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kListed; ++i) {
    if (i > 0) out += ", ";
    out += items[i];
  }
  if (items.size() > kListed) out += " and " + std::to_string(items.size() - kListed) + " more";
  return out;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string DateText(const COleDateTime& date) {
  COleDateTime::Parts p;
  date.GetParts(p);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  return text;
}

struct Checker {
  const LogFile& log;
  std::vector<SubmissionWarning> warnings;

  std::string Where(const LogQso& q, std::string_view detail) const {
    return RecordName(log, q.record) + " (" + std::string(detail) + ")";
  }
  void Warn(std::string text, bool mustAct) { warnings.push_back({std::move(text), mustAct}); }

  void Dates(const ContestWindow& window) {
    if (window.start || window.end) {
      const double from = window.start ? LinearDayCount(window.start->m_dt) : -INFINITY;
      const double to = window.end ? LinearDayCount(window.end->m_dt) + 1.0 : INFINITY;
      std::vector<std::string> outside;
      for (const LogQso& q : log.qsos) {
        const double t = LinearDayCount(q.time.m_dt);
        if (t < from || t >= to) outside.push_back(Where(q, DateText(q.time)));
      }
      if (outside.empty()) return;
      std::string dates = window.start ? DateText(*window.start) : "";
      if (window.end) dates += (window.start ? " to " : "up to ") + DateText(*window.end);
      if (!window.end) dates = "from " + dates;
      Warn(Count(outside.size(), "QSO lies", "QSOs lie") + " outside the contest's dates " + dates +
               ": " + Listed(outside) +
               "; the module counts them, a sponsor will not: take them out of the log",
           true);
      return;
    }
    double first = INFINITY, last = -INFINITY;
    for (const LogQso& q : log.qsos) {
      first = std::min(first, LinearDayCount(q.time.m_dt));
      last = std::max(last, LinearDayCount(q.time.m_dt));
    }
    if (last - first <= kLongestContestDays) return;
    const long hours = std::lround(std::ceil((last - first) * 24.0 - 1e-9));
    Warn("the QSOs span " + std::to_string(hours) +
             " hours, more than a contest's 48: is this the contest's log? Give the contest's "
             "days with --start and --end to have the QSOs outside them named",
         true);
  }

  void ContestIds() {
    std::vector<std::string> other;
    for (const LogQso& q : log.qsos) {
      const std::string id = Upper(log.texts.Get(q.contestId));
      // Loggers spell this contest's id in many ways; all of them name it.
      if (!id.empty() && id.find("SKOLP") == std::string::npos) {
        other.push_back(Where(q, log.texts.Get(q.contestId)));
      }
    }
    if (other.empty()) return;
    Warn(Count(other.size(), "QSO was", "QSOs were") + " logged in another contest (CONTEST_ID): " +
             Listed(other) + "; take them out of the log",
         true);
  }

  void Bands() {
    std::vector<std::string> outside, disagree;
    for (const LogQso& q : log.qsos) {
      const std::string_view band = log.texts.Get(q.band);
      if (std::find(std::begin(kContestBands), std::end(kContestBands), band) ==
          std::end(kContestBands)) {
        outside.push_back(Where(q, band));
      }
      if (q.bandFreqDisagree) disagree.push_back(Where(q, band));
    }
    if (!outside.empty()) {
      Warn(Count(outside.size(), "QSO is", "QSOs are") +
               " on a band outside 160, 80, 40, 20, 15 and 10 m: " + Listed(outside) +
               "; the report counts them as the module does, a sponsor will not",
           false);
    }
    if (!disagree.empty()) {
      Warn(Count(disagree.size(), "QSO has", "QSOs have") + " a FREQ outside its BAND: " +
               Listed(disagree) + "; the band is taken from BAND: check which one is right",
           false);
    }
  }

  void Dupes() {
    std::map<std::pair<std::string_view, std::string_view>, const LogQso*> first;
    std::vector<std::string> dupes;
    for (const LogQso& q : log.qsos) {
      const std::string_view call = log.texts.Get(q.call);
      const std::string_view band = log.texts.Get(q.band);
      const auto [at, added] = first.try_emplace({call, band}, &q);
      if (!added) {
        dupes.push_back(Where(q, std::string(call) + " on " + std::string(band) + ", first in " +
                                     RecordName(log, at->second->record)));
      }
    }
    if (dupes.empty()) return;
    Warn(Count(dupes.size(), "dupe", "dupes") + " (the same call on the same band): " +
             Listed(dupes) + "; the module counts them, a sponsor will not",
         false);
  }

  void Modes() {
    const bool anyRtty = std::any_of(log.qsos.begin(), log.qsos.end(), [&](const LogQso& q) {
      return std::string_view(log.texts.Get(q.mode)) == "RTTY";
    });
    if (anyRtty) return;
    Warn("no QSO is in the mode RTTY, the only one the contest counts: is this the contest's log?",
         true);
  }

  void UnknownCalls() {
    std::vector<std::string> unknown;
    for (const LogQso& q : log.qsos) {
      if (q.unclassified) unknown.push_back(Where(q, log.texts.Get(q.call)));
    }
    if (unknown.empty()) return;
    Warn(Count(unknown.size(), "QSO has", "QSOs have") +
             " a call the country file does not know: " + Listed(unknown) +
             "; the module gets no DXCC prefix for them (a newer cty.dat may know them)",
         false);
  }

  void ReceivedNames() {
    std::vector<std::string> without;
    for (const LogQso& q : log.qsos) {
      if (q.noReceivedName) without.push_back(Where(q, log.texts.Get(q.call)));
    }
    if (without.empty()) return;
    Warn(Count(without.size(), "QSO has", "QSOs have") + " no usable received name: " +
             Listed(without) + "; their exchanges hold the number only",
         false);
  }
};

}  // namespace

std::string RecordName(const LogFile& log, std::size_t number) {
  return (log.format == LogFormat::kCabrillo ? "line " : "record ") + std::to_string(number);
}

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
