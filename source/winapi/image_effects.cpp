// Image effects on 32-bit work images (captures of window areas, brightness,
// blur, a mirrored fade, a drop shadow), two small built-in bitmaps, and the
// region, path and text-extent functions of the same family.  The bitmaps
// and the brush made here are reported to the tracker with their effect's
// name; regions and paths are not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bitmap_drawing.h"
#include "bitmaps.h"
#include "gdi.h"
#include "window_picture.h"
#include "work_images.h"

using namespace cz;
using namespace cz::win;

namespace {

std::uint8_t channel(std::uint32_t p, int shift) { return std::uint8_t(p >> shift); }
std::uint32_t pixel(int b, int g, int r, int fourth = 0) {
  return std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16 |
         std::uint32_t(fourth) << 24;
}

// A copy, compatible with hDC, of hDC's pixels of width x height from (x, y).
HBITMAP areaCopy(HDC hDC, int x, int y, int width, int height) {
  if (!hDC || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
    return nullptr;
  HBITMAP copy = CreateCompatibleBitmap(hDC, width, height);
  HDC to = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(to, copy);
  BitBlt(to, 0, 0, width, height, hDC, x, y, SRCCOPY);
  SelectObject(to, old);
  DeleteDC(to);
  return copy;
}

// A copy of a window's area from its own DC, released afterwards.
HBITMAP windowAreaCopy(const Frame& f) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return nullptr;
  HDC dc = GetDC(hWnd);
  HBITMAP copy = areaCopy(dc, f[3].ni(), f[2].ni(), f[4].ni(), f[5].ni());
  ReleaseDC(hWnd, dc);
  return copy;
}

// A small picture from rows of 'B' (the blue), 'L' (the light edge) and
// anything else (black), top row first.
HBITMAP picture(int width, int height, std::uint32_t blue, const char* const* rows) {
  std::uint32_t* bits = nullptr;
  HBITMAP h = Dib32(width, height, bits);
  if (!h) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[y][x];
      bits[(height - 1 - y) * width + x] = c == 'B' ? blue : c == 'L' ? pixel(249, 242, 234) : 0;
    }
  return h;
}

}  // namespace

// MAKEBKBMP(hWnd, hDC): hDC's pixels of hWnd's client size.
CZ_FUNCTION(MAKEBKBMP) {
  HWND hWnd = handle(f[1]);
  RECT r{};
  HBITMAP h = IsWindow(hWnd) && GetClientRect(hWnd, &r)
                  ? areaCopy(handle<HDC>(f[2]), r.left, r.top, r.right - r.left, r.bottom - r.top)
                  : nullptr;
  trackResource(h, "BMP -> MakeBkBmp");
  return handleItem(h);
}

// MAKEBKBMPEX(hWnd, nTop, nLeft, nWidth, nHeight)
CZ_FUNCTION(MAKEBKBMPEX) {
  HBITMAP h = windowAreaCopy(f);
  trackResource(h, "BMP -> MakeBkBmpEx");
  return handleItem(h);
}

// MAKEBKBRUSH(hWnd, nTop, nLeft, nWidth, nHeight): a pattern brush of the
// window's area.
CZ_FUNCTION(MAKEBKBRUSH) {
  HBITMAP copy = windowAreaCopy(f);
  HBRUSH brush = copy ? CreatePatternBrush(copy) : nullptr;
  if (copy) DeleteObject(copy);
  trackResource(brush, "BRUSH -> MakeBkBrush");
  return handleItem(brush);
}

