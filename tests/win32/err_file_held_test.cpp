// "err.txt" held open with no sharing by another program (file_holder.exe, a process of its
// own) while the simulated host drives Stats.dll through a contest session. Every answer and
// every result text must be those of the same session in a folder where nobody holds the file,
// and no call may wait for the file. The error lines of the QSOs refused while the file is held
// are lost, as is the fresh start of the file at a reset then; once the other program lets go,
// the module appends to the file again.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_work_directory.h"
#include "stats_module.h"

namespace {

using Texts = std::vector<std::string>;

constexpr DWORD kStartMs = 10000;

std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// The other program: file_holder.exe, beside this program, holding an existing file from
// construction until Release. Ended by its handle if it outlives the test.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& path) {
    const std::string stamp =
        std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    const std::string readyName = "skolp-file-held-" + stamp;
    const std::string releaseName = "skolp-file-released-" + stamp;
    m_ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    m_release = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    const std::string program = ProgramDirectory() + "file_holder.exe";
    std::string command =
        Quoted(program) + " " + Quoted(path) + " " + readyName + " " + releaseName;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (m_ready == nullptr || m_release == nullptr ||
        !CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      return;
    }
    CloseHandle(started.hThread);
    m_process = started.hProcess;
    const HANDLE either[] = {m_ready, m_process};
    m_holding = WaitForMultipleObjects(2, either, FALSE, kStartMs) == WAIT_OBJECT_0;
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  ~OtherProgram() {
    if (m_process != nullptr && Release() == STILL_ACTIVE) TerminateProcess(m_process, 9);
    for (HANDLE handle : {m_process, m_ready, m_release}) {
      if (handle != nullptr) CloseHandle(handle);
    }
  }

  // True once the program said it holds the file.
  bool Holding() const { return m_holding; }

  // Lets go of the file and waits for the program to end: its exit code (0 after a release),
  // STILL_ACTIVE when it did not end.
  DWORD Release() {
    if (m_process == nullptr) return STILL_ACTIVE;
    SetEvent(m_release);
    WaitForSingleObject(m_process, kStartMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process, &code);
    m_holding = false;
    return code;
  }

 private:
  HANDLE m_ready = nullptr;
  HANDLE m_release = nullptr;
  HANDLE m_process = nullptr;
  bool m_holding = false;
};

