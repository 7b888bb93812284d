// The demo's settings: its window's position kept in its INI file.
#pragma once

#include "corvane/runtime.h"

namespace demo {

// Moves the window where it was at the end of the last run, and keeps its
// position in the INI file beside the program while it moves.
void keepPosition(const cz::Item& wnd);

}  // namespace demo
