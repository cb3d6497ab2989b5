/*
 * Checks that CRunEnv answers for files it wrote without asking the system. A MapEnv keeps files
 * in a map, can refuse writes, and counts each existence question it receives.
 */
#include "cli/run_env.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A system whose files are a map; counts the questions it is asked about existence.
class MapEnv : public Env {
 public:
  ProfileStore& Settings() override { return PortableProfileStore(); }
  std::FILE* OpenForWriting(const std::string&, bool) override { return nullptr; }
  bool WriteFile(const std::string& name, std::string_view bytes, bool append) override {
    if (!writable) return false;
    if (!append) files[name].clear();
    files[name] += bytes;
    return true;
  }
  bool FileExists(const std::string& name) override {
    ++existenceQuestions;
    return files.count(name) > 0;
  }
  std::vector<std::string> ExecutablesInCurrentDirectory() override { return {}; }
  std::optional<FileVersion> ReadFileVersion(const std::string&) override { return {}; }
  LeadBytePredicate LeadBytes() override { return nullptr; }

  std::map<std::string, std::string> files;
  bool writable = true;
  int existenceQuestions = 0;
};

TEST(RunEnv, AFileItWroteIsKnownWithoutAskingTheSystemAgain) {
  MapEnv system;
  CRunEnv env(system);
  ASSERT_TRUE(env.WriteFile("err.txt", "line\n", true));
  // The counter is reset after the write, so only the FileExists call below is measured.
  system.existenceQuestions = 0;
  EXPECT_TRUE(env.FileExists("err.txt"));
  EXPECT_EQ(system.existenceQuestions, 0);
  EXPECT_EQ(system.files["err.txt"], "line\n");
}

TEST(RunEnv, AFileItCouldNotWriteIsStillAskedFor) {
  MapEnv system;
  system.writable = false;
  CRunEnv env(system);
  EXPECT_FALSE(env.WriteFile("err.txt", "line\n", true));
  // A refused write is not remembered, so the system is asked once and answers false.
  EXPECT_FALSE(env.FileExists("err.txt"));
  EXPECT_EQ(system.existenceQuestions, 1);
  // A file someone else made is found through the system.
  system.files["other.txt"] = "";
  // A name this run never wrote is still looked up through the system.
  EXPECT_TRUE(env.FileExists("other.txt"));
}

}  // namespace
