// The colour, rectangle and primitive natives: colour numbers and colour
// strings, a DC's colours, RectArrays of real windows, filling and
// invalidating, and shapes drawn on a DC read back as pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "corvane/rect.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using graphics::handleOf;
using graphics::itemOf;

namespace {

// Each part is reduced to its low byte before it is packed: 256 becomes 0, 257 becomes 1 and 511
// becomes 255. Red sits in the lowest byte, green is multiplied by 256 and blue by 65536.
TEST(Colours, NumbersAndParts) {
  EXPECT_EQ(call("NRGB"_f, 1, 2, 3).nl(), 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(call("NRGB"_f, 256, 0, 0).nl(), 0);
  EXPECT_EQ(call("NRGB"_f, 257, 511, 255).nl(), 1 + 255 * 256 + 255 * 65536);
  // The three bytes differ so that a mixed-up order shows. Read from the top they are blue AB,
  // green CD and red EF, the reverse of how a web colour is written.
  Item c = 0x00ABCDEF;
  EXPECT_EQ(call("NRGBRED"_f, c).nl(), 0xEF);
  EXPECT_EQ(call("NRGBGREEN"_f, c).nl(), 0xCD);
  EXPECT_EQ(call("NRGBBLUE"_f, c).nl(), 0xAB);
}

TEST(Colours, ColourStringsGiveForegroundAndBackground) {
  struct Case {
    const char* text;
    long fore, back;
  };
  // A plus sign brightens the foreground and a star the background: B alone is 128 blue, B* is
  // 255. Letter case does not matter, and a string without a slash has background 0. The string of
  // five pairs expects 12632256 twice although its first pair has N behind the slash, so the
  // background is not read from the first pair.
  const Case cases[] = {
      {"W+/N", 16777215, 0},
      {"N/W", 0, 12632256},
      {"GR+", RGB(255, 255, 0), 0},
      {"gr+/b", RGB(255, 255, 0), RGB(0, 0, 128)},
      {"W/B*", 12632256, RGB(0, 0, 255)},
      {"W/N,N/W,N/N,N/N,N/W", 12632256, 12632256},
      {"BG/RB", RGB(0, 128, 128), RGB(128, 0, 128)},
      {"R/G", RGB(128, 0, 0), RGB(0, 128, 0)},
      {"N+", 8421504, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(call("NGETFORERGB"_f, c.text).nl(), c.fore);
    EXPECT_EQ(call("NGETBACKRGB"_f, c.text).nl(), c.back);
  }
}

TEST(Colours, DeviceContextColoursAndMode) {
  HDC dc = CreateCompatibleDC(nullptr);
  Item h = itemOf(dc);
  SetTextColor(dc, RGB(1, 2, 3));
  // A setter answers the colour it replaces. The direct GDI call before it plants a known old
  // value, so the answer can be told from the new colour, which is then read back both through the
  // native and from GDI.
  EXPECT_EQ(call("SETTEXTCOLOR"_f, h, 0x112233).nl(), RGB(1, 2, 3));
  EXPECT_EQ(call("GETTEXTCOLOR"_f, h).nl(), 0x112233);
  EXPECT_EQ(GetTextColor(dc), 0x112233u);
  SetBkColor(dc, RGB(4, 5, 6));
  EXPECT_EQ(call("SETBKCOLOR"_f, h, 0x445566).nl(), RGB(4, 5, 6));
  EXPECT_EQ(call("GETBKCOLOR"_f, h).nl(), 0x445566);
  SetBkMode(dc, OPAQUE);
  EXPECT_EQ(call("SETBKMODE"_f, h, TRANSPARENT).nl(), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(call("GETSYSCOLOR"_f, COLOR_WINDOW).nl(), long(GetSysColor(COLOR_WINDOW)));
  DeleteDC(dc);
}

TEST(Rect, SizesCountBothEdges) {
  Item r = TRect::New({.nTop = 10, .nLeft = 20, .nBottom = 30, .nRight = 60});
  EXPECT_EQ(r.send("nTop"_m).ni(), 10);
  EXPECT_EQ(r.send("nRight"_m).ni(), 60);
  // The right and bottom edges belong to the rectangle, so the width is 60 - 20 + 1 = 41 and the
  // height 30 - 10 + 1 = 21. A Windows RECT with the same numbers would measure 40 by 20.
  EXPECT_EQ(r.send("nWidth"_m).ni(), 41);
  EXPECT_EQ(r.send("nHeight"_m).ni(), 21);
}

// A top-level window with a child, for the rectangle natives.
struct Windows {
  HWND top = nullptr, child = nullptr;
  Windows() {
    // A popup without caption or border has a client area as large as its window. The invalidation
    // test relies on this when it expects 300 by 200.
    top = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 80, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
    child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 15, 25, 40, 30, top, nullptr,
                            nullptr, nullptr);
  }
  ~Windows() { DestroyWindow(top); }
};

// Takes the edges in the order of the natives' arrays: top, left, bottom, right. The length is
// asserted first because the lines after it index four elements; a failed assertion leaves only
// this helper, and the calling test goes on.
void expectRect(const Item& a, long top, long left, long bottom, long right) {
  ASSERT_EQ(a.len(), 4u);
  EXPECT_EQ(a[1].nl(), top);
  EXPECT_EQ(a[2].nl(), left);
  EXPECT_EQ(a[3].nl(), bottom);
  EXPECT_EQ(a[4].nl(), right);
}

TEST(Rectangles, WindowRectanglesAsRowColumnArrays) {
  Windows w;
  RECT wr{};
  GetWindowRect(w.child, &wr);
  expectRect(call("GETCLIENTRECT"_f, itemOf(w.child)), 0, 0, 30, 40);
  expectRect(call("GETWNDRECT"_f, itemOf(w.child)), wr.top, wr.left, wr.bottom, wr.right);
  // A child is measured in its parent's client area: top 25, left 15, bottom 25 + 30 = 55, right
  // 15 + 40 = 55. A top-level window gets screen coordinates, as the next check shows.
  expectRect(call("GETCOORS"_f, itemOf(w.child)), 25, 15, 55, 55);
  GetWindowRect(w.top, &wr);
  expectRect(call("GETCOORS"_f, itemOf(w.top)), wr.top, wr.left, wr.bottom, wr.right);
  for (const char* fn : {"GETCLIENTRECT", "GETWNDRECT", "GETCOORS"})
    expectRect(callByName(fn, std::vector<Item>{0}), 0, 0, 0, 0);
}

TEST(Rectangles, InvalidateRectTakesAnAreaAndAnEraseFlag) {
  Windows w;
  // The new window still has a paint pending. It must be worked off first, or the update rectangle
  // read below would cover more than the area the native adds.
  UpdateWindow(w.top);
  cz::test::pumpPending();
  RECT update{};
  ASSERT_FALSE(GetUpdateRect(w.top, &update, FALSE));
  call("INVALIDATERECT"_f, itemOf(w.top), Item::array({10, 20, 30, 50}));
  ASSERT_TRUE(GetUpdateRect(w.top, &update, FALSE));
  EXPECT_EQ(update.left, 20);
  EXPECT_EQ(update.top, 10);
  EXPECT_EQ(update.right, 50);
  EXPECT_EQ(update.bottom, 30);
  // Empties the update region, so that the next result comes from the second call alone. That call
  // has a logical where the array was, and the whole client area becomes invalid.
  ValidateRect(w.top, nullptr);
  call("INVALIDATERECT"_f, itemOf(w.top), false);
  ASSERT_TRUE(GetUpdateRect(w.top, &update, FALSE));
  EXPECT_EQ(update.right, 300);
  EXPECT_EQ(update.bottom, 200);
  call("INVALIDATERECT"_f, 0);  // no window: nothing
}

// A 60 x 40 white DIB to draw on, read back as pixels.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  Canvas() {
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, with row 0 at the top.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 60, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap the DC came with is kept because a bitmap cannot be deleted while it is selected.
    // The destructor therefore selects the old one back before it deletes this one, and deletes
    // the DC last.
    old = SelectObject(dc, bmp);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  Item h() const { return itemOf(dc); }
  cz::test::Pixels pixels() const { return cz::test::captureDC(dc, 60, 40); }
};

// Pixels read back are 0xRRGGBB, while GDI colours are 0xBBGGRR. RGB(255, 0, 0) is 0x0000FF as a
// GDI colour and is found as 0xFF0000 here.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;

TEST(Primitives, FillRectPaintsWithTheBrushAndNothingWithBrushZero) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  call("FILLRECT"_f, c.h(), Item::array({5, 10, 15, 30}), 0);
  EXPECT_EQ(c.pixels().at(12, 7), kWhite);
  // The array is top 5, left 10, bottom 15, right 30, so columns 10 to 29 and rows 5 to 14 turn
  // red. The same area with brush 0 was left white just before.
  call("FILLRECT"_f, c.h(), Item::array({5, 10, 15, 30}), itemOf(red));
  auto px = c.pixels();
  EXPECT_EQ(px.at(10, 5), kRed);
  EXPECT_EQ(px.at(29, 14), kRed);
  EXPECT_EQ(px.at(30, 14), kWhite) << "right edge excluded";
  EXPECT_EQ(px.at(29, 15), kWhite) << "bottom edge excluded";
  EXPECT_EQ(px.at(9, 5), kWhite);
  DeleteObject(red);
}

TEST(Primitives, LinesEllipsesAndPixelsInXYOrder) {
  Canvas c;
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  EXPECT_TRUE(call("MOVETO"_f, c.h(), 2, 30).log());
  EXPECT_TRUE(call("LINETO"_f, c.h(), 50, 30).log());
  EXPECT_TRUE(call("MOVETO"_f, c.h(), 2, 35).log());
  // The optional last argument is a pen for this one line. The DC's own pen must be back
  // afterwards, since a pen still selected could not be deleted at the end of the test.
  EXPECT_TRUE(call("LINETO"_f, c.h(), 50, 35, itemOf(red)).log());
  auto px = c.pixels();
  EXPECT_EQ(px.at(2, 30), kBlack);
  EXPECT_EQ(px.at(49, 30), kBlack);
  EXPECT_EQ(px.at(50, 30), kWhite) << "a line excludes its end point";
  EXPECT_EQ(px.at(20, 35), kRed);
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN)) << "pen put back";

  EXPECT_TRUE(call("ELLIPSE"_f, c.h(), 10, 2, 30, 22, itemOf(red)).log());
  px = c.pixels();
  EXPECT_EQ(px.at(20, 2), kRed) << "top of the ellipse";
  EXPECT_EQ(px.at(20, 12), kWhite) << "filled with the DC's white brush";
  EXPECT_EQ(px.at(10, 2), kWhite) << "outside the ellipse";

  EXPECT_EQ(call("SETPIXEL"_f, c.h(), 55, 3, 0x00FF00).nl(), 0x00FF00);
  EXPECT_EQ(c.pixels().at(55, 3), 0x00FF00u);
  DeleteObject(red);
}

