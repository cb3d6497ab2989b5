// The module's ten entry points in any order with any arguments, as a host that passes
// nonsense would call them: the entry points' own work (frame/host_calls.h) on a module made
// anew for every input, in an empty scratch folder (the module writes err.txt,
// Plugins/SKOLP-NY.ini and <CALL>.cbr relative to the current directory), with a platform that
// never blocks: dialogs end with Cancel, the host link connects to nothing, the Multiplier
// window is a flag.
//
// The input is text, one call per line: an operation letter, an optional blank, then its
// arguments separated by "|". Within an argument "\n", "\r", "\t", "\0", "\\", "\|" and "\xHH"
// stand for their bytes;
// "~" alone is a null pointer; "#N:PATTERN" is PATTERN repeated to N bytes (a long text). A
// date is "~" (a null pointer) or "DAYS[,STATUS]" (DAYS as strtod reads it: nan, inf, 1e300
// included; STATUS any 32-bit number, 0 when left out). A missing argument is the empty text,
// the number 0 or a valid date at day 0.
//
//   R exportFlag|ownCall|start|end|operatorName|other           ResetStats0
//   A ownCall|call|time|otherDate|n|freqHz|mode|rstSent|rstRcvd|numberSent|exchRcvd|
//     areaSource|prefix|continent|band|other                    AddData0
//   D the same as A                                             RemoveData0
//   C call|mode|areaSource|prefix|band|otherBand|out|other      CheckCallFunc0 (out "~":
//                                                               no buffer)
//   G exported                                                  GetResult0 ("~": null)
//   V exchange|field|other                                      IsValidExchg0
//   N set                                                       GetSetName
//   X other                                                     GetExchgCount0
//   K                                                           GetNumberOfSets
//   S                                                           SetupSet0
//   P content                                                   the settings file is written
//                                                               ("~": removed)
//   E                                                           err.txt becomes a folder, so
//                                                               the UBN file cannot be written
// "other" stands for the arguments the entry point does not read, which the module's work never
// sees. Other lines are skipped.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frame/entry_points.h"
#include "frame/host_calls.h"
#include "fuzz_support.h"

namespace {

// Bounds that keep one input fast: the calls made, the length of one long text and the bytes
// of all long texts of an input.
constexpr std::size_t kMaxCalls = 512;
constexpr std::size_t kMaxLongText = 1 << 18;
constexpr std::size_t kMaxLongBytes = 1 << 22;

// The host's buffer for the previous exchange, and the guard bytes after it.
constexpr std::size_t kOutSize = 100;
constexpr std::size_t kGuardSize = 64;
constexpr char kUntouched = '\xA5';

class FlagWindow final : public MultiplierWindowControl {
 public:
  bool IsOpen() override { return open; }
  void Start(CContest&) override { open = true; }
  void RearmTimer() override {}
  void Stop() override { open = false; }
  bool open = false;
};

// The module as at load, and an empty folder with the settings folder in it.
void StartAsLoaded(std::optional<CModule>& module, FlagWindow& window) {
  window.open = false;
  module.emplace(Platform{SystemEnv(), NoHostLink(), NoModuleUi(), window});

  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    std::filesystem::remove_all(entry.path());
  }
  std::filesystem::create_directory("Plugins");
}

