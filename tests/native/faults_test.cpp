// The module's answers when the files around it fail: a read-only current directory, no
// Plugins folder, a full disk, a settings file rewritten by another program between calls, and
// a directory where a file should be. The host's contest must not notice: every entry point
// answers as it does in a writable directory, and only the export run's message box says that
// the Cabrillo file was not produced.
//
// Each test runs the same session of calls in a normal scratch folder and in one with the
// fault, and compares the two. POSIX only: the faults are made with chmod, symbolic links and
// /dev/full.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cabrillo/cabrillo_dialog.h"
#include "engine/engine_test_support.h"
#include "engine/tables.h"
#include "frame/module.h"

namespace {

namespace fs = std::filesystem;
using engine_test::Add;
using engine_test::Check;
using engine_test::CheckCall;
using engine_test::Qso;
using Texts = std::vector<std::string>;

const char kSettingsPath[] = "Plugins/SKOLP-NY.ini";
const char kCabrilloName[] = "SM5ABC.cbr";
// Multiplier on, so that the reset also writes "Start" and begins a fresh err.txt.
const char kSettings[] = "[Settings]\r\nMultiplier=1\r\nMyName=BO\r\n";

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A scratch folder of its own, not entered; removed with everything in it (made writable
// again first).
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device random;
    m_path = fs::temp_directory_path() / ("skolp-fault-" + std::to_string(random()));
    fs::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(m_path / "Plugins", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& Path() const { return m_path; }
  fs::path operator/(const char* name) const { return m_path / name; }

  void WithSettings(const std::string& bytes = kSettings) const {
    fs::create_directory(m_path / "Plugins");
    Put(m_path / kSettingsPath, bytes);
  }

 private:
  fs::path m_path;
};

// The current directory for the lifetime of the object.
class Entered {
 public:
  explicit Entered(const fs::path& dir) : m_previous(fs::current_path()) { fs::current_path(dir); }
  ~Entered() { fs::current_path(m_previous); }
  Entered(const Entered&) = delete;
  Entered& operator=(const Entered&) = delete;

 private:
  fs::path m_previous;
};

class RecordingUi final : public ModuleUi {
 public:
  bool RunSetupDialog(int& useMultiplier, std::string& name) override {
    setups.push_back(std::to_string(useMultiplier) + " " + name);
    return false;
  }
  bool RunCabrilloDialog(CabrilloDialogValues& values) override {
    claimedShown.push_back(values.Claimed);
    return false;
  }
  void ShowMessage(const std::string& text, const std::string&, unsigned int) override {
    messages.push_back(text);
  }
  void Clear() { setups.clear(), claimedShown.clear(), messages.clear(); }
  Texts setups, claimedShown, messages;
};

// Everything the host sees of one session, in call order, apart from the message boxes.
struct Outcome {
  Texts answers;
  Texts messages;
};

int Reset(CModule& module, int exportFlag, const std::string& ownCall = "SM5ABC") {
  ResetArgs args;
  args.exportFlag = exportFlag;
  args.ownCall = ownCall;
  args.start = COleDateTime::FromParts(2025, 1, 1, 8, 0);
  args.end = COleDateTime::FromParts(2025, 1, 2, 8, 0);
  args.operatorName = "ARG6";
  return module.Reset(args);
}

std::string CheckAnswer(CModule& module, const Check& c) {
  char out[engine_test::kOutSize] = "untouched";
  const int result = CheckCall(module, c, out);
  return std::to_string(result) + " " + out;
}

class Faults : public ::testing::Test {
 protected:

  // A contest run in `dir`: the reset, QSOs accepted and refused, call checks, two results.
  // `entered` runs once the folder is the current one.
  Outcome Session(
      const fs::path& dir, int exportFlag, const std::function<void()>& whenEntered = [] {}) {
    const Entered entered(dir);
    whenEntered();
    RecordingUi& ui = m_ui;
    ui.Clear();
    Outcome o;
    const auto answer = [&o](const std::string& what, int value) {
      o.answers.push_back(what + "=" + std::to_string(value));
    };
    answer("reset", Reset(module, exportFlag));
    Qso first;
    answer("add OH2ABC", Add(module, first));
    Qso second;
    second.call = "SM5AAA";
    second.prefix = "SM";
    second.areaSource = "SM5AAA";
    second.band = "40m";
    second.exchRcvd = "002 ERIK";
    answer("add SM5AAA", Add(module, second));
    Qso cw = second;
    cw.mode = "CW";
    answer("add CW", Add(module, cw));
    Qso noNumber = first;
    noNumber.exchRcvd.clear();
    answer("add no number", Add(module, noNumber));
    answer("add again", Add(module, first));
    Check dupe;
    o.answers.push_back("check dupe " + CheckAnswer(module, dupe));
    Check other;
    other.call = "SM5AAA";
    other.prefix = "SM";
    other.areaSource = "SM5AAA";
    o.answers.push_back("check other band " + CheckAnswer(module, other));
    int exported = 7;
    o.answers.push_back(module.GetResult(&exported));
    answer("exported", exported);
    o.answers.push_back(module.GetResult(nullptr));
    o.messages = ui.messages;
    return o;
  }

  // The same session in a fresh writable folder: with the settings file, with an empty
  // Plugins folder, or with none. It must have written what the faults are to stop.
  enum class Plugins { kSettings, kEmpty, kNone };
  Outcome Reference(int exportFlag, Plugins plugins = Plugins::kSettings) {
    ScratchDir dir;
    if (plugins == Plugins::kSettings) dir.WithSettings();
    if (plugins == Plugins::kEmpty) fs::create_directory(dir / "Plugins");
    Outcome o = Session(dir.Path(), exportFlag);
    if (plugins != Plugins::kNone) {
      EXPECT_NE(Bytes(dir / kSettingsPath).find("Claimed="), std::string::npos);
    }
    if (plugins == Plugins::kSettings) {
      const std::string errTxt = Bytes(dir / "err.txt");
      EXPECT_EQ(errTxt.rfind("SKOLP-NY-RTTY UBN file \r\n", 0), 0u) << errTxt;
      EXPECT_NE(errTxt.find("NO RTTY MODE"), std::string::npos) << errTxt;
      EXPECT_NE(errTxt.find("NO TX or RX NUMBER"), std::string::npos) << errTxt;
    }
    if (exportFlag != 0) {
      EXPECT_NE(Bytes(dir / kCabrilloName).find("END-OF-LOG:"), std::string::npos);
    }
    return o;
  }

  engine_test::FakeMultiplierWindow m_window;
  RecordingUi m_ui;
  CModule module{{SystemEnv(), NoHostLink(), m_ui, m_window}};
  CContest& contest = module.Contest();
};

void ExpectProduced(const Outcome& o) {
  const std::string produced = std::string("File produced: ") + kCabrilloName;
  EXPECT_EQ(o.messages, (Texts{produced, produced}));
}

void ExpectNotProduced(const Outcome& o) {
  const std::string notProduced = std::string("File not produced: ") + kCabrilloName;
  EXPECT_EQ(o.messages, (Texts{notProduced, notProduced}));
}

// The names of a folder's entries, sorted, each file's with its bytes and each folder's with
// a "/".
Texts Contents(const fs::path& dir) {
  Texts entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    entries.push_back(entry.is_directory() ? name + "/" : name + ":" + Bytes(entry.path()));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// True when the folder refuses new files to this process (it does not for root).
bool RefusesNewFiles(const fs::path& dir) {
  const fs::path probe = dir / "probe";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) return true;
  std::fclose(file);
  fs::remove(probe);
  return false;
}

TEST_F(Faults, ReadOnlyCurrentDirectoryChangesNoAnswer) {
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir readOnly;
    readOnly.WithSettings();
    fs::permissions(readOnly / "Plugins", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(readOnly.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (!RefusesNewFiles(readOnly.Path())) GTEST_SKIP() << "permissions do not bind this user";

    const Outcome faulty = Session(readOnly.Path(), exportFlag);
    const Outcome reference = Reference(exportFlag);
    EXPECT_EQ(faulty.answers, reference.answers);
    if (exportFlag != 0) {
      ExpectProduced(reference);
      ExpectNotProduced(faulty);
    } else {
      EXPECT_TRUE(faulty.messages.empty());
    }
    EXPECT_EQ(Contents(readOnly.Path()), Texts{"Plugins/"});
    EXPECT_EQ(Bytes(readOnly / kSettingsPath), kSettings);
  }
}

TEST_F(Faults, MissingPluginsFolderReadsDefaultsAndWritesNothing) {
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir bare;
    const Outcome faulty = Session(bare.Path(), exportFlag);
    EXPECT_EQ(module.g_nUseMultiplier, 0);
    EXPECT_EQ(module.g_strMyName, "ARG6");
    const Outcome reference = Reference(exportFlag, Plugins::kEmpty);
    EXPECT_EQ(faulty.answers, reference.answers);
    EXPECT_EQ(faulty.messages, reference.messages);
    if (exportFlag != 0) ExpectProduced(faulty);
    EXPECT_FALSE(fs::exists(bare / "Plugins"));

    const Entered entered(bare.Path());
    RecordingUi& ui = m_ui;
    ui.Clear();
    module.Setup();
    EXPECT_EQ(ui.setups, Texts{"0 "});
    EXPECT_FALSE(fs::exists("Plugins"));
  }
}

TEST_F(Faults, FullDiskLosesTheFilesButNoAnswer) {
  {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    std::fputc('x', full);
    const bool fails = std::fflush(full) != 0 && errno == ENOSPC;
    std::fclose(full);
    if (!fails) GTEST_SKIP() << "/dev/full accepts writes";
  }
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir full;
    full.WithSettings();
    fs::create_symlink("/dev/full", full / "err.txt");
    fs::create_symlink("/dev/full", full / kCabrilloName);

    const Outcome faulty = Session(full.Path(), exportFlag);
    const Outcome reference = Reference(exportFlag);
    EXPECT_EQ(faulty.answers, reference.answers);
    if (exportFlag != 0) {
      ExpectNotProduced(faulty);
    } else {
      EXPECT_TRUE(faulty.messages.empty());
    }
    EXPECT_TRUE(fs::is_symlink(full / "err.txt"));
    EXPECT_TRUE(fs::is_symlink(full / kCabrilloName));
  }
}

TEST_F(Faults, CabrilloTargetThatIsAFolderIsLeftAlone) {
  ScratchDir dir;
  dir.WithSettings();
  fs::create_directory(dir / kCabrilloName);
  Put(dir / kCabrilloName / "keep.txt", "kept\r\n");

  const Outcome faulty = Session(dir.Path(), 1);
  const Outcome reference = Reference(1);
  EXPECT_EQ(faulty.answers, reference.answers);
  ExpectNotProduced(faulty);
  ASSERT_TRUE(fs::is_directory(dir / kCabrilloName));
  EXPECT_EQ(Contents(dir / kCabrilloName), Texts{"keep.txt:kept\r\n"});
}

TEST_F(Faults, ErrTxtThatIsAFolderChangesNoAnswer) {
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir dir;
    dir.WithSettings();
    fs::create_directory(dir / "err.txt");
    Put(dir / "err.txt" / "keep.txt", "kept");

    const Outcome faulty = Session(dir.Path(), exportFlag);
    const Outcome reference = Reference(exportFlag);
    EXPECT_EQ(faulty.answers, reference.answers);
    EXPECT_EQ(faulty.messages, reference.messages);
    ASSERT_TRUE(fs::is_directory(dir / "err.txt"));
    EXPECT_EQ(Contents(dir / "err.txt"), Texts{"keep.txt:kept"});
  }
}

