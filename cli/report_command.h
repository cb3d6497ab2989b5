// `skolp report`: the analysis page of one log. Scores the log with the module as `skolp score`
// does (cli/scored_log.h), in memory (the module's files, err.txt and its settings, are not
// written), gathers the figures (cli/report_figures.h) and writes the page, and with `json`
// the same figures as JSON.
//
// The page goes to "report.html" in `outDir`; without one, in the folder "<log name>.skolp"
// beside the log (made when missing). A page written earlier there is replaced: it is the
// report's own file. Messages (unreadable records, where the page went) go to `messages`.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/ole_date_time.h"

struct ReportOptions {
  std::string log;
  std::string call;                 // the own call; empty: STATION_CALLSIGN or OPERATOR of the log
  std::optional<std::string> name;  // the operator name; none: MY_NAME of the log
  std::optional<std::string> outDir;
  std::optional<std::string> json;  // also write the figures as JSON to this file
  int offTimeMinutes = 30;          // the shortest gap between QSOs shown as an off-time
  std::string countryFile;
  std::optional<COleDateTime> start;
  std::optional<COleDateTime> end;
  bool quiet = false;  // no summary; errors still
};

// Exit status as `skolp score`'s: 0 done, 1 an input error (a file that cannot be read or
// written, records that cannot be read; the rest is still in the page).
int RunReport(const ReportOptions& options, std::ostream& messages);
