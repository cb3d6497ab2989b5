#include "cli/utf8_paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cli/country_file.h"
#include "cli/file_bytes.h"
#include "cli/file_view.h"

namespace {

namespace fs = std::filesystem;

// The text of a char8_t literal as the bytes skolp keeps.
std::string Bytes(std::u8string_view text) { return std::string(text.begin(), text.end()); }

struct NameCase {
  std::u8string_view name;
};

// Names an operator's folders and logs have: Scandinavian letters, other scripts, a character
// outside the Basic Multilingual Plane (a UTF-16 surrogate pair on Windows), blanks.
const NameCase kNames[] = {
    {u8"Åsa Öberg/logg-ÅÄÖ.adi"}, {u8"åäö ÆØæø Þð"},   {u8"Журнал/лог.adi"}, {u8"ログ.adi"},
    {u8"tree-\U0001F384.adi"},    {u8"plain/log.adi"},
};

TEST(PathFromUtf8, NamesWhatTheUtf8TextSays) {
  for (const NameCase& c : kNames) {
    const std::string text = Bytes(c.name);
    EXPECT_EQ(PathFromUtf8(text), fs::path(c.name)) << text;
    EXPECT_EQ(PathToUtf8(PathFromUtf8(text)), text) << text;
    EXPECT_EQ(PathToUtf8(fs::path(c.name)), text) << text;
  }
}

TEST(PathFromUtf8, TakesBytesThatAreNotUtf8WithoutThrowing) {
  // A Latin-1 "Å", a cut-off sequence, a stray continuation byte.
  const std::string kNotUtf8[] = {"logg-\xC5.adi", "logg-\xC3", "\x80log"};
  for (const std::string& text : kNotUtf8) {
    std::string back;
    ASSERT_NO_THROW(back = PathToUtf8(PathFromUtf8(text))) << text;
#ifdef _WIN32
    // Windows names are UTF-16: what is no character becomes U+FFFD and names no file.
    EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos) << text;
#else
    EXPECT_EQ(back, text);
#endif
  }
}

// Files in a folder whose name and whose files' names are not ASCII, written through the
// standard library's own UTF-8 path and read back through skolp's readers.
class Utf8FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             fs::path(u8"skolp-utf8-Åsa Öberg-" +
                      std::u8string(reinterpret_cast<const char8_t*>(
                          ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  // Writes `bytes` to the file `name` in the folder; returns its path as UTF-8.
  std::string Write(std::u8string_view name, const std::string& bytes) const {
    const fs::path path = m_root / fs::path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return PathToUtf8(path);
  }

  fs::path m_root;
};

TEST_F(Utf8FilesTest, EveryReaderOpensTheFile) {
  const std::string bytes = "<CALL:6>SM5ABC<EOR>\r\n";
  const std::string path = Write(u8"logg-ÅÄÖ.adi", bytes);
  std::string error;

  const std::optional<std::string> read = ReadFileBytes(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, bytes);

  const std::optional<CFileView> view = CFileView::Open(path, error);
  ASSERT_TRUE(view) << error;
  EXPECT_EQ(view->Bytes(), bytes);

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  const std::unique_ptr<std::FILE, Closer> file(OpenFileUtf8(path, "rb"));
  ASSERT_TRUE(file) << path;
  char first[6] = {};
  EXPECT_EQ(std::fread(first, 1, 5, file.get()), 5u);
  EXPECT_STREQ(first, "<CALL");
}

TEST_F(Utf8FilesTest, AMissingFileAndAFolderAreNamedInUtf8) {
  const std::string missing = PathToUtf8(m_root / fs::path(u8"saknas-ÅÄÖ.adi"));
  std::string error;
  EXPECT_FALSE(ReadFileBytes(missing, error));
  EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
  EXPECT_FALSE(CFileView::Open(missing, error));
  EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
  errno = 0;
  EXPECT_EQ(OpenFileUtf8(missing, "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);

  const std::string folder = PathToUtf8(m_root);
  EXPECT_FALSE(CFileView::Open(folder, error));
  EXPECT_EQ(error, folder + ": is a folder, not a file");
}

TEST_F(Utf8FilesTest, TheCountryFileFindsTheCsvBesideIt) {
  // Vienna Intl Ctr is on the WAE list only: cty.csv beside cty.dat makes it Austria (OE);
  // without it, it would count as Italy (I), whose prefix 4U it begins with.
  Write(u8"cty.dat",
        "Vienna Intl Ctr:          15:  28:  EU:   48.20:   -16.30:    -1.0:  *4U1V:\r\n"
        "    =4U1VIC;\r\n"
        "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\r\n"
        "    4U,I;\r\n"
        "Austria:                  15:  28:  EU:   47.33:   -13.33:    -1.0:  OE:\r\n"
        "    OE;\r\n");
  Write(u8"cty.csv",
        "*4U1V,Vienna Intl Ctr,206,EU,15,28,48.20,-16.30,-1.0,=4U1VIC;\r\n"
        "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,4U I;\r\n"
        "OE,Austria,206,EU,15,28,47.33,-13.33,-1.0,OE;\r\n");
  std::string error;
  const std::optional<CCountryFile> countries =
      CCountryFile::Load(PathToUtf8(m_root / "cty.dat"), error);
  ASSERT_TRUE(countries) << error;
  const std::optional<Country> vienna = countries->Classify(SplitCall("4U1VIC"));
  ASSERT_TRUE(vienna);
  EXPECT_EQ(vienna->dxccPrefix, "OE");
}

}  // namespace
