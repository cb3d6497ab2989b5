#include "cabrillo/cabrillo_writer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The lines go to the file in pieces of about this size.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// A value that must stay on its own line: a line break in it would give the log checker a
// line that is no "TAG: value". Only texts the operator or the host gave can hold one. The
// value ends at its first zero byte, as a C string does.
std::string OneLine(std::string_view value) {
  std::string line(value.substr(0, value.find('\0')));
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

bool Write(std::FILE* file, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

void AddCabrilloQsoLine(std::string& lines, const std::string& sentCall, const CInfo& qso) {
  static constexpr char kQsoLine[] = "QSO: %5i %2s %s %-13s 599 %-5s   %-10s  599 %s\r\n";
  const char* const mode = qso.m_mode == "RTTY" ? "RY" : "??";
  const std::string time = qso.m_time.Format("%Y-%m-%d %H%M");
  const std::string call = OneLine(sentCall), sent = OneLine(qso.m_exchSent),
                    worked = OneLine(qso.m_call), received = OneLine(qso.m_exchRcvd);
  const auto print = [&](char* out, std::size_t size) {
    return std::snprintf(out, size, kQsoLine, qso.m_freqKHz, mode, time.c_str(), call.c_str(),
                         sent.c_str(), worked.c_str(), received.c_str());
  };
  char line[256];
  const int size = print(line, sizeof line);
  if (size <= 0) return;
  if (static_cast<std::size_t>(size) < sizeof line) {
    lines.append(line, static_cast<std::size_t>(size));
    return;
  }
  const std::size_t at = lines.size();
  lines.resize(at + static_cast<std::size_t>(size) + 1);
  print(lines.data() + at, static_cast<std::size_t>(size) + 1);
  lines.pop_back();  // snprintf's terminating zero
}

std::string WriteCabrilloFile(Env& env, const CabrilloRecord& record, int32_t claimedScore,
                              const std::string& hostVersion, const CQsoList& qsos) {
  const std::string name = record.FileCallSign + ".cbr";
  std::FILE* file = env.OpenForWriting(name, false);
  bool produced = file != nullptr;
  if (produced) {
    // Closed on every path, an exception from making the lines included.
    const auto close = [](std::FILE* f) { std::fclose(f); };
    std::unique_ptr<std::FILE, decltype(close)> owner(file, close);
    produced = Write(file, HeaderLines(record, claimedScore, hostVersion));
    std::string lines;
    qsos.ForEach([&](const CInfo& qso) {
      if (!produced) return;
      AddCabrilloQsoLine(lines, record.CallSign, qso);
      if (lines.size() >= kPiece) {
        produced = Write(file, lines);
        lines.clear();
      }
    });
    produced = produced && Write(file, lines) && Write(file, "END-OF-LOG:\r\n");
    produced = std::fflush(file) == 0 && produced;
    produced = std::fclose(owner.release()) == 0 && produced;
  }
  return (produced ? "File produced: " : "File not produced: ") + name;
}
