#include "checker/cross_check.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <unordered_set>

#include "checker/miscopy.h"

namespace {

constexpr int kFirstPassWindow = 75;

// A line as the pairing looks it up: sorted by the first three fields, then by time.
struct Entry {
  TextId first;
  TextId second;
  std::uint8_t band;
  std::int32_t minute;  // with the log's clock offset taken off
  std::uint32_t line;

  auto Key() const { return std::tie(first, second, band); }
  bool operator<(const Entry& other) const {
    return std::tie(first, second, band, minute, line) <
           std::tie(other.first, other.second, other.band, other.minute, other.line);
  }
};

// Paired with a line of another log; and the pairing may yet be undone before the verdicts.
bool PairsAtAll(const QsoLine& line) {
  return line.invalid == 0 || line.invalid == kNoReceivedSerial;
}

bool ExchangeAgrees(const QsoLine& mine, const QsoLine& theirs) {
  if (theirs.sentSerial != kNoSerial && mine.rcvdSerial != theirs.sentSerial) return false;
  return theirs.sentName == 0 || mine.rcvdName == theirs.sentName;
}

class Checker {
 public:
  Checker(const ContestLogs& contest, const CheckOptions& options)
      : m_contest(contest),
        m_options(options),
        m_result{std::vector<LineVerdict>(contest.lines.size()),
                 std::vector<int>(contest.logs.size(), 0)},
        m_open(contest.lines.size(), false),
        m_partner(contest.lines.size(), kNoLine),
        m_miscopied(contest.lines.size(), false) {}

  CrossCheck Run() {
    MarkInvalidAndDupes();
    Pair(kFirstPassWindow);
    EstimateOffsets();
    std::fill(m_partner.begin(), m_partner.end(), kNoLine);
    Pair(m_options.windowMinutes);
    FindMiscopies();
    FindCallsFacts();
    FindDoubleMiscopies();
    Decide();
    EstimateOffsets();
    return std::move(m_result);
  }

 private:
  TextId Owner(const QsoLine& line) const { return m_contest.logs[line.log].call; }
  std::int32_t Minute(const QsoLine& line) const {
    return line.minute - m_result.clockOffset[line.log];
  }

  void MarkInvalidAndDupes() {
    for (const SubmittedLog& log : m_contest.logs) {
      std::unordered_set<std::uint64_t> worked;
      for (std::uint32_t i = log.first; i < log.first + log.count; ++i) {
        const QsoLine& line = m_contest.lines[i];
        if (line.invalid != 0) {
          m_result.lines[i].verdict = Verdict::kInvalid;
        } else if (!worked.insert(std::uint64_t{line.worked} << 8 | line.band).second) {
          m_result.lines[i].verdict = Verdict::kDupe;
        } else {
          m_open[i] = true;
        }
      }
    }
  }

  // Pairs each station's lines for another station with that station's lines for it. The lines
  // between two stations on one band, sorted by time, stand together, split by whose they are.
  void Pair(int window) {
    std::vector<Entry> entries;  // first: the lower of the two calls; second: the higher
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      const QsoLine& line = m_contest.lines[i];
      const TextId owner = Owner(line);
      if (!PairsAtAll(line) || owner == line.worked) continue;
      entries.push_back(
          {std::min(owner, line.worked), std::max(owner, line.worked), line.band, Minute(line), i});
    }
    std::sort(entries.begin(), entries.end());
    std::vector<Entry> lower, higher;  // the lines of the station with the lower call, ...
    for (auto group = entries.begin(); group != entries.end();) {
      lower.clear();
      higher.clear();
      auto end = group;
      for (; end != entries.end() && end->Key() == group->Key(); ++end) {
        (Owner(m_contest.lines[end->line]) == end->first ? lower : higher).push_back(*end);
      }
      if (!lower.empty() && !higher.empty()) PairNearest(lower, higher, window);
      group = end;
    }
  }

