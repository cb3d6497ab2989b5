// CModule: the module's C++ API. It owns the contest (engine/contest.h) and the rest of the
// module's state (its two settings, the Cabrillo header record, the result text and the
// claimed score), and is handed the platform it runs on. Each operation is one entry point of
// the host's, on plain values: the ten extern "C" functions (frame/entry_points.cpp) only
// translate their arguments, and skolp calls these directly.
//
// Stats.dll has one CModule for its whole load (frame/module_objects.h); skolp and the tests
// make one per run with a platform of their own. Not copyable.
//
// Threads: every operation runs on the host's thread, one at a time; the Multiplier window's
// thread reaches the contest only through the contest's window methods. Operations may throw
// (exhausted memory); the entry points turn that into a failed call's answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cabrillo/cabrillo_record.h"
#include "engine/contest.h"
#include "platform/env.h"

// The arguments of a contest reset that the module reads.
struct ResetArgs {
  int exportFlag = 0;  // non-zero: an export run, which writes the Cabrillo log at each result
  std::string_view ownCall;
  COleDateTime start;
  COleDateTime end;
  std::string_view operatorName;  // the sent name when the settings hold none
};

class CModule {
 public:
  explicit CModule(const Platform& platform) : m_platform(platform), m_contest(platform.env) {}
  CModule(const CModule&) = delete;
  CModule& operator=(const CModule&) = delete;

  // ResetStats0: starts a contest run. Takes the dates and the own call, empties the log, runs
  // the Cabrillo header step in an export run, reloads the settings and, with the Multiplier
  // setting on, toggles the window start and begins a fresh "err.txt". Always 1.
  int Reset(const ResetArgs& args);
  // AddData0 and RemoveData0 (see CContest).
  int AddQso(const QsoFields& qso) { return m_contest.AddQso(qso, g_strMyName); }
  int RemoveQso(const QsoFields& qso) { return m_contest.RemoveQso(qso); }
  // CheckCall0; re-arms the Multiplier window's refresh unless the bands mismatch.
  CallAnswer CheckCall(const CallQuery& query);
  // IsValidExchg0.
  int IsValidExchange(std::string_view text, int field) {
    return m_contest.IsValidExchange(text, field);
  }
  // GetResult0: the result text, valid until the next call. Writes the claimed score to the
  // settings; in an export run writes the Cabrillo log, announces it in the "Output" message
  // box and sets *exported (when not null) to -1; last, while the mode commands have not been
  // sent, gives the host link its chance to send them.
  const std::string& GetResult(int* exported);
  // SetupSet0: reloads the two own settings and runs the setup dialog; an OK stores them.
  void Setup();

  CContest& Contest() { return m_contest; }
  const Platform& GetPlatform() const { return m_platform; }

  // The module-wide objects beyond the contest's. Host thread only.
  int g_nUseMultiplier = 0;        // the Multiplier setting
  std::string g_strMyName;         // operator name in every sent exchange
  int g_nStartToggle = 0;          // the "Start" toggle as last read
  int g_bHostModeSent = 0;         // set once the host's thread has sent the mode commands
  int32_t g_claimedScore = 0;      // of the last result
  std::string g_resultText;        // the text the last result returned
  CabrilloRecord g_cabrilloRecord; // the header of the export run

 private:
  // Reads "Multiplier" into g_nUseMultiplier and "MyName" into g_strMyName.
  void LoadOwnSettings();
  void ToggleWindowStart();
  void ExportCabrillo();
  void SendHostModeCommands();

  Platform m_platform;
  CContest m_contest;
};
