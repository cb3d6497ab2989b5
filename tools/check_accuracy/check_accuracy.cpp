// skolp_check_accuracy: how well the log checker tells the truth of a simulated contest.
//
//   skolp_check_accuracy CONTEST COUNTRY-FILE [--window MIN]
//
// CONTEST is a folder that skolp_contest_sim wrote: logs/ and truth.csv (log, line, verdict,
// correct, ambiguous, errors). The logs are read and checked as `skolp check` reads and checks
// them; every QSO line's verdict is held against the truth. Prints, as Markdown, the confusion
// matrix of the lines whose truth can be told from the logs, and the figures the checker must
// reach; exits 1 when one is missed:
// - the true verdict (and the right call or exchange where one was miscopied) for at least
//   99.8 % of the lines whose truth is not ambiguous;
// - never NIL for a QSO that both stations logged correctly;
// - the right call for at least 98 % of its BUSTED_CALL lines;
// - every verdict that truly occurs at least 20 times given on at least 90 % of those lines;
// - for at least 99 % of the scored logs, a score within 0.5 % of the true score: the score of
//   the true verdicts, counted by the same engine.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checker/check_reports.h"
#include "checker/cross_check.h"
#include "checker/scoring.h"
#include "cli/contest_folder.h"
#include "cli/country_file.h"

namespace {

struct TruthRow {
  Verdict verdict = Verdict::kInvalid;
  std::string correct;
  bool ambiguous = false;
  bool errorFree = false;  // no error was made on this QSO, by either side
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

bool VerdictOf(const std::string& name, Verdict& verdict) {
  for (int v = 0; v < kVerdictCount; ++v) {
    if (VerdictName(static_cast<Verdict>(v)) == name) {
      verdict = static_cast<Verdict>(v);
      return true;
    }
  }
  return false;
}

// "007 ANNA" and "7 anna" are the same exchange; a call is compared as it is.
std::string Normalized(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string word;
  for (bool first = true; in >> word; first = false) {
    if (!out.empty()) out += ' ';
    if (first && word.find_first_not_of("0123456789") == std::string::npos) {
      word = std::to_string(std::stoul(word));
    }
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += word;
  }
  return out;
}

std::string Percent(double part, double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f %%", whole == 0 ? 100.0 : 100.0 * part / whole);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: skolp_check_accuracy CONTEST COUNTRY-FILE [--window MIN]\n";
    return 2;
  }
  const std::string contest = argv[1];
  CheckOptions options;
  if (argc == 5 && std::string(argv[3]) == "--window") options.windowMinutes = std::atoi(argv[4]);

  std::string error;
  const std::optional<CCountryFile> countries = CCountryFile::Load(argv[2], error);
  if (!countries) {
    std::cerr << "skolp_check_accuracy: " << error << '\n';
    return 2;
  }
  ContestFolder folder;
  if (!ReadContestFolder(contest + "/logs", *countries, folder, error)) {
    std::cerr << "skolp_check_accuracy: " << error << '\n';
    return 2;
  }
  const CrossCheck check = CheckContest(folder.logs, options);

  // The truth of every line, by its log's call and its line number.
  std::map<std::pair<std::string, std::uint32_t>, TruthRow> truth;
  std::ifstream in(contest + "/truth.csv");
  std::string text;
  std::getline(in, text);  // the header
  while (std::getline(in, text)) {
    const std::vector<std::string> f = SplitCsv(text);
    TruthRow row;
    if (f.size() < 6 || !VerdictOf(f[2], row.verdict)) {
      std::cerr << "skolp_check_accuracy: truth.csv: cannot read " << text << '\n';
      return 2;
    }
    row.correct = f[3];
    row.ambiguous = f[4] == "1";
    row.errorFree = f[5].empty();
    truth[{f[0], static_cast<std::uint32_t>(std::stoul(f[1]))}] = row;
  }

