/*
 * Builds the reports of a checked contest from the logs, QSO lines and verdicts of a
 * CheckedContest. QsosCsv lists every line with its verdict and evidence. The ranked results come
 * as CSV, text and a sortable HTML page, all from ResultRow values that RowOf makes from a log's
 * score and verdict counts, in RankedLogs order. ForEachUbnReport first lists, for each log, the
 * lines whose evidence line belongs to it. It then builds one report per log and hands it to the
 * caller.
 */
#include "checker/check_reports.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <tuple>

#include "platform/text.h"

namespace {

using VerdictCounts = std::array<std::int64_t, kVerdictCount>;

// A log's call is stored as an index into the shared call table, and Get turns it back into text.
const std::string& CallOf(const CheckedContest& c, std::uint32_t log) {
  return c.logs.calls.Get(c.logs.logs[log].call);
}

const QsoLine& LineAt(const CheckedContest& c, std::uint32_t line) { return c.logs.lines[line]; }

// Restores leading zeros by padding to the recorded digit count: serial 7 sent as three digits
// gives "007". A longer number stays as it is, and a missing serial gives "-".
std::string SerialAsSent(const QsoLine& line) {
  if (line.sentSerial == kNoSerial) return "-";
  std::string text = std::to_string(line.sentSerial);
  if (text.size() < line.sentSerialDigits) text.insert(0, line.sentSerialDigits - text.size(), '0');
  return text;
}

std::string SentExchange(const CheckedContest& c, const QsoLine& line) {
  std::string text = SerialAsSent(line);
  // Name index 0 means the line has no name.
  if (line.sentName != 0) text += " " + c.logs.names.Get(line.sentName);
  return text;
}

std::string ReceivedExchange(const CheckedContest& c, const QsoLine& line) {
  // The received serial is not padded; a missing one gives "-".
  std::string text = line.rcvdSerial == kNoSerial ? "-" : std::to_string(line.rcvdSerial);
  if (line.rcvdName != 0) text += " " + c.logs.names.Get(line.rcvdName);
  return text;
}

// "2027-01-01 0812" by the log's own clock.
std::string When(const QsoLine& line) {
  // Days since 1970-01-01 to the civil date (Howard Hinnant's algorithm).
  const int days = line.minute >= 0 ? line.minute / 1440 : (line.minute - 1439) / 1440;
  // The division rounds down for negative minutes too: minute -1 gives day -1 and minuteOfDay
  // 1439, which is 1969-12-31 2359.
  const int minuteOfDay = line.minute - days * 1440;
  // Worked example: minute 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, day 1,
  // month 1 and year 1970.
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  const int year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", year, month, day, minuteOfDay / 60,
                minuteOfDay % 60);
  return text;
}

// Drops the 11 characters of the date and the blank from "YYYY-MM-DD HHMM".
std::string Hhmm(const QsoLine& line) { return When(line).substr(11); }

std::string BandOf(const QsoLine& line) {
  return line.band == kNoBand ? std::string("other band") : kCheckBands[line.band];
}

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles each inner quote: a"b
// becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + '"';
}

VerdictCounts CountVerdicts(const CheckedContest& c, std::uint32_t log) {
  VerdictCounts counts{};
  const SubmittedLog& l = c.logs.logs[log];
  // A log's lines are contiguous in the shared arrays, from first for count lines.
  for (std::uint32_t i = l.first; i < l.first + l.count; ++i) {
    ++counts[static_cast<int>(c.check.lines[i].verdict)];
  }
  return counts;
}

std::int64_t Count(const VerdictCounts& counts, Verdict verdict) {
  return counts[static_cast<int>(verdict)];
}

// Removed for a fault of this log's operator, out of the lines that were checked against
// another log (neither INVALID nor DUPE), in per cent.
std::string ErrorRate(const VerdictCounts& counts) {
  // INVALID and DUPE lines are left out. UNIQUE and NO LOG count as checked but not as errors.
  // Example: 18 OK and 2 NIL give 2 of 20, "10.0".
  const std::int64_t checked = counts[static_cast<int>(Verdict::kOk)] +
                               Count(counts, Verdict::kNoLog) + Count(counts, Verdict::kUnique) +
                               Count(counts, Verdict::kNil) + Count(counts, Verdict::kBustedCall) +
                               Count(counts, Verdict::kBustedExchange);
  const std::int64_t errors = Count(counts, Verdict::kNil) + Count(counts, Verdict::kBustedCall) +
                              Count(counts, Verdict::kBustedExchange);
  char text[16];
  // With nothing checked the rate is "0.0" rather than a division by zero.
  std::snprintf(text, sizeof text, "%.1f",
                checked == 0 ? 0.0 : 100.0 * static_cast<double>(errors) / checked);
  return text;
}

