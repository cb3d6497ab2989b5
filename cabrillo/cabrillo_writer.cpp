#include "cabrillo/cabrillo_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "cabrillo/cabrillo_record.h"
#include "cabrillo/host_version.h"
#include "platform/write_file.h"
#include "report/result.h"

namespace {

// A value that must stay on its own line: a line break in it would give the log checker a
// line that is no "TAG: value". Only texts the operator or the host gave can hold one.
std::string OneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// A text as a C string shows it: up to its first zero byte.
std::string_view AsCString(std::string_view text) { return text.substr(0, text.find('\0')); }

// A QSO line is put together piece after piece through a pointer into a buffer and appended
// to the record's lines at once: a result of 100 000 QSOs makes 100 000 lines, and appending
// piece by piece to a string cost more than the rest of the work.

// `text` as a C string shows it, on one line (see OneLine), filled with blanks to `width`
// columns: in front (as printf's "%5s") or behind ("%-5s"). A longer text is never cut. `out`
// has room for `width` + `text.size()` bytes.
enum class Fill { kFront, kBehind };
char* PutField(char* out, std::string_view text, std::size_t width, Fill fill) {
  if (fill == Fill::kFront) {
    text = AsCString(text);
    if (text.size() < width) out = std::fill_n(out, width - text.size(), ' ');
  }
  // The texts are short: one pass that stops at a zero byte is quicker than finding it first.
  char* const begin = out;
  for (const char c : text) {
    if (c == '\0') break;
    *out++ = c == '\r' || c == '\n' ? ' ' : c;
  }
  const auto written = static_cast<std::size_t>(out - begin);
  if (fill == Fill::kBehind && written < width) out = std::fill_n(out, width - written, ' ');
  return out;
}

char* PutText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

char* PutTwoDigits(char* out, int value) {
  *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The QSO's date and time as the pattern "%Y-%m-%d %H%M" formats it, without the pattern's
// general formatter: at most kMaxQsoTime bytes.
constexpr std::size_t kMaxQsoTime = 24;
char* PutQsoTime(char* out, const COleDateTime& time) {
  COleDateTime::Parts p;
  if (!time.GetParts(p)) {
    // Not valid: "" for a null time, else "Invalid DateTime".
    return PutText(out, time.Format("%Y-%m-%d %H%M"));
  }
  out = std::to_chars(out, out + 11, p.year).ptr;
  *out++ = '-';
  out = PutTwoDigits(out, p.month);
  *out++ = '-';
  out = PutTwoDigits(out, p.day);
  *out++ = ' ';
  out = PutTwoDigits(out, p.hour);
  return PutTwoDigits(out, p.minute);
}

void AppendLine(std::string& file, std::string_view tag, std::string_view value) {
  file.append(tag);
  file.append(value);
  file.append("\r\n");
}

// The 23 header lines, in their order.
std::string HeaderLines(const CabrilloRecord& r, int32_t claimedScore,
                        const std::string& hostVersion) {
  std::string file;
  AppendLine(file, "START-OF-LOG: 3.0", "");
  AppendLine(file, "CALLSIGN: ", OneLine(r.CallSign));
  AppendLine(file, "CONTEST: SKOLP-NY-RTTY", "");
  AppendLine(file, "CATEGORY-OPERATOR: ", OneLine(r.CategoryOperator));
  AppendLine(file, "CATEGORY-ASSISTED: ", OneLine(r.CategoryAssisted));
  AppendLine(file, "CATEGORY-BAND: ", OneLine(r.CategoryBand));
  AppendLine(file, "CATEGORY-MODE: ", OneLine(r.CategoryMode));
  AppendLine(file, "CATEGORY-POWER: ", OneLine(r.CategoryPower));
  AppendLine(file, "CATEGORY-STATION: ", OneLine(r.CategoryStation));
  AppendLine(file, "CATEGORY-TRANSMITTER: ", OneLine(r.CategoryTransmitter));
  AppendLine(file, "CLAIMED-SCORE: ", std::to_string(claimedScore));
  AppendLine(file, "CLUB: ", OneLine(r.Club));
  AppendLine(file, "CREATED-BY: Tulm ", hostVersion);
  AppendLine(file, "LOCATION: ", OneLine(r.Location));
  AppendLine(file, "EMAIL: ", OneLine(r.Email));
  AppendLine(file, "NAME: ", OneLine(r.Name));
  AppendLine(file, "ADDRESS: ", OneLine(r.Address));
  AppendLine(file, "ADDRESS-CITY: ", OneLine(r.AddressCity));
  AppendLine(file, "ADDRESS-STATE-PROVINCE: ", OneLine(r.AddressStateProvince));
  AppendLine(file, "ADDRESS-POSTALCODE: ", OneLine(r.AddressPostalCode));
  AppendLine(file, "ADDRESS-COUNTRY: ", OneLine(r.AddressCountry));
  AppendLine(file, "OPERATORS: ", OneLine(r.Operators));
  // The header step has made each line break of the soapbox a CR LF and a new "SOAPBOX: ".
  AppendLine(file, "SOAPBOX: ", r.SoapBox);
  return file;
}

// The room a QSO line needs at most.
std::size_t QsoLineRoom(std::string_view call, std::string_view mode, std::string_view exchSent,
                        std::string_view exchRcvd) {
  // The fixed text and widths, the frequency, the time, and the texts at their full length.
  return 64 + 12 + kMaxQsoTime + mode.size() + g_cabrilloRecord.CallSign.size() + exchSent.size() +
         call.size() + exchRcvd.size();
}

// "QSO: %5i %2s %s %-13s 599 %-5s   %-10s  599 %s\r\n" into `out`, which has room for
// QsoLineRoom bytes; returns the end of the line.
char* PutQsoLine(char* out, std::string_view call, int freqKHz, std::string_view mode,
                 const COleDateTime& time, std::string_view exchSent, std::string_view exchRcvd) {
  char freq[12];
  const std::string_view freqText(freq, std::to_chars(freq, freq + sizeof freq, freqKHz).ptr);
  out = PutText(out, "QSO: ");
  out = PutField(out, freqText, 5, Fill::kFront);
  *out++ = ' ';
  out = PutField(out, mode, 2, Fill::kFront);
  *out++ = ' ';
  out = PutQsoTime(out, time);
  *out++ = ' ';
  out = PutField(out, g_cabrilloRecord.CallSign, 13, Fill::kBehind);
  out = PutText(out, " 599 ");
  out = PutField(out, exchSent, 5, Fill::kBehind);
  out = PutText(out, "   ");
  out = PutField(out, call, 10, Fill::kBehind);
  out = PutText(out, "  599 ");
  out = PutField(out, exchRcvd, 0, Fill::kBehind);
  return PutText(out, "\r\n");
}

}  // namespace

void AddCabrilloQsoLine(std::string_view call, int freqKHz, std::string_view mode,
                        const COleDateTime& time, std::string_view exchSent,
                        std::string_view exchRcvd) {
  const std::size_t room = QsoLineRoom(call, mode, exchSent, exchRcvd);
  char usual[256];
  std::string unusual;
  char* const line = room <= sizeof usual ? usual : (unusual.resize(room), unusual.data());
  const char* const end = PutQsoLine(line, call, freqKHz, mode, time, exchSent, exchRcvd);
  // The only step that may throw besides the resize: then no line is added.
  g_cabrilloRecord.QsoLines.append(line, static_cast<std::size_t>(end - line));
}

CabrilloFileWriter::CabrilloFileWriter()
    : m_name(g_cabrilloRecord.FileCallSign + ".cbr"),
      m_file(OpenForWriting(m_name.c_str(), false)) {
  if (m_file == nullptr) return;
  std::setvbuf(m_file, nullptr, _IOFBF, std::size_t{1} << 16);
  const std::string header = HeaderLines(g_cabrilloRecord, g_claimedScore, HostVersionText());
  m_written = std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
}

// Left without Finish (only exhausted memory while making the lines does that): the file is
// closed without its closing line, and the lines made are dropped.
CabrilloFileWriter::~CabrilloFileWriter() {
  if (m_file != nullptr) std::fclose(m_file);
  g_cabrilloRecord.QsoLines.clear();
}

void CabrilloFileWriter::WriteQsoLines() {
  std::string& lines = g_cabrilloRecord.QsoLines;
  if (Good()) m_written = std::fwrite(lines.data(), 1, lines.size(), m_file) == lines.size();
  lines.clear();
}

std::string CabrilloFileWriter::Finish() {
  WriteQsoLines();
  constexpr std::string_view kEnd = "END-OF-LOG:\r\n";
  bool produced = Good() && std::fwrite(kEnd.data(), 1, kEnd.size(), m_file) == kEnd.size();
  if (m_file != nullptr) {
    produced = std::fflush(m_file) == 0 && produced;
    produced = std::fclose(m_file) == 0 && produced;
    m_file = nullptr;
  }
  return (produced ? "File produced: " : "File not produced: ") + m_name;
}

std::string WriteCabrilloFile() { return CabrilloFileWriter().Finish(); }
