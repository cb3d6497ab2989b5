#include "multiplier_window/window_control_win32.h"

#include <windows.h>

#include <atomic>

#include "multiplier_window/multiplier_dialog_win32.h"
#include "multiplier_window/window_state.h"
#include "multiplier_window/window_thread_win32.h"
#include "platform/module_lock.h"

namespace {

// True while a re-arm message waits in the window's queue. The window sets the timer when it
// takes the message, which is after every call check that found one waiting, so those need no
// message of their own: while the operator types, the queue holds at most one (under Wine each
// posted message is a round trip to the server).
std::atomic<bool> g_rearmQueued{false};

}  // namespace

void RearmMessageTaken() { g_rearmQueued.store(false); }

bool Win32MultiplierWindow::IsOpen() { return IsMultiplierWindowRunning(); }

void Win32MultiplierWindow::Start(CContest& contest) {
  StartMultiplierWindow({m_env, m_host, contest});
}

void Win32MultiplierWindow::RearmTimer() {
  HWND window = nullptr;
  {
    const ModuleLockGuard lock(g_moduleLock);
    if (g_pMultiplierDlg != nullptr) window = g_pMultiplierDlg->WindowUnderLock();
  }
  if (window == nullptr || g_rearmQueued.exchange(true)) return;
  if (!PostMessageW(window, kRearmTimerMessage, 0, 0)) g_rearmQueued.store(false);
}

void Win32MultiplierWindow::Stop() { StopMultiplierWindow(); }
