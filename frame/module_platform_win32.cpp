// The platform of Stats.dll: Windows itself, the host's automation object, the module's dialogs
// and message box, and the Multiplier window.
#include "frame/module_objects.h"
#include "frame/win32_platform.h"
#include "multiplier_window/window_control_win32.h"

Platform ModulePlatform() {
  static Win32MultiplierWindow window(SystemEnv(), Win32HostLink());
  return {SystemEnv(), Win32HostLink(), Win32ModuleUi(), window};
}