// PARENTCAPTURE(hWnd, hDC): the part of the parent's picture that hWnd
// covers, as a bitmap compatible with hDC.
CZ_FUNCTION(PARENTCAPTURE) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  HWND parent = IsWindow(hWnd) ? GetParent(hWnd) : nullptr;
  HBITMAP result = nullptr;
  RECT pr{}, wr{};
  if (parent && hDC && GetWindowRect(parent, &pr) && GetWindowRect(hWnd, &wr)) {
    const int pw = pr.right - pr.left, ph = pr.bottom - pr.top;
    HBITMAP whole = areaCopy(hDC, 0, 0, pw, ph);
    if (whole) {
      HDC wholeDC = CreateCompatibleDC(hDC);
      HGDIOBJ old = SelectObject(wholeDC, whole);
      CallPrintWindow(parent, wholeDC, 1);
      POINT corner{wr.left, wr.top};
      ScreenToClient(parent, &corner);
      result = areaCopy(wholeDC, corner.x, corner.y, wr.right - wr.left, wr.bottom - wr.top);
      SelectObject(wholeDC, old);
      DeleteDC(wholeDC);
      DeleteObject(whole);
    }
  }
  trackResource(result, "BMP -> ParentCapture");
  return handleItem(result);
}

// BRIGHTIMG(hDC, hBmp, nDelta): a 32-bit copy with nDelta added to every
// colour byte, held in 0-255.
CZ_FUNCTION(BRIGHTIMG) {
  HBITMAP hBmp = handle<HBITMAP>(f[2]);
  BITMAP bm{};
  std::uint32_t* bits = nullptr;
  HBITMAP h = bitmapOf(hBmp, bm) ? WorkImageOf(hBmp, bm, bits) : nullptr;
  if (h) {
    const long delta = f[3].nl();
    auto bright = [delta](int c) { return int(std::clamp<long>(c + delta, 0, 255)); };
    for (std::size_t i = 0, n = std::size_t(bm.bmWidth) * bm.bmHeight; i < n; ++i)
      bits[i] = pixel(bright(channel(bits[i], 0)), bright(channel(bits[i], 8)),
                      bright(channel(bits[i], 16)));
  }
  trackResource(h, "BMP -> BrightImg");
  return handleItem(h);
}

// BLUR(hBmp, nRadius): a box-blurred copy at the bitmap's own depth (24 or
// 32 bits), 0 for radius 0 or another depth.  A radius beyond the image
// averages what the image has.
CZ_FUNCTION(BLUR) {
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  const long radius = f[2].nl();
  if (radius <= 0 || !bitmapOf(hBmp, bm) || (bm.bmBitsPixel != 24 && bm.bmBitsPixel != 32) ||
      bm.bmWidth > kMaxImageSide || bm.bmHeight > kMaxImageSide)
    return 0;
  const int w = bm.bmWidth, h = bm.bmHeight;
  std::uint32_t* source = nullptr;
  HBITMAP work = WorkImageOf(hBmp, bm, source);
  std::uint32_t* out = nullptr;
  HBITMAP result = work ? Dib32(w, h, out) : nullptr;
  if (result) {
    const int r = int(std::min<long>(radius, std::max(w, h)));
    std::vector<std::uint32_t> across(std::size_t(w) * h);
    // A running sum over the pixels within the radius (fewer at the ends).
    auto average = [r](auto at, int n, auto put) {
      long sum[3] = {0, 0, 0};
      int count = 0;
      auto add = [&](int i, int sign) {
        const std::uint32_t p = at(i);
        for (int k = 0; k < 3; ++k) sum[k] += sign * long(channel(p, 8 * k));
        count += sign;
      };
      for (int i = 0; i < std::min(r, n); ++i) add(i, 1);
      for (int i = 0; i < n; ++i) {
        if (i + r < n) add(i + r, 1);
        if (i - r - 1 >= 0) add(i - r - 1, -1);
        put(i, pixel(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)));
      }
    };
    for (int y = 0; y < h; ++y)
      average([&](int x) { return source[std::size_t(y) * w + x]; }, w,
              [&](int x, std::uint32_t p) { across[std::size_t(y) * w + x] = p; });
    for (int x = 0; x < w; ++x)
      average([&](int y) { return across[std::size_t(y) * w + x]; }, h,
              [&](int y, std::uint32_t p) { out[std::size_t(y) * w + x] = p; });
  }
  if (work) DeleteObject(work);
  trackResource(result, "BMP -> Blur");
  return handleItem(result);
}

