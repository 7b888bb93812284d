// The bitmap drawing natives by pixels: masked, dithered and grey drawing
// with the corner colour transparent, alpha blending, plain and stretched
// blits with a rop that reads the target, resized and copied bitmaps, the
// shading natives, and handles that are 0, deleted or of another kind.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "winapi/bitmap_drawing.h"

using namespace cz;
using namespace bitmaps;
using cz::test::DibCanvas;
using cz::test::rgbOf;
using graphics::handleOf;
using graphics::itemOf;

namespace {

// kGrey and kCanvas are the same value, 90 in each channel, which is what most canvases here are
// filled with.
constexpr std::uint32_t kMagenta = 0xFF00FF, kWhite = 0xFFFFFF, kGrey = 0x5A5A5A,
                        kCanvas = 0x5A5A5A;

// 4 x 4: magenta at (0,0) and (3,3), white, black, (30,30,30) and
// (90,120,150) in the first row, green elsewhere.
HBITMAP sample() {
  // The index is y * 4 + x, so px[4] is column 0 of row 1 and px[15] is (3,3).
  std::vector<std::uint32_t> px(16, 0x00C800);
  px[0] = px[15] = kMagenta;
  px[1] = kWhite, px[2] = 0x000000, px[3] = 0x1E1E1E, px[4] = 0x5A7896;
  return bitmapFromPixels(4, 4, px);
}

// A 32-bit DIB section of one premultiplied colour with per-pixel alpha.
HBITMAP alphaBitmap(int size, std::uint32_t argb) {
  BITMAPINFO bi{};
  // The minus sign makes the rows run top down. The bits belong to the section and go with it when
  // the caller deletes the bitmap.
  bi.bmiHeader = {sizeof bi.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::fill_n(static_cast<std::uint32_t*>(bits), size * size, argb);
  return h;
}

// Handles that must draw nothing: none, a deleted bitmap, and a brush.
struct BadHandles {
  HBITMAP deleted = sample();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The members are initialised before this body runs, so deleted keeps the value of a handle
  // whose bitmap is gone by the time a test uses it.
  BadHandles() { DeleteObject(deleted); }
  ~BadHandles() { DeleteObject(brush); }
  std::vector<Item> bitmaps() const { return {0, itemOf(deleted), itemOf(brush)}; }
};

TEST(DrawMasked, CornerColourLeavesTheTargetAndColoursAreRestored) {
  HBITMAP h = sample();
  DibCanvas canvas(8, 8, RGB(90, 90, 90));
  // Two colours unlike a new DC's black and white, so that a native which changes them and doesn't
  // put them back is noticed below.
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  // The position is row 2, column 1, while canvas.at takes x first: the bitmap's (0,0) lands on
  // at(1, 2) and its (3,3) on at(4, 5).
  native("DRAWMASKED", {itemOf(canvas.dc()), itemOf(h), 2, 1});
  EXPECT_EQ(canvas.at(1, 2), kCanvas) << "magenta corner";
  EXPECT_EQ(canvas.at(4, 5), kCanvas) << "the other magenta pixel";
  EXPECT_EQ(canvas.at(2, 2), kWhite);
  EXPECT_EQ(canvas.at(3, 2), 0x000000u);
  EXPECT_EQ(canvas.at(2, 3), 0x00C800u);
  EXPECT_EQ(canvas.at(0, 2), kCanvas) << "outside";
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(255, 0, 0));
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(0, 0, 255));
  DeleteObject(h);
}

TEST(DrawMasked, DitheredFillsTheTransparentPixelsWithTheCheckerboard) {
  std::vector<std::uint32_t> px(16, kMagenta);
  // Row 1, column 1 is the one pixel that differs from the corner colour, so the other 15 show the
  // checkerboard.
  px[1 * 4 + 1] = kWhite;
  HBITMAP h = bitmapFromPixels(4, 4, px);
  DibCanvas canvas(8, 8, RGB(90, 90, 90));
  native("DRAWDITHERED", {itemOf(canvas.dc()), itemOf(h), 0, 0});
  const std::uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)),
                      face = rgbOf(GetSysColor(COLOR_BTNFACE));
  // With equal system colours the checkerboard would be a flat area and the checks below would
  // prove nothing.
  ASSERT_NE(light, face);
  // Row 0 is 0xAA: its set bits (even columns) show the background colour.
  EXPECT_EQ(canvas.at(0, 0), light);
  EXPECT_EQ(canvas.at(1, 0), face);
  // 0x55 has the odd columns set, the reverse of row 0, so column 0 shows the face colour and
  // column 3 the light one.
  EXPECT_EQ(canvas.at(0, 1), face) << "row 1 is 0x55";
  EXPECT_EQ(canvas.at(3, 1), light);
  EXPECT_EQ(canvas.at(1, 1), kWhite) << "the bitmap's own pixel";
  EXPECT_EQ(canvas.at(4, 0), kCanvas) << "outside the bitmap's box";
  DeleteObject(h);
}

