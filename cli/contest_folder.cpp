/*
 * Reads many Cabrillo logs on several threads into one ContestLogs. Worker threads claim file
 * indexes from an atomic counter and parse each file into its own ReadLog slot. They touch the
 * shared call and name tables only through Tables, under its lock. After the threads are joined,
 * the slots are merged in file order. Each log gets its first/count range in the single line
 * vector, and a call given by two logs is reported. Country classes are computed last, once per
 * interned call, so which thread saw a call first decides nothing.
 */
#include "cli/contest_folder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/adif_reader.h"
#include "cli/cabrillo_log.h"
#include "cli/call_sign.h"
#include "cli/file_bytes.h"
#include "cli/utf8_paths.h"

namespace {

// One log as read, before it takes its place among the others.
struct ReadLog {
  // Set only once the file has START-OF-LOG and a CALLSIGN; an unused slot adds only its problems.
  bool used = false;
  SubmittedLog log;
  std::vector<QsoLine> lines;
  std::vector<ContestProblem> problems;
  std::size_t unreadableLines = 0;
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// A serial as a number and its count of digits; false when it is not all digits.
bool ReadSerial(std::string_view text, std::uint32_t& serial, std::uint8_t& digits) {
  // At most nine digits, so the value stays below 2^32. digits keeps leading zeros: "007" gives 7
  // with 3 digits.
  if (text.empty() || text.size() > 9) return false;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  serial = value;
  digits = static_cast<std::uint8_t>(text.size());
  return true;
}

std::int32_t MinutesSince1970(const COleDateTime& time) {
  constexpr double kDaysTo1970 = 25569.0;
  // m_dt counts days as a fraction. Subtracting the day count of kDaysTo1970 and multiplying by
  // 1440 minutes per day gives minutes, and lround keeps a tiny floating error from losing a
  // minute.
  return static_cast<std::int32_t>(std::lround((time.m_dt - kDaysTo1970) * 1440.0));
}

// The shared tables of the logs being read; every change under the one lock.
class Tables {
 public:
  explicit Tables(ContestLogs& logs) : m_logs(logs) {}

  // Gives the QSOs of one log their calls and names.
  void Intern(const CabrilloLog& cabrillo, const std::string& ownCall, ReadLog& read) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    read.log.call = m_logs.calls.Intern(ownCall);
    for (std::size_t i = 0; i < cabrillo.qsos.size(); ++i) {
      const CabrilloQso& qso = cabrillo.qsos[i];
      QsoLine& line = read.lines[i];
      line.worked = m_logs.calls.Intern(Upper(qso.call));
      line.sentName = m_logs.names.Intern(Upper(qso.sentName));
      line.rcvdName = m_logs.names.Intern(Upper(qso.rcvdName));
    }
  }

 private:
  std::mutex m_mutex;
  ContestLogs& m_logs;
};

// areaSource is always set; prefix and continent stay empty when the country file does not
// classify the call.
CallClass ClassOf(const CCountryFile& countries, std::string_view call) {
  const CallParts parts = SplitCall(call);
  CallClass cls;
  cls.areaSource = std::string(parts.areaSource);
  if (const std::optional<Country> country = countries.Classify(parts)) {
    cls.prefix = std::string(country->dxccPrefix);
    cls.continent = std::string(country->continent);
  }
  return cls;
}

void ReadOne(const std::string& file, std::string_view bytes, Tables& tables, ReadLog& read) {
  const CabrilloLog cabrillo = ReadCabrilloLog(bytes);
  const auto problem = [&](std::size_t line, std::string text) {
    read.problems.push_back({file, line, std::move(text)});
  };
  // Returns before `used` is set, so the file adds only this problem.
  if (cabrillo.Find("START-OF-LOG") == nullptr) {
    problem(0, "no Cabrillo log (no START-OF-LOG: line); left out");
    return;
  }
  std::string ownCall;
  if (const CabrilloTag* tag = cabrillo.Find("CALLSIGN"); tag != nullptr)
    ownCall = Upper(tag->value);
  if (ownCall.empty()) {
    problem(0, "no CALLSIGN: names the station; left out");
    return;
  }
  read.used = true;
  read.log.file = file;
  if (const CabrilloTag* tag = cabrillo.Find("CATEGORY-OPERATOR")) {
    // Compared after uppercasing, so "checklog" counts too.
    read.log.checkLog = Upper(tag->value) == "CHECKLOG";
  }
  if (const CabrilloTag* tag = cabrillo.Find("CLAIMED-SCORE")) read.log.claimed = tag->value;
  for (const CabrilloLineError& error : cabrillo.unreadable) problem(error.line, error.reason);
  // Each unreadable line was reported above with its own line number; only the count is kept here.
  read.unreadableLines = cabrillo.unreadable.size();

  read.lines.resize(cabrillo.qsos.size());
  for (std::size_t i = 0; i < cabrillo.qsos.size(); ++i) {
    const CabrilloQso& qso = cabrillo.qsos[i];
    QsoLine& line = read.lines[i];
    line.line = static_cast<std::uint32_t>(qso.line);
    line.minute = MinutesSince1970(qso.dateTime);
    // A QSO given by band designator instead of kHz gets no band and so is flagged kWrongBand, as
    // is a frequency outside the bands, such as 50100.
    line.band = qso.bandDesignator ? kNoBand : CheckBandOfKilohertz(qso.kHz);
    const std::string mode = Upper(qso.mode);
    // Flags are OR'd, so one line can carry several; only RY and RTTY pass the mode check.
    if (mode != "RY" && mode != "RTTY") line.invalid |= kWrongMode;
    if (line.band == kNoBand) line.invalid |= kWrongBand;
    std::uint8_t rcvdDigits = 0;
    if (!ReadSerial(qso.rcvdSerial, line.rcvdSerial, rcvdDigits)) {
      line.rcvdSerial = kNoSerial;
      line.invalid |= kNoReceivedSerial;
    }
    // A missing sent serial is stored as kNoSerial with 0 digits but, unlike a missing received
    // serial, flags nothing.
    if (!ReadSerial(qso.sentSerial, line.sentSerial, line.sentSerialDigits)) {
      line.sentSerial = kNoSerial;
      line.sentSerialDigits = 0;
    }
  }
  // Interning comes last, so only this short step takes the shared lock while parsing runs
  // unlocked.
  tables.Intern(cabrillo, ownCall, read);
}

}  // namespace

