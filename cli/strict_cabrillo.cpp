/*
 * Checks the text of a Cabrillo 3.0 log strictly and collects every problem instead of stopping at
 * the first. ParseCabrilloStrictly splits the file at LF, notes each line that lacks a CR before
 * it, and feeds the lines in order to Parser with their 1-based numbers and first and last flags.
 * Parser checks each line's characters and its TAG: form, checks header tags against the category
 * lists and the free tags, and checks QSO lines column by column. It appends each message to the
 * StrictCabrillo's errors and stores a valid CALLSIGN and CONTEST. Finish must come after the last
 * line, since it checks that both required tags appeared.
 */
#include "cli/strict_cabrillo.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

using Values = std::vector<std::string_view>;

// The header tags of Cabrillo 3.0 that take a value from a list, and the lists.
const std::map<std::string_view, Values>& CategoryLists() {
  // Built once, on the first call; keys and values view string literals, so they stay valid.
  // Matching is exact and case-sensitive: "low" is not a CATEGORY-POWER value.
  static const std::map<std::string_view, Values> kLists = {
      {"CATEGORY-ASSISTED", {"ASSISTED", "NON-ASSISTED"}},
      {"CATEGORY-BAND",
       {"ALL", "160M", "80M", "40M",  "20M",  "15M",  "10M",   "6M",         "4M",
        "2M",  "222",  "432", "902",  "1.2G", "2.3G", "3.4G",  "5.7G",       "10G",
        "24G", "47G",  "75G", "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"}},
      {"CATEGORY-MODE", {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"}},
      {"CATEGORY-OPERATOR", {"SINGLE-OP", "MULTI-OP", "CHECKLOG"}},
      {"CATEGORY-POWER", {"HIGH", "LOW", "QRP"}},
      {"CATEGORY-STATION",
       {"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED",
        "EXPEDITION", "HQ", "SCHOOL", "EXPLORER"}},
      {"CATEGORY-TIME", {"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"}},
      {"CATEGORY-TRANSMITTER", {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"}},
      {"CATEGORY-OVERLAY", {"CLASSIC", "ROOKIE", "TB-WIRED", "NOVICE-TECH", "OVER-50", "YOUTH"}},
      {"CERTIFICATE", {"YES", "NO"}},
  };
  return kLists;
}

// The other tags of the format, with free text values; those marked repeatable may be given
// more than once.
constexpr std::array<std::pair<std::string_view, bool>, 20> kFreeTags = {{
    {"START-OF-LOG", false},
    {"END-OF-LOG", false},
    {"CALLSIGN", false},
    {"CONTEST", false},
    {"CLAIMED-SCORE", false},
    {"CLUB", false},
    {"CREATED-BY", false},
    {"EMAIL", false},
    {"GRID-LOCATOR", false},
    {"LOCATION", false},
    {"NAME", false},
    {"ADDRESS", true},
    {"ADDRESS-CITY", false},
    {"ADDRESS-STATE-PROVINCE", false},
    {"ADDRESS-POSTALCODE", false},
    {"ADDRESS-COUNTRY", false},
    {"OPERATORS", false},
    {"OFFTIME", true},
    {"SOAPBOX", true},
    {"DEBUG", false},
}};

// An inclusive range in kHz: 14000 and 14350 both lie inside {14000, 14350}.
struct KhzRange {
  int low;
  int high;
};

constexpr std::array<KhzRange, 10> kHfBands = {{{1800, 2000},
                                                {3500, 4000},
                                                {5060, 5450},
                                                {7000, 7300},
                                                {10100, 10150},
                                                {14000, 14350},
                                                {18068, 18168},
                                                {21000, 21450},
                                                {24890, 24990},
                                                {28000, 29700}}};

// Above HF a QSO line gives one of these band texts instead of a frequency, and Frequency accepts
// them as they stand.
constexpr std::array<std::string_view, 18> kBandDesignators = {
    "50",   "70",  "144", "222", "432", "902",  "1.2G", "2.3G", "3.4G",
    "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT"};

constexpr std::array<std::string_view, 5> kModes = {"CW", "PH", "FM", "RY", "DG"};

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool AsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), Digit); }

// Assumes s is all digits, which each caller checks first; callers pass at most five digits, so
// the int cannot overflow.
int Number(std::string_view s) {
  int n = 0;
  for (const char c : s) n = n * 10 + (c - '0');
  return n;
}

template <typename List>
bool OneOf(std::string_view s, const List& list) {
  return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// "14080" is 14080 kHz, inside 14000 to 14350, so it is valid; "14400" falls between bands and
// fails; "144" matches a band text before the numeric test. More than five digits are refused
// before Number runs.
bool Frequency(std::string_view s) {
  if (OneOf(s, kBandDesignators)) return true;
  if (!Digits(s) || s.size() > 5) return false;
  const int khz = Number(s);
  return std::any_of(kHfBands.begin(), kHfBands.end(),
                     [khz](const KhzRange& b) { return khz >= b.low && khz <= b.high; });
}

bool Date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !Digits(s.substr(0, 4)) ||
      !Digits(s.substr(5, 2)) || !Digits(s.substr(8, 2))) {
    return false;
  }
  const int year = Number(s.substr(0, 4)), month = Number(s.substr(5, 2)),
            day = Number(s.substr(8, 2));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month is tested before it indexes kDays, so "2023-13-01" fails without reading past the table.
  if (month < 1 || month > 12 || day < 1) return false;
  // Gregorian rule: "2024-02-29" passes (divisible by 4, not by 100), "1900-02-29" fails, and
  // "2000-02-29" passes.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool Time(std::string_view s) {
  // HHMM: "2359" passes, while "2400" and "1260" fail.
  return s.size() == 4 && Digits(s) && Number(s.substr(0, 2)) < 24 && Number(s.substr(2)) < 60;
}

