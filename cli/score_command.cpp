#include "cli/score_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <system_error>
#include <utility>

#include "cabrillo/cabrillo_header.h"
#include "cli/adif_reader.h"
#include "cli/call_sign.h"
#include "cli/country_file.h"
#include "cli/file_view.h"
#include "cli/log_file.h"
#include "cli/run_env.h"
#include "cli/scored_log.h"
#include "cli/submission_checks.h"
#include "cli/utf8_paths.h"
#include "frame/module.h"
#include "platform/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDebianCountryFile[] = "/usr/share/hamradio-files/cty.dat";
constexpr char kErrName[] = "err.txt";
constexpr char kSettingsName[] = "Plugins/SKOLP-NY.ini";
// Reader notes shown before "and K more".
constexpr std::size_t kNotesShown = 10;

// Restores the working directory the run started in.
class WorkingDirectory {
 public:
  WorkingDirectory() : m_previous(fs::current_path()) {}
  ~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path m_previous;
};

// Reports every record that holds no usable QSO. False when the file as a whole is bad.
bool ReportUnreadable(const std::string& name, const LogFile& log, std::ostream& messages) {
  for (const UnreadableRecord& record : log.unreadable) {
    messages << "skolp: " << name << ": " << RecordName(log, record.number) << " at byte "
             << record.offset << ": " << record.reason << '\n';
  }
  if (!log.headerError.empty()) {
    messages << "skolp: " << name << ": " << log.headerError << '\n';
    return false;
  }
  return true;
}

void ReportNotes(const std::string& name, const LogFile& log, std::ostream& messages) {
  for (std::size_t i = 0; i < log.notes.size() && i < kNotesShown; ++i) {
    const RecordNote& note = log.notes[i];
    messages << "skolp: " << name << ": " << RecordName(log, note.number) << " at byte "
             << note.offset << ": " << note.text << '\n';
  }
  if (log.notes.size() > kNotesShown) {
    messages << "skolp: " << name << ": and " << log.notes.size() - kNotesShown
             << " more records read with a warning\n";
  }
}

// The result text with "\n" line ends, and one after its last line.
std::string AsLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  out += '\n';
  return out;
}

// The names (relative to the output folder, "/"-separated) that skolp-files.txt lists.
std::vector<std::string> WrittenBefore(const fs::path& dir) {
  std::vector<std::string> names;
  std::ifstream in(dir / kWrittenListName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

// The full path of `name` ("/"-separated, relative to `dir`) as the system writes paths.
std::string FullName(const fs::path& dir, std::string_view name) {
  return PathToUtf8((dir / PathFromUtf8(name)).make_preferred());
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The files of the run that are in the folder already and that skolp did not write there.
std::vector<std::string> OthersFiles(const fs::path& dir, const std::vector<std::string>& files,
                                     const std::vector<std::string>& written) {
  std::vector<std::string> others;
  for (const std::string& name : files) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(dir / PathFromUtf8(name), error)) &&
        !Contains(written, name)) {
      others.push_back(name);
    }
  }
  return others;
}

// Adds `files` to the folder's list of what skolp wrote. False when the list cannot be written.
bool RecordWritten(const fs::path& dir, std::vector<std::string> written,
                   const std::vector<std::string>& files) {
  for (const std::string& name : files) {
    if (!Contains(written, name)) written.push_back(name);
  }
  std::ofstream out(dir / kWrittenListName, std::ios::binary | std::ios::trunc);
  out << "# Files that skolp wrote in this folder; a later run of skolp may replace them.\n";
  for (const std::string& name : written) out << name << '\n';
  out.close();
  return !out.fail();
}

// Why the system refuses to write `name`, found by opening it again as the module does, but
// without emptying or leaving behind a file.
std::string WhyNotWritten(const fs::path& name) {
  std::error_code error;
  const bool existed = fs::exists(fs::symlink_status(name, error));
  errno = 0;
  std::FILE* file = OpenFileUtf8(PathToUtf8(name), existed ? "r+b" : "ab");
  if (file == nullptr) return errno != 0 ? std::strerror(errno) : "it cannot be opened";
  std::fclose(file);
  if (!existed) fs::remove(name, error);
  return "writing it failed (is the disk full?)";
}

bool EnterOutputFolder(const fs::path& dir, std::ostream& messages) {
  std::error_code error;
  fs::create_directories(dir / "Plugins", error);
  if (!error) fs::current_path(dir, error);
  if (error) {
    messages << "skolp: cannot use the output folder " << PathToUtf8(dir) << ": " << error.message()
             << "; choose another one with --out\n";
    return false;
  }
  fs::remove(kErrName, error);
  return true;
}

