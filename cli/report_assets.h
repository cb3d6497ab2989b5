// The files the analysis page is made of, carried in the program so that skolp writes the page
// anywhere without files beside it: the page's HTML and its script (cli/report_page/), and
// Chart.js, taken at build time from Debian's libjs-chart.js. The definitions are generated
// by the build (cmake/embed_files.cmake).
#pragma once

#include <string_view>

std::string_view ReportTemplate();
std::string_view ReportScript();
std::string_view ChartJs();