// Another program (an editor, a second copy of the host) rewrites the settings file between
// two calls: the next call reads what is there now, and a write keeps the other program's keys.
TEST_F(Faults, SettingsRewrittenBetweenCallsAreReadAnew) {
  ScratchDir dir;
  dir.WithSettings("[Settings]\r\nMultiplier=0\r\nMyName=ANNA\r\n");
  const Entered entered(dir.Path());
  RecordingUi& ui = m_ui;

  ASSERT_EQ(Reset(module, 0), 1);
  EXPECT_EQ(module.g_nUseMultiplier, 0);
  ASSERT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_exchSent, "001 ANNA");

  Put(kSettingsPath, "[Settings]\r\nMultiplier=1\r\nMyName=BERTIL\r\nStart=1\r\n");
  module.Setup();
  EXPECT_EQ(ui.setups, Texts{"1 BERTIL"});
  Put("err.txt", "old line\r\n");
  ASSERT_EQ(Reset(module, 0), 1);
  EXPECT_EQ(module.g_nUseMultiplier, 1);
  EXPECT_EQ(Bytes("err.txt"), "SKOLP-NY-RTTY UBN file \r\n");
  EXPECT_NE(Bytes(kSettingsPath).find("Start=0"), std::string::npos) << "Start 1 was read";
  ASSERT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_exchSent, "001 BERTIL");
  module.GetResult(nullptr);
  EXPECT_NE(Bytes(kSettingsPath).find("Claimed=1"), std::string::npos) << Bytes(kSettingsPath);

  Put(kSettingsPath, "[Settings]\r\nClaimed=4711\r\nOther=kept\r\n");
  ASSERT_EQ(Reset(module, 1), 1);
  EXPECT_EQ(ui.claimedShown, Texts{"4711"});
  EXPECT_EQ(module.g_nUseMultiplier, 0);
  EXPECT_EQ(module.g_strMyName, "ARG6");
  module.GetResult(nullptr);
  EXPECT_EQ(Bytes(kSettingsPath), "[Settings]\r\nClaimed=0\r\nOther=kept\r\nStart=1\r\n");

  // A file that is no settings file at all, and then none: defaults, no crash.
  for (const std::string& bytes : {std::string("\0\xFF[[=\r\n\x1A=]", 11), std::string()}) {
    Put(kSettingsPath, bytes);
    EXPECT_EQ(Reset(module, 0), 1);
    EXPECT_EQ(module.g_nUseMultiplier, 0);
    EXPECT_EQ(module.g_strMyName, "ARG6");
  }
  fs::remove(kSettingsPath);
  EXPECT_EQ(Reset(module, 0), 1);
  EXPECT_EQ(module.g_strMyName, "ARG6");
  EXPECT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_exchSent, "001 ARG6");
}