  // The closest pairs first; each line in one pair at most. Both are sorted by time.
  void PairNearest(const std::vector<Entry>& x, const std::vector<Entry>& y, int window) {
    m_candidates.clear();
    auto from = y.begin();
    for (const Entry& e : x) {
      while (from != y.end() && from->minute < e.minute - window) ++from;
      for (auto i = from; i != y.end() && i->minute <= e.minute + window; ++i) {
        // The lower line first: ties break alike whichever call was interned first.
        m_candidates.emplace_back(std::abs(i->minute - e.minute), std::min(e.line, i->line),
                                  std::max(e.line, i->line));
      }
    }
    std::sort(m_candidates.begin(), m_candidates.end());
    for (const auto& [distance, a, b] : m_candidates) {
      if (m_partner[a] != kNoLine || m_partner[b] != kNoLine) continue;
      m_partner[a] = b;
      m_partner[b] = a;
    }
  }

  // Each log's offset: the median of its time minus the other side's, the other side's own
  // offset taken off. A few rounds, since most clocks are right and the rest settle at once.
  void EstimateOffsets() {
    std::vector<int> differences;
    for (int round = 0; round < 3; ++round) {
      const std::vector<int> previous = m_result.clockOffset;
      for (std::size_t log = 0; log < m_contest.logs.size(); ++log) {
        const SubmittedLog& submitted = m_contest.logs[log];
        differences.clear();
        for (std::uint32_t i = submitted.first; i < submitted.first + submitted.count; ++i) {
          if (m_partner[i] == kNoLine) continue;
          const QsoLine& other = m_contest.lines[m_partner[i]];
          differences.push_back(m_contest.lines[i].minute - (other.minute - previous[other.log]));
        }
        m_result.clockOffset[log] = Median(differences);
      }
    }
  }

  // Of an even count, the middle value nearer to 0: clocks are more often right than wrong.
  static int Median(std::vector<int>& values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const int upper = values[values.size() / 2];
    const int lower = values[(values.size() - 1) / 2];
    return std::abs(lower) <= std::abs(upper) ? lower : upper;
  }

  // Of the entries from `e` on that `sameKey` takes, up to `window` minutes after `line`: the
  // line nearest in time to it that is still unpaired, of another log, and that
  // `fits(entry, its line)` takes; the first of two as near; kNoLine when none.
  template <typename Iterator, typename SameKey, typename Fits>
  std::uint32_t Nearest(const QsoLine& line, Iterator e, Iterator end, SameKey sameKey,
                        Fits fits) const {
    const int window = m_options.windowMinutes;
    std::uint32_t best = kNoLine;
    int bestDistance = window + 1;
    for (; e != end && sameKey(*e) && e->minute <= Minute(line) + window; ++e) {
      const QsoLine& other = m_contest.lines[e->line];
      const int distance = std::abs(e->minute - Minute(line));
      if (m_partner[e->line] != kNoLine || other.log == line.log || distance >= bestDistance ||
          !fits(*e, other)) {
        continue;
      }
      best = e->line;
      bestDistance = distance;
    }
    return best;
  }