TEST(DrawGray, GreyLevelsWithTheCornerColourSkipped) {
  HBITMAP h = sample();
  DibCanvas canvas(8, 8, RGB(90, 90, 90));
  // Row 1, column 2, hence the offsets 2 + x and 1 + y in the loop. The grey is a third of each
  // channel, added up, plus 20: green 200 gives 66 + 20 = 86 = 0x56. White would pass 255 and
  // stays there, and black gets no 20.
  native("DRAWGRAY", {itemOf(canvas.dc()), itemOf(h), 1, 2});
  struct Case {
    int x, y;
    std::uint32_t grey;
  } cases[] = {
      {0, 0, kCanvas},   // magenta: transparent
      {1, 0, 0xFFFFFF},  // white 255
      {2, 0, 0x000000},  // black stays black
      {3, 0, 0x323232},  // (30,30,30) -> 30 + 20
      {0, 1, 0x8C8C8C},  // 30 + 40 + 50 + 20
      {1, 1, 0x565656},  // green 200 -> 66 + 20
      {3, 3, kCanvas},
  };
  for (const Case& c : cases) EXPECT_EQ(canvas.at(2 + c.x, 1 + c.y), c.grey) << c.x << "," << c.y;
  DeleteObject(h);
}

TEST(AbPaint, ConstantAlphaIs220UnlessGiven) {
  // Opaque white over black makes each channel equal to the constant alpha: 255 * 220 / 255 = 220.
  // So the level can be read straight from the canvas.
  HBITMAP h = alphaBitmap(3, 0xFFFFFFFF);
  struct Case {
    const char* what;
    std::vector<Item> extra;
    int level;
  } cases[] = {{"missing", {}, 220}, {"zero", {0}, 220}, {"128", {128}, 128}, {"low byte", {256 + 64}, 64}};
  // An alpha of 0 counts as not given. 256 + 64 = 0x140 keeps only its low byte, 0x40 = 64.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(6, 6, RGB(0, 0, 0));
    // Here the column comes before the row, unlike in the DRAW natives: the 3 x 3 bitmap covers
    // columns 1 to 3 from row 2 on, so at(0, 2) and at(4, 2) stay black.
    std::vector<Item> args{itemOf(canvas.dc()), 1, 2, itemOf(h)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    native("ABPAINT", args);
    const std::uint32_t v = std::uint32_t(c.level);
    EXPECT_EQ(canvas.at(1, 2), v << 16 | v << 8 | v);
    EXPECT_EQ(canvas.at(0, 2), 0u);
    EXPECT_EQ(canvas.at(4, 2), 0u);
  }
  DeleteObject(h);
}

