// The 3-D box family on a DIB read back pixel by pixel: which pen draws
// which edge, the four corners, the natives' row/column order, the boxes
// around a window's client area, and the rounded frame.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "winapi/gdi.h"

using namespace cz;
using bitmaps::native;
using cz::test::DibCanvas;
using cz::test::rgbOf;
using graphics::itemOf;

namespace {

constexpr int kWidth = 16, kHeight = 12;
constexpr COLORREF kGround = RGB(10, 200, 10);

std::uint32_t highlight() { return rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)); }
std::uint32_t shadow() { return rgbOf(GetSysColor(COLOR_BTNSHADOW)); }

// The canvas as a map: the colour names given, '.' for the ground, '?' for
// anything else.
std::string mapOf(const DibCanvas& canvas, const std::vector<std::pair<char, std::uint32_t>>& names) {
  std::string map;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t px = canvas.at(x, y);
      char c = px == rgbOf(kGround) ? '.' : '?';
      for (const auto& [name, colour] : names)
        if (px == colour && c == '?') c = name;
      map += c;
    }
    map += '\n';
  }
  return map;
}

// The map a box of rectangle r leaves: pen A on the left edge (bottom - 1
// up to top) and the top edge (left to right - 1), pen B on the bottom edge
// (left to right - 1) and the right edge (bottom up to top).
std::string boxMap(RECT r, char a, char b) {
  std::string map;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      char c = '.';
      if ((x == r.left && y >= r.top && y < r.bottom) || (y == r.top && x >= r.left && x < r.right))
        c = a;
      if ((y == r.bottom && x >= r.left && x < r.right) || (x == r.right && y >= r.top && y <= r.bottom))
        c = b;
      map += c;
    }
    map += '\n';
  }
  return map;
}

TEST(Boxes, EachBoxOfTheFamilyDrawsItsPensOnItsEdges) {
  const RECT r{2, 3, 12, 9};
  const std::uint32_t H = highlight(), S = shadow(), K = 0, C = 0xCC6633;
  ASSERT_NE(H, S);
  const Item top = r.top, left = r.left, bottom = r.bottom, right = r.right;
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    std::uint32_t a, b;
  };
  const Case cases[] = {
      {"BoxSunken", [&](HDC dc) { win::boxSunken(dc, r); }, S, H},
      {"BoxSunkenRect", [&](HDC dc) { win::boxSunkenRect(dc, r); }, S, H},
      {"BoxSunkenDark", [&](HDC dc) { win::boxSunkenDark(dc, r); }, K, H},
      {"BoxRaised", [&](HDC dc) { win::boxRaised(dc, r); }, H, S},
      {"BoxRaisedRect", [&](HDC dc) { win::boxRaisedRect(dc, r); }, H, S},
      {"BoxRaisedDark", [&](HDC dc) { win::boxRaisedDark(dc, r); }, H, K},
      {"BoxColored", [&](HDC dc) { win::boxColored(dc, r, RGB(0xCC, 0x66, 0x33)); }, C, C},
      {"WNDBOXIN", [&](HDC dc) { native("WNDBOXIN", {itemOf(dc), top, left, bottom, right}); }, S, H},
      {"WNDBOXRAISED",
       [&](HDC dc) { native("WNDBOXRAISED", {itemOf(dc), top, left, bottom, right}); }, H, S},
      {"WNDBOX", [&](HDC dc) { native("WNDBOX", {itemOf(dc), top, left, bottom, right}); }, K, K},
      {"WNDBOX2007",
       [&](HDC dc) {
         native("WNDBOX2007", {itemOf(dc), top, left, bottom, right, Item(RGB(0xCC, 0x66, 0x33))});
       },
       C, C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibCanvas canvas(kWidth, kHeight, kGround);
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    c.draw(canvas.dc());
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen) << "the DC's pen is back";
    // One pen for both sides maps as 'A' everywhere.
    EXPECT_EQ(mapOf(canvas, {{'A', c.a}, {'B', c.b}}), boxMap(r, 'A', c.a == c.b ? 'A' : 'B'));
    // The corners by name: only the top left one is pen A's.
    EXPECT_EQ(canvas.at(r.left, r.top), c.a);
    EXPECT_EQ(canvas.at(r.right, r.top), c.b);
    EXPECT_EQ(canvas.at(r.left, r.bottom), c.b);
    EXPECT_EQ(canvas.at(r.right, r.bottom), c.b);
  }
}

