// The score sheet: every tally of one GetResult0 call, made in one pass over the QSO list.
//
// Rules: a record counts in the row of its band when its call is not empty; each
// counted QSO is one point; per band, a DXCC prefix that is not area-scored is a multiplier the
// first time it appears (the empty prefix included; OX is a DXCC multiplier and is counted by
// its area as well), and so is each call-area number per country group (OH0 stations count
// under OH). The score is points times the sum of the ten multiplier totals.
//
// Cost: one pass over the n records with hash-set membership, O(n) expected, whatever the
// number of bands. Pure: reads only its arguments. The caller holds the module lock while
// TallyScore reads the list, and the sheet copies everything it keeps (no views into records).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cinfo.h"
#include "engine/qso_list.h"
#include "engine/tables.h"
#include "platform/ole_date_time.h"

// The ten multiplier columns, in the report's order: DXCC, then the nine country groups in the
// order of CountryGroup (column 1 + group).
inline constexpr int kMultiplierColumns = 1 + kCountryGroups;
inline constexpr int kDxccColumn = 0;

// The country code of each group, as the report's header and the worked-multiplier entries
// write it ("SM" + "5").
inline constexpr std::array<std::string_view, kCountryGroups> kCountryCodes = {
    "JW", "JX", "LA", "OH", "OX", "OY", "OZ", "SM", "TF"};

// Counters are kept in 64 bits and shown as the report's signed 32-bit counters show them: the
// value modulo 2^32 in two's complement (see Wrap32). No realistic log comes near the limit;
// the point is that no input makes the arithmetic undefined.
struct RowCounts {
  int64_t qsos = 0;
  int64_t points = 0;
  std::array<int64_t, kMultiplierColumns> multipliers{};
};

struct BandRow {
  std::string band;
  RowCounts counts;
};

// The rate counters of the live mode's rates block. Points equal QSOs (one point each).
struct RateCounts {
  int64_t lastHourQsos = 0;
  int64_t lastHourPoints = 0;
  int64_t lastTenMinutesQsos = 0;
  int64_t lastTenMinutesPoints = 0;
  int64_t lastQsoPoints = 0;  // 1 once any record was counted in a row
};

struct ScoreOptions {
  bool rates = false;  // live mode: feed every counted record to the rate counters
};

struct ScoreSheet {
  std::vector<BandRow> rows;  // one per entry of the band list, in its order
  int64_t totalQsos = 0;      // every record of the list, counted in a row or not
  RowCounts totals;           // the sums of the rows' Points and multipliers (qsos unused)
  RateCounts rates;
  int32_t score = 0;
  // The new worked-multiplier list of each contest band that has a row, in order of first
  // occurrence (a record's DXCC entry before its call-area entry); none for a contest band
  // without a row. Bands outside the six contest bands have no list.
  std::array<std::optional<std::vector<std::string>>, kContestBandCount> multipliers;
};

// The reference time of the rates: the time of the last record in list order, or 0.0 when the
// list holds one record (or none).
COleDateTime RateReferenceTime(const CQsoList& qsos);

// The tallies of `qsos` for the rows of `bands` (the band list, already in report order). A band
// named twice gets two equal rows, each added to the totals, as a scan per row gives.
ScoreSheet TallyScore(const CQsoList& qsos, const std::vector<std::string>& bands,
                      const ScoreOptions& options);

// The value a signed 32-bit counter shows: `value` modulo 2^32, in two's complement.
int32_t Wrap32(int64_t value);

// points x (sum of the multiplier totals) in 32-bit two's-complement arithmetic: computed in
// unsigned 64 bits, where wrapping is defined, and cut to 32 bits. A score beyond INT32_MAX
// wraps (it does not clamp), as a plain int32 product does on the host's machine.
int32_t ClaimedScore(int64_t points, const std::array<int64_t, kMultiplierColumns>& totals);