// Only letters, digits and '/', with at least one letter and one digit: "DL1ABC/P" passes, while
// "TEST" and "" fail.
bool Call(std::string_view s) {
  bool letter = false, digit = false;
  for (const char c : s) {
    if (AsciiLetter(c)) {
      letter = true;
    } else if (Digit(c)) {
      digit = true;
    } else if (c != '/') {
      return false;
    }
  }
  return letter && digit;
}

// Three digits with no range check, so "599" and "000" both pass.
bool Rst(std::string_view s) { return s.size() == 3 && Digits(s); }

// Letters: ASCII, or the bytes of a letter outside ASCII.
bool Name(std::string_view s) {
  // Any byte from 0x80 up counts, so the bytes of UTF-8 letters pass without the sequence being
  // decoded; digits, blanks and punctuation fail.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return AsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
  });
}

// Splits at single spaces and drops empty pieces, so runs of blanks and leading or trailing blanks
// leave no empty column: "a  b " gives "a" and "b".
std::vector<std::string_view> SplitOnBlanks(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t end = std::min(s.find(' ', at), s.size());
    if (end > at) out.push_back(s.substr(at, end - at));
    // When no space is left, end is s.size(), and this step ends the loop.
    at = end + 1;
  }
  return out;
}

// Fed one line at a time in file order; it keeps the current line number for messages and the
// header tags seen so far, which both the duplicate test and Finish read.
class Parser {
 public:
  explicit Parser(StrictCabrillo& out) : m_out(out) {}

