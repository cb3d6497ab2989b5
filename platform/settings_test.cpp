/*
 * Tests the settings routines against the portable store in a throwaway work directory. Pure
 * functions are checked case by case from tables. File tests write through the routines and read
 * back, or compare the exact bytes on disk.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>


#include "platform/test_work_directory.h"

namespace {

// The same file as g_strIniFile, with "/" as the separator, which the store also accepts.
const char kSettingsPath[] = "Plugins/SKOLP-NY.ini";

TEST(ParseDecimal, ReadsLikeTheCLibrary) {
  struct Case {
    const char* text;
    int expected;
  };
  // A sign must be followed directly by digits, so "- 3" and "+-3" give 0, and "0x10" stops at the
  // "x" after its 0.
  const Case kCases[] = {
      {"", 0},           {"abc", 0},         {"1", 1},
      {"-250", -250},    {" 12x", 12},       {"\t\r\n\v\f 7", 7},
      {"+7", 7},         {"007", 7},         {"- 3", 0},
      {"+-3", 0},        {"0x10", 0},        {"1.9", 1},
      {"2147483647", INT_MAX},               {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},              {"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SoapBox, EncodesLineBreaksOnOneLine) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case kCases[] = {
      {"first\r\nsecond", "first<CR><LF>second"},
      {"a\nb\rc", "a<LF>b<CR>c"},
      {"ends\r\n", "ends<CR><LF>"},
      {"plain", "plain"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(EncodeSoapBox(c.text), c.encoded) << c.text;
    EXPECT_EQ(DecodeSoapBox(c.encoded), c.text) << c.encoded;
  }
}

// SetUp makes the Plugins folder, since a write never creates one.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory("Plugins"); }
  TestWorkDirectory m_directory;
};

TEST_F(SettingsFile, TextsReadBackAsWritten) {
  struct Case {
    std::string value;
    std::string readBack;
  };
  // 150 bytes: the read-back keeps kBufferSize - 1 = 99 of them, all 'n'.
  const std::string k150 = std::string(100, 'n') + std::string(50, 'm');
  // "\"open" has a quote at one end only, so it is written unquoted and still reads back whole.
  const Case kCases[] = {
      {"SM5ABC", "SM5ABC"},
      {"  Bob  ", "  Bob  "},
      {"", ""},
      {"\"Bob\"", "\"Bob\""},
      {"'x'", "'x'"},
      {"\"open", "\"open"},
      {k150, k150.substr(0, 99)},
  };
  for (const Case& c : kCases) {
    EXPECT_TRUE(WriteSettingText(PortableProfileStore(), kKeyMyName, c.value)) << c.value;
    EXPECT_EQ(ReadSettingText(PortableProfileStore(), kKeyMyName, "default"), c.readBack) << c.value;
  }
}

TEST_F(SettingsFile, StoresValuesOneLineEach) {
  EXPECT_TRUE(WriteSettingText(PortableProfileStore(), kKeyName, "  Bob  "));
  EXPECT_TRUE(WriteSettingText(PortableProfileStore(), kKeyClub, "x\r\nMultiplier=1"));
  EXPECT_TRUE(WriteSettingText(PortableProfileStore(), kKeySoapBox, EncodeSoapBox("first\r\nsecond")));
  EXPECT_TRUE(WriteSettingInt(PortableProfileStore(), kKeyWindowX, -250));
  // One key per line in write order: "  Bob  " is quoted and the Club line's CR LF has become two
  // spaces.
  EXPECT_EQ(TestWorkDirectory::Bytes(kSettingsPath),
            "[Settings]\r\nName=\"  Bob  \"\r\nClub=x  Multiplier=1\r\n"
            "SoapBox=first<CR><LF>second\r\ndxcc_x=-250\r\n");
  // "Multiplier=1" is part of Club's value, not a key of its own, so Multiplier reads as 0.
  EXPECT_EQ(ReadSettingInt(PortableProfileStore(), kKeyMultiplier), 0);
  EXPECT_EQ(ReadSettingInt(PortableProfileStore(), kKeyWindowX), -250);
  EXPECT_EQ(DecodeSoapBox(ReadSettingText(PortableProfileStore(), kKeySoapBox)), "first\r\nsecond");
}

TEST_F(SettingsFile, ReadsDefaultsFromAMissingFile) {
  EXPECT_EQ(ReadSettingInt(PortableProfileStore(), kKeyMultiplier), 0);
  EXPECT_EQ(ReadSettingText(PortableProfileStore(), kKeyMyName), "");
  EXPECT_EQ(ReadSettingText(PortableProfileStore(), kKeyOperators, "SM5ABC"), "SM5ABC");
  // Reading alone creates no file.
  EXPECT_FALSE(TestWorkDirectory::Bytes(kSettingsPath));
}

TEST(SettingsWithoutPluginsFolder, WritesFailAndCreateNothing) {
  // No fixture here, so no Plugins folder exists.
  TestWorkDirectory directory;
  EXPECT_FALSE(WriteSettingInt(PortableProfileStore(), kKeyMultiplier, 1));
  EXPECT_FALSE(WriteSettingText(PortableProfileStore(), kKeyMyName, "Bob"));
  EXPECT_FALSE(std::filesystem::exists("Plugins"));
  // The failed writes left nothing behind to read.
  EXPECT_EQ(ReadSettingInt(PortableProfileStore(), kKeyMultiplier), 0);
}

}  // namespace