// The host's current folder deleted under it (by the operator, or a cleanup program): nothing
// can be opened there any more, and the module answers as before.
TEST_F(Faults, CurrentFolderDeletedChangesNoAnswer) {
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir doomed;
    doomed.WithSettings();
    const Outcome faulty =
        Session(doomed.Path(), exportFlag, [&doomed] { fs::remove_all(doomed.Path()); });
    EXPECT_EQ(module.g_nUseMultiplier, 0) << "the settings went with the folder";
    EXPECT_EQ(module.g_strMyName, "ARG6");
    const Outcome reference = Reference(exportFlag, Plugins::kEmpty);
    EXPECT_EQ(faulty.answers, reference.answers);
    if (exportFlag != 0) {
      ExpectNotProduced(faulty);
    } else {
      EXPECT_TRUE(faulty.messages.empty());
    }
    EXPECT_FALSE(fs::exists(doomed.Path()));
  }
}

// An own call so long that no file system takes "<CALL>.cbr" as a name.
TEST_F(Faults, CabrilloNameTooLongIsReported) {
  ScratchDir dir;
  const std::string call(4096, 'S');
  const Entered entered(dir.Path());
  RecordingUi& ui = m_ui;
  ASSERT_EQ(Reset(module, 1, call), 1);
  ASSERT_EQ(Add(module, Qso()), 1);
  int exported = 0;
  const std::string text = module.GetResult(&exported);
  EXPECT_NE(text.find("Contestant: " + call + "\r\n"), std::string::npos);
  EXPECT_EQ(exported, -1);
  EXPECT_EQ(ui.messages, Texts{"File not produced: " + call + ".cbr"});
  EXPECT_EQ(Contents(dir.Path()), Texts{"err.txt:"});
}

