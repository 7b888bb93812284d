// The line of generated source that places a control: its position and
// size read from its window (the stored coordinates may be stale after a
// design move), the caption as a valid literal whatever it holds, and
// numbers written whole.
#pragma once

#include <string>

#include "corvane/runtime.h"

namespace cz {

// "   @ top, left KIND caption SIZE width, height PIXEL OF oWnd"; the size is
// the window's extent less sizeOffset, so that the source gives New back the
// size it was given.
std::string controlSourceLine(const Item& self, const char* kind, int sizeOffset);

}  // namespace cz
