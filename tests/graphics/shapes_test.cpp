// The shape primitives against the same shapes drawn by GDI directly (the
// x/y natives as given, RECTANGLE and PIE from rows and columns), pens
// handed in, POLYPOLYGON past 65,535 points, the dotted frames, regions and
// what the resource tracker lists of them, and the small colour natives.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using bitmaps::native;
using bitmaps::timesListed;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;

namespace {

constexpr int kWidth = 80, kHeight = 50;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Compares the stored pixel values whole, top byte included, whereas pixelsNot masks that byte
// off; the two canvases must therefore start with the same size and fill.
bool samePixels(const DibCanvas& a, const DibCanvas& b) {
  return a.pixels().bgra == b.pixels().bgra;
}

// Counts the pixels whose low 24 bits differ from `colour`. The mask is applied to the pixel only,
// so `colour` must have a zero top byte or every pixel would count as different.
int pixelsNot(const DibCanvas& canvas, std::uint32_t colour) {
  int n = 0;
  for (std::uint32_t px : canvas.pixels().bgra) n += (px & 0xFFFFFF) != colour;
  return n;
}

TEST(Shapes, EachNativeDrawsWhatGdiDrawsFromItsArgumentOrder) {
  struct Case {
    const char* name;
    std::vector<Item> args;  // after hDC
    std::function<void(HDC)> reference;
  };
  // The first two rows give rows before columns and the rest x before y. RECTANGLE's 10, 20, 30,
  // 60 is top, left, bottom, right, so GDI gets 20, 10, 60, 30; PIE swaps each of its four pairs
  // the same way, 8, 75 becoming the point (75, 8).
  const Case cases[] = {
      {"RECTANGLE", {10, 20, 30, 60}, [](HDC dc) { Rectangle(dc, 20, 10, 60, 30); }},
      {"PIE",
       {5, 10, 45, 70, 8, 75, 40, 2},
       [](HDC dc) { Pie(dc, 10, 5, 70, 45, 75, 8, 2, 40); }},
      {"ELLIPSE", {5, 8, 70, 30}, [](HDC dc) { Ellipse(dc, 5, 8, 70, 30); }},
      {"ROUNDRECT", {5, 8, 70, 30, 20, 10}, [](HDC dc) { RoundRect(dc, 5, 8, 70, 30, 20, 10); }},
      {"ARC",
       {5, 3, 75, 45, 78, 10, 2, 48},
       [](HDC dc) { Arc(dc, 5, 3, 75, 45, 78, 10, 2, 48); }},
      {"CHORD",
       {5, 3, 75, 45, 78, 10, 2, 48},
       [](HDC dc) { Chord(dc, 5, 3, 75, 45, 78, 10, 2, 48); }},
      {"LINETO", {70, 40}, [](HDC dc) { LineTo(dc, 70, 40); }},
  };
  // The pen argument's place: after the coordinates.
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the null pen the native gets handle 0 as its last argument and must draw with the pen
    // the DC already has, so the reference selects nothing in that pass.
    for (HPEN pen : {HPEN(nullptr), red}) {
      DibCanvas got(kWidth, kHeight, RGB(255, 255, 255)), want(kWidth, kHeight, RGB(255, 255, 255));
      HGDIOBJ before = GetCurrentObject(got.dc(), OBJ_PEN);
      std::vector<Item> args = {itemOf(got.dc())};
      args.insert(args.end(), c.args.begin(), c.args.end());
      args.push_back(itemOf(pen));
      EXPECT_TRUE(native(c.name, args).log());
      EXPECT_EQ(GetCurrentObject(got.dc(), OBJ_PEN), before) << "the pen stays the caller's";
      HGDIOBJ old = pen ? SelectObject(want.dc(), pen) : nullptr;
      c.reference(want.dc());
      // The red pen has to leave the DC again, since GDI does not delete a pen that is still
      // selected somewhere and DeleteObject(red) follows the loop.
      if (pen) SelectObject(want.dc(), old);
      // Two blank canvases would also compare equal, so the reference must first show that it left
      // more than 20 pixels of ink.
      EXPECT_GT(pixelsNot(want, kWhite), 20) << "the reference draws something";
      EXPECT_TRUE(samePixels(got, want));
    }
  }
  DeleteObject(red);
}

