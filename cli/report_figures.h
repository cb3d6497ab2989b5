// ReportFigures: what the analysis page of one log shows, gathered from a log the module has
// scored (cli/scored_log.h). Everything the module decides (which QSOs count, the band rows,
// the worked multipliers, the claimed score and its formula) is read from the module; this
// file only arranges it over time and by band.
//
// Times are whole seconds on one linear scale (TimeSeconds), UTC as the log gives it. The
// QSOs counted are the records of the module's QSO list that its result counts in a row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/log_file.h"
#include "cli/scored_log.h"
#include "engine/cinfo.h"
#include "engine/contest.h"
#include "engine/tables.h"

// The country codes of the nine groups, in CountryGroup order ("JW" ... "TF").
std::string_view CountryCode(int group);

// Seconds since 1899-12-30 00:00 of a valid date-time, rounded to the second.
int64_t TimeSeconds(const COleDateTime& time);
// "YYYY-MM-DD HH:MM" of a TimeSeconds value (the seconds dropped).
std::string FormatMinute(int64_t seconds);

struct ReportFigures {
  // The page's header.
  std::string ownCall;
  std::string startText;  // the module's contest dates ("01.01", "01.01.2013")
  std::string endText;

  // The module's result: its text, its rows (one per band of its band list, in report order)
  // and the claimed score with the module's own line for it.
  // (report/score.h keeps its own names out of this header: skolp's score command has a
  // ScoreOptions of its own.)
  struct Row {
    std::string band;
    int64_t qsos = 0;
    int64_t points = 0;
    std::array<int64_t, 1 + kCountryGroups> multipliers{};  // DXCC, then the nine groups
  };
  std::string resultText;  // "\n" line ends
  std::vector<Row> rows;
  Row totals;  // band "Total"; qsos: every record of the module's list
  int64_t totalQsos = 0;
  int32_t claimedScore = 0;
  std::string scoreLine;  // "Claimed score: 315 x (57 + ...) = 65205"

  // Every time-based figure counts the QSOs counted in a row; `band` is the row's index.
  std::vector<std::string> bands;  // the rows' band names

  // The rate sheet: one row per clock hour from the first counted QSO's hour to the last's
  // (empty hours are left out only where QSOs lie more than two days apart).
  struct HourRow {
    int64_t start = 0;  // seconds, at the full hour
    std::vector<int64_t> perBand;
    int64_t total = 0;
  };
  std::vector<HourRow> hours;
  // The most QSOs in a window of `minutes`, and the time of its first QSO (sliding windows
  // that begin at a QSO; the earliest wins a tie). qsos 0 for an empty log.
  struct BestRate {
    int minutes = 0;
    int64_t qsos = 0;
    int64_t start = 0;
  };
  BestRate best60;
  BestRate best10;

  // QSOs per 10 minutes by band, from the first counted QSO's ten-minute mark (empty periods
  // left out as empty hours are), with the claimed score as it stood at the end of each period.
  struct Period {
    int64_t start = 0;
    std::vector<int64_t> perBand;
    int64_t score = 0;
  };
  std::vector<Period> periods;

  // Operating time: the gaps between consecutive QSOs (in time order) of at least
  // offTimeMinimum minutes; the on-time is first-to-last minus those gaps.
  struct OffTime {
    int64_t start = 0;  // the QSO before the gap
    int64_t end = 0;    // the QSO after it
  };
  int offTimeMinimum = 30;
  std::vector<OffTime> offTimes;
  int64_t firstQso = 0;
  int64_t lastQso = 0;
  int64_t onTimeSeconds = 0;

  // Band changes in time order, and the runs of QSOs on one band between them.
  struct BandRun {
    int band = 0;
    int64_t start = 0;
    int64_t end = 0;
    int64_t qsos = 0;
  };
  std::vector<BandRun> bandRuns;
  int64_t bandChanges = 0;  // bandRuns.size() - 1, 0 without QSOs
  // The band-over-time strip, to the minute: each minute with QSOs is on the band of most of
  // them (the earlier QSO's band on a tie), and minutes on one band join into one entry unless
  // an off-time lies between them. As long as the runs where the band changes every few
  // minutes, and never more entries than minutes with QSOs.
  std::vector<BandRun> bandStrip;

  // Each multiplier of the module's worked lists, with the time of the QSO that first gave it.
  struct NewMultiplier {
    int64_t time = 0;
    int band = 0;
    int column = 0;     // of the module's result: 0 DXCC, 1 + the country group
    bool area = false;  // a call area; else a DXCC entity
    std::string label;  // as the module lists it ("DL", "SM5")
  };
  std::vector<NewMultiplier> newMultipliers;  // in time order
  // Per row: the module's worked list of the band, DXCC entities and call areas apart. Bands
  // outside the contest's six have rows but no list.
  struct BandWorked {
    bool listed = false;
    std::vector<std::string> dxcc;
    std::vector<std::string> areas;
  };
  std::vector<BandWorked> worked;

  // Per country group (kCountryCodes order) and contest band (kContestBands order): the call
  // areas 0 to 9, worked or not, and for one not worked the calls of the log that gave that
  // area on another band (at most kMaxCallsShown, with how many there are).
  static constexpr std::size_t kMaxCallsShown = 8;
  struct AreaCell {
    bool worked = false;
    std::vector<std::string> elsewhere;
    std::size_t elsewhereCount = 0;
  };
  using AreaGrid =
      std::array<std::array<std::array<AreaCell, 10>, kContestBandCount>, kCountryGroups>;
  AreaGrid areas;

  // Counted QSOs by continent (as the country file gave it; "" for none) and band.
  struct ContinentRow {
    std::string continent;
    std::vector<int64_t> perBand;
  };
  std::vector<ContinentRow> continents;

  // What the module refused (its "err.txt" lines), the QSOs with a call already in the module's
  // list on their band (dupes; a refused QSO is listed as refused only), the QSOs
  // it stored once because an equal record was there, and the calls the country file does
  // not know.
  struct LogEntry {
    std::size_t record = 0;  // the record number in the log
    std::string call;
    std::string band;
    int64_t time = 0;
  };
  std::vector<std::string> refusedLines;
  std::vector<LogEntry> dupes;
  std::vector<LogEntry> identical;
  std::vector<LogEntry> unknownCalls;
};

// The figures of `log`, scored by `contest`'s module into `scored`, its
// UBN file's text `ubnText`. `contest` must be the one ScoreLog ran.
ReportFigures GatherFigures(const LogFile& log, const ScoredLog& scored, const CContest& contest,
                            const std::string& ubnText, int offTimeMinimum);
