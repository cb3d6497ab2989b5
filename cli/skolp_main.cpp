// skolp: the command line. Parses the arguments with CLI11 and hands the run to RunScore.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/report_command.h"
#include "cli/score_command.h"
#include "platform/ole_date_time.h"

namespace {

constexpr char kDescription[] =
    "skolp scores an ADIF log for the SKOLP New Year RTTY Contest with the contest's own module "
    "(the one the logging program Tulm loads as Stats.dll) and writes the Cabrillo log to send "
    "in.";

// "YYYY-MM-DD" as a date at midnight; invalid for anything else.
COleDateTime ParseDate(std::string_view text) {
  const auto digits = [&text](std::size_t at, std::size_t n, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, year) ||
      !digits(5, 2, month) || !digits(8, 2, day)) {
    return COleDateTime(0.0, COleDateTime::invalid);
  }
  return COleDateTime::FromParts(year, month, day);
}

int UsageError(const std::string& message) {
  std::cerr << "skolp: " << message << "\nRun with --help for more information.\n";
  return kExitUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app(kDescription, "skolp");
  app.allow_windows_style_options(false);
  app.require_subcommand(1, 1);
  app.set_version_flag("--version", "skolp " SKOLP_VERSION);

  ScoreOptions options;
  options.countryFile = DefaultCountryFile(argc > 0 ? argv[0] : nullptr);
  std::string name, start, end;
  std::vector<std::string> sets;

  CLI::App* score = app.add_subcommand(
      "score",
      "Score LOG: print the module's summary report, and write err.txt (the refused QSOs), "
      "Plugins/SKOLP-NY.ini (the module's settings) and, with --cabrillo, <CALL>.cbr into the "
      "output folder. Exit status: 0 done, 1 an input error (a file or a record that cannot be "
      "read; the rest is still scored), 2 a usage error.");
  score->add_option("LOG", options.log, "the ADIF log (.adi) to score")->required();
  score->add_option("--call", options.call,
                    "the own call sign (default: STATION_CALLSIGN, else OPERATOR, of the log)");
  score->add_option("--name", name,
                    "the operator name sent in every exchange, when the settings hold none "
                    "(default: MY_NAME of the log)");
  score->add_option("-o,--out", options.outDir,
                    "the folder for the module's files, made when missing (default: the current "
                    "folder)");
  score->add_flag("--cabrillo", options.cabrillo,
                  "an export run: also write the Cabrillo log, named after the own call");
  score
      ->add_option("--cty", options.countryFile,
                   "the country file cty.dat (a cty.csv beside it maps WAE-only entities to "
                   "their DXCC entity)")
      ->capture_default_str();
  score
      ->add_option("--set", sets,
                   "a Cabrillo header value, as typed into the module's header dialog: KEY is a "
                   "header tag (NAME, ADDRESS, ADDRESS-CITY, ADDRESS-STATE-PROVINCE, "
                   "ADDRESS-POSTALCODE, ADDRESS-COUNTRY, EMAIL, CLUB, SOAPBOX, OPERATORS, "
                   "CALLSIGN, CATEGORY-OPERATOR, CATEGORY-ASSISTED, CATEGORY-BAND, "
                   "CATEGORY-MODE, CATEGORY-POWER, CATEGORY-STATION, CATEGORY-TRANSMITTER, "
                   "CATEGORY-OVERLAY, LOCATION) or its settings key (Address_City, ...); "
                   "repeatable")
      ->type_name("KEY=VALUE")
      ->take_all();
  score->add_option("--start", start,
                    "the contest's first day, YYYY-MM-DD (default: the date of the first QSO)");
  score->add_option("--end", end,
                    "the contest's last day, YYYY-MM-DD (default: the date of the last QSO)");
  score->add_flag("-q,--quiet", options.quiet,
                  "no summary and no \"File produced\" note on standard error; errors still");

  // skolp report: the analysis page of one log.
  ReportOptions reportOptions;
  reportOptions.countryFile = options.countryFile;
  std::string reportName, reportStart, reportEnd, reportOut, reportJson;
  CLI::App* report = app.add_subcommand(
      "report",
      "Analyse LOG: write one HTML page (report.html, charts included, opens offline) with the "
      "module's result, the rate sheet and graph, off-times, band changes, the multipliers and "
      "the call areas still missing, and what the module refused. Exit status as score's.");
  report->add_option("LOG", reportOptions.log, "the ADIF or Cabrillo log to analyse")->required();
  report->add_option("-o,--out", reportOut,
                     "the folder for report.html, made when missing (default: LOG-NAME.skolp "
                     "beside the log)");
  report->add_option("--json", reportJson, "also write the page's figures as JSON to this file");
  report
      ->add_option("--off-time", reportOptions.offTimeMinutes,
                   "the shortest gap between two QSOs that counts as an off-time, in minutes")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  report->add_option("--call", reportOptions.call,
                     "the own call sign (default: STATION_CALLSIGN, else OPERATOR, of the log)");
  report->add_option("--name", reportName,
                     "the operator name sent in every exchange (default: MY_NAME of the log)");
  report->add_option("--cty", reportOptions.countryFile, "the country file cty.dat")
      ->capture_default_str();
  report->add_option("--start", reportStart, "the contest's first day, YYYY-MM-DD");
  report->add_option("--end", reportEnd, "the contest's last day, YYYY-MM-DD");
  report->add_flag("-q,--quiet", reportOptions.quiet, "no summary on standard error");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsageError;
  }

  if (report->parsed()) {
    if (report->count("--name") > 0) reportOptions.name = reportName;
    if (report->count("--out") > 0) reportOptions.outDir = reportOut;
    if (report->count("--json") > 0) reportOptions.json = reportJson;
    for (const auto& [text, date, option] :
         {std::tuple{&reportStart, &reportOptions.start, "--start"},
          {&reportEnd, &reportOptions.end, "--end"}}) {
      if (report->count(option) == 0) continue;
      *date = ParseDate(*text);
      if (date->value().GetStatus() != COleDateTime::valid) {
        return UsageError(std::string(option) + " " + *text + ": not a date YYYY-MM-DD");
      }
    }
    return RunReport(reportOptions, std::cerr);
  }

  if (score->count("--name") > 0) options.name = name;
  for (const std::string& set : sets) {
    const std::size_t equals = set.find('=');
    std::optional<HeaderOverride> value;
    if (equals != std::string::npos) {
      value = HeaderOverrideFor(std::string_view(set).substr(0, equals),
                                std::string_view(set).substr(equals + 1));
    }
    if (!value) return UsageError("--set " + set + ": not KEY=VALUE with a header key");
    options.header.push_back(std::move(*value));
  }
  for (const auto& [text, date, option] :
       {std::tuple{&start, &options.start, "--start"}, {&end, &options.end, "--end"}}) {
    if (score->count(option) == 0) continue;
    *date = ParseDate(*text);
    if (date->value().GetStatus() != COleDateTime::valid) {
      return UsageError(std::string(option) + " " + *text + ": not a date YYYY-MM-DD");
    }
  }
  return RunScore(options, std::cout, std::cerr);
}
