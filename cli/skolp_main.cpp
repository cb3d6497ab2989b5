// skolp: the command line. Parses the arguments with CLI11 and hands the run to RunScore,
// RunReport or RunCheck.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "cli/check_command.h"
#include "cli/help_text.h"
#include "cli/report_command.h"
#include "cli/score_command.h"
#include "cli/utf8_paths.h"
#include "platform/ole_date_time.h"

namespace {

// Passed to CLI::App as its description, so it heads the top-level help that main prints.
constexpr char kDescription[] =
    "skolp scores a log (ADIF or Cabrillo) for the SKOLP New Year RTTY Contest with the "
    "contest's own module (the one the logging program Tulm loads as Stats.dll) and writes the "
    "Cabrillo log to send in. \"skolp LOG\" is \"skolp score LOG\".";

// AddImpliedCommand compares the first argument with these words, so each must equal a name given
// to add_subcommand; a word missing here would be tried as a log file name instead.
constexpr std::string_view kCommands[] = {"score", "report", "check"};

// "YYYY-MM-DD" as a date at midnight; invalid for anything else.
COleDateTime ParseDate(std::string_view text) {
  // Reads n characters from position at as a decimal number into value and returns false at the
  // first non-digit; the caller tests the length first, so every index stays inside text.
  const auto digits = [&text](std::size_t at, std::size_t n, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  // The size test runs first and short-circuits the rest, so "2024-1-05" (9 characters) is refused
  // before any index is read; "2024-01-05" gives year 2024, month 1, day 5.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, year) ||
      !digits(5, 2, month) || !digits(8, 2, day)) {
    // An invalid date, which ReadDates detects through GetStatus.
    return COleDateTime(0.0, COleDateTime::invalid);
  }
  return COleDateTime::FromParts(year, month, day);
}

// Prints to standard error and returns the usage exit code, so callers can write return
// UsageError(...) or, as ReadDates does, drop the result and return their own failure.
int UsageError(const std::string& message) {
  std::cerr << "skolp: " << message << "\nRun with --help for more information.\n";
  return kExitUsageError;
}

// The width of the terminal on standard output, or 0 when standard output is not a terminal, the
// ioctl fails, or on Windows; main passes it to HelpWidth together with COLUMNS.
std::size_t TerminalWidth() {
#ifndef _WIN32
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) return size.ws_col;
#endif
  return 0;
}

// Joins the keys of HeaderOverrideKeys with ", ", the first without a separator: keys A, B and C
// give "A, B, C".
std::string KeyList() {
  std::string list;
  for (const std::string& key : HeaderOverrideKeys()) list += (list.empty() ? "" : ", ") + key;
  return list;
}

// "skolp LOG" is "skolp score LOG": a first argument that is no command and names an existing
// file is a log. Any other first word that is no option is refused here, by name.
std::optional<int> AddImpliedCommand(std::vector<std::string>& args) {
  // args still holds the program name at index 0, so fewer than two entries means no argument at
  // all; a bare "skolp" gets this error, not the help.
  if (args.size() < 2) return UsageError("no log given: \"skolp LOG\" scores the log LOG");
  // Options such as --help or --version, and an empty argument, go to CLI11 unchanged.
  if (args[1].empty() || args[1][0] == '-') return std::nullopt;
  if (std::find(std::begin(kCommands), std::end(kCommands), args[1]) != std::end(kCommands)) {
    return std::nullopt;
  }
  // The error_code overload keeps is_regular_file from throwing; on an error it returns false, and
  // the word is refused as an unknown command.
  std::error_code error;
  if (std::filesystem::is_regular_file(PathFromUtf8(args[1]), error)) {
    // "skolp log.adi" becomes "skolp score log.adi", which the parser then reads like any score
    // call; a file named like a command is still taken as the command, since that test comes
    // first.
    args.insert(args.begin() + 1, "score");
    return std::nullopt;
  }
  return UsageError("unknown command '" + args[1] +
                    "' (and no log file of that name); the commands are score, report and "
                    "check, or give a log: skolp LOG");
}

// Reads --start and --end of `command` into `start` and `end`; false, with the usage error
// told, when one is not a date.
bool ReadDates(const CLI::App& command, const std::string& startText, const std::string& endText,
               std::optional<COleDateTime>& start, std::optional<COleDateTime>& end) {
  // Each tuple pairs the text bound to an option, the optional to fill and the option's name, used
  // for count and the message, so both dates go through the same steps.
  for (const auto& [text, date, option] :
       {std::tuple{&startText, &start, "--start"}, {&endText, &end, "--end"}}) {
    // An option that was not given leaves its optional empty rather than having the empty default
    // text parsed.
    if (command.count(option) == 0) continue;
    *date = ParseDate(*text);
    // value() cannot throw here, because date was just assigned.
    if (date->value().GetStatus() != COleDateTime::valid) {
      UsageError(std::string(option) + " " + *text + ": not a date YYYY-MM-DD");
      return false;
    }
  }
  return true;
}

