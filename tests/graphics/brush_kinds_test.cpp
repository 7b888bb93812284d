// Brushes of every kind painted across a fill and read back, the built-in
// patterns that are never shared, brushes fitted to a size, the generated
// source of the new kinds, and pens.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/brush.h"
#include "corvane/pen.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using namespace bitmaps;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;
using B = TBrushData;
using P = TPenData;

namespace {

// Most brush tests here make a brush, paint it over a fill of this size with filled and compare
// the canvas with the brush's own bitmap through expectTiled; the resize tests compare sizes and
// pixels directly, and the pen tests ask GDI what it holds. Objects are ended inside each test
// because what End deletes, and what it leaves alone, is part of what is checked. Neither 37 nor
// 29 is a multiple of 8, so an 8 by 8 pattern is cut off at the right and bottom edges.
constexpr int kFillWidth = 37, kFillHeight = 29;

// A copy of a bitmap's pixels, so it can still be compared after the bitmap is deleted. Pixel (x,
// y) lies at y * width + x, and vector::at throws on an index past the end.
struct Tile {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first
  std::uint32_t at(int x, int y) const { return pixels.at(std::size_t(y * width + x)); }
};

Tile tileOf(const Item& hBitmap) {
  Tile t{native("NBMPWIDTH", {hBitmap}).ni(), native("NBMPHEIGHT", {hBitmap}).ni(), {}};
  t.pixels = bitmapPixels(handleOf<HBITMAP>(hBitmap), t.width, t.height);
  return t;
}

// FILLRECT with the brush over a canvas whose brush origin is (ox, oy).
DibCanvas* filled(const Item& hBrush, int ox = 0, int oy = 0) {
  // The caller owns the canvas; the tests put it in a unique_ptr.
  auto* canvas = new DibCanvas(kFillWidth, kFillHeight, RGB(1, 2, 3));
  if (ox || oy) {
    EXPECT_TRUE(native("SETBRUSHORGEX", {itemOf(canvas->dc()), ox, oy}).log());
  }
  // The rectangle is in the order top, left, bottom, right, so the height comes before the width.
  native("FILLRECT", {itemOf(canvas->dc()), Item::array({0, 0, kFillHeight, kFillWidth}), hBrush});
  return canvas;
}

// Every pixel of the fill is the tile's pixel at that place, the tile
// repeated from the brush origin.
void expectTiled(const DibCanvas& canvas, const Tile& tile, int ox = 0, int oy = 0) {
  // Stops a bitmap of no width before it becomes a divisor below.
  ASSERT_GT(tile.width, 0);
  int wrong = 0;
  for (int y = 0; y < kFillHeight; ++y)
    for (int x = 0; x < kFillWidth; ++x) {
      // C++ keeps the sign of the dividend in %, so the width is added to bring the result into
      // range. With x 0, ox 3 and a width of 8, -3 becomes 5: the first pixel of the fill shows
      // tile column 5.
      int tx = ((x - ox) % tile.width + tile.width) % tile.width;
      int ty = ((y - oy) % tile.height + tile.height) % tile.height;
      // Mismatches are counted so that a wrong pattern gives one failure, not up to 1,073 of them.
      wrong += canvas.at(x, y) != tile.at(tx, ty);
    }
  EXPECT_EQ(wrong, 0);
  // A tile of a single colour would match at any offset and prove nothing about repetition or
  // origin, so at least two colours are required.
  std::vector<std::uint32_t> distinct;
  for (std::uint32_t px : tile.pixels)
    if (std::find(distinct.begin(), distinct.end(), px) == distinct.end()) distinct.push_back(px);
  EXPECT_GT(distinct.size(), 1u) << "a tile of one colour shows no pattern";
}

// Five by three pixels with different red and green steps, so a swapped axis or a shifted tile
// shows. The caller gets the handle; a TBrush made from it deletes it on End.
Item madeBitmap() {
  HDC screen = GetDC(nullptr);
  // Compatible with the screen, not with the new memory DC, whose initial bitmap is monochrome and
  // would lead to a bitmap of two colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 5, 3);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) SetPixel(dc, x, y, RGB(x * 50, y * 100, 7));
  // The bitmap has to leave the DC before others use it, since a bitmap can be selected into only
  // one DC at a time.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return itemOf(bmp);
}

TEST(BrushKinds, EveryBitmapBrushRepeatsItsBitmapAcrossAFill) {
  struct Case {
    const char* name;
    TBrushNew args;
  };
  const Case cases[] = {
      {"built-in BRICKS", {.cStyle = "BRICKS"}},
      {"built-in TABS", {.cStyle = "TA"}},
      {"a style naming no pattern, with a BMP file", {.cStyle = "MINE", .cBmpFile = "d24_h40.bmp"}},
      {"a BMP file", {.cBmpFile = "d8_h40.bmp"}},
      {"a BMP file, upper-case extension", {.cBmpFile = "D4_H40.BMP"}},
      {"a resource", {.cBmpRes = "LOGO"}},
      {"a bitmap handle", {.hBitmap = madeBitmap()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item brush = TBrush::New(c.args);
    ASSERT_NE(brush[B::hBrush].nl(), 0);
    ASSERT_NE(brush[B::hBitmap].nl(), 0);
    EXPECT_FALSE(brush[B::lSystem].log());
    Tile tile = tileOf(brush[B::hBitmap]);
    std::unique_ptr<DibCanvas> canvas(filled(brush[B::hBrush]));
    expectTiled(*canvas, tile);
    // A second fill with the origin at (3, 2) shows that the pattern follows the DC's brush origin
    // and isn't fixed to the canvas corner.
    std::unique_ptr<DibCanvas> shifted(filled(brush[B::hBrush], 3, 2));
    expectTiled(*shifted, tile, 3, 2);
    // Taken out of the object before End, so the handle itself can be asked about afterwards.
    // GetObjectType answers 0 for a handle that no longer names an object.
    HGDIOBJ hBitmap = handleOf<HGDIOBJ>(brush[B::hBitmap]);
    brush.send("End"_m);
    EXPECT_EQ(GetObjectType(hBitmap), 0u) << "the brush's bitmap goes with it";
  }
}

// Save, then OREAD of the record, then Save again: the same record, and a
// brush that paints as the first one does.
TEST(BrushKinds, SaveLoadSaveKeepsEachKind) {
  struct Case {
    const char* name;
    TBrushNew args;
  };
  const Case cases[] = {
      {"built-in BRICKS", {.cStyle = "BRICKS"}},
      {"a BMP file", {.cBmpFile = "d8_h40.bmp"}},
      {"a style naming no pattern, with a BMP file", {.cStyle = "MINE", .cBmpFile = "d24_h40.bmp"}},
      {"a resource", {.cBmpRes = "LOGO"}},
      {"hatched", {.cStyle = "DIAGCROSS", .nRGBColor = 0x0000C0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item brush = TBrush::New(c.args);
    Item record = brush.send("Save"_m);
    ASSERT_TRUE(record.isString());
    Item back = call("OREAD"_f, record.str().substr(3));
    ASSERT_TRUE(back.isObject());
    // Comparing whole records catches a field lost or changed on the way, while the fills below
    // show that the handles were rebuilt and not just the fields.
    EXPECT_EQ(back.send("Save"_m).str(), record.str());
    ASSERT_NE(back[B::hBrush].nl(), 0);
    std::unique_ptr<DibCanvas> first(filled(brush[B::hBrush])), again(filled(back[B::hBrush]));
    EXPECT_EQ(first->pixels().bgra, again->pixels().bgra);
    back.send("End"_m);
    brush.send("End"_m);
  }
}

// A brush made from a bitmap handle: its record names no file (the handle's
// number is no file), so a brush read back from it looks for none.
TEST(BrushKinds, ABrushFromAHandleSavesNoFile) {
  Item brush = TBrush::New({.hBitmap = madeBitmap()});
  // The handle's number in decimal serves as the cBmpFile value of such a brush. Save has to leave
  // out both the field name and that number.
  ASSERT_EQ(brush[B::cBmpFile].str(), std::to_string(brush[B::hBitmap].i64()));
  Item record = brush.send("Save"_m);
  ASSERT_TRUE(record.isString());
  EXPECT_EQ(record.str().find("cBmpFile"), std::string::npos) << record.str();
  EXPECT_EQ(record.str().find(brush[B::cBmpFile].str()), std::string::npos);
  brush.send("End"_m);
}

TEST(BrushKinds, HatchesRepeatEveryEightPixelsInTheirColour) {
  for (const char* style : {"HORIZONTAL", "VERTICAL", "FDIAGONAL", "BDIAGONAL", "CROSS", "DIAGCROSS"}) {
    SCOPED_TRACE(style);
    Item brush = TBrush::New({.cStyle = style, .nRGBColor = 255});
    DibCanvas canvas(kFillWidth, kFillHeight, RGB(0, 255, 0));
    // In OPAQUE mode the gaps between hatch lines are painted in the background colour, white. The
    // green ground therefore shows only where the fill painted nothing, and the colour check below
    // rejects it.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    native("FILLRECT", {itemOf(canvas.dc()), Item::array({0, 0, kFillHeight, kFillWidth}),
                        brush[B::hBrush]});
    int red = 0, other = 0;
    // Both loops stop 8 short of the edge so that the neighbour 8 pixels further on is still
    // inside the canvas: x runs to 28 and y to 20.
    for (int y = 0; y + 8 < kFillHeight; ++y)
      for (int x = 0; x + 8 < kFillWidth; ++x) {
        // The brush colour 255 is a COLORREF with red in the low byte, while the canvas gives
        // 0xRRGGBB, so red reads as 0xFF0000.
        std::uint32_t px = canvas.at(x, y);
        EXPECT_EQ(px, canvas.at(x + 8, y));
        EXPECT_EQ(px, canvas.at(x, y + 8));
        (px == 0xFF0000 ? red : other) += 1;
        EXPECT_TRUE(px == 0xFF0000 || px == 0xFFFFFF) << x << "," << y;
      }
    EXPECT_GT(red, 0);
    // A fill of solid red would pass the repeat checks too, so the lines must cover less than the
    // gaps. A CROSS cell, for example, has 15 line pixels out of 64.
    EXPECT_GT(other, red);
    brush.send("End"_m);
  }
}

// A built-in pattern is never shared: the second New builds its own brush
// and bitmap and leaves the first holder's alone.
TEST(BrushKinds, TwoHoldersOfBricksEachPaintWithTheirOwnBrush) {
  Tile bricks;
  {
    // The reference pixels come from a bitmap of their own, deleted at once, so the comparison
    // doesn't depend on either brush.
    Item pattern = native("CZBRUSHES", {2});
    bricks = tileOf(pattern);
    native("DELETEOBJECT", {pattern});
  }
  Item first = TBrush::New({.cStyle = "BRICKS"});
  const Item firstBrush = first[B::hBrush], firstBitmap = first[B::hBitmap];
  Item second = TBrush::New({.cStyle = "BRICKS"});
  EXPECT_FALSE(second.sameAs(first));
  EXPECT_NE(second[B::hBrush].nl(), firstBrush.nl());
  EXPECT_NE(second[B::hBitmap].nl(), firstBitmap.nl());
  EXPECT_EQ(first[B::nCount].ni(), 1);
  EXPECT_EQ(second[B::nCount].ni(), 1);
  EXPECT_EQ(first[B::hBrush].nl(), firstBrush.nl());
  EXPECT_EQ(timesListed("BRUSH", firstBrush), 1);
  EXPECT_EQ(timesListed("BMP", firstBitmap), 1);

  // The later brush ends first: if the two shared a handle, the first one's brush or bitmap would
  // be gone in the checks that follow.
  second.send("End"_m);
  ASSERT_EQ(GetObjectType(handleOf<HGDIOBJ>(firstBrush)), DWORD(OBJ_BRUSH));
  ASSERT_EQ(GetObjectType(handleOf<HGDIOBJ>(firstBitmap)), DWORD(OBJ_BITMAP));
  std::unique_ptr<DibCanvas> canvas(filled(first[B::hBrush]));
  expectTiled(*canvas, bricks);

  // A third one after the second ended, then the first ends: each end takes
  // only its own brush.
  Item third = TBrush::New({.cStyle = "BRICKS"});
  // The third brush already exists when the first ends, so it cannot have been given the first
  // one's handle numbers, and the checks on those numbers really concern the first.
  first.send("End"_m);
  EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(firstBrush)), 0u);
  EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(third[B::hBrush])), DWORD(OBJ_BRUSH));
  std::unique_ptr<DibCanvas> again(filled(third[B::hBrush]));
  expectTiled(*again, bricks);
  third.send("End"_m);
  EXPECT_EQ(timesListed("BRUSH", firstBrush), 0);
  EXPECT_EQ(timesListed("BMP", firstBitmap), 0);
}

