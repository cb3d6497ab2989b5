// Finding the module's Multiplier windows from a test that plays the host: the visible
// top-level windows of this process that are dialogs whose grid control is owner-drawn.
#pragma once

#include <windows.h>

#include <vector>

#include "operator.h"
#include "resources/resource.h"

inline std::vector<HWND> MultiplierWindows() {
  std::vector<HWND> found;
  for (const TopLevelWindow& window : ProcessTopLevelWindows(/*visibleOnly=*/true)) {
    HWND grid = GetDlgItem(window.window, IDC_GRID);
    if (grid == nullptr) continue;
    if ((GetWindowLongW(grid, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) continue;
    found.push_back(window.window);
  }
  return found;
}
