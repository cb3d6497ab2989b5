/*
 * RunCheck works through the contest check in a fixed order. It loads the country file, makes the
 * output folder with its ubn/ subfolder, and reads every log. It then cross-checks them and scores
 * each log that is not a check log, while a second thread writes qsos.csv. Last it writes the
 * results files and one UBN report per log. Errors always go to `messages`. Progress goes there
 * only when not quiet. Any failed write still lets the later reports be tried, and each failure
 * turns the exit status into 1.
 */
#include "cli/check_command.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "checker/check_reports.h"
#include "checker/cross_check.h"
#include "checker/scoring.h"
#include "cli/contest_folder.h"
#include "cli/country_file.h"
#include "cli/utf8_paths.h"

namespace fs = std::filesystem;

namespace {

// At most this many problems are echoed on the progress stream; problems.txt holds them all.
constexpr std::size_t kProblemsShown = 10;

// Writes `text` to `path`; false with the system's reason on `messages`.
bool WriteText(const fs::path& path, const std::string& text, std::ostream& messages) {
  // trunc replaces a file left by an earlier check, and binary keeps the '\n' line ends as
  // written.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // Tested after close, so a failure while flushing counts as well; errno gives the reason text.
  if (!out) {
    std::error_code code(errno, std::generic_category());
    messages << "skolp: cannot write " << PathToUtf8(path) << ": " << code.message() << '\n';
    return false;
  }
  return true;
}

// Formats one problem as "file:line: text", leaving the line out when it is 0, which names the
// whole file: {"a.log", 9, "x"} gives "a.log:9: x" and {"e.cbr", 0, "x"} gives "e.cbr: x".
std::string ProblemLine(const ContestProblem& p) {
  std::string line = p.file;
  if (p.line > 0) {
    line += ':';
    line += std::to_string(p.line);
  }
  line += ": ";
  line += p.text;
  return line;
}

void ReportProblems(const ContestFolder& folder, const fs::path& out, std::ostream& messages) {
  std::string all;
  for (const ContestProblem& p : folder.problems) all += ProblemLine(p) + '\n';
  // problems.txt is written even when there are no problems, so a stale file is replaced; a
  // failure here is reported but does not change the exit status.
  WriteText(out / "problems.txt", all, messages);
  for (std::size_t i = 0; i < folder.problems.size() && i < kProblemsShown; ++i) {
    messages << "skolp: " << ProblemLine(folder.problems[i]) << '\n';
  }
  // With 13 problems, ten lines are shown and then "and 3 more".
  if (folder.problems.size() > kProblemsShown) {
    messages << "skolp: and " << folder.problems.size() - kProblemsShown << " more, all in "
             << PathToUtf8(out / "problems.txt") << '\n';
  }
}

void Summarize(const ContestFolder& folder, const CrossCheck& check, const fs::path& out,
               std::ostream& messages) {
  // Counts are indexed by each verdict's integer value, so verdicts run from 0 to kVerdictCount -
  // 1.
  std::array<std::size_t, kVerdictCount> counts{};
  for (const LineVerdict& v : check.lines) ++counts[static_cast<int>(v.verdict)];
  std::size_t checkLogs = 0;
  for (const SubmittedLog& log : folder.logs.logs) checkLogs += log.checkLog ? 1 : 0;
  messages << "skolp: " << folder.logs.logs.size() << " logs (" << checkLogs << " check logs) of "
           << folder.files << " files, " << folder.logs.lines.size() << " QSO lines:";
  for (int v = 0; v < kVerdictCount; ++v) {
    messages << (v == 0 ? " " : ", ") << VerdictName(static_cast<Verdict>(v)) << ' ' << counts[v];
  }
  messages << "\nskolp: " << folder.unreadableLines << " lines could not be read ("
           << PathToUtf8(out / "problems.txt") << ")\nskolp: wrote "
           << PathToUtf8(out / "results.txt")
           << ", results.csv, results.html, qsos.csv and ubn/ (one report per log)\n";
}

}  // namespace

// Only uppercase ASCII letters survive, so a lowercase call would come out as underscores; the
// calls reaching this are uppercased when the logs are read.
std::string UbnFileName(const std::string& call) {
  std::string name = call;
  for (char& c : name) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!keep) c = '_';
  }
  return name + ".txt";
}

