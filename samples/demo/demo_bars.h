// The demo's bars: a tool bar whose buttons have tooltips and help lines,
// and a message bar with the help line, the clock and the keyboard fields.
#pragma once

#include "corvane/runtime.h"

namespace demo {

// Docks both bars on the window, whose ResetCounters the first button runs.
void beginBars(const cz::Item& wnd);
// Releases the tool bar's images.
void endBars();

}  // namespace demo
