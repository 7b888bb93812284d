// Global memory of the native layer: the tracked global-memory table and the
// allocation helpers that GLOBALALLOC, GLOBALFREE and the packed-DIB reader use.
#pragma once

#include <windows.h>

#include <string>

#include "handle_table.h"

namespace cz {

// The global-memory handles handed out to xBase code; it records them, the
// caller frees the memory.  Created on first use, kept until the process ends.
HandleTable& TrackedGlobalTable();
// Enters h (not 0) in the table; answers h.
HGLOBAL TrackGlobalHandle(HGLOBAL h);
void UntrackGlobalHandle(HGLOBAL h);

// GlobalAlloc with the flags cut to their low 16 bits; 0 on failure.
HGLOBAL AllocGlobalMem(UINT flags, SIZE_T bytes);
// GlobalFree's answer: 0 when freed.  Does not untrack.
HGLOBAL FreeGlobalMem(HGLOBAL h);
// The zero-terminated text at the start of the block, never read past its
// end; "" for 0 or a block that cannot be locked.
std::string GlobalText(HGLOBAL h);

}  // namespace cz
