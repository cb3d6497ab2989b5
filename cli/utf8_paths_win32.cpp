// Windows: the wide command line and the wide file functions, with UTF-8 on skolp's side.
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "cli/utf8_paths.h"

namespace {

// Memory that CommandLineToArgvW allocated, freed with LocalFree.
struct LocalFreer {
  void operator()(LPWSTR* memory) const { LocalFree(memory); }
};

// Without MB_ERR_INVALID_CHARS and WC_ERR_INVALID_CHARS both directions replace what cannot be
// converted with U+FFFD instead of failing.
std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

// The full path of the running program; empty when the system cannot give it.
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return path;
    }
    path.resize(path.size() * 2);  // cut off: try a larger buffer
  }
}

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != FALSE;
}

}  // namespace

CUtf8CommandLine::CUtf8CommandLine(int& argc, char**& argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (wide) {
    for (int i = 0; i < count; ++i) m_arguments.push_back(Utf8FromWide(wide.get()[i]));
    const std::wstring program = ProgramPath();
    if (count > 0 && !program.empty()) m_arguments[0] = Utf8FromWide(program);
    for (std::string& argument : m_arguments) m_pointers.push_back(argument.data());
    m_pointers.push_back(nullptr);
    argc = count;
    argv = m_pointers.data();
  }
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    const UINT previous = GetConsoleOutputCP();
    if (previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) m_consoleCodePage = previous;
  }
}

CUtf8CommandLine::~CUtf8CommandLine() {
  if (m_consoleCodePage != 0) SetConsoleOutputCP(m_consoleCodePage);
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(WideFromUtf8(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

std::FILE* OpenFileUtf8(const std::string& utf8, const char* mode) {
  return _wfopen(WideFromUtf8(utf8).c_str(), WideFromUtf8(mode).c_str());
}