TEST(Primitives, FloodFillWithAndWithoutAFillColour) {
  Canvas c;
  Rectangle(c.dc, 5, 5, 25, 25);  // black frame, white inside
  // The third number is the border colour, here the black of the frame, and the fill spreads until
  // it meets it. The fill colour 0x0000FF is red in GDI's byte order.
  EXPECT_TRUE(call("FLOODFILL"_f, c.h(), 15, 15, 0, 0x0000FF).log());
  auto px = c.pixels();
  EXPECT_EQ(px.at(15, 15), 0xFF0000u) << "filled in the fifth argument's colour";
  EXPECT_EQ(px.at(5, 15), kBlack);
  EXPECT_EQ(px.at(40, 15), kWhite) << "outside the border";
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(c.dc, green);
  // Without a fifth argument the selected green brush fills. The start point lies outside the
  // frame, whose black border keeps the green out of the red inside.
  EXPECT_TRUE(call("FLOODFILL"_f, c.h(), 40, 15, 0).log());
  EXPECT_EQ(c.pixels().at(40, 15), 0x00FF00u) << "the DC's own brush";
  EXPECT_EQ(c.pixels().at(15, 15), 0xFF0000u);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(green);
}

TEST(Primitives, WndBoxFramesBothCornersInBlack) {
  Canvas c;
  call("WNDBOX"_f, c.h(), 5, 10, 20, 40);  // top, left, bottom, right
  auto px = c.pixels();
  for (auto [x, y] :
       {std::pair{10, 5}, {40, 5}, {10, 20}, {40, 20}, {25, 5}, {25, 20}, {10, 12}, {40, 12}})
    EXPECT_EQ(px.at(x, y), kBlack) << x << "," << y;
  // Row 20 and column 40 are part of the frame, unlike the excluded edges of FILLRECT, so the
  // first white pixels beyond it are at column 41 and row 21.
  EXPECT_EQ(px.at(25, 12), kWhite) << "not filled";
  EXPECT_EQ(px.at(41, 12), kWhite);
  EXPECT_EQ(px.at(25, 21), kWhite);
}

