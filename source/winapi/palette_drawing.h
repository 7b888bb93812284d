// Drawing palette bitmaps with their palette realized for the target, and
// bitmaps with one colour transparent.
#pragma once

#include "native.h"

namespace cz::win {

// Draws hBmp at (col, row): at its own size with `rop` (0: SRCCOPY) when
// width or height is 0 or both are the bitmap's, else stretched with
// SRCCOPY.  Unstretched and `transparent`, the colour of the bitmap's pixel
// (0, 0) is drawn as `back`; the bitmap itself is not changed.
void PalBmpDrawCore(HDC hDC, int row, int col, HBITMAP hBmp, HPALETTE hPal, int width, int height,
                    DWORD rop, bool transparent, COLORREF back);

// Replaces `from` by `to` in the area of hDC, right and bottom inclusive.
void ReplaceColor(HDC hDC, RECT area, COLORREF from, COLORREF to);

// Stretches hBmp's (0, 0, width, height) to (x, y, destWidth, destHeight) on
// hDC, its pixels of `transparent` leaving hDC unchanged.
void TransBmpCore(HBITMAP hBmp, int width, int height, COLORREF transparent, HDC hDC, int x, int y,
                  int destWidth, int destHeight);

}  // namespace cz::win
