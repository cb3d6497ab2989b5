/*
 * Passes the host's calls on to the window-thread functions. Only RearmTimer reaches the dialog
 * itself.
 */
#include "multiplier_window/window_control_win32.h"

#include <windows.h>

#include "multiplier_window/multiplier_dialog_win32.h"
#include "multiplier_window/window_state.h"
#include "multiplier_window/window_thread_win32.h"
#include "platform/module_lock.h"

bool Win32MultiplierWindow::IsOpen() { return IsMultiplierWindowRunning(); }

void Win32MultiplierWindow::Start(CContest& contest) {
  StartMultiplierWindow({m_env, m_host, contest});
}

void Win32MultiplierWindow::RearmTimer() {
  HWND window = nullptr;
  {
    const ModuleLockGuard lock(g_moduleLock);
    // The handle is copied under the lock because the window's thread clears it at WM_NCDESTROY.
    // The message is then posted with the lock released.
    if (g_pMultiplierDlg != nullptr) window = g_pMultiplierDlg->WindowUnderLock();
  }
  if (window != nullptr) PostRearmMessage(window);
}

void Win32MultiplierWindow::Stop() { StopMultiplierWindow(); }
