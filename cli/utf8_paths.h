// skolp's command line and file names as UTF-8 text.
//
// skolp keeps every argument and every path as a UTF-8 std::string. On Windows the narrow
// command line (main's argv) and the narrow file functions (fopen, std::filesystem::path made
// from a std::string) go through the ANSI code page, which cannot hold every name: a folder
// "Åsa Öberg" fails on a system whose code page lacks Å, a Cyrillic name on any Western one.
// So on Windows skolp takes the wide command line, converts it to UTF-8 once, and turns UTF-8
// back into UTF-16 wherever it hands a name to the system. On POSIX a name is a string of
// bytes: it is passed on as it is, whatever its encoding.
//
// The module itself opens only names relative to the current directory ("err.txt",
// "Plugins\SKOLP-NY.ini", "<CALL>.cbr"), through the narrow functions, and skolp enters the
// output folder through its wide path: those names resolve against a current directory of any
// name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The program's arguments as UTF-8, for the life of the object. On Windows they are taken from
// the wide command line, and argv[0] becomes the program's full path (whatever the user
// typed, found through PATH or not), so that files beside the program are found. Elsewhere
// argc and argv are left as they are.
//
// On Windows, while the object lives, a console shows the program's output as UTF-8, the
// encoding of the paths and texts it prints; the console's code page is restored when it goes.
// Output into a file or a pipe is not converted. Make one, first thing in main.
class CUtf8CommandLine {
 public:
  CUtf8CommandLine(int& argc, char**& argv);
  ~CUtf8CommandLine();
  CUtf8CommandLine(const CUtf8CommandLine&) = delete;
  CUtf8CommandLine& operator=(const CUtf8CommandLine&) = delete;

 private:
  std::vector<std::string> m_arguments;
  std::vector<char*> m_pointers;       // into m_arguments, null-terminated as argv is
  unsigned int m_consoleCodePage = 0;  // to restore; 0 when unchanged
};

// The path named by UTF-8 text. Never throws on the text: on Windows a byte sequence that is
// not UTF-8 becomes U+FFFD (and so names no existing file); on POSIX the bytes are the name.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// The path as UTF-8 text (on POSIX: its bytes). Never throws: on Windows an unpaired UTF-16
// surrogate becomes U+FFFD.
std::string PathToUtf8(const std::filesystem::path& path);

// std::fopen of the file named by UTF-8 text (_wfopen on Windows). Null with errno set when it
// cannot be opened.
std::FILE* OpenFileUtf8(const std::string& utf8, const char* mode);
