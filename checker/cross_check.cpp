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
  TextId first;   // whose log it is, or whom it worked
  TextId second;  // whom it worked, or whose log it is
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

  // Every line that may pair, with its own call first (`ownerFirst`) or the call it worked;
  // only the lines still unpaired with `unpairedOnly`. Unsorted.
  std::vector<Entry> Entries(bool ownerFirst, bool unpairedOnly) const {
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      const QsoLine& line = m_contest.lines[i];
      if (!PairsAtAll(line) || (unpairedOnly && m_partner[i] != kNoLine)) continue;
      const TextId owner = Owner(line);
      entries.push_back({ownerFirst ? owner : line.worked, ownerFirst ? line.worked : owner,
                         line.band, Minute(line), i});
    }
    return entries;
  }

  // Pairs each station's lines for another station with that station's lines for it.
  void Pair(int window) {
    std::vector<Entry> entries = Entries(true, false);
    std::sort(entries.begin(), entries.end());
    for (auto group = entries.begin(); group != entries.end();) {
      const auto end = std::find_if(group, entries.end(),
                                    [&](const Entry& e) { return e.Key() != group->Key(); });
      if (group->first < group->second) {
        const Entry mirror{group->second, group->first, group->band, INT32_MIN, 0};
        const auto other = std::lower_bound(entries.begin(), entries.end(), mirror);
        const auto otherEnd = std::find_if(
            other, entries.end(), [&](const Entry& e) { return e.Key() != mirror.Key(); });
        PairNearest(group, end, other, otherEnd, window);
      }
      group = end;
    }
  }

  // The closest pairs first; each line in one pair at most. Both ranges are sorted by time.
  using Iterator = std::vector<Entry>::const_iterator;
  void PairNearest(Iterator x, Iterator xEnd, Iterator y, Iterator yEnd, int window) {
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> candidates;
    Iterator from = y;
    for (; x != xEnd; ++x) {
      while (from != yEnd && from->minute < x->minute - window) ++from;
      for (Iterator i = from; i != yEnd && i->minute <= x->minute + window; ++i) {
        // The lower line first, so that ties break the same way whichever side is x.
        candidates.emplace_back(std::abs(i->minute - x->minute), std::min(x->line, i->line),
                                std::max(x->line, i->line));
      }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [distance, a, b] : candidates) {
      if (m_partner[a] != kNoLine || m_partner[b] != kNoLine) continue;
      m_partner[a] = b;
      m_partner[b] = a;
    }
  }

  // Each log's offset: the median of its time minus the other side's, the other side's own
  // offset taken off. A few rounds, since most clocks are right and the rest settle at once.
  void EstimateOffsets() {
    for (int round = 0; round < 3; ++round) {
      const std::vector<int> previous = m_result.clockOffset;
      std::vector<std::vector<int>> differences(m_contest.logs.size());
      for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
        if (m_partner[i] == kNoLine) continue;
        const QsoLine& line = m_contest.lines[i];
        const QsoLine& other = m_contest.lines[m_partner[i]];
        differences[line.log].push_back(line.minute - (other.minute - previous[other.log]));
      }
      for (std::size_t log = 0; log < differences.size(); ++log) {
        m_result.clockOffset[log] = Median(differences[log]);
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

  // An unpaired line whose call is a miscopy: among the lines that logged its station on its
  // band at its time, still unpaired, the nearest in time from a station whose call it can be
  // a miscopy of.
  void FindMiscopies() {
    std::vector<Entry> entries = Entries(false, true);
    const auto byTime = [](const Entry& a, const Entry& b) {
      return std::tie(a.first, a.band, a.minute) < std::tie(b.first, b.band, b.minute);
    };
    std::stable_sort(entries.begin(), entries.end(), byTime);
    const Texts& calls = m_contest.calls;
    const int window = m_options.windowMinutes;
    for (std::uint32_t i = 0; i < m_contest.lines.size(); ++i) {
      if (!m_open[i] || m_partner[i] != kNoLine) continue;
      const QsoLine& line = m_contest.lines[i];
      const Entry from{Owner(line), 0, line.band, Minute(line) - window, 0};
      std::uint32_t best = kNoLine;
      int bestDistance = window + 1;
      for (auto e = std::lower_bound(entries.begin(), entries.end(), from, byTime);
           e != entries.end() && e->first == from.first && e->band == line.band &&
           e->minute <= Minute(line) + window;
           ++e) {
        const QsoLine& other = m_contest.lines[e->line];
        const int distance = std::abs(e->minute - Minute(line));
        if (m_partner[e->line] != kNoLine || other.log == line.log ||
            e->second == line.worked || distance >= bestDistance ||
            !IsLikelyMiscopy(calls.Get(line.worked), calls.Get(e->second))) {
          continue;
        }
        best = e->line;
        bestDistance = distance;
      }
      if (best == kNoLine) continue;
      m_partner[i] = best;
      m_partner[best] = i;
      m_miscopied[i] = true;
    }
  }

  void Decide() {
    std::vector<bool> hasLog(m_contest.calls.Size(), false);
    for (const SubmittedLog& log : m_contest.logs) hasLog[log.call] = true;
    // The first log that worked a call, and whether another did too.
    std::vector<std::uint32_t> firstLog(m_contest.calls.Size(), kNoLine);
    std::vector<bool> severalLogs(m_contest.calls.Size(), false);
    for (const QsoLine& line : m_contest.lines) {
      if (firstLog[line.worked] == kNoLine) {
        firstLog[line.worked] = line.log;
      } else if (firstLog[line.worked] != line.log) {
        severalLogs[line.worked] = true;
      }
    }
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
      } else if (hasLog[line.worked]) {
        verdict.verdict = Verdict::kNil;
      } else if (severalLogs[line.worked] || firstLog[line.worked] != line.log) {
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
