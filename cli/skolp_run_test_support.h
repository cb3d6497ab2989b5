// Tests only: the skolp program run as a user runs it, in a fresh folder of its own per test:
// its exit status, what it prints and the files it leaves. SKOLP_PROGRAM names the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// `arg` quoted for the shell.
inline std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class SkolpRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_dir = std::filesystem::temp_directory_path() /
            ("skolp-run-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  Outcome Skolp(const std::vector<std::string>& args) const { return SkolpIn(m_dir, args); }

  // skolp run in the folder `cwd`, with `environment` ("NAME=value ...") before it.
  Outcome SkolpIn(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                  const std::string& environment = "") const {
    std::string command =
        "cd " + Quoted(cwd.string()) + " && " + environment + " " + Quoted(SKOLP_PROGRAM);
    for (const std::string& a : args) command += " " + Quoted(a);
    command +=
        " >" + Quoted((m_dir / "stdout").string()) + " 2>" + Quoted((m_dir / "stderr").string());
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(m_dir / "stdout");
    run.err = ReadFile(m_dir / "stderr");
    return run;
  }

  std::filesystem::path m_dir;
};
