#include "frame/module.h"

#include "cabrillo/cabrillo_header.h"
#include "cabrillo/cabrillo_writer.h"
#include "cabrillo/host_version.h"
#include "platform/settings.h"
#include "report/result.h"

namespace {

constexpr char kOutputTitle[] = "Output";
constexpr unsigned int kOutputFlags = 0x40;  // MB_ICONINFORMATION | MB_OK
constexpr int kExportDone = -1;

}  // namespace

void CModule::LoadOwnSettings() {
  ProfileStore& settings = m_platform.env.Settings();
  g_nUseMultiplier = ReadSettingInt(settings, kKeyMultiplier);
  g_strMyName = ReadSettingText(settings, kKeyMyName);
}

// The window starts at most every second reset: a reset that finds "Start" 0 starts it (when
// none runs) and stores 1, one that finds anything else stores 0.
void CModule::ToggleWindowStart() {
  ProfileStore& settings = m_platform.env.Settings();
  g_nStartToggle = ReadSettingInt(settings, kKeyStart);
  if (g_nStartToggle == 0) {
    if (!m_platform.window.IsOpen()) {
      m_platform.window.Start(m_contest);
      WriteSettingText(settings, kKeyStart, "1");
    }
  } else {
    WriteSettingText(settings, kKeyStart, "0");
  }
}

int CModule::Reset(const ResetArgs& args) {
  m_contest.Reset({args.exportFlag, args.ownCall, args.start, args.end});
  if (m_contest.g_exportFlag != 0) {
    EditCabrilloHeader(g_cabrilloRecord, m_contest.g_contestant, m_platform.env, m_platform.ui);
    WriteSettingText(m_platform.env.Settings(), kKeyStart, "1");
  }
  LoadOwnSettings();
  if (g_strMyName.empty()) g_strMyName = args.operatorName;
  if (g_nUseMultiplier == 0) return 1;
  ToggleWindowStart();
  m_contest.StartUbnFile();
  return 1;
}

CallAnswer CModule::CheckCall(const CallQuery& query) {
  CallAnswer answer = m_contest.CheckCall(query);
  if (answer.result != kBandMismatch && m_platform.window.IsOpen()) {
    m_platform.window.RearmTimer();
  }
  return answer;
}

// The list is read without the module lock: only the host's thread changes it, and the window
// thread only reads it, so nothing can change it while the file is written.
void CModule::ExportCabrillo() {
  const std::string announcement =
      WriteCabrilloFile(m_platform.env, g_cabrilloRecord, g_claimedScore,
                        HostVersionText(m_platform.env), m_contest.g_qsoList);
  m_platform.ui.ShowMessage(announcement, kOutputTitle, kOutputFlags);
}

// Does nothing while the Multiplier setting is on (the window then links to the host itself);
// otherwise connects, sends the two mode commands and remembers that when an interface was
// obtained, and always balances the connection's COM initialisation.
void CModule::SendHostModeCommands() {
  if (g_nUseMultiplier != 0) return;
  HostLink& link = m_platform.host;
  if (link.Connect()) {
    link.SendCommand("<MODE:RTTY>");
    link.SendCommand("<BAUDRATE:45.45>");
    g_bHostModeSent = 1;
  }
  link.Disconnect();
}

const std::string& CModule::GetResult(int* exported) {
  g_resultText.clear();
  g_claimedScore = AppendResultText(m_contest, g_resultText);
  WriteSettingInt(m_platform.env.Settings(), kKeyClaimed, g_claimedScore);  // failure ignored
  if (m_contest.g_exportFlag != 0) {
    ExportCabrillo();
    if (exported != nullptr) *exported = kExportDone;
  }
  if (g_bHostModeSent == 0) SendHostModeCommands();
  return g_resultText;
}

void CModule::Setup() {
  // Both values are reloaded even when the dialog is then closed without OK.
  LoadOwnSettings();
  int useMultiplier = g_nUseMultiplier;
  std::string name = g_strMyName;
  if (!m_platform.ui.RunSetupDialog(useMultiplier, name)) return;
  g_nUseMultiplier = useMultiplier;
  g_strMyName = name;
  ProfileStore& settings = m_platform.env.Settings();
  WriteSettingInt(settings, kKeyMultiplier, g_nUseMultiplier);
  WriteSettingText(settings, kKeyMyName, g_strMyName);
}
