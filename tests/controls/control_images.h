// Image files for the control tests, written where a test wants them: a
// 32 x 32 icon of one colour with a transparent frame, and BMP files of 24
// and 32 bits (with alpha) from a pixel function; the bitmap of owner-drawn
// items and the check of one such item read back as pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gui_test.h"

namespace ctltest {

// 32 x 32, 24 bits: `colour` inside, transparent in a frame `frame` wide.
void writeIcon(const std::string& path, COLORREF colour, int frame = 4);
// pixel(x, y) answers 0xAARRGGBB; 24-bit files ignore AA.
void writeBmp(const std::string& path, int width, int height, int bits,
              const std::function<std::uint32_t(int, int)>& pixel);

// 16 x 12: a green body, RGB(0, 160, 0), with a magenta top-left pixel.
HBITMAP newCornerBitmap();
// An unselected owner-drawn item of shot within item: the corner bitmap at
// its left, its top-left colour left out (the window colour shows), and the
// text's ink only from 19 pixels on.
void expectBitmapBesideText(const cz::test::Pixels& shot, RECT item);

}  // namespace ctltest
