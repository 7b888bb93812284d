// What the bitmap control's modules (bitmap.cpp, bitmap_scroll.cpp) and the
// image control (image.cpp) share: the palette-bitmap pair the control holds
// and the loading of a new one.
#pragma once

#include "corvane/bitmap.h"

namespace cz::bitmap_control {

// The pair {hBitmap, hPalette} read from a file for the control; {0, 0}
// when the file gives none.
using FileReader = Item (*)(const Item& self, const Item& cFile);

// LoadImage(cResName, cBmpFile): a resource name loads the pair from the
// resource module, else an existing file is read by `readFile`; what was
// loaded replaces the held pair and is registered with the window.  .T.
// when something was loaded; the held pair and names stay otherwise.
bool loadImage(const Item& self, const Item& cResName, const Item& cBmpFile, FileReader readFile);

// The pair {hBitmap, hPalette} in place of the held one, registered with
// the window; nothing changes, and the answer is .F., when it has no bitmap.
bool holdPair(const Item& self, const Item& pair);

// Frees the held pair; both handles become 0.
void freePair(const Item& self);

// Registers the held pair with the control's window (0 without one).
void registerPair(const Item& self);

// The image's size: the bitmap's times nZoom, 0 without a bitmap.
long imageWidth(const Item& self);
long imageHeight(const Item& self);

// The control's own vertical or horizontal window scroll bar, a TScrollBar;
// NIL while that class is not part of the program.
Item windowScrollBar(const Item& self, bool vertical);

}  // namespace cz::bitmap_control