TEST(Icons, ExtractDrawAndDestroy) {
  Item icon = call("EXTRACTICON"_f, "shell32.dll", 0);
  ASSERT_NE(icon.nl(), 0);
  EXPECT_EQ(call("EXTRACTICON"_f, "shell32.dll", 100000).nl(), 0) << "no such icon";
  EXPECT_EQ(call("EXTRACTICON"_f, "no such file.exe", 0).nl(), 0);
  EXPECT_EQ(call("EXTRACTICON"_f, "C:\\windows\\win.ini", 0).nl(), 0) << "not an icon file";
  Canvas c;
  EXPECT_TRUE(call("DRAWICON"_f, c.h(), 4, 20, icon).log());  // row 4, column 20
  auto px = c.pixels();
  int drawn = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      // The icon is expected to cover 32 by 32 pixels from column 20 and row 4, that is columns 20
      // to 51 and rows 4 to 35. The low bound of 50 drawn pixels keeps the test independent of the
      // picture itself.
      bool inIcon = x >= 20 && x < 52 && y >= 4 && y < 36;
      (inIcon ? drawn : outside) += px.at(x, y) != kWhite;
    }
  EXPECT_GT(drawn, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(call("DESTROYICON"_f, icon).log());
  EXPECT_FALSE(call("DESTROYICON"_f, icon).log());
}

