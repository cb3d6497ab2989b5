/*
 * Reads a log and the country file, then scores the log with a module whose files and settings
 * live in a MemoryEnv. It turns the result into figures and writes the HTML page and, when asked,
 * a JSON file. ReadLog reports each problem to the messages stream and yields nothing when the run
 * cannot go on, and RunReport then returns kExitInputError. Output files go through WriteWhole, so
 * an earlier page is replaced only by a complete one.
 */
#include "cli/report_command.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "cli/country_file.h"
#include "cli/file_view.h"
#include "cli/log_file.h"
#include "cli/memory_env.h"
#include "cli/report_figures.h"
#include "cli/report_json.h"
#include "cli/report_page.h"
#include "cli/score_command.h"
#include "cli/scored_log.h"
#include "cli/utf8_paths.h"

namespace fs = std::filesystem;

namespace {

// Writes `bytes` to `path` through a file beside it, renamed into place once complete, so that a
// failed write leaves an earlier file as it was.
bool WriteWhole(const fs::path& path, const std::string& bytes, std::ostream& messages) {
  fs::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so a write that fails only at the flush still shows in the check
    // below.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      messages << "skolp: cannot write " << PathToUtf8(path) << '\n';
      return false;
    }
  }
  std::error_code error;
  // Only a fully written partial file reaches this rename, which replaces any file already at
  // path.
  fs::rename(partial, path, error);
  if (error) {
    messages << "skolp: cannot write " << PathToUtf8(path) << ": " << error.message() << '\n';
    fs::remove(partial, error);
    return false;
  }
  return true;
}

std::optional<LogFile> ReadLog(const ReportOptions& options, std::ostream& messages) {
  std::string error;
  const std::optional<CCountryFile> countries = CCountryFile::Load(options.countryFile, error);
  if (!countries) {
    messages << "skolp: cannot read the country file: " << error << '\n';
    // The install hint is added only when the country file is missing, not when it exists but
    // cannot be read.
    if (!fs::exists(PathFromUtf8(options.countryFile))) {
      messages << "skolp: install Debian's package hamradio-files (apt install "
               << "hamradio-files), or name a cty.dat with --cty\n";
    }
    return std::nullopt;
  }
  const std::optional<CFileView> file = CFileView::Open(options.log, error);
  if (!file) {
    messages << "skolp: cannot read the log: " << error << '\n';
    return std::nullopt;
  }
  std::optional<LogFile> log;
  // Any exception while reading the log ends the run with a message instead of escaping RunReport.
  try {
    log = ReadLogFile(file->Bytes(), *countries);
  } catch (const std::exception& e) {
    messages << "skolp: " << options.log << ": cannot be held in memory: " << e.what() << '\n';
    return std::nullopt;
  }
  // Unreadable records are listed but do not stop the run; they only change the exit status in
  // RunReport.
  for (const UnreadableRecord& record : log->unreadable) {
    messages << "skolp: " << options.log << ": record " << record.number << " at byte "
             << record.offset << ": " << record.reason << '\n';
  }
  // A header error ends the run, but only after the unreadable records above have been listed.
  if (!log->headerError.empty()) {
    messages << "skolp: " << options.log << ": " << log->headerError << '\n';
    return std::nullopt;
  }
  return log;
}

}  // namespace


int RunReport(const ReportOptions& options, std::ostream& messages) {
  const std::optional<LogFile> log = ReadLog(options, messages);
  if (!log) return kExitInputError;

  // An export run, as `skolp score` runs by default: after the contest the live rates mean
  // nothing. The Cabrillo file goes nowhere: the system of this run keeps no files.
  ScoreRun run = RunOfLog(*log, options.call, options.name, options.start, options.end);
  run.cabrillo = true;
  MemoryEnv env;
  CModule module({env, NoHostLink(), NoModuleUi(), NoMultiplierWindow()});
  const ScoredLog scored = ScoreLog(module, *log, run);
  // What the module wrote to err.txt is read back from the in-memory system and passed as the text
  // GatherFigures takes its refused QSO lines from.
  const ReportFigures figures = GatherFigures(*log, scored, module.Contest(),
                                              env.FileText("err.txt"), options.offTimeMinutes);
  const std::string json = ReportJson(figures);
  const std::string title = "SKOLP-NY-RTTY analysis: " + figures.ownCall;

  const fs::path folder =
      options.outDir ? PathFromUtf8(*options.outDir)
                     : PathFromUtf8(DefaultOutputFolder(options.log));
  std::error_code error;
  // create_directories also succeeds when the folder already exists, so a later run reuses it.
  fs::create_directories(folder, error);
  if (error) {
    messages << "skolp: " << PathToUtf8(folder) << ": " << error.message() << '\n';
    return kExitInputError;
  }
  // Made absolute so that the closing message gives the page's full path.
  const fs::path page = fs::absolute(folder / "report.html");
  if (!WriteWhole(page, ReportPage(json, title), messages)) return kExitInputError;
  // The JSON is written only after the page; if the page write fails, no new JSON is written.
  if (options.json && !WriteWhole(PathFromUtf8(*options.json), json, messages)) return kExitInputError;

  if (!options.quiet) {
    messages << "skolp: " << log->records << " records: " << scored.accepted << " QSOs counted, "
             << scored.refused << " refused, " << log->unreadable.size()
             << " unreadable; claimed score " << figures.claimedScore << '\n';
    if (!figures.unknownCalls.empty()) {
      messages << "skolp: " << figures.unknownCalls.size()
               << " QSOs with a call the country file does not know (listed in the report)\n";
    }
    messages << "skolp: report written to " << PathToUtf8(page) << '\n';
    if (options.json) {
      messages << "skolp: figures written to " << PathToUtf8(fs::absolute(PathFromUtf8(*options.json))) << '\n';
    }
  }
  // With unreadable records, the page and summary are still written, but the run ends with the
  // input-error status.
  return log->unreadable.empty() ? kExitSuccess : kExitInputError;
}
