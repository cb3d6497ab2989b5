// The country file reader over any text: the input is a cty.dat text, optionally followed by
// a line "%%CSV%%" and a cty.csv text. A text that parses must classify every call, the calls
// the file itself names included, with a continent of the seven and a DXCC prefix.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/call_sign.h"
#include "cli/country_file.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view kCsvMarker = "%%CSV%%";

constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

constexpr std::array<std::string_view, 16> kCalls = {
    "SM5ABC",  "OH0/SM5ABC", "SM5ABC/OH0", "SM5ABC/7",   "OH2ABC/0", "SM5ABC/P",
    "W1AW/MM", "JW5RIA",     "4U1VIC",     "LA/DL1ABC",  "",         "/",
    "//7",     "A/B/C/D",    "8S8ODEN",    "IT9ABC/QRPP"};

void Classify(const CCountryFile& file, std::string call) {
  std::transform(call.begin(), call.end(), call.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  const CallParts parts = SplitCall(call);
  const std::optional<Country> country = file.Classify(parts);
  if (!country) return;
  FUZZ_CHECK(!country->dxccPrefix.empty());
  FUZZ_CHECK(std::find(kContinents.begin(), kContinents.end(), country->continent) !=
             kContinents.end());
  // The views lie in the file's texts: reading them must be safe.
  volatile std::size_t sum = 0;
  for (const char c : country->dxccPrefix) sum = sum + static_cast<unsigned char>(c);
  for (const char c : country->entityName) sum = sum + static_cast<unsigned char>(c);
}

// The words of the text that could be prefixes or calls: runs between separators.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (words.size() < 64) {
    pos = text.find_first_not_of(" \t\r\n,;:=*", pos);
    if (pos == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t\r\n,;:(<[{~", pos), text.size());
    words.emplace_back(text.substr(pos, std::min<std::size_t>(end - pos, 24)));
    pos = end;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kCsvMarker);
  const std::string_view dat = input.substr(0, marker);
  const std::string_view csv = marker == std::string_view::npos
                                   ? std::string_view()
                                   : input.substr(marker + kCsvMarker.size());

  CCountryFile file;
  std::string error;
  if (!file.Parse(std::string(dat), std::string(csv), error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const std::string_view call : kCalls) Classify(file, std::string(call));
  for (const std::string& word : Words(dat)) {
    Classify(file, word);
    Classify(file, word + "ABC");
    Classify(file, word + "/P");
    Classify(file, "SM5ABC/" + word);
  }
  return 0;
}