Item bitmapOfSize(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  return itemOf(bmp);
}

// Mode 3 takes the smaller of the two ratios and stays inside the box, mode 2 the larger and
// covers it. From 100x50 to 40x40 the ratios are 0.4 and 0.8, giving 40x20 and 80x40. Mode 1, or
// no mode, takes the size as given; a missing or zero size keeps the original, and mode 7 acts as
// mode 2.
TEST(ResizeBitmap, TheModeFitsTheSize) {
  Item bmp = bitmapOfSize(100, 50);
  struct Case {
    std::vector<Item> args;  // after hBitmap
    int width, height;
  };
  const Case cases[] = {
      {{40, 40, 3}, 40, 20},  {{40, 40, 2}, 80, 40},  {{40, 40, 1}, 40, 40}, {{40, 40}, 40, 40},
      {{}, 100, 50},          {{0, 0, 2}, 100, 50},   {{200, 30, 3}, 60, 30}, {{200, 30, 2}, 200, 100},
      {{40, 40, 7}, 80, 40},
  };
  for (const Case& c : cases) {
    std::vector<Item> args = {bmp};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Item made = native("RESIZEBITMAP", args);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_NE(made.nl(), 0);
    EXPECT_EQ(native("NBMPWIDTH", {made}).ni(), c.width);
    EXPECT_EQ(native("NBMPHEIGHT", {made}).ni(), c.height);
    // The result is tracked under its own kind, once, and is the caller's to delete.
    EXPECT_EQ(timesListed("BMP -> ResizeImg", made), 1);
    EXPECT_TRUE(native("DELETEOBJECT", {made}).log());
  }
  EXPECT_EQ(native("NBMPWIDTH", {bmp}).ni(), 100) << "the bitmap is kept";
  DeleteObject(handleOf<HBITMAP>(bmp));
}

