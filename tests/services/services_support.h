// Helpers of the window-services tests: shown windows, handles as numbers,
// the real mouse, and the tooltip controls of this thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "call_cases.h"
#include "corvane/runtime.h"
#include "corvane/window.h"
#include "probe_window.h"

namespace services {

using cz::Item;
using cz::test::pointerItem;
using probe::hwndOf;
using W = cz::TWindowData;

// A shown top-level TWindow at screen pixels (left, top), width x height.
// The mouse is first parked off every window: a window that the mouse
// reaches while it has no tooltip text becomes the tooltip's owner without
// one, and a test sets the text after the window shows.
Item shownWindow(int left, int top, int width, int height, const char* title = "services");

// The real mouse to the point of hWnd's client area, then a pixel further,
// so that what watches the moves sees the mouse arrive and rest there.
void moveMouseOnto(HWND hWnd, int x, int y);

// The tooltip controls of this thread, and those owned by a window.
std::vector<HWND> toolTipWindows();
HWND toolTipOf(HWND owner);
// TTM_GETTEXTA of the control's one tool.
std::string toolTipText(HWND tip, HWND owner);

}  // namespace services