std::string Signed(int value) {
  // 3 gives "+3", while 0 and -2 give "0" and "-2".
  std::string text = value > 0 ? "+" : "";
  text += std::to_string(value);
  return text;
}

// The columns of the results, as the CSV, the text and the page show them.
struct ResultRow {
  std::string call, claimed, qsos, multipliers, score, nil, bustedCall, bustedExchange, unique,
      noLog, dupe, invalid, errorRate, clockOffset, file;
};

ResultRow RowOf(const CheckedContest& c, std::uint32_t log) {
  // Dereferences the score unchecked; RankedLogs passes only logs that have a score.
  const CheckedScore& s = *c.scores[log];
  const VerdictCounts counts = CountVerdicts(c, log);
  const auto n = [&](Verdict v) { return std::to_string(Count(counts, v)); };
  return {CallOf(c, log),
          c.logs.logs[log].claimed,
          std::to_string(s.counted),
          std::to_string(s.multipliers),
          std::to_string(s.score),
          n(Verdict::kNil),
          n(Verdict::kBustedCall),
          n(Verdict::kBustedExchange),
          n(Verdict::kUnique),
          n(Verdict::kNoLog),
          n(Verdict::kDupe),
          n(Verdict::kInvalid),
          ErrorRate(counts),
          Signed(c.check.clockOffset[log]),
          c.logs.logs[log].file};
}

// These headings pair by position with Fields; both hold 15 entries in the same order, so a change
// to one must be made to the other.
constexpr std::array<const char*, 15> kResultColumns = {
    "call",        "claimed",         "qsos",   "multipliers", "score", "nil",
    "busted_call", "busted_exchange", "unique", "no_log",      "dupe",  "invalid",
    "error_rate",  "clock_offset",    "file"};

std::array<const std::string*, 15> Fields(const ResultRow& r) {
  return {&r.call, &r.claimed,    &r.qsos,           &r.multipliers, &r.score,
          &r.nil,  &r.bustedCall, &r.bustedExchange, &r.unique,      &r.noLog,
          &r.dupe, &r.invalid,    &r.errorRate,      &r.clockOffset, &r.file};
}

// Why the check removed a line, with its evidence; "" for a line that counts.
std::string Removal(const CheckedContest& c, std::uint32_t i) {
  const QsoLine& line = LineAt(c, i);
  const LineVerdict& v = c.check.lines[i];
  const std::string& worked = c.logs.calls.Get(line.worked);
  switch (v.verdict) {
    case Verdict::kInvalid: {
      std::string why;
      // Each reason adds "; " and its text, and substr(1) drops only the first semicolon, so
      // kWrongMode alone gives "INVALID: mode not RY or RTTY".
      if (line.invalid & kWrongMode) why += "; mode not RY or RTTY";
      if (line.invalid & kWrongBand) why += "; band not 160, 80, 40, 20, 15 or 10 m";
      if (line.invalid & kNoReceivedSerial) why += "; no received serial";
      return "INVALID:" + why.substr(1);
    }
    case Verdict::kDupe:
      return "DUPE: " + worked + " worked before on " + BandOf(line);
    case Verdict::kNil:
      return "NIL: not in " + worked + "'s log";
    case Verdict::kUnique:
      // A unique is a removal only when the rules drop uniques; otherwise it counts and has no
      // reason.
      return c.rules.dropUniques ? "UNIQUE: " + worked + " is in no other log" : "";
    case Verdict::kBustedCall: {
      // The evidence is the other station's line for this QSO, so the real call is the call of
      // that line's log.
      const QsoLine& other = LineAt(c, v.evidence);
      const std::string& real = CallOf(c, other.log);
      return "BUSTED CALL: you logged " + worked + " at " + Hhmm(line) + "; " + real +
             " logged you at " + Hhmm(other) + " on " + BandOf(other);
    }
    case Verdict::kBustedExchange:
      return "BUSTED EXCHANGE: you logged " + ReceivedExchange(c, line) + "; " + worked + " sent " +
             SentExchange(c, LineAt(c, v.evidence));
    case Verdict::kOk:
    case Verdict::kNoLog:
      return "";
  }
  return "";
}

}  // namespace

std::string CorrectValue(const CheckedContest& c, std::uint32_t line) {
  const LineVerdict& v = c.check.lines[line];
  // The correct value comes from the evidence: the evidence log's call for a busted call, or the
  // exchange the evidence line sent for a busted exchange.
  if (v.verdict == Verdict::kBustedCall) return CallOf(c, LineAt(c, v.evidence).log);
  if (v.verdict == Verdict::kBustedExchange) return SentExchange(c, LineAt(c, v.evidence));
  return "";
}

