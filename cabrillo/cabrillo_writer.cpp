#include "cabrillo/cabrillo_writer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// `text` as a C string shows it, on one line (see OneLine), filled with blanks to `width`
// columns: in front (as printf's "%5s") or behind ("%-5s"). A longer text is never cut.
enum class Fill { kFront, kBehind };
void AppendField(std::string& line, std::string_view text, std::size_t width, Fill fill) {
  text = AsCString(text);
  const std::size_t blanks = text.size() < width ? width - text.size() : 0;
  if (fill == Fill::kFront) line.append(blanks, ' ');
  const std::size_t begin = line.size();
  line += text;
  for (std::size_t i = begin; i < line.size(); ++i) {
    if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';
  }
  if (fill == Fill::kBehind) line.append(blanks, ' ');
}

void AppendTwoDigits(std::string& line, int value) {
  line += static_cast<char>('0' + value / 10 % 10);
  line += static_cast<char>('0' + value % 10);
}

// The QSO's date and time as the pattern "%Y-%m-%d %H%M" formats it, put straight into the
// line: the pattern's general formatter costs more than the rest of the line.
void AppendQsoTime(std::string& line, const COleDateTime& time) {
  COleDateTime::Parts p;
  if (time.GetStatus() != COleDateTime::valid || !time.GetParts(p)) {
    line += time.Format("%Y-%m-%d %H%M");  // "" for a null time, else "Invalid DateTime"
    return;
  }
  char year[12];
  const auto [end, error] = std::to_chars(std::begin(year), std::end(year), p.year);
  line.append(year, end);
  line += '-';
  AppendTwoDigits(line, p.month);
  line += '-';
  AppendTwoDigits(line, p.day);
  line += ' ';
  AppendTwoDigits(line, p.hour);
  AppendTwoDigits(line, p.minute);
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

// Creates or empties the file and writes the header, the QSO lines and the closing line
// unchanged (binary: no newline translation), through the stream's buffer. It is opened for
// writing only, without waiting for the reader of a FIFO, and other processes may read and
// write it meanwhile. False when it could not be created, written or closed.
bool ReplaceFile(const std::string& name, const std::string& header, const std::string& qsoLines) {
  std::FILE* file = OpenForWriting(name.c_str(), false);
  if (file == nullptr) return false;
  std::setvbuf(file, nullptr, _IOFBF, std::size_t{1} << 16);
  const auto put = [file](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  };
  bool written = put(header);
  written = written && put(qsoLines);
  written = written && put("END-OF-LOG:\r\n");
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

}  // namespace

void ReserveCabrilloQsoLines(std::size_t lines) {
  // A line with a six-letter call and a number and name in each exchange has 88 bytes.
  constexpr std::size_t kUsualLine = 96;
  std::string& text = g_cabrilloRecord.QsoLines;
  if (lines > (text.max_size() - text.size()) / kUsualLine) return;
  try {
    text.reserve(text.size() + lines * kUsualLine);
  } catch (const std::bad_alloc&) {
    // The lines grow as they come instead.
  }
}

void AddCabrilloQsoLine(std::string_view call, int freqKHz, std::string_view mode,
                        const COleDateTime& time, std::string_view exchSent,
                        std::string_view exchRcvd) {
  // "QSO: %5i %2s %s %-13s 599 %-5s   %-10s  599 %s\r\n", put together piece by piece and
  // straight into the record: a result of 100 000 QSOs makes 100 000 of these lines.
  std::string& lines = g_cabrilloRecord.QsoLines;
  const std::size_t lineStart = lines.size();
  try {
    lines += "QSO: ";
    AppendField(lines, std::to_string(freqKHz), 5, Fill::kFront);
    lines += ' ';
    AppendField(lines, mode, 2, Fill::kFront);
    lines += ' ';
    AppendQsoTime(lines, time);
    lines += ' ';
    AppendField(lines, g_cabrilloRecord.CallSign, 13, Fill::kBehind);
    lines += " 599 ";
    AppendField(lines, exchSent, 5, Fill::kBehind);
    lines += "   ";
    AppendField(lines, call, 10, Fill::kBehind);
    lines += "  599 ";
    AppendField(lines, exchRcvd, 0, Fill::kBehind);
    lines += "\r\n";
  } catch (...) {
    lines.resize(lineStart);  // no half line in the file
    throw;
  }
}

std::string WriteCabrilloFile() {
  const std::string hostVersion = HostVersionText();
  const std::string name = g_cabrilloRecord.FileCallSign + ".cbr";
  const bool produced = ReplaceFile(
      name, HeaderLines(g_cabrilloRecord, g_claimedScore, hostVersion), g_cabrilloRecord.QsoLines);
  g_cabrilloRecord.QsoLines.clear();
  return (produced ? "File produced: " : "File not produced: ") + name;
}
