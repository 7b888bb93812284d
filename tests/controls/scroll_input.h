// The real mouse on a scroll bar in this process: the bar tracks the mouse
// in a loop of its own from the press on, so nothing after the press may
// wait for it to be handled.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace ctltest {

// A press at `from`, then the moves through `path` one by one (from another
// thread, while the bar tracks) and the release at the last point; without a
// path a click, released at once before the bar's repeat starts.
void pressAndDrag(POINT from, std::initializer_list<POINT> path = {});

}  // namespace ctltest