TEST(Shapes, RectangleTakesRowsAndColumns) {
  DibCanvas canvas(kWidth, kHeight, RGB(255, 255, 255));
  native("RECTANGLE", {itemOf(canvas.dc()), 10, 20, 30, 60});
  // GDI leaves out the right and bottom edges: left 20, right 60 and top 10, bottom 30 put the
  // black outline on columns 20 to 59 and rows 10 to 29. That is why (59, 29) is black and (60,
  // 30) is still white.
  EXPECT_EQ(canvas.at(20, 10), 0u);
  EXPECT_EQ(canvas.at(59, 29), 0u);
  EXPECT_EQ(canvas.at(40, 10), 0u);
  EXPECT_EQ(canvas.at(60, 30), kWhite);
  EXPECT_EQ(canvas.at(10, 20), kWhite) << "x 10, y 20 would be the corner in x/y order";
}

TEST(Shapes, PixelsMovesAndFloodFills) {
  DibCanvas canvas(kWidth, kHeight, RGB(255, 255, 255));
  Item dc = itemOf(canvas.dc());
  EXPECT_EQ(native("SETPIXEL", {dc, 3, 4, Item(RGB(1, 2, 3))}).nl(), long(RGB(1, 2, 3)));
  EXPECT_EQ(native("GETPIXEL", {dc, 3, 4}).nl(), long(RGB(1, 2, 3)));
  // The swapped position is still white, which shows that both pixel natives take x before y.
  EXPECT_EQ(native("GETPIXEL", {dc, 4, 3}).nl(), long(RGB(255, 255, 255)));
  // Column 500 lies outside the 80-pixel canvas. The answer is read as 64 bits because CLR_INVALID
  // is 4294967295, more than a signed 32-bit long holds.
  EXPECT_EQ(native("GETPIXEL", {dc, 500, 3}).i64(), std::int64_t(CLR_INVALID));

  // A frame, then a fill inside it to the frame's colour.
  native("RECTANGLE", {dc, 10, 10, 30, 40});
  // The native answers the mode it replaces, and a new DC starts with ALTERNATE; the call below
  // checks that WINDING really took effect.
  EXPECT_EQ(native("SETPOLYFILLMODE", {dc, WINDING}).nl(), long(ALTERNATE));
  EXPECT_EQ(GetPolyFillMode(canvas.dc()), WINDING);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(canvas.dc(), blue);
  // With FLOODFILLSURFACE the colour is the one to spread over, not a border to stop at. The fill
  // runs from (20, 20) across the white interior and ends at the black outline on columns 10 to 39
  // and rows 10 to 29.
  EXPECT_TRUE(native("EXTFLOODFILL", {dc, 20, 20, Item(RGB(255, 255, 255)), FLOODFILLSURFACE}).log());
  SelectObject(canvas.dc(), old);
  DeleteObject(blue);
  EXPECT_EQ(canvas.at(20, 20), 0x0000FFu);
  EXPECT_EQ(canvas.at(10, 10), 0u) << "the surface fill stops at the frame";
  EXPECT_EQ(canvas.at(5, 5), kWhite);
}

TEST(Shapes, DrawStatePutsABitmapWhereItsNumbersSay) {
  Item pattern = native("CZBRUSHES", {2});
  std::vector<std::uint32_t> tile = bitmaps::bitmapPixels(handleOf<HBITMAP>(pattern), 8, 8);
  DibCanvas canvas(20, 16, RGB(0, 255, 0));
  EXPECT_TRUE(
      native("DRAWSTATE", {itemOf(canvas.dc()), 0, 0, pattern, 0, 5, 4, 8, 8, DST_BITMAP}).log());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      // The 8 x 8 image placed at (5, 4) covers columns 5 to 12 and rows 4 to 11; (5, 4) reads
      // tile[0] and (12, 11) reads tile[7 * 8 + 7], the last of the 64.
      bool inside = x >= 5 && x < 13 && y >= 4 && y < 12;
      EXPECT_EQ(canvas.at(x, y), inside ? tile[(y - 4) * 8 + x - 5] : 0x00FF00u) << x << "," << y;
    }
  native("DELETEOBJECT", {pattern});
}

