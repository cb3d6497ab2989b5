/*
 * Turns a Cabrillo log's bytes into a CabrilloLog. ReadCabrilloLog skips a leading UTF-8 byte
 * order mark and cuts the bytes at line feeds. ReadLine then sorts each non-blank line into header
 * tags, QSOs, X-QSO line numbers or unreadable lines with a reason. ReadQso assigns the
 * blank-separated tokens of a QSO line to columns, with ReadFrequency and ReadDateTime checking
 * the first four. A failure fills an error string, which ReadLine prefixes with "QSO: ".
 * Everything read goes into the one log being built; no state outlives a call.
 */
#include "cli/cabrillo_log.h"

#include <array>
#include <string>
#include <utility>

namespace {

// A designator's text, matched in any case, and the kHz a QSO line giving it is read as.
struct Designator {
  std::string_view text;
  unsigned int kHz;  // the band's lower edge
};

// The band designators a Cabrillo QSO line may give above HF instead of a frequency.
constexpr std::array<Designator, 18> kDesignators = {{
    {"50", 50000},
    {"70", 70000},
    {"144", 144000},
    {"222", 222000},
    {"432", 420000},
    {"902", 902000},
    {"1.2G", 1240000},
    {"2.3G", 2300000},
    {"3.4G", 3300000},
    {"5.7G", 5650000},
    {"10G", 10000000},
    {"24G", 24000000},
    {"47G", 47000000},
    {"75G", 75500000},
    {"122G", 119980000},
    {"134G", 134000000},
    {"241G", 241000000},
    {"LIGHT", 0},
}};

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CR counts as a blank, so the CR of a CR LF line end falls away in Trim and Tokens; a line feed
// never gets here because ReadCabrilloLog cuts at it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Empty text is not all digits, so an empty column never passes as a serial or an RST.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Built by appending: "\"" + std::string(text) draws a false -Wrestrict from GCC 12.
std::string Quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(text);
  out += '"';
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Runs of blanks of any width separate tokens, so "SM5XYZ        599" gives two, and blanks at
// either end give no empty token; the views point into `text`, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) return tokens;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    tokens.push_back(text.substr(start, at - start));
  }
}

// "59" and "599" pass; "5999" and "5" do not.
bool IsRst(std::string_view text) {
  return AllDigits(text) && text.size() >= 2 && text.size() <= 3;
}

// Reads only text whose digits were checked before, as ReadDateTime does.
int Digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// kHz ("14085", also "14085.5", whose fraction the kHz drop), or a band designator.
bool ReadFrequency(std::string_view text, CabrilloQso& qso) {
  // Designators are tried first, so "144" reads as 144000 kHz with bandDesignator set, not as 144
  // kHz.
  for (const Designator& d : kDesignators) {
    if (EqualsIgnoringCase(text, d.text)) {
      qso.kHz = d.kHz;
      qso.bandDesignator = true;
      return true;
    }
  }
  // For "21085.5", whole is "21085" and fraction ".5"; without a dot, find gives npos, so whole is
  // all the text and fraction is empty.
  const std::string_view whole = text.substr(0, text.find('.'));
  const std::string_view fraction = text.substr(whole.size());
  // At most nine digits keeps the value below 10^9, so stoul cannot overflow.
  if (!AllDigits(whole) || whole.size() > 9) return false;
  // A bare dot leaves an empty fraction, which AllDigits rejects, so "14085." is unreadable.
  if (!fraction.empty() && !AllDigits(fraction.substr(1))) return false;
  qso.kHz = static_cast<unsigned int>(std::stoul(std::string(whole)));
  return true;
}

bool ReadDateTime(std::string_view date, std::string_view time, CabrilloQso& qso,
                  std::string& error) {
  // The layout is checked first so that the Digits calls below read only digits.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !AllDigits(date.substr(0, 4)) ||
      !AllDigits(date.substr(5, 2)) || !AllDigits(date.substr(8, 2))) {
    error = "the date " + Quoted(date) + " is not YYYY-MM-DD";
    return false;
  }
  if (time.size() != 4 || !AllDigits(time)) {
    error = "the time " + Quoted(time) + " is not HHMM";
    return false;
  }
  qso.dateTime = COleDateTime::FromParts(Digits(date.substr(0, 4)), Digits(date.substr(5, 2)),
                                         Digits(date.substr(8, 2)), Digits(time.substr(0, 2)),
                                         Digits(time.substr(2, 2)), 0);
  // FromParts catches impossible dates such as "2013-02-29"; the hour and minute are checked
  // apart, so "2460" is refused too.
  if (qso.dateTime.GetStatus() != COleDateTime::valid || Digits(time.substr(0, 2)) > 23 ||
      Digits(time.substr(2, 2)) > 59) {
    error = Quoted(date) + " " + Quoted(time) + " is no date and time";
    return false;
  }
  qso.date = date;
  qso.time = time;
  return true;
}

