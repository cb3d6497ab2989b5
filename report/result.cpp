// GetResult0: the score and summary report, and what the same call publishes: the
// claimed score (module-wide and in the settings file), the worked-multiplier lists of the
// Multiplier window, in an export run the Cabrillo log and its message box, and last the host
// link's chance to send its mode commands.
//
// Locking: the tallies are made under the module lock, in one pass over the QSO list, and the
// new worked-multiplier lists are swapped in before it is released, so the window's thread
// sees either the old lists or the new ones. Everything that may block or call out (the
// settings file, the Cabrillo writer, the message box, COM) runs after the lock is released.
#include "report/result.h"

#include <cstddef>
#include <string>
#include <utility>

#include "cabrillo/cabrillo_record.h"
#include "cabrillo/cabrillo_writer.h"
#include "engine/tables.h"
#include "frame/entry_points.h"
#include "frame/host_link.h"
#include "frame/seams.h"
#include "frame/settings.h"
#include "platform/module_lock.h"
#include "report/band_order.h"
#include "report/result_text.h"
#include "report/score.h"

int32_t g_claimedScore = 0;
std::string g_resultText;

namespace {

constexpr char kOutputTitle[] = "Output";
constexpr unsigned int kOutputFlags = 0x40;  // MB_ICONINFORMATION | MB_OK
constexpr int kExportDone = -1;

// The tallies of the QSO list, with the worked-multiplier lists published. The lists replaced
// come back in the sheet and are freed by the caller, outside the lock.
ScoreSheet TallyAndPublish(bool live) {
  ScoreOptions options;
  options.rates = live;
  const ModuleLockGuard lock(g_moduleLock);
  ScoreSheet sheet = TallyScore(g_qsoList, g_bandList, options);
  for (int k = 0; k < kContestBandCount; ++k) {
    if (sheet.multipliers[k]) g_bandMultipliers[k].swap(*sheet.multipliers[k]);
  }
  return sheet;
}

// The export run: one Cabrillo QSO line per record, in list order, counted in a row or not;
// the file; and the message box announcing it. Returns when the operator has closed the box.
//
// The list is read without the module lock: only the host's thread changes it (AddData0,
// RemoveData0 and ResetStats0 run there, as this call does), and the window thread only reads
// it, so nothing can change it under this loop.
void ExportCabrillo() {
  static constexpr std::string_view kRtty = "RTTY", kRttyMode = "RY", kOtherMode = "??";
  // The lines go to the file in pieces of about 64 KB, the stream's buffer.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  CabrilloFileWriter file;
  if (file.Good()) {
    g_qsoList.ForEach([&file](const CInfo& r) {
      AddCabrilloQsoLine(r.m_call, r.m_freqKHz, r.m_mode == kRtty ? kRttyMode : kOtherMode,
                         r.m_time, r.m_exchSent, r.m_exchRcvd);
      if (g_cabrilloRecord.QsoLines.size() >= kPiece) file.WriteQsoLines();
    });
  }
  const std::string announcement = file.Finish();
  GetSeams().ui->ShowMessage(announcement, kOutputTitle, kOutputFlags);
}

}  // namespace

extern "C" const char* SKOLP_CDECL GetResult0(int* exported) {
  g_resultText.clear();
  // An exception (only exhausted memory can throw here) must not reach the host: the text
  // built so far is returned.
  try {
    const bool live = g_exportFlag == 0;
    AppendHeader(g_resultText, g_startText, g_endText, g_contestant);
    // The band list is the host thread's alone; the rows follow its new order.
    SortBandList(g_bandList);
    // The reference time, the band rows, the worked-multiplier lists and the rates.
    const ScoreSheet sheet = TallyAndPublish(live);
    for (const BandRow& row : sheet.rows) AppendBandRow(g_resultText, row);
    AppendTotalRow(g_resultText, sheet.totalQsos, sheet.totals);
    if (live && sheet.totalQsos > 0) AppendRatesBlock(g_resultText, sheet.rates);

    g_claimedScore = sheet.score;
    WriteSettingInt(kKeyClaimed, g_claimedScore);  // a failed write is ignored
    AppendScoreLine(g_resultText, sheet.totals, g_claimedScore);

    if (!live) {
      ExportCabrillo();
      if (exported != nullptr) *exported = kExportDone;
    }
    if (g_bHostModeSent == 0) SendHostModeCommands();
  } catch (...) {
  }
  return g_resultText.c_str();
}