TEST(Cursors, SettingTheCursorAnswersThePreviousOne) {
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT), arrow = LoadCursorA(nullptr, IDC_ARROW);
  SetCursor(wait);
  EXPECT_EQ(handleOf<HCURSOR>(call("CURSORARROW"_f)), wait);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(handleOf<HCURSOR>(call("WSETCURSOR"_f, itemOf(wait))), arrow);
  EXPECT_EQ(GetCursor(), wait);
  SetCursor(arrow);
}

TEST(DialogItems, ItemsByIdAndTheTabOrder) {
  HWND dlg = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                             nullptr);
  auto item = [&](int id, DWORD style) {
    return CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, dlg,
                           HMENU(INT_PTR(id)), nullptr, nullptr);
  };
  // The order of creation is the tab order. The middle button has no WS_TABSTOP, so stepping from
  // the first leads to the third; with only two stops, stepping back from the first wraps to the
  // third as well.
  HWND a = item(11, WS_TABSTOP), b = item(12, 0), c = item(13, WS_TABSTOP);
  EXPECT_EQ(handleOf<HWND>(call("GETDLGITEM"_f, itemOf(dlg), 12)), b);
  EXPECT_EQ(handleOf<HWND>(call("GETDLGITEM"_f, itemOf(dlg), 0x10000 + 13)), c)
      << "the id's low 16 bits";
  EXPECT_EQ(call("GETDLGITEM"_f, itemOf(dlg), 99).nl(), 0);
  EXPECT_EQ(handleOf<HWND>(call("NEXTDLGTAB"_f, itemOf(dlg), itemOf(a))), c);
  EXPECT_EQ(handleOf<HWND>(call("NEXTDLGTAB"_f, itemOf(dlg), itemOf(c))), a) << "wraps";
  EXPECT_EQ(handleOf<HWND>(call("NEXTDLGTAB"_f, itemOf(dlg), itemOf(a), true)), c);
  EXPECT_EQ(handleOf<HWND>(call("NEXTDLGTAB"_f, itemOf(dlg), 0)), a) << "the first tab stop";
}

}  // namespace
