// The Multiplier window of Stats.dll as the host's thread sees it: a real window on a thread of
// its own (window_thread_win32.h).
#include <windows.h>

#include <atomic>

#include "frame/seams.h"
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

class Win32MultiplierWindow final : public MultiplierWindowControl {
 public:
  bool IsOpen() override { return IsMultiplierWindowRunning(); }
  void Start() override { StartMultiplierWindow(); }
  // The window sets the timer itself, on its own thread, which a timer belongs to. A window
  // that does not exist yet, or no more, gets nothing.
  void RearmTimer() override {
    HWND window = nullptr;
    {
      const ModuleLockGuard lock(g_moduleLock);
      if (g_pMultiplierDlg != nullptr) window = g_pMultiplierDlg->WindowUnderLock();
    }
    if (window == nullptr || g_rearmQueued.exchange(true)) return;
    if (!PostMessageW(window, kRearmTimerMessage, 0, 0)) g_rearmQueued.store(false);
  }
  void Stop() override { StopMultiplierWindow(); }
};

}  // namespace

void RearmMessageTaken() { g_rearmQueued.store(false); }

MultiplierWindowControl& DefaultMultiplierWindow() {
  static Win32MultiplierWindow window;
  return window;
}
