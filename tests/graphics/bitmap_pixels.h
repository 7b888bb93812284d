// What the bitmap tests compare: ImageMagick's decoding of a fixture, the
// pixels of a bitmap or of a DIB drawn, and fields of a BMP file's header.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "gui_test.h"

namespace bitmaps {

// A native called by name with these arguments.
inline cz::Item native(const char* name, std::vector<cz::Item> args) {
  return cz::callByName(name, std::move(args));
}

std::uint32_t u32(const std::string& s, std::size_t at);
std::uint16_t u16(const std::string& s, std::size_t at);

// How many times the tracker's listing holds "TYPE,handle,".
int timesListed(const char* type, const cz::Item& handle);

// Width, height, bit count and colour table of a BMP file.
struct BmpFacts {
  int width = 0, height = 0, bitCount = 0;
  std::vector<std::uint32_t> table;  // 0xRRGGBB per entry
};
BmpFacts factsOf(const std::string& file);

// ImageMagick's raw RGB decoding, top row first, as 0xRRGGBB.
std::vector<std::uint32_t> decodedRgb(const std::string& name);

// The pixels of a bitmap, top row first, as 0xRRGGBB.
std::vector<std::uint32_t> bitmapPixels(HBITMAP h, int width, int height);

// A screen-compatible bitmap of 0xAARRGGBB pixels, top row first.
HBITMAP bitmapFromPixels(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace bitmaps
