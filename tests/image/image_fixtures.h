// What the image tests share: BMP files of a known picture, colours
// compared with a tolerance, and what a control shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "corvane/window.h"
#include "gui_test.h"

namespace imagetest {

// Whether each channel of two 0xRRGGBB colours is within `tolerance`.
inline bool closeTo(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

// The client area of a window object, repainted whole first.
inline cz::test::Pixels shown(const cz::Item& wnd) {
  auto hwnd = reinterpret_cast<HWND>(
      static_cast<std::uintptr_t>(static_cast<std::uint32_t>(wnd[cz::TWindowData::hWnd].nl())));
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  return cz::test::captureClient(hwnd);
}

// The test photo: red counts the column, green the row, blue is fixed;
// 0xRRGGBB.
inline std::uint32_t photoAt(int x, int y) {
  return std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x80;
}

// A BMP file of width x height at 24 or 32 bits whose pixel (x, y) is
// colour(x, y), 0xAARRGGBB.
inline void writeBmp(const std::string& name, int width, int height, int bits,
                     const std::function<std::uint32_t(int, int)>& colour) {
  const int bytes = bits / 8, rowBytes = (width * bytes + 3) & ~3;
  std::string file(54 + std::size_t(rowBytes) * height, '\0');
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) file[at + i] = char(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, std::uint32_t(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, std::uint32_t(width), 4);
  put(22, std::uint32_t(height), 4);
  put(26, 1, 2);
  put(28, std::uint32_t(bits), 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::size_t at = 54 + std::size_t(height - 1 - y) * rowBytes + std::size_t(x) * bytes;
      std::uint32_t c = colour(x, y);
      put(at, c & 0xFFFFFF, 3);
      if (bytes == 4) file[at + 3] = char(c >> 24);
    }
  std::ofstream(name, std::ios::binary) << file;
}

}  // namespace imagetest
