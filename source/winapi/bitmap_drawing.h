// Bitmap drawing and gradients for the native painters.
#pragma once

#include <windows.h>

#include "corvane/runtime.h"

namespace cz::win {

// Whether h is a live device context of any kind.
bool isDC(HDC h);

// Draws hBmp at (column, row) with rop (0: SRCCOPY): at its own size when
// width or height is 0, else stretched to width x height with SRCCOPY first
// and the rop applied once when the stretched copy is blitted.
void drawBitmapCore(HDC hDC, HBITMAP hBmp, int row, int column, int width, int height, DWORD rop);
// Draws hBmp at (column, row) with the colour of its pixel (0,0) transparent.
void drawMaskedCore(HDC hDC, HBITMAP hBmp, int row, int column);
// As drawMaskedCore over a checkerboard of highlight and face colour in the
// bitmap's box: the look of a checked item.
void drawMaskedDithered(HDC hDC, HBITMAP hBmp, int row, int column);
// The bitmap in grey at (column, row), its corner colour transparent.
void drawGrayCore(HDC hDC, HBITMAP hBmp, int row, int column);
// A new bitmap of the same size and format holding a copy of the pixels;
// 0 when hBmp is no bitmap.
HBITMAP copyBitmap(HBITMAP hBmp);

// A two-colour gradient, one line per colour step in 8.8 fixed point, from
// the top (vertical) or left edge; the bottom or right coordinate is painted
// too.  Nothing for an empty or inverted rectangle, or one with coordinates
// outside 0 to 65535.
void gradientBands(HDC hDC, const RECT& r, COLORREF from, COLORREF to, bool vertical);
// Paints a band array {{nFraction, nClrFrom, nClrTo}, ...} over the
// rectangle, each band a share of its extent from where the previous one
// ended, the last reaching the end.  An array with any band that is not
// three values with a fraction from 0 to 1 paints nothing.
void fillGradientStops(HDC hDC, const RECT& r, const Item& aGrad, bool vertical);
// A radial gradient over the rectangle's size, centred (plus the offsets)
// in it.  Kind 2 answers the image as a bitmap, kind 3 as a pattern brush;
// any other kind fills the rectangle with it and answers 0.
HGDIOBJ radialGradient(HDC hDC, const RECT& r, COLORREF from, COLORREF to, int offsetX,
                       int offsetY, int kind);
// Diagonal lines start to end - 1 of the rectangle, counted from its top
// left (direction true) or top right corner, going from the first colour
// towards the second; the rest keeps what hDC shows.
void diagonalGradient(HDC hDC, const RECT& r, COLORREF first, COLORREF second, bool direction,
                      int start, int end);

}  // namespace cz::win
