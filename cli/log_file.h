// The QSOs of a whole ADIF or Cabrillo log, read and classified as the host would classify
// them, ready to be handed to AddData0 in log order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/country_file.h"
#include "cli/log_qso.h"

// A record that holds no usable QSO, and why.
struct UnreadableRecord {
  std::size_t number = 0;  // 1 for the first record of the file
  std::size_t offset = 0;  // of the fault, or of the record when the fault is its content
  std::string reason;
};

// A record that was read, but not exactly as written, or that holds something the user should
// look at before the log is sent in.
struct RecordNote {
  std::size_t number = 0;  // the record (ADIF) or line (Cabrillo), 1 for the first
  std::size_t offset = 0;  // byte offset of what the note is about
  std::string text;
};

enum class LogFormat { kAdif, kCabrillo };

struct LogFile {
  LogFormat format = LogFormat::kAdif;
  CLogTexts texts;           // the texts of every QSO below
  std::vector<LogQso> qsos;  // in log order
  std::vector<UnreadableRecord> unreadable;
  std::vector<RecordNote> notes;  // read, with a warning
  std::size_t records = 0;
  std::string headerError;  // a fault of the file as a whole; empty when none

  // Calls `visit(const CLogTexts&, const LogQso&)` for every QSO in log order.
  template <typename Visit>
  void ForEachQso(Visit&& visit) const {
    for (const LogQso& qso : qsos) visit(texts, qso);
  }
};

// Reads and classifies every record of `bytes`, from its start to its end: the records of an
// ADIF log, the QSO lines of a Cabrillo log (cabrillo_log.h), told apart by their content
// (log_format.h). A file of any other kind gives no QSO and `headerError` saying what it looks
// like. Throws what the reading throws (exhausted memory, a log whose texts outgrow CLogTexts).
LogFile ReadLogFile(std::string_view bytes, const CCountryFile& countries);
