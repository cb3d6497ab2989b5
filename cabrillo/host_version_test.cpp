/*
 * Tests the version formatting and the search for the host's executable. The search tests put real
 * files into a TestWorkDirectory by copying prebuilt version probes under chosen names, and they
 * skip when no probes were built.
 */
#include "cabrillo/host_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pe_version_contract_test.h"
#include "platform/test_work_directory.h"

namespace {

TEST(HostVersion, ShowsTheBuildOnlyForMajorVersionsOtherThanTwo) {
  struct Case {
    FileVersion version;
    const char* expected;
  };
  // Only major 2 drops the build, and the fourth part never shows, so the maxima still give three
  // parts.
  const Case kCases[] = {
      {{2, 4, 0, 1}, "2.4"},   {{2, 10, 33, 4}, "2.10"},
      {{3, 1, 7, 2}, "3.1.7"}, {{1, 0, 0, 0}, "1.0.0"},
      {{0, 0, 0, 0}, "0.0.0"}, {{65535, 65535, 65535, 65535}, "65535.65535.65535"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatHostVersion(c.version), c.expected) << c.expected;
}

// One file put into the current directory: a name and what it holds.
struct File {
  const char* name;
  // A non-null probe is copied under `name`; a null one writes `bytes` instead.
  const char* probe;  // a version probe, or null for `bytes`
  const char* bytes = "";
};

TEST(HostVersion, TakesTheFirstExecutableNamedTulm) {
  TestWorkDirectory directory;
  if (!VersionProbe(directory.Previous(), "probe-2.4.0.1.exe")) {
    GTEST_SKIP() << "the version probes were not built";
  }
  const char* v24 = "probe-2.4.0.1.exe";
  const char* v317 = "probe-3.1.7.2.exe";
  const char* unversioned = "probe-unversioned.exe";
  struct Case {
    const char* name;
    std::vector<File> files;
    const char* expected;
  };
  // The name match is case-sensitive but the extension match is not: "Tulm.EXE" matches and
  // "tulm.exe" does not. An empty file, or bytes that form no valid executable, give empty text.
  const Case kCases[] = {
      {"nothing", {}, ""},
      {"version 2", {{"Tulm.exe", v24}}, "2.4"},
      {"version 3", {{"Tulm.exe", v317}}, "3.1.7"},
      {"name within", {{"MyTulm2.exe", v317}}, "3.1.7"},
      {"extension in capitals", {{"Tulm.EXE", v24}}, "2.4"},
      {"other programs first", {{"Alpha.exe", v317}, {"Tulm.exe", v24}}, "2.4"},
      {"case-sensitive name", {{"tulm.exe", v24}}, ""},
      {"not an executable", {{"Tulm.dll", v24}, {"Tulm.exe.txt", v24}}, ""},
      {"without a version", {{"Tulm.exe", unversioned}}, ""},
      {"only looks like one", {{"Tulm.exe", nullptr, "MZ\x90 garbage garbage"}}, ""},
      {"empty", {{"Tulm.exe", nullptr, ""}}, ""},
  };
  for (const Case& c : kCases) {
    // The directory is emptied before each case, so files from earlier cases cannot match.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    for (const File& f : c.files) {
      if (f.probe) {
        std::filesystem::copy_file(*VersionProbe(directory.Previous(), f.probe), f.name);
      } else {
        TestWorkDirectory::Put(f.name, f.bytes);
      }
    }
    EXPECT_EQ(HostVersionText(SystemEnv()), c.expected) << c.name;
  }
}

TEST(HostVersion, AFolderNamedLikeTheHostGivesNoVersion) {
  TestWorkDirectory directory;
  // A folder with the executable's name matches the name but has no version, so the text is empty.
  std::filesystem::create_directory("Tulm.exe");
  EXPECT_EQ(HostVersionText(SystemEnv()), "");
}

}  // namespace
