// The analysis figures as JSON (UTF-8, one object): the data of the analysis page and the file
// that `skolp report --json` writes for other tools. README.md documents its fields.
//
// Texts from the log are bytes of any encoding: valid UTF-8 passes as it is, any other byte
// becomes U+FFFD. '<', '>' and '&' are written as \u escapes, so the text can stand inside an
// HTML <script> element as it is.
#pragma once

#include <string>
#include <string_view>

#include "cli/report_figures.h"

std::string ReportJson(const ReportFigures& figures);

// `text` as a JSON string literal, quotes included, escaped as above.
std::string JsonString(std::string_view text);
