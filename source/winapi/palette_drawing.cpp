// PALBMPDRAW and TRANSBMP with their cores (palette_drawing.h).
#include "palette_drawing.h"

#include <optional>

#include "bitmaps.h"
#include "palette_registry.h"

using namespace cz;
using namespace cz::win;

namespace {

// A memory DC compatible with another, holding one bitmap while it lives.
class MemoryDC {
 public:
  MemoryDC(HDC like, HGDIOBJ bitmap) : dc_(CreateCompatibleDC(like)) {
    old_ = dc_ ? SelectObject(dc_, bitmap) : nullptr;
  }
  ~MemoryDC() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Selects a palette into a DC (forced to the background unless it is the
// foreground palette) and realizes it; puts the previous one back.
class RealizedPalette {
 public:
  RealizedPalette(HDC dc, HPALETTE hPal) : dc_(dc) {
    if (!hPal) return;
    old_ = SelectPalette(dc, hPal, !IsForegroundPalette(hPal));
    RealizePalette(dc);
  }
  ~RealizedPalette() {
    if (old_) SelectPalette(dc_, old_, TRUE);
  }
  RealizedPalette(const RealizedPalette&) = delete;
  RealizedPalette& operator=(const RealizedPalette&) = delete;

 private:
  HDC dc_;
  HPALETTE old_ = nullptr;
};

}  // namespace

namespace cz::win {

void ReplaceColor(HDC hDC, RECT area, COLORREF from, COLORREF to) {
  const int width = area.right + 1 - area.left, height = area.bottom + 1 - area.top;
  if (width <= 0 || height <= 0) return;
  HBITMAP image = CreateCompatibleBitmap(hDC, width, height);
  HBITMAP result = CreateCompatibleBitmap(hDC, width, height);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP inverse = CreateBitmap(width, height, 1, 1, nullptr);
  HBRUSH brush = CreateSolidBrush(to);
  {
    MemoryDC imageDC(hDC, image), resultDC(hDC, result), maskDC(hDC, mask), inverseDC(hDC, inverse);
    HGDIOBJ oldBrush = SelectObject(resultDC.dc(), brush);
    BitBlt(imageDC.dc(), 0, 0, width, height, hDC, area.left, area.top, SRCCOPY);
    SetMapMode(imageDC.dc(), GetMapMode(hDC));
    COLORREF back = SetBkColor(imageDC.dc(), from);
    BitBlt(maskDC.dc(), 0, 0, width, height, imageDC.dc(), 0, 0, SRCCOPY);  // 1 where `from`
    SetBkColor(imageDC.dc(), back);
    BitBlt(inverseDC.dc(), 0, 0, width, height, maskDC.dc(), 0, 0, NOTSRCCOPY);
    // The mono masks read through black text and a white background.
    SetTextColor(resultDC.dc(), RGB(0, 0, 0));
    SetBkColor(resultDC.dc(), RGB(255, 255, 255));
    SetTextColor(imageDC.dc(), RGB(0, 0, 0));
    SetBkColor(imageDC.dc(), RGB(255, 255, 255));
    PatBlt(resultDC.dc(), 0, 0, width, height, PATCOPY);
    BitBlt(resultDC.dc(), 0, 0, width, height, maskDC.dc(), 0, 0, SRCAND);
    BitBlt(imageDC.dc(), 0, 0, width, height, inverseDC.dc(), 0, 0, SRCAND);
    BitBlt(resultDC.dc(), 0, 0, width, height, imageDC.dc(), 0, 0, SRCPAINT);
    BitBlt(hDC, area.left, area.top, width, height, resultDC.dc(), 0, 0, SRCCOPY);
    SelectObject(resultDC.dc(), oldBrush);
  }
  DeleteObject(brush);
  for (HBITMAP h : {image, result, mask, inverse}) DeleteObject(h);
}

void PalBmpDrawCore(HDC hDC, int row, int col, HBITMAP hBmp, HPALETTE hPal, int width, int height,
                    DWORD rop, bool transparent, COLORREF back) {
  BITMAP bm{};
  if (!hDC || !bitmapOf(hBmp, bm)) return;
  if (rop == 0) rop = SRCCOPY;
  if (width == 0 || height == 0 || (width == bm.bmWidth && height == bm.bmHeight)) {
    MemoryDC source(hDC, hBmp);
    HDC from = source.dc();
    // Transparent: the corner colour is replaced in a copy, so the bitmap
    // draws the same every time, whatever back colour each draw asks.
    HBITMAP copy = nullptr;
    std::optional<MemoryDC> copied;
    if (transparent && GetPixel(from, 0, 0) != back) {
      copy = CreateCompatibleBitmap(hDC, bm.bmWidth, bm.bmHeight);
      copied.emplace(hDC, copy);
      BitBlt(copied->dc(), 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
      ReplaceColor(copied->dc(), {0, 0, bm.bmWidth - 1, bm.bmHeight - 1}, GetPixel(from, 0, 0),
                   back);
      from = copied->dc();
    }
    {
      RealizedPalette palette(hDC, hPal);
      BitBlt(hDC, col, row, bm.bmWidth, bm.bmHeight, from, 0, 0, rop);
    }
    copied.reset();
    if (copy) DeleteObject(copy);
    return;
  }
  MemoryDC source(hDC, hBmp);
  RealizedPalette palette(hDC, hPal);
  HPALETTE oldInSource = hPal ? SelectPalette(source.dc(), hPal, FALSE) : nullptr;
  int mode = SetStretchBltMode(hDC, COLORONCOLOR);
  StretchBlt(hDC, col, row, width, height, source.dc(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  SetStretchBltMode(hDC, mode);
  if (oldInSource) SelectPalette(source.dc(), oldInSource, TRUE);
}

void TransBmpCore(HBITMAP hBmp, int width, int height, COLORREF transparent, HDC hDC, int x, int y,
                  int destWidth, int destHeight) {
  if (!hDC || !hBmp || width <= 0 || height <= 0) return;
  MemoryDC source(hDC, hBmp);
  if (!source.dc()) return;
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  {
    MemoryDC maskDC(hDC, mask);
    COLORREF back = SetBkColor(source.dc(), transparent);
    BitBlt(maskDC.dc(), 0, 0, width, height, source.dc(), 0, 0, SRCCOPY);
    SetBkColor(source.dc(), back);
    // The mask's bits read through black text and a white background: set
    // them for the mask step, whatever the caller left in the DC.
    SetStretchBltMode(hDC, COLORONCOLOR);
    StretchBlt(hDC, x, y, destWidth, destHeight, source.dc(), 0, 0, width, height, SRCINVERT);
    COLORREF text = SetTextColor(hDC, RGB(0, 0, 0)), ground = SetBkColor(hDC, RGB(255, 255, 255));
    StretchBlt(hDC, x, y, destWidth, destHeight, maskDC.dc(), 0, 0, width, height, SRCAND);
    SetTextColor(hDC, text);
    SetBkColor(hDC, ground);
    StretchBlt(hDC, x, y, destWidth, destHeight, source.dc(), 0, 0, width, height, SRCINVERT);
  }
  DeleteObject(mask);
}

}  // namespace cz::win

// PALBMPDRAW(hDC, nRow, nCol, hBitmap, hPalette, nWidth, nHeight, nRop,
// lTransparent, nClrBack)
CZ_FUNCTION(PALBMPDRAW) {
  PalBmpDrawCore(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), handle<HBITMAP>(f[4]),
                 handle<HPALETTE>(f[5]), f[6].ni(), f[7].ni(), DWORD(f[8].nl()),
                 f[9].isLogical() && f[9].log(), COLORREF(f[10].nl()));
  return Item();
}

// TRANSBMP(hBitmap, nWidth, nHeight, nClrTransparent, hDC, nX, nY,
// nDestWidth, nDestHeight): sizes of 0 take the bitmap's own.
CZ_FUNCTION(TRANSBMP) {
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  if (!bitmapOf(hBmp, bm)) return Item();
  const int width = f[2].ni() ? f[2].ni() : bm.bmWidth,
            height = f[3].ni() ? f[3].ni() : bm.bmHeight;
  TransBmpCore(hBmp, width, height, COLORREF(f[4].nl()), handle<HDC>(f[5]), f[6].ni(), f[7].ni(),
               f[8].ni() ? f[8].ni() : width, f[9].ni() ? f[9].ni() : height);
  return Item();
}
