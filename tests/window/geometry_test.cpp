// The geometry natives on real windows: points, centring, one edge or
// dimension at a time, moving and sizing, tracking limits reaching Windows,
// and the docking arithmetic of bars and the client area.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using graphics::itemOf;

namespace {

// A visible top-level frame (caption, so it has a client area apart from
// its window rectangle) at (100, 60), 400 x 300, with one child.
struct Host {
  HWND top = nullptr, child = nullptr;
  explicit Host(DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE) {
    top = CreateWindowExA(0, "STATIC", "", style, 100, 60, 400, 300, nullptr, nullptr, nullptr,
                          nullptr);
    // The position is relative to the client area of the frame, so the caption does not count in
    // the 30 and 20 that the tests expect.
    child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 30, 20, 50, 40, top, nullptr,
                            nullptr, nullptr);
  }
  ~Host() { DestroyWindow(top); }
  // A copy would hold the same handles, and its destructor would destroy the window under the
  // original.
  Host(const Host&) = delete;
};

RECT inParent(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  // A RECT is laid out as two points, so one call with a count of 2 moves both corners from the
  // screen to the parent's client area. Given a null first window, MapWindowPoints reads the
  // points as screen coordinates.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT screenRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

SIZE client(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  // A client rectangle starts at 0,0, so its right and bottom are already the width and height.
  return {r.right, r.bottom};
}

// Takes x before y, then width and height, relative to the parent. Most natives tested here take
// the row first, so the numbers of a call and of its check often appear swapped.
void expectPlaced(HWND h, long x, long y, long w, long hgt) {
  RECT r = inParent(h);
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, hgt);
}

TEST(Geometry, PointsConvertInPlaceAndAsACopy) {
  Host f;
  POINT origin{0, 0};
  ClientToScreen(f.child, &origin);
  Item point = Item::array({5, 7});  // {row, col}
  Item copy = call("CLIENTTOSCREEN"_f, itemOf(f.child), point);
  // The native changes the caller's array and also answers a separate one with the same values.
  // The row moves by the y of the client origin, the column by its x.
  EXPECT_FALSE(copy.sameAs(point));
  EXPECT_EQ(point[1].nl(), origin.y + 5);
  EXPECT_EQ(point[2].nl(), origin.x + 7);
  EXPECT_EQ(copy[1].nl(), origin.y + 5);
  EXPECT_EQ(copy[2].nl(), origin.x + 7);
  Item back = call("SCREENTOCLIENT"_f, itemOf(f.child), point);
  EXPECT_EQ(point[1].nl(), 5);
  EXPECT_EQ(point[2].nl(), 7);
  EXPECT_EQ(back[2].nl(), 7);
}

TEST(Geometry, CentreOnTheScreenOrAnotherWindow) {
  Host f, other(WS_POPUP | WS_VISIBLE);
  MoveWindow(other.top, 200, 100, 600, 500, TRUE);
  call("WNDCENTER"_f, itemOf(f.top), itemOf(other.top));
  RECT r = screenRect(f.top);
  // The middle of the other window less half of the own size: 200 + 600 / 2 - 400 / 2 = 300 across
  // and 100 + 500 / 2 - 300 / 2 = 200 down. With 0 as the other window the screen takes its place.
  EXPECT_EQ(r.left, 200 + 300 - 200);
  EXPECT_EQ(r.top, 100 + 250 - 150);
  call("WNDCENTER"_f, itemOf(f.top), 0);
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  r = screenRect(f.top);
  EXPECT_EQ(r.left, screen.right / 2 - 200);
  EXPECT_EQ(r.top, screen.bottom / 2 - 150);
  EXPECT_EQ(r.right - r.left, 400);
}

TEST(Geometry, MoveWindowKeepsTheSizeWithoutAWidth) {
  Host f;
  // Row 10 and column 20 become y 10 and x 20. Both dimensions are left out, so the 50 by 40 stay.
  EXPECT_TRUE(call("MOVEWINDOW"_f, itemOf(f.child), 10, 20).log());
  expectPlaced(f.child, 20, 10, 50, 40);
  EXPECT_TRUE(call("MOVEWINDOW"_f, itemOf(f.child), 1, 2, 70, 60, true).log());
  expectPlaced(f.child, 2, 1, 70, 60);
  // Only a missing width keeps the size. With a width and no height the height becomes 0, not the
  // old 60.
  EXPECT_TRUE(call("MOVEWINDOW"_f, itemOf(f.child), 3, 4, 33).log());
  expectPlaced(f.child, 4, 3, 33, 0);
  EXPECT_FALSE(call("MOVEWINDOW"_f, 0, 1, 1).log());
}

