// The analysis page: one HTML file with everything in it (Chart.js, the page's script and the
// figures as JSON), so that it opens offline in any browser and prints as it shows.
#pragma once

#include <string>
#include <string_view>

// The page for `json` (ReportJson's text, which is safe inside a <script> element) titled
// `title` (plain text; escaped here).
std::string ReportPage(std::string_view json, std::string_view title);
