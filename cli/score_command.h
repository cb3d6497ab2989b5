// `skolp score`: scores an ADIF or Cabrillo log by playing the host's part for the module, in
// process.
//
// The run, in this order:
// 1. reads the country file and the whole log; every record that cannot be read is reported on
//    the message stream with its number, its byte offset and the reason. A log without a QSO
//    ends the run here, before any file is written;
// 2. checks the output folder: by default "LOG-NAME.skolp" beside the log (LOG-NAME the log's
//    file name without its extension), never the current folder. A file of the run that is
//    already there ("err.txt", "Plugins/SKOLP-NY.ini", "<CALL>.cbr") is replaced only when an
//    earlier run of skolp wrote it (the folder's "skolp-files.txt" lists what skolp wrote
//    there) or with `force`; otherwise the run ends before writing anything;
// 3. enters the output folder (made when missing, with "Plugins" in it) and removes the
//    "err.txt" of the earlier run, so that the file lists this log's refusals only;
// 4. drives the module (frame/module.h) as the host does: a reset (an export run unless
//    `live`), one QSO added per record in log order, then the result, with skolp's own
//    platform: the system, no host, no window, and the dialogs of scorer_ui.h;
// 5. writes the result text to the report stream (lines ending in "\n"), then on the message
//    stream the reader's notes, the summary, the warnings before submission
//    (submission_checks.h) and the full path of every file written.
// The working directory is restored before RunScore returns.
//
// An export run is the default: after the contest the live rates mean nothing, and the
// Cabrillo log is what the user runs skolp for. A live run shows the report as the host does
// during the contest, rates included, and writes no Cabrillo log.
//
// The module works in the current directory, so one run at a time per process.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/scorer_ui.h"
#include "platform/ole_date_time.h"

inline constexpr int kExitSuccess = 0;
// A file missing or unreadable, a record that cannot be read, a file that was not written or
// would have been replaced, or a log that should not be sent in as it stands.
inline constexpr int kExitInputError = 1;
inline constexpr int kExitUsageError = 2;

// The file in an output folder that lists the files skolp wrote there, one name a line.
inline constexpr char kWrittenListName[] = "skolp-files.txt";

struct ScoreOptions {
  std::string log;                  // UTF-8, as every path below
  std::string call;                 // the own call; empty: STATION_CALLSIGN or OPERATOR of the log
  std::optional<std::string> name;  // the operator name; none: MY_NAME of the log
  std::string outDir;               // empty: DefaultOutputFolder(log)
  bool live = false;                // a live run: rates in the report, no Cabrillo log
  bool force = false;               // replace files of the run that skolp did not write
  std::string countryFile;
  std::vector<HeaderOverride> header;
  // The contest's first and last day: the report's title, and the QSOs outside them are named.
  // None: the dates of the first and last QSO.
  std::optional<COleDateTime> start;
  std::optional<COleDateTime> end;
  bool quiet = false;  // errors only: no summary, no notes, no warning the user need not act on
};

int RunScore(const ScoreOptions& options, std::ostream& report, std::ostream& messages);

// "LOG-NAME.skolp" beside the log `log` (UTF-8).
std::string DefaultOutputFolder(std::string_view log);

// Where the country file is looked for when --cty is not given: the hamradio-files package's
// cty.dat, or on Windows the cty.dat beside the program (`program` is argv[0]).
std::string DefaultCountryFile(const char* program);
