/*
 * Takes bitmaps, BMP files and the tracker's listing apart into plain numbers that tests can
 * compare. Pixels come out as 0xRRGGBB, row by row, whether they were read from a raw decoding or
 * captured from a bitmap through a memory DC, so the vectors can be compared directly. The BMP
 * fields are read through u16 and u32, which put little-endian bytes together.
 */
#include "bitmap_pixels.h"

#include "graphics_support.h"

namespace bitmaps {

// Each char goes through uint8_t first, or a byte from 0x80 up would spread its sign over the
// higher bits. at() throws when the string is too short.
std::uint32_t u32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s.at(at))) | std::uint32_t(std::uint8_t(s.at(at + 1))) << 8 |
         std::uint32_t(std::uint8_t(s.at(at + 2))) << 16 |
         std::uint32_t(std::uint8_t(s.at(at + 3))) << 24;
}

std::uint16_t u16(const std::string& s, std::size_t at) {
  return std::uint16_t(std::uint8_t(s.at(at)) | std::uint8_t(s.at(at + 1)) << 8);
}

int timesListed(const char* type, const cz::Item& handle) {
  const std::string listing = graphics::trackerListing();
  // The comma after the number keeps handle 12 from matching 123.
  const std::string entry = std::string(type) + "," + std::to_string(handle.nl()) + ",";
  int n = 0;
  for (std::size_t at = listing.find(entry); at != std::string::npos;
       at = listing.find(entry, at + 1))
    ++n;
  return n;
}

BmpFacts factsOf(const std::string& file) {
  BmpFacts facts;
  std::uint32_t headerSize = u32(file, 14);
  // A 12-byte header holds 16-bit sizes and 3-byte table entries. The longer ones have 32-bit
  // sizes and 4-byte entries.
  bool core = headerSize == 12;
  facts.width = core ? u16(file, 18) : int(u32(file, 18));
  facts.height = core ? u16(file, 20) : int(u32(file, 22));
  facts.bitCount = u16(file, core ? 24 : 28);
  std::uint32_t colours = core ? 0 : u32(file, 46);
  // A count of 0 means the full table: 4 bits give 16 entries. Entries are stored blue first.
  if (!colours && facts.bitCount <= 8) colours = 1u << facts.bitCount;
  std::size_t entry = core ? 3 : 4;
  for (std::size_t i = 0, at = 14 + headerSize; i < colours; ++i, at += entry)
    facts.table.push_back(std::uint32_t(std::uint8_t(file.at(at + 2))) << 16 |
                          std::uint32_t(std::uint8_t(file.at(at + 1))) << 8 |
                          std::uint8_t(file.at(at)));
  return facts;
}

std::vector<std::uint32_t> decodedRgb(const std::string& name) {
  std::string rgb = graphics::readFile((name + ".rgb").c_str());
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(std::uint32_t(std::uint8_t(rgb[i])) << 16 |
                     std::uint32_t(std::uint8_t(rgb[i + 1])) << 8 | std::uint8_t(rgb[i + 2]));
  return pixels;
}

std::vector<std::uint32_t> bitmapPixels(HBITMAP h, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // A bitmap can be selected into one DC at a time, so h must not be selected elsewhere. It is
  // taken out again before the DC is deleted.
  HGDIOBJ old = SelectObject(dc, h);
  cz::test::Pixels p = cz::test::captureDC(dc, width, height);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) pixels.push_back(p.at(x, y));
  return pixels;
}

HBITMAP bitmapFromPixels(int width, int height, const std::vector<std::uint32_t>& pixels) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HBITMAP h = CreateDIBitmap(screen, &bi.bmiHeader, CBM_INIT, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return h;
}

}  // namespace bitmaps
