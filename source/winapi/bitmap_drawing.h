// Bitmap drawing and gradients for the native painters.
#pragma once

#include <windows.h>

namespace cz::win {

// Draws hBmp at (column, row) with the colour of its pixel (0,0) transparent.
void drawMaskedCore(HDC hDC, HBITMAP hBmp, int row, int column);
// As drawMaskedCore over a checkerboard of highlight and face colour in the
// bitmap's box: the look of a checked item.
void drawMaskedDithered(HDC hDC, HBITMAP hBmp, int row, int column);

// A two-colour gradient, one line per colour step in 8.8 fixed point, from
// the top (vertical) or left edge; the bottom or right coordinate is painted
// too.
void gradientBands(HDC hDC, const RECT& r, COLORREF from, COLORREF to, bool vertical);

}  // namespace cz::win