TEST(Shapes, DeviceContextsThatAreZeroGoneOrNoDCAnswerFalse) {
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  HBRUSH brush = CreateSolidBrush(0);
  Item triangle = Item::array({Item::array({1, 1}), Item::array({9, 1}), Item::array({1, 9})});
  // Three ways for a handle not to be a device context: zero, a DC already deleted, and a live GDI
  // object of another kind. Each native must refuse all three.
  for (const Item& dc : {Item(0), itemOf(gone), itemOf(brush)}) {
    SCOPED_TRACE(dc.nl());
    EXPECT_FALSE(native("RECTANGLE", {dc, 1, 1, 5, 5}).log());
    EXPECT_FALSE(native("PIE", {dc, 1, 1, 9, 9, 1, 9, 9, 1}).log());
    EXPECT_FALSE(native("ROUNDBOX", {dc, 1, 1, 9, 9, 2, 2, 0}).log());
    EXPECT_FALSE(native("POLYPOLYGON", {dc, triangle}).log());
    EXPECT_FALSE(native("SETBRUSHORGEX", {dc, 1, 1}).log());
    // GETPIXEL has a colour for its result, so its refusal is CLR_INVALID and not a false value.
    EXPECT_EQ(native("GETPIXEL", {dc, 1, 1}).i64(), std::int64_t(CLR_INVALID));
  }
  DeleteObject(brush);
  // Window 0 has no client area to frame.
  DibCanvas canvas(10, 10, RGB(255, 255, 255));
  native("WNDRAISED", {0, itemOf(canvas.dc())});
  native("WNDINSET", {0, itemOf(canvas.dc())});
  EXPECT_EQ(pixelsNot(canvas, kWhite), 0);
}

// One polygon of 70,000 points: a square whose last corners lie beyond
// what 16 bits count, then a small triangle.
TEST(Shapes, PolyPolygonTakesEveryPointOfEveryPolygon) {
  // If the count were cut to 16 bits, 70000 would become 4464, and those first points all lie on
  // the line y = 10, enclosing nothing.
  const std::size_t many = 70000;
  Item square = Item::array({Item::array({10, 10})});
  // One point before the loop, 69,997 copies of (50, 10) and two corners after it make exactly
  // 70,000.
  for (std::size_t i = 0; i < many - 3; ++i) square.push(Item::array({50, 10}));
  square.push(Item::array({50, 40}));
  square.push(Item::array({10, 40}));
  Item triangle = Item::array({Item::array({60, 10}), Item::array({75, 10}), Item::array({60, 40})});
  DibCanvas canvas(kWidth, kHeight, RGB(255, 255, 255));
  // A new DC fills with white, which could not be told from the background, so the interiors are
  // filled with black.
  HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(native("POLYPOLYGON", {itemOf(canvas.dc()), square, triangle}).log());
  SelectObject(canvas.dc(), old);
  EXPECT_EQ(canvas.at(45, 35), 0u) << "inside the square, near its last corners";
  // This pixel needs the very last corner: without (10, 40) the shape would be the triangle (10,
  // 10), (50, 10), (50, 40), and (15, 15) lies below its slanted side.
  EXPECT_EQ(canvas.at(15, 15), 0u);
  EXPECT_EQ(canvas.at(62, 15), 0u) << "the second polygon";
  EXPECT_EQ(canvas.at(5, 5), kWhite);
  // The gap between the square, which ends at x = 50, and the triangle, which starts at x = 60,
  // stays empty.
  EXPECT_EQ(canvas.at(55, 35), kWhite);
  EXPECT_FALSE(native("POLYPOLYGON", {itemOf(canvas.dc())}).log()) << "no polygon";
}

