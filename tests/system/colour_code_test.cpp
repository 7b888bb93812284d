// Colour components, and colours written as source code.
#include <gtest/gtest.h>

#include "call_cases.h"

using namespace cz;
using cz::test::expectCalls;

namespace {

// Packs red into the low byte, green into the next and blue into the third: rgb(10, 20, 30) is 10
// + 5120 + 1966080 = 1971210. Nothing is clamped here, so a component above 255 would carry into
// its neighbour.
std::int64_t rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

// Fills up on the right with blanks and never cuts. The comparison guards the unsigned
// subtraction, which would wrap to a huge count for a text longer than the width.
std::string padded(const std::string& s, size_t width) {
  return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

TEST(ColourCode, ComponentsReplacedOrShifted) {
  const std::int64_t colour = rgb(10, 20, 30);
  // An empty item or a missing argument keeps that component. Results are held to 0..255: -5
  // becomes 0 and 300 becomes 255, and with NRGBADD 20 - 30 gives 0 and 30 + 250 gives 255.
  expectCalls({
      {"NRGBRESET", {colour, 100}, rgb(100, 20, 30)},
      {"NRGBRESET", {colour, Item(), 200, Item()}, rgb(10, 200, 30)},
      {"NRGBRESET", {colour, -5, 300, 7}, rgb(0, 255, 7)},
      {"NRGBRESET", {colour}, colour},
      {"NRGBADD", {colour, 5, -30, 250}, rgb(15, 0, 255)},
      {"NRGBADD", {colour}, colour},
      {"NRGBADD", {colour, Item(), 1}, rgb(10, 21, 30)},
  });
}

TEST(ColourCode, ColoursAsSourceCode) {
  const std::string red = "CLR_HRED", white = "CLR_WHITE";
  // A band has three columns of 8, 23 and 22 characters. Colour 0 leaves its column blank, but the
  // comma after the first colour stays, as band2 shows.
  const std::string band = "{ " + padded("0.5,", 8) + padded(red + ",", 23) + padded("", 22) + " }";
  const std::string band2 = "{ " + padded("1.,", 8) + padded(",", 23) + padded(white, 22) + " }";
  const Item bands = Item::array({Item::array({0.5, 255, 0}), Item::array({1, 0, 16777215})});
  const std::string bandsCode = "{ ;\r\n   " + band + ", ;\r\n   " + band2 + "  ;\r\n}";
  expectCalls({
      {"CCLRTOCODE", {12632256}, "CLR_HGRAY"},
      {"CCLRTOCODE", {0}, ""},
      {"CCLRTOCODE", {255}, red},
      {"CCLRTOCODE", {16777215}, white},
      {"CCLRTOCODE", {rgb(1, 2, 3)}, "RGB(   1,   2,   3 )"},
      {"CCLRTOCODE", {rgb(255, 128, 0)}, "RGB( 255, 128,   0 )"},
      {"CCLRTOCODE", {Item::array({255})}, "{ CLR_HRED }"},
      {"CCLRTOCODE",
       {Item::array({255, 16777215})},
       "{ " + padded(red + ",", 23) + padded(white, 22) + " }"},
      {"CCLRTOCODE", {Item::array({0.5, 255, 0})}, band},
      {"CCLRTOCODE", {Item::array({1, 2, 3, 4})}, ""},
      {"CCLRTOCODE", {bands}, bandsCode},
      {"CCLRTOCODE", {cz::block([] { return 255; })}, "{ || CLR_HRED }"},
      {"CCLRTOCODE",
       {cz::block(with(bands), [](Item& b) { return b; })},
       "{ || ;\r\n   { ;\r\n      " + band + ", ;\r\n      " + band2 + "  ;\r\n   } ;\r\n}"},
      {"CCLRTOCODE",
       {cz::block([](const Item& lInvert) { return lInvert.log() ? Item(255) : Item(16777215); })},
       "{ | lInvert | If( ! lInvert, ;\r\n   CLR_WHITE,;\r\n   CLR_HRED ;\r\n) }"},
      {"CCLRTOCODE", {"CLR_RED"}, ""},
  });
}

}  // namespace
