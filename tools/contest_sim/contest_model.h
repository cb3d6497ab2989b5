// The simulated contest: stations, the QSOs they really made, the lines each submitting station
// wrote into its log, and the true verdict of every line.
//
// Everything here is plain data. GenerateContest() fills it from a seed, ComputeTruth() gives
// every log line its verdict from the model (never from the written files), and
// WriteContest() turns it into Cabrillo logs and the truth files. A test may also build a
// contest by hand (stations, contacts, lines with chosen errors) and run ComputeTruth() on it.
//
// Times are whole minutes from the start of the contest. A line's logged time is the time of
// its contact plus the logger's delay (late entry, a minute of jitter) plus the station's clock
// offset; the truth takes the true offsets off, as a checker takes off its estimates.
#ifndef SKOLP_TOOLS_CONTEST_SIM_CONTEST_MODEL_H_
#define SKOLP_TOOLS_CONTEST_SIM_CONTEST_MODEL_H_

#include <cstdint>
#include <string>
#include <vector>

namespace contest_sim {

// The six contest bands, 160 m first; kNoBand for a frequency outside them.
constexpr int kBandCount = 6;
constexpr int kNoBand = -1;
int BandOfKhz(int khz);
const char* BandName(int band);  // "160m" ... "10m", "other"

// The window within which two logs' times of one QSO agree, once the clock offsets are off.
constexpr int kWindowMinutes = 5;

enum class Verdict : uint8_t {
  kNone,  // not yet computed
  kInvalid,
  kDupe,
  kOk,
  kNoLog,
  kUnique,
  kNil,
  kBustedCall,
  kBustedExchange,
};
const char* VerdictName(Verdict verdict);  // "INVALID", "DUPE", "OK", ...

// How a station's logger writes its file.
struct Layout {
  bool fixed_columns = true;      // columns padded to fixed widths, else single blanks
  bool crlf = false;              // CR LF line ends, else LF
  bool mode_rtty = false;         // writes "RTTY" for the mode, else "RY"
  bool padded_serials = false;    // serials zero-padded to three digits ("007")
  bool mixed_case_names = false;  // names as typed ("Anna"), else upper case
  bool x_qso_lines = false;       // some X-QSO: lines among the QSO lines
};

// A name as a logger of this layout writes it ("ANNA" or "Anna"); names are kept upper case.
std::string WrittenName(const Layout& layout, const std::string& name);

struct Station {
  std::string call;
  std::string name;        // the name it sends, upper case
  bool submits = true;     // sends a log
  bool check_log = false;  // CATEGORY-OPERATOR: CHECKLOG
  bool multi_op = false;
  int clock_offset = 0;        // minutes its clock is ahead of the true time
  int64_t claimed_score = -1;  // CLAIMED-SCORE, -1 when the log gives none
  Layout layout;
  std::string file_name;  // in logs/
};

// A QSO two stations really made. An invalid one (another mode, or a band outside the six) is
// written as such by both sides.
struct Contact {
  int a = 0;
  int b = 0;
  int minute = 0;  // true time
  int freq_khz = 0;
  bool wrong_mode = false;
  int serial_a = 0;  // what a sent
  int serial_b = 0;  // what b sent
};

// What went wrong on one log line (bit flags).
enum LineError : uint32_t {
  kErrCallBust = 1u << 0,       // logged call miscopied
  kErrSerial = 1u << 1,         // received serial miscopied
  kErrName = 1u << 2,           // received name miscopied or missing
  kErrLate = 1u << 3,           // logged some minutes late
  kErrMissingSerial = 1u << 4,  // no received serial: an invalid line
  kErrNeverMade = 1u << 5,      // a QSO the other station never made
  kErrOtherUnlogged = 1u << 6,  // the other side did not log this QSO
  kErrWrongMode = 1u << 7,      // made in another mode
  kErrWrongBand = 1u << 8,      // made on a band outside the six
};
std::string ErrorNames(uint32_t errors);  // "call_bust+late", "" for none

// One QSO line of a submitted log.
struct Line {
  int contact = -1;  // index into Contest::contacts, -1 for a QSO never made
  int minute = 0;    // true time: the contact's, or for a QSO never made the time meant
  int delay = 0;     // minutes the logger wrote it after the true time
  int freq_khz = 0;
  bool wrong_mode = false;
  std::string call;  // as logged
  int sent_serial = 0;
  int rcvd_serial = -1;   // -1: missing
  std::string rcvd_name;  // empty: missing
  uint32_t errors = 0;
  // Filled by ComputeTruth().
  Verdict verdict = Verdict::kNone;
  std::string correct;  // true call (BUSTED_CALL) or "serial name" sent (BUSTED_EXCHANGE)
  bool ambiguous = false;
  // Filled by WriteContest(): the line's number in its file, from 1.
  int file_line = 0;
};

struct Contest {
  int start_days = 0;    // the contest's first day as days since 1970-01-01
  int start_minute = 0;  // its start as minutes after 00:00 UTC of that day
  int minutes = 240;     // its length
  std::vector<Station> stations;
  std::vector<Contact> contacts;
  // logs[s] holds station s's log lines in file order (empty when it sends no log).
  std::vector<std::vector<Line>> logs;
  // X-QSO: lines to write after the QSO line of the given index, per station. They are not QSO
  // lines and get no verdict.
  std::vector<std::vector<std::pair<int, Line>>> x_qso;
};

// A line's time in its own log (minutes from the contest start).
inline int LoggedMinute(const Contest& contest, int station, const Line& line) {
  return line.minute + line.delay + contest.stations[station].clock_offset;
}

// Gives every line of every log its true verdict, correct value and ambiguity. The rule for
// "ambiguous" is in contest_truth.cpp.
void ComputeTruth(Contest& contest);

}  // namespace contest_sim

#endif  // SKOLP_TOOLS_CONTEST_SIM_CONTEST_MODEL_H_
