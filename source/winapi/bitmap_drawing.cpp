// Bitmap drawing: plain and stretched blits, masked blits with the corner
// pixel's colour transparent, the checked-item dither, grey and shaded
// renderings, alpha blending and resized copies.
#include "bitmap_drawing.h"

#include "bitmaps.h"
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
  if (!isDC(hDC) || !bitmapOf(hBmp, bm)) return;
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

bool isDC(HDC h) {
  switch (h ? GetObjectType(h) : 0) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
      return true;
    default:
      return false;
  }
}

void drawBitmapCore(HDC hDC, HBITMAP hBmp, int row, int column, int width, int height, DWORD rop) {
  BITMAP bm{};
  if (!isDC(hDC) || !bitmapOf(hBmp, bm)) return;
  if (rop == 0) rop = SRCCOPY;
  const int x = column & 0xFFFF, y = row & 0xFFFF;
  width &= 0xFFFF, height &= 0xFFFF;
  HDC source = CreateCompatibleDC(hDC);
  HGDIOBJ oldSource = SelectObject(source, hBmp);
  if (width && height) {
    // The work bitmap starts undefined: stretch into it with SRCCOPY, so the
    // rop reads only the target.
    HBITMAP work = CreateBitmap(width, height, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    HDC workDC = CreateCompatibleDC(hDC);
    HGDIOBJ oldWork = SelectObject(workDC, work);
    StretchBlt(workDC, 0, 0, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    BitBlt(hDC, x, y, width, height, workDC, 0, 0, rop);
    SelectObject(workDC, oldWork);
    DeleteDC(workDC);
    DeleteObject(work);
  } else {
    BitBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, rop);
  }
  SelectObject(source, oldSource);
  DeleteDC(source);
}

void drawGrayCore(HDC hDC, HBITMAP hBmp, int row, int column) {
  BITMAP bm{};
  if (!isDC(hDC) || !bitmapOf(hBmp, bm)) return;
  HDC source = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(source, hBmp);
  const COLORREF transparent = GetPixel(source, 0, 0);
  for (int x = 0; x < bm.bmWidth; ++x)
    for (int y = 0; y < bm.bmHeight; ++y) {
      const COLORREF c = GetPixel(source, x, y);
      if (c == transparent) continue;
      int grey = GetRValue(c) / 3 + GetGValue(c) / 3 + GetBValue(c) / 3;
      if (grey >= 235)
        grey = 255;
      else if (grey > 0)
        grey += 20;
      SetPixel(hDC, column + x, row + y, RGB(grey, grey, grey));
    }
  SelectObject(source, old);
  DeleteDC(source);
}

HBITMAP copyBitmap(HBITMAP hBmp) {
  BITMAP bm{};
  if (!bitmapOf(hBmp, bm)) return nullptr;
  HBITMAP copy = CreateBitmap(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel, nullptr);
  if (!copy) return nullptr;
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, hBmp), oldTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
  SelectObject(to, oldTo);
  SelectObject(from, oldFrom);
  DeleteDC(to);
  DeleteDC(from);
  return copy;
}

}  // namespace cz::win

namespace {

// The rectangle {nTop, nLeft, nBottom, nRight} of four number arguments.
RECT rectOfArgs(Frame& f, int first) {
  return RECT{f[first + 1].nl(), f[first].nl(), f[first + 3].nl(), f[first + 2].nl()};
}

// Darkens each pixel of the rectangle: channel x factor / 100.
COLORREF shaded(COLORREF c, int factor) {
  return RGB(GetRValue(c) * factor / 100, GetGValue(c) * factor / 100, GetBValue(c) * factor / 100);
}

}  // namespace

// DRAWBITMAP(hDC, hBmp, nRow, nCol, [nWidth], [nHeight], [nRop])
CZ_FUNCTION(DRAWBITMAP) {
  drawBitmapCore(handle<HDC>(f[1]), handle<HBITMAP>(f[2]), f[3].ni(), f[4].ni(), f[5].ni(),
                 f[6].ni(), DWORD(f[7].nl()));
  return Item();
}

// DRAWMASKED(hDC, hBmp, nRow, nCol)
CZ_FUNCTION(DRAWMASKED) {
  drawMaskedCore(handle<HDC>(f[1]), handle<HBITMAP>(f[2]), f[3].ni(), f[4].ni());
  return Item();
}

// DRAWDITHERED(hDC, hBmp, nRow, nCol)
CZ_FUNCTION(DRAWDITHERED) {
  drawMaskedDithered(handle<HDC>(f[1]), handle<HBITMAP>(f[2]), f[3].ni(), f[4].ni());
  return Item();
}

