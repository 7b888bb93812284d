// The palette registry of the native layer: which window shows which palette
// bitmap (PALBMPNEW, SETFOREBMP, QRYNEWPALEVENT, PALCHGEVENT).
#pragma once

#include "native.h"

namespace cz::win {

// True when the program has palette messages and hPalette is the foreground
// record's palette.
bool IsForegroundPalette(HPALETTE hPalette);

// Releases the record of hBitmap: its palette and bitmap are deleted, its
// window forgotten; the record's position, 0 when none.
unsigned PaletteRegistryRelease(HBITMAP hBitmap);
// Releases every record and frees the registry; the next use makes a new one.
void PaletteRegistryClear();

}  // namespace cz::win