TEST(Geometry, OneDimensionAtATime) {
  Host f;
  Item child = itemOf(f.child);
  EXPECT_EQ(call("WNDWIDTH"_f, child).nl(), 50);
  EXPECT_EQ(call("WNDHEIGHT"_f, child).nl(), 40);
  EXPECT_EQ(call("WNDTOP"_f, child).nl(), 20);
  EXPECT_EQ(call("WNDLEFT"_f, child).nl(), 30);
  // The bottom edge is in screen coordinates, while top and left of a child are relative to its
  // parent.
  EXPECT_EQ(call("WNDBOTTOM"_f, child).nl(), screenRect(f.child).bottom);

  EXPECT_TRUE(call("WNDWIDTH"_f, child, 80).isNil());
  expectPlaced(f.child, 30, 20, 80, 40);
  EXPECT_TRUE(call("WNDHEIGHT"_f, child, 25).isNil());
  expectPlaced(f.child, 30, 20, 80, 25);
  call("WNDTOP"_f, child, 5);
  expectPlaced(f.child, 30, 5, 80, 25);
  call("WNDLEFT"_f, child, 7);
  expectPlaced(f.child, 7, 5, 80, 25);
  // Setting the bottom changes the height and leaves the top where it is. The value is a screen
  // coordinate, so the current top plus 12 gives a height of 12.
  call("WNDBOTTOM"_f, child, screenRect(f.child).top + 12);
  RECT r = screenRect(f.child);
  EXPECT_EQ(r.bottom - r.top, 12);
  // A NIL second argument still sets: the width becomes 0.
  EXPECT_TRUE(call("WNDWIDTH"_f, child, Item()).isNil());
  expectPlaced(f.child, 7, 5, 0, 12);
  EXPECT_TRUE(call("WNDTOP"_f, 0).isNil());
  EXPECT_TRUE(call("WNDBOTTOM"_f, 0, 4).isNil());
}

TEST(Geometry, SetSizeKeepsPositionAndZeroDimensions) {
  Host f;
  Item child = itemOf(f.child);
  // A dimension of 0 means that it keeps its present value, so this call changes nothing. The two
  // calls after it change one dimension each.
  EXPECT_TRUE(call("WNDSETSIZE"_f, child, 0, 0, true).log());
  expectPlaced(f.child, 30, 20, 50, 40);
  call("WNDSETSIZE"_f, child, 90, 0, true);
  expectPlaced(f.child, 30, 20, 90, 40);
  call("WNDSETSIZE"_f, child, 0, 15, false);
  expectPlaced(f.child, 30, 20, 90, 15);
  call("WNDSETSIZE"_f, itemOf(f.top), 350, 250, true);
  RECT r = screenRect(f.top);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, 350);
  EXPECT_EQ(r.bottom - r.top, 250);
}

TEST(Geometry, SetWindowPosTakesYBeforeX) {
  Host f;
  // After the window to insert behind come y 11, x 22, width 33 and height 44. SWP_NOZORDER makes
  // Windows ignore the 0 given for that window.
  EXPECT_TRUE(call("SETWINDOWPOS"_f, itemOf(f.child), 0, 11, 22, 33, 44, SWP_NOZORDER).log());
  expectPlaced(f.child, 22, 11, 33, 44);
}

