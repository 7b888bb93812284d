// What the message bar, its fields and the common-control bars share.
#pragma once

#include "corvane/runtime.h"

namespace cz::bars {

// Deletes the bitmaps and the 2007 background copy that a message-bar field
// holds and lets its font go: for a field that its bar drops for good or is
// destroyed with.
void releaseItem(const Item& item);

// The bar's 400-ms timer, owned by the bar and active, whose ticks call the
// bar's TimerEval.
Item timerEvalEvery400ms(const Item& bar);

}  // namespace cz::bars