// A popup window without a frame, so that its client area is its size.
struct Popup {
  HWND hWnd;
  Popup(int width, int height)
      : hWnd(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                             nullptr, nullptr, nullptr)) {}
  ~Popup() { DestroyWindow(hWnd); }
};

TEST(Boxes, RaisedAndInsetFrameTheClientAreaOnTheGivenOrTheWindowsDC) {
  Popup popup(kWidth, kHeight);
  ASSERT_TRUE(popup.hWnd);
  const RECT client{0, 0, kWidth - 1, kHeight - 1};
  const std::uint32_t H = highlight(), S = shadow();
  struct Case {
    const char* name;
    std::uint32_t a, b;
  };
  for (const Case& c : {Case{"WNDRAISED", H, S}, Case{"WNDINSET", S, H}}) {
    SCOPED_TRACE(c.name);
    DibCanvas canvas(kWidth, kHeight, kGround);
    native(c.name, {itemOf(popup.hWnd), itemOf(canvas.dc())});
    EXPECT_EQ(mapOf(canvas, {{'A', c.a}, {'B', c.b}}), boxMap(client, 'A', 'B'));

    // With no DC the window's own DC takes the box.
    cz::test::pumpPending();
    HDC own = GetDC(popup.hWnd);
    RECT all{0, 0, kWidth, kHeight};
    win::fillSolid(own, all, kGround);
    native(c.name, {itemOf(popup.hWnd), 0});
    cz::test::Pixels shown = cz::test::captureDC(own, kWidth, kHeight);
    ReleaseDC(popup.hWnd, own);
    EXPECT_EQ(shown.at(0, 0), c.a);
    EXPECT_EQ(shown.at(kWidth - 1, kHeight - 1), c.b);
    EXPECT_EQ(shown.at(kWidth / 2, kHeight / 2), rgbOf(kGround));
  }
}

TEST(Boxes, RoundBoxFramesWithoutFillingInTheGivenPenWidth) {
  const COLORREF red = RGB(255, 0, 0);
  struct Case {
    std::vector<Item> widthArgument;
    int penWidth;
  };
  for (const Case& c : {Case{{}, 1}, Case{{3}, 3}}) {
    SCOPED_TRACE(c.penWidth);
    DibCanvas canvas(40, 30, kGround);
    HGDIOBJ brush = GetCurrentObject(canvas.dc(), OBJ_BRUSH);
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    std::vector<Item> args = {itemOf(canvas.dc()), 4, 2, 36, 26, 12, 12, Item(red)};
    for (const Item& a : c.widthArgument) args.push_back(a);
    EXPECT_TRUE(native("ROUNDBOX", args).log());
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    // x/y order: the top edge at y 2 from x 4, the bottom one above y 26.
    EXPECT_EQ(canvas.at(20, 2), 0xFF0000u);
    EXPECT_EQ(canvas.at(4, 14), 0xFF0000u);
    EXPECT_EQ(canvas.at(20, 25), 0xFF0000u);
    EXPECT_EQ(canvas.at(20, 27), rgbOf(kGround));
    EXPECT_EQ(canvas.at(4, 2), rgbOf(kGround)) << "a rounded corner";
    EXPECT_EQ(canvas.at(20, 14), rgbOf(kGround)) << "not filled";
    EXPECT_EQ(canvas.at(20, 3), c.penWidth == 3 ? 0xFF0000u : rgbOf(kGround)) << "pen width";
  }
}

}  // namespace