// WM_GETMINMAXINFO's record written by SETMINMAX limits the tracking size.
LRESULT CALLBACK limitedProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETMINMAXINFO) {
    // The fifth and sixth elements are the smallest tracking width and height, the seventh is the
    // largest width. The NIL entries, the largest height among them, leave what Windows had filled
    // in.
    Item limits = Item::array({Item(), Item(), Item(), Item(), 300, 200, 500, Item()});
    EXPECT_EQ(call("SETMINMAX"_f, itemOf(reinterpret_cast<void*>(lp)), limits).ni(), 0);
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

TEST(Geometry, TrackingLimitsReachWindows) {
  MINMAXINFO info{};
  info.ptMaxSize = {1, 2};
  // The values go in pairs, x before y: maximised size, maximised position, smallest and largest
  // tracking size.
  Item values = Item::array({10, 20, 30, 40, 50, 60, 70, 80});
  call("SETMINMAX"_f, itemOf(&info), values);
  EXPECT_EQ(info.ptMaxSize.x, 10);
  EXPECT_EQ(info.ptMaxSize.y, 20);
  EXPECT_EQ(info.ptMaxPosition.x, 30);
  EXPECT_EQ(info.ptMaxPosition.y, 40);
  EXPECT_EQ(info.ptMinTrackSize.x, 50);
  EXPECT_EQ(info.ptMinTrackSize.y, 60);
  EXPECT_EQ(info.ptMaxTrackSize.x, 70);
  EXPECT_EQ(info.ptMaxTrackSize.y, 80);
  // An array may be shorter than eight. Here the NIL keeps the 10 from the call before, and only
  // the second field changes.
  call("SETMINMAX"_f, itemOf(&info), Item::array({Item(), 5}));
  EXPECT_EQ(info.ptMaxSize.x, 10) << "NIL leaves the field";
  EXPECT_EQ(info.ptMaxSize.y, 5);

  WNDCLASSA wc{};
  wc.lpfnWndProc = limitedProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzLimitedWindow";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "CzLimitedWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                           400, nullptr, nullptr, wc.hInstance, nullptr);
  // Windows asks the window procedure for its limits during the resize, and the 100 by 100 grows
  // to 300 by 200. The 900 asked for below is cut to a width of 500; its height is not checked
  // because no limit was set for it.
  SetWindowPos(h, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
  RECT r = screenRect(h);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  SetWindowPos(h, nullptr, 0, 0, 900, 900, SWP_NOZORDER | SWP_NOMOVE);
  r = screenRect(h);
  EXPECT_EQ(r.right - r.left, 500);
}

TEST(Docking, BarsAlongTheSides) {
  for (bool topLevelParent : {true, false}) {
    SCOPED_TRACE(topLevelParent ? "top-level parent" : "child parent");
    Host f;
    HWND parent = f.top;
    HWND inner = nullptr;
    if (!topLevelParent) {
      inner = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, f.top,
                              nullptr, nullptr, nullptr);
      parent = inner;
    }
    // The placement differs by one pixel between a top-level parent and a parent that is itself a
    // child. The value g, 0 or 1, carries that difference through the formulas below.
    int g = topLevelParent ? 0 : 1;
    SIZE c = client(parent);
    auto bar = [&](int w, int h) {
      return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, w, h, parent, nullptr,
                             nullptr, nullptr);
    };
    // A bar keeps only its thickness: 28 and 22 high, 40 and 35 wide. The 10 in the other
    // direction is replaced when the bar is docked.
    HWND top = bar(10, 28), bottom = bar(10, 22), left = bar(40, 10), right = bar(35, 10);
    call("WNDADJTOP"_f, itemOf(top));
    expectPlaced(top, -1, -1, c.cx + 2, 28);
    call("WNDADJBOTTOM"_f, itemOf(bottom));
    // In the child parent, 200 high, y is 200 - 22 + 1 - 1 = 178, and the bar ends exactly at 200.
    // Under a top-level parent it reaches one pixel further.
    expectPlaced(bottom, -1, c.cy - 22 + 1 - g, c.cx + 2, 22);
    call("WNDADJLEFT"_f, itemOf(left), itemOf(top), itemOf(bottom));
    // In the child parent y is 28 - 1 - 2 = 25 and the height 200 + 1 - 28 - 22 = 151, so the bar
    // ends at 176 and overlaps the top bar by three pixels.
    expectPlaced(left, 0, 28 - g - 2, 40, c.cy + 1 + (1 - g) - 28 - 22);
    call("WNDADJRIGHT"_f, itemOf(right), itemOf(top), Item());
    // The bottom bar is NIL, so nothing is taken off for it. In the child parent y is 27 and the
    // height 173, which reaches down to 200.
    expectPlaced(right, c.cx - 35, 28 - g, 35, c.cy + 1 + (1 - g) - 28);
    if (inner) DestroyWindow(inner);
  }
}

TEST(Docking, ToolBarsAndRebarsSitAtTheOrigin) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  Host f;
  SIZE c = client(f.top);
  HWND toolbar =
      CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                      WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 5,
                      5, 50, 30, f.top, nullptr, nullptr, nullptr);
  ASSERT_NE(toolbar, nullptr);
  call("WNDADJTOP"_f, itemOf(toolbar));
  // A toolbar starts at 0,0, where a plain bar starts at -1,-1. The width is still that of the
  // client area plus 2.
  expectPlaced(toolbar, 0, 0, c.cx + 2, 30);
}

