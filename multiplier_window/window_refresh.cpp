/*
 * Maps frequencies to bands and runs one window refresh. Run links once, reads the typed call and
 * the frequency from the host, rebuilds the band rows, may send "<SP1>", and builds the title from
 * the call or from the year and band.
 */
#include "multiplier_window/window_refresh.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "multiplier_window/window_state.h"

namespace {

constexpr char kWorkedWithTitle[] = "SKOLP-NY-RTTY worked with ";
constexpr char kYearTitle[] = "SKOLP-NY-RTTY ";
constexpr char kWorkedOnTitle[] = "  DXCC worked on ";
// A change of the host's frequency beyond this many Hz makes the window send "<SP1>".
constexpr double kSp1Step = 300.0;

}  // namespace

int BandIndexOfFrequency(double hz) {
  struct Band {
    double megahertz;
    int index;
  };
  // Example: 14080000 Hz is 14.08, which truncates to 14 and gives band 3. 29000000 Hz truncates
  // to 29, which matches no entry, so the result is -1. NaN and infinity never compare equal to an
  // entry, so they also give -1.
  static constexpr Band kBands[] = {{1, 0}, {3, 1}, {7, 2}, {14, 3}, {21, 4}, {28, 5}};
  // Compared as a double: a value far outside the int range must not overflow a conversion.
  const double megahertz = std::trunc(hz / 1000000.0);
  for (const Band& band : kBands) {
    if (megahertz == band.megahertz) return band.index;
  }
  return -1;
}

void WindowRefresh::LinkOnce() {
  // m_linked is set before Connect and whatever Connect returns is ignored, so even a failed
  // connection counts as made.
  if (m_linked) return;
  m_linked = true;
  m_link.Connect();
  // The setup below runs whether or not Connect succeeded. g_bWindowLinkReady is module-wide, so
  // later windows skip it.
  if (g_bWindowLinkReady != 0) return;
  g_windowBandNames.assign(kContestBands.begin(), kContestBands.end());
  m_link.SendCommand("<MODE:RTTY>");
  m_link.SendCommand("<BAUDRATE:45.45>");
  g_bWindowLinkReady = 1;
}

std::string WindowRefresh::Run() {
  LinkOnce();

  g_strEnteredCall = m_link.GetEnteredCall().value_or(std::string());
  m_contest.RebuildBandRows(g_strEnteredCall, g_windowBandNames);

  const std::optional<double> frequency = m_link.GetFrequency();
  // g_dLastSp1Frequency starts at 0, so the first reading sends "<SP1>" unless it is within 300 Hz
  // of zero. Exactly 300 Hz is not beyond the step: 14080000 to 14080300 sends nothing, while
  // 14080301 does.
  if (frequency && std::fabs(*frequency - g_dLastSp1Frequency) > kSp1Step) {
    m_link.SendCommand("<SP1>");
    g_dLastSp1Frequency = *frequency;
  }
  // A missing frequency clears the band, so the title then ends with no band name.
  g_nCurrentBand = frequency ? BandIndexOfFrequency(*frequency) : -1;

  if (!g_strEnteredCall.empty()) return kWorkedWithTitle + g_strEnteredCall;
  std::string title = kYearTitle + m_contest.ContestYear() + kWorkedOnTitle;
  if (g_nCurrentBand >= 0) title += kContestBands[g_nCurrentBand];
  return title;
}

void WindowRefresh::Finish() {
  // This guard makes a second Finish, or a Finish without any Run, do nothing.
  if (!m_linked) return;
  m_linked = false;
  m_link.Disconnect();
}
