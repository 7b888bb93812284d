// Binding controls to items as a dialog does, in a plain window: a parent
// object that keeps controls for later, and the item window each binds to.
#pragma once

#include <windows.h>

#include "control_support.h"

CZ_DATA(TCzLaterHost, TWindow);

namespace ctltest {

// A parent object without a window: DefControl keeps the control in
// aControls, as a dialog does before it exists.
Item newLaterHost();
// A child item of that class, style and text in the real window, with the
// control's id, then the control's Initiate on that window.
HWND bindToItem(const Item& control, const Item& window, const char* cls, DWORD style,
                const char* text = "", RECT at = {10, 10, 110, 40});

}  // namespace ctltest