// REFLECTBITMAP(hDC, hBmp, nRow, nCol, nAlpha, nStart, lAlpha,
// nClrTransparent): the bitmap upside down, faded in from nStart rows above
// the bottom, blended into hDC at (nCol, nRow).
CZ_FUNCTION(REFLECTBITMAP) {
  HDC hDC = handle<HDC>(f[1]);
  HBITMAP hBmp = handle<HBITMAP>(f[2]);
  BITMAP bm{};
  if (!hDC || !bitmapOf(hBmp, bm)) return false;
  const int w = bm.bmWidth, h = bm.bmHeight, x = f[4].ni(), y = f[3].ni();
  std::uint32_t *source = nullptr, *target = nullptr;
  HBITMAP image = WorkImageOf(hBmp, bm, source);
  HBITMAP under = image ? WorkImageOfDC(hDC, x, y, w, h, target) : nullptr;
  if (!under) {
    if (image) DeleteObject(image);
    return false;
  }
  const long alpha = f[5].nl() & 0xFF, start = f[6].nl();
  const bool ownAlpha = f[7].isLogical() && f[7].log();
  const std::uint32_t transparent = std::uint32_t(f[8].nl());
  for (int e = 0; e < h; ++e) {
    // Memory row e is screen row h - 1 - e, which shows the source's screen
    // row e (memory row h - 1 - e) upside down.
    const long fade = e < start ? 0 : (alpha * (e - start) / (h - start)) & 0xFF;
    const std::uint32_t* from = source + std::size_t(h - 1 - e) * w;
    std::uint32_t* to = target + std::size_t(e) * w;
    for (int c = 0; c < w; ++c) {
      const std::uint32_t p = from[c];
      const std::uint32_t colour = std::uint32_t(channel(p, 16)) |
                                   std::uint32_t(channel(p, 8)) << 8 |
                                   std::uint32_t(channel(p, 0)) << 16;
      const long t =
          ownAlpha ? channel(p, 24) * fade / 255 : (colour != transparent ? alpha * fade / 255 : 0);
      // Weighed out of 255, so that weight 0 leaves the target exactly.
      auto blend = [t](int under, int over) { return int((under * (255 - t) + over * t) / 255); };
      to[c] =
          pixel(blend(channel(to[c], 0), channel(p, 0)), blend(channel(to[c], 8), channel(p, 8)),
                blend(channel(to[c], 16), channel(p, 16)));
    }
  }
  DrawWorkImage(hDC, x, y, under, w, h);
  DeleteObject(under);
  DeleteObject(image);
  return true;
}

// DRAWSHADOW(hDC, nWidth, nHeight, nOffX, nOffY, nInset, lRound, nPercent,
// [nCornerWidth], [nCornerHeight]): hDC's pixels darkened inside the
// shadow's rectangle moved by the offsets.
CZ_FUNCTION(DRAWSHADOW) {
  HDC hDC = handle<HDC>(f[1]);
  const int w = f[2].ni(), h = f[3].ni();
  std::uint32_t *first = nullptr, *second = nullptr;
  HBITMAP a = WorkImageOfDC(hDC, 0, 0, w, h, first);
  HBITMAP b = a ? WorkImageOfDC(hDC, 0, 0, w, h, second) : nullptr;
  if (!b) {
    if (a) DeleteObject(a);
    return false;
  }
  const int offX = f[4].ni(), offY = f[5].ni(), inset = f[6].ni();
  const bool round = f[7].isLogical() && f[7].log();
  const long factor = long(255 - f[8].num() * 255 * 0.01);
  HRGN shadow = round
                    ? CreateRoundRectRgn(0, 0, w - inset, h - inset, f[9].isNil() ? 10 : f[9].ni(),
                                         f[10].isNil() ? 10 : f[10].ni())
                    : CreateRectRgn(0, 0, w - inset, h - inset);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!PtInRegion(shadow, x - offX, y - offY)) continue;
      const std::uint32_t p = first[std::size_t(y) * w + x];
      auto dark = [factor](int c) { return int(std::clamp<long>(c * factor / 256, 0, 255)); };
      second[std::size_t(y) * w + x] =
          pixel(dark(channel(p, 0)), dark(channel(p, 8)), dark(channel(p, 16)));
    }
  DeleteObject(shadow);
  DrawWorkImage(hDC, 0, 0, b, w, h);
  DeleteObject(a);
  DeleteObject(b);
  return true;
}

