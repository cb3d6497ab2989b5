// The pieces of the result text, each appended to the text in the format the host expects
// ("\t" a tab, "\r\n" CR LF, counters as the signed 32-bit values they show). Each format is
// written once, in result_text.cpp. Pure.
//
// The whole text: header, one row per band, the total row, the rates block (live mode, with
// records), the score line. Nothing ends in a line end but the header and the rows; the rates
// block and the score line begin with one.
#pragma once

#include <string>
#include <string_view>

#include "report/score.h"

void AppendHeader(std::string& text, std::string_view startText, std::string_view endText,
                  std::string_view contestant);
void AppendBandRow(std::string& text, const BandRow& row);
void AppendTotalRow(std::string& text, int64_t totalQsos, const RowCounts& totals);
void AppendRatesBlock(std::string& text, const RateCounts& rates);
void AppendScoreLine(std::string& text, const RowCounts& totals, int32_t score);
