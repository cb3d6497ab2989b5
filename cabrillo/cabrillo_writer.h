// The Cabrillo log of an export run: the QSO lines that the result operation hands over, one
// per record, and the Cabrillo 3.0 file written from them and the header record.
//
// Host thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ole_date_time.h"

// Makes room for `lines` more QSO lines of the usual length, so that a large result's lines
// are not copied as they grow. Only a hint: it changes no text.
void ReserveCabrilloQsoLines(std::size_t lines);

// Appends one formatted QSO line to the Cabrillo record's QSO lines. `mode` is the Cabrillo
// mode abbreviation ("RY", or "??" for a record whose mode is not RTTY). The sent call is the
// record's CallSign as it is now.
void AddCabrilloQsoLine(std::string_view call, int freqKHz, std::string_view mode,
                        const COleDateTime& time, std::string_view exchSent,
                        std::string_view exchRcvd);

// Writes the Cabrillo file from the header record, the claimed score and the QSO lines, and
// returns the text that announces it to the operator: "File produced: " and the file name,
// or "File not produced: " and the name when the file could not be created or written.
//
// The file, FileCallSign + ".cbr" in the current directory, is replaced as a whole. The QSO
// lines are consumed: afterwards the record holds none, so the next result, which adds one line
// per QSO again, writes every QSO once.
std::string WriteCabrilloFile();
