#include "cli/report_figures.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "cli/memory_env.h"
#include "cli/report_json.h"
#include "cli/scored_log.h"

namespace {

constexpr char kDat[] =
    "Finland:                  15:  18:  EU:   61.38:   -24.82:    -2.0:  OH:\r\n"
    "    OH;\r\n"
    "Aland Islands:            15:  18:  EU:   60.13:   -20.37:    -2.0:  OH0:\r\n"
    "    OH0;\r\n"
    "Sweden:                   14:  18:  EU:   58.90:   -15.33:    -1.0:  SM:\r\n"
    "    SM;\r\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\r\n"
    "    DL;\r\n"
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\r\n"
    "    K;\r\n";

std::string Field(const std::string& name, const std::string& data) {
  return "<" + name + ":" + std::to_string(data.size()) + ">" + data;
}

std::string Qso(const std::string& call, const std::string& time, const std::string& band,
                const std::string& mode = "RTTY") {
  return Field("CALL", call) + Field("QSO_DATE", "20130101") + Field("TIME_ON", time) +
         Field("BAND", band) + Field("MODE", mode) + Field("STX", "1") + Field("SRX", "2") +
         Field("NAME", "BO") + Field("STATION_CALLSIGN", "SM5XYZ") + "<EOR>\n";
}

// A short contest whose answer is worked out by hand: two hours and forty minutes from 08:00,
// two off-times (45 minutes, and exactly 30), three band changes, a dupe, a QSO logged twice
// with identical data, a call the country file does not know and a CW QSO the module refuses.
const std::string kLog = "made by hand<EOH>\n" + Qso("DL1AA", "080000", "20m") +  // record 1
                         Qso("SM5AA", "080500", "20m") +                          // 2
                         Qso("OH2AA", "080959", "20m") +        // 3: still in 08:00's ten minutes
                         Qso("DL1AA", "082000", "20m") +        // 4: a dupe
                         Qso("K1AB", "084500", "40m") +         // 5: band change
                         Qso("SM3BB", "091000", "40m") +        // 6: then 45 minutes off
                         Qso("OH0AB", "095500", "40m") +        // 7
                         Qso("OH0AB", "095500", "40m") +        // 8: identical to 7
                         Qso("ZZ9ZZ", "102500", "20m") +        // 9: after exactly 30 minutes
                         Qso("SM7CC", "102600", "20m", "CW") +  // 10: refused
                         Qso("OH2AA", "104000", "40m");         // 11

struct Scored {
  LogFile log;
  MemoryEnv env;
  std::unique_ptr<CModule> module;
  ScoredLog scored;
  ReportFigures figures;
};

std::unique_ptr<Scored> ScoreAndGather(const std::string& adif, int offTime = 30) {
  auto s = std::make_unique<Scored>();
  CCountryFile countries;
  std::string error;
  EXPECT_TRUE(countries.Parse(kDat, "", error)) << error;
  s->log = ReadLogFile(adif, countries);
  s->module =
      std::make_unique<CModule>(Platform{s->env, NoHostLink(), NoModuleUi(), NoMultiplierWindow()});
  const ScoreRun run = RunOfLog(s->log, "", std::nullopt, std::nullopt, std::nullopt);
  s->scored = ScoreLog(*s->module, s->log, run);
  s->figures =
      GatherFigures(s->log, s->scored, s->module->Contest(), s->env.FileText("err.txt"), offTime);
  return s;
}

int64_t At(const char* hhmmss) {
  const std::string t(hhmmss);
  return TimeSeconds(COleDateTime::FromParts(2013, 1, 1, std::stoi(t.substr(0, 2)),
                                             std::stoi(t.substr(2, 2)), std::stoi(t.substr(4))));
}

int Row(const ReportFigures& f, const std::string& band) {
  for (std::size_t r = 0; r < f.bands.size(); ++r) {
    if (f.bands[r] == band) return static_cast<int>(r);
  }
  ADD_FAILURE() << "no row " << band;
  return 0;
}

std::vector<std::size_t> Records(const std::vector<ReportFigures::LogEntry>& entries) {
  std::vector<std::size_t> records;
  for (const auto& e : entries) records.push_back(e.record);
  return records;
}

TEST(ReportFigures, RateSheetOfAHandMadeLog) {
  const auto s = ScoreAndGather(kLog);
  const ReportFigures& f = s->figures;
  const int m20 = Row(f, "20m"), m40 = Row(f, "40m");
  ASSERT_EQ(f.hours.size(), 3u);
  const struct {
    const char* start;
    int64_t on20, on40;
  } kHours[] = {{"080000", 4, 1}, {"090000", 0, 2}, {"100000", 1, 1}};
  for (std::size_t h = 0; h < 3; ++h) {
    EXPECT_EQ(f.hours[h].start, At(kHours[h].start)) << h;
    EXPECT_EQ(f.hours[h].perBand[m20], kHours[h].on20) << h;
    EXPECT_EQ(f.hours[h].perBand[m40], kHours[h].on40) << h;
    EXPECT_EQ(f.hours[h].total, kHours[h].on20 + kHours[h].on40) << h;
  }
  // The sheet's sum is the module's count: the dupe counts, the refused and the identical
  // QSO do not.
  int64_t sum = 0;
  for (const auto& hour : f.hours) sum += hour.total;
  EXPECT_EQ(sum, f.totals.qsos);
  EXPECT_EQ(sum, 9);

  // Windows are half open and start at a QSO: 08:09:59 is inside 08:00's ten minutes.
  EXPECT_EQ(f.best60.qsos, 5);
  EXPECT_EQ(f.best60.start, At("080000"));
  EXPECT_EQ(f.best10.qsos, 3);
  EXPECT_EQ(f.best10.start, At("080000"));
}

TEST(ReportFigures, OffTimesBandChangesAndTheScoreOverTime) {
  const auto s = ScoreAndGather(kLog);
  const ReportFigures& f = s->figures;
  ASSERT_EQ(f.offTimes.size(), 2u);
  EXPECT_EQ(f.offTimes[0].start, At("091000"));
  EXPECT_EQ(f.offTimes[0].end, At("095500"));
  EXPECT_EQ(f.offTimes[1].start, At("095500"));
  EXPECT_EQ(f.offTimes[1].end, At("102500"));
  EXPECT_EQ(f.firstQso, At("080000"));
  EXPECT_EQ(f.lastQso, At("104000"));
  EXPECT_EQ(f.onTimeSeconds, (160 - 45 - 30) * 60);

  // A longer minimum leaves only the 45 minutes.
  const auto longer = ScoreAndGather(kLog, 31);
  ASSERT_EQ(longer->figures.offTimes.size(), 1u);
  EXPECT_EQ(longer->figures.onTimeSeconds, (160 - 45) * 60);

  EXPECT_EQ(f.bandChanges, 3);
  ASSERT_EQ(f.bandRuns.size(), 4u);
  EXPECT_EQ(f.bands[f.bandRuns[1].band], "40m");
  EXPECT_EQ(f.bandRuns[1].qsos, 3);
  EXPECT_EQ(f.bandRuns[1].start, At("084500"));
  EXPECT_EQ(f.bandRuns[1].end, At("095500"));

  // The strip joins a band's minutes up to an off-time.
  const struct {
    const char* band;
    const char* start;
    const char* end;
    int64_t qsos;
  } kStrip[] = {{"20m", "080000", "082000", 4},
                {"40m", "084500", "091000", 2},
                {"40m", "095500", "095500", 1},
                {"20m", "102500", "102500", 1},
                {"40m", "104000", "104000", 1}};
  ASSERT_EQ(f.bandStrip.size(), std::size(kStrip));
  for (std::size_t i = 0; i < std::size(kStrip); ++i) {
    EXPECT_EQ(f.bands[f.bandStrip[i].band], kStrip[i].band) << i;
    EXPECT_EQ(f.bandStrip[i].start, At(kStrip[i].start)) << i;
    EXPECT_EQ(f.bandStrip[i].end, At(kStrip[i].end)) << i;
    EXPECT_EQ(f.bandStrip[i].qsos, kStrip[i].qsos) << i;
  }

  // Ten-minute periods from 08:00 to 10:40; the last one ends with the module's score.
  ASSERT_EQ(f.periods.size(), 17u);
  EXPECT_EQ(f.periods[0].perBand[Row(f, "20m")], 3);
  EXPECT_EQ(f.periods.back().start, At("104000"));
  EXPECT_EQ(f.periods.back().score, s->scored.claimedScore);
  EXPECT_GT(f.claimedScore, 0);
  for (std::size_t p = 1; p < f.periods.size(); ++p) {
    EXPECT_GE(f.periods[p].score, f.periods[p - 1].score) << p;
  }
}

TEST(ReportFigures, TheStripPutsAMinuteOnTheBandOfMostOfItsQsos) {
  // 12:00 has one QSO on 20 m and two on 40 m; 12:01 one on each: the earlier one's band.
  const auto s = ScoreAndGather("test<EOH>" + Qso("SM5AA", "120010", "20m") +
                                Qso("SM5BB", "120020", "40m") + Qso("SM5CC", "120030", "40m") +
                                Qso("SM5DD", "120110", "20m") + Qso("SM5EE", "120120", "40m"));
  const ReportFigures& f = s->figures;
  ASSERT_EQ(s->scored.accepted, 5u);
  EXPECT_EQ(f.bandChanges, 3);
  ASSERT_EQ(f.bandStrip.size(), 2u);
  EXPECT_EQ(f.bands[f.bandStrip[0].band], "40m");
  EXPECT_EQ(f.bandStrip[0].qsos, 3);
  EXPECT_EQ(f.bands[f.bandStrip[1].band], "20m");
  EXPECT_EQ(f.bandStrip[1].start, At("120100"));
  EXPECT_EQ(f.bandStrip[1].qsos, 2);
}

TEST(ReportFigures, MultipliersAreTheModulesWithTheTimeTheyCame) {
  const auto s = ScoreAndGather(kLog);
  const ReportFigures& f = s->figures;
  struct Expected {
    const char* time;
    const char* band;
    bool area;
    const char* label;
  };
  // The unknown call's empty prefix is a DXCC multiplier as the module counts it.
  const Expected kNew[] = {{"080000", "20m", false, "DL"}, {"080500", "20m", true, "SM5"},
                           {"080959", "20m", true, "OH2"}, {"084500", "40m", false, "K"},
                           {"091000", "40m", true, "SM3"}, {"095500", "40m", true, "OH0"},
                           {"102500", "20m", false, ""},   {"104000", "40m", true, "OH2"}};
  ASSERT_EQ(f.newMultipliers.size(), std::size(kNew));
  for (std::size_t i = 0; i < std::size(kNew); ++i) {
    const auto& n = f.newMultipliers[i];
    EXPECT_EQ(n.time, At(kNew[i].time)) << i;
    EXPECT_EQ(f.bands[n.band], kNew[i].band) << i;
    EXPECT_EQ(n.area, kNew[i].area) << i;
    EXPECT_EQ(n.label, kNew[i].label) << i;
  }
  // Per band, the lists agree with the module's row counts.
  for (std::size_t r = 0; r < f.rows.size(); ++r) {
    const auto& m = f.rows[r].multipliers;
    EXPECT_EQ(static_cast<int64_t>(f.worked[r].dxcc.size()), m[0]) << f.rows[r].band;
    EXPECT_EQ(static_cast<int64_t>(f.worked[r].areas.size()),
              std::accumulate(m.begin() + 1, m.end(), int64_t{0}))
        << f.rows[r].band;
  }

  // The grid: OH0 (group OH, area 0) is worked on 40 m; on 20 m it is missing, and OH0AB of
  // 40 m could have given it. SM7 came only from the refused QSO: no station offers it.
  const int oh = 3, sm = 7, k20 = ContestBandIndex("20m"), k40 = ContestBandIndex("40m");
  EXPECT_TRUE(f.areas[oh][k40][0].worked);
  EXPECT_TRUE(f.areas[oh][k40][2].worked);
  const auto& oh0on20 = f.areas[oh][k20][0];
  EXPECT_FALSE(oh0on20.worked);
  EXPECT_EQ(oh0on20.elsewhere, std::vector<std::string>{"OH0AB"});
  EXPECT_EQ(f.areas[sm][k20][3].elsewhere, std::vector<std::string>{"SM3BB"});
  EXPECT_FALSE(f.areas[sm][k20][7].worked);
  EXPECT_EQ(f.areas[sm][k20][7].elsewhereCount, 0u);
  EXPECT_FALSE(f.areas[sm][ContestBandIndex("160m")][5].worked);
}

TEST(ReportFigures, RefusedDupesIdenticalAndUnknownCalls) {
  const auto s = ScoreAndGather(kLog);
  const ReportFigures& f = s->figures;
  ASSERT_EQ(f.refusedLines.size(), 1u);
  EXPECT_NE(f.refusedLines[0].find("SM7CC"), std::string::npos) << f.refusedLines[0];
  EXPECT_EQ(Records(f.dupes), (std::vector<std::size_t>{4, 8}));
  EXPECT_EQ(Records(f.identical), std::vector<std::size_t>{8});
  ASSERT_EQ(f.unknownCalls.size(), 1u);
  EXPECT_EQ(f.unknownCalls[0].call, "ZZ9ZZ");

  // A call without a DXCC prefix is a dupe all the same when worked twice on a band (the call
  // check would not say so, for want of a prefix); a refused QSO is no dupe.
  const auto twice =
      ScoreAndGather("test<EOH>" + Qso("ZZ9ZZ", "1000", "20m") + Qso("ZZ9ZZ", "1005", "20m") +
                     Qso("ZZ9ZZ", "1010", "20m", "CW") + Qso("ZZ9ZZ", "1015", "40m"));
  EXPECT_EQ(Records(twice->figures.dupes), std::vector<std::size_t>{2});
  EXPECT_EQ(twice->figures.unknownCalls.size(), 4u);

  const int m20 = Row(f, "20m"), m40 = Row(f, "40m");
  ASSERT_EQ(f.continents.size(), 3u);  // "", EU, NA
  EXPECT_EQ(f.continents[0].continent, "");
  EXPECT_EQ(f.continents[0].perBand[m20], 1);
  EXPECT_EQ(f.continents[1].continent, "EU");
  EXPECT_EQ(f.continents[1].perBand[m20] + f.continents[1].perBand[m40], 7);
  EXPECT_EQ(f.continents[2].perBand[m40], 1);
}

TEST(ReportFigures, ALogWithoutCountedQsosHasEmptyFigures) {
  for (const std::string& adif :
       {std::string("test<EOH>"), "test<EOH>" + Qso("SM7CC", "1000", "20m", "CW")}) {
    const auto s = ScoreAndGather(adif);
    const ReportFigures& f = s->figures;
    EXPECT_TRUE(s->log.unreadable.empty() && s->log.headerError.empty()) << adif;
    EXPECT_TRUE(f.hours.empty()) << adif;
    EXPECT_TRUE(f.periods.empty()) << adif;
    EXPECT_TRUE(f.offTimes.empty()) << adif;
    EXPECT_EQ(f.best60.qsos, 0) << adif;
    EXPECT_EQ(f.bandChanges, 0) << adif;
    EXPECT_EQ(f.onTimeSeconds, 0) << adif;
    // The JSON of an empty log is still whole.
    const std::string json = ReportJson(f);
    EXPECT_NE(json.find("\"hours\":[]"), std::string::npos) << json;
  }
}

TEST(ReportFigures, EmptyHoursAreListedUnlessQsosAreDaysApart) {
  const auto QsoOn = [](const char* date, const char* time, const char* call) {
    return Field("CALL", call) + Field("QSO_DATE", date) + Field("TIME_ON", time) +
           Field("BAND", "20m") + Field("MODE", "RTTY") + Field("STX", "1") + Field("SRX", "2") +
           Field("NAME", "BO") + "<EOR>\n";
  };
  const struct {
    const char* second;  // date and time of the second QSO; the first is 2013-01-01 08:00
    std::size_t hours;
    std::size_t periods;
  } kCases[] = {
      {"20130101 0800", 1, 1},     // the same minute
      {"20130101 1059", 3, 18},    // 08:00 to 10:50, every hour and period listed
      {"20130103 0800", 49, 289},  // exactly two days on: still filled
      {"20140101 0800", 2, 2},     // a year on (a wrong date): only the two
  };
  for (const auto& c : kCases) {
    const std::string second(c.second);
    const auto s =
        ScoreAndGather("test<EOH>" + QsoOn("20130101", "0800", "SM5AA") +
                       QsoOn(second.substr(0, 8).c_str(), second.substr(9).c_str(), "SM5BB"));
    ASSERT_EQ(s->scored.accepted, 2u) << c.second;
    EXPECT_EQ(s->figures.hours.size(), c.hours) << c.second;
    EXPECT_EQ(s->figures.periods.size(), c.periods) << c.second;
    EXPECT_EQ(s->figures.periods.back().score, s->scored.claimedScore) << c.second;
  }
}

TEST(ReportFigures, FormatsTimesToTheMinute) {
  const struct {
    COleDateTime time;
    const char* text;
  } kCases[] = {
      {COleDateTime::FromParts(2013, 1, 1, 8, 5, 59), "2013-01-01 08:05"},
      {COleDateTime::FromParts(2012, 2, 29, 23, 59, 0), "2012-02-29 23:59"},
      {COleDateTime::FromParts(2000, 12, 31, 0, 0, 0), "2000-12-31 00:00"},
      {COleDateTime::FromParts(1899, 12, 30, 0, 0, 0), "1899-12-30 00:00"},
  };
  for (const auto& c : kCases) EXPECT_EQ(FormatMinute(TimeSeconds(c.time)), c.text) << c.text;
}

TEST(ReportJson, EscapesWhatCouldBreakTheJsonOrThePage) {
  const struct {
    std::string text;
    const char* json;
  } kCases[] = {
      {"SM5XYZ", "\"SM5XYZ\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"</script><b>&", "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\""},
      {"line\nnext\ttab", "\"line\\nnext\\u0009tab\""},
      {"\xC3\x85sa", "\"\xC3\x85sa\""},               // UTF-8 passes
      {"\xC5sa", "\"\\ufffdsa\""},                    // a Latin-1 byte does not
      {"\xE2\x82", "\"\\ufffd\\ufffd\""},             // a sequence cut short
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
      {std::string("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const auto& c : kCases) EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

}  // namespace