// One line's arguments, decoded.
class Arguments {
 public:
  // `split` false: the whole line is one argument, "|" included.
  Arguments(std::string_view line, std::size_t& longBytes, bool split = true) {
    std::string text;
    bool raw = true;  // the argument so far has no escape: "~" and "#" keep their meaning
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '|' && split) {
        Finish(text, raw, longBytes);
        text.clear();
        raw = true;
      } else if (c == '\\' && i + 1 < line.size()) {
        raw = false;
        const char e = line[++i];
        switch (e) {
          case 'n':
            text += '\n';
            break;
          case 'r':
            text += '\r';
            break;
          case 't':
            text += '\t';
            break;
          case '0':
            text += '\0';
            break;
          case 'x':
            if (i + 2 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(line[i + 2]))) {
              text += static_cast<char>(std::stoi(std::string(line.substr(i + 1, 2)), nullptr, 16));
              i += 2;
            } else {
              text += 'x';
            }
            break;
          default:
            text += e;
            break;
        }
      } else {
        text += c;
      }
    }
    Finish(text, raw, longBytes);
  }

  // The text argument `i` as a pointer for the call; null for "~".
  const char* Text(std::size_t i) const {
    if (i >= m_args.size()) return "";
    return m_args[i] ? m_args[i]->c_str() : nullptr;
  }
  bool IsNull(std::size_t i) const { return i < m_args.size() && !m_args[i]; }
  // The bytes of argument `i`, zero bytes included.
  std::string Bytes(std::size_t i) const {
    return i < m_args.size() && m_args[i] ? *m_args[i] : std::string();
  }

  long long Number(std::size_t i) const {
    const char* text = Text(i);
    long long value = 0;
    if (text != nullptr) std::from_chars(text, text + std::strlen(text), value);
    return value;
  }

  // The date argument `i` into `storage`; null for "~".
  COleDateTime* Date(std::size_t i, COleDateTime& storage) const {
    if (IsNull(i)) return nullptr;
    storage = COleDateTime();
    const char* text = Text(i);
    if (*text == '\0') return &storage;
    char* end = nullptr;
    const double days = std::strtod(text, &end);
    long long status = 0;
    if (*end == ',') std::from_chars(end + 1, end + std::strlen(end), status);
    // The status as any 32 bits the host might pass, stored byte for byte.
    const auto bits = static_cast<int32_t>(static_cast<uint32_t>(status));
    std::memcpy(&storage.m_dt, &days, sizeof days);
    std::memcpy(&storage.m_status, &bits, sizeof bits);
    return &storage;
  }

 private:
  void Finish(const std::string& text, bool raw, std::size_t& longBytes) {
    if (raw && text == "~") {
      m_args.emplace_back(std::nullopt);
      return;
    }
    if (raw && text.size() > 1 && text[0] == '#') {
      std::size_t count = 0;
      const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), count);
      if (ec == std::errc() && end < text.data() + text.size() && *end == ':') {
        const std::string_view pattern(end + 1, text.data() + text.size() - end - 1);
        count = std::min({count, kMaxLongText, kMaxLongBytes - longBytes});
        longBytes += count;
        std::string repeated;
        repeated.reserve(count);
        while (!pattern.empty() && repeated.size() < count) {
          repeated.append(pattern.substr(0, count - repeated.size()));
        }
        m_args.emplace_back(std::move(repeated));
        return;
      }
    }
    m_args.emplace_back(text);
  }

  std::vector<std::optional<std::string>> m_args;
};

int CallResetStats(CModule& module, const Arguments& a) {
  COleDateTime start, end;
  const int r = host_calls::ResetStats0(module, static_cast<int>(a.Number(0)), a.Text(1),
                                        a.Date(2, start), a.Date(3, end), a.Text(4));
  FUZZ_CHECK(r == 1);
  return r;
}

int CallAddOrRemove(CModule& module, const Arguments& a, bool add) {
  COleDateTime time;
  const host_calls::HostQso qso{a.Text(0),  a.Text(1),  a.Date(2, time),
                                static_cast<unsigned int>(a.Number(5)), a.Text(6),
                                a.Text(7),  a.Text(8),  a.Text(9),
                                a.Text(10), a.Text(11), a.Text(12),
                                a.Text(13), a.Text(14)};
  const int r = add ? host_calls::AddData0(module, qso) : host_calls::RemoveData0(module, qso);
  FUZZ_CHECK(r == 0 || r == 1);
  return r;
}

bool Untouched(const char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](char c) { return c == kUntouched; });
}

int CallCheckCall(CModule& module, const Arguments& a, FlagWindow& window) {
  std::array<char, kOutSize + kGuardSize> out;
  out.fill(kUntouched);
  const bool windowWasOpen = window.open;
  const int r = host_calls::CheckCall0(module, a.Text(0), a.Text(2), a.Text(3), a.Text(4),
                                       a.Text(5), a.IsNull(6) ? nullptr : out.data());
  FUZZ_CHECK(r == 0 || r == 1 || r == 2 || r == 4);
  FUZZ_CHECK(window.open == windowWasOpen);
  // At most 99 bytes and their zero in the host's buffer; nothing after it.
  FUZZ_CHECK(Untouched(out.data() + kOutSize, kGuardSize));
  FUZZ_CHECK(Untouched(out.data(), kOutSize) || std::memchr(out.data(), '\0', kOutSize) != nullptr);
  return r;
}