struct FeedCounts {
  std::size_t accepted = 0;
  std::size_t refused = 0;
  std::size_t withoutFreq = 0;
};

// One QSO added per record, classified as a host does it.
FeedCounts FeedQsos(CModule& module, const LogFile& log, const std::string& runCall,
                    bool callGiven) {
  FeedCounts counts;
  log.ForEachQso([&](const CLogTexts& t, const LogQso& q) {
    const int accepted = module.AddQso(HostQsoFields(t, q, runCall, callGiven));
    ++(accepted != 0 ? counts.accepted : counts.refused);
    if (q.freqFromBand) ++counts.withoutFreq;
  });
  return counts;
}

// Whether the run's own call can name the Cabrillo file; if not, says why on `messages`. A
// call given on the command line was checked there.
bool CallNamesTheFile(const ScoreOptions& options, const ScoreRun& run, std::ostream& messages) {
  if (run.callGiven) return true;
  if (run.ownCall.empty()) {
    messages << "skolp: " << options.log << ": no STATION_CALLSIGN or OPERATOR names the own "
             << "call, which the Cabrillo log needs; give it with --call\n";
    return false;
  }
  const std::string problem = CallSignProblem(run.ownCall);
  if (!problem.empty()) {
    messages << "skolp: " << options.log << ": the own call \"" << run.ownCall << "\" of the log "
             << problem << "; give the call with --call\n";
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultOutputFolder(std::string_view log) {
  const fs::path path = PathFromUtf8(log);
  return PathToUtf8(path.parent_path() / (PathToUtf8(path.stem()) + ".skolp"));
}

std::string DefaultCountryFile(const char* program) {
#ifdef _WIN32
  fs::path beside = program != nullptr ? PathFromUtf8(program).parent_path() : fs::path();
  return PathToUtf8(beside / "cty.dat");
#else
  (void)program;
  return kDebianCountryFile;
#endif
}

int RunScore(const ScoreOptions& options, std::ostream& report, std::ostream& messages) {
  // Paths are taken relative to where skolp was started, before the run enters its folder.
  const std::string logPath = PathToUtf8(fs::absolute(PathFromUtf8(options.log)));
  const std::string countryPath = PathToUtf8(fs::absolute(PathFromUtf8(options.countryFile)));
  const fs::path outDir =
      fs::absolute(
          PathFromUtf8(options.outDir.empty() ? DefaultOutputFolder(logPath) : options.outDir))
          .lexically_normal();

  std::string error;
  const std::optional<CCountryFile> countries = CCountryFile::Load(countryPath, error);
  if (!countries) {
    messages << "skolp: cannot read the country file: " << error << '\n';
    if (!fs::exists(PathFromUtf8(countryPath))) {
#ifdef _WIN32
      messages << "skolp: cty.dat and cty.csv come with skolp.exe in its release ZIP: put them "
               << "beside skolp.exe, or name a cty.dat with --cty\n";
#else
      messages << "skolp: install Debian's package hamradio-files (apt install "
               << "hamradio-files), which puts it at " << kDebianCountryFile
               << ", or name a cty.dat with --cty\n";
#endif
    }
    return kExitInputError;
  }
  const std::optional<CFileView> file = CFileView::Open(logPath, error);
  if (!file) {
    messages << "skolp: cannot read the log: " << error << '\n';
    return kExitInputError;
  }
  LogFile log;
  try {
    log = ReadLogFile(file->Bytes(), *countries);
  } catch (const std::exception& e) {
    messages << "skolp: " << options.log << ": cannot be held in memory: " << e.what() << '\n';
    return kExitInputError;
  }
  if (!ReportUnreadable(options.log, log, messages)) return kExitInputError;
  if (log.qsos.empty()) {
    messages << "skolp: " << options.log << ": no QSO to score (" << log.records << " records, "
             << log.unreadable.size() << " of them unreadable); nothing was "
             << "written. Is it the contest's log?\n";
    return kExitInputError;
  }

  const ScoreRun run = RunOfLog(log, options.call, options.name, options.start, options.end);
  if (!options.live && !CallNamesTheFile(options, run, messages)) return kExitInputError;
  const std::string& ownCall = run.ownCall;
  const std::string& name = run.name;

  // The files the module writes in this run, as it names them.
  std::vector<std::string> files = {kErrName, kSettingsName};
  const std::string cabrillo =
      options.live ? std::string() : FileCallSignOf(ownCall, SystemEnv().LeadBytes()) + ".cbr";
  if (!cabrillo.empty()) files.insert(files.begin(), cabrillo);
  const std::vector<std::string> written = WrittenBefore(outDir);
  if (!options.force) {
    const std::vector<std::string> others = OthersFiles(outDir, files, written);
    for (const std::string& other : others) {
      messages << "skolp: " << FullName(outDir, other)
               << " exists and skolp did not write it: nothing was written. Score into another "
               << "folder with --out, move the file away, or give --force to replace it\n";
    }
    if (!others.empty()) return kExitInputError;
  }

  const WorkingDirectory restore;
  if (!EnterOutputFolder(outDir, messages)) return kExitInputError;
  // The module takes the name of its settings first, then the run's. Every QSO line of the
  // Cabrillo log holds the name sent: without one the lines would lack a column.
  if (!options.live && name.empty() &&
      ReadSettingText(SystemEnv().Settings(), kKeyMyName).empty()) {
    messages << "skolp: no operator name: the log has no MY_NAME, and every QSO line of the "
             << "Cabrillo log holds the name you sent; give it with --name\n";
    return kExitInputError;
  }

  // The checks before submission read only the log, so they run beside the scoring.
  std::future<std::vector<SubmissionWarning>> checks =
      std::async(std::launch::async | std::launch::deferred, CheckForSubmission, std::cref(log),
                 ContestWindow{options.start, options.end});

  std::ostream nowhere(nullptr);
  CScorerUi ui(options.header, options.quiet ? nowhere : messages);
  CRunEnv env(SystemEnv());
  CModule module({env, NoHostLink(), ui, NoMultiplierWindow()});

  ResetArgs reset;
  reset.exportFlag = options.live ? 0 : 1;
  reset.ownCall = ownCall;
  reset.start = run.start;
  reset.end = run.end;
  reset.operatorName = name;
  module.Reset(reset);
  // Empty only in a live run when neither the settings nor the run gave a name.
  if (module.g_strMyName.empty() && !options.quiet) {
    messages << "skolp: no operator name (MY_NAME, --name): the sent exchanges hold the "
             << "number only\n";
  }
  const FeedCounts counts = FeedQsos(module, log, ownCall, run.callGiven);
  int exported = 0;
  report << AsLines(module.GetResult(&exported));
  report.flush();

  std::vector<std::string> produced;
  for (const std::string& f : files) {
    std::error_code ignored;
    if (f != cabrillo || !ui.FileNotProduced()) {
      if (fs::is_regular_file(PathFromUtf8(f), ignored)) produced.push_back(f);
    }
  }
  const bool listed = RecordWritten(outDir, written, produced);

  const std::vector<SubmissionWarning> warnings = checks.get();
  const bool mustAct = std::any_of(warnings.begin(), warnings.end(),
                                   [](const SubmissionWarning& w) { return w.mustAct; });
  if (!options.quiet) {
    ReportNotes(options.log, log, messages);
    messages << "skolp: " << log.records << " records: " << counts.accepted << " QSOs counted, "
             << counts.refused << " refused (listed in err.txt), " << log.unreadable.size()
             << " unreadable\n";
    if (counts.withoutFreq > 0) {
      messages << "skolp: " << counts.withoutFreq << " QSOs have no FREQ; their band's lower "
               << "edge stands in\n";
    }
  }
  for (const SubmissionWarning& w : warnings) {
    if (w.mustAct || !options.quiet) messages << "skolp: " << options.log << ": " << w.text << '\n';
  }
  if (!options.quiet) {
    for (const std::string& f : produced) {
      messages << "skolp: wrote " << FullName(outDir, f) << '\n';
    }
  }
  if (!listed) {
    messages << "skolp: cannot write " << FullName(outDir, kWrittenListName)
             << ": a later run will not replace the files above without --force\n";
  }
  if (ui.FileNotProduced()) {
    // Shown also with --quiet: the log to send in is missing.
    messages << "skolp: the Cabrillo log " << FullName(outDir, cabrillo)
             << " could not be written: " << WhyNotWritten(PathFromUtf8(cabrillo)) << '\n';
    return kExitInputError;
  }
  if (mustAct) {
    messages << "skolp: look at the warnings above before sending the log in\n";
    return kExitInputError;
  }
  return log.unreadable.empty() ? kExitSuccess : kExitInputError;
}
