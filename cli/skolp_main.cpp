// skolp: the command line. Parses the arguments with CLI11 and hands the run to RunScore.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A run builds one large log in memory and frees nothing worth returning before it ends, while
// the module's tables grow by doubling: freed blocks are better kept for the next, larger
// ones than given back to the system and faulted in again page by page.
//
// The memory is also written once, in order, QSO by QSO, and each 4 KB page costs a fault when
// it is first written: about 12 000 faults for a 100 000-QSO log, a fifth of the run on a
// virtual machine. So the heap is taken from the system in one large piece up front (address
// space only, no memory yet), and the system is asked to back it with its 2 MB pages where it
// can (Linux's transparent huge pages): about 800 faults for the same log. Where it cannot (no
// such pages, a strict commit limit), the heap grows as usual.
//
// A 2 MB page is cleared in about 0.2 ms where the memory is at hand. A virtual machine may have
// handed its idle memory back to its host, which then has to supply every 4 KB of such a page
// again: 4 to 5 ms for one, several times what 4 KB pages cost for the same memory. Right after
// another run the pages are mostly at hand, after a pause of a few seconds mostly not. So one
// large page is timed, and when it took that long the rest of the heap gets small pages. On
// such a machine a 100 000-QSO run in quick succession took 0.19 to 0.20 s so (0.22 s with
// small pages only), one after a pause 0.25 to 0.27 s (0.30 s with large pages only, 0.21 to
// 0.25 s with small pages only).
void PrepareHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  // Above the reserve below, so that freeing the probe keeps it.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#if defined(__linux__)
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  constexpr std::size_t kReserve = std::size_t{512} << 20;
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  // An allocation larger than the heap's free top makes malloc ask for kReserve more (through
  // a volatile pointer, or the compiler drops the pair).
  void* start = sbrk(0);
  void* volatile probe = std::malloc(kLargePage);
  std::free(probe);
  void* end = sbrk(0);
  const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(end) & ~(kLargePage - 1);
  if (start != reinterpret_cast<void*>(-1) && to > from &&
      madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) {
    // The third large page, which the heap soon uses and nothing has touched yet (the
    // reservation above wrote chunk headers at `start` and 2 MB after it): free heap memory,
    // still zero as calloc expects, so writing a zero faults it in and changes nothing.
    const std::uintptr_t timed = from + 2 * kLargePage;
    if (timed < to) {
      const auto begin = std::chrono::steady_clock::now();
      *reinterpret_cast<volatile char*>(timed) = 0;
      if (std::chrono::steady_clock::now() - begin > std::chrono::milliseconds(1)) {
        madvise(reinterpret_cast<void*>(from), timed - from, MADV_NOHUGEPAGE);
        madvise(reinterpret_cast<void*>(timed + kLargePage), to - timed - kLargePage,
                MADV_NOHUGEPAGE);
      }
    }
  }
#endif
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

int UsageError(const std::string& message) {
  std::cerr << "skolp: " << message << "\nRun with --help for more information.\n";
  return kExitUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareHeap();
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsageError;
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
  const int status = RunScore(options, std::cout, std::cerr);
  // The module's tables hold every QSO of the log; freeing them piece by piece at exit would
  // cost as much as building them, and the system takes the memory back at once. The module has
  // closed every file it wrote; only the streams still hold bytes.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}