int CallGetResult(CModule& module, const Arguments& a, bool trace) {
  constexpr int kSentinel = 0x5A5A;
  int exported = kSentinel;
  const bool exportRun = module.Contest().g_exportFlag != 0;
  const char* text = host_calls::GetResult0(module, a.IsNull(0) ? nullptr : &exported);
  FUZZ_CHECK(text != nullptr);
  // A text that ends: reading it up to its zero stays inside what the module owns.
  const std::size_t length = std::strlen(text);
  FUZZ_CHECK(length > 0);
  FUZZ_CHECK(exported == (exportRun && !a.IsNull(0) ? -1 : kSentinel));
  if (trace) std::fprintf(stderr, "%s\n", text);
  return static_cast<int>(length);
}

int CallIsValidExchg(CModule& module, const Arguments& a) {
  const int field = static_cast<int>(a.Number(1));
  const int r = host_calls::IsValidExchg0(module, a.Text(0), field);
  FUZZ_CHECK(r == 0 || r == 1);
  if (field != 0 && field != 1) FUZZ_CHECK(r == 0);
  return r;
}

void CallGetSetName(const Arguments& a) {
  const int set = static_cast<int>(a.Number(0));
  const char* name = GetSetName(set);
  FUZZ_CHECK(name != nullptr);
  FUZZ_CHECK(std::strcmp(name, set == 0 ? "SKOLP-NY-RTTY (C)" : "") == 0);
}

void WriteSettingsFile(const Arguments& a) {
  std::error_code ignored;
  if (a.IsNull(0)) {
    std::filesystem::remove("Plugins/SKOLP-NY.ini", ignored);
    return;
  }
  const std::string content = a.Bytes(0);
  std::ofstream out("Plugins/SKOLP-NY.ini", std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void MakeErrTxtUnwritable() {
  std::error_code ignored;
  std::filesystem::remove("err.txt", ignored);
  std::filesystem::create_directory("err.txt", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InScratchFolder scratch;
  static FlagWindow window;
  static std::optional<CModule> module;
  // SKOLP_FUZZ_TRACE set: every call's answer on stderr, to follow an input by hand.
  static const bool trace = std::getenv("SKOLP_FUZZ_TRACE") != nullptr;
  StartAsLoaded(module, window);

  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t calls = 0;
  std::size_t longBytes = 0;
  while (!input.empty() && calls < kMaxCalls) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (line.empty()) continue;
    std::string_view rest = line.substr(1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const Arguments args(rest, longBytes, line[0] != 'P');
    ++calls;
    int r = 0;
    switch (line[0]) {
      case 'R':
        r = CallResetStats(*module, args);
        break;
      case 'A':
        r = CallAddOrRemove(*module, args, true);
        break;
      case 'D':
        r = CallAddOrRemove(*module, args, false);
        break;
      case 'C':
        r = CallCheckCall(*module, args, window);
        break;
      case 'G':
        r = CallGetResult(*module, args, trace);
        break;
      case 'V':
        r = CallIsValidExchg(*module, args);
        break;
      case 'N':
        CallGetSetName(args);
        break;
      case 'X':
        r = StatsGetExchgCount0(args.Text(0), args.Text(0), args.Text(0));
        FUZZ_CHECK(r == 2);
        break;
      case 'K':
        r = GetNumberOfSets();
        FUZZ_CHECK(r == 1);
        break;
      case 'S':
        host_calls::SetupSet0(*module);
        break;
      case 'P':
        WriteSettingsFile(args);
        break;
      case 'E':
        MakeErrTxtUnwritable();
        break;
      default:
        --calls;
        continue;
    }
    if (trace) std::fprintf(stderr, "%c -> %d\n", line[0], r);
  }
  return 0;
}
