/*
 * Assembles icon and BMP files as byte strings in memory and writes each in one go, and also makes
 * and checks the bitmap of an owner-drawn item. Both writers take their header from infoHeader and
 * their pixels from dibRows, while put lays the fields down one by one. Pixel functions work
 * top-down in 0xAARRGGBB; dibRows turns that into the file's order.
 */
#include "control_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace ctltest {

namespace {

// Copies v's bytes as they lie in memory, little-endian on Windows; the argument's type sets the
// field's width, hence the casts at the calls.
template <class T>
void put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The rows of a bottom-up DIB of that depth, each padded to 4 bytes.
std::string dibRows(int width, int height, int bits,
                    const std::function<std::uint32_t(int, int)>& pixel) {
  std::string rows;
  // Width 5 at 24 bits makes 15 bytes, and (15 + 3) & ~3 rounds them up to 16.
  int bytes = bits / 8, stride = (width * bytes + 3) & ~3;
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixel(x, y);
      row.push_back(char(p & 0xFF));
      row.push_back(char((p >> 8) & 0xFF));
      row.push_back(char((p >> 16) & 0xFF));
      if (bytes == 4) row.push_back(char(p >> 24));
    }
    row.resize(std::size_t(stride), '\0');
    rows += row;
  }
  return rows;
}

std::string infoHeader(int width, int height, int bits) {
  std::string h;
  // The fields left at zero mean BI_RGB, for which the image size may stay 0.
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = width;
  bi.biHeight = height;
  bi.biPlanes = 1;
  bi.biBitCount = WORD(bits);
  put(h, bi);
  return h;
}

}  // namespace

void writeIcon(const std::string& path, COLORREF colour, int frame) {
  const int side = 32;
  auto inside = [&](int x, int y) {
    return x >= frame && y >= frame && x < side - frame && y < side - frame;
  };
  // An icon's header counts the colour rows and the AND mask together, hence twice the height.
  std::string image = infoHeader(side, side * 2, 24);
  image += dibRows(side, side, 24, [&](int x, int y) -> std::uint32_t {
    // A COLORREF holds red in its low byte, so red and blue change places here.
    return inside(x, y) ? (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour)
                        : 0;
  });
  for (int y = side - 1; y >= 0; --y) {  // the AND mask, 1 where transparent
    std::uint32_t bitsRow = 0;
    // The leftmost pixel is the top bit: with a frame of 4, a middle row is 0xF000000F.
    for (int x = 0; x < side; ++x)
      if (!inside(x, y)) bitsRow |= 1u << (31 - x);
    for (int shift = 24; shift >= 0; shift -= 8) image.push_back(char((bitsRow >> shift) & 0xFF));
  }
  std::string file;
  put(file, WORD(0));
  put(file, WORD(1));
  put(file, WORD(1));
  put(file, BYTE(side));
  put(file, BYTE(side));
  put(file, BYTE(0));
  put(file, BYTE(0));
  put(file, WORD(1));
  put(file, WORD(24));
  put(file, DWORD(image.size()));
  // The image follows the 6-byte directory and its single 16-byte entry.
  put(file, DWORD(6 + 16));
  file += image;
  std::ofstream(path, std::ios::binary) << file;
}

void writeBmp(const std::string& path, int width, int height, int bits,
              const std::function<std::uint32_t(int, int)>& pixel) {
  std::string info = infoHeader(width, height, bits);
  std::string rows = dibRows(width, height, bits, pixel);
  std::string file;
  put(file, WORD(0x4D42));
  put(file, DWORD(14 + info.size() + rows.size()));
  put(file, DWORD(0));
  put(file, DWORD(14 + info.size()));
  file += info + rows;
  std::ofstream(path, std::ios::binary) << file;
}

HBITMAP newCornerBitmap() {
  HDC screen = GetDC(nullptr);
  // Made from the screen's DC, as a fresh memory DC is monochrome and would give a bitmap without
  // colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 12);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  RECT all{0, 0, 16, 12};
  FillRect(mem, &all, green);
  SetPixel(mem, 0, 0, RGB(255, 0, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(green);
  ReleaseDC(nullptr, screen);
  return bmp;
}

void expectBitmapBesideText(const cz::test::Pixels& shot, RECT item) {
  const std::uint32_t window = cz::test::rgbOf(GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(shot.at(item.left + 8, item.top + 6), 0x00A000u);
  EXPECT_EQ(shot.at(item.left, item.top), window);
  bool inkBefore = false, inkAfter = false;
  for (int y = item.top; y < item.bottom; ++y) {
    // Columns 16 to 18 are the gap between bitmap and text.
    for (int x = item.left + 16; x < item.left + 19; ++x) inkBefore |= shot.at(x, y) != window;
    for (int x = item.left + 19; x < item.left + 60; ++x) inkAfter |= shot.at(x, y) != window;
  }
  EXPECT_FALSE(inkBefore);
  EXPECT_TRUE(inkAfter);
}

}  // namespace ctltest
