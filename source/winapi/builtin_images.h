// Bitmaps made from BMP files held in memory, among them the library's
// built-in images.
#pragma once

#include <windows.h>

namespace cz::win {

// A device-dependent bitmap on hDC (the screen when 0) from a complete BMP
// file in memory, reported to the resource tracker as "BMP".
HBITMAP bitmapFromBmpImage(HDC hDC, const void* image);

// The 20 x 20 check mark of the 2007 menu look.
HBITMAP menuCheckBitmap(HDC hDC);

}  // namespace cz::win
