// The Multiplier window of Stats.dll as the host's thread sees it: a real window on a thread of
// its own (window_thread_win32.h).
#pragma once

#include "platform/env.h"

class Win32MultiplierWindow final : public MultiplierWindowControl {
 public:
  // A started window reads its position through `env` and follows `host`; both must outlive
  // every window.
  Win32MultiplierWindow(Env& env, HostLink& host) : m_env(env), m_host(host) {}

  bool IsOpen() override;
  void Start(CContest& contest) override;
  // The window sets the timer itself, on its own thread, which a timer belongs to. A window
  // that does not exist yet, or no more, gets nothing.
  void RearmTimer() override;
  void Stop() override;

 private:
  Env& m_env;
  HostLink& m_host;
};
