// Test support for the engine: a fixture that runs each test in a fresh temporary working
// directory with a module of its own (fakes around it), the fields of a logged QSO and of a
// call check as named values, and a Multiplier window fake.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <string>

#include "engine/contest.h"
#include "frame/module.h"
#include "platform/env.h"

namespace engine_test {

// Empties the log and the band list and clears the exchange flag, as a test starts them.
inline void ResetEngineTables(CContest& contest) {
  contest.g_qsoList.RemoveAll();
  contest.g_bandList.clear();
  contest.g_numberOk = 0;
}

// Each test in a directory of its own, entered for the test and removed afterwards, so that
// "err.txt" starts missing.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_dir = std::filesystem::temp_directory_path() /
            ("skolp-engine-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(m_dir);
    m_previousDir = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    module.g_strMyName = "ANNA";
  }

  void TearDown() override {
    std::filesystem::current_path(m_previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  static bool ErrTxtExists() { return std::filesystem::exists("err.txt"); }

  // The file's bytes exactly as on disk.
  static std::string ReadErrTxt() {
    std::ifstream in("err.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void WriteErrTxt(const std::string& bytes) {
    std::ofstream out("err.txt", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_previousDir;

 protected:
  CModule module{{SystemEnv(), NoHostLink(), NoModuleUi(), NoMultiplierWindow()}};
  CContest& contest = module.Contest();
};

// The arguments of AddData0 and RemoveData0 that either of them reads.
struct Qso {
  std::string ownCall = "SM5XYZ";
  std::string call = "OH2ABC";
  COleDateTime time = COleDateTime::FromParts(2013, 1, 1, 8, 15);
  unsigned int freqHz = 14085500;
  std::string mode = "RTTY";
  std::string rstSent = "599";
  std::string rstRcvd = "579";
  std::string numberSent = "001";
  std::string exchRcvd = "017 PEKKA";
  std::string areaSource = "OH2ABC";
  std::string prefix = "OH";
  std::string continent = "EU";
  std::string band = "20m";
};

inline QsoFields FieldsOf(const Qso& q) {
  QsoFields f;
  f.ownCall = q.ownCall;
  f.call = q.call;
  f.time = q.time;
  f.freqHz = q.freqHz;
  f.mode = q.mode;
  f.rstSent = q.rstSent;
  f.rstRcvd = q.rstRcvd;
  f.numberSent = q.numberSent;
  f.exchRcvd = q.exchRcvd;
  f.areaSource = q.areaSource;
  f.prefix = q.prefix;
  f.continent = q.continent;
  f.band = q.band;
  return f;
}

inline int Add(CModule& module, const Qso& q) { return module.AddQso(FieldsOf(q)); }
inline int Remove(CModule& module, const Qso& q) { return module.RemoveQso(FieldsOf(q)); }

// The arguments of CheckCallFunc0 that it reads; a null otherBand is passed as null.
struct Check {
  std::string call = "OH2ABC";
  std::string areaSource = "OH2ABC";
  std::string prefix = "OH";
  std::string band = "20m";
  const char* otherBand = nullptr;
};

// The size of the host's buffer for the previous exchange.
inline constexpr std::size_t kOutSize = 100;

inline constexpr char kUntouched = '#';

// A buffer larger than the host's, so that a write past its 100 bytes would show.
struct OutBuffer {
  OutBuffer() { std::memset(bytes, kUntouched, sizeof bytes); }
  bool Untouched() const {
    for (const char c : bytes) {
      if (c != kUntouched) return false;
    }
    return true;
  }
  char bytes[kOutSize + 20];
};

// The answer, with the previous exchange written into `out` (kOutSize bytes) as the host's
// buffer gets it.
inline int CheckCall(CModule& module, const Check& c, char* out) {
  CallQuery query;
  query.call = c.call;
  query.band = c.band;
  if (c.otherBand != nullptr) query.otherBand = c.otherBand;
  query.prefix = c.prefix;
  query.areaSource = c.areaSource;
  const CallAnswer answer = module.CheckCall(query);
  if (answer.previousExchange && out != nullptr) {
    const std::size_t n = std::min(answer.previousExchange->size(), kOutSize - 1);
    answer.previousExchange->copy(out, n);
    out[n] = '\0';
  }
  return answer.result;
}

class FakeMultiplierWindow final : public MultiplierWindowControl {
 public:
  bool IsOpen() override { return m_open; }
  void Start(CContest&) override {}
  void RearmTimer() override { ++m_rearms; }
  void Stop() override {}

  bool m_open = false;
  int m_rearms = 0;
};

}  // namespace engine_test