// A popup without a frame: its client area is its size.
struct Popup {
  HWND hWnd;
  // Without WS_VISIBLE the window is never shown; it only lends its handle and size, and the
  // destructor ends it when the test leaves the scope.
  Popup(int width, int height)
      : hWnd(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                             nullptr, nullptr)) {}
  ~Popup() { DestroyWindow(hWnd); }
};

TEST(FocusFrames, FocusEllipseDotsStartAtTheBottomAndRunRight) {
  Popup popup(100, 60);
  DibCanvas canvas(100, 60, RGB(255, 255, 255));
  native("DRAWFOCUSELLIPSE", {itemOf(popup.hWnd), itemOf(canvas.dc()), 10, 4});
  // Centre (49, 29), radii 45 and 25; the fourth dot's y is just below 29.
  std::vector<std::pair<int, int>> dots;
  // The scan goes row by row, so the dots are collected from top to bottom and not in the order
  // they were drawn; the expected list below is sorted the same way.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      if (canvas.at(x, y) != kWhite) {
        EXPECT_EQ(canvas.at(x, y), 0u);
        dots.push_back({x, y});
      }
  // Bottom is 29 + 25 = 54, right is 49 + 45 = 94, top is 29 - 25 = 4 and left is 49 - 45 = 4.
  EXPECT_EQ(dots, (std::vector<std::pair<int, int>>{{49, 4}, {4, 28}, {94, 29}, {49, 54}}));

  DibCanvas none(100, 60, RGB(255, 255, 255));
  native("DRAWFOCUSELLIPSE", {itemOf(popup.hWnd), itemOf(none.dc()), 10, 0});
  EXPECT_EQ(pixelsNot(none, kWhite), 0);

  // Past 65,536 dots the ring is solid: any more draw the same and come back.
  DibCanvas solid(100, 60, RGB(255, 255, 255)), most(100, 60, RGB(255, 255, 255));
  native("DRAWFOCUSELLIPSE", {itemOf(popup.hWnd), itemOf(solid.dc()), 10, 65536});
  native("DRAWFOCUSELLIPSE", {itemOf(popup.hWnd), itemOf(most.dc()), 10, 2147483647});
  EXPECT_TRUE(samePixels(solid, most));
  EXPECT_EQ(solid.at(49, 54), 0u);
  EXPECT_EQ(solid.at(50, 53), 0u) << "neighbouring dots run into each other";
  EXPECT_EQ(solid.at(48, 53), 0u);
}

TEST(FocusFrames, DotRectAndFocusRectFrameTheRectangle) {
  // On a green ground both the black and the white dots can be told from pixels that were never
  // drawn.
  DibCanvas dotted(20, 16, RGB(0, 255, 0));
  native("DRAWDOTRECT", {itemOf(dotted.dc()), 2, 3, 10, 15});
  // Right and bottom edges included; black and white dots alternate along
  // each edge, and nothing else changes.
  auto onFrame = [](int x, int y) {
    return ((y == 2 || y == 10) && x >= 3 && x <= 15) || ((x == 3 || x == 15) && y >= 2 && y <= 10);
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint32_t px = dotted.at(x, y);
      if (!onFrame(x, y)) {
        EXPECT_EQ(px, 0x00FF00u) << x << "," << y;
      } else {
        EXPECT_TRUE(px == 0 || px == kWhite) << x << "," << y;
        // Each dot is compared with its right-hand neighbour only, so every pair on a horizontal
        // edge is checked once; the check below does the same downwards for the vertical edges.
        if (onFrame(x + 1, y) && (y == 2 || y == 10)) {
          EXPECT_NE(px, dotted.at(x + 1, y));
        }
        if (onFrame(x, y + 1) && (x == 3 || x == 15)) {
          EXPECT_NE(px, dotted.at(x, y + 1));
        }
      }
    }

  DibCanvas focus(20, 16, RGB(255, 255, 255)), want(20, 16, RGB(255, 255, 255));
  native("DRAWFOCUSRECT", {itemOf(focus.dc()), 2, 3, 10, 15});
  // The native's top, left, bottom, right 2, 3, 10, 15 in the left, top, right, bottom order of a
  // RECT.
  RECT r{3, 2, 15, 10};
  DrawFocusRect(want.dc(), &r);
  EXPECT_TRUE(samePixels(focus, want));
  EXPECT_GT(pixelsNot(want, kWhite), 10);

  DibCanvas inverted(20, 16, RGB(255, 255, 255));
  native("INVERTRECT", {itemOf(inverted.dc()), Item::array({2, 3, 10, 15})});
  // White inverts to black. Unlike the dotted frame, right 15 and bottom 10 are left out, so (14,
  // 9) is the last pixel changed.
  EXPECT_EQ(inverted.at(3, 2), 0u);
  EXPECT_EQ(inverted.at(14, 9), 0u);
  EXPECT_EQ(inverted.at(15, 9), kWhite);
  EXPECT_EQ(inverted.at(3, 10), kWhite);
}

