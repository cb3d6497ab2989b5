#include "cabrillo/cabrillo_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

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

std::string FileContents(const CabrilloRecord& r, int32_t claimedScore,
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
  for (const std::string& line : r.QsoLines) file.append(line);
  AppendLine(file, "END-OF-LOG:", "");
  return file;
}

// Creates or empties the file and writes `bytes` unchanged (binary: no newline translation).
// The C library opens it for writing only and lets other processes read and write it
// meanwhile. False when it could not be created, written or closed.
bool ReplaceFile(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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
  const int length = print(nullptr, 0);
  if (length <= 0) return;
  std::string line(static_cast<std::size_t>(length), '\0');
  print(line.data(), line.size() + 1);
  g_cabrilloRecord.QsoLines.push_back(std::move(line));
}

std::string WriteCabrilloFile() {
  const std::string hostVersion = HostVersionText();
  const std::string name = g_cabrilloRecord.FileCallSign + ".cbr";
  const bool produced =
      ReplaceFile(name, FileContents(g_cabrilloRecord, g_claimedScore, hostVersion));
  g_cabrilloRecord.QsoLines.clear();
  return (produced ? "File produced: " : "File not produced: ") + name;
}
