// `skolp score`: scores an ADIF or Cabrillo log by playing the host's part for the module, in process.
//
// The run, in this order:
// 1. reads the country file and the whole log; every record that cannot be read, and every
//    record without a usable QSO, is reported on the message stream with its record number,
//    its byte offset and the reason, and counted;
// 2. enters the output folder (made when missing, with the module's "Plugins" folder in it)
//    and removes an "err.txt" of an earlier run, so that the file lists this log's refusals
//    only;
// 3. drives the module (frame/module.h) as the host does: a reset (an export run with
//    `cabrillo`), one QSO added per record in log order, then the result, with skolp's own
//    platform: the system, no host, no window, and the dialogs of scorer_ui.h;
// 4. writes the result text to the report stream (lines ending in "\n") and a summary to the
//    message stream.
// The module itself writes "err.txt", "Plugins/SKOLP-NY.ini" and, in an export run, the
// Cabrillo file "<call>.cbr" into the output folder. The working directory is restored
// before RunScore returns.
//
// The module works in the current directory, so one run at a time per process.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/scorer_ui.h"
#include "platform/ole_date_time.h"

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitInputError = 1;  // a file missing or unreadable, or a bad record
inline constexpr int kExitUsageError = 2;

struct ScoreOptions {
  std::string log;
  std::string call;                 // the own call; empty: STATION_CALLSIGN or OPERATOR of the log
  std::optional<std::string> name;  // the operator name; none: MY_NAME of the log
  std::string outDir = ".";
  bool cabrillo = false;
  std::string countryFile;
  std::vector<HeaderOverride> header;
  // The contest dates of the report's title; none: the dates of the first and last QSO.
  std::optional<COleDateTime> start;
  std::optional<COleDateTime> end;
  bool quiet = false;  // no summary and no "Output" message
};

int RunScore(const ScoreOptions& options, std::ostream& report, std::ostream& messages);

// Where the country file is looked for when --cty is not given: the hamradio-files package's
// cty.dat, or on Windows the cty.dat beside the program (`program` is argv[0]).
std::string DefaultCountryFile(const char* program);