std::string QsosCsv(const CheckedContest& c) {
  std::string out = "log,file,line,verdict,correct,evidence_log,evidence_line,time,band,call\n";
  // Reserves about 64 bytes per line up front.
  out.reserve(c.logs.lines.size() * 64);
  for (std::uint32_t i = 0; i < c.logs.lines.size(); ++i) {
    const QsoLine& line = LineAt(c, i);
    const LineVerdict& v = c.check.lines[i];
    out += CsvField(CallOf(c, line.log));
    out += ',';
    out += CsvField(c.logs.logs[line.log].file);
    out += ',';
    out += std::to_string(line.line);
    out += ',';
    out += VerdictName(v.verdict);
    out += ',';
    out += CsvField(CorrectValue(c, i));
    out += ',';
    if (v.evidence != kNoLine) {
      const QsoLine& other = LineAt(c, v.evidence);
      out += CsvField(CallOf(c, other.log));
      out += ',';
      out += std::to_string(other.line);
    } else {
      // Without evidence this comma and the one below leave both evidence fields empty, keeping
      // ten columns.
      out += ',';
    }
    out += ',';
    out += When(line);
    out += ',';
    out += BandOf(line);
    out += ',';
    out += CsvField(c.logs.calls.Get(line.worked));
    out += '\n';
  }
  return out;
}

std::vector<std::uint32_t> RankedLogs(const CheckedContest& c) {
  std::vector<std::uint32_t> logs;
  for (std::uint32_t i = 0; i < c.logs.logs.size(); ++i) {
    if (c.scores[i]) logs.push_back(i);
  }
  // Sorts by score, highest first (the score is negated), then by call text; stable_sort keeps
  // index order when both are equal. Logs without a score are left out.
  std::stable_sort(logs.begin(), logs.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::tuple(-c.scores[a]->score, CallOf(c, a)) <
           std::tuple(-c.scores[b]->score, CallOf(c, b));
  });
  return logs;
}

std::string ResultsCsv(const CheckedContest& c) {
  std::string out;
  for (const char* column : kResultColumns) out += std::string(column) + ',';
  // Turns the comma after the last field into the line end.
  out.back() = '\n';
  for (const std::uint32_t log : RankedLogs(c)) {
    const ResultRow row = RowOf(c, log);
    for (const std::string* field : Fields(row)) out += CsvField(*field) + ',';
    out.back() = '\n';
  }
  return out;
}

std::string ResultsText(const CheckedContest& c) {
  std::string out = "SKOLP New Year RTTY Contest: checked results\n\n";
  char line[256];
  // The call column is padded to 12 characters; a longer call widens its row.
  std::snprintf(line, sizeof line, "%4s  %-12s %9s %9s %6s %6s %5s %5s %5s %6s\n", "#", "call",
                "claimed", "score", "QSOs", "mults", "NIL", "BUST", "BEX", "err %");
  out += line;
  int rank = 0;
  for (const std::uint32_t log : RankedLogs(c)) {
    const ResultRow r = RowOf(c, log);
    std::snprintf(line, sizeof line, "%4d  %-12s %9s %9s %6s %6s %5s %5s %5s %6s\n", ++rank,
                  r.call.c_str(), r.claimed.c_str(), r.score.c_str(), r.qsos.c_str(),
                  r.multipliers.c_str(), r.nil.c_str(), r.bustedCall.c_str(),
                  r.bustedExchange.c_str(), r.errorRate.c_str());
    out += line;
  }
  out += "\nNIL: not in the other station's log. BUST: call miscopied. BEX: exchange miscopied.\n";
  return out;
}

std::string ResultsHtml(const CheckedContest& c) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<title>SKOLP New Year RTTY Contest: checked results</title>\n<style>\n"
      "body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}\n"
      "th,td{padding:.2em .6em;border-bottom:1px solid #ccc;text-align:right}\n"
      "td:nth-child(2),th:nth-child(2){text-align:left}th{cursor:pointer;background:#eee}\n"
      "@media print{th{cursor:auto}}\n</style></head><body>\n"
      "<h1>SKOLP New Year RTTY Contest: checked results</h1>\n"
      "<p>Click a column's heading to sort by it.</p>\n<table id=\"results\"><thead><tr>"
      "<th>#</th><th>Call</th><th>Claimed</th><th>Checked score</th><th>QSOs</th>"
      "<th>Multipliers</th><th>NIL</th><th>Busted call</th><th>Busted exchange</th>"
      "<th>Unique</th><th>Error rate %</th><th>Clock offset (min)</th></tr></thead><tbody>\n";
  int rank = 0;
  for (const std::uint32_t log : RankedLogs(c)) {
    const ResultRow r = RowOf(c, log);
    out += "<tr><td>" + std::to_string(++rank) + "</td>";
    // The page leaves out the file, NO LOG, dupe and invalid columns, and escapes each field
    // through HtmlText.
    for (const std::string* field :
         {&r.call, &r.claimed, &r.score, &r.qsos, &r.multipliers, &r.nil, &r.bustedCall,
          &r.bustedExchange, &r.unique, &r.errorRate, &r.clockOffset}) {
      out += "<td>" + HtmlText(*field) + "</td>";
    }
    out += "</tr>\n";
  }
  // The script sorts by the clicked column: by number when parseFloat reads one ("+3" as 3),
  // otherwise as text. The first click sorts ascending, and each click after that reverses the
  // order.
  out +=
      "</tbody></table>\n<script>\n"
      "document.querySelectorAll('#results th').forEach((th, col) => {\n"
      "  let up = true;\n"
      "  th.addEventListener('click', () => {\n"
      "    const body = document.querySelector('#results tbody');\n"
      "    const key = tr => { const t = tr.children[col].textContent;\n"
      "      const n = parseFloat(t); return isNaN(n) ? t : n; };\n"
      "    const rows = [...body.rows].sort((a, b) => { const x = key(a), y = key(b);\n"
      "      return (x < y ? -1 : x > y ? 1 : 0) * (up ? 1 : -1); });\n"
      "    up = !up; rows.forEach(r => body.appendChild(r));\n"
      "  });\n"
      "});\n</script>\n</body></html>\n";
  return out;
}

