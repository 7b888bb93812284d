// 32-bit work images: bottom-up DIB sections whose pixels the image
// functions compute (blue, green, red and a fourth byte, rows unpadded).
#pragma once

#include <cstdint>

#include "native.h"

namespace cz::win {

// Sides of the 32-bit images are kept in 16 bits: a larger one makes none.
constexpr long kMaxImageSide = 65535;

// A 32-bit bottom-up DIB section of width x height and its pixels; 0 for a
// side below 1 or above kMaxImageSide.
HBITMAP Dib32(int width, int height, std::uint32_t*& bits);

// The bitmap's pixels copied into a 32-bit work image of its own size.
HBITMAP WorkImageOf(HBITMAP hBmp, const BITMAP& bm, std::uint32_t*& bits);

// hDC's pixels of width x height from (x, y) copied into a 32-bit work image.
HBITMAP WorkImageOfDC(HDC hDC, int x, int y, int width, int height, std::uint32_t*& bits);

// Copies a work image to hDC at (x, y).
void DrawWorkImage(HDC hDC, int x, int y, HBITMAP image, int width, int height);

}  // namespace cz::win