  void Line(std::size_t number, std::string_view line, bool first, bool last) {
    m_number = number;
    // Runs before every other test, so a tab or a CR left inside a line fails the line outright,
    // and no other message comes from that line.
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        return Fail("a control character (a tab, a lone CR, ...) in the line");
      }
    }
    // A failed first or last line is not parsed any further, so its tag is not recorded as seen.
    if (first && line != "START-OF-LOG: 3.0")
      return Fail("the first line is not START-OF-LOG: 3.0");
    if (last && line != "END-OF-LOG:") return Fail("the last line is not END-OF-LOG:");
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Fail("no TAG: in the line");
    const std::string_view tag = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    // The value must begin with one blank after the colon, which is removed; an empty value, as in
    // "END-OF-LOG:", needs none.
    if (!value.empty()) {
      if (value[0] != ' ') return Fail("no blank after " + std::string(tag) + ":");
      value.remove_prefix(1);
    }
    if (tag == "QSO") return Qso(value);
    // Tags starting with X- are accepted unchecked and are not recorded as seen.
    if (tag == "X-QSO" || tag.rfind("X-", 0) == 0) return;
    Header(tag, value);
  }

  void Finish() {
    // A CALLSIGN line with a bad value still counts as seen, so it gets only its value error, not
    // this one.
    if (m_seen.count("CALLSIGN") == 0) m_out.errors.push_back("no CALLSIGN: line");
    if (m_seen.count("CONTEST") == 0) m_out.errors.push_back("no CONTEST: line");
  }

 private:
  void Fail(const std::string& what) {
    m_out.errors.push_back("line " + std::to_string(m_number) + ": " + what);
  }

  void Header(std::string_view tag, std::string_view value) {
    if ((tag == "START-OF-LOG" && m_number != 1) || (tag == "END-OF-LOG" && !value.empty())) {
      return Fail(std::string(tag) + ": out of place");
    }
    const auto list = CategoryLists().find(tag);
    const auto free = std::find_if(kFreeTags.begin(), kFreeTags.end(),
                                   [tag](const auto& t) { return t.first == tag; });
    if (list == CategoryLists().end() && free == kFreeTags.end()) {
      return Fail("unknown tag " + std::string(tag));
    }
    const bool repeatable = free != kFreeTags.end() && free->second;
    // The tag enters m_seen before its value is checked; a second ADDRESS, OFFTIME or SOAPBOX
    // passes, while a second NAME fails.
    if (!m_seen.insert(std::string(tag)).second && !repeatable) {
      return Fail(std::string(tag) + ": given twice");
    }
    // An empty category value fails too, since no list holds "".
    if (list != CategoryLists().end() && !OneOf(value, list->second)) {
      return Fail(std::string(tag) + ": \"" + std::string(value) + "\" is not one of its values");
    }
    // An empty CLAIMED-SCORE passes, and so does "-12"; "-" and "12.5" fail.
    if (tag == "CLAIMED-SCORE" && !value.empty() &&
        !Digits(value[0] == '-' ? value.substr(1) : value)) {
      return Fail("CLAIMED-SCORE: \"" + std::string(value) + "\" is not an integer");
    }
    if (tag == "CALLSIGN") {
      if (!Call(value)) return Fail("CALLSIGN: \"" + std::string(value) + "\" is not a call");
      // Stored only when the call passed.
      m_out.callsign = value;
    }
    if (tag == "CONTEST") {
      // One to 32 characters of A-Z, 0-9 and '-', so lowercase fails.
      const bool valid = !value.empty() && value.size() <= 32 &&
                         std::all_of(value.begin(), value.end(), [](char c) {
                           return (c >= 'A' && c <= 'Z') || Digit(c) || c == '-';
                         });
      if (!valid) return Fail("CONTEST: \"" + std::string(value) + "\" is not A-Z, 0-9 and -");
      m_out.contest = value;
    }
  }

  // freq mo date time call rst serial name call rst serial name
  void Qso(std::string_view value) {
    // Counted before the columns are checked, so malformed QSO lines are counted too.
    ++m_out.qsoLines;
    const std::vector<std::string_view> t = SplitOnBlanks(value);
    // With any other number of columns, no single column is checked.
    if (t.size() != 12) {
      return Fail("QSO: " + std::to_string(t.size()) +
                  " columns where the exchange defines 12 (freq mo date time call rst serial "
                  "name call rst serial name): RST/exchanges uneven");
    }
    // Each entry's position must equal its column's index in t, since the message quotes t[i]; all
    // twelve are checked, and each bad column gets its own message.
    const struct {
      bool ok;
      const char* what;
    } checks[] = {
        {Frequency(t[0]), "freq"},     {OneOf(t[1], kModes), "mo"},    {Date(t[2]), "date"},
        {Time(t[3]), "time"},          {Call(t[4]), "sent call"},      {Rst(t[5]), "sent rst"},
        {Digits(t[6]), "sent serial"}, {Name(t[7]), "sent name"},      {Call(t[8]), "call"},
        {Rst(t[9]), "rcvd rst"},       {Digits(t[10]), "rcvd serial"}, {Name(t[11]), "rcvd name"},
    };
    for (std::size_t i = 0; i < std::size(checks); ++i) {
      if (!checks[i].ok) {
        Fail("QSO: " + std::string(checks[i].what) + " \"" + std::string(t[i]) + "\" is not valid");
      }
    }
  }

  StrictCabrillo& m_out;
  std::size_t m_number = 0;
  std::set<std::string> m_seen;
};

}  // namespace

// One message per line, and an empty text when there are none.
std::string StrictCabrillo::Report() const {
  std::string out;
  for (const std::string& e : errors) out += e + "\n";
  return out;
}

StrictCabrillo ParseCabrilloStrictly(std::string_view file) {
  StrictCabrillo out;
  // Tested on the whole file, so a missing final CR LF is reported once, beside any per-line
  // messages.
  if (file.size() < 2 || file.substr(file.size() - 2) != "\r\n") {
    out.errors.push_back("the file does not end with CR LF");
  }
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(at, end - at);
    // Only a line followed by LF can lose a CR. A line with LF alone keeps its text and is still
    // parsed. A last piece without LF keeps any trailing CR, which the control-character test then
    // reports.
    if (end < file.size()) {
      if (line.empty() || line.back() != '\r') {
        out.errors.push_back("line " + std::to_string(lines.size() + 1) +
                             ": ends with LF alone, not CR LF");
      } else {
        line.remove_suffix(1);
      }
    }
    lines.push_back(line);
    // After a final LF, at reaches file.size() and the loop ends, so no empty last line is added.
    at = end + 1;
  }
  // Only an empty file gives no lines; it has also had the CR LF message, and Parser never runs.
  if (lines.empty()) {
    out.errors.push_back("the file is empty");
    return out;
  }
  Parser parser(out);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line numbers are 1-based, as in the LF messages above.
    parser.Line(i + 1, lines[i], i == 0, i + 1 == lines.size());
  }
  parser.Finish();
  return out;
}
