// What the fuzz targets share: a scratch folder for the files the code under test reads and
// writes, and a check that aborts with a message (libFuzzer then saves the input).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// Reports a broken invariant as a crash, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::Fail(#condition, __FILE__, __LINE__))

// A folder of this process's own below the system's temporary folder, made on first use and
// removed at exit. The working directory stays where it was: libFuzzer resolves the corpus
// folders and writes its artifacts relative to it.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("skolp-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return path;
  }();
  return folder;
}

// Makes the scratch folder the working directory for the lifetime of the object, for code
// that reads and writes files relative to the current directory.
class InScratchFolder {
 public:
  InScratchFolder() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(ScratchFolder());
  }
  ~InScratchFolder() { std::filesystem::current_path(m_previous); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::filesystem::path m_previous;
};

}  // namespace fuzz
