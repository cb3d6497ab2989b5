// The portable settings-file reader and writer over any file: the input is the file. Keys are
// read from it (the module's own and names that occur in the file), then a value is written
// and must read back as written.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/profile.h"

namespace {

constexpr char kFile[] = "fuzz.ini";

bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == 0x1A;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct Names {
  std::vector<std::string> sections{"Settings", "settings", "", "Other"};
  std::vector<std::string> keys{"Name", "Multiplier", "Start", "dxcc_x", "Claimed", "SoapBox"};
};

// Section and key names as the file spells them, from its first lines (any encoding is read as
// bytes here; names that the reader decodes differently are simply not found).
Names NamesInFile(std::string_view file) {
  Names names;
  std::size_t lines = 0;
  // A few lines only: every read parses the whole file again.
  while (!file.empty() && lines++ < 8) {
    const std::size_t end = file.find_first_of("\r\n");
    const std::string_view line = Trim(file.substr(0, end));
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (line.empty()) continue;
    const std::size_t close = line.rfind(']');
    if (line.front() == '[' && close != std::string_view::npos && close > 0) {
      names.sections.emplace_back(Trim(line.substr(1, close - 1)));
    } else {
      names.keys.emplace_back(Trim(line.substr(0, line.find('='))));
    }
  }
  return names;
}

// A name whose write and read are sure to meet: not empty, no zero, no line break, no blank
// at either end, and not one the next read would take for a section header.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("\0\r\n", 3)) == name.npos &&
         Trim(name) == name && name.front() != '[' && name.find('=') == name.npos;
}

// A value that reads back exactly as written: at most 99 bytes, no zero or line break, no
// blank at either end and no quote in front (a pair of quotes is taken off on reading).
bool IsPlainValue(std::string_view value) {
  return value.size() < ProfileStore::kBufferSize &&
         value.find_first_of(std::string_view("\0\r\n", 3)) == value.npos && Trim(value) == value &&
         (value.empty() || (value.front() != '"' && value.front() != '\''));
}

bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
         bytes.starts_with("\xFE\xFF");
}

std::string FileBytes() {
  std::ifstream in(kFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InScratchFolder scratch;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(kFile, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ProfileStore& store = PortableProfileStore();
  const Names names = NamesInFile(bytes);
  for (const std::string& section : names.sections) {
    for (const std::string& key : names.keys) {
      const std::string value = store.Read(section, key, "default  ", kFile);
      FUZZ_CHECK(value.size() < ProfileStore::kBufferSize);
    }
  }

  // A value made of the file's last bytes, written under a name from the file (or a new one)
  // and read back.
  const std::string& section = names.sections.back();
  const std::string& key = names.keys.back();
  const std::string value(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 24)));
  if (IsPlainName(section) && IsPlainName(key) && IsPlainValue(value) &&
      store.Write(section, key, value, kFile)) {
    // The one way a rewrite changes how the file reads, as kernel32's does: a file that now
    // begins with the bytes of a byte-order mark (a first key named so, its leading blanks
    // gone) is read in that encoding.
    if (StartsWithByteOrderMark(FileBytes()) && !StartsWithByteOrderMark(bytes)) return 0;
    FUZZ_CHECK(store.Read(section, key, "none", kFile) == value);
  }
  return 0;
}
