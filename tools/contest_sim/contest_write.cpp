/*
 * Turns a generated Contest into files on disk: one Cabrillo log per submitting station under
 * logs/, plus truth.csv, scores.csv, counted.csv and stations.csv. WriteContest first prepares the
 * folder. It then builds each log with LogText, which formats every QSO line through FormatQsoLine
 * and stores each line's number in the file in Line::file_line. TruthAndScores reads those
 * numbers, so it can only run after every log is built. Dates and times come from DateAndTime,
 * which adds the contest start to a minute offset and converts the whole days with CivilFromDays.
 */
#include "tools/contest_sim/contest_write.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace contest_sim {
namespace {

namespace fs = std::filesystem;

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void CivilFromDays(long days, int& year, int& month, int& day) {
  days += 719468;
  // Floors the division for negative day counts, so days before the epoch fall into the preceding
  // era instead of rounding toward zero.
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long doe = days - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so mp 10 and 11 map to January and February; the year below then
  // adds one for them.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// "2027-01-01" and "0812" for a time in minutes from the contest's start.
void DateAndTime(const Contest& contest, int minute, std::string& date, std::string& time) {
  long absolute = static_cast<long>(contest.start_days) * 1440 + contest.start_minute + minute;
  // Floor division by 1440: absolute = -1 gives days = (-1 - 1439) / 1440 = -1 and of_day = 1439,
  // that is 2359 on the day before the epoch.
  long days = absolute >= 0 ? absolute / 1440 : (absolute - 1439) / 1440;
  int of_day = static_cast<int>(absolute - days * 1440);
  int year, month, day;
  CivilFromDays(days, year, month, day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  date = buffer;
  std::snprintf(buffer, sizeof buffer, "%02d%02d", of_day / 60, of_day % 60);
  time = buffer;
}

std::string Serial(const Layout& layout, int serial) {
  char buffer[16];
  // With padded_serials, serial 7 becomes "007"; serials of 1000 and up keep all their digits,
  // since %03d only sets a minimum width.
  std::snprintf(buffer, sizeof buffer, layout.padded_serials ? "%03d" : "%d", serial);
  return buffer;
}

std::string Padded(const std::string& text, size_t width) {
  // Text at or over the width comes back unchanged, so a long field overruns its column rather
  // than being cut.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // The state is checked after close, so a failed open, write or flush all end here with one
  // message.
  if (!out) {
    error = "cannot write " + path.string() + ": check the folder's permissions and free space";
    return false;
  }
  return true;
}

std::string LogText(Contest& contest, int s) {
  const Station& station = contest.stations[s];
  const char* end = station.layout.crlf ? "\r\n" : "\n";
  std::string text;
  // line_number counts lines already added, header included, so the next line's number in the file
  // is line_number + 1.
  int line_number = 0;
  auto add = [&](const std::string& line) {
    text += line;
    text += end;
    ++line_number;
  };
  add("START-OF-LOG: 3.0");
  add("CONTEST: SKOLP-NY-RTTY");
  add("CALLSIGN: " + station.call);
  add(std::string("CATEGORY-OPERATOR: ") + (station.check_log  ? "CHECKLOG"
                                            : station.multi_op ? "MULTI-OP"
                                                               : "SINGLE-OP"));
  add("CATEGORY-MODE: RTTY");
  if (station.claimed_score >= 0) add("CLAIMED-SCORE: " + std::to_string(station.claimed_score));
  add("NAME: " + WrittenName(station.layout, station.name));
  auto& log = contest.logs[s];
  const auto& extras = contest.x_qso[s];
  size_t next_extra = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    // Only QSO: lines get a file_line, but X-QSO: lines also advance line_number, so later QSO
    // lines are numbered past them.
    log[i].file_line = line_number + 1;
    add(FormatQsoLine(contest, s, log[i]));
    // Each extra holds the index of the log line it follows; the cursor only moves forward, so
    // extras must be sorted by that index, and several may follow one line.
    for (; next_extra < extras.size() && extras[next_extra].first == static_cast<int>(i);
         ++next_extra) {
      add(FormatQsoLine(contest, s, extras[next_extra].second, "X-QSO:"));
    }
  }
  add("END-OF-LOG:");
  return text;
}

std::string TruthAndScores(const Contest& contest, std::string& scores, std::string& counted) {
  std::string truth = "log,line,verdict,correct,ambiguous,errors\n";
  scores =
      "call,claimed,qso_lines,true_counted_qsos,true_nil,true_busted_call,true_busted_exchange,"
      "true_dupe,true_invalid,true_ok,true_no_log,true_unique,ambiguous_lines\n";
  counted = "log,line,freq,mode,date,time,call,rcvd_serial,rcvd_name\n";
  for (size_t s = 0; s < contest.logs.size(); ++s) {
    const Station& station = contest.stations[s];
    if (!station.submits) continue;
    // One counter per verdict, indexed by the enum's value.
    int count[9] = {};
    int ambiguous = 0;
    for (const Line& line : contest.logs[s]) {
      truth += station.call + ',' + std::to_string(line.file_line) + ',' +
               VerdictName(line.verdict) + ',' + line.correct + ',' + (line.ambiguous ? '1' : '0') +
               ',' + ErrorNames(line.errors) + '\n';
      ++count[static_cast<int>(line.verdict)];
      ambiguous += line.ambiguous ? 1 : 0;
      bool counts = line.verdict == Verdict::kOk || line.verdict == Verdict::kNoLog ||
                    line.verdict == Verdict::kUnique;
      // Only OK, NO_LOG and UNIQUE lines are counted QSOs; check logs still get truth rows but no
      // counted rows and, below, no scores row.
      if (!counts || station.check_log) continue;
      std::string date, time;
      DateAndTime(contest, LoggedMinute(contest, static_cast<int>(s), line), date, time);
      // Mode is written as RY whatever the log's layout, and the date and time come from the same
      // logged minute as the log line.
      counted += station.call + ',' + std::to_string(line.file_line) + ',' +
                 std::to_string(line.freq_khz) + ',' + (line.wrong_mode ? "CW" : "RY") + ',' +
                 date + ',' + time + ',' + line.call + ',' + std::to_string(line.rcvd_serial) +
                 ',' + line.rcvd_name + '\n';
    }
    if (station.check_log) continue;
    auto n = [&](Verdict v) { return std::to_string(count[static_cast<int>(v)]); };
    int counted_qsos = count[static_cast<int>(Verdict::kOk)] +
                       count[static_cast<int>(Verdict::kNoLog)] +
                       count[static_cast<int>(Verdict::kUnique)];
    // An empty claimed column means no claimed score; qso_lines counts QSO: lines only, not X-QSO:
    // lines.
    scores += station.call + ',' +
              (station.claimed_score >= 0 ? std::to_string(station.claimed_score) : "") + ',' +
              std::to_string(contest.logs[s].size()) + ',' + std::to_string(counted_qsos) + ',' +
              n(Verdict::kNil) + ',' + n(Verdict::kBustedCall) + ',' + n(Verdict::kBustedExchange) +
              ',' + n(Verdict::kDupe) + ',' + n(Verdict::kInvalid) + ',' + n(Verdict::kOk) + ',' +
              n(Verdict::kNoLog) + ',' + n(Verdict::kUnique) + ',' + std::to_string(ambiguous) +
              '\n';
  }
  return truth;
}

std::string StationsText(const Contest& contest) {
  // Each contact counts for both its stations, so the qsos_made column sums to twice the number of
  // contacts.
  std::vector<int> made(contest.stations.size(), 0);
  for (const Contact& contact : contest.contacts) {
    ++made[contact.a];
    ++made[contact.b];
  }
  std::string text = "call,file,submitted,check_log,clock_offset,qsos_made\n";
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    const Station& station = contest.stations[s];
    text += station.call + ',' + (station.submits ? station.file_name : "") + ',' +
            (station.submits ? '1' : '0') + ',' + (station.check_log ? '1' : '0') + ',' +
            std::to_string(station.clock_offset) + ',' + std::to_string(made[s]) + '\n';
  }
  return text;
}

// A folder already holding a contest is replaced only when asked; then its old logs go first.
bool PrepareFolder(const fs::path& dir, bool replace, std::string& error) {
  std::error_code ec;
  const fs::path logs = dir / "logs";
  // A folder holds a contest when truth.csv exists or logs/ has any entry; errors in these checks
  // read as false through ec.
  bool holds_contest =
      fs::exists(dir / "truth.csv", ec) || (fs::is_directory(logs, ec) && !fs::is_empty(logs, ec));
  if (holds_contest && !replace) {
    error = dir.string() + " already holds a contest; choose another folder or pass --replace";
    return false;
  }
  if (holds_contest) {
    // Only regular files in logs/ are removed, ignoring errors; the csv files are truncated when
    // rewritten.
    for (const auto& entry : fs::directory_iterator(logs, ec)) {
      if (entry.is_regular_file()) fs::remove(entry.path(), ec);
    }
  }
  fs::create_directories(logs, ec);
  // Whether logs/ exists afterwards, not the error code, decides success.
  if (!fs::is_directory(logs, ec)) {
    error = "cannot make the folder " + logs.string();
    return false;
  }
  return true;
}

}  // namespace

