// The Cabrillo 3.0 log of an export run: one QSO line per record of the QSO list, after the
// header lines made from the header record, and "END-OF-LOG:".
//
// Host thread only; the caller keeps the QSO list unchanged while the file is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cabrillo/cabrillo_record.h"
#include "engine/qso_list.h"
#include "platform/env.h"

// Appends the QSO line of `qso` to `lines`:
// "QSO: %5i %2s %s %-13s 599 %-5s   %-10s  599 %s\r\n" of the frequency in kHz, the mode ("RY"
// for RTTY, "??" for anything else), the date-time "%Y-%m-%d %H%M", `sentCall`, the sent
// exchange, the call and the received exchange. A text shows up to its first zero byte, and a
// line break in it becomes a blank.
void AddCabrilloQsoLine(std::string& lines, const std::string& sentCall, const CInfo& qso);

// Writes the file FileCallSign + ".cbr" of `record` into the current directory, replacing it
// as a whole: the header with `claimedScore` and `hostVersion` in its CLAIMED-SCORE and
// CREATED-BY lines, the QSO lines of `qsos` in list order (sent call: record.CallSign), and
// "END-OF-LOG:". The lines go to the file as they are made. Returns the text that announces it
// to the operator: "File produced: " and the file name, or "File not produced: " and the name
// when the file could not be created, written or closed.
std::string WriteCabrilloFile(Env& env, const CabrilloRecord& record, int32_t claimedScore,
                              const std::string& hostVersion, const CQsoList& qsos);
