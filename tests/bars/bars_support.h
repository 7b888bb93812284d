// Helpers of the bar tests: a shown frame window, real clicks and keys, and
// reading a window's pixels.
#pragma once

#include <windows.h>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "services_support.h"

namespace bars {

using cz::Item;
using services::hwndOf;
using W = cz::TWindowData;

// A shown top-level TWindow of width x height screen pixels at (40, 40),
// brought to the foreground so that SendInput reaches it.
Item shownFrame(int width = 640, int height = 300, const char* title = "bars");

// A real left click (or double click) at a client point of hWnd.
void clickAt(HWND hWnd, int x, int y, bool twice = false);

// A real press and release of a key.
void pressKey(BYTE vKey);

// The window's client pixels once what is queued has been dispatched.
cz::test::Pixels shown(HWND hWnd);

// The number of pixels of the colour in the rectangle.
int countColour(const cz::test::Pixels& p, RECT r, COLORREF colour);

}  // namespace bars
