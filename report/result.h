// The result operation's text: the score and summary report of the contest as it stands.
#pragma once

#include <cstdint>
#include <string>

#include "engine/contest.h"

// Appends the whole result text to `text` (header, one row per band, the total row, the rates
// block in a live run with records, the score line), sorts the contest's band list into report
// order, and publishes the new worked-multiplier lists (g_bandMultipliers) for the Multiplier
// window. Returns the claimed score: points times the sum of all multipliers, as 32-bit
// two's-complement arithmetic gives it.
//
// Host thread. The tallies are made under the module lock, in one pass over the QSO list, and
// the new lists are swapped in before it is released, so the window's thread sees either the
// old lists or the new ones; the lists replaced are freed after it is released. On an
// exception (exhausted memory) `text` holds what was appended so far.
int32_t AppendResultText(CContest& contest, std::string& text);