  CheckedContest checked{folder.logs, check, {}, {}};
  CrossCheck trueCheck = check;  // the true verdicts, for the true scores
  std::array<std::array<std::size_t, kVerdictCount>, kVerdictCount> matrix{};
  std::size_t told = 0, right = 0, missing = 0, nilForGood = 0, busted = 0, bustedRight = 0;
  for (std::uint32_t i = 0; i < folder.logs.lines.size(); ++i) {
    const QsoLine& line = folder.logs.lines[i];
    const auto t = truth.find({folder.logs.calls.Get(folder.logs.logs[line.log].call), line.line});
    if (t == truth.end()) {
      ++missing;
      continue;
    }
    const TruthRow& row = t->second;
    const Verdict got = check.lines[i].verdict;
    trueCheck.lines[i].verdict = row.verdict;
    if (row.verdict == Verdict::kOk && row.errorFree && got == Verdict::kNil) ++nilForGood;
    if (row.ambiguous) continue;
    ++told;
    ++matrix[static_cast<int>(row.verdict)][static_cast<int>(got)];
    const bool correct =
        row.correct.empty() || Normalized(row.correct) == Normalized(CorrectValue(checked, i));
    if (got == row.verdict && correct) ++right;
    if (row.verdict == Verdict::kBustedCall && got == Verdict::kBustedCall) {
      ++busted;
      bustedRight += correct ? 1 : 0;
    }
  }

  std::size_t scored = 0, scoredClose = 0;
  for (std::uint32_t log = 0; log < folder.logs.logs.size(); ++log) {
    if (folder.logs.logs[log].checkLog) continue;
    const CheckedScore got = ScoreCheckedLog(folder.logs, check, log, {});
    const CheckedScore want = ScoreCheckedLog(folder.logs, trueCheck, log, {});
    ++scored;
    const double difference = static_cast<double>(got.score - want.score);
    if (std::abs(difference) <= 0.005 * static_cast<double>(want.score)) ++scoredClose;
  }

  bool met = missing == 0 && truth.size() == folder.logs.lines.size();
  std::cout << "Logs: " << folder.logs.logs.size() << ", QSO lines: " << folder.logs.lines.size()
            << ", of them not ambiguous: " << told << "\n\n| true \\ given |";
  for (int v = 0; v < kVerdictCount; ++v) std::cout << ' ' << VerdictName(Verdict(v)) << " |";
  std::cout << " recall |\n|---|";
  for (int v = 0; v <= kVerdictCount; ++v) std::cout << "---:|";
  std::cout << '\n';
  for (int t = 0; t < kVerdictCount; ++t) {
    std::size_t all = 0;
    for (std::size_t n : matrix[t]) all += n;
    std::cout << "| " << VerdictName(Verdict(t)) << " |";
    for (int g = 0; g < kVerdictCount; ++g) std::cout << ' ' << matrix[t][g] << " |";
    std::cout << ' ' << (all == 0 ? std::string("-") : Percent(matrix[t][t], all)) << " |\n";
    if (all >= 20 && matrix[t][t] < 0.9 * all) met = false;
  }
  const auto line = [&](const std::string& what, const std::string& figure, bool ok) {
    std::cout << "- " << what << ": " << figure << (ok ? "" : "  (MISSED)") << '\n';
    met = met && ok;
  };
  std::cout << '\n';
  line("true verdict and value, lines not ambiguous (at least 99.8 %)", Percent(right, told),
       right >= 0.998 * told);
  line("NIL for a QSO both stations logged correctly (none)", std::to_string(nilForGood),
       nilForGood == 0);
  line("the right call of the BUSTED_CALL lines (at least 98 %)", Percent(bustedRight, busted),
       bustedRight >= 0.98 * busted);
  line("logs scored within 0.5 % of the true score (at least 99 %)",
       Percent(scoredClose, scored) + " of " + std::to_string(scored),
       scoredClose >= 0.99 * scored);
  if (missing > 0) std::cout << "- lines without a truth row: " << missing << "  (MISSED)\n";
  return met ? 0 : 1;
}
