// Reading a contest's submitted logs for the checker: every file of a folder, each a Cabrillo
// log (cli/cabrillo_log.h), into one ContestLogs (checker/contest_logs.h), with the calls
// classified by the country file as a host classifies them for the module.
//
// A file that is no Cabrillo log, or has no station call, is left out and named; a line that
// cannot be read is named and counted. Two logs with one CALLSIGN are both read and named: the
// checker takes every line either holds as the station's. Files are read on every core; the
// result does not depend on how many.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/contest_logs.h"
#include "cli/country_file.h"

// Something about the logs the committee should know, named by file and line (0: the file).
struct ContestProblem {
  std::string file;
  std::size_t line = 0;
  std::string text;
};

struct ContestFolder {
  ContestLogs logs;
  std::vector<ContestProblem> problems;
  std::size_t files = 0;            // files in the folder
  std::size_t unreadableLines = 0;  // lines of the logs read that are no header and no QSO
};

// Fetches the bytes of the log at `index`; false with `error` when it cannot be read. Called
// from several threads at once.
using FetchLog = std::function<bool(std::size_t index, std::string& bytes, std::string& error)>;

// Reads the logs named `files`, in their order, on `threads` threads (at least 1).
ContestFolder ReadContestLogs(const std::vector<std::string>& files, const FetchLog& fetch,
                              const CCountryFile& countries, unsigned threads);

// Reads every regular file of `folder` in the order of their names; false with `error` when the
// folder cannot be listed. A file that cannot be read is a problem of the result.
bool ReadContestFolder(const std::string& folder, const CCountryFile& countries, ContestFolder& out,
                       std::string& error);
