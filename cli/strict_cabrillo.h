// A strict parser of Cabrillo 3.0 for this contest's logs, for the tests only. It checks a
// file as a sponsor's log robot would, and shares no code with the module's writer nor with
// skolp's lenient reader (cabrillo_log.h): a file either of them gets wrong fails here.
//
// What it demands:
// - every line ends with CR LF, the last one too; no other control character, no tab;
// - the first line is "START-OF-LOG: 3.0", the last "END-OF-LOG:";
// - every other line is "TAG:" followed by the end of the line or a blank and the value; the
//   tag is one of the format's header tags, QSO, X-QSO, or one beginning with "X-";
// - CALLSIGN and CONTEST are given once each and not empty; no tag but ADDRESS, SOAPBOX,
//   OFFTIME, QSO and the X- tags is given twice;
// - every CATEGORY-* and CERTIFICATE value is one of the format's list for that tag, and
//   CLAIMED-SCORE is an integer;
// - a QSO line has exactly the columns this contest's exchange defines, one token each:
//   freq mo date time call rst serial name call rst serial name. A line with more or fewer
//   has its RST and exchanges uneven;
// - freq is kHz within an HF amateur band or a band designator above it; mo is CW, PH, FM,
//   RY or DG; date is a calendar date YYYY-MM-DD; time HHMM; calls hold letters, digits and
//   "/" with at least one letter and one digit; an RST is three digits; a serial is digits; a
//   name is letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StrictCabrillo {
  std::vector<std::string> errors;  // "line N: what is wrong"; empty when the file is sound
  std::size_t qsoLines = 0;
  std::string callsign;
  std::string contest;

  bool Ok() const { return errors.empty(); }
  // The errors one a line, for a failure message.
  std::string Report() const;
};

StrictCabrillo ParseCabrilloStrictly(std::string_view file);
