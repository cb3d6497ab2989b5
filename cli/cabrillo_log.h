// CabrilloLog: a Cabrillo 3.0 log of the SKOLP New Year RTTY Contest as written, line by line:
// its header tags, its QSO lines and the lines that could not be read. The scorer reads a
// submitted log through it, and so can a log checker; neither judges here whether the header
// values are allowed or whether a QSO counts.
//
// Lines are numbered from 1; each ends at a line feed (CR LF is one line end). A line is
// "TAG: value": the tag before the first colon (A-Z, 0-9 and "-", read in any case, kept in
// upper case), the value after it without the blanks around it. Blank lines are skipped. Every
// other line that is not of that form, and every QSO line that cannot be read, is kept in
// `unreadable` with its line number and the reason: nothing is dropped without a trace.
//
// A QSO line of this contest, the columns separated by blanks of any width:
//   QSO: freq mo date       time call   rst serial name  call   rst serial name
//   QSO: 14085 RY 2013-01-01 0800 SM5XYZ 599 001    ANNA  OH2ABC 599 017    PEKKA
// - freq: kHz ("14085"), or a band designator the format allows above HF ("50", "144",
//   "432", "1.2G", ... "LIGHT"); a designator stands for its band's lower edge.
// - mo: RY for RTTY; any other mode is read as written (the module refuses it).
// - date YYYY-MM-DD and time HHMM, UTC.
// A missing name is a missing token, and some loggers leave out the own call, so a line has
// from 9 to 12 columns after "QSO:", and one more when a transmitter number (one digit) ends
// it. The RST columns are the anchors that tell which token is which:
// - the first column after the time is the sent RST when it is all digits (no call is),
//   else the own call, and the sent RST follows it;
// - after the sent RST comes the sent serial; then either the call worked and its RST (the
//   sent name is missing), or the sent name, the call worked and its RST: the received RST is
//   the first column after the sent serial that is all digits, which no call or name is (a
//   call miscopied by a lost figures shift may hold no digit: KWAJ for K2AJ);
// - after the received RST comes the received serial, then the received name unless the
//   line ends there or goes on with a one-digit transmitter number. A line that ends at the
//   received RST, or has a name right after it, is read with no received serial (a QSO that
//   cannot count, as logged).
// A token where no column is left makes the line unreadable, as does a line with no call
// worked or a serial that is not a number: a QSO is never guessed together from the wrong
// columns. The columns are kept as written, in their case.
//
// X-QSO lines are QSOs the entrant marked as not to be counted: their line numbers are kept in
// `xQsoLines`, the lines are not read. Lines after END-OF-LOG: are read like the others. A
// UTF-8 byte order mark in front of the first line is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole_date_time.h"

struct CabrilloTag {
  std::string tag;    // upper case, without the colon
  std::string value;  // as written, without the blanks around it
  std::size_t line = 0;
};

struct CabrilloQso {
  std::size_t line = 0;
  std::size_t offset = 0;  // byte offset of the line's first byte
  std::string frequency;   // as written: "14085", "144", "1.2G"
  unsigned int kHz = 0;    // the frequency, or the lower edge of a designator's band (0: LIGHT)
  bool bandDesignator = false;  // `frequency` names a band, not a frequency
  std::string mode;             // as written ("RY")
  std::string date;             // "2013-01-01"
  std::string time;             // "0800"
  COleDateTime dateTime;        // the two, valid
  std::string sentCall;         // empty when the line leaves it out
  std::string sentRst;
  std::string sentSerial;
  std::string sentName;  // empty when missing
  std::string call;
  std::string rcvdRst;
  std::string rcvdSerial;   // empty when missing
  std::string rcvdName;     // empty when missing
  std::string transmitter;  // the transmitter number, empty when not given
};

struct CabrilloLineError {
  std::size_t line = 0;
  std::size_t offset = 0;
  std::string reason;
};

struct CabrilloLog {
  std::vector<CabrilloTag> tags;  // in file order, repeated tags (ADDRESS, SOAPBOX) each
  std::vector<CabrilloQso> qsos;  // in file order
  std::vector<CabrilloLineError> unreadable;
  std::vector<CabrilloLineError> xQsoLines;  // the X-QSO lines, with an empty reason
  std::size_t lines = 0;

  // The first tag named `tag` (upper case), or nullptr.
  const CabrilloTag* Find(std::string_view tag) const;
};

// Reads every line of `bytes`. Never fails as a whole: what cannot be read is in `unreadable`.
// Keeps no state, so any thread may call it.
CabrilloLog ReadCabrilloLog(std::string_view bytes);
