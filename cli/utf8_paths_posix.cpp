// POSIX: a name is a string of bytes, handed to the system as it is.
#include <cstdio>

#include "cli/utf8_paths.h"

CUtf8CommandLine::CUtf8CommandLine(int& /*argc*/, char**& /*argv*/) {}

CUtf8CommandLine::~CUtf8CommandLine() = default;

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) { return path.native(); }

std::FILE* OpenFileUtf8(const std::string& utf8, const char* mode) {
  return std::fopen(utf8.c_str(), mode);
}
