// Gradients: the banded two-colour gradient in 8.8 fixed point, band arrays
// of several stops, and radial and diagonal gradients computed in memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bitmap_drawing.h"
#include "gdi.h"
#include "work_images.h"

using namespace cz;
using namespace cz::win;

namespace {

constexpr int kChannels = 3;

int channel(COLORREF c, int n) {
  return n == 0 ? GetRValue(c) : n == 1 ? GetGValue(c) : GetBValue(c);
}

// One 32-bit pixel (blue, green, red, unused) of from + (to - from) x share.
std::uint32_t mixed(COLORREF from, COLORREF to, double share) {
  std::uint32_t px = 0;
  for (int n = 0; n < kChannels; ++n) {
    const int a = channel(from, n), b = channel(to, n);
    const int v = int(a + (b - a) * share);
    px |= std::uint32_t(v & 0xFF) << (16 - 8 * n);
  }
  return px;
}

// A pattern brush of the image fills the rectangle, the image's top left on
// the rectangle's.
void fillWithImage(HDC hDC, const RECT& r, HBITMAP image) {
  HBRUSH brush = CreatePatternBrush(image);
  POINT oldOrigin{};
  SetBrushOrgEx(hDC, r.left, r.top, &oldOrigin);
  FillRect(hDC, &r, brush);
  SetBrushOrgEx(hDC, oldOrigin.x, oldOrigin.y, nullptr);
  DeleteObject(brush);
}

// Whether an image of this size is one to compute in memory: not empty and
// at most 2^26 pixels (256 MiB), so that its size never wraps.
bool imageFits(int width, int height) {
  return width > 0 && height > 0 && std::int64_t(width) * height <= (std::int64_t(1) << 26);
}

// Whether a band is {fraction from 0 to 1, colour, colour}.
bool wellFormedBand(const Item& band) {
  if (!band.isArray() || band.len() != 3 || !band[1].isNumeric()) return false;
  const double fraction = band[1].num();
  return fraction >= 0 && fraction <= 1;  // false for NaN too
}

}  // namespace

namespace cz::win {

void gradientBands(HDC hDC, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
  if (r.left < 0 || r.top < 0 || r.right > 0xFFFF || r.bottom > 0xFFFF) return;
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int start = vertical ? r.top : r.left;
  const int n = (vertical ? r.bottom : r.right) - start;
  int step[kChannels], acc[kChannels];
  for (int c = 0; c < kChannels; ++c) {
    step[c] = (channel(to, c) - channel(from, c)) * 256 / n;
    acc[c] = channel(from, c) * 256;
  }
  // Each band covers its line and the next; the next band overwrites the
  // overlap, so the end line keeps the last band's colour.
  RECT band = r;
  for (int k = 0; k < n; ++k) {
    (vertical ? band.top : band.left) = start + k;
    (vertical ? band.bottom : band.right) = start + k + 2;
    fillSolid(hDC, band, RGB((acc[0] / 256) & 0xFF, (acc[1] / 256) & 0xFF, (acc[2] / 256) & 0xFF));
    for (int c = 0; c < kChannels; ++c) acc[c] += step[c];
  }
}

void fillGradientStops(HDC hDC, const RECT& r, const Item& aGrad, bool vertical) {
  if (!aGrad.isArray() || aGrad.len() == 0) return;
  for (std::size_t i = 1; i <= aGrad.len(); ++i)
    if (!wellFormedBand(aGrad[i])) return;
  const int rectEnd = vertical ? r.bottom : r.right;
  int start = vertical ? r.top : r.left;
  const double extent = rectEnd - start + 1;
  RECT band = r;
  for (std::size_t i = 1; i <= aGrad.len(); ++i) {
    const Item& stop = aGrad[i];
    int end = rectEnd;
    if (i < aGrad.len())
      end = int(std::min<double>(rectEnd, std::trunc(start + extent * stop[1].num() - 1)));
    (vertical ? band.top : band.left) = start;
    (vertical ? band.bottom : band.right) = end;
    gradientBands(hDC, band, colourOr(stop[2], 0), colourOr(stop[3], 0), vertical);
    start = end + 1;
    if (start > rectEnd) break;
  }
}

HGDIOBJ radialGradient(HDC hDC, const RECT& r, COLORREF from, COLORREF to, int offsetX, int offsetY,
                       int kind) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (!imageFits(width, height)) return nullptr;
  if (kind != 2 && kind != 3 && !isDC(hDC)) return nullptr;
  const int cx = int(width * 0.5), cy = int(height * 0.5);
  const double m = std::sqrt(double(cx) * cx + double(cy) * cy);
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With no distance to scale by, the image is the from colour.
      const double dx = x - cx - offsetX, dy = y - cy - offsetY;
      const float t = m > 0 ? float(std::sqrt(dx * dx + dy * dy) / m * 100) : 0.0f;
      pixels[std::size_t(y) * width + x] = t <= 0    ? mixed(from, to, 0)
                                           : t > 100 ? mixed(from, to, 1)
                                                     : mixed(from, to, t * 0.01);
    }
  HBITMAP image = CreateBitmap(width, height, 1, 32, pixels.data());
  if (!image || kind == 2) return image;
  if (kind == 3) {
    HBRUSH brush = CreatePatternBrush(image);
    DeleteObject(image);
    return brush;
  }
  fillWithImage(hDC, r, image);
  DeleteObject(image);
  return nullptr;
}