TEST(Docking, ClientAreaFillsWhatTheBarsLeave) {
  Host f;
  SIZE c = client(f.top);
  HWND area = f.child;
  call("WNDADJCLIENT"_f, itemOf(area), 0, 0, 0, 0);
  // With no bars the area starts one pixel outside on the left and top. The extra logical in the
  // next call takes two pixels off the height.
  expectPlaced(area, -1, -1, c.cx + 2, c.cy + 3);
  call("WNDADJCLIENT"_f, itemOf(area), 0, 0, 0, 0, true);
  expectPlaced(area, -1, -1, c.cx + 2, c.cy + 1);

  auto bar = [&](int w, int h) {
    // These bars lack WS_VISIBLE and still take up room, so the native goes by the windows it is
    // given and not by whether they are shown.
    return CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, w, h, f.top, nullptr, nullptr, nullptr);
  };
  HWND top = bar(10, 30), bottom = bar(10, 20), left = bar(41, 10), right = bar(25, 10);
  Item bars[] = {itemOf(top), itemOf(bottom), itemOf(left), itemOf(right)};
  // x = 41 - 1, a = 30, c = 20, d = 25, s = 1.
  call("WNDADJCLIENT"_f, itemOf(area), bars[0], bars[1], bars[2], bars[3]);
  // The left bar is 41 wide and counts as 40, so x is 39 and y is 28. The width is the client's
  // less 63, the height less 47.
  expectPlaced(area, 40 - 1, 30 - 2, c.cx - 40 - 25 + 2, c.cy - 30 - 20 + 1 + 2);
  call("WNDADJCLIENT"_f, itemOf(area), bars[0], bars[1], bars[2], bars[3], true);
  expectPlaced(area, 40 - 1, 30 - 1, c.cx - 40 - 25 + 2, c.cy - 30 - 20 + 1 + 1);
  call("WNDADJCLIENT"_f, itemOf(area), bars[0], bars[1], bars[2], bars[3], Item(), 4);
  // A margin of 4 is added on each side of the plain bar sizes: 40 + 4 = 44 on the left, 30 + 4 =
  // 34 above, 25 + 4 = 29 on the right and 20 + 4 = 24 below. The overlap of the earlier calls is
  // gone.
  expectPlaced(area, 44, 34, c.cx - 44 - 29, c.cy - 34 - 24);

  // Inside a child parent (g = 1).
  HWND inner = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, f.top,
                               nullptr, nullptr, nullptr);
  HWND innerArea = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, inner,
                                   nullptr, nullptr, nullptr);
  HWND innerTop =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 30, inner, nullptr, nullptr, nullptr);
  call("WNDADJCLIENT"_f, itemOf(innerArea), itemOf(innerTop), 0, 0, 0);
  // Here x is 0 and the full width of 300 is used. The area starts at 28 and is 172 high, so it
  // ends at the parent's lower edge, 200.
  expectPlaced(innerArea, 0, 30 - 2, 300, 200 - 30 + 1 + 1);
}

TEST(Docking, FitBelowCoversTheClientAreaUnderAnOffset) {
  Host f;
  SIZE c = client(f.top);
  call("WNDFITBELOW"_f, itemOf(f.top), itemOf(f.child), 25);
  // The height works out as the client height less 24, so the window ends one pixel below the
  // client area. Offset 0 starts at -1 instead of 0 and ends at the same place.
  expectPlaced(f.child, -1, 25, c.cx + 2, c.cy + 2 - 25 - 1);
  call("WNDFITBELOW"_f, itemOf(f.top), itemOf(f.child), 0);
  expectPlaced(f.child, -1, -1, c.cx + 2, c.cy + 2);
}

TEST(Geometry, BringToTopAndScroll) {
  // The second frame is created later and lies above the first, so raising the first has a visible
  // effect. The desktop's first child is the topmost window.
  Host a, b;
  EXPECT_TRUE(call("BRINGWINDOWTOTOP"_f, itemOf(a.top)).log());
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a.top);

  // Scrolling moves the children with the contents.
  call("SCROLLWINDOW"_f, itemOf(a.top), 5, 7);
  expectPlaced(a.child, 35, 27, 50, 40);
  // The fourth argument is 0, so no scroll rectangle is given, and the fifth limits the drawing to
  // the client area. The child still moves, back to where it began.
  call("SCROLLWINDOW"_f, itemOf(a.top), -5, -7, 0, call("GETCLIENTRECT"_f, itemOf(a.top)));
  expectPlaced(a.child, 30, 20, 50, 40);
  // A scroll rectangle scrolls only that part: children stay.
  call("SCROLLWINDOW"_f, itemOf(a.top), 5, 7, Item::array({0, 0, 100, 100}));
  expectPlaced(a.child, 30, 20, 50, 40);
}

}  // namespace