std::string FormatQsoLine(const Contest& contest, int station, const Line& line, const char* tag) {
  const Station& self = contest.stations[station];
  const Layout& layout = self.layout;
  std::string date, time;
  DateAndTime(contest, LoggedMinute(contest, station, line), date, time);
  // A wrong_mode line is written as CW whatever the layout; otherwise the layout picks RTTY or RY.
  const std::string mode = line.wrong_mode ? "CW" : layout.mode_rtty ? "RTTY" : "RY";
  const std::string fields[] = {
      std::to_string(line.freq_khz),
      mode,
      date,
      time,
      self.call,
      "599",
      Serial(layout, line.sent_serial),
      WrittenName(layout, self.name),
      line.call,
      "599",
      line.rcvd_serial >= 0 ? Serial(layout, line.rcvd_serial) : "",
      WrittenName(layout, line.rcvd_name),
  };
  // Column widths for fixed_columns, one per field in order.
  static constexpr size_t kWidths[] = {5, 4, 10, 4, 13, 3, 4, 10, 13, 3, 4, 10};
  std::string text = tag;
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (fields[i].empty()) continue;  // a missing field is a missing token
    text += ' ';
    if (!layout.fixed_columns) {
      text += fields[i];
    } else if (i == 0) {
      // The frequency is right-aligned, so "7040" in width 5 becomes " 7040"; every other field is
      // left-aligned and padded.
      text += std::string(fields[i].size() < kWidths[i] ? kWidths[i] - fields[i].size() : 0, ' ') +
              fields[i];
    } else {
      text += Padded(fields[i], kWidths[i]);
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Padding left by the last written field has been trimmed, so no line ends in spaces.
  return text;
}

bool WriteContest(Contest& contest, const std::string& dir_name, bool replace, std::string& error,
                  std::ostream* progress) {
  const fs::path dir(dir_name);
  if (!PrepareFolder(dir, replace, error)) return false;
  int written = 0;
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    const Station& station = contest.stations[s];
    if (!station.submits) continue;
    // LogText also sets file_line for each line, so all logs must be written before the truth
    // below is built.
    if (!WriteText(dir / "logs" / station.file_name, LogText(contest, static_cast<int>(s)),
                   error)) {
      return false;
    }
    // With progress given, a message appears at 1000, 2000 and so on logs written.
    if (progress != nullptr && ++written % 1000 == 0) *progress << written << " logs written\n";
  }
  std::string scores, counted;
  std::string truth = TruthAndScores(contest, scores, counted);
  // The chain stops at the first failed write, leaving later files unwritten and error describing
  // that one.
  return WriteText(dir / "truth.csv", truth, error) &&
         WriteText(dir / "scores.csv", scores, error) &&
         WriteText(dir / "counted.csv", counted, error) &&
         WriteText(dir / "stations.csv", StationsText(contest), error);
}

}  // namespace contest_sim
