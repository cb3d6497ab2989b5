// The platform seam: everything the module needs from outside standard C++, handed to it as a
// Platform when it is made (frame/module.h), never looked up through a global.
//
// - Env: the system: files of the current directory, the settings file's profile functions,
//   file versions and the code page. Win32Env (env_win32.cpp) asks kernel32, version.dll and
//   the C runtime; PosixEnv (env_posix.cpp) does the same with our own readers.
// - HostLink: the host's automation object "Tulm2.Application".
// - ModuleUi: the modal dialogs and the message box, run on the host's thread.
// - MultiplierWindowControl: the Multiplier window as the host's thread starts and stops it.
// The portable builds have no host, no dialogs and no window: NoHostLink, NoModuleUi and
// NoMultiplierWindow stand in for them. Tests hand in fakes of their own.
//
// None of these takes the module lock, and none may be called while holding it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pe_version.h"
#include "platform/profile.h"

struct CabrilloDialogValues;
class CContest;

// Whether a byte begins a double-byte character of the system's ANSI code page.
using LeadBytePredicate = bool (*)(unsigned char);

class Env {
 public:
  virtual ~Env() = default;

  // The private-profile functions through which the settings file is read and written.
  virtual ProfileStore& Settings() = 0;
  // Opens `name` as the binary C stream "wb" (created or emptied) or, with `append`, "ab".
  // Other programs may read and write the file meanwhile, and the open never waits for
  // anyone (a FIFO without a reader fails). Null when the file cannot be opened.
  virtual std::FILE* OpenForWriting(const std::string& name, bool append) = 0;
  // Writes `bytes` to `name` as OpenForWriting opens it, and closes it: a file written at once.
  // False when it could not be opened or written.
  virtual bool WriteFile(const std::string& name, std::string_view bytes, bool append) = 0;
  // True when something named `name` exists, found without opening it.
  virtual bool FileExists(const std::string& name) = 0;
  // The names of the current directory's entries that match "*.exe", in the order the
  // system's directory search gives them (Win32) or in byte order (POSIX).
  virtual std::vector<std::string> ExecutablesInCurrentDirectory() = 0;
  // The file version in the version resource of the executable at `path`.
  virtual std::optional<FileVersion> ReadFileVersion(const std::string& path) = 0;
  // The lead bytes of the system's ANSI code page (none outside Windows).
  virtual LeadBytePredicate LeadBytes() = 0;
};

// The link to the host's automation object. A connection is one reference to the host's
// interface, kept until it is replaced or the module unloads.
class HostLink {
 public:
  virtual ~HostLink() = default;
  // Initialises COM on the calling thread and looks for the running host object; when it
  // offers IDispatch, that interface replaces the one held. True when one was obtained now.
  virtual bool Connect() = 0;
  // Balances Connect's COM initialisation on the calling thread.
  virtual void Disconnect() = 0;
  // Member 16: hands the host a command text. Does nothing without an interface or when the
  // host answers with an error.
  virtual void SendCommand(const std::string& command) = 0;
  // Member 2: the host's frequency in Hz; nothing without an interface or on an error.
  virtual std::optional<double> GetFrequency() = 0;
  // Member 8 with argument 5: the call being entered; nothing without an interface or on an
  // error.
  virtual std::optional<std::string> GetEnteredCall() = 0;
};

// The module's modal user interface, run on the host's thread.
class ModuleUi {
 public:
  virtual ~ModuleUi() = default;
  // Runs the setup dialog `Master` modally with the two values in its controls. True when it
  // ended with OK: the values then hold what the controls held; otherwise they are unchanged.
  virtual bool RunSetupDialog(int& useMultiplier, std::string& name) = 0;
  // Runs the Cabrillo header dialog `Cabrillo` modally with the values in its controls
  // (cabrillo/cabrillo_dialog.h). True when it ended with OK: the values then hold what the
  // controls held; otherwise they are unchanged.
  virtual bool RunCabrilloDialog(CabrilloDialogValues& values) = 0;
  // A modal message box with `text` and `title`; `flags` are MessageBoxA's (0x40: an
  // information icon and one OK button). Returns when the operator has closed it. The base
  // shows nothing, so fakes that do not care need not override it.
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*title*/,
                           unsigned int /*flags*/) {}
};

// The Multiplier window as the host's thread sees it.
class MultiplierWindowControl {
 public:
  virtual ~MultiplierWindowControl() = default;
  virtual bool IsOpen() = 0;
  // Starts the window on a thread of its own, showing `contest`, and returns without waiting
  // for it. `contest` must outlive the window.
  virtual void Start(CContest& contest) = 0;
  // Sets the window's 300 ms refresh timer again (restarting its interval) when it is open.
  virtual void RearmTimer() = 0;
  // Kills the timer and closes the window synchronously when it is open; waits 20 ms.
  virtual void Stop() = 0;
};

// What a module is made with. The objects must outlive it.
struct Platform {
  Env& env;
  HostLink& host;
  ModuleUi& ui;
  MultiplierWindowControl& window;
};

// The system of the build: Win32Env in a Windows build, PosixEnv elsewhere.
Env& SystemEnv();

// A link that connects to nothing: no command is sent, no frequency or typed call is read.
HostLink& NoHostLink();
// No dialog is shown, so none ends with OK; no message box is shown.
ModuleUi& NoModuleUi();
// A window that is never open; starting it shows nothing.
MultiplierWindowControl& NoMultiplierWindow();