// Whether the region is the one GDI makes from these calls.
bool sameRegion(const Item& region, HRGN want) {
  // The comparison must come first, as `want` is ended here: callers pass a region made on the
  // spot and keep no handle to it. `region` stays theirs.
  bool same = EqualRgn(handleOf<HRGN>(region), want) != 0;
  DeleteObject(want);
  return same;
}

TEST(Regions, EllipticRegionsAreTrackedRoundedOnesAreNot) {
  // x2 and y2 are the width and the height plus one.
  Item rounded = native("CREATEROUNDRECTRGN", {Item::array({5, 10, 20, 100}), 8, 6});
  // Top 5, left 10, bottom 20, right 100 give x2 = 100 - 10 = 90 and y2 = 20 - 5 + 1 = 16.
  EXPECT_TRUE(sameRegion(rounded, CreateRoundRectRgn(10, 5, 90, 16, 8, 6)));
  EXPECT_EQ(timesListed("REGION", rounded), 0);

  // The array form reads top, left, bottom, right, while CREATEELLIPTICRGN below takes x before y.
  Item indirect = native("CREATEELLIPTICRGNINDIRECT", {Item::array({10, 20, 30, 60})});
  EXPECT_TRUE(sameRegion(indirect, CreateEllipticRgn(20, 10, 60, 30)));
  Item direct = native("CREATEELLIPTICRGN", {1, 2, 11, 22});
  EXPECT_TRUE(sameRegion(direct, CreateEllipticRgn(1, 2, 11, 22)));
  EXPECT_FALSE(PtInRegion(handleOf<HRGN>(direct), 1, 2)) << "an ellipse, not its box";
  for (const Item& h : {indirect, direct}) {
    EXPECT_EQ(timesListed("REGION", h), 1);
    EXPECT_TRUE(native("DELETEOBJECT", {h}).log());
    EXPECT_EQ(timesListed("REGION", h), 0);
  }
  EXPECT_TRUE(native("DELETEOBJECT", {rounded}).log());
  // Larger than any screen: no region (Wine would build it a row at a time).
  EXPECT_EQ(native("CREATEELLIPTICRGN", {2147483647, 26214432}).nl(), 0);
  EXPECT_EQ(native("CREATEELLIPTICRGNINDIRECT", {Item::array({0, 0, 70000, 10})}).nl(), 0);
  EXPECT_EQ(native("CREATEROUNDRECTRGN", {Item::array({0, 0, 70000, 10}), 4, 4}).nl(), 0);

  Popup popup(40, 30);
  // Here x2 is 40 - 0 = 40 and y2 is 29 - 0 + 1 = 30, the popup's full size.
  Item windowRegion = native("CREATEROUNDRECTRGN", {Item::array({0, 0, 29, 40}), 10, 10});
  // Once the call succeeds the system owns the region, so this test never deletes windowRegion.
  EXPECT_NE(native("SETWINDOWRGN", {itemOf(popup.hWnd), windowRegion}).nl(), 0);
  // GetWindowRgn copies into a region that must already exist, hence the empty one; the copy
  // remains the test's to delete.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(popup.hWnd, copy), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(copy, 0, 0)) << "a rounded corner";
  EXPECT_TRUE(PtInRegion(copy, 20, 15));
  DeleteObject(copy);

  // A tracked region that a window takes is the window's, not a leak.
  Item ellipse = native("CREATEELLIPTICRGN", {0, 0, 40, 30});
  EXPECT_EQ(timesListed("REGION", ellipse), 1);
  // A refused call must leave the region with the caller, so its tracker entry stays until a
  // window really takes it.
  EXPECT_EQ(native("SETWINDOWRGN", {0, ellipse}).nl(), 0) << "no window";
  EXPECT_EQ(timesListed("REGION", ellipse), 1);
  EXPECT_NE(native("SETWINDOWRGN", {itemOf(popup.hWnd), ellipse}).nl(), 0);
  EXPECT_EQ(timesListed("REGION", ellipse), 0);
}

