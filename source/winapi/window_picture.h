// Pictures of a window: PrintWindow, which not every USER32 has, called
// through the library loaded for the call.
#pragma once

#include <windows.h>

namespace cz {

// PrintWindow(hWnd, hDC, flags) from "user32.dll", looked up on each call;
// false when the library or the entry cannot be had, or the call fails.
bool CallPrintWindow(HWND hWnd, HDC hDC, UINT flags);

}  // namespace cz
