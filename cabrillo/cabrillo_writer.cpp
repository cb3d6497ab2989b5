#include "cabrillo/cabrillo_writer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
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

}  // namespace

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