// skolp score: a log scored as an export run, the Cabrillo log written.
struct ScoreCommand {
  // Set by AddScoreCommand and used by RunScoreCommand for option counts, so Add must run before
  // parsing and before Run.
  CLI::App* app = nullptr;
  ScoreOptions options;
  // Parsed into these strings and copied into options only when given, so options keeps its own
  // defaults otherwise; start and end become dates in ReadDates.
  std::string name, start, end;
  // The raw KEY=VALUE texts, which RunScoreCommand checks and turns into header overrides.
  std::vector<std::string> sets;
  bool cabrillo = false;
};

// Registers the score subcommand on app and binds each option to a field of c, so c must outlive
// the parse and the run.
void AddScoreCommand(CLI::App& app, ScoreCommand& c) {
  c.app = app.add_subcommand(
      "score", "score a log and write the Cabrillo log to send in (skolp score --help)");
  c.app->footer(
      "Score LOG (ADIF or Cabrillo, told by its content): print the module's summary report, "
      "write the Cabrillo log <CALL>.cbr, err.txt (the refused QSOs) and Plugins/SKOLP-NY.ini "
      "(the module's settings) into the output folder, and warn about what a sponsor will not "
      "count. Exit status: 0 the log is ready to send in; 1 look at the messages first: a file "
      "or a record that cannot be read (the rest is still scored), a log without QSOs, a file "
      "skolp would have replaced, a Cabrillo log not written, or a warning that needs you (QSOs "
      "outside the contest's dates, another contest's CONTEST_ID, no RTTY QSO); 2 a usage "
      "error.");
  c.app->add_option("LOG", c.options.log, "the log to score (.adi, .cbr)")->required();
  c.app
      ->add_option("--call", c.options.call,
                   "the own call sign, which names the Cabrillo file: letters, digits and \"/\" "
                   "between them (default: STATION_CALLSIGN, else OPERATOR, of the log)")
      ->type_name("CALL");
  c.app
      ->add_option("--name", c.name,
                   "the operator name sent in every exchange, when the settings hold none "
                   "(default: MY_NAME of the log)")
      ->type_name("NAME");
  c.app
      ->add_option("-o,--out", c.options.outDir,
                   "the folder for the module's files, made when missing (default: LOG-NAME.skolp "
                   "beside the log, LOG-NAME being the log's file name without its extension)")
      ->type_name("DIR");
  c.app->add_flag("--force", c.options.force,
                  "replace a Cabrillo log, err.txt or SKOLP-NY.ini in the output folder that "
                  "skolp did not write there (otherwise skolp stops and writes nothing)");
  // Kept so that --cabrillo can declare that it excludes --live: giving both is a parse error.
  CLI::Option* live =
      c.app->add_flag("--live", c.options.live,
                      "a live run as during the contest: the report ends with the QSO and point "
                      "rates, and no Cabrillo log is written");
  c.app
      ->add_flag("--cabrillo", c.cabrillo,
                 "accepted for older scripts; the Cabrillo log is written unless --live")
      ->excludes(live);
  // capture_default_str shows in the help the country file that main stored in options before it
  // called AddScoreCommand.
  c.app
      ->add_option("--cty", c.options.countryFile,
                   "the country file cty.dat (a cty.csv beside it maps WAE-only entities to "
                   "their DXCC entity)")
      ->type_name("FILE")
      ->capture_default_str();
  // With take_all every value of every --set is kept in c.sets, in the order given.
  c.app
      ->add_option("--set", c.sets,
                   "a Cabrillo header value, as typed into the module's header dialog: KEY is a "
                   "header tag (NAME, ADDRESS, ADDRESS-CITY, ADDRESS-STATE-PROVINCE, "
                   "ADDRESS-POSTALCODE, ADDRESS-COUNTRY, EMAIL, CLUB, SOAPBOX, OPERATORS, "
                   "CALLSIGN, CATEGORY-OPERATOR, CATEGORY-ASSISTED, CATEGORY-BAND, "
                   "CATEGORY-MODE, CATEGORY-POWER, CATEGORY-STATION, CATEGORY-TRANSMITTER, "
                   "CATEGORY-OVERLAY, LOCATION) or its settings key (Address_City, ...); a "
                   "category takes a value of its Cabrillo list; repeatable")
      ->type_name("KEY=VALUE")
      ->take_all();
  c.app
      ->add_option("--start", c.start,
                   "the contest's first day, YYYY-MM-DD (default: the date of the first QSO); "
                   "QSOs before it are named")
      ->type_name("DATE");
  c.app
      ->add_option("--end", c.end,
                   "the contest's last day, YYYY-MM-DD (default: the date of the last QSO); "
                   "QSOs after it are named")
      ->type_name("DATE");
  c.app->add_flag("-q,--quiet", c.options.quiet,
                  "errors only: no summary, no notes, only the warnings that need you");
}

