// The QSOs of a whole ADIF log, read and classified as the host would classify them, ready to
// be handed to AddData0 in log order.
//
// A large log is read in two parts at once: the second part begins after an "<EOR>" found near
// the middle of the file, and the first part is read up to there. When the first part's reader
// does not end a record exactly where the second part began (that "<EOR>" was data inside a
// field, or the file went wrong before it), the first reader simply reads on to the end and the
// second part is thrown away. Either way the records, their numbers, their offsets and every
// fault are exactly those of one reader going through the file from its start.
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

// One stretch of the log: its QSOs with their texts.
struct LogPart {
  CLogTexts texts;
  std::vector<LogQso> qsos;
};

struct LogFile {
  std::vector<LogPart> parts;  // in file order
  std::vector<UnreadableRecord> unreadable;
  std::size_t records = 0;
  std::string headerError;  // a fault of the file as a whole; empty when none

  // Calls `visit(const CLogTexts&, const LogQso&)` for every QSO in log order.
  template <typename Visit>
  void ForEachQso(Visit&& visit) const {
    for (const LogPart& part : parts) {
      for (const LogQso& qso : part.qsos) visit(part.texts, qso);
    }
  }
};

// Reads and classifies every record of `bytes`, in two parts when it has `partsFrom` bytes or
// more. Throws what a part's reading throws (exhausted memory, a log whose texts outgrow
// CLogTexts).
LogFile ReadLogFile(std::string_view bytes, const CCountryFile& countries,
                    std::size_t partsFrom = std::size_t{1} << 20);