// A FIFO where err.txt, the Cabrillo file or the host executable should be: opening it would
// wait for a writer or reader that never comes. The module must not wait; a watchdog plays the
// reader after five seconds, so that a module that does wait is reported instead of hanging the
// test.
TEST_F(Faults, FifoInPlaceOfAFileNeverBlocks) {
  for (const int exportFlag : {0, 1}) {
    SCOPED_TRACE(exportFlag != 0 ? "export run" : "live run");
    ScratchDir dir;
    dir.WithSettings();
    const fs::path fifos[] = {dir / "err.txt", dir / kCabrilloName, dir / "Tulm.exe"};
    for (const fs::path& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << fifo;

    std::atomic<bool> done{false};
    bool hung = false;
    std::vector<int> readers;
    std::thread watchdog([&] {
      for (int i = 0; i < 500 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (done) return;
      hung = true;
      for (const fs::path& fifo : fifos) {
        readers.push_back(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
      }
    });
    const Outcome faulty = Session(dir.Path(), exportFlag);
    done = true;
    watchdog.join();
    for (const int reader : readers) ::close(reader);
    EXPECT_FALSE(hung) << "the module waited at a FIFO";

    const Outcome reference = Reference(exportFlag);
    EXPECT_EQ(faulty.answers, reference.answers);
    if (exportFlag != 0) {
      ExpectNotProduced(faulty);
    } else {
      EXPECT_TRUE(faulty.messages.empty());
    }
    for (const fs::path& fifo : fifos) EXPECT_TRUE(fs::is_fifo(fifo)) << fifo;
  }
}

}  // namespace
