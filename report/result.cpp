#include "report/result.h"

#include "platform/module_lock.h"
#include "report/band_order.h"
#include "report/result_text.h"
#include "report/score.h"

namespace {

// The tallies of the QSO list, with the worked-multiplier lists published. The lists replaced
// come back in the sheet and are freed by the caller, outside the lock.
ScoreSheet TallyAndPublish(CContest& contest, bool live) {
  ScoreOptions options;
  options.rates = live;
  const ModuleLockGuard lock(g_moduleLock);
  ScoreSheet sheet = TallyScore(contest.g_qsoList, contest.g_bandList, options);
  for (int k = 0; k < kContestBandCount; ++k) {
    if (sheet.multipliers[k]) contest.g_bandMultipliers[k].swap(*sheet.multipliers[k]);
  }
  return sheet;
}

}  // namespace

int32_t AppendResultText(CContest& contest, std::string& text) {
  const bool live = contest.g_exportFlag == 0;
  AppendHeader(text, contest.g_startText, contest.g_endText, contest.g_contestant);
  // The band list is the host thread's alone; the rows follow its new order.
  SortBandList(contest.g_bandList);
  const ScoreSheet sheet = TallyAndPublish(contest, live);
  for (const BandRow& row : sheet.rows) AppendBandRow(text, row);
  AppendTotalRow(text, sheet.totalQsos, sheet.totals);
  if (live && sheet.totalQsos > 0) AppendRatesBlock(text, sheet.rates);
  AppendScoreLine(text, sheet.totals, sheet.score);
  return sheet.score;
}