namespace {

std::string UbnReport(const CheckedContest& c, std::uint32_t log,
                      const std::vector<std::uint32_t>& aboutThisLog) {
  const SubmittedLog& l = c.logs.logs[log];
  std::string out = "SKOLP New Year RTTY Contest: log check for " + CallOf(c, log) + "\n";
  out += "Log file: " + l.file + "\n";
  // A log without a score reports "not scored"; an empty claim shows as "none".
  if (c.scores[log]) {
    const CheckedScore& s = *c.scores[log];
    out += "Claimed score: " + (l.claimed.empty() ? std::string("none") : l.claimed) +
           "\nChecked score: " + std::to_string(s.score) + " (" + std::to_string(s.counted) +
           " QSOs counted, " + std::to_string(s.multipliers) + " multipliers)\n";
  } else {
    out += "Check log: not scored\n";
  }
  out += "Clock offset: " + Signed(c.check.clockOffset[log]) +
         " minutes against the other logs\n\nQSOs removed:\n";
  std::size_t removed = 0;
  // Removals are listed in this log's line order; lines whose Removal is empty are skipped.
  for (std::uint32_t i = l.first; i < l.first + l.count; ++i) {
    const std::string why = Removal(c, i);
    if (why.empty()) continue;
    const QsoLine& line = LineAt(c, i);
    out += "  line " + std::to_string(line.line) + "  " + When(line) + "  " + BandOf(line) + "  " +
           c.logs.calls.Get(line.worked) + "\n    " + why + "\n";
    ++removed;
  }
  if (removed == 0) out += "  none\n";

  out += "\nWho miscopied you:\n";
  std::size_t miscopies = 0;
  for (const std::uint32_t i : aboutThisLog) {
    const LineVerdict& v = c.check.lines[i];
    const QsoLine& theirs = LineAt(c, i);
    // The evidence is this log's own line for the QSO, so its sent exchange is what the other
    // station should have received.
    const QsoLine& mine = LineAt(c, v.evidence);
    const std::string who = CallOf(c, theirs.log) + " (line " + std::to_string(theirs.line) + ")";
    // Only busted calls and busted exchanges are listed; any other verdict pointing here is
    // skipped.
    if (v.verdict == Verdict::kBustedCall) {
      out += "  " + who + " logged you as " + c.logs.calls.Get(theirs.worked) + " at " +
             Hhmm(theirs) + " on " + BandOf(theirs) + "\n";
    } else if (v.verdict == Verdict::kBustedExchange) {
      out += "  " + who + " received " + ReceivedExchange(c, theirs) + " from you at " +
             Hhmm(theirs) + " on " + BandOf(theirs) + "; you sent " + SentExchange(c, mine) + "\n";
    } else {
      continue;
    }
    ++miscopies;
  }
  if (miscopies == 0) out += "  nobody\n";
  return out;
}

}  // namespace

void ForEachUbnReport(const CheckedContest& c,
                      const std::function<void(std::uint32_t, const std::string&)>& visit) {
  // The lines of other logs whose evidence is in each log, in line order.
  std::vector<std::vector<std::uint32_t>> about(c.logs.logs.size());
  // One pass in line-index order, so each log's list is in line order.
  for (std::uint32_t i = 0; i < c.logs.lines.size(); ++i) {
    const std::uint32_t evidence = c.check.lines[i].evidence;
    if (evidence != kNoLine) about[LineAt(c, evidence).log].push_back(i);
  }
  // Each log gets a report, scored or not, and visit is called in log-index order.
  for (std::uint32_t log = 0; log < c.logs.logs.size(); ++log) {
    visit(log, UbnReport(c, log, about[log]));
  }
}