// Four columns and two rows of distinct colours.
Item fourByTwo() {
  Item bmp = bitmapOfSize(4, 2);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, handleOf<HBITMAP>(bmp));
  // Red tells the column and green the row, so all eight pixels differ and each result pixel can
  // be traced to one source pixel.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, RGB(x * 60, y * 200, 9));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bmp;
}

TEST(ResizeImage, NearestNeighbourByScaleOrPercentage) {
  Item bmp = fourByTwo();
  Tile source = tileOf(bmp);
  struct Case {
    // Two entries are a width and a height, a single one is a percentage.
    std::vector<Item> size;
    std::vector<int> columns, rows;  // the source column and row of each
  };
  // A given size yields a scale of new * 100 / old + 1, hence 201 for 4 to 8; a percentage is used
  // as it is, so 200 repeats each column exactly twice. The row lists run top down though the
  // scaling counts from the bottom: at height 4 and scale 201, rows 0 to 2 from the bottom give
  // trunc 0, the bottom source row 1, and row 3 gives the upper row 0.
  const Case cases[] = {
      // Scales 201: trunc(c * 100 / 201); rows are counted from the bottom.
      {{8, 4}, {0, 0, 0, 1, 1, 2, 2, 3}, {0, 1, 1, 1}},
      // Scale 101 at the same size: column 1 repeats column 0.
      {{4, 2}, {0, 0, 1, 2}, {1, 1}},
      {{50}, {0, 2}, {1}},
      {{200}, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Item> args = {bmp};
    args.insert(args.end(), c.size.begin(), c.size.end());
    Item made = native("RESIZEIMG", args);
    ASSERT_NE(made.nl(), 0);
    Tile got = tileOf(made);
    // The lengths of the lists double as the expected size.
    ASSERT_EQ(got.width, int(c.columns.size()));
    ASSERT_EQ(got.height, int(c.rows.size()));
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x)
        EXPECT_EQ(got.at(x, y), source.at(c.columns[x], c.rows[y])) << x << "," << y;
    native("DELETEOBJECT", {made});
  }
  DeleteObject(handleOf<HBITMAP>(bmp));
}

