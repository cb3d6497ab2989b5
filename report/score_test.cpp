/*
 * Checks TallyScore, RateReferenceTime, ClaimedScore and Wrap32 against hand-traced examples and
 * against Literal, a slow reference that rescans the whole list once per band entry. Record builds
 * one RTTY record with at most one call-area entry. ExpectSameAsLiteral runs both and compares
 * every row, total, rate counter and worked-multiplier list. The fixed examples pin single rules:
 * empty calls, bands without a row, the empty prefix, area numbers outside 0 to 9, rate windows,
 * bad dates and score wrapping. A seeded random run then checks the one pass against the per-band
 * scans over many mixed logs.
 */
#include "report/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/classify.h"

namespace {

using Texts = std::vector<std::string>;

// With group -1 no area is set; otherwise only m_area[group] is set, which keeps the at-most-one
// entry that AreaGroupOf expects. Records share one instant unless a time is passed.
CInfo Record(const std::string& call, const std::string& band, const std::string& prefix,
             int group = -1, int32_t area = CInfo::kAreaNotSet, double time = 45000.5) {
  CInfo r;
  r.m_call = call;
  r.m_band = band;
  r.m_mode = "RTTY";
  r.m_prefix = prefix;
  if (group != -1) r.m_area[group] = area;
  r.m_time = COleDateTime(time);
  return r;
}

// The band rows done the plain way: one scan of the whole list per band, linear searches in
// the lists of distinct values. The reference for the one-pass tally.
struct Reference {
  // Per row, [0] is QSOs, [1] is points and [2..11] are the ten multiplier columns. totals drops
  // the QSO count, so totals[j] sums rows[..][1 + j].
  std::vector<std::array<int64_t, 12>> rows;
  std::array<int64_t, 11> totals{};
  int64_t hour = 0, ten = 0, last = 0;
  std::array<std::optional<Texts>, kContestBandCount> lists;
};

Reference Literal(const CQsoList& qsos, const Texts& bands, bool live) {
  Reference out;
  const std::size_t n = qsos.GetCount();
  const COleDateTime reference = n > 1 ? qsos.GetAt(n - 1).m_time : COleDateTime(0.0);
  // The prefixes taken as area-scored, so they never count as DXCC. OX is not among them, so an OX
  // record counts both as DXCC and by its area. The comparison holds only while IsAreaScoredPrefix
  // agrees on every prefix the tests use.
  const Texts kExcluded = {"JW", "JX", "LA", "OH", "OH0", "OY", "OZ", "SM", "TF"};
  for (const std::string& b : bands) {
    const int k = ContestBandIndex(b);
    Texts* list = nullptr;
    if (k != -1) {
      // emplace resets the list, so a band named twice ends with the list of its last scan, which
      // equals the first.
      out.lists[k].emplace();
      list = &*out.lists[k];
    }
    std::array<int64_t, 12> c{};
    // seen[0] holds the DXCC prefixes and seen[1 + g] the area texts of group g. Comparing decimal
    // texts checks that the pass's numeric keys find the same distinct values.
    std::array<Texts, 10> seen;
    for (std::size_t i = 0; i < n; ++i) {
      const CInfo& r = qsos.GetAt(i);
      if (r.m_band != b || r.m_call.empty()) continue;
      ++c[0];
      ++c[1];
      out.last = 1;
      // Rates are counted per row, so a band named twice counts its records twice, as the sheet
      // does when it adds the tally once per band entry.
      if (live) {
        const int m = WholeMinutesBetween(reference, r.m_time);
        if (m < 60) ++out.hour;
        if (m < 10) ++out.ten;
      }
      const std::string p = r.m_prefix;
      if (std::find(seen[0].begin(), seen[0].end(), p) == seen[0].end() &&
          std::find(kExcluded.begin(), kExcluded.end(), p) == kExcluded.end()) {
        seen[0].push_back(p);
        if (list) list->push_back(p);
        ++c[2];
      }
      for (int g = 0; g < kCountryGroups; ++g) {
        if (r.m_area[g] == CInfo::kAreaNotSet) continue;
        const std::string t = std::to_string(r.m_area[g]);
        Texts& values = seen[1 + g];
        if (std::find(values.begin(), values.end(), t) == values.end()) {
          values.push_back(t);
          if (list) list->push_back(std::string(kCountryCodes[g]) + t);
          ++c[3 + g];
        }
        // Only the first set group is read, as AreaGroupOf does.
        break;
      }
    }
    out.rows.push_back(c);
    for (int j = 0; j < 11; ++j) out.totals[j] += c[1 + j];
  }
  return out;
}

void ExpectSameAsLiteral(const CQsoList& qsos, const Texts& bands, bool live,
                         const std::string& what) {
  ScoreOptions options;
  options.rates = live;
  const ScoreSheet sheet = TallyScore(qsos, bands, options);
  const Reference ref = Literal(qsos, bands, live);
  ASSERT_EQ(sheet.rows.size(), ref.rows.size()) << what;
  for (std::size_t i = 0; i < ref.rows.size(); ++i) {
    const RowCounts& c = sheet.rows[i].counts;
    EXPECT_EQ(sheet.rows[i].band, bands[i]) << what;
    EXPECT_EQ(c.qsos, ref.rows[i][0]) << what << " row " << i;
    EXPECT_EQ(c.points, ref.rows[i][1]) << what << " row " << i;
    for (int m = 0; m < kMultiplierColumns; ++m) {
      EXPECT_EQ(c.multipliers[m], ref.rows[i][2 + m]) << what << " row " << i << " column " << m;
    }
  }
  EXPECT_EQ(sheet.totals.points, ref.totals[0]) << what;
  for (int m = 0; m < kMultiplierColumns; ++m) {
    EXPECT_EQ(sheet.totals.multipliers[m], ref.totals[1 + m]) << what;
  }
  // Every record counts here, including empty calls and bands without a row.
  EXPECT_EQ(sheet.totalQsos, static_cast<int64_t>(qsos.GetCount())) << what;
  EXPECT_EQ(sheet.rates.lastHourQsos, ref.hour) << what;
  EXPECT_EQ(sheet.rates.lastHourPoints, ref.hour) << what;
  EXPECT_EQ(sheet.rates.lastTenMinutesQsos, ref.ten) << what;
  EXPECT_EQ(sheet.rates.lastTenMinutesPoints, ref.ten) << what;
  EXPECT_EQ(sheet.rates.lastQsoPoints, ref.last) << what;
  for (int k = 0; k < kContestBandCount; ++k) {
    // Comparing the optionals also checks that contest bands without a row get no list.
    EXPECT_EQ(sheet.multipliers[k], ref.lists[k]) << what << " list " << k;
  }
}

// Column 1 + g and the worked entries take their code from index g, so the table must follow the
// classification's group order.
TEST(CountryCodes, AreTheGroupsOfTheClassification) {
  for (int g = 0; g < kCountryGroups; ++g) {
    EXPECT_EQ(CountryGroupOf(kCountryCodes[g]), g) << kCountryCodes[g];
  }
}

TEST(TallyScore, EmptyListAndBands) {
  // With rates on and an empty list, the reference time is 0.0 and nothing is counted.
  const ScoreSheet sheet = TallyScore(CQsoList(), {}, ScoreOptions{true});
  EXPECT_TRUE(sheet.rows.empty());
  EXPECT_EQ(sheet.totalQsos, 0);
  EXPECT_EQ(sheet.score, 0);
  EXPECT_EQ(sheet.rates.lastQsoPoints, 0);
  for (const auto& list : sheet.multipliers) EXPECT_FALSE(list.has_value());
}

TEST(TallyScore, ListsInOrderOfFirstOccurrenceDxccBeforeArea) {
  CQsoList qsos;
  qsos.Add(Record("SM5A", "20m", "SM", kSM, 5));
  qsos.Add(Record("OX7A", "20m", "OX", kOX, 7));
  qsos.Add(Record("DL1A", "20m", "DL"));
  qsos.Add(Record("OH0A", "20m", "OH0", kOH, 0));
  qsos.Add(Record("OH2A", "20m", "OH", kOH, 2));
  qsos.Add(Record("SM5B", "20m", "SM", kSM, 5));
  qsos.Add(Record("X", "20m", ""));
  qsos.Add(Record("Y", "20m", ""));
  qsos.Add(Record("", "20m", "PY"));  // no call: counted nowhere
  // Trace: the DXCC entries are OX, DL and the empty prefix, since SM, OH and OH0 are area-scored.
  // SM5, OX7, OH0 and OH2 fill the columns of SM, OX and OH (twice). SM5B repeats SM5 and Y
  // repeats the empty prefix.
  const ScoreSheet sheet = TallyScore(qsos, {"20m"}, {});
  ASSERT_EQ(sheet.rows.size(), 1u);
  const RowCounts& c = sheet.rows[0].counts;
  EXPECT_EQ(c.qsos, 8);
  EXPECT_EQ(c.points, 8);
  EXPECT_EQ(c.multipliers, (std::array<int64_t, 10>{3, 0, 0, 0, 2, 1, 0, 0, 1, 0}));
  // Here 20m has contest index 3. Each record adds its DXCC entry before its area entry, so OX
  // comes before OX7.
  EXPECT_EQ(sheet.multipliers[3], (Texts{"SM5", "OX", "OX7", "DL", "OH0", "OH2", ""}));
  EXPECT_EQ(sheet.totalQsos, 9);
  // 8 points times 3 + 2 + 1 + 1 = 7 multipliers.
  EXPECT_EQ(sheet.score, 8 * 7);
}

TEST(TallyScore, BandOutsideTheContestBandsHasARowButNoList) {
  CQsoList qsos;
  qsos.Add(Record("DL1A", "6m", "DL"));
  qsos.Add(Record("SM5A", "6m", "SM", kSM, 5));
  qsos.Add(Record("DL1A", "20m", "DL"));
  const ScoreSheet sheet = TallyScore(qsos, {"20m", "6m"}, {});
  ASSERT_EQ(sheet.rows.size(), 2u);
  EXPECT_EQ(sheet.rows[1].band, "6m");
  EXPECT_EQ(sheet.rows[1].counts.multipliers[kDxccColumn], 1);
  EXPECT_EQ(sheet.rows[1].counts.multipliers[1 + kSM], 1);
  EXPECT_EQ(sheet.totals.points, 3);
  // Points are 3 over both rows. The multipliers are DL on 20m, plus DL and SM5 on 6m, which makes
  // 3.
  EXPECT_EQ(sheet.score, 3 * 3);
  EXPECT_EQ(sheet.multipliers[3], (Texts{"DL"}));
  // Only 20m among the listed bands has a contest index.
  for (int k : {0, 1, 2, 4, 5}) EXPECT_FALSE(sheet.multipliers[k].has_value()) << k;
}

TEST(TallyScore, RecordOfABandWithoutRowCountsOnlyInTheTotalQsos) {
  CQsoList qsos;
  qsos.Add(Record("DL1A", "20m", "DL"));
  qsos.Add(Record("DL2A", "30m", "DL"));
  const ScoreSheet sheet = TallyScore(qsos, {"20m"}, ScoreOptions{true});
  EXPECT_EQ(sheet.totalQsos, 2);
  EXPECT_EQ(sheet.totals.points, 1);
  // The 30m record is last, so it is the rate reference. The 20m record at the same time lies 0
  // minutes before it.
  EXPECT_EQ(sheet.rates.lastHourQsos, 1);
}

TEST(TallyScore, AreaNumbersOutsideTheDigitsAreDistinctValuesToo) {
  CQsoList qsos;
  qsos.Add(Record("A", "20m", "SM", kSM, 12));
  qsos.Add(Record("B", "20m", "SM", kSM, 12));
  qsos.Add(Record("C", "20m", "SM", kSM, INT32_MIN));
  qsos.Add(Record("D", "20m", "LA", kLA, 12));
  ExpectSameAsLiteral(qsos, {"20m"}, true, "odd area numbers");
  const ScoreSheet sheet = TallyScore(qsos, {"20m"}, {});
  // 12 and INT32_MIN go through otherAreas. SM12 counts once, and LA12 is new because the group is
  // part of the key.
  EXPECT_EQ(sheet.multipliers[3], (Texts{"SM12", "SM-2147483648", "LA12"}));
}

// The rate windows: whole minutes before the last record, the half second rounding up.
TEST(TallyScore, RateWindows) {
  const double reference = 45000.5;
  const double minute = 1.0 / 1440.0;
  const double second = 1.0 / 86400.0;
  struct Case {
    const char* what;
    double before;  // days before the reference
    int hour, ten;
  };
  // 9 min 59.6 s rounds to m = 10, outside the ten-minute window. 59 min 59.5 s rounds to 60,
  // outside the hour. Records after the reference give negative minutes, inside both windows.
  const Case kCases[] = {
      {"at the reference", 0.0, 1, 1},
      {"9 min 59.4 s", 9 * minute + 59.4 * second, 1, 1},
      {"9 min 59.6 s (m = 10)", 9 * minute + 59.6 * second, 1, 0},
      {"exactly 10 min", 10 * minute, 1, 0},
      {"59 min 59.4 s", 59 * minute + 59.4 * second, 1, 0},
      {"59 min 59.5 s (m = 60)", 59 * minute + 59.5 * second, 0, 0},
      {"after the reference", -3 * minute, 1, 1},
      {"a day after the reference", -1.0, 1, 1},
      {"a day before", 1.0, 0, 0},
  };
  for (const Case& c : kCases) {
    CQsoList qsos;
    qsos.Add(Record("DL1A", "20m", "DL", -1, CInfo::kAreaNotSet, reference - c.before));
    // Last in the list, so this record sets the reference, yet its band has no row.
    qsos.Add(Record("DL2A", "40m", "DL", -1, CInfo::kAreaNotSet, reference));
    const ScoreSheet sheet = TallyScore(qsos, {"20m"}, ScoreOptions{true});
    EXPECT_EQ(sheet.rates.lastHourQsos, c.hour) << c.what;
    EXPECT_EQ(sheet.rates.lastTenMinutesQsos, c.ten) << c.what;
    EXPECT_EQ(sheet.rates.lastQsoPoints, 1) << c.what;
  }
}

// Bad dates: whatever the day count holds, the arithmetic stays defined; a NaN difference is
// outside both windows, an infinitely late record inside both.
TEST(TallyScore, RatesWithBadDates) {
  struct Case {
    const char* what;
    COleDateTime time, reference;
    int hour, ten;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The three status cases share one day count and all count, so the status does not move the
  // windows. A record at +infinity gives a negative difference, inside both windows. A record at
  // -infinity or -1e300 lies far outside. Infinity minus infinity is NaN, so it lies outside.
  const Case kCases[] = {
      {"null date, same day count", COleDateTime(45000.5, COleDateTime::null),
       COleDateTime(45000.5), 1, 1},
      {"invalid status", COleDateTime(45000.5, COleDateTime::invalid), COleDateTime(45000.5), 1, 1},
      {"status outside 0..2", COleDateTime(45000.5, static_cast<COleDateTime::DateTimeStatus>(7)),
       COleDateTime(45000.5), 1, 1},
      {"NaN record", COleDateTime(nan), COleDateTime(45000.5), 0, 0},
      {"NaN reference", COleDateTime(45000.5), COleDateTime(nan), 0, 0},
      {"record at +infinity", COleDateTime(inf), COleDateTime(45000.5), 1, 1},
      {"record at -infinity", COleDateTime(-inf), COleDateTime(45000.5), 0, 0},
      {"both infinite (NaN difference)", COleDateTime(inf), COleDateTime(inf), 0, 0},
      {"huge negative day count", COleDateTime(-1e300), COleDateTime(45000.5), 0, 0},
      {"negative day counts, 5 min apart", COleDateTime(-1.25 - 5.0 / 1440.0), COleDateTime(-1.25),
       1, 1},
  };
  for (const Case& c : kCases) {
    CQsoList qsos;
    CInfo r = Record("DL1A", "20m", "DL");
    r.m_time = c.time;
    qsos.Add(r);
    CInfo last = Record("DL2A", "40m", "DL");
    last.m_time = c.reference;
    qsos.Add(last);
    const ScoreSheet sheet = TallyScore(qsos, {"20m"}, ScoreOptions{true});
    EXPECT_EQ(sheet.rates.lastHourQsos, c.hour) << c.what;
    EXPECT_EQ(sheet.rates.lastTenMinutesQsos, c.ten) << c.what;
  }
}

TEST(RateReferenceTime, LastRecordOrZeroForOneRecord) {
  CQsoList qsos;
  EXPECT_EQ(RateReferenceTime(qsos).m_dt, 0.0);
  qsos.Add(Record("A", "20m", "DL", -1, CInfo::kAreaNotSet, 45002.0));
  // One record still gives 0.0, though it has a time.
  EXPECT_EQ(RateReferenceTime(qsos).m_dt, 0.0);
  qsos.Add(Record("B", "20m", "DL", -1, CInfo::kAreaNotSet, 45001.0));
  EXPECT_EQ(RateReferenceTime(qsos).m_dt, 45001.0);  // the last added, not the latest
}

TEST(ClaimedScore, ProductOfPointsAndTheMultiplierSum) {
  // 50 x (10 + 3 + 5) = 900.
  EXPECT_EQ(ClaimedScore(50, {10, 0, 0, 0, 3, 0, 0, 0, 5, 0}), 900);
  EXPECT_EQ(ClaimedScore(0, {10, 0, 0, 0, 3, 0, 0, 0, 5, 0}), 0);
  // 46340 is the largest number whose square fits below INT32_MAX.
  EXPECT_EQ(ClaimedScore(46340, {46340, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 2147395600);
}

// Beyond INT32_MAX the score wraps as the 32-bit product does: the low 32 bits, two's
// complement. No clamping.
TEST(ClaimedScore, WrapsBeyondTheInt32Range) {
  // 46341^2 = 2147488281, and minus 2^32 that gives -2147479015.
  EXPECT_EQ(ClaimedScore(46341, {46341, 0, 0, 0, 0, 0, 0, 0, 0, 0}), -2147479015);
  EXPECT_EQ(ClaimedScore(50000, {50000, 0, 0, 0, 0, 0, 0, 0, 0, 0}), -1794967296);
  // 65536 x 65536 = 2^32, whose low 32 bits are 0.
  EXPECT_EQ(ClaimedScore(65536, {32768, 32768, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
  // The sum is 2^63 in uint64. (2^63 - 1) x 2^63 mod 2^64 is 2^63, whose low 32 bits are 0.
  EXPECT_EQ(ClaimedScore(INT64_MAX, {INT64_MAX, 1, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
  // 3 x INT32_MAX = 6442450941, and minus 2^32 that gives 2147483645.
  EXPECT_EQ(ClaimedScore(3, {INT32_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 2147483645);
}

TEST(Wrap32, ModuloTwoToThe32) {
  EXPECT_EQ(Wrap32(0), 0);
  EXPECT_EQ(Wrap32(INT32_MAX), INT32_MAX);
  // 2^31 wraps to INT32_MIN.
  EXPECT_EQ(Wrap32(int64_t{INT32_MAX} + 1), INT32_MIN);
  EXPECT_EQ(Wrap32(-1), -1);
  EXPECT_EQ(Wrap32(int64_t{1} << 32), 0);
}

// Random logs with a Scandinavian share, empty calls and prefixes, bands outside the six and
// bands without a row: the one pass gives what per-band scans give.
TEST(TallyScore, AgreesWithThePartsPerBandScans) {
  // Mixes area-scored prefixes, OX, prefixes with no group, the empty prefix and a lowercase sm,
  // grouped as CountryGroupOf returns.
  const char* const kPrefixes[] = {"SM", "OH", "OH0", "OX", "LA", "DL", "",
                                   "OY", "TF", "JW",  "JX", "OZ", "K",  "sm"};
  // 20M differs from 20m only by case, so it is a separate row key. 6m has no contest index.
  const char* const kBandNames[] = {"160m", "80m", "40m", "20m", "15m", "10m", "6m", "20M"};
  // The fixed seed makes every round reproducible.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    CQsoList qsos;
    const std::size_t n = random() % 60;
    const double base = 45000.5;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string prefix = kPrefixes[random() % std::size(kPrefixes)];
      const int group = CountryGroupOf(prefix);
      // A prefix with a group gets an area three times in four, and the areas stay 0 to 9.
      const bool hasArea = group != -1 && random() % 4 != 0;
      // One call in ten is empty. The times spread over the 90 minutes before base, so they fall
      // on both sides of each rate window.
      CInfo r = Record(
          random() % 10 == 0 ? "" : std::string("C").append(std::to_string(random() % 30)),
          kBandNames[random() % std::size(kBandNames)], prefix, hasArea ? group : -1,
          static_cast<int32_t>(random() % 10), base - static_cast<double>(random() % 90) / 1440.0);
      qsos.Add(r);
    }
    Texts bands;
    for (const char* b : kBandNames) {
      // About one band in five is left out, so some records land on bands without a row.
      if (random() % 5 != 0) bands.push_back(b);
    }
    std::shuffle(bands.begin(), bands.end(), random);
    // A repeated name checks the doubled rows, totals and rates.
    if (random() % 7 == 0 && !bands.empty()) bands.push_back(bands.front());  // a name twice
    ExpectSameAsLiteral(qsos, bands, round % 2 == 0, "round " + std::to_string(round));
    // Stops at the first failing round so one fault does not report 300 times.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