// The columns after "QSO:"; see the header for how the tokens are told apart.
bool ReadQso(const std::vector<std::string_view>& tokens, CabrilloQso& qso, std::string& error) {
  // With at least nine tokens, the reads of tokens[0] to tokens[8] below stay in range.
  if (tokens.size() < 9) {
    error =
        "a QSO line needs at least 9 columns after QSO: (freq mode date time [call] rst "
        "serial [name] call rst serial [name]), this one has " +
        std::to_string(tokens.size());
    return false;
  }
  qso.frequency = tokens[0];
  if (!ReadFrequency(tokens[0], qso)) {
    error = "the frequency " + Quoted(tokens[0]) + " is neither kHz nor a band designator";
    return false;
  }
  qso.mode = tokens[1];
  if (!ReadDateTime(tokens[2], tokens[3], qso, error)) return false;

  std::size_t i = 4;
  // True when n tokens remain from position i on.
  const auto more = [&tokens, &i](std::size_t n) { return i + n <= tokens.size(); };
  // A token that is not all digits is the own call: "SM5XYZ" moves i to 5, while "599" leaves i at
  // 4 for the sent RST.
  if (!AllDigits(tokens[i])) qso.sentCall = tokens[i++];
  if (!more(2) || !IsRst(tokens[i])) {
    error = "no sent RST where it belongs (after the time, or after the own call)";
    return false;
  }
  qso.sentRst = tokens[i++];
  if (!AllDigits(tokens[i])) {
    error = "the sent serial " + Quoted(tokens[i]) + " is not a number";
    return false;
  }
  qso.sentSerial = tokens[i++];
  // The received RST is the first number after the sent serial: a call or a name is never all
  // digits. Before it stand the call worked, or the sent name and the call worked.
  std::size_t rst = i;
  while (rst < tokens.size() && !AllDigits(tokens[rst])) ++rst;
  // After the serial "001", "ANNA OH2ABC 599" gives a distance of 2, so ANNA is the sent name.
  // "OH2ABC 599" gives 1. "ANNA MARIA OH2ABC 599" gives 3 and is refused, and 0 means a number
  // right after the serial, with no call.
  if (rst == tokens.size() || rst == i || rst - i > 2) {
    error = "no call worked followed by its RST after the sent exchange";
    return false;
  }
  if (rst - i == 2) qso.sentName = tokens[i++];
  qso.call = tokens[i++];
  qso.rcvdRst = tokens[i++];
  if (!IsRst(qso.rcvdRst)) {
    error = "the received RST " + Quoted(qso.rcvdRst) + " is not an RST";
    return false;
  }
  // A line may end at the received RST, or give a name without the serial before it: a QSO
  // without a received serial, which cannot count, kept as the logger wrote it.
  if (more(1) && AllDigits(tokens[i])) qso.rcvdSerial = tokens[i++];
  if (more(1) && !AllDigits(tokens[i])) qso.rcvdName = tokens[i++];
  // Only a single digit after the serial or name is a transmitter: "017 0" reads 017 as the serial
  // and 0 as the transmitter.
  if (more(1) && tokens[i].size() == 1 && IsDigit(tokens[i][0])) qso.transmitter = tokens[i++];
  // A leftover token such as "S." of "JOHN S. HORNSBY" makes the whole line unreadable instead of
  // dropping a column.
  if (more(1)) {
    error = "more columns than the exchange has, from " + Quoted(tokens[i]) +
            " on (a name of more than one word?)";
    return false;
  }
  return true;
}

bool IsTag(std::string_view tag) {
  if (tag.empty()) return false;
  for (const char c : tag) {
    if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
  }
  return true;
}

// One line without its line end.
void ReadLine(std::string_view line, std::size_t number, std::size_t offset, CabrilloLog& log) {
  const std::string_view text = Trim(line);
  if (text.empty()) return;
  const std::size_t colon = text.find(':');
  const std::string_view tag = colon == std::string_view::npos ? text : text.substr(0, colon);
  // A line without a colon, or with a tag holding other characters, such as the space of "MY
  // NOTES: none", is kept as unreadable.
  if (colon == std::string_view::npos || !IsTag(tag)) {
    log.unreadable.push_back({number, offset, "not a Cabrillo line (TAG: value)"});
    return;
  }
  const std::string_view value = Trim(text.substr(colon + 1));
  // Tags are compared in any case, so "qso:" and "x-qso:" are read like their upper-case forms.
  if (EqualsIgnoringCase(tag, "X-QSO")) {
    log.xQsoLines.push_back({number, offset, {}});
  } else if (EqualsIgnoringCase(tag, "QSO")) {
    CabrilloQso qso;
    qso.line = number;
    qso.offset = offset;
    std::string error;
    if (value.find('\0') != std::string_view::npos) {
      // The module takes zero-terminated texts: a zero byte would cut a column short.
      log.unreadable.push_back({number, offset, "QSO: the line holds a zero byte"});
    } else if (ReadQso(Tokens(value), qso, error)) {
      log.qsos.push_back(std::move(qso));
    } else {
      log.unreadable.push_back({number, offset, "QSO: " + error});
    }
  } else {
    // Any other tag, including unknown ones such as X-MY-OWN, is kept upper case with its trimmed
    // value.
    log.tags.push_back({Upper(tag), std::string(value), number});
  }
}

}  // namespace

// The comparison is exact, so callers pass the tag in upper case; of repeated tags the first in
// the file is returned.
const CabrilloTag* CabrilloLog::Find(std::string_view tag) const {
  for (const CabrilloTag& t : tags) {
    if (t.tag == tag) return &t;
  }
  return nullptr;
}

CabrilloLog ReadCabrilloLog(std::string_view bytes) {
  CabrilloLog log;
  // Offsets still count the mark, so a first line behind it starts at offset 3.
  std::size_t at = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a UTF-8 byte order mark
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    // Every line, blank ones too, raises the count, so numbers match an editor's; `at` is the
    // offset of the line's first byte.
    ReadLine(bytes.substr(at, end - at), ++log.lines, at, log);
    // On the last line end is bytes.size(), so at passes it and the loop stops; a final line
    // without a line feed is still read, and a trailing line feed adds no empty line.
    at = end + 1;
  }
  return log;
}
