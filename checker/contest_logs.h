// ContestLogs: every submitted log of a contest, as the checker works on it. A log's QSO lines
// are held compactly (calls and names as numbers of an interned table), so that a contest of
// millions of lines fits in memory; the texts stay in the tables.
//
// Built by the loader (checker/load_logs.h) or by tests; read by the checker. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An interned text: 0 is the empty text, others index Texts::Get.
using TextId = std::uint32_t;

// Texts given once each a number; the same text gets the same number.
class Texts {
 public:
  Texts() : m_texts(1) {}
  TextId Intern(std::string_view text);
  const std::string& Get(TextId id) const { return m_texts[id]; }
  std::size_t Size() const { return m_texts.size(); }

 private:
  std::vector<std::string> m_texts;
  std::unordered_map<std::string, TextId> m_ids;
};

// The bands of the contest, in this order; kNoBand for any other frequency.
inline constexpr const char* kCheckBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
inline constexpr std::uint8_t kNoBand = 0xff;
// The band of a frequency in kHz, or kNoBand.
std::uint8_t CheckBandOfKilohertz(std::uint32_t kHz);

inline constexpr std::uint32_t kNoSerial = 0xffffffff;

// Why a line cannot count, as bits of QsoLine::invalid.
enum InvalidReason : std::uint8_t {
  kWrongMode = 1,  // not RY or RTTY
  kWrongBand = 2,  // outside 160, 80, 40, 20, 15 and 10 m
  kNoReceivedSerial = 4,
};

struct QsoLine {
  std::uint32_t log = 0;    // its log's index in ContestLogs::logs
  std::uint32_t line = 0;   // in its file, 1 for the first
  std::int32_t minute = 0;  // date and time by the log's clock, minutes since 1970-01-01 00:00
  TextId worked = 0;        // the call logged (upper case)
  TextId sentName = 0, rcvdName = 0;  // upper case; 0 when missing
  std::uint32_t sentSerial = kNoSerial, rcvdSerial = kNoSerial;
  std::uint8_t sentSerialDigits = 0;  // as written, so that "007" is shown as sent
  std::uint8_t band = kNoBand;
  std::uint8_t invalid = 0;  // InvalidReason bits
};

struct SubmittedLog {
  std::string file;  // as found in the log folder
  TextId call = 0;   // its CALLSIGN, upper case
  bool checkLog = false;
  std::string claimed;                 // CLAIMED-SCORE as written, or empty
  std::uint32_t first = 0, count = 0;  // its lines: ContestLogs::lines[first, first + count)
};

// How a host classifies a call for the module: the DXCC prefix and continent of its country
// (empty when the country file knows none) and the text whose last digit is its call area.
struct CallClass {
  std::string prefix;
  std::string continent;
  std::string areaSource;
};

struct ContestLogs {
  Texts calls;
  std::vector<CallClass> classes;  // by call (TextId); a call beyond its end is unclassified
  Texts names;
  std::vector<SubmittedLog> logs;
  std::vector<QsoLine> lines;  // log by log, each in file order
};
