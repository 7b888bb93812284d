// The built-in BMP files, made once from their pixel data.  Pictures are
// drawn top row first; the files hold their rows bottom-up.
#include "library_images.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace cz::win {
namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB

constexpr Rgb kBlack = 0x000000, kDarkGrey = 0x808080, kLightGrey = 0xC0C0C0, kWhite = 0xFFFFFF;

// The 16 standard colours, in the order of the system's 16-colour palette.
const std::vector<Rgb>& standardPalette() {
  static const std::vector<Rgb> colours = {
      0x000000,  0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, kLightGrey,
      kDarkGrey, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, kWhite};
  return colours;
}

void put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A BMP file with a 40-byte header.  pixel(x, y) answers a palette index for
// bpp 4 and 8 and a colour for bpp 24; y counts from the top.
std::string bmpImage(int width, int height, int bpp, const std::vector<Rgb>& palette,
                     const std::function<std::uint32_t(int, int)>& pixel) {
  const std::size_t rowBytes = (std::size_t(width) * bpp + 31) / 32 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
  const std::uint32_t imageSize = std::uint32_t(rowBytes * height);
  std::string s = "BM";
  put(s, offset + imageSize, 4);
  put(s, 0, 4);
  put(s, offset, 4);
  put(s, 40, 4);
  put(s, std::uint32_t(width), 4);
  put(s, std::uint32_t(height), 4);
  put(s, 1, 2);
  put(s, std::uint32_t(bpp), 2);
  put(s, 0, 4);  // BI_RGB
  put(s, imageSize, 4);
  put(s, 0, 4);
  put(s, 0, 4);
  put(s, std::uint32_t(palette.size()), 4);
  put(s, 0, 4);
  for (Rgb c : palette) put(s, c, 4);  // blue, green, red, 0
  for (int y = height - 1; y >= 0; --y) {
    std::string row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = pixel(x, y);
      if (bpp == 24) {
        row[3 * x] = char(v & 0xFF);
        row[3 * x + 1] = char((v >> 8) & 0xFF);
        row[3 * x + 2] = char((v >> 16) & 0xFF);
      } else if (bpp == 8) {
        row[x] = char(v);
      } else {
        row[x / 2] = char(row[x / 2] | (x % 2 ? v & 0x0F : (v & 0x0F) << 4));
      }
    }
    s += row;
  }
  return s;
}

// A 16-colour picture drawn as text: '.' light grey, 'W' white, 'D' dark
// grey, 'K' black.
std::uint32_t standardIndex(char c) {
  switch (c) {
    case 'W': return 15;
    case 'D': return 8;
    case 'K': return 0;
    default: return 7;
  }
}

template <std::size_t H>
std::string picture16(const std::array<std::string_view, H>& rows) {
  return bmpImage(int(rows[0].size()), int(H), 4, standardPalette(),
                  [&](int x, int y) { return standardIndex(rows[y][x]); });
}

// Brush patterns.
const std::array<std::string_view, 8> kBorland = {"W.W.W.W.", "........", "W.W.W.W.", "........",
                                                  "W.W.W.W.", "........", "W.W.W.W.", "........"};
const std::array<std::string_view, 8> kBricks = {"WWWWWWWW", "......D.", "......D.", "DDDDDDDD",
                                                 "WWWWWWWW", "..D.....", "..D.....", "DDDDDDDD"};
const std::array<std::string_view, 8> kTiled = {"WWWWWWWD", "W......D", "W......D", "W......D",
                                                "W......D", "W......D", "W......D", "DDDDDDDD"};
const std::array<std::string_view, 8> kTabs = {"W.W.W.W.", ".W.W.W.W", "W.W.W.W.", ".W.W.W.W",
                                               "W.W.W.W.", ".W.W.W.W", "W.W.W.W.", ".W.W.W.W"};

// The emblem: a gold ring open to the right on a navy disc, white corners.
std::string emblem() {
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = Rgb(i) * 0x010101;  // grey ramp
  palette[1] = 0x1F2F7F;                                         // navy
  palette[2] = 0xE8B030;                                         // gold
  palette[255] = kWhite;
  return bmpImage(32, 32, 8, palette, [](int x, int y) -> std::uint32_t {
    int dx = 2 * x - 31, dy = 2 * y - 31;  // twice the distance from the centre
    int d2 = dx * dx + dy * dy;
    if (d2 > 31 * 31) return 255;
    bool ring = d2 >= 14 * 14 && d2 <= 22 * 22;
    bool opening = dx > 0 && dy > -12 && dy < 12;
    return ring && !opening ? 2 : 1;
  });
}

