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

// The pixels of width x height at (x, y) of `source` with the colour `from`
// replaced by `to`, made with two masks and held in a memory DC compatible
// with `like` while this lives.  The source is only read.
class ReplacedImage {
 public:
  ReplacedImage(HDC like, HDC source, int x, int y, int width, int height, COLORREF from,
                COLORREF to)
      : image_(CreateCompatibleBitmap(like, width, height)),
        result_(CreateCompatibleBitmap(like, width, height)),
        mask_(CreateBitmap(width, height, 1, 1, nullptr)),
        inverse_(CreateBitmap(width, height, 1, 1, nullptr)),
        brush_(CreateSolidBrush(to)),
        imageDC_(like, image_.h),
        resultDC_(like, result_.h),
        maskDC_(like, mask_.h),
        inverseDC_(like, inverse_.h) {
    HDC image = imageDC_.dc(), result = resultDC_.dc(), mask = maskDC_.dc();
    oldBrush_ = SelectObject(result, brush_);
    BitBlt(image, 0, 0, width, height, source, x, y, SRCCOPY);
    SetMapMode(image, GetMapMode(source));
    SetBkColor(image, from);
    BitBlt(mask, 0, 0, width, height, image, 0, 0, SRCCOPY);  // 1 where `from`
    BitBlt(inverseDC_.dc(), 0, 0, width, height, mask, 0, 0, NOTSRCCOPY);
    // The mono masks read through black text and a white background.
    for (HDC dc : {result, image}) {
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
    }
    PatBlt(result, 0, 0, width, height, PATCOPY);
    BitBlt(result, 0, 0, width, height, mask, 0, 0, SRCAND);
    BitBlt(image, 0, 0, width, height, inverseDC_.dc(), 0, 0, SRCAND);
    BitBlt(result, 0, 0, width, height, image, 0, 0, SRCPAINT);
  }
  ~ReplacedImage() {
    SelectObject(resultDC_.dc(), oldBrush_);
    DeleteObject(brush_);
  }
  ReplacedImage(const ReplacedImage&) = delete;
  ReplacedImage& operator=(const ReplacedImage&) = delete;
  HDC dc() const { return resultDC_.dc(); }

 private:
  // Bitmaps outlive the DCs that hold them: the DCs are ended first.
  struct Owned {
    HGDIOBJ h;
    Owned(HGDIOBJ h) : h(h) {}
    ~Owned() {
      if (h) DeleteObject(h);
    }
  };
  Owned image_, result_, mask_, inverse_;
  HBRUSH brush_;
  MemoryDC imageDC_, resultDC_, maskDC_, inverseDC_;
  HGDIOBJ oldBrush_ = nullptr;
};

}  // namespace

namespace cz::win {

void ReplaceColor(HDC hDC, RECT area, COLORREF from, COLORREF to) {
  const int width = area.right + 1 - area.left, height = area.bottom + 1 - area.top;
  if (width <= 0 || height <= 0) return;
  ReplacedImage replaced(hDC, hDC, area.left, area.top, width, height, from, to);
  BitBlt(hDC, area.left, area.top, width, height, replaced.dc(), 0, 0, SRCCOPY);
}

void PalBmpDrawCore(HDC hDC, int row, int col, HBITMAP hBmp, HPALETTE hPal, int width, int height,
                    DWORD rop, bool transparent, COLORREF back) {
  BITMAP bm{};
  if (!hDC || !bitmapOf(hBmp, bm)) return;
  if (rop == 0) rop = SRCCOPY;
  if (width == 0 || height == 0 || (width == bm.bmWidth && height == bm.bmHeight)) {
    MemoryDC source(hDC, hBmp);
    HDC from = source.dc();
    // Transparent: the corner colour is replaced in an image of its own, so
    // the bitmap draws the same every time, whatever back colour each draw
    // asks.
    std::optional<ReplacedImage> replaced;
    const COLORREF corner = GetPixel(from, 0, 0);
    if (transparent && corner != back) {
      replaced.emplace(hDC, from, 0, 0, bm.bmWidth, bm.bmHeight, corner, back);
      from = replaced->dc();
    }
    RealizedPalette palette(hDC, hPal);
    BitBlt(hDC, col, row, bm.bmWidth, bm.bmHeight, from, 0, 0, rop);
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
