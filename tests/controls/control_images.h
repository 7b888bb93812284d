// Image files for the control tests, written where a test wants them: a
// 32 x 32 icon of one colour with a transparent frame, and BMP files of 24
// and 32 bits (with alpha) from a pixel function.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ctltest {

// 32 x 32, 24 bits: `colour` inside, transparent in a frame `frame` wide.
void writeIcon(const std::string& path, COLORREF colour, int frame = 4);
// pixel(x, y) answers 0xAARRGGBB; 24-bit files ignore AA.
void writeBmp(const std::string& path, int width, int height, int bits,
              const std::function<std::uint32_t(int, int)>& pixel);

}  // namespace ctltest