// The 2007 menu check, drawn as text: 'O' frame, 's' softened corner,
// 'y' field, 'b' check mark.
std::string menuCheck() {
  static const std::array<std::string_view, 20> rows = {
      "sOOOOOOOOOOOOOOOOOOs", "OyyyyyyyyyyyyyyyyyyO", "OyyyyyyyyyyyyyyyyyyO",
      "OyyyyyyyyyyyyyyyyyyO", "OyyyyyyyyyyyyyybyyyO", "OyyyyyyyyyyyyybbyyyO",
      "OyyyyyyyyyyyybbbyyyO", "OyyyyyyyyyyybbbyyyyO", "OyyyyyyyyyybbbyyyyyO",
      "OyyyybyyyybbbyyyyyyO", "OyyyybbyybbbyyyyyyyO", "OyyyybbbbbbyyyyyyyyO",
      "OyyyyybbbbyyyyyyyyyO", "OyyyyyybbyyyyyyyyyyO", "OyyyyyyyyyyyyyyyyyyO",
      "OyyyyyyyyyyyyyyyyyyO", "OyyyyyyyyyyyyyyyyyyO", "OyyyyyyyyyyyyyyyyyyO",
      "OyyyyyyyyyyyyyyyyyyO", "sOOOOOOOOOOOOOOOOOOs"};
  return bmpImage(20, 20, 24, {}, [](int x, int y) -> std::uint32_t {
    switch (rows[y][x]) {
      case 'O': return 0xF29536;
      case 's': return 0xF8C38E;
      case 'b': return 0x15428B;
      default: return 0xFFE395;
    }
  });
}

Rgb blend(Rgb from, Rgb to, int step, int steps) {
  Rgb out = 0;
  for (int shift : {16, 8, 0}) {
    int a = int((from >> shift) & 0xFF), b = int((to >> shift) & 0xFF);
    out |= Rgb(a + (b - a) * step / steps) << shift;
  }
  return out;
}

// Row 1 white, rows 2-10 and 11-23 two blue gradients; every column alike.
std::string msgBar() {
  return bmpImage(26, 23, 24, {}, [](int, int y) -> std::uint32_t {
    if (y == 0) return kWhite;
    if (y <= 9) return blend(0xE3EFFF, 0xC5DEFF, y - 1, 8);
    return blend(0xADD1FF, 0xBFDAFF, y - 10, 12);
  });
}

// Tree glyphs on a light grey field: dotted lines along column 7 and row 8,
// and for glyphs 4-7 a box with a plus or minus whose edges are raised or
// sunken.
std::string treeGlyph(int n) {
  const bool box = n >= 4, raised = n == 4 || n == 6, lineBelow = n != 6 && n != 7;
  const bool branch = n >= 2, fullLine = n == 1 || n == 2 || (box && lineBelow);
  return bmpImage(16, 16, 4, standardPalette(), [=](int x, int y) -> std::uint32_t {
    if (box && x >= 3 && x <= 11 && y >= 4 && y <= 12) {
      bool topLeft = x == 3 || y == 4, bottomRight = x == 11 || y == 12;
      if (topLeft) return raised ? 15 : 8;
      if (bottomRight) return raised ? 8 : 15;
      bool minus = y == 8 && x >= 5 && x <= 9;
      bool bar = raised && x == 7 && y >= 6 && y <= 10;
      return minus || bar ? 0 : 7;
    }
    bool dotted = (x + y) % 2 == 1;
    bool vertical = x == 7 && (y <= 8 || fullLine);
    bool horizontal = branch && y == 8 && x >= 7;
    return dotted && (vertical || horizontal) ? 0 : 7;
  });
}

}  // namespace

const std::string& brushPatternImage(int n) {
  static const std::string images[] = {picture16(kBorland), picture16(kBricks), picture16(kTiled),
                                       picture16(kTabs)};
  return images[n - 1];
}

const std::string& emblemImage() {
  static const std::string image = emblem();
  return image;
}

const std::string& menuCheckImage() {
  static const std::string image = menuCheck();
  return image;
}

const std::string& msgBarImage() {
  static const std::string image = msgBar();
  return image;
}

const std::string& treeGlyphImage(int n) {
  static const std::string images[] = {treeGlyph(1), treeGlyph(2), treeGlyph(3), treeGlyph(4),
                                       treeGlyph(5), treeGlyph(6), treeGlyph(7)};
  return images[n - 1];
}

}  // namespace cz::win
