// Helpers of the menu tests: a window whose owner-drawn menu items are left
// unpainted, items read back from Windows, real keys, and a second process
// that works the clipboard.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "corvane/menu.h"
#include "corvane/window.h"

namespace menutest {

using namespace cz;

// A TWindow (commands, system commands and menu messages as TWindow has
// them) whose MeasureItem and DrawItem do nothing.
CZ_DATA(TCzMenuWindow, TWindow);

// A hidden menu window (pixel coordinates); shown() makes it visible and the
// foreground window, for real keys.
Item newMenuWindow();
HWND shown(const Item& wnd);

struct ItemInfo {
  UINT type = 0, state = 0, id = 0;
  HMENU sub = nullptr;
  std::string text;
};
// The item at the 0-based position, as GetMenuItemInfo reads it.
ItemInfo itemAt(HMENU menu, int pos);
HMENU hmenuOf(const Item& menu);

// Runs clip_child.exe (beside the test program) with the arguments and waits
// for it: its exit code, -1 when it could not be started.
int runClipboardChild(const std::string& args);
// The same, not waited for: the process handle (null when not started).
HANDLE startClipboardChild(const std::string& args);

// Presses and releases each key in turn (a chord: all down, then all up).
void pressKeys(std::initializer_list<WORD> keys);
void chord(std::initializer_list<WORD> keys);

}  // namespace menutest