// DRAWGRAY(hDC, hBmp, nRow, nCol)
CZ_FUNCTION(DRAWGRAY) {
  drawGrayCore(handle<HDC>(f[1]), handle<HBITMAP>(f[2]), f[3].ni(), f[4].ni());
  return Item();
}

// ABPAINT(hDC, nX, nY, hBmp, [nAlpha]): the bitmap's own alpha with a
// constant alpha of nAlpha, 220 when it is missing or 0.
CZ_FUNCTION(ABPAINT) {
  HDC hDC = handle<HDC>(f[1]);
  HBITMAP hBmp = handle<HBITMAP>(f[4]);
  BITMAP bm{};
  if (!isDC(hDC) || !bitmapOf(hBmp, bm)) return Item();
  const BYTE alpha = BYTE(f[5].nl() & 0xFF);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(alpha ? alpha : 220), AC_SRC_ALPHA};
  HDC source = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(source, hBmp);
  AlphaBlend(hDC, f[2].ni(), f[3].ni(), bm.bmWidth, bm.bmHeight, source, 0, 0, bm.bmWidth,
             bm.bmHeight, blend);
  SelectObject(source, old);
  DeleteDC(source);
  return Item();
}

// STRETCHBLT(hDCDest, nXDest, nYDest, nWidthDest, nHeightDest, hDCSrc,
// nXSrc, nYSrc, nWidthSrc, nHeightSrc, nRop)
CZ_FUNCTION(STRETCHBLT) {
  return StretchBlt(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni(),
                    handle<HDC>(f[6]), f[7].ni(), f[8].ni(), f[9].ni(), f[10].ni(),
                    DWORD(f[11].nl())) != 0;
}

// CREATECOMPATIBLEBITMAP(hDC, nWidth, nHeight)
CZ_FUNCTION(CREATECOMPATIBLEBITMAP) {
  return handleItem(CreateCompatibleBitmap(handle<HDC>(f[1]), f[2].ni(), f[3].ni()));
}

// RESIZEBMP(hBmp, nWidth, nHeight, [lHalftone]): a stretched copy in the
// source's format; 0 when hBmp is no bitmap.
CZ_FUNCTION(RESIZEBMP) {
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  if (!bitmapOf(hBmp, bm)) return handleItem(0);
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, hBmp);
  HBITMAP result = CreateCompatibleBitmap(source, f[2].ni(), f[3].ni());
  if (result) {
    HGDIOBJ oldTarget = SelectObject(target, result);
    if (f.pcount() >= 4 && f[4].log()) SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, 0, 0, f[2].ni(), f[3].ni(), source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(target, oldTarget);
  }
  SelectObject(source, oldSource);
  DeleteDC(target);
  DeleteDC(source);
  return handleItem(result);
}

// ISBITMAP32(hBmp)
CZ_FUNCTION(ISBITMAP32) {
  BITMAP bm{};
  return bitmapOf(handle<HBITMAP>(f[1]), bm) && bm.bmBitsPixel == 32;
}

// SHADEHORZ(hDC, nTop, nLeft, nBottom, nRight): darker towards the left,
// 50 % at the left column.
CZ_FUNCTION(SHADEHORZ) {
  HDC hDC = handle<HDC>(f[1]);
  const RECT r = rectOfArgs(f, 2);
  const int width = r.right - r.left;
  if (!isDC(hDC) || width <= 0 || r.bottom <= r.top) return Item();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left, factor = 50; x < r.right; ++x, factor += 50 / width)
      SetPixel(hDC, x, y, shaded(GetPixel(hDC, x, y), factor));
  return Item();
}

// SHADEVERT(hDC, nTop, nLeft, nBottom, nRight): each row in its leftmost
// pixel's colour, darker towards the top, 50 % at the top row.
CZ_FUNCTION(SHADEVERT) {
  HDC hDC = handle<HDC>(f[1]);
  const RECT r = rectOfArgs(f, 2);
  const int height = r.bottom - r.top;
  if (!isDC(hDC) || height <= 0 || r.right <= r.left) return Item();
  for (int y = r.top, factor = 50; y < r.bottom; ++y, factor += 50 / height) {
    const COLORREF c = shaded(GetPixel(hDC, r.left, y), factor);
    for (int x = r.left; x < r.right; ++x) SetPixel(hDC, x, y, c);
  }
  return Item();
}
