// CheckContest: the verdict of every QSO line of a contest's logs, each log cross-checked
// against the others.
//
// In order of precedence:
// - INVALID: not RY/RTTY, a band outside the six, or no received serial;
// - DUPE: an earlier line of the log that is not INVALID has the same call and band;
// - otherwise the line is paired with the other station's line of the same QSO: same band,
//   each side's call the other's worked call, the times within the window once each log's
//   clock offset is taken off. The other side's line may be a DUPE, or INVALID only for a
//   missing received serial. Then:
//   - OK when the exchange received equals what the other side sent, else BUSTED_EXCHANGE
//     (serials as numbers, names without regard to case; a side that sent no name is judged
//     by its serial);
// - a line left unpaired is looked for among the stations on its band at its time that logged
//   this station unpaired: one whose call the logged call can be a miscopy of (miscopy.h) makes
//   it BUSTED_CALL, and the two lines are paired (the other side's line judged as above);
// - else NIL when the station worked sent a log, NO_LOG when it sent none but another log
//   worked it, UNIQUE when no other log has its call.
//
// Clock offsets: a first pairing with a window of 75 minutes, so that clocks an hour off still
// pair; each log's offset is the median of its own time minus the other side's over its pairs;
// then everything is paired again with the offsets taken off and the given window.
//
// Every decision keeps its evidence: the other log's line. Deterministic for its input.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/contest_logs.h"

enum class Verdict : std::uint8_t {
  kInvalid,
  kDupe,
  kOk,
  kNoLog,
  kUnique,
  kNil,
  kBustedCall,
  kBustedExchange,
};
inline constexpr int kVerdictCount = 8;

// "INVALID", "DUPE", "OK", "NO_LOG", "UNIQUE", "NIL", "BUSTED_CALL", "BUSTED_EXCHANGE".
std::string_view VerdictName(Verdict verdict);

inline constexpr std::uint32_t kNoLine = 0xffffffff;

struct LineVerdict {
  Verdict verdict = Verdict::kInvalid;
  // The other log's line of this QSO (an index into ContestLogs::lines), or kNoLine. For
  // BUSTED_CALL its log is the station really worked; for BUSTED_EXCHANGE it holds what was sent.
  std::uint32_t evidence = kNoLine;
};

struct CheckOptions {
  int windowMinutes = 5;
};

struct CrossCheck {
  std::vector<LineVerdict> lines;  // one per ContestLogs::lines
  std::vector<int> clockOffset;    // per log, in minutes: its clock minus the others'
};

CrossCheck CheckContest(const ContestLogs& contest, const CheckOptions& options);
