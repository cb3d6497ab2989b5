// The Cabrillo log of an export run: the QSO lines that the result operation hands over, one
// per record, and the Cabrillo 3.0 file written from them and the header record.
//
// Host thread only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ole_date_time.h"

// Appends one formatted QSO line to the Cabrillo record's QSO lines. `mode` is the Cabrillo
// mode abbreviation ("RY", or "??" for a record whose mode is not RTTY). The sent call is the
// record's CallSign as it is now.
void AddCabrilloQsoLine(std::string_view call, int freqKHz, std::string_view mode,
                        const COleDateTime& time, std::string_view exchSent,
                        std::string_view exchRcvd);

// The Cabrillo file of one result, written while its QSO lines are made: the header when it
// is opened, the QSO lines gathered in the record whenever WriteQsoLines is called, the rest
// and the closing line at Finish. A result of 100 000 QSOs so never holds its 9 MB of lines.
//
// The file, FileCallSign + ".cbr" in the current directory, is replaced as a whole. It is
// opened for writing only, without waiting for the reader of a FIFO, and other processes may
// read and write it meanwhile. The QSO lines are consumed as they are written (also when the
// file could not be created), so the next result, which adds one line per QSO again, writes
// every QSO once.
class CabrilloFileWriter {
 public:
  // Creates or empties the file and writes the header lines from the record, with the claimed
  // score and the host's version.
  CabrilloFileWriter();
  ~CabrilloFileWriter();
  CabrilloFileWriter(const CabrilloFileWriter&) = delete;
  CabrilloFileWriter& operator=(const CabrilloFileWriter&) = delete;

  // False when the file could not be created or a write failed: the lines are then lost and
  // need not be made.
  bool Good() const { return m_file != nullptr && m_written; }
  // Writes the record's QSO lines and empties them.
  void WriteQsoLines();
  // Writes the remaining QSO lines and "END-OF-LOG:", closes the file, and returns the text
  // that announces it to the operator: "File produced: " and the file name, or "File not
  // produced: " and the name when the file could not be created, written or closed.
  std::string Finish();

 private:
  std::string m_name;
  std::FILE* m_file = nullptr;
  bool m_written = false;
};

// Writes the whole file at once from the header record and the QSO lines gathered in it
// (CabrilloFileWriter and Finish); returns the announcement.
std::string WriteCabrilloFile();
