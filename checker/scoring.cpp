/*
 * Scores one checked log by replaying the lines that count into a fresh contest engine and then
 * taking off the penalty. ScoreCheckedLog walks the log's lines and counts NIL and BUSTED_CALL
 * lines as penalized. For each line that Counts accepts, it builds a QsoFields record (RTTY, 599
 * both ways, serials padded to three figures, band from kCheckBands) and adds it to the engine.
 * The engine runs on NoFiles, which returns defaults and writes nothing. TallyScore then gives the
 * points and per-band multipliers, and the penalty comes off the points before they are
 * multiplied.
 */
#include "checker/scoring.h"

#include <numeric>
#include <string>

#include "engine/contest.h"
#include "platform/env.h"
#include "platform/module_lock.h"
#include "report/score.h"

namespace {

// The engine lists refused QSOs in "err.txt"; a checked QSO is never refused, and the check
// writes no file of the engine's: this system has no files.
class NoFiles final : public Env, ProfileStore {
 public:
  ProfileStore& Settings() override { return *this; }
  std::FILE* OpenForWriting(const std::string&, bool) override { return nullptr; }
  bool WriteFile(const std::string&, std::string_view, bool) override { return false; }
  bool FileExists(const std::string&) override { return true; }
  std::vector<std::string> ExecutablesInCurrentDirectory() override { return {}; }
  std::optional<FileVersion> ReadFileVersion(const std::string&) override { return {}; }
  LeadBytePredicate LeadBytes() override {
    return [](unsigned char) { return false; };
  }
  // Every setting the engine reads comes back as the caller's default, so the engine runs on its
  // defaults.
  std::string Read(std::string_view, std::string_view, std::string_view defaultValue,
                   std::string_view) override {
    return std::string(defaultValue);
  }
  bool Write(std::string_view, std::string_view, std::string_view, std::string_view) override {
    return false;
  }
};

COleDateTime TimeOf(const QsoLine& line) {
  // Days from the OLE date's epoch to 1 January 1970, so minute 90 becomes 25569.0625, which is
  // 01:30 on that day.
  constexpr double kDaysTo1970 = 25569.0;
  return COleDateTime(kDaysTo1970 + line.minute / 1440.0);
}

std::string SerialText(std::uint32_t serial) {
  std::string text = std::to_string(serial);
  // Pads to three figures: 7 gives "007", and 1234 stays as it is.
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

}  // namespace

bool Counts(Verdict verdict, const ScoringRules& rules) {
  return verdict == Verdict::kOk || verdict == Verdict::kNoLog ||
         (verdict == Verdict::kUnique && !rules.dropUniques);
}

CheckedScore ScoreCheckedLog(const ContestLogs& contest, const CrossCheck& check, std::uint32_t log,
                             const ScoringRules& rules) {
  NoFiles noFiles;
  CContest engine(noFiles);
  const SubmittedLog& submitted = contest.logs[log];
  const std::string& ownCall = contest.calls.Get(submitted.call);
  engine.Reset({0, ownCall, COleDateTime(), COleDateTime()});

  static const CallClass kUnclassified;
  CheckedScore score;
  for (std::uint32_t i = submitted.first; i < submitted.first + submitted.count; ++i) {
    const Verdict verdict = check.lines[i].verdict;
    // Counted before the Counts test, since these verdicts never count yet still cost the penalty.
    if (verdict == Verdict::kNil || verdict == Verdict::kBustedCall) ++score.penalized;
    if (!Counts(verdict, rules)) continue;
    ++score.counted;
    const QsoLine& line = contest.lines[i];
    // A worked call beyond the class table gets a default-constructed class.
    const CallClass& cls =
        line.worked < contest.classes.size() ? contest.classes[line.worked] : kUnclassified;
    const std::string numberSent = SerialText(line.sentSerial);
    std::string exchRcvd = SerialText(line.rcvdSerial);
    if (line.rcvdName != 0) exchRcvd += " " + contest.names.Get(line.rcvdName);
    QsoFields qso;
    qso.ownCall = ownCall;
    qso.call = contest.calls.Get(line.worked);
    qso.time = TimeOf(line);
    qso.mode = "RTTY";
    qso.rstSent = "599";
    qso.rstRcvd = "599";
    qso.numberSent = numberSent;
    qso.exchRcvd = exchRcvd;
    qso.areaSource = cls.areaSource;
    qso.prefix = cls.prefix;
    qso.continent = cls.continent;
    qso.band = kCheckBands[line.band];
    engine.AddQso(qso, contest.names.Get(line.sentName));
  }

  ScoreSheet sheet;
  {
    const ModuleLockGuard lock(g_moduleLock);
    sheet = TallyScore(engine.g_qsoList, engine.g_bandList, {});
  }
  score.multipliers = std::accumulate(sheet.totals.multipliers.begin(),
                                      sheet.totals.multipliers.end(), std::int64_t{0});
  // With 5 points, 2 penalized lines and penalty 1, points are 3 and the score is 3 × 5 = 15; a
  // penalty of 3 makes points −1 and the score 0.
  const std::int64_t points = sheet.totals.points - rules.penalty * score.penalized;
  score.score = points > 0 ? points * score.multipliers : 0;
  return score;
}
