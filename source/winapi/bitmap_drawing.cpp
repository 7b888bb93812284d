// Bitmap drawing and gradients: masked blits with the corner pixel's colour
// transparent, the checked-item dither, and the banded two-colour gradient.
#include "bitmap_drawing.h"

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// The 8 x 8 checkerboard of the checked-item look, rows as 16-bit words.
HBRUSH ditherBrush() {
  static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  return brush;
}

void fillDithered(HDC hDC, int x, int y, int width, int height) {
  HBRUSH brush = ditherBrush();
  HGDIOBJ oldBrush = SelectObject(hDC, brush);
  COLORREF oldBack = SetBkColor(hDC, GetSysColor(COLOR_BTNHIGHLIGHT));
  COLORREF oldText = SetTextColor(hDC, GetSysColor(COLOR_BTNFACE));
  PatBlt(hDC, x, y, width, height, PATCOPY);
  SetTextColor(hDC, oldText);
  SetBkColor(hDC, oldBack);
  SelectObject(hDC, oldBrush);
  DeleteObject(brush);
}

void drawMasked(HDC hDC, HBITMAP hBmp, int row, int column, bool dithered) {
  BITMAP bm{};
  if (!hDC || !hBmp || !GetObjectA(hBmp, sizeof bm, &bm)) return;
  const int w = bm.bmWidth, h = bm.bmHeight;
  const int x = column & 0xFFFF, y = row & 0xFFFF;

  HDC source = CreateCompatibleDC(hDC);
  HDC colour = CreateCompatibleDC(hDC);
  HDC mask = CreateCompatibleDC(hDC);
  HBITMAP colourBmp = CreateCompatibleBitmap(hDC, w, h);
  HBITMAP maskBmp = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ oldSource = SelectObject(source, hBmp);
  HGDIOBJ oldColour = SelectObject(colour, colourBmp);
  HGDIOBJ oldMask = SelectObject(mask, maskBmp);

  // The mask is 1 where the copy has the transparent colour; there the copy
  // turns black.
  BitBlt(colour, 0, 0, w, h, source, 0, 0, SRCCOPY);
  SetBkColor(colour, GetPixel(colour, 0, 0));
  BitBlt(mask, 0, 0, w, h, colour, 0, 0, SRCCOPY);
  SetBkColor(colour, RGB(255, 255, 255));
  SetTextColor(colour, RGB(0, 0, 0));
  BitBlt(colour, 0, 0, w, h, mask, 0, 0, 0x220326);

  if (dithered) fillDithered(hDC, x, y, w, h);
  COLORREF oldBack = SetBkColor(hDC, RGB(255, 255, 255));
  COLORREF oldText = SetTextColor(hDC, RGB(0, 0, 0));
  BitBlt(hDC, x, y, w, h, mask, 0, 0, SRCAND);
  BitBlt(hDC, x, y, w, h, colour, 0, 0, SRCPAINT);
  SetTextColor(hDC, oldText);
  SetBkColor(hDC, oldBack);

  SelectObject(mask, oldMask);
  SelectObject(colour, oldColour);
  SelectObject(source, oldSource);
  DeleteObject(maskBmp);
  DeleteObject(colourBmp);
  DeleteDC(mask);
  DeleteDC(colour);
  DeleteDC(source);
}

}  // namespace

namespace cz::win {

void drawMaskedCore(HDC hDC, HBITMAP hBmp, int row, int column) {
  drawMasked(hDC, hBmp, row, column, false);
}

void drawMaskedDithered(HDC hDC, HBITMAP hBmp, int row, int column) {
  drawMasked(hDC, hBmp, row, column, true);
}

void gradientBands(HDC hDC, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
  const int start = vertical ? r.top : r.left;
  const int end = vertical ? r.bottom : r.right;
  const int n = (end - start) & 0xFFFF;
  if (n == 0) return;
  const int fromParts[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
  const int toParts[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
  int step[3], acc[3];
  for (int c = 0; c < 3; ++c) {
    step[c] = (toParts[c] - fromParts[c]) * 256 / n;
    acc[c] = fromParts[c] * 256;
  }
  // Each band covers its line and the next; the next band overwrites the
  // overlap, so the end line keeps the last band's colour.
  RECT band = r;
  for (int k = 0; k < n; ++k) {
    (vertical ? band.top : band.left) = start + k;
    (vertical ? band.bottom : band.right) = start + k + 2;
    fillSolid(hDC, band, RGB((acc[0] / 256) & 0xFF, (acc[1] / 256) & 0xFF, (acc[2] / 256) & 0xFF));
    for (int c = 0; c < 3; ++c) acc[c] += step[c];
  }
}

}  // namespace cz::win

// GRADIENT(hDC, aRect, nClrFrom, nClrTo, [lVertical = .F.])
CZ_FUNCTION(GRADIENT) {
  if (HDC hDC = handle<HDC>(f[1]))
    gradientBands(hDC, rectOf(f[2]), colourOr(f[3], 0), colourOr(f[4], 0), f[5].log());
  return Item();
}
