// RESIZEIMG: a nearest-neighbour copy of a bitmap at another size, as a
// 32-bit DIB section reported to the resource tracker.
#include <algorithm>
#include <cstdint>

#include "bitmaps.h"
#include "gdi.h"
#include "work_images.h"

using namespace cz;
using namespace cz::win;

// RESIZEIMG(hBmp, nWidth, nHeight) or RESIZEIMG(hBmp, nPercent): 0 for a
// negative or empty size, a side above 65,535, or a handle that is no bitmap.
CZ_FUNCTION(RESIZEIMG) {
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  double n = f[2].num();
  if (n < 0 || !bitmapOf(hBmp, bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  const double W = bm.bmWidth, H = bm.bmHeight;
  double xs, ys, width, height;
  if (f[3].isNumeric() && f[3].num() != 0) {
    width = n;
    height = f[3].num();
    xs = std::int64_t(n / W * 100 + 1);
    ys = std::int64_t(height / H * 100 + 1);
  } else {
    xs = ys = n;
    width = std::int64_t(W * n * 0.01);
    height = std::int64_t(H * n * 0.01);
  }
  if (!(width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide)) return 0;
  const int newW = int(width), newH = int(height);

  std::uint32_t* from = nullptr;
  HBITMAP work = WorkImageOf(hBmp, bm, from);
  if (!work) return 0;
  std::uint32_t* to = nullptr;
  HBITMAP made = Dib32(newW, newH, to);
  if (made) {
    for (int r = 0; r < newH; ++r) {
      long row = std::min<long>(long(r * 100.0 / ys), bm.bmHeight - 1);
      const std::uint32_t* source = from + std::size_t(row) * bm.bmWidth;
      std::uint32_t* target = to + std::size_t(r) * newW;
      for (int c = 0; c < newW; ++c)
        target[c] = source[std::min<long>(long(c * 100.0 / xs), bm.bmWidth - 1)];
    }
  }
  DeleteObject(work);
  trackResource(made, "BMP -> ResizeImg");
  return handleItem(made);
}
