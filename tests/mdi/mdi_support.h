// Helpers of the MDI tests: frames and children on real windows, menus built
// with the builder, and reading menus and the active child back from Windows.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "probe_window.h"

namespace mditest {

using namespace cz;
using W = TWindowData;
using F = TMdiFrameData;
using C = TMdiClientData;
using D = TMdiChildData;

inline const Item none;

// A shown frame of 600 x 400 pixels at (20, 20).
Item newFrame(const Item& oMenu = none, const Item& nMenuInfo = none);
// A child of the frame, 240 x 140 pixels at (10, 10) of the client.
Item newChild(const Item& frame, const Item& cTitle = none, const Item& oMenu = none,
              const Item& nMenuInfo = none);
// A menu bar with the prompts, each opening a sub-menu with one item.
Item barWith(std::initializer_list<const char*> prompts);

HWND clientOf(const Item& frame);
HWND activeChild(const Item& frame);
HMENU hmenuOf(const Item& menu);
// The text of the item at the 0-based position; "" for a separator or none.
std::string itemText(HMENU menu, int pos);
// Whether some item of the menu reads `text`.
bool menuHolds(HMENU menu, const std::string& text);
// The frame shown, in the foreground and focused, for real keys.
void bringToFront(const Item& frame);

}  // namespace mditest
