// The built-in images as bitmaps: sizes, the pixels that make each picture
// what it is, and one tracker entry per bitmap.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/brush.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "winapi/bitmaps.h"

using namespace cz;
using namespace bitmaps;
using graphics::handleOf;

namespace {

// Pixels are read as 0xRRGGBB. These four are white, light grey, dark grey and black. The tests
// fetch each built-in image, copy its pixels into a Picture, compare the ones that tell it apart,
// and hand the bitmap to release, which also checks the tracker. After release the handle is dead,
// but the Picture stays usable.
constexpr std::uint32_t W = 0xFFFFFF, L = 0xC0C0C0, D = 0x808080, K = 0x000000;

struct Picture {
  int width, height;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels.at(std::size_t(y * width + x)); }
};

Picture pictureOf(const Item& h) {
  Picture p{native("NBMPWIDTH", {h}).ni(), native("NBMPHEIGHT", {h}).ni(), {}};
  p.pixels = bitmapPixels(handleOf<HBITMAP>(h), p.width, p.height);
  return p;
}

// Takes the bitmap from the test: it must be listed exactly once before deletion and not at all
// afterwards, so a missing or doubled tracker entry fails here.
void release(const Item& h) {
  EXPECT_EQ(timesListed("BMP", h), 1) << "reported once";
  EXPECT_TRUE(native("DELETEOBJECT", {h}).log());
  EXPECT_EQ(timesListed("BMP", h), 0);
}

TEST(BuiltInImages, BrushPatterns) {
  struct Case {
    int n;
    std::vector<std::uint32_t> firstTwoRows;  // 8 pixels each
    std::uint32_t bottomRight;
  };
  // Two rows and the last corner are enough to tell the four patterns apart; the loop over all
  // pixels then rules out colours other than white and the two greys.
  const Case cases[] = {
      {1, {W, L, W, L, W, L, W, L, L, L, L, L, L, L, L, L}, L},  // BORLAND
      {2, {W, W, W, W, W, W, W, W, L, L, L, L, L, L, D, L}, D},  // BRICKS
      {3, {W, W, W, W, W, W, W, D, W, L, L, L, L, L, L, D}, D},  // TILED
      {4, {W, L, W, L, W, L, W, L, L, W, L, W, L, W, L, W}, W},  // TABS
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Item h = native("CZBRUSHES", {c.n});
    Picture p = pictureOf(h);
    ASSERT_EQ(p.width, 8);
    ASSERT_EQ(p.height, 8);
    EXPECT_EQ(std::vector<std::uint32_t>(p.pixels.begin(), p.pixels.begin() + 16), c.firstTwoRows);
    EXPECT_EQ(p.at(7, 7), c.bottomRight);
    for (std::uint32_t px : p.pixels) EXPECT_TRUE(px == W || px == L || px == D);
    release(h);
  }
  // Numbers outside 1 to 4 give handle 0, so there is nothing to release.
  for (long n : {0L, 5L, -1L}) EXPECT_EQ(native("CZBRUSHES", {n}).nl(), 0) << n;
  // 65537 is 0x10001, whose low 16 bits are 1, the first pattern. Each call makes its own bitmap,
  // so both are released.
  Item wide = native("CZBRUSHES", {65537});
  Item first = native("CZBRUSHES", {1});
  EXPECT_EQ(pictureOf(wide).pixels, pictureOf(first).pixels) << "only the low 16 bits count";
  release(wide);
  release(first);
}

