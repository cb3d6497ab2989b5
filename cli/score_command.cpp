#include "cli/score_command.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "cli/adif_reader.h"
#include "cli/call_sign.h"
#include "cli/country_file.h"
#include "cli/file_view.h"
#include "cli/log_file.h"
#include "frame/module.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDebianCountryFile[] = "/usr/share/hamradio-files/cty.dat";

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

// What a QSO's number counts: the records of an ADIF log, the lines of a Cabrillo log.
const char* PlaceName(const LogFile& log) {
  return log.format == LogFormat::kCabrillo ? "line " : "record ";
}

// Reports every record that holds no usable QSO. False when the file as a whole is bad.
bool ReportUnreadable(const std::string& name, const LogFile& log, std::ostream& messages) {
  for (const UnreadableRecord& record : log.unreadable) {
    messages << "skolp: " << name << ": " << PlaceName(log) << record.number << " at byte "
             << record.offset << ": " << record.reason << '\n';
  }
  if (!log.headerError.empty()) {
    messages << "skolp: " << name << ": " << log.headerError << '\n';
    return false;
  }
  return true;
}

// The date of the earliest or latest QSO, at midnight.
COleDateTime QsoDay(const LogFile& log, bool latest) {
  const LogQso* found = nullptr;
  log.ForEachQso([&](const CLogTexts&, const LogQso& q) {
    const double day = LinearDayCount(q.time.m_dt);
    if (found == nullptr || (latest ? day > LinearDayCount(found->time.m_dt)
                                    : day < LinearDayCount(found->time.m_dt))) {
      found = &q;
    }
  });
  if (found == nullptr) return COleDateTime(0.0, COleDateTime::null);
  COleDateTime::Parts parts;
  found->time.GetParts(parts);
  return COleDateTime::FromParts(parts.year, parts.month, parts.day);
}

std::string FirstNonEmpty(const LogFile& log, CLogTexts::Ref LogQso::*field) {
  for (const LogQso& q : log.qsos) {
    if (!log.texts.IsEmpty(q.*field)) return log.texts.Get(q.*field);
  }
  return {};
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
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

bool EnterOutputFolder(const std::string& dir, std::ostream& messages) {
  std::error_code error;
  fs::create_directories(fs::path(dir) / "Plugins", error);
  if (!error) fs::current_path(dir, error);
  if (error) {
    messages << "skolp: " << dir << ": " << error.message() << '\n';
    return false;
  }
  fs::remove("err.txt", error);
  return true;
}

struct FeedCounts {
  std::size_t accepted = 0;
  std::size_t refused = 0;
  std::size_t withoutFreq = 0;
};

// Every QSO whose call the country file does not know: the module gets no DXCC prefix for it.
std::size_t ReportUnclassified(const LogFile& log, const std::string& logName,
                               std::ostream& messages) {
  std::size_t count = 0;
  log.ForEachQso([&](const CLogTexts& t, const LogQso& q) {
    if (!q.unclassified) return;
    ++count;
    messages << "skolp: " << logName << ": " << PlaceName(log) << q.record
             << ": the country file knows "
             << "no country for " << t.Get(q.call) << "; the module gets no DXCC prefix\n";
  });
  return count;
}

// One QSO added per record, classified as a host does it.
FeedCounts FeedQsos(CModule& module, const LogFile& log, const std::string& runCall,
                    bool callGiven) {
  FeedCounts counts;
  log.ForEachQso([&](const CLogTexts& t, const LogQso& q) {
    QsoFields qso;
    qso.ownCall = callGiven || t.IsEmpty(q.ownCall) ? std::string_view(runCall)
                                                    : std::string_view(t.Get(q.ownCall));
    qso.call = t.Get(q.call);
    qso.time = q.time;
    qso.freqHz = q.freqHz;
    qso.mode = t.Get(q.mode);
    qso.rstSent = t.Get(q.rstSent);
    qso.rstRcvd = t.Get(q.rstRcvd);
    qso.numberSent = t.Get(q.numberSent);
    qso.exchRcvd = t.Get(q.exchRcvd);
    qso.areaSource = t.Get(q.areaSource);
    qso.prefix = t.Get(q.dxccPrefix);
    qso.continent = t.Get(q.continent);
    qso.band = t.Get(q.band);
    const int accepted = module.AddQso(qso);
    ++(accepted != 0 ? counts.accepted : counts.refused);
    if (q.freqFromBand) ++counts.withoutFreq;
  });
  return counts;
}

}  // namespace

