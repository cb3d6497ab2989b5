#include "cli/log_format.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// How far into the file the checks for a binary file and for UTF-16 look: enough for any
// header a logger writes, and the start of a database or archive shows its zero bytes there.
constexpr std::size_t kSample = 4096;

constexpr char kAdviceExport[] =
    "skolp reads ADIF (.adi) and Cabrillo logs: export the log as ADIF (.adi) from your logger";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (UpperAscii(text[i]) != UpperAscii(prefix[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that no text file holds: the C0 controls but tab, line feed, form feed, carriage
// return, and the substitute character that old DOS editors put at the end of a file.
bool IsControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != 0x1A) || c == 0x7F;
}

// Two bytes a character: a byte order mark, or zero bytes at every other place of the sample
// (nearly all of the text being ASCII letters, digits, "<" and blanks).
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return true;
  }
  const std::size_t pairs = std::min(bytes.size(), kSample) / 2;
  if (pairs < 2) return false;
  std::size_t zeroFirst = 0, zeroSecond = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    if (bytes[2 * i] == '\0' && bytes[2 * i + 1] != '\0') ++zeroFirst;
    if (bytes[2 * i + 1] == '\0' && bytes[2 * i] != '\0') ++zeroSecond;
  }
  return std::max(zeroFirst, zeroSecond) * 10 >= pairs * 9;
}

// Zero bytes, or more than a tenth of control characters.
bool LooksBinary(std::string_view sample) {
  std::size_t controls = 0;
  for (const char c : sample) {
    if (c == '\0') return true;
    if (IsControl(static_cast<unsigned char>(c))) ++controls;
  }
  return controls * 10 > sample.size();
}

// Whether an ADIF tag begins at `at` (a "<"): <EOH> or <EOR>, or a field
// "<NAME:length>" or "<NAME:length:type>". A name holds no comma, colon, angle or curly
// bracket; it may hold blanks, which some loggers put into names of their own.
bool IsAdifTagAt(std::string_view bytes, std::size_t at) {
  // Up to the next "<" at most, so that a file of many "<" and no ">" is still read once.
  const std::size_t close = bytes.find_first_of("<>", at + 1);
  if (close == std::string_view::npos || bytes[close] != '>') return false;
  const std::string_view tag = bytes.substr(at + 1, close - at - 1);
  if (tag.size() == 3 &&
      (StartsWithIgnoringCase(tag, "EOH") || StartsWithIgnoringCase(tag, "EOR"))) {
    return true;
  }
  const std::size_t colon = tag.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (const char c : tag.substr(0, colon)) {
    if (c == ',' || c == '{' || c == '}' || c == '\n' || c == '\r') return false;
  }
  std::size_t i = colon + 1;
  const std::size_t digits = i;
  while (i < tag.size() && IsDigit(tag[i])) ++i;
  if (i == digits) return false;
  if (i == tag.size()) return true;
  if (tag[i] != ':') return false;
  for (++i; i < tag.size(); ++i) {
    if (tag[i] == ':' || IsBlank(tag[i])) return false;
  }
  return true;
}

// The offset of the first ADIF tag, or npos.
std::size_t FirstAdifTag(std::string_view bytes) {
  for (std::size_t at = bytes.find('<'); at != std::string_view::npos;
       at = bytes.find('<', at + 1)) {
    if (IsAdifTagAt(bytes, at)) return at;
  }
  return std::string_view::npos;
}

// The first line that holds more than blanks, without its line end.
std::string_view FirstTextLine(std::string_view text) {
  const auto start = std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin();
  text.remove_prefix(static_cast<std::size_t>(start));
  return text.substr(0, text.find('\n'));
}

bool HasQsoLine(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (StartsWithIgnoringCase(line, "QSO:")) return true;
    at = end + 1;
  }
  return false;
}

LogFormatGuess Problem(LogFileKind kind, std::string problem) { return {kind, std::move(problem)}; }

}  // namespace

LogFormatGuess DetectLogFormat(std::string_view bytes) {
  if (LooksLikeUtf16(bytes)) {
    return Problem(LogFileKind::kUtf16,
                   "is text in UTF-16 (two bytes a character), which skolp does not read: save "
                   "it again as UTF-8 or ANSI (in Notepad: Save As, Encoding UTF-8), or export "
                   "the log as ADIF (.adi) from your logger");
  }
  std::string_view text = bytes;
  if (StartsWithIgnoringCase(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string_view first = FirstTextLine(text);
  if (StartsWithIgnoringCase(first, "<?xml") || StartsWithIgnoringCase(first, "<ADX")) {
    return Problem(LogFileKind::kAdx,
                   std::string("looks like an ADX (XML) file; ") + kAdviceExport);
  }
  if (StartsWithIgnoringCase(first, "START-OF-LOG:")) return {LogFileKind::kCabrillo, {}};

  // The text in front of the first tag is the header: a binary file that holds something
  // like a tag somewhere still shows its zero bytes before it.
  const std::size_t tag = FirstAdifTag(text);
  const std::string_view front = text.substr(0, std::min(tag, kSample));
  if (LooksBinary(front)) {
    return Problem(LogFileKind::kBinary,
                   std::string("looks like a binary file (zero bytes or control characters near "
                               "its start), not a log in text; ") +
                       kAdviceExport + ", not its database or a spreadsheet");
  }
  if (tag != std::string_view::npos || first.empty()) return {LogFileKind::kAdif, {}};
  if (HasQsoLine(text)) {
    return Problem(LogFileKind::kOtherText,
                   "has QSO: lines, but its first line is not START-OF-LOG:, which begins "
                   "every Cabrillo log: export the log again from your logger, or add the "
                   "line \"START-OF-LOG: 3.0\" at its top");
  }
  return Problem(LogFileKind::kOtherText,
                 std::string("is text without ADIF tags (<CALL:5>...) and without a "
                             "START-OF-LOG: line; ") +
                     kAdviceExport + " or as a Cabrillo log");
}
