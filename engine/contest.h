// CContest: the contest engine's state and operations. It owns the log of one contest run (the
// QSO list and the band list), the per-band rows and lists the Multiplier window shows, and the
// texts the reset takes from the host; it adds and removes QSOs, answers the call check,
// validates exchange fields and starts a run.
//
// The module-wide objects keep the names the module has always given them (g_qsoList,
// g_bandList, ...): a Stats.dll has one CContest, living from load to unload, so they are the
// module's objects; skolp and the tests make one per run.
//
// It does not deal with settings, dialogs, the Cabrillo file or the window: the caller hands in
// what those decide (the operator name of the sent exchange) and does what follows from the
// answers (re-arming the window's timer).
//
// Threads: the host's thread calls every operation. The Multiplier window's thread reaches the
// contest only through the window methods below. The members marked "guarded" are changed only
// while holding the module lock (platform/module_lock.h), and the window methods take it;
// everything else is the host's thread's alone. No method calls out while holding the lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/qso_list.h"
#include "engine/tables.h"
#include "platform/env.h"
#include "platform/ole_date_time.h"

// The fields of a logged QSO that the module reads, as AddData0 and RemoveData0 pass them.
struct QsoFields {
  std::string_view ownCall;
  std::string_view call;
  COleDateTime time;
  unsigned int freqHz = 0;
  std::string_view mode;
  std::string_view rstSent;
  std::string_view rstRcvd;
  std::string_view numberSent;
  std::string_view exchRcvd;
  std::string_view areaSource;  // the text whose last digit is the call area
  std::string_view prefix;      // the DXCC prefix
  std::string_view continent;
  std::string_view band;
};

// What the call check is asked about. `band` and `otherBand` are none where the host passed no
// text at all; the band mismatch test needs both.
struct CallQuery {
  std::string_view call;
  std::optional<std::string_view> band;
  std::optional<std::string_view> otherBand;
  std::string_view prefix;
  std::string_view areaSource;
};

enum CallCheckResult : int { kDupe = 0, kNoNewMultiplier = 1, kNewMultiplier = 2, kBandMismatch = 4 };

struct CallAnswer {
  int result = kNoNewMultiplier;
  // For a QSO that would not be a dupe: the received exchange of the call's last QSO on
  // another band, "" when there is none. None for a dupe, a band mismatch or a missing prefix:
  // the host's buffer is then left as it is.
  std::optional<std::string> previousExchange;
};

// The contest run the reset starts.
struct ContestStart {
  int exportFlag = 0;  // non-zero: an export run
  std::string_view ownCall;
  COleDateTime start;
  COleDateTime end;
};

// What one painting of the Multiplier grid needs of the contest.
struct WindowView {
  BandTextLists bandCallRows;
  std::vector<std::string> multipliers;  // the labels worked on the band asked for
};

class CContest {
 public:
  // `env` holds the UBN file "err.txt" and must outlive the contest.
  explicit CContest(Env& env) : m_env(env) {}
  CContest(const CContest&) = delete;
  CContest& operator=(const CContest&) = delete;

  // AddData0: 1 when the QSO may count (stored unless an equal record is there), 0 when it is
  // refused, with its line in "err.txt". The sent exchange is the sent number, a blank and
  // `operatorName`. Makes sure "err.txt" exists before returning.
  int AddQso(const QsoFields& qso, std::string_view operatorName);
  // RemoveData0: 0 when the QSO could not have been stored (nothing changes), else 1 after
  // removing the first record with its call, mode and band, if any.
  int RemoveQso(const QsoFields& qso);
  // CheckCall0's answer. Reads only.
  CallAnswer CheckCall(const CallQuery& query) const;
  // IsValidExchg0: 1 when `text` is valid for `field` (0 the number, 1 the name), else 0. A name
  // passes only right after a number has (g_numberOk).
  int IsValidExchange(std::string_view text, int field);
  // The reset's part of the engine: takes the dates and the own call, empties the log and
  // rebuilds the window's band rows; keeps the export flag.
  void Reset(const ContestStart& start);
  // Begins a fresh "err.txt": empties it (creating it when missing) and writes its header.
  void StartUbnFile();

  // The Multiplier window's reads and writes, on its thread; each takes the module lock.
  // Cells 1 to 4 of every band row back to "   -", then the mode, time and continent of the
  // last QSO with `call` on each of the bands named in `bandNames` (index = band index).
  void RebuildBandRows(const std::string& call, const std::vector<std::string>& bandNames);
  std::string ContestYear() const;
  // The band rows and the worked-multiplier list of `band` (none outside 0..5).
  WindowView TakeWindowView(int band) const;

  // The module-wide objects.
  CQsoList g_qsoList;                      // guarded
  std::vector<std::string> g_bandList;     // distinct band names since the last reset
  BandTextLists g_bandCallRows;            // guarded
  BandTextLists g_bandMultipliers;         // guarded; made by the result operation
  std::string g_strContestYear;            // guarded; contest start "%Y"
  std::string g_contestant;                // own call sign, "" until the first reset
  std::string g_startText;                 // contest start "%d.%m"
  std::string g_endText;                   // contest end "%d.%m.%Y"
  int32_t g_exportFlag = 0;                // non-zero: the last reset prepared an export run
  // Set when a received number has passed the form tests of field 0, cleared when a name then
  // passes field 1. 0 at load; the reset leaves it alone.
  int32_t g_numberOk = 0;
  std::array<int32_t, 41> g_zoneTable{};   // all 0 for the life of the module

 private:
  // Appends `band` to g_bandList unless an equal name is in it.
  void AddToBandList(std::string_view band);

  Env& m_env;
  std::unordered_set<std::string> m_bandNames;  // the names of g_bandList, while it is unsorted
};
