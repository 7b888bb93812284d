// What the message bar and its fields share.
#pragma once

#include "corvane/runtime.h"

namespace cz::msgbar {

// Deletes the bitmaps and the 2007 background copy that a field holds and
// lets its font go: for a field that its bar drops for good or is destroyed
// with.
void releaseItem(const Item& item);

}  // namespace cz::msgbar