// PROGRESSPAINT(hDC, nTotal, nPos, nWidth, nHeight, lVertical, lNarrow,
// lReverse, nCorner, nClrInner, nClrOuter, hBmp, aGradBack, aGradBar): a
// progress bar of nWidth x nHeight at (0, 0), filled nPos / nTotal (held to
// 0 to 1) from the start, or from the end with lReverse; the bar is the
// bitmap's pixels when hBmp is a bitmap, else aGradBar's gradient.
CZ_FUNCTION(PROGRESSPAINT) {
  HDC hDC = handle<HDC>(f[1]);
  const int w = f[4].ni(), h = f[5].ni();
  if (!hDC || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return Item();
  const double total = f[2].num();
  const double ratio = total == 0 ? 0 : std::clamp(f[3].num() / total, 0.0, 1.0);
  const bool vertical = f[6].isLogical() && f[6].log(), reverse = f[8].isLogical() && f[8].log();
  const int n = f[7].isLogical() && f[7].log() ? 1 : 0, corner = f[9].ni();
  fillGradientStops(hDC, {0, 0, w, h}, f[13], !vertical);

  // The two rounded frames, 1 pixel wide, hollow.
  HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
  auto roundFrame = [&](const RECT& r, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(hDC, pen);
    RoundRect(hDC, r.left, r.top, r.right, r.bottom, corner, corner);
    SelectObject(hDC, old);
    DeleteObject(pen);
  };
  roundFrame({1, 1, w + (1 - n) - 2, h - 1}, COLORREF(f[10].nl()));
  roundFrame({0, 0, w - n, h}, COLORREF(f[11].nl()));
  SelectObject(hDC, oldBrush);

  HBITMAP hBmp = handle<HBITMAP>(f[12]);
  BITMAP bm{};
  if (bitmapOf(hBmp, bm)) {
    // The bitmap's share copied in, kept inside the bar's area.
    HDC from = CreateCompatibleDC(hDC);
    HGDIOBJ old = SelectObject(from, hBmp);
    if (vertical) {
      const int share = int((h - 2) * ratio), across = std::min<int>(bm.bmWidth, w - 4 - n);
      const int height = std::min<int>(share, bm.bmHeight);
      BitBlt(hDC, 2, reverse ? 2 : std::max(2, h - 2 - height), across, height, from, 0, 0,
             SRCCOPY);
    } else {
      const int share = std::min<int>(int(bm.bmWidth * ratio), w - 4 - n);
      const int height = std::min<int>(bm.bmHeight, h - 5);
      BitBlt(hDC, reverse ? w - 2 - n - share : 2, 2, share, height, from, 0, 0, SRCCOPY);
    }
    SelectObject(from, old);
    DeleteDC(from);
  } else if (vertical) {
    RECT bar{2, 0, w - 3 - n, 0};
    if (reverse) {
      bar.top = 2;
      bar.bottom = std::min(h - 2, int((h - 2) * ratio) + 2);
    } else {
      bar.bottom = h - 2;
      bar.top = std::max(2, int(h - (h - 2) * ratio - 2));
    }
    if (bar.bottom > bar.top) fillGradientStops(hDC, bar, f[14], false);
  } else {
    RECT bar{0, 2, 0, h - 3};
    if (reverse) {
      bar.right = w - 2 - n;
      bar.left = std::max(2, int(bar.right - ratio * bar.right));
    } else {
      bar.left = 2;
      bar.right = std::max(2, int(ratio * (w - 2 - n)));
    }
    if (bar.right > bar.left) fillGradientStops(hDC, bar, f[14], true);
  }
  return Item();
}

// DROPARROWBITMAP(): a 5 x 4 blue downward arrow with light edges on black.
CZ_FUNCTION(DROPARROWBITMAP) {
  static const char* const rows[] = {"LBBBL", ".LBL.", "..L..", "....."};
  return handleItem(picture(5, 4, pixel(177, 125, 86), rows));
}

// TWOSQUARESBITMAP(): an 8 x 8 picture of two overlapping blue squares with
// light edges on black.
CZ_FUNCTION(TWOSQUARESBITMAP) {
  static const char* const rows[] = {"LLLLL...", "LBBBL...", "LBLLLLL.", "LBLBBBL.",
                                     "LLLBBBL.", "..LBBBL.", "..LLLLL.", "........"};
  return handleItem(picture(8, 8, pixel(175, 142, 102), rows));
}

CZ_FUNCTION(COMBINEREGIONS) {
  return std::int64_t(
      CombineRgn(handle<HRGN>(f[1]), handle<HRGN>(f[2]), handle<HRGN>(f[3]), f[4].ni()));
}

CZ_FUNCTION(OFFSETREGION) {
  return std::int64_t(OffsetRgn(handle<HRGN>(f[1]), f[2].ni(), f[3].ni()));
}

// RECTRGNINCLUSIVE(nTop, nLeft, nBottom, nRight): the bottom row included.
CZ_FUNCTION(RECTRGNINCLUSIVE) {
  return handleItem(CreateRectRgn(f[2].ni(), f[1].ni(), f[4].ni(), f[3].ni() + 1));
}

// LOWERTRAPEZOIDRGN(hWnd): the lower half of the client area as a trapezoid
// with a rounded bar along its top.
CZ_FUNCTION(LOWERTRAPEZOIDRGN) {
  RECT r{};
  if (!GetClientRect(handle(f[1]), &r)) return 0;
  const int w = r.right, h = r.bottom, half = h / 2;
  const POINT corners[] = {{15, half}, {w - 15, half}, {w, h}, {0, h}};
  HRGN trapezoid = CreatePolygonRgn(corners, 4, WINDING);
  HRGN bar = CreateRoundRectRgn(16, half - 3, w - 15, half + 3, 10, 10);
  CombineRgn(trapezoid, trapezoid, bar, RGN_OR);
  DeleteObject(bar);
  return handleItem(trapezoid);
}

CZ_FUNCTION(FILLREGION) {
  FillRgn(handle<HDC>(f[1]), handle<HRGN>(f[2]), handle<HBRUSH>(f[3]));
  return Item();
}

CZ_FUNCTION(PATHBEGIN) { return BeginPath(handle<HDC>(f[1])) != 0; }
CZ_FUNCTION(PATHEND) { return EndPath(handle<HDC>(f[1])) != 0; }
CZ_FUNCTION(PATHFILL) { return FillPath(handle<HDC>(f[1])) != 0; }
CZ_FUNCTION(PATHSTROKEFILL) { return StrokeAndFillPath(handle<HDC>(f[1])) != 0; }
CZ_FUNCTION(PATHSTROKE) { return StrokePath(handle<HDC>(f[1])) != 0; }
CZ_FUNCTION(PATHREGION) { return handleItem(PathToRegion(handle<HDC>(f[1]))); }

// TEXTEXTENTARRAY(hDC, cText, nLen): {cx, cy} of the first nLen characters.
CZ_FUNCTION(TEXTEXTENTARRAY) {
  const std::string_view text = f[2].sv();
  const int n = int(std::clamp<long>(f[3].nl(), 0, long(text.size())));
  SIZE size{};
  GetTextExtentPoint32A(handle<HDC>(f[1]), text.data(), n, &size);
  return Item::array({std::int64_t(size.cx), std::int64_t(size.cy)});
}
