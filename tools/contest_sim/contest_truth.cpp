// The true verdict of every log line, told from the model: which contact a line records, what
// really happened, and what each station wrote.
//
// A line is ambiguous (its truth cannot be told from the logs even in principle) when it gets
// as far as the call and exchange checks (it is neither INVALID nor DUPE) and
//  (a) its contact carries two or more errors over both sides: a miscopied call, a miscopied
//      exchange (serial or name), a late entry, a side that did not log it; or
//  (b) it miscopies the call of a station that sent no log: a checker may tell the bust by
//      inference or leave the line NO_LOG/UNIQUE (the truth gives the latter); or
//  (c) the station it names made another QSO with this station on that band within the window
//      (a second contact, or a line in its log that names this station, not of this contact):
//      the other log then holds two candidates, e.g. a bust that turns a call into that of
//      another station that also worked this one at that time.
// INVALID and DUPE lines are never ambiguous: the line and its own log decide them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/contest_sim/contest_model.h"

namespace contest_sim {
namespace {

uint64_t PairBandKey(int from, int to, int band) {
  return (static_cast<uint64_t>(from) << 34) | (static_cast<uint64_t>(to) << 4) |
         static_cast<uint64_t>(band);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool IsInvalid(const Line& line) {
  return line.wrong_mode || BandOfKhz(line.freq_khz) == kNoBand || line.rcvd_serial < 0;
}

// A QSO between two stations on a band, found by its key; sorted tables of these stand in for
// maps of millions of small vectors.
struct KeyedQso {
  uint64_t key;
  int minute;
  int contact;
  bool operator<(const KeyedQso& other) const { return key < other.key; }
};

// Indexes over the whole contest that the verdicts look up.
struct Index {
  std::unordered_map<std::string, int> station_of_call;
  // Per logged call: the first submitted log that names it, and whether a second one does.
  std::unordered_map<std::string, std::pair<int, bool>> named_by;
  // Per contact, the index of its line in the log of side a and of side b (-1: none).
  std::vector<int> line_a, line_b;
  // Key (from, to, band): true minutes and contacts of from's lines naming to, sorted by key.
  std::vector<KeyedQso> lines_naming;
  // Key (lower, higher station, band): their valid contacts, sorted by key.
  std::vector<KeyedQso> contacts_of_pair;
};

Index BuildIndex(const Contest& contest) {
  Index index;
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    index.station_of_call.emplace(contest.stations[s].call, static_cast<int>(s));
  }
  index.line_a.assign(contest.contacts.size(), -1);
  index.line_b.assign(contest.contacts.size(), -1);
  for (size_t s = 0; s < contest.logs.size(); ++s) {
    const auto& log = contest.logs[s];
    for (size_t i = 0; i < log.size(); ++i) {
      const Line& line = log[i];
      auto [it, inserted] = index.named_by.try_emplace(line.call, static_cast<int>(s), false);
      if (!inserted && it->second.first != static_cast<int>(s)) it->second.second = true;
      if (line.contact >= 0) {
        const Contact& contact = contest.contacts[line.contact];
        (contact.a == static_cast<int>(s) ? index.line_a : index.line_b)[line.contact] =
            static_cast<int>(i);
      }
      // A line in another mode can record no QSO of this contest; one without a received
      // serial can.
      int band = BandOfKhz(line.freq_khz);
      auto named = index.station_of_call.find(line.call);
      if (band != kNoBand && !line.wrong_mode && named != index.station_of_call.end()) {
        index.lines_naming.push_back(
            {PairBandKey(static_cast<int>(s), named->second, band), line.minute, line.contact});
      }
    }
  }
  for (size_t c = 0; c < contest.contacts.size(); ++c) {
    const Contact& contact = contest.contacts[c];
    int band = BandOfKhz(contact.freq_khz);
    if (band == kNoBand || contact.wrong_mode) continue;
    index.contacts_of_pair.push_back(
        {PairBandKey(std::min(contact.a, contact.b), std::max(contact.a, contact.b), band),
         contact.minute, static_cast<int>(c)});
  }
  std::sort(index.lines_naming.begin(), index.lines_naming.end());
  std::sort(index.contacts_of_pair.begin(), index.contacts_of_pair.end());
  return index;
}

// Rule (c) above: another QSO between `station` and `named` on `band` near `minute`.
bool HasCompetingQso(const Index& index, int station, int named, int band, int minute,
                     int contact) {
  auto competes = [&](const std::vector<KeyedQso>& table, uint64_t key) {
    auto [first, last] = std::equal_range(table.begin(), table.end(), KeyedQso{key, 0, 0});
    for (auto it = first; it != last; ++it) {
      if (std::abs(it->minute - minute) <= kWindowMinutes &&
          (it->contact != contact || contact < 0)) {
        return true;
      }
    }
    return false;
  };
  return competes(index.lines_naming, PairBandKey(named, station, band)) ||
         competes(index.contacts_of_pair,
                  PairBandKey(std::min(station, named), std::max(station, named), band));
}

int CountContactErrors(const Line& line, const Line* other) {
  auto count = [](uint32_t errors) {
    return ((errors & kErrCallBust) ? 1 : 0) + ((errors & (kErrSerial | kErrName)) ? 1 : 0) +
           ((errors & kErrLate) ? 1 : 0) + ((errors & kErrOtherUnlogged) ? 1 : 0);
  };
  return count(line.errors) + (other != nullptr ? count(other->errors & ~kErrOtherUnlogged) : 0);
}

// The verdict of a line whose logged call is taken at its word: the station named sent a log
// (NIL, as the QSO is not in it), or it did not (NO_LOG or UNIQUE).
Verdict VerdictByLoggedCall(const Contest& contest, const Index& index, int station,
                            const std::string& call) {
  auto named = index.station_of_call.find(call);
  if (named != index.station_of_call.end() && contest.stations[named->second].submits) {
    return Verdict::kNil;
  }
  auto by = index.named_by.find(call);
  bool in_another_log =
      by != index.named_by.end() && (by->second.second || by->second.first != station);
  return in_another_log ? Verdict::kNoLog : Verdict::kUnique;
}

void JudgeCallAndExchange(const Contest& contest, const Index& index, int station, Line& line) {
  int band = BandOfKhz(line.freq_khz);
  auto named = index.station_of_call.find(line.call);
  int named_station = named == index.station_of_call.end() ? -1 : named->second;
  if (named_station >= 0 &&
      HasCompetingQso(index, station, named_station, band, line.minute, line.contact)) {
    line.ambiguous = true;
  }
  if (line.contact < 0) {
    line.verdict = VerdictByLoggedCall(contest, index, station, line.call);
    return;
  }
  const Contact& contact = contest.contacts[line.contact];
  int partner = contact.a == station ? contact.b : contact.a;
  const Station& other = contest.stations[partner];
  int other_index = (contact.a == station ? index.line_b : index.line_a)[line.contact];
  const Line* other_line = other_index >= 0 ? &contest.logs[partner][other_index] : nullptr;
  if (CountContactErrors(line, other_line) >= 2) line.ambiguous = true;
  // The other log has this QSO: its line is there, valid but perhaps for a missing received
  // serial, and its time agrees within the window once both clocks are set right.
  bool confirmed = other.submits && other_line != nullptr && !other_line->wrong_mode &&
                   BandOfKhz(other_line->freq_khz) == band &&
                   std::abs(other_line->delay - line.delay) <= kWindowMinutes;
  if (line.call != other.call) {
    if (confirmed) {
      line.verdict = Verdict::kBustedCall;
      line.correct = other.call;
    } else {
      if (!other.submits) line.ambiguous = true;
      line.verdict = VerdictByLoggedCall(contest, index, station, line.call);
    }
    return;
  }
  if (!other.submits) {
    line.verdict = VerdictByLoggedCall(contest, index, station, line.call);
    return;
  }
  if (!confirmed) {
    line.verdict = Verdict::kNil;
    return;
  }
  int sent_serial = contact.a == station ? contact.serial_b : contact.serial_a;
  if (line.rcvd_serial == sent_serial && SameNameIgnoringCase(line.rcvd_name, other.name)) {
    line.verdict = Verdict::kOk;
  } else {
    line.verdict = Verdict::kBustedExchange;
    line.correct = std::to_string(sent_serial) + " " + WrittenName(other.layout, other.name);
  }
}

}  // namespace

void ComputeTruth(Contest& contest) {
  const Index index = BuildIndex(contest);
  for (size_t s = 0; s < contest.logs.size(); ++s) {
    // Calls worked per band by the earlier valid lines of this log.
    std::unordered_map<std::string, uint8_t> bands_worked;
    for (Line& line : contest.logs[s]) {
      line.correct.clear();
      line.ambiguous = false;
      if (IsInvalid(line)) {
        line.verdict = Verdict::kInvalid;
        continue;
      }
      uint8_t bit = static_cast<uint8_t>(1u << BandOfKhz(line.freq_khz));
      uint8_t& worked = bands_worked[line.call];
      if (worked & bit) {
        line.verdict = Verdict::kDupe;
        continue;
      }
      worked |= bit;
      JudgeCallAndExchange(contest, index, static_cast<int>(s), line);
    }
  }
}

}  // namespace contest_sim
