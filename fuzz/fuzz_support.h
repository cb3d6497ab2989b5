// What the fuzz targets share: a scratch folder for the files the code under test reads and
// writes, and a check that aborts with a message (libFuzzer then saves the input).
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

// Reports a broken invariant as a crash, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::Fail(#condition, __FILE__, __LINE__))

// A folder of this process's own below the system's temporary folder, made on first use.
// libFuzzer ends the process without running exit handlers, so the folders of processes that
// have ended are removed when the next one starts. The working directory stays where it was:
// libFuzzer resolves the corpus folders and writes its artifacts relative to it.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    constexpr std::string_view kPrefix = "skolp-fuzz-";
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, ignored)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(kPrefix)) continue;
      const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
      if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::filesystem::remove_all(entry.path(), ignored);
      }
    }
    const std::filesystem::path path =
        temporary / (std::string(kPrefix) + std::to_string(getpid()));
    std::filesystem::create_directories(path);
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
