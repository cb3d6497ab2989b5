// skolp_contest_sim: writes a simulated contest (Cabrillo logs and their truth) for testing and
// timing the log checker. See contest_write.h for what it writes.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "tools/contest_sim/contest_generate.h"
#include "tools/contest_sim/contest_write.h"

// Parses the options, generates the contest, writes it and prints a one-line summary; exits 1 with
// the writer's reason when writing fails.
int main(int argc, char** argv) {
  contest_sim::Options options;
  std::string out;
  bool replace = false;
  double error_scale = 1.0;
  CLI::App app{
      "Writes a simulated contest: the stations' Cabrillo logs and the true verdict of "
      "every QSO line."};
  // Fewer than two stations is rejected at parse time.
  app.add_option("--stations", options.stations, "active stations")
      ->required()
      ->check(CLI::Range(2, 1000000));
  app.add_option("--seed", options.seed, "seed; the same seed gives the same contest")->required();
  app.add_option("--out", out, "folder to write into (logs/, truth.csv, ...)")->required();
  app.add_option(
         "--qsos-per-station", options.qsos_per_station,
         "mean QSOs a station tries to make; fewer come about when few stations are on a band")
      ->capture_default_str()
      ->check(CLI::Range(1, 100000));
  app.add_option("--hours", options.hours, "length of the contest")
      ->capture_default_str()
      ->check(CLI::Range(1, 48));
  app.add_flag("--replace", replace, "replace a contest already in the folder");
  app.add_option("--error-scale", error_scale,
                 "multiply every error rate below (applied after them)")
      ->check(CLI::Range(0.0, 100.0));
  // Registers one error-rate option with its default shown in help and its value limited to 0 to
  // 1.
  auto rate = [&](const char* name, double& value, const char* what) {
    app.add_option(name, value, what)->capture_default_str()->check(CLI::Range(0.0, 1.0));
  };
  rate("--no-log-share", options.no_log_share, "share of stations that send no log");
  rate("--check-log-share", options.check_log_share, "share of the logs that are check logs");
  rate("--offset-share", options.offset_share, "share of clocks off by 1-10 minutes");
  rate("--hour-offset-share", options.hour_offset_share, "share of clocks off by one hour");
  rate("--x-qso-share", options.x_qso_share, "share of the logs with X-QSO: lines");
  rate("--call-bust-rate", options.call_bust_rate, "lines with a miscopied call");
  rate("--serial-error-rate", options.serial_error_rate, "lines with a miscopied serial");
  rate("--name-error-rate", options.name_error_rate, "lines with a miscopied or missing name");
  rate("--unlogged-rate", options.unlogged_rate, "QSOs one side did not log");
  rate("--never-made-rate", options.never_made_rate, "lines for QSOs never made");
  rate("--dupe-rate", options.dupe_rate, "QSOs made again on the same band");
  rate("--late-rate", options.late_rate, "lines logged minutes late");
  rate("--invalid-rate", options.invalid_rate, "invalid QSOs and lines");
  // On a parse error or --help, this macro returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);
  // Scaling runs after parsing, so it multiplies defaults and given rates alike.
  options.ScaleErrorRates(error_scale);

  // Progress goes to stderr only for 2000 or more stations, leaving stdout to the summary line.
  std::ostream* progress = options.stations >= 2000 ? &std::cerr : nullptr;
  if (progress) *progress << "simulating " << options.stations << " stations\n";
  contest_sim::Contest contest = contest_sim::GenerateContest(options);
  size_t logs = 0, lines = 0;
  // lines sums the QSO lines of every station, whether it submits or not, while logs counts only
  // stations that submit.
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    logs += contest.stations[s].submits ? 1 : 0;
    lines += contest.logs[s].size();
  }
  if (progress) *progress << "writing " << logs << " logs\n";
  std::string error;
  if (!contest_sim::WriteContest(contest, out, replace, error, progress)) {
    std::cerr << "skolp_contest_sim: " << error << "\n";
    return 1;
  }
  std::cout << logs << " logs, " << lines << " QSO lines, " << contest.contacts.size()
            << " QSOs made, written to " << out << "\n";
  return 0;
}