// Checks the options that CLI11 cannot check, in order, so a usage error returns before RunScore
// is ever called.
int RunScoreCommand(ScoreCommand& c) {
  // count, not emptiness, decides, so an explicit empty --name still replaces the default name.
  if (c.app->count("--name") > 0) c.options.name = c.name;
  if (c.app->count("--call") > 0) {
    const std::string problem = CallSignProblem(c.options.call);
    if (!problem.empty())
      return UsageError("--call \"" + c.options.call + "\": the call " + problem);
  }
  for (const std::string& set : c.sets) {
    // The split is at the first '=', so the value may hold '=' itself: "EMAIL=a=b" gives key EMAIL
    // and value "a=b".
    const std::size_t equals = set.find('=');
    if (equals == std::string::npos) return UsageError("--set " + set + ": not KEY=VALUE");
    const std::string_view key = std::string_view(set).substr(0, equals);
    std::optional<HeaderOverride> value =
        HeaderOverrideFor(key, std::string_view(set).substr(equals + 1));
    if (!value) {
      return UsageError("--set " + set + ": unknown key " + std::string(key) + "; the keys are " +
                        KeyList());
    }
    // An empty problem text means the value is accepted; otherwise the text follows "--set
    // KEY=VALUE: " in the message.
    const std::string problem = HeaderValueProblem(*value);
    if (!problem.empty()) return UsageError("--set " + set + ": " + problem);
    // Overrides are appended in command-line order.
    c.options.header.push_back(std::move(*value));
  }
  if (!ReadDates(*c.app, c.start, c.end, c.options.start, c.options.end)) {
    return kExitUsageError;
  }
  // Reached only when every check passed; RunScore's result becomes the process exit status.
  return RunScore(c.options, std::cout, std::cerr);
}

// skolp report: the analysis page of one log.
struct ReportCommand {
  CLI::App* app = nullptr;
  ReportOptions options;
  // As in ScoreCommand, these texts are copied into options only for the options that were given.
  std::string name, start, end, out, json;
};

void AddReportCommand(CLI::App& app, ReportCommand& c) {
  c.app = app.add_subcommand("report", "write the analysis page of a log (skolp report --help)");
  c.app->footer(
      "Analyse LOG: write one HTML page (report.html, charts included, opens offline) with the "
      "module's result, the rate sheet and graph, off-times, band changes, the multipliers and "
      "the call areas still missing, and what the module refused. Exit status as score's.");
  c.app->add_option("LOG", c.options.log, "the ADIF or Cabrillo log to analyse")->required();
  c.app->add_option("-o,--out", c.out,
                    "the folder for report.html, made when missing (default: LOG-NAME.skolp "
                    "beside the log)");
  c.app->add_option("--json", c.json, "also write the page's figures as JSON to this file");
  c.app
      ->add_option("--off-time", c.options.offTimeMinutes,
                   "the shortest gap between two QSOs that counts as an off-time, in minutes")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  c.app->add_option("--call", c.options.call,
                    "the own call sign (default: STATION_CALLSIGN, else OPERATOR, of the log)");
  c.app->add_option("--name", c.name,
                    "the operator name sent in every exchange (default: MY_NAME of the log)");
  c.app->add_option("--cty", c.options.countryFile, "the country file cty.dat")
      ->capture_default_str();
  c.app->add_option("--start", c.start, "the contest's first day, YYYY-MM-DD");
  c.app->add_option("--end", c.end, "the contest's last day, YYYY-MM-DD");
  c.app->add_flag("-q,--quiet", c.options.quiet, "no summary on standard error");
}

int RunReportCommand(ReportCommand& c) {
  if (c.app->count("--name") > 0) c.options.name = c.name;
  if (c.app->count("--out") > 0) c.options.outDir = c.out;
  if (c.app->count("--json") > 0) c.options.json = c.json;
  if (!ReadDates(*c.app, c.start, c.end, c.options.start, c.options.end)) {
    return kExitUsageError;
  }
  // RunReport gets only the error stream; the page itself goes to files.
  return RunReport(c.options, std::cerr);
}

// skolp check: the committee's cross-check of all submitted logs.
struct CheckCommand {
  CLI::App* app = nullptr;
  CheckCommandOptions options;
  // Starts as "count"; the IsMember check in AddCheckCommand limits it to count or drop.
  std::string uniques = "count";
};

