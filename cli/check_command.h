// `skolp check`: the contest committee's log checker. Reads every submitted Cabrillo log of a
// folder (cli/contest_folder.h), cross-checks them (checker/cross_check.h), scores every log
// that is not a check log with the contest engine (checker/scoring.h), and writes into the
// output folder (made when missing; files of an earlier check there are replaced):
// qsos.csv, results.csv, results.txt, results.html, problems.txt, and ubn/CALL.txt per log.
#pragma once

#include <ostream>
#include <string>

struct CheckCommandOptions {
  std::string logDir;
  std::string outDir;
  std::string countryFile;
  int windowMinutes = 5;
  int penalty = 0;
  bool dropUniques = false;
  bool quiet = false;
};

// The exit status: 0 done, 1 an input error (the country file, the folder, or an output that
// could not be written; lines that cannot be read are reported, not fatal).
int RunCheck(const CheckCommandOptions& options, std::ostream& messages);

// The name of a log's UBN report in ubn/: its call with every character but A-Z, 0-9 and "-"
// made "_" ("SM5ABC/7" gives "SM5ABC_7.txt").
std::string UbnFileName(const std::string& call);