TEST(ResizeImage, SizesItCannotMakeAndHandlesThatAreNoBitmapAnswerZero) {
  Item bmp = fourByTwo();
  HBRUSH brush = CreateSolidBrush(0);
  Item deleted = bitmapOfSize(3, 3);
  // The Item keeps the number of a bitmap that no longer exists. The test creates no bitmap of its
  // own before the last use of it, so the number isn't taken over by another.
  DeleteObject(handleOf<HBITMAP>(deleted));
  struct Case {
    const char* what;
    std::vector<Item> args;
  };
  // The percentages fail on the size they lead to: 2,000,000 percent of 4 columns is 80,000, and
  // 10 percent of 4 columns truncates to 0.
  const Case cases[] = {
      {"wider than 65,535", {bmp, 70000, 10}},
      {"taller than 65,535", {bmp, 10, 70000}},
      {"a percentage past 65,535", {bmp, 2000000}},
      {"a negative size", {bmp, -5, 10}},
      {"a negative height", {bmp, 5, -10}},
      {"percentage 0", {bmp, 0}},
      {"a percentage too small for one pixel", {bmp, 10}},
      {"handle 0", {0, 50}},
      {"a brush", {itemOf(brush), 10, 10}},
      {"a deleted bitmap", {deleted, 10, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(native("RESIZEIMG", c.args).nl(), 0) << c.what;
  EXPECT_EQ(native("RESIZEBITMAP", {itemOf(brush), 10, 10}).nl(), 0);
  EXPECT_EQ(native("RESIZEBITMAP", {0, 10, 10}).nl(), 0);
  EXPECT_EQ(native("RESIZEBITMAP", {deleted}).nl(), 0);
  // The limit itself is still allowed: 65,535 works where 70,000 answers 0.
  Item largest = native("RESIZEIMG", {bmp, 65535, 1});
  EXPECT_EQ(native("NBMPWIDTH", {largest}).ni(), 65535);
  native("DELETEOBJECT", {largest});
  DeleteObject(brush);
  DeleteObject(handleOf<HBITMAP>(bmp));
}

TEST(BrushResized, ANewBrushOwnsTheFittedBitmapAndTheOldOneStays) {
  Item bricks = TBrush::New({.cStyle = "BRICKS"});
  const Item oldBitmap = bricks[B::hBitmap];
  // Mode 1 ignores the proportions, so the new bitmap is exactly 16 by 24.
  Item big = bricks.send("Resized"_m, 16, 24, 1);
  ASSERT_FALSE(big.sameAs(bricks));
  EXPECT_EQ(bricks[B::hBitmap].nl(), oldBitmap.nl());
  EXPECT_EQ(native("NBMPWIDTH", {big[B::hBitmap]}).ni(), 16);
  EXPECT_EQ(native("NBMPHEIGHT", {big[B::hBitmap]}).ni(), 24);
  // The fitted brush is keyed by its bitmap's number, just like a brush made from a handle.
  EXPECT_EQ(big[B::cBmpFile].str(), std::to_string(big[B::hBitmap].i64()));
  std::unique_ptr<DibCanvas> canvas(filled(big[B::hBrush]));
  expectTiled(*canvas, tileOf(big[B::hBitmap]));
  HGDIOBJ bigBitmap = handleOf<HGDIOBJ>(big[B::hBitmap]);
  big.send("End"_m);
  EXPECT_EQ(GetObjectType(bigBitmap), 0u);
  EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(oldBitmap)), DWORD(OBJ_BITMAP));
  bricks.send("End"_m);

  // A brush without a bitmap has nothing to fit: the new one has no brush.
  Item solid = TBrush::New({.nRGBColor = 0x123456});
  Item none = solid.send("Resized"_m, 16, 16);
  EXPECT_EQ(none[B::hBrush].nl(), 0);
  // End also has to cope with a brush whose handle is 0.
  none.send("End"_m);
  solid.send("End"_m);
}

TEST(BrushSource, TheNewKindsWriteTheirClauses) {
  // Used by the last case only, whose brush takes it over and deletes it on End.
  Item handle = madeBitmap();
  struct Case {
    TBrushNew args;
    std::string want;
  };
  const Case cases[] = {
      {{.cStyle = "TILED"}, "DEFINE BRUSH oBrush STYLE 'TILED'"},
      {{.cStyle = "BRICKS", .nRGBColor = 255},
       "DEFINE BRUSH oBrush STYLE 'BRICKS' COLOR " + call("CCLRTOCODE"_f, 255).str()},
      {{.cStyle = "MINE", .cBmpFile = "d24_h40.bmp"}, "DEFINE BRUSH oBrush STYLE 'MINE' FILE 'd24_h40.bmp'"},
      {{.cBmpFile = "d8_h40.bmp"}, "DEFINE BRUSH oBrush FILE 'd8_h40.bmp'"},
      {{.cBmpRes = "LOGO"}, "DEFINE BRUSH oBrush RESOURCE 'LOGO'"},
      // The key of a brush made from a bitmap handle names no file.
      {{.hBitmap = handle}, "DEFINE BRUSH oBrush"},
  };
  for (const Case& c : cases) {
    Item brush = TBrush::New(c.args);
    EXPECT_EQ(brush.send("cGenPRG"_m).str(), c.want);
    brush.send("End"_m);
  }
}

// A device object as the printer offers one: its vertical pixels per inch.
CZ_DATA(TPenTestDevice, HBObject, nLogPixelY);
CZ_CLASS(TPenTestDevice, HBObject) {}

// Asks GDI for the pen's real attributes, which can differ from the object's fields. If the call
// fails, the zeroed structure reports width 0, which no pen here is made with.
LOGPEN logPenOf(const Item& pen) {
  LOGPEN lp{};
  GetObjectA(handleOf<HPEN>(pen[P::hPen]), sizeof lp, &lp);
  return lp;
}

TEST(Pens, PensAreMadeAsAskedAndDeletedByEndOrRelease) {
  Item plain = TPen::New();
  LOGPEN lp = logPenOf(plain);
  EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, 0u);
  EXPECT_EQ(plain[P::nWidth].ni(), 1);

  Item dashed = TPen::New({.nStyle = PS_DASH, .nWidth = 1, .nColor = 0x0000FF});
  EXPECT_EQ(logPenOf(dashed).lopnStyle, UINT(PS_DASH));
  EXPECT_EQ(logPenOf(dashed).lopnColor, 0x0000FFu);

  Item device = TPenTestDeviceClass().instance();
  device[TPenTestDeviceData::nLogPixelY] = 144;
  Item printed = TPen::New({.nWidth = 3, .oDevice = device});
  // The field is converted from points, 72 to the inch: 3 * 144 / 72 = 6. The GDI pen is made
  // before that and stays 3 wide, as the next check shows.
  EXPECT_EQ(printed[P::nWidth].ni(), 6) << "points on the device";
  EXPECT_EQ(logPenOf(printed).lopnWidth.x, 3) << "the pen keeps the width it was made with";
  EXPECT_TRUE(printed[P::oDevice].sameAs(device));

  // The pen draws: a line of its colour.
  DibCanvas canvas(20, 10, RGB(255, 255, 255));
  native("MOVETO", {itemOf(canvas.dc()), 2, 5});
  native("LINETO", {itemOf(canvas.dc()), 18, 5, dashed[P::hPen]});
  // Only the starting pixel is checked, because a dashed line has gaps further along.
  EXPECT_EQ(canvas.at(2, 5), 0xFF0000u);

  HGDIOBJ h = handleOf<HGDIOBJ>(plain[P::hPen]);
  plain.send("End"_m);
  EXPECT_EQ(GetObjectType(h), 0u);
  // End zeroes the field, so the Release that follows cannot delete a handle number Windows may
  // have handed out again.
  EXPECT_EQ(plain[P::hPen].nl(), 0);
  plain.send("Release"_m);  // deletes handle 0: nothing happens
  EXPECT_EQ(plain[P::hPen].nl(), 0);
  printed.send("End"_m);

  Item raw = native("CREATEPEN", {PS_DOT, 1, 0x00FF00});
  LOGPEN rawPen{};
  GetObjectA(handleOf<HPEN>(raw), sizeof rawPen, &rawPen);
  EXPECT_EQ(rawPen.lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(rawPen.lopnColor, 0x00FF00u);
  // The search below includes the commas around the number, so that a handle isn't found inside a
  // longer number.
  std::string listing = graphics::trackerListing();
  for (const Item& pen : {raw, dashed[P::hPen]})
    EXPECT_EQ(listing.find("," + std::to_string(pen.nl()) + ","), std::string::npos)
        << "pens are not tracked";
  EXPECT_TRUE(native("DELETEOBJECT", {raw}).log());
  dashed.send("Release"_m);
}

}  // namespace