std::string DefaultCountryFile(const char* program) {
#ifdef _WIN32
  fs::path beside = program != nullptr ? fs::path(program).parent_path() : fs::path();
  return (beside / "cty.dat").string();
#else
  (void)program;
  return kDebianCountryFile;
#endif
}

int RunScore(const ScoreOptions& options, std::ostream& report, std::ostream& messages) {
  // Paths are taken relative to where skolp was started, before the run enters --out.
  const std::string logPath = fs::absolute(options.log).string();
  const std::string countryPath = fs::absolute(options.countryFile).string();

  std::string error;
  const std::optional<CCountryFile> countries = CCountryFile::Load(countryPath, error);
  if (!countries) {
    messages << "skolp: cannot read the country file: " << error << '\n';
    if (!fs::exists(countryPath)) {
      messages << "skolp: install Debian's package hamradio-files (apt install "
               << "hamradio-files), which puts it at " << kDebianCountryFile
               << ", or name a cty.dat with --cty\n";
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

  const bool callGiven = !options.call.empty();
  const std::string ownCall =
      callGiven ? UpperCase(options.call) : FirstNonEmpty(log, &LogQso::ownCall);
  const std::string name = options.name ? *options.name : FirstNonEmpty(log, &LogQso::myName);
  if (options.cabrillo && ownCall.empty()) {
    messages << "skolp: " << options.log << ": no STATION_CALLSIGN or OPERATOR names the own "
             << "call, which the Cabrillo log needs; give it with --call\n";
    return kExitInputError;
  }
  COleDateTime start = options.start ? *options.start : QsoDay(log, false);
  COleDateTime end = options.end ? *options.end : QsoDay(log, true);

  const WorkingDirectory restore;
  if (!EnterOutputFolder(options.outDir, messages)) return kExitInputError;

  std::ostream nowhere(nullptr);
  CScorerUi ui(options.header, options.quiet ? nowhere : messages);
  CModule module({SystemEnv(), NoHostLink(), ui, NoMultiplierWindow()});

  ResetArgs reset;
  reset.exportFlag = options.cabrillo ? 1 : 0;
  reset.ownCall = ownCall;
  reset.start = start;
  reset.end = end;
  reset.operatorName = name;
  module.Reset(reset);
  // Empty only when neither the settings nor the run gave a name.
  if (module.g_strMyName.empty()) {
    messages << "skolp: no operator name (MY_NAME, --name): the sent exchanges hold the "
             << "number only\n";
  }
  const std::size_t unclassified = ReportUnclassified(log, options.log, messages);
  const FeedCounts counts = FeedQsos(module, log, ownCall, callGiven);
  int exported = 0;
  report << AsLines(module.GetResult(&exported));
  report.flush();

  if (!options.quiet) {
    messages << "skolp: " << log.records << " records: " << counts.accepted << " QSOs counted, "
             << counts.refused << " refused (listed in err.txt), " << log.unreadable.size()
             << " unreadable\n";
    if (unclassified > 0) {
      messages << "skolp: " << unclassified << " QSOs with a call the country file does "
               << "not know\n";
    }
    if (counts.withoutFreq > 0) {
      messages << "skolp: " << counts.withoutFreq << " QSOs have no FREQ; their band's lower "
               << "edge stands in\n";
    }
  }
  if (ui.FileNotProduced()) {
    // Shown also with --quiet: the log to send in is missing.
    if (options.quiet) messages << "skolp: the Cabrillo log could not be written\n";
    return kExitInputError;
  }
  return log.unreadable.empty() ? kExitSuccess : kExitInputError;
}