ContestFolder ReadContestLogs(const std::vector<std::string>& files, const FetchLog& fetch,
                              const CCountryFile& countries, unsigned threads) {
  ContestFolder out;
  out.files = files.size();
  Tables tables(out.logs);
  std::vector<ReadLog> read(files.size());
  // Post-increment hands each index to exactly one thread, and a thread writes only read[i] of the
  // indexes it got, so the slots need no lock.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    std::string bytes, error;
    for (std::size_t i = next++; i < files.size(); i = next++) {
      if (fetch(i, bytes, error)) {
        ReadOne(files[i], bytes, tables, read[i]);
      } else {
        read[i].problems.push_back({files[i], 0, error});
      }
    }
  };
  std::vector<std::thread> helpers;
  // The caller works too, so `threads` of 1 (or 0) starts no helper and 5 starts four.
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();

  // Every log in the order of its file, with the lines of its QSOs after those before it.
  std::map<TextId, std::string> seen;
  // Merging in file order makes problems, log indexes and line ranges the same for any number of
  // threads.
  for (ReadLog& r : read) {
    out.problems.insert(out.problems.end(), r.problems.begin(), r.problems.end());
    out.unreadableLines += r.unreadableLines;
    if (!r.used) continue;
    const auto logIndex = static_cast<std::uint32_t>(out.logs.logs.size());
    r.log.first = static_cast<std::uint32_t>(out.logs.lines.size());
    r.log.count = static_cast<std::uint32_t>(r.lines.size());
    for (QsoLine& line : r.lines) line.log = logIndex;
    out.logs.lines.insert(out.logs.lines.end(), r.lines.begin(), r.lines.end());
    // seen keeps the first file of each call; a later log of that call is still added, with a
    // problem naming the first file.
    if (const auto [it, first] = seen.try_emplace(r.log.call, r.log.file); !first) {
      out.problems.push_back({r.log.file, 0,
                              "CALLSIGN " + out.logs.calls.Get(r.log.call) +
                                  " is also the call of " + it->second +
                                  "; both logs are checked as that station's"});
    }
    out.logs.logs.push_back(std::move(r.log));
    // Swapping with an empty vector frees the lines already copied into out.logs.lines.
    std::vector<QsoLine>().swap(r.lines);
  }
  // Every call, a station's own included, is classified once all are in: which call a thread
  // met first must not decide which calls are.
  out.logs.classes.reserve(out.logs.calls.Size());
  // One class per interned call, indexed by its TextId.
  for (TextId call = 0; call < out.logs.calls.Size(); ++call) {
    out.logs.classes.push_back(ClassOf(countries, out.logs.calls.Get(call)));
  }
  return out;
}

bool ReadContestFolder(const std::string& folder, const CCountryFile& countries, ContestFolder& out,
                       std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  std::vector<std::string> files;
  // Listing stops at the first error, from the iterator or from is_regular_file, and then the
  // whole read fails.
  for (fs::directory_iterator it(PathFromUtf8(folder), code), end; !code && it != end;
       it.increment(code)) {
    if (it->is_regular_file(code)) files.push_back(PathToUtf8(it->path().filename()));
  }
  if (code) {
    error = folder + ": " + code.message();
    return false;
  }
  // Sorting by name makes the order independent of the directory's listing order.
  std::sort(files.begin(), files.end());
  const fs::path base = PathFromUtf8(folder);
  const FetchLog fetch = [&](std::size_t i, std::string& bytes, std::string& why) {
    std::optional<std::string> read = ReadFileBytes(PathToUtf8(base / PathFromUtf8(files[i])), why);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
  };
  // hardware_concurrency may return 0, so at least one thread is asked for.
  out = ReadContestLogs(files, fetch, countries, std::max(1u, std::thread::hardware_concurrency()));
  return true;
}
