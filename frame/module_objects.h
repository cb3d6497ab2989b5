// Stats.dll's module-wide objects: the application object and the one module, constructed at
// load and destroyed at unload. The module holds all the state of the contest run
// (frame/module.h); the Multiplier window's own state lives with the window
// (multiplier_window/window_state.h).
#pragma once

#include "frame/app.h"
#include "frame/module.h"

// The platform of this build: Win32 (module_platform_win32.cpp) in Stats.dll, the portable
// system with no host, no dialogs and no window (module_platform_posix.cpp) elsewhere.
Platform ModulePlatform();

// The module the entry points drive.
CModule& TheModule();
