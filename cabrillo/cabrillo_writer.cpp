#include "cabrillo/cabrillo_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabrillo/cabrillo_record.h"
#include "cabrillo/host_version.h"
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
// unchanged (binary: no newline translation), through the stream's buffer. The C library
// opens it for writing only and lets other processes read and write it meanwhile. False when
// it could not be created, written or closed.
bool ReplaceFile(const std::string& name, const std::string& header,
                 const std::vector<std::string>& qsoLines) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  std::setvbuf(file, nullptr, _IOFBF, std::size_t{1} << 16);
  const auto put = [file](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  };
  bool written = put(header);
  for (const std::string& line : qsoLines) written = written && put(line);
  written = written && put("END-OF-LOG:\r\n");
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

}  // namespace

void AddCabrilloQsoLine(const std::string& call, int freqKHz, const std::string& mode,
                        const COleDateTime& time, const std::string& exchSent,
                        const std::string& exchRcvd) {
  const std::string when = time.Format("%Y-%m-%d %H%M");
  const std::string sentCall = OneLine(g_cabrilloRecord.CallSign);
  const std::string modeText = OneLine(mode), sent = OneLine(exchSent);
  const std::string worked = OneLine(call), received = OneLine(exchRcvd);
  const auto print = [&](char* out, std::size_t size) {
    return std::snprintf(out, size, "QSO: %5i %2s %s %-13s 599 %-5s   %-10s  599 %s\r\n", freqKHz,
                         modeText.c_str(), when.c_str(), sentCall.c_str(), sent.c_str(),
                         worked.c_str(), received.c_str());
  };
  // Almost every line fits the buffer on the stack. A longer one is printed again at its size;
  // a C library that answers -1 for a short buffer instead of the size needed gets doubling
  // buffers.
  char buffer[256];
  int length = print(buffer, sizeof buffer);
  std::string line;
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof buffer) {
    line.assign(buffer, static_cast<std::size_t>(length));
  } else {
    for (std::size_t room = 2 * sizeof buffer; length < 0 && room <= (std::size_t{1} << 28);
         room *= 2) {
      line.assign(room, '\0');
      length = print(line.data(), room);
      if (length >= 0 && static_cast<std::size_t>(length) >= room) length = -1;
    }
    if (length < 0) return;
    if (line.size() < static_cast<std::size_t>(length) + 1) {
      line.assign(static_cast<std::size_t>(length), '\0');
      print(line.data(), line.size() + 1);
    }
    line.resize(static_cast<std::size_t>(length));
  }
  g_cabrilloRecord.QsoLines.push_back(std::move(line));
}

std::string WriteCabrilloFile() {
  const std::string hostVersion = HostVersionText();
  const std::string name = g_cabrilloRecord.FileCallSign + ".cbr";
  const bool produced = ReplaceFile(
      name, HeaderLines(g_cabrilloRecord, g_claimedScore, hostVersion), g_cabrilloRecord.QsoLines);
  g_cabrilloRecord.QsoLines.clear();
  return (produced ? "File produced: " : "File not produced: ") + name;
}