TEST(BuiltInImages, EmblemMessageBarAndMenuCheck) {
  Item emblem = native("CZBITMAP", {});
  Picture e = pictureOf(emblem);
  EXPECT_EQ(e.width, 32);
  EXPECT_EQ(e.height, 32);
  EXPECT_EQ(e.at(0, 0), W);
  EXPECT_NE(e.at(16, 16), W);
  release(emblem);

  Item bar = native("MSGBAR2007", {0});
  Picture b = pictureOf(bar);
  ASSERT_EQ(b.width, 26);
  ASSERT_EQ(b.height, 23);
  // Rows count from 0 here, while the failure message counts from 1.
  const std::pair<int, std::uint32_t> rows[] = {
      {0, W}, {1, 0xE3EFFF}, {9, 0xC5DEFF}, {10, 0xADD1FF}, {22, 0xBFDAFF}};
  for (auto [y, colour] : rows) EXPECT_EQ(b.at(0, y), colour) << "row " << y + 1;
  // Compares the green byte with that of the row above, which must fall strictly through rows 2 to
  // 8. The last row is lighter again: green is 0xD1 in row 10 but 0xDA in row 22.
  for (int y = 2; y < 9; ++y)
    EXPECT_LT(b.at(0, y) & 0xFF00, b.at(0, y - 1) & 0xFF00) << "darker down";
  // Once every column equals column 0, the checks made on that column hold for the whole row.
  for (int y = 0; y < 23; ++y)
    for (int x = 1; x < 26; ++x) ASSERT_EQ(b.at(x, y), b.at(0, y)) << "every column alike";
  release(bar);

  Item check = graphics::itemOf(cz::win::MenuCheckBitmap(nullptr));
  Picture m = pictureOf(check);
  ASSERT_EQ(m.width, 20);
  ASSERT_EQ(m.height, 20);
  EXPECT_EQ(m.at(5, 0), 0xF29536u) << "orange frame";
  EXPECT_NE(m.at(0, 0), 0xF29536u) << "softened corner";
  EXPECT_EQ(m.at(2, 2), 0xFFE395u) << "light yellow field";
  EXPECT_EQ(m.at(9, 12), 0x15428Bu) << "the check mark";
  release(check);
}

TEST(BuiltInImages, TreeGlyphs) {
  Item glyphs = native("TREEGLYPHBITMAPS", {});
  ASSERT_EQ(glyphs.len(), 7u);
  // Glyphs 1 to 3 are lines without a box; 4 to 7 have one. In 4 and 6 the box is light at the top
  // left with a plus, in 5 and 7 dark there with a minus. Glyphs 3, 6 and 7 have no line going on
  // below, and only glyph 1 has no branch to the right.
  struct Case {
    int n;
    std::uint32_t lineAbove, lineBelow, branch, boxTopLeft, boxBottomRight, plusBar;
  };
  // Pixels: (7,0) line above, (7,14) line below, (15,8) branch, (3,4) and
  // (11,12) the box edges, (7,6) the plus's upright bar.
  const Case cases[] = {
      {1, K, K, L, L, L, K}, {2, K, K, K, L, L, K}, {3, K, L, K, L, L, K}, {4, K, K, K, W, D, K},
      {5, K, K, K, D, W, L}, {6, K, L, K, W, D, K}, {7, K, L, K, D, W, L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // The array counts from 1, so the case number is the index.
    Item h = glyphs[std::size_t(c.n)];
    Picture p = pictureOf(h);
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 16);
    EXPECT_EQ(p.at(7, 0), c.lineAbove);
    EXPECT_EQ(p.at(7, 1), L) << "dotted";
    EXPECT_EQ(p.at(7, 14), c.lineBelow);
    EXPECT_EQ(p.at(15, 8), c.branch);
    EXPECT_EQ(p.at(3, 4), c.boxTopLeft);
    EXPECT_EQ(p.at(11, 12), c.boxBottomRight);
    // Without a box, (7, 6) belongs to the plain line, so plusBar is compared from glyph 4 on
    // only.
    if (c.n >= 4) EXPECT_EQ(p.at(7, 6), c.plusBar);
    if (c.n >= 4) EXPECT_EQ(p.at(5, 8), K) << "plus or minus";
    release(h);
  }
}

TEST(BuiltInImages, APatternBrushRepeatsItsPattern) {
  Item pattern = native("CZBRUSHES", {2});
  const Picture bricks = pictureOf(pattern);
  Item brush = TBrush::New({.cStyle = "BRICKS"});
  Item hBitmap = brush[TBrushData::hBitmap];
  ASSERT_NE(hBitmap.nl(), 0);
  EXPECT_EQ(timesListed("BMP", hBitmap), 1);
  // Two and a half patterns wide and one and a half high, so the repeat shows in both directions.
  cz::test::DibCanvas surface(20, 12);
  RECT all{0, 0, 20, 12};
  FillRect(surface.dc(), &all, handleOf<HBRUSH>(brush[TBrushData::hBrush]));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(surface.at(x, y), bricks.at(x % 8, y % 8)) << x << "," << y;
  brush.send("End"_m);
  EXPECT_EQ(timesListed("BMP", hBitmap), 0) << "the brush's bitmap went with it";
  // This bitmap was fetched separately, so the brush's End has left it alone and it is still
  // listed once.
  release(pattern);
}

}  // namespace