void diagonalGradient(HDC hDC, const RECT& r, COLORREF first, COLORREF second, bool direction,
                      int start, int end) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (!isDC(hDC) || !imageFits(width, height)) return;
  // The lines not painted keep what the rectangle shows.
  std::uint32_t* pixels = nullptr;
  HBITMAP image = WorkImageOfDC(hDC, r.left, r.top, width, height, pixels);
  if (!image) return;
  const double span = start == end ? width + height : end - start;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int k = (direction ? x : width - 1 - x) + y;
      if (k < start || k >= end) continue;
      const double p = (span - (k - start)) / span * 100;
      pixels[std::size_t(height - 1 - y) * width + x] =
          mixed(second, first, p * 0.01);  // rows bottom-up
    }
  fillWithImage(hDC, r, image);
  DeleteObject(image);
}

}  // namespace cz::win

// GRADIENT(hDC, aRect, nClrFrom, nClrTo, [lVertical = .F.])
CZ_FUNCTION(GRADIENT) {
  HDC hDC = handle<HDC>(f[1]);
  if (isDC(hDC)) gradientBands(hDC, rectOf(f[2]), colourOr(f[3], 0), colourOr(f[4], 0), f[5].log());
  return Item();
}

// DRAWGRADIENTSTOPS(hDC, nTop, nLeft, nBottom, nRight, aGrad, [lVertical]):
// vertical unless a seventh argument says otherwise.
CZ_FUNCTION(DRAWGRADIENTSTOPS) {
  HDC hDC = handle<HDC>(f[1]);
  if (!isDC(hDC)) return Item();
  const RECT r{f[3].nl(), f[2].nl(), f[5].nl(), f[4].nl()};
  fillGradientStops(hDC, r, f[6], f.pcount() == 7 ? f[7].log() : true);
  return Item();
}

// RADIALGRADIENTFILL(hDC, aRect, nClrFrom, nClrTo, [nOffX], [nOffY],
// [nKind = 1]): the bitmap (kind 2) or brush (kind 3) made, else 0.
CZ_FUNCTION(RADIALGRADIENTFILL) {
  const int kind = f[7].isNumeric() ? f[7].ni() : 1;
  return handleItem(radialGradient(handle<HDC>(f[1]), rectOf(f[2]), colourOr(f[3], 0),
                                   colourOr(f[4], 0), f[5].ni(), f[6].ni(), kind));
}

// DIAGONALGRADIENTFILL(hDC, aRect, nClr1, nClr2, [lDirection = .T.],
// [nStart = 0], [nEnd = 0]): only when nEnd > nStart.
CZ_FUNCTION(DIAGONALGRADIENTFILL) {
  const int start = f[6].ni(), end = f[7].ni();
  if (end > start)
    diagonalGradient(handle<HDC>(f[1]), rectOf(f[2]), colourOr(f[3], 0), colourOr(f[4], 0),
                     f[5].isLogical() ? f[5].log() : true, start, end);
  return Item();
}