  // An unpaired line whose call is a miscopy: among the lines that logged its station on its
  // band at its time, still unpaired, the nearest in time from a station whose call it can be
  // a miscopy of.
  void FindMiscopies() {
    // The lines still unpaired, by the call they worked, band and time.
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      const QsoLine& line = m_contest.lines[i];
      if (!PairsAtAll(line) || m_partner[i] != kNoLine) continue;
      entries.push_back({line.worked, Owner(line), line.band, Minute(line), i});
    }
    const auto byTime = [](const Entry& a, const Entry& b) {
      return std::tie(a.first, a.band, a.minute) < std::tie(b.first, b.band, b.minute);
    };
    std::stable_sort(entries.begin(), entries.end(), byTime);
    const Texts& calls = m_contest.calls;
    const int window = m_options.windowMinutes;
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      // Also a line that gets no verdict of its own (a dupe, no received serial) shows that the
      // QSO was made.
      const QsoLine& line = m_contest.lines[i];
      if (!PairsAtAll(line) || m_partner[i] != kNoLine) continue;
      const Entry from{Owner(line), 0, line.band, Minute(line) - window, 0};
      const std::uint32_t best = Nearest(
          line, std::lower_bound(entries.begin(), entries.end(), from, byTime), entries.end(),
          [&](const Entry& e) { return e.first == from.first && e.band == line.band; },
          [&](const Entry& e, const QsoLine&) {
            return e.second != line.worked &&
                   IsLikelyMiscopy(calls.Get(line.worked), calls.Get(e.second));
          });
      if (best == kNoLine) continue;
      m_partner[i] = best;
      m_partner[best] = i;
      m_miscopied[i] = true;
    }
  }

  // Which calls sent a log, and which logs worked each call.
  void FindCallsFacts() {
    m_hasLog.assign(m_contest.calls.Size(), false);
    for (const SubmittedLog& log : m_contest.logs) m_hasLog[log.call] = true;
    m_firstLog.assign(m_contest.calls.Size(), kNoLine);
    m_severalLogs.assign(m_contest.calls.Size(), false);
    for (const QsoLine& line : m_contest.lines) {
      if (m_firstLog[line.worked] == kNoLine) {
        m_firstLog[line.worked] = line.log;
      } else if (m_firstLog[line.worked] != line.log) {
        m_severalLogs[line.worked] = true;
      }
    }
  }

  // No other log has the call of this line.
  bool Unique(const QsoLine& line) const {
    return !m_hasLog[line.worked] && !m_severalLogs[line.worked] &&
           m_firstLog[line.worked] == line.log;
  }

  // Both sides miscopied each other's call: two unpaired lines of one band and time whose calls
  // stand in no other log (the mark of a miscopy), each call a miscopy of the other line's
  // station.
  void FindDoubleMiscopies() {
    std::vector<Entry> entries;  // those lines by band and time
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      const QsoLine& line = m_contest.lines[i];
      if (m_open[i] && m_partner[i] == kNoLine && Unique(line)) {
        entries.push_back({0, 0, line.band, Minute(line), i});
      }
    }
    std::sort(entries.begin(), entries.end());
    const Texts& calls = m_contest.calls;
    const int window = m_options.windowMinutes;
    for (const Entry& entry : entries) {
      const std::uint32_t i = entry.line;
      const QsoLine& line = m_contest.lines[i];
      if (m_partner[i] != kNoLine) continue;
      const Entry from{0, 0, line.band, Minute(line) - window, 0};
      const std::uint32_t best = Nearest(
          line, std::lower_bound(entries.begin(), entries.end(), from), entries.end(),
          [&](const Entry& e) { return e.band == line.band; },
          [&](const Entry&, const QsoLine& other) {
            return IsLikelyMiscopy(calls.Get(other.worked), calls.Get(Owner(line))) &&
                   IsLikelyMiscopy(calls.Get(line.worked), calls.Get(Owner(other)));
          });
      if (best == kNoLine) continue;
      m_partner[i] = best;
      m_partner[best] = i;
      m_miscopied[i] = true;
      m_miscopied[best] = true;
    }
  }

  void Decide() {
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      if (!m_open[i]) continue;
      const QsoLine& line = m_contest.lines[i];
      LineVerdict& verdict = m_result.lines[i];
      verdict.evidence = m_partner[i];
      if (m_partner[i] != kNoLine) {
        verdict.verdict = m_miscopied[i] ? Verdict::kBustedCall
                          : ExchangeAgrees(line, m_contest.lines[m_partner[i]])
                              ? Verdict::kOk
                              : Verdict::kBustedExchange;
      } else if (m_hasLog[line.worked]) {
        verdict.verdict = Verdict::kNil;
      } else if (!Unique(line)) {
        verdict.verdict = Verdict::kNoLog;
      } else {
        verdict.verdict = Verdict::kUnique;
      }
    }
  }

  const ContestLogs& m_contest;
  const CheckOptions m_options;
  CrossCheck m_result;
  std::vector<bool> m_open;  // still to be given a verdict by the pairing
  std::vector<std::uint32_t> m_partner;
  std::vector<bool> m_miscopied;  // paired, though its call is a miscopy of its partner's station
  std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> m_candidates;  // PairNearest's
  std::vector<bool> m_hasLog;                                               // by call
  std::vector<std::uint32_t> m_firstLog;  // by call: the first log that worked it, or kNoLine
  std::vector<bool> m_severalLogs;        // by call: more than one log worked it
};

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  static constexpr std::array<std::string_view, kVerdictCount> kNames = {
      "INVALID", "DUPE", "OK", "NO_LOG", "UNIQUE", "NIL", "BUSTED_CALL", "BUSTED_EXCHANGE"};
  return kNames[static_cast<int>(verdict)];
}

CrossCheck CheckContest(const ContestLogs& contest, const CheckOptions& options) {
  return Checker(contest, options).Run();
}
