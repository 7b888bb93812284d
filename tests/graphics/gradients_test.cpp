// Gradients by pixels: the banded gradient's 8.8 fixed-point steps and
// edges, band arrays and their malformed forms, radial images and fills,
// and diagonal gradients on rectangles away from the DC's origin.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using namespace bitmaps;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;

namespace {

// The value `at()` reads from a canvas filled with RGB(90, 90, 90). All three channels are equal,
// so it is the same in either byte order.
constexpr std::uint32_t kCanvas = 0x5A5A5A;
// A COLORREF keeps red in the low byte, while `at()` reads red in the high one. `kRed` is
// therefore the number 0x0000FF but is expected as 0xFF0000 in the checks.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// The natives take top, left, bottom, right, unlike a RECT, which begins with left. The tests also
// pass inverted and negative values through here unchanged.
Item rectArray(int top, int left, int bottom, int right) {
  return Item::array({top, left, bottom, right});
}

// The fraction is an Item and not a number, so that the malformed cases can put a string in its
// place.
Item band(Item fraction, COLORREF from, COLORREF to) {
  return Item::array({fraction, std::int64_t(from), std::int64_t(to)});
}

// Whether every pixel still shows the canvas colour.
bool untouched(const DibCanvas& c, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (c.at(x, y) != kCanvas) return false;
  return true;
}

TEST(Gradient, VerticalBandsInFixedPointSteps) {
  DibCanvas canvas(104, 14, RGB(90, 90, 90));
  // The second colour, 200 * 65536, is blue 200 with no red or green. The rectangle's top 0 and
  // bottom 9 give nine steps but ten painted lines.
  native("GRADIENT", {itemOf(canvas.dc()), rectArray(0, 0, 9, 99), 0, 200 * 65536, true});
  // Blue step 200 * 256 / 9 = 5688: line k has blue k * 5688 / 256.
  const int blue[] = {0, 22, 44, 66, 88, 111, 133, 155, 177, 177};
  for (int line = 0; line < 10; ++line) {
    EXPECT_EQ(canvas.at(0, line), std::uint32_t(blue[line])) << "line " << line;
    EXPECT_EQ(canvas.at(98, line), std::uint32_t(blue[line])) << "line " << line;
  }
  EXPECT_EQ(canvas.at(99, 4), kCanvas) << "the right edge is exclusive across";
  EXPECT_EQ(canvas.at(0, 10), kCanvas) << "below the bottom line";
}

TEST(Gradient, HorizontalAndEmptyOrBadRectangles) {
  DibCanvas canvas(12, 4, RGB(90, 90, 90));
  // Without the last argument the gradient runs across. Columns 2 to 10 span 8 steps, so red drops
  // by 65280 / 8 = 8160 per column. Column 9 has 8160 / 256 = 31, or 0x1F, and column 10 repeats
  // it.
  native("GRADIENT", {itemOf(canvas.dc()), rectArray(1, 2, 3, 10), std::int64_t(kRed), 0});
  EXPECT_EQ(canvas.at(2, 1), 0xFF0000u);
  EXPECT_EQ(canvas.at(3, 2), 0xDF0000u) << "(65280 - 8160) / 256";
  EXPECT_EQ(canvas.at(10, 1), 0x1F0000u) << "the right coordinate painted, last colour";
  EXPECT_EQ(canvas.at(11, 1), kCanvas);
  EXPECT_EQ(canvas.at(5, 3), kCanvas) << "bottom exclusive";

  // Each rectangle is drawn in both directions, so a fault along the gradient in one run lies
  // across it in the other. All of them must be refused before the first line is painted.
  struct Case {
    const char* what;
    Item rect;
  } bad[] = {
      {"empty", rectArray(0, 4, 3, 4)},           {"inverted across", rectArray(3, 0, 1, 9)},
      {"inverted along", rectArray(0, 9, 3, 2)},  {"negative", rectArray(-2, 0, 3, 9)},
      {"beyond 65535", rectArray(0, 0, 3, 70000)}, {"no array", Item()},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    // A fresh canvas for each case, so that stray paint is blamed on the case that made it.
    DibCanvas plain(12, 6, RGB(90, 90, 90));
    for (bool vertical : {false, true})
      native("GRADIENT", {itemOf(plain.dc()), c.rect, std::int64_t(kRed), std::int64_t(kBlue), vertical});
    EXPECT_TRUE(untouched(plain, 12, 6));
  }
  // A zero DC has no pixels to check. The line passes if the call simply returns.
  native("GRADIENT", {0, rectArray(0, 0, 3, 9), 0, 0});
}

// The rectangle runs from column 0 to 19. A band's fraction is its share of that extent, and the
// last band used is stretched to the end, with the right coordinate painted as well. Bands of a
// single colour make the borders plain to see.
TEST(GradientStops, BandsShareTheExtentAndTheLastReachesTheEnd) {
  struct Case {
    const char* what;
    Item bands;
    // With halves, column 9 is the last red and column 10 the first blue. With two quarters the
    // red ends before column 9 and the blue fills the rest. Once a band has used the whole extent,
    // a later one gets nothing.
    std::uint32_t at9, at10, at19;  // columns 9, 10 and the right coordinate 19
  } cases[] = {
      {"halves", Item::array({band(0.5, kRed, kRed), band(0.5, kBlue, kBlue)}), 0xFF0000, 0x0000FF, 0x0000FF},
      {"short fractions", Item::array({band(0.25, kRed, kRed), band(0.25, kBlue, kBlue)}), 0x0000FF, 0x0000FF,
       0x0000FF},
      {"ends early", Item::array({band(1, kRed, kRed), band(0.5, kBlue, kBlue)}), 0xFF0000, 0xFF0000, 0xFF0000},
      {"zero share", Item::array({band(0, kBlue, kBlue), band(1, kRed, kRed)}), 0xFF0000, 0xFF0000, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(22, 6, RGB(90, 90, 90));
    native("DRAWGRADIENTSTOPS",
           {itemOf(canvas.dc()), 1, 0, 4, 19, c.bands, false});
    // Column 0 is red in all four cases. For "zero share" this means that the blue band in front
    // takes not even one column.
    EXPECT_EQ(canvas.at(0, 1), 0xFF0000u);
    EXPECT_EQ(canvas.at(9, 2), c.at9);
    EXPECT_EQ(canvas.at(10, 3), c.at10);
    EXPECT_EQ(canvas.at(19, 1), c.at19);
    EXPECT_EQ(canvas.at(20, 1), kCanvas);
    EXPECT_EQ(canvas.at(5, 4), kCanvas) << "bottom exclusive across";
    EXPECT_EQ(canvas.at(5, 0), kCanvas);
  }
  // Six arguments: vertical.
  DibCanvas canvas(6, 22, RGB(90, 90, 90));
  // Here the extent runs down from row 0 to 19, and columns 1 to 3 lie across it. The border falls
  // between rows 9 and 10, just as it did between the columns.
  native("DRAWGRADIENTSTOPS", {itemOf(canvas.dc()), 0, 1, 19, 4,
                               Item::array({band(0.5, kRed, kRed), band(0.5, kBlue, kBlue)})});
  EXPECT_EQ(canvas.at(2, 9), 0xFF0000u);
  EXPECT_EQ(canvas.at(2, 10), 0x0000FFu);
  EXPECT_EQ(canvas.at(2, 19), 0x0000FFu);
  EXPECT_EQ(canvas.at(2, 20), kCanvas);
}

TEST(GradientStops, MalformedArraysPaintNothing) {
  // A valid band that accompanies the bad one. Where it stands first, a native that painted while
  // still checking would leave red behind, so the whole array has to be checked before painting.
  const Item good = band(0.5, kRed, kRed);
  struct Case {
    const char* what;
    Item grad;
  } cases[] = {
      {"empty", Item::array({})},
      {"not an array", Item("bands")},
      {"band of two", Item::array({good, Item::array({0.5, std::int64_t(kRed)})})},
      {"band not an array", Item::array({good, 7})},
      {"negative fraction", Item::array({band(-0.5, kRed, kRed), good})},
      {"NaN fraction", Item::array({band(std::nan(""), kRed, kRed), good})},
      {"fraction above 1", Item::array({band(1.5, kRed, kRed), good})},
      {"fraction not a number", Item::array({band(Item("x"), kRed, kRed), good})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(24, 24, RGB(90, 90, 90));
    // Both directions draw on the same canvas, since neither may leave a mark.
    for (bool vertical : {false, true})
      native("DRAWGRADIENTSTOPS", {itemOf(canvas.dc()), 2, 2, 12, 12, c.grad, vertical});
    EXPECT_TRUE(untouched(canvas, 24, 24));
  }
}

TEST(RadialGradient, BitmapBrushAndFillAlignedToTheRectangle) {
  // Kind 2: the image itself, from colour at the centre, to colour at (0,0).
  HBITMAP image = handleOf<HBITMAP>(native(
      "RADIALGRADIENTFILL", {0, rectArray(0, 0, 10, 10), std::int64_t(kRed), std::int64_t(kBlue), 0, 0, 2}));
  // Kinds 2 and 3 need no DC and answer a handle, which the caller owns and deletes.
  ASSERT_NE(image, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(image, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 10);
  std::vector<std::uint32_t> px = bitmapPixels(image, 10, 10);
  // Pixels are stored row by row, so index y * 10 + x. The centre of a 10 x 10 image is (5, 5),
  // and (0, 0) is the corner where the second colour is reached in full.
  EXPECT_EQ(px[5 * 10 + 5], 0xFF0000u);
  EXPECT_EQ(px[0], 0x0000FFu);
  // (9,5): distance 4 of sqrt(50): t = 56.56..., red 255 - 144.2 -> 110, blue 144.
  EXPECT_EQ(px[5 * 10 + 9], 0x6E0090u);
  DeleteObject(image);

  HGDIOBJ brush = handleOf<HGDIOBJ>(native(
      "RADIALGRADIENTFILL", {0, rectArray(0, 0, 6, 6), std::int64_t(kRed), std::int64_t(kBlue), 0, 0, 3}));
  // Kind 3 wraps the image in a brush, so the handle's type is what tells it from kind 2.
  EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
  DeleteObject(brush);

  // Kind 1 away from the origin (and not on a multiple of its size): the
  // centre and corner of the rectangle.
  DibCanvas canvas(40, 30, RGB(90, 90, 90));
  // The kind is omitted here, so the call draws and answers 0. The centre is (17 + 5, 13 + 5) =
  // (22, 18). Tiles counted from the DC's origin would put image pixel (2, 8) there instead of (5,
  // 5).
  EXPECT_EQ(native("RADIALGRADIENTFILL", {itemOf(canvas.dc()), rectArray(13, 17, 23, 27),
                                          std::int64_t(kRed), std::int64_t(kBlue)}).nl(), 0);
  EXPECT_EQ(canvas.at(22, 18), 0xFF0000u);
  EXPECT_EQ(canvas.at(17, 13), 0x0000FFu);
  EXPECT_EQ(canvas.at(26, 18), 0x6E0090u);
  // One pixel outside on the left, right and bottom: the rectangle holds columns 17-26 and rows
  // 13-22, so right and bottom are exclusive here.
  EXPECT_EQ(canvas.at(16, 13), kCanvas);
  EXPECT_EQ(canvas.at(27, 18), kCanvas);
  EXPECT_EQ(canvas.at(22, 23), kCanvas);

  // An offset centre: (22,12) has the from colour.
  DibCanvas offset(40, 30, RGB(90, 90, 90));
  // The two offsets of -3 move the centre from (22, 18) to (22 - 3, 18 - 3) = (19, 15).
  native("RADIALGRADIENTFILL", {itemOf(offset.dc()), rectArray(13, 17, 23, 27), std::int64_t(kRed),
                                std::int64_t(kBlue), -3, -3, 1});
  EXPECT_EQ(offset.at(19, 15), 0xFF0000u);

  // No distance to scale by: one pixel in the from colour; no DC: nothing.
  DibCanvas tiny(4, 4, RGB(90, 90, 90));
  // In a 1 x 1 rectangle the centre and the corner are the same pixel, so the distance that others
  // are divided by is 0. The call has to handle this without dividing.
  native("RADIALGRADIENTFILL", {itemOf(tiny.dc()), rectArray(1, 1, 2, 2), std::int64_t(kRed),
                                std::int64_t(kBlue)});
  EXPECT_EQ(tiny.at(1, 1), 0xFF0000u);
  EXPECT_EQ(tiny.at(2, 1), kCanvas);
  EXPECT_EQ(native("RADIALGRADIENTFILL", {0, rectArray(0, 0, 4, 4), 0, 0}).nl(), 0);
  // The rectangle is inverted. Kind 2 does not use the DC, so the 0 answered here is due to the
  // rectangle and not to the zero DC.
  EXPECT_EQ(native("RADIALGRADIENTFILL", {0, rectArray(4, 4, 0, 0), 0, 0, 0, 0, 2}).nl(), 0);
  // Too large an image to compute: nothing made.
  EXPECT_EQ(native("RADIALGRADIENTFILL", {0, rectArray(0, 0, 70000, 70000), 0, 0, 0, 0, 2}).nl(), 0);
}

TEST(DiagonalGradient, LinesFromTheRectanglesCornerKeepTheRest) {
  for (bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "from the top left" : "from the top right");
    DibCanvas canvas(40, 30, RGB(90, 90, 90));
    // Paints the whole target rectangle green first, so that lines the gradient leaves alone can
    // be told from those it paints and from the canvas around.
    canvas.fill({23, 11, 33, 21}, RGB(0, 200, 0));
    native("DIAGONALGRADIENTFILL", {itemOf(canvas.dc()), rectArray(11, 23, 21, 33), std::int64_t(kRed),
                                    std::int64_t(kBlue), fromLeft, 0, 7});
    // Line 0 is the first colour; line j is (7 - j) / 7 of the way from the
    // second: line 1 red 218, blue 36; line 4 red 109, blue 145.
    const int corner = fromLeft ? 23 : 32, step = fromLeft ? 1 : -1;
    // The right edge 33 is exclusive, so the top right corner is column 32, and there the steps go
    // left. The same checks then serve both directions.
    EXPECT_EQ(canvas.at(corner, 11), 0xFF0000u);
    EXPECT_EQ(canvas.at(corner + step, 11), 0xDA0024u);
    EXPECT_EQ(canvas.at(corner, 12), 0xDA0024u);
    EXPECT_EQ(canvas.at(corner + 4 * step, 11), 0x6D0091u);
    EXPECT_EQ(canvas.at(corner + 7 * step, 11), 0x00C800u) << "line 7 keeps what was there";
    EXPECT_EQ(canvas.at(corner + 9 * step, 20), 0x00C800u);
    // Column 22 or 33, just beyond the starting corner, where a diagonal that ran past the
    // rectangle would show.
    EXPECT_EQ(canvas.at(corner - step, 11), kCanvas) << "outside the rectangle";
  }
  // The defaults (start = end = 0) paint nothing.
  DibCanvas canvas(12, 12, RGB(90, 90, 90));
  native("DIAGONALGRADIENTFILL", {itemOf(canvas.dc()), rectArray(0, 0, 10, 10), std::int64_t(kRed),
                                  std::int64_t(kBlue)});
  EXPECT_TRUE(untouched(canvas, 12, 12));
}

}  // namespace