TEST(DrawBitmap, OwnSizeAndStretchedApplyTheRopOnce) {
  HBITMAP h = sample();
  struct Case {
    const char* what;
    std::vector<Item> size;
    int scale;
  } cases[] = {{"no size", {}, 1}, {"width 0", {0, 9}, 1}, {"stretched", {8, 8}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(12, 12, RGB(90, 90, 90));
    std::vector<Item> args{itemOf(canvas.dc()), itemOf(h), 1, 2};
    args.insert(args.end(), c.size.begin(), c.size.end());
    // Fills a left out size with nil, so that the rop is the seventh argument in all three cases.
    args.resize(6);
    args.push_back(std::int64_t(SRCAND));
    native("DRAWBITMAP", args);
    const int s = c.scale;
    // Target AND source, the same in every pixel of a stretched cell.
    for (int dy = 0; dy < s; ++dy)
      for (int dx = 0; dx < s; ++dx) {
        // The bitmap starts at row 1, column 2, and each source pixel fills a cell of s x s. The
        // expected values are bitwise: 0x5A5A5A & 0xFF00FF = 0x5A005A, & 0x5A7896 = 0x5A5812, &
        // 0x00C800 = 0x004800.
        EXPECT_EQ(canvas.at(2 + dx, 1 + dy), kGrey & kMagenta);
        EXPECT_EQ(canvas.at(2 + s + dx, 1 + dy), kGrey);
        EXPECT_EQ(canvas.at(2 + 2 * s + dx, 1 + dy), 0u);
        EXPECT_EQ(canvas.at(2 + dx, 1 + s + dy), kGrey & 0x5A7896);
        EXPECT_EQ(canvas.at(2 + s + dx, 1 + s + dy), kGrey & 0x00C800);
      }
    // The box is 4 * s wide and high. Stretched, it covers columns 2 to 9 and rows 1 to 8, which
    // still leaves a margin on the 12 x 12 canvas.
    EXPECT_EQ(canvas.at(2 + 4 * s, 1), kCanvas) << "right of the drawn box";
    EXPECT_EQ(canvas.at(2, 1 + 4 * s), kCanvas) << "below it";
  }
  DeleteObject(h);
}

TEST(DrawBitmap, BadHandlesDrawNothing) {
  BadHandles bad;
  HBITMAP good = sample();
  for (const Item& bmp : bad.bitmaps()) {
    SCOPED_TRACE(bmp.nl());
    // A new canvas for each handle, so that a stray pixel is reported under the handle that caused
    // it.
    DibCanvas canvas(6, 6, RGB(90, 90, 90));
    for (const char* name : {"DRAWBITMAP", "DRAWMASKED", "DRAWGRAY", "DRAWDITHERED"})
      native(name, {itemOf(canvas.dc()), bmp, 0, 0});
    // Called apart from the others because its bitmap comes last, after the position.
    native("ABPAINT", {itemOf(canvas.dc()), 0, 0, bmp});
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(canvas.at(x, y), kCanvas) << x << "," << y;
  }
  // A DC that is no DC: nothing, and no failure.
  for (const char* name : {"DRAWBITMAP", "DRAWMASKED", "DRAWGRAY", "DRAWDITHERED"})
    native(name, {itemOf(bad.brush), itemOf(good), 0, 0});
  DeleteObject(good);
}

TEST(BitmapCopies, ResizedCopiedAnd32BitTested) {
  HBITMAP h = sample();
  for (bool halftone : {false, true}) {
    SCOPED_TRACE(halftone ? "halftone" : "plain");
    std::vector<Item> args{itemOf(h), 8, 8};
    if (halftone) args.push_back(true);
    HBITMAP big = handleOf<HBITMAP>(native("RESIZEBMP", args));
    ASSERT_NE(big, nullptr);
    BITMAP bm{};
    GetObjectA(big, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 8);
    const std::vector<std::uint32_t> px = bitmapPixels(big, 8, 8);
    // A plain stretch from 4 x 4 to 8 x 8 repeats each pixel as a 2 x 2 cell, so (3,1) comes from
    // the white source pixel (1,0). Halftone may mix neighbours at the edges, so these exact
    // values are checked for the plain one only.
    if (!halftone) {
      EXPECT_EQ(px[0], kMagenta);
      EXPECT_EQ(px[1 * 8 + 1], kMagenta);
      EXPECT_EQ(px[1 * 8 + 3], kWhite);
      EXPECT_EQ(px[7 * 8 + 7], kMagenta);
    }
    // (1,5) comes from the source pixel (0,2), which is green like the pixels beside and below it,
    // so mixing does not change it.
    EXPECT_EQ(px[8 * 5 + 1], 0x00C800u) << "inside a uniform region";
    DeleteObject(big);
  }
  EXPECT_EQ(native("RESIZEBMP", {0, 8, 8}).nl(), 0);

  // Taken before the copy, to show afterwards that the copy has the same pixels and that the
  // source has kept its own.
  const std::vector<std::uint32_t> before = bitmapPixels(h, 4, 4);
  HBITMAP copy = win::copyBitmap(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(bitmapPixels(copy, 4, 4), before);
  EXPECT_EQ(bitmapPixels(h, 4, 4), before);
  EXPECT_EQ(win::copyBitmap(nullptr), nullptr);

  BITMAP bm{};
  GetObjectA(h, sizeof bm, &bm);
  // The sample has the depth of the screen, so the expected answer is read from the bitmap. The
  // mono bitmap and the DIB section below have fixed depths and fixed answers.
  EXPECT_EQ(native("ISBITMAP32", {itemOf(h)}).log(), bm.bmBitsPixel == 32);
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  EXPECT_FALSE(native("ISBITMAP32", {itemOf(mono)}).log());
  HBITMAP dib = alphaBitmap(2, 0);
  EXPECT_TRUE(native("ISBITMAP32", {itemOf(dib)}).log());
  EXPECT_FALSE(native("ISBITMAP32", {0}).log());
  for (HBITMAP b : {copy, mono, dib, h}) DeleteObject(b);
}

TEST(BitmapCopies, StretchBltAndCompatibleBitmap) {
  DibCanvas from(2, 2, RGB(10, 20, 30)), to(6, 6, RGB(90, 90, 90));
  EXPECT_TRUE(native("STRETCHBLT", {itemOf(to.dc()), 1, 1, 4, 4, itemOf(from.dc()), 0, 0, 2, 2,
                                    std::int64_t(SRCCOPY)})
                  .log());
  // RGB(10, 20, 30) as 0xRRGGBB. The target box covers columns and rows 1 to 4, so (5,5) keeps the
  // canvas colour.
  EXPECT_EQ(to.at(1, 1), 0x0A141Eu);
  EXPECT_EQ(to.at(4, 4), 0x0A141Eu);
  EXPECT_EQ(to.at(5, 5), kCanvas);
  EXPECT_FALSE(native("STRETCHBLT", {0, 0, 0, 4, 4, itemOf(from.dc()), 0, 0, 2, 2,
                                     std::int64_t(SRCCOPY)}).log());
  HBITMAP made = handleOf<HBITMAP>(native("CREATECOMPATIBLEBITMAP", {itemOf(to.dc()), 5, 3}));
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(made, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  DeleteObject(made);
}

TEST(Shading, HorizontalAndVerticalFactors) {
  DibCanvas canvas(12, 12, RGB(200, 100, 40));
  // Columns 1 to 10: width 10, factor 50 + 5 per column.
  native("SHADEHORZ", {itemOf(canvas.dc()), 1, 1, 3, 11});
  EXPECT_EQ(canvas.at(1, 1), 0x643214u);          // 50 %
  EXPECT_EQ(canvas.at(10, 2), 0xBE5F26u);         // 95 %: 190, 95, 38
  EXPECT_EQ(canvas.at(11, 1), 0xC86428u) << "right edge excluded";
  EXPECT_EQ(canvas.at(1, 3), 0xC86428u) << "bottom edge excluded";
  // Rows 5 to 9 take their leftmost pixel's colour, 50 + 10 per row.
  canvas.fill({3, 7, 4, 8}, RGB(100, 100, 100));
  // The rectangle is given as top, left, bottom, right: rows 5 to 9, columns 3 to 7. The fill
  // above changed only the pixel (3,7). Row 7 has the factor 50 + 2 * 10 = 70, so the whole row
  // becomes 70 = 0x46 in each channel, although its other pixels were not grey before.
  native("SHADEVERT", {itemOf(canvas.dc()), 5, 3, 10, 8});
  EXPECT_EQ(canvas.at(7, 5), 0x643214u);
  EXPECT_EQ(canvas.at(7, 7), 0x464646u) << "70 % of the grey left pixel";
  EXPECT_EQ(canvas.at(4, 9), 0xB45A24u);          // 90 %: 180, 90, 36
  EXPECT_EQ(canvas.at(8, 9), 0xC86428u);
  // Empty rectangles paint nothing.
  DibCanvas plain(4, 4, RGB(200, 100, 40));
  // Left and right are both 3, a width of 0. The next call has its bottom, 1, above its top, 3, a
  // negative height.
  native("SHADEHORZ", {itemOf(plain.dc()), 0, 3, 4, 3});
  native("SHADEVERT", {itemOf(plain.dc()), 3, 0, 1, 4});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(plain.at(x, y), 0xC86428u);
}

}  // namespace