TEST(SmallNatives, ColourAttributesAndLighterColours) {
  // W+ is 7 + 8 = 15, and the background B is 1 * 16.
  EXPECT_EQ(native("NCOLORATTR", {"W+/B"}).nl(), 15 + 16);
  // The star adds 128 to GR's 6, and the background BG is 3 * 16 = 48; lower case reads the same.
  EXPECT_EQ(native("NCOLORATTR", {"gr*/bg"}).nl(), 6 + 128 + 48);
  EXPECT_EQ(native("NCOLORATTR", {}).nl(), 0);
  struct Case {
    long amount, colour, want;
  };
  // The values fit each channel moving towards 255 by amount / 255 of the distance left: for 128,
  // channel 100 gives 100 + 155 * 128 / 255 = 177.8, so 178, and 255 stays as it is.
  const Case cases[] = {
      {0, long(RGB(10, 100, 200)), long(RGB(10, 100, 200))},
      {255, long(RGB(10, 100, 200)), long(RGB(255, 255, 255))},
      {128, long(RGB(0, 255, 100)), long(RGB(128, 255, 178))},
  };
  for (const Case& c : cases)
    EXPECT_EQ(native("LIGHTCOLOR", {c.amount, c.colour}).nl(), c.want) << c.amount;
}

TEST(SmallNatives, DialogUnitsAndTextSizes) {
  // MapDialogRect works only on a dialog box, so the window is made from the system's dialog
  // class.
  HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(dialog);
  Item rect = Item::array({8, 4, 16, 40});
  // The converted numbers come back in the caller's own array, still as top, left, bottom, right,
  // which is why rect[1] is compared with want.top.
  native("MAPDIALOGRECT", {itemOf(dialog), rect});
  RECT want{4, 8, 40, 16};
  MapDialogRect(dialog, &want);
  EXPECT_EQ(rect[1].nl(), want.top);
  EXPECT_EQ(rect[2].nl(), want.left);
  EXPECT_EQ(rect[3].nl(), want.bottom);
  EXPECT_EQ(rect[4].nl(), want.right);
  EXPECT_NE(want.right, 40) << "the units were converted";
  DestroyWindow(dialog);

  Popup popup(300, 100);
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  Item size = native("TEXTCALCSIZE", {itemOf(popup.hWnd), "Wide text", itemOf(font)});
  HDC dc = GetDC(popup.hWnd);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "Wide text", 9, &extent);
  // The font has to be out of the DC before the DC is released and before DeleteObject(font) at
  // the end.
  SelectObject(dc, old);
  ReleaseDC(popup.hWnd, dc);
  EXPECT_EQ(size[1].nl(), extent.cx);
  EXPECT_EQ(size[2].nl(), extent.cy);
  Item small = native("TEXTCALCSIZE", {itemOf(popup.hWnd), "Wide text", 0});
  EXPECT_LT(small[1].nl(), extent.cx) << "the system font is smaller";
  DeleteObject(font);
}

}  // namespace
