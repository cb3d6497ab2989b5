#include "cli/run_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/test_work_directory.h"

// Within a run, a file the run wrote is taken to be there; anything else is asked of the
// system, and a write that failed teaches nothing.
TEST(RunEnv, KnowsTheFilesItWroteAndAsksTheSystemForTheRest) {
  const TestWorkDirectory folder;
  CRunEnv env(SystemEnv());

  TestWorkDirectory::Put("theirs.txt", "x");
  EXPECT_TRUE(env.FileExists("theirs.txt"));
  EXPECT_FALSE(env.FileExists("err.txt"));

  ASSERT_TRUE(env.WriteFile("err.txt", "", true));
  std::FILE* cabrillo = env.OpenForWriting("SM5XYZ.cbr", false);
  ASSERT_NE(cabrillo, nullptr);
  std::fclose(cabrillo);
  std::filesystem::remove("err.txt");
  std::filesystem::remove("SM5XYZ.cbr");
  std::filesystem::remove("theirs.txt");
  EXPECT_TRUE(env.FileExists("err.txt"));
  EXPECT_TRUE(env.FileExists("SM5XYZ.cbr"));
  EXPECT_FALSE(env.FileExists("theirs.txt"));

  EXPECT_FALSE(env.WriteFile("no-such-folder/err.txt", "", true));
  EXPECT_EQ(env.OpenForWriting("no-such-folder/x.cbr", false), nullptr);
  EXPECT_FALSE(env.FileExists("no-such-folder/err.txt"));
  EXPECT_FALSE(env.FileExists("no-such-folder/x.cbr"));
}
