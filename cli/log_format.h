// What kind of file a log is, told from its bytes alone, never from its name: loggers export
// ADIF as .adi, .adif, .txt and .log, and Cabrillo as .cbr, .log and .txt.
//
// Only the start of the file decides between the text formats: ADIF data may hold "<?xml" or
// "START-OF-LOG:" inside a field, and an ADIF header is free text that may say anything.
#pragma once

#include <string>
#include <string_view>

enum class LogFileKind {
  kAdif,       // the tag format (.adi): a tag such as <CALL:5> or <EOH>, with text before it
  kCabrillo,   // "START-OF-LOG:" as the first line that is not blank
  kAdx,        // ADIF's XML form, or any XML
  kUtf16,      // text in two bytes a character (a BOM, or every other byte zero)
  kBinary,     // zero bytes or control characters: a database, a spreadsheet, an archive
  kOtherText,  // text, but neither of the formats skolp reads
};

struct LogFormatGuess {
  LogFileKind kind = LogFileKind::kAdif;
  // For the kinds skolp cannot read: what the file looks like and what to do, to follow the
  // file's name ("looks like an ADX (XML) file; ..."). Empty for ADIF and Cabrillo.
  std::string problem;
};

// A file that is empty or holds only blanks is ADIF without records: the run then says that
// the log holds no QSO. A UTF-8 byte order mark in front of ADIF or Cabrillo is ignored.
LogFormatGuess DetectLogFormat(std::string_view bytes);
