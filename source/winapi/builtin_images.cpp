// Bitmaps from BMP files held in memory, and the built-in images.
#include "builtin_images.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "gdi.h"

namespace {

// A 24-bit BMP file of w x h pixels, filled row by row (top first) by
// colourAt(x, y) answering 0xRRGGBB.
template <int W, int H, class ColourAt>
constexpr std::array<std::uint8_t, 54 + W * H * 3> bmp24(ColourAt colourAt) {
  static_assert(W * 3 % 4 == 0, "rows without padding");
  std::array<std::uint8_t, 54 + W * H * 3> file{};
  auto put32 = [&file](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = std::uint8_t(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, file.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, W);
  put32(22, H);
  file[26] = 1;   // planes
  file[28] = 24;  // bits per pixel
  put32(34, W * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::uint32_t rgb = colourAt(x, y);
      int at = 54 + ((H - 1 - y) * W + x) * 3;  // rows bottom-up
      file[at] = std::uint8_t(rgb);
      file[at + 1] = std::uint8_t(rgb >> 8);
      file[at + 2] = std::uint8_t(rgb >> 16);
    }
  return file;
}

// An orange frame with softened corners round a light yellow field holding
// a dark blue check mark.
constexpr std::uint32_t menuCheckPixel(int x, int y) {
  const bool edgeX = x == 0 || x == 19, edgeY = y == 0 || y == 19;
  if (edgeX && edgeY) return 0xF8CBA0;  // softened corner
  if (edgeX || edgeY) return 0xF29536;
  // The mark: a short stroke down to (8, 13), a long one up to (14, 6),
  // two pixels thick.
  if (x >= 5 && x <= 8 && (y == x + 5 || y == x + 6)) return 0x1C2C6E;
  if (x >= 8 && x <= 14 && (y == 21 - x || y == 22 - x)) return 0x1C2C6E;
  return 0xFFE395;
}

constexpr auto kMenuCheck = bmp24<20, 20>(menuCheckPixel);

}  // namespace

namespace cz::win {

HBITMAP bitmapFromBmpImage(HDC hDC, const void* image) {
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  std::uint32_t bitsOffset;
  std::memcpy(&bitsOffset, bytes + 10, sizeof bitsOffset);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + sizeof(BITMAPFILEHEADER));
  HDC dc = hDC ? hDC : GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bytes + bitsOffset, info,
                                  DIB_RGB_COLORS);
  if (!hDC) ReleaseDC(nullptr, dc);
  trackResource(bitmap, "BMP");
  return bitmap;
}

HBITMAP menuCheckBitmap(HDC hDC) { return bitmapFromBmpImage(hDC, kMenuCheck.data()); }

}  // namespace cz::win
