// The engine's part of starting a contest run: the dates and the own call taken over, the log
// emptied, and the Multiplier window's band rows rebuilt.
#include "engine/contest.h"
#include "engine/ubn_file.h"
#include "platform/module_lock.h"

void CContest::Reset(const ContestStart& start) {
  {
    const ModuleLockGuard lock(g_moduleLock);
    g_startText = start.start.Format("%d.%m");
    g_strContestYear = start.start.Format("%Y");
    g_endText = start.end.Format("%d.%m.%Y");
    g_qsoList.RemoveAll();
    g_contestant = start.ownCall;
    g_bandList.assign(kContestBands.begin(), kContestBands.end());
    for (int k = 0; k < kContestBandCount; ++k) {
      g_bandCallRows[k] = {g_bandList[k], "-", "-", "-", "-"};
    }
    g_bandList.clear();
  }
  g_exportFlag = start.exportFlag;
}

void CContest::StartUbnFile() { ::StartUbnFile(m_env); }