int RunCheck(const CheckCommandOptions& options, std::ostream& messages) {
  // A stream with no buffer discards what is written to it, so quiet mode silences progress but
  // not the errors written straight to `messages`.
  std::ostream nowhere(nullptr);
  std::ostream& progress = options.quiet ? nowhere : messages;
  std::string error;
  const std::optional<CCountryFile> countries = CCountryFile::Load(options.countryFile, error);
  if (!countries) {
    messages << "skolp: cannot read the country file: " << error << '\n';
    return 1;
  }
  const fs::path out = fs::absolute(PathFromUtf8(options.outDir));
  std::error_code code;
  // This makes `out` and `out/ubn` together; folders that already exist are no error.
  fs::create_directories(out / "ubn", code);
  if (code) {
    messages << "skolp: cannot make " << PathToUtf8(out / "ubn") << ": " << code.message() << '\n';
    return 1;
  }

  progress << "skolp: reading the logs in " << options.logDir << '\n';
  ContestFolder folder;
  if (!ReadContestFolder(options.logDir, *countries, folder, error)) {
    messages << "skolp: cannot list the log folder " << error << '\n';
    return 1;
  }
  // Given `progress`, so in quiet mode the problems appear only in problems.txt.
  ReportProblems(folder, out, progress);

  progress << "skolp: cross-checking " << folder.logs.lines.size() << " QSO lines\n";
  const CrossCheck check = CheckContest(folder.logs, {options.windowMinutes});
  progress << "skolp: scoring the logs and writing the results\n";
  // scores starts empty and gets exactly one entry per log in log order below, nullopt for a check
  // log.
  CheckedContest checked{folder.logs, check, {}, {options.penalty, options.dropUniques}};
  // qsos.csv needs no score: it is written on a second core while the logs are scored.
  std::ostringstream qsosMessages;
  // The task builds its own CheckedContest without scores, so it never reads checked.scores while
  // this thread fills them. Its messages go to qsosMessages so the two threads never write to
  // `messages` together. It captures by reference, which is sound only because get() below waits
  // for it before these locals go.
  std::future<bool> qsosWritten = std::async(std::launch::async, [&] {
    const CheckedContest lines{folder.logs, check, {}, checked.rules};
    return WriteText(out / "qsos.csv", QsosCsv(lines), qsosMessages);
  });
  for (std::uint32_t log = 0; log < folder.logs.logs.size(); ++log) {
    checked.scores.push_back(
        folder.logs.logs[log].checkLog
            ? std::nullopt
            : std::optional(ScoreCheckedLog(folder.logs, check, log, checked.rules)));
  }

  // && stops at the first failed write: if results.csv fails, results.txt and results.html are not
  // tried.
  bool written = WriteText(out / "results.csv", ResultsCsv(checked), messages) &&
                 WriteText(out / "results.txt", ResultsText(checked), messages) &&
                 WriteText(out / "results.html", ResultsHtml(checked), messages);
  std::set<std::string> names;
  ForEachUbnReport(checked, [&](std::uint32_t log, const std::string& text) {
    // A second log of one call gets CALL-2.txt.
    const std::string first = UbnFileName(folder.logs.calls.Get(folder.logs.logs[log].call));
    std::string name = first;
    // A name already used gets a count after its call: three logs of SM5ABC give SM5ABC.txt,
    // SM5ABC-2.txt and SM5ABC-3.txt. substr drops the ".txt" of the first name. Calls that map to
    // the same name are told apart this way too.
    for (int n = 2; !names.insert(name).second; ++n) {
      name = first.substr(0, first.size() - 4) + "-" + std::to_string(n) + ".txt";
    }
    // WriteText comes first, so every report is tried even after an earlier write failed.
    written = WriteText(out / "ubn" / name, text, messages) && written;
  });
  // get() waits for qsos.csv before its messages are printed and the summary written.
  written = qsosWritten.get() && written;
  messages << qsosMessages.str();
  if (!options.quiet) Summarize(folder, check, out, messages);
  return written ? 0 : 1;
}