void AddCheckCommand(CLI::App& app, CheckCommand& c) {
  c.app = app.add_subcommand("check",
                             "cross-check all submitted logs of a contest (skolp check --help)");
  c.app->footer(
      "Check every Cabrillo log in LOGDIR against the others, as the contest committee does: "
      "each QSO line gets a verdict (OK, NIL, BUSTED_CALL, BUSTED_EXCHANGE, NO_LOG, UNIQUE, "
      "DUPE, INVALID) with its evidence, each log a checked score from the contest's own "
      "module. Writes into DIR: results.txt, results.csv and results.html (the checked "
      "scores), qsos.csv (every QSO line), ubn/CALL.txt (each entrant's report of what was "
      "removed and why, and who miscopied the entrant) and problems.txt (the lines that "
      "could not be read). Exit status: 0 done, 1 a file or folder that cannot be read or "
      "written, 2 a usage error.");
  c.app->add_option("LOGDIR", c.options.logDir, "the folder of submitted logs")->required();
  c.app
      ->add_option("-o,--out", c.options.outDir,
                   "the folder for the results, made when "
                   "missing; results of an earlier check there are replaced")
      ->type_name("DIR")
      ->required();
  c.app->add_option("--cty", c.options.countryFile, "the country file cty.dat")
      ->type_name("FILE")
      ->capture_default_str();
  c.app
      ->add_option("--window", c.options.windowMinutes,
                   "minutes two logs' times of one QSO may differ once each log's clock offset "
                   "is taken off")
      ->type_name("MIN")
      ->check(CLI::Range(0, 120))
      ->capture_default_str();
  c.app
      ->add_option("--penalty", c.options.penalty,
                   "QSOs taken off a score for each NIL and BUSTED_CALL")
      ->type_name("K")
      ->check(CLI::Range(0, 100))
      ->capture_default_str();
  c.app->add_option("--uniques", c.uniques, "whether UNIQUE QSOs count")
      ->check(CLI::IsMember({"count", "drop"}))
      ->capture_default_str();
  c.app->add_flag("-q,--quiet", c.options.quiet, "errors and the problems with the logs only");
}

int RunCheckCommand(CheckCommand& c) {
  // Only "drop" turns UNIQUE QSOs off; CLI11 refuses any other value before this runs.
  c.options.dropUniques = c.uniques == "drop";
  return RunCheck(c.options, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Kept in scope for the whole run; args is copied from argv only after it is built.
  const CUtf8CommandLine utf8Arguments(argc, argv);
  // Unties the C++ streams from C stdio, so output must go through std::cout and std::cerr alone
  // or the two could interleave out of order.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv, argv + argc);
  // A set optional means the arguments were refused, and its value is the exit status; otherwise
  // args may now have "score" after the program name.
  if (const std::optional<int> refused = AddImpliedCommand(args)) return *refused;

  CLI::App app(kDescription, "skolp");
  // With Windows-style options off, a path such as /tmp/log.adi stays a positional argument
  // instead of being read as an option.
  app.allow_windows_style_options(false);
  // Exactly one subcommand is required; AddImpliedCommand has already supplied score when only a
  // log was named.
  app.require_subcommand(1, 1);
  app.set_version_flag("--version", "skolp " SKOLP_VERSION);
  // The width of the column of option names in CLI11's help.
  app.get_formatter()->column_width(26);

  // Computed once and stored as the default in all three option sets before the Add functions run,
  // so that capture_default_str can show it in the help.
  const std::string countryFile = DefaultCountryFile(argc > 0 ? argv[0] : nullptr);
  ScoreCommand score;
  score.options.countryFile = countryFile;
  AddScoreCommand(app, score);
  CheckCommand check;
  check.options.countryFile = countryFile;
  AddCheckCommand(app, check);
  ReportCommand report;
  report.options.countryFile = countryFile;
  AddReportCommand(app, report);

  try {
    // CLI11's vector overload of parse takes the arguments in reverse order and without the
    // program name; rend() - 1 drops args[0], and AddImpliedCommand ensured at least two entries.
    std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << WrapHelp(app.help(), HelpWidth(std::getenv("COLUMNS"), TerminalWidth()));
    return kExitSuccess;
  } catch (const CLI::ParseError& e) {
    // app.exit prints CLI11's message for e and returns its exit code; 0, as for --version, maps
    // to success, and anything else to the usage error.
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsageError;
  }
  // Exactly one subcommand was parsed, so when neither check nor report was, it was score.
  if (check.app->parsed()) return RunCheckCommand(check);
  if (report.app->parsed()) return RunReportCommand(report);
  return RunScoreCommand(score);
}