// True when no program can open the file now, even one that shares everything.
bool LockedAgainstEveryone(const char* path) {
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

struct Qso {
  const char* call;
  const char* mode;
  const char* sent;
  const char* rcvd;
  unsigned int hz;
  const char* band;
  const char* prefix;
  int minute;  // after 08:00 on 1 January 2013
};

// The host's side of the session, with a transcript of everything the module answered.
class Host {
 public:
  explicit Host(StatsModule& module) : m_module(module) {}

  // A contest reset with the Multiplier setting on, which starts a fresh err.txt. "Start" 1
  // keeps the Multiplier window closed: this session is about the file.
  void Reset() {
    TestWorkDirectory::Put("Plugins/SKOLP-NY.ini", "[Settings]\r\nMultiplier=1\r\nStart=1\r\n");
    COleDateTime start = COleDateTime::FromParts(2013, 1, 1);
    COleDateTime end = COleDateTime::FromParts(2013, 1, 2);
    Record("ResetStats0", Timed([&] {
             return m_module.ResetStats0("", 0, "SM5XYZ", &start, &end, "ANNA", "", "", "", "", "",
                                         "", "", "", "", 0, 0, 0, 0.0, 0.0, "", "", "");
           }));
  }

  void Add(const Qso& q) {
    COleDateTime time = COleDateTime::FromParts(2013, 1, 1, 8 + q.minute / 60, q.minute % 60);
    Record(std::string("AddData0 ") + q.call + " " + q.mode, Timed([&] {
             return m_module.AddData0("SM5XYZ", q.call, &time, nullptr, nullptr, nullptr, 0, q.hz,
                                      q.mode, "599", "579", q.sent, q.rcvd, "", "", "", "", "", "",
                                      "", "", q.call, q.prefix, 0, 0, 0, 0.0, 0.0, "", "EU", "",
                                      q.band, "");
           }));
  }

  void Check(const char* call, const char* prefix, const char* band) {
    char previous[100] = {};
    const int answer = Timed([&] {
      return m_module.CheckCall0(call, 0, 0, "RTTY", "", "", "", "", "", "", "", "", call, prefix,
                                 0, 0, 0, 0.0, 0.0, "", "", "", "", "", band, nullptr, previous,
                                 nullptr);
    });
    Record(std::string("CheckCall0 ") + call + " " + band + " \"" + previous + "\"", answer);
  }

  void Result() {
    const char* text = nullptr;
    Timed([&] {
      text = m_module.GetResult0(nullptr);
      return 0;
    });
    m_transcript.push_back(text != nullptr ? text : "(null)");
  }

  const Texts& Transcript() const { return m_transcript; }
  ULONGLONG LongestCallMs() const { return m_longestMs; }

 private:
  int Timed(const std::function<int()>& call) {
    const ULONGLONG start = GetTickCount64();
    const int answer = call();
    m_longestMs = std::max(m_longestMs, GetTickCount64() - start);
    return answer;
  }
  void Record(const std::string& what, int answer) {
    m_transcript.push_back(what + ": " + std::to_string(answer));
  }

  StatsModule& m_module;
  Texts m_transcript;
  ULONGLONG m_longestMs = 0;
};

// clang-format off
const Qso kOh2abc     = {"OH2ABC", "RTTY", "001", "017 PEKKA", 14085500, "20m", "OH", 15};
const Qso kSm6cdeCw   = {"SM6CDE", "CW",   "002", "007 ERIK",  14086000, "20m", "SM", 20};
const Qso kLa9xyNoNr  = {"LA9XY",  "RTTY", "003", "",          7035200,  "40m", "LA", 25};
const Qso kDl1abc     = {"DL1ABC", "RTTY", "004", "012 KLAUS", 21081000, "15m", "DL", 30};
const Qso kOz1abcCw   = {"OZ1ABC", "CW",   "005", "021 JENS",  21082000, "15m", "OZ", 35};
const Qso kTf3xyNoNr  = {"TF3XY",  "RTTY", "",    "033 JON",   7036000,  "40m", "TF", 40};
const Qso kSm6cdeCw2  = {"SM6CDE", "CW",   "007", "045 ERIK",  14086000, "20m", "SM", 45};
const Qso kG3abcCw    = {"G3ABC",  "CW",   "009", "044 JOHN",  14090000, "20m", "G",  60};
const Qso kG3abc      = {"G3ABC",  "RTTY", "010", "044 JOHN",  14090500, "20m", "G",  61};
// clang-format on

const char kHeader[] = "SKOLP-NY-RTTY UBN file \r\n";
const char kSm6cdeCwLine[] =
    "QSO:  14086  CW  2013-01-01 0820  SM5XYZ  599  002  SM6CDE  579  007 ERIK"
    "   NO RTTY MODE !!!\r\n";
const char kLa9xyNoNrLine[] =
    "QSO:  7035  RTTY  2013-01-01 0825  SM5XYZ  599  003  LA9XY  579     NO TX or RX NUMBER "
    "||!\r\n";
const char kSm6cdeCw2Line[] =
    "QSO:  14086  CW  2013-01-01 0845  SM5XYZ  599  007  SM6CDE  579  045 ERIK"
    "   NO RTTY MODE !!!\r\n";
const char kG3abcCwLine[] =
    "QSO:  14090  CW  2013-01-01 0900  SM5XYZ  599  009  G3ABC  579  044 JOHN"
    "   NO RTTY MODE !!!\r\n";

// The session: a reset and three QSOs; `hold`; QSOs, a check, results and a reset; `release`;
// more QSOs and the last result.
void Play(Host& host, const std::function<void()>& hold, const std::function<void()>& release) {
  host.Reset();
  for (const Qso& q : {kOh2abc, kSm6cdeCw, kLa9xyNoNr}) host.Add(q);
  host.Check("OH2ABC", "OH", "40m");
  host.Result();
  hold();
  for (const Qso& q : {kDl1abc, kOz1abcCw, kTf3xyNoNr}) host.Add(q);
  host.Check("DL1ABC", "DL", "15m");
  host.Check("OH2ABC", "OH", "40m");
  host.Result();
  host.Reset();
  for (const Qso& q : {kOh2abc, kSm6cdeCw2}) host.Add(q);
  host.Result();
  release();
  for (const Qso& q : {kG3abcCw, kG3abc}) host.Add(q);
  host.Check("G3ABC", "G", "20m");
  host.Result();
}

struct Outcome {
  Texts transcript;
  std::string errTxt;
  ULONGLONG longestCallMs;
};

// The session with a fresh load of the module in a fresh folder.
Outcome RunSession(const std::function<void()>& hold, const std::function<void()>& release) {
  TestWorkDirectory directory;
  StatsModule module(ProgramDirectory() + "Stats.dll");
  EXPECT_TRUE(module.IsLoaded()) << module.Error();
  if (!module.IsLoaded()) return {};
  Host host(module);
  Play(host, hold, release);
  return {host.Transcript(), TestWorkDirectory::Bytes("err.txt").value_or("(missing)"),
          host.LongestCallMs()};
}

TEST(ErrFileHeldByAnotherProgram, ChangesNoAnswerLosesItsLinesAndIsAppendedToAgainAfterwards) {
  const Outcome free = RunSession([] {}, [] {});
  ASSERT_EQ(free.errTxt, std::string(kHeader) + kSm6cdeCw2Line + kG3abcCwLine);

  std::unique_ptr<OtherProgram> other;
  const Outcome held = RunSession(
      [&] {
        const std::string path = (std::filesystem::current_path() / "err.txt").string();
        other = std::make_unique<OtherProgram>(path);
        ASSERT_TRUE(other->Holding());
        EXPECT_TRUE(LockedAgainstEveryone("err.txt"));
      },
      [&] {
        ASSERT_TRUE(other != nullptr);
        EXPECT_TRUE(LockedAgainstEveryone("err.txt")) << "held until now";
        EXPECT_EQ(other->Release(), 0u);
        EXPECT_FALSE(LockedAgainstEveryone("err.txt"));
      });

  EXPECT_EQ(held.transcript, free.transcript);
  // The lines before the file was held, nothing of the time it was held (not even the reset's
  // fresh start), and the line refused after it was let go.
  EXPECT_EQ(held.errTxt, std::string(kHeader) + kSm6cdeCwLine + kLa9xyNoNrLine + kG3abcCwLine);
  EXPECT_LT(held.longestCallMs, 1000u);
  EXPECT_LT(free.longestCallMs, 1000u);
  std::printf("longest call (ms): err.txt held %llu, free %llu; %zu answers compared\n",
              held.longestCallMs, free.longestCallMs, free.transcript.size());
}

}  // namespace
