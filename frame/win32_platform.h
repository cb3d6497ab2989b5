// The Win32 implementations of the host link and the module's dialogs (platform/env.h), each
// one object for the life of the library.
#pragma once

#include "platform/env.h"

HostLink& Win32HostLink();  // host_link_win32.cpp
ModuleUi& Win32ModuleUi();  // setup_dialog_win32.cpp
