// TScrollBar through real windows: a control's place, size, range and
// position; its moves and blocks; a window's own bar; the orientation kept
// in step with the style; ranges and steps out of order.
#include <gtest/gtest.h>

#include <vector>

#include "control_support.h"
#include "corvane/scroll_bar.h"
#include "gui_test.h"
#include "item_binding.h"

using namespace ctltest;
using cz::test::pumpUntil;
using S = TScrollBarData;

namespace {

SCROLLINFO infoOf(HWND hwnd, int bar) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd, bar, &si);
  return si;
}

// A block that notes each position it is given (or 0 without one).
Item recorder(const Var& seen) {
  return block(with(seen),
               [](Item& seen, const Item& nPos) { seen.push(nPos.isNil() ? Item(-1) : nPos); });
}

TEST(ScrollBarControl, PlacesAVerticalBarWithItsRangeAtTheStart) {
  Item parent = newParent();
  Item bar = TScrollBar::New({.nRow = 1, .nCol = 2, .nMin = 0, .nMax = 10, .oWnd = parent});
  EXPECT_EQ(bar[W::nTop].ni(), 14);
  EXPECT_EQ(bar[W::nLeft].ni(), 16);
  HWND hwnd = hwndOf(bar);
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "SCROLLBAR");
  RECT r = rectInParent(hwnd);
  EXPECT_EQ(r.left, 16);
  EXPECT_EQ(r.top, 14);
  EXPECT_EQ(r.right - r.left, 16);
  EXPECT_EQ(r.bottom - r.top, 100);
  EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT);
  SCROLLINFO si = infoOf(hwnd, SB_CTL);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 10);
  EXPECT_EQ(si.nPos, 0);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);
  Item range = bar.send("GetRange"_m);
  EXPECT_EQ(range[1].ni(), 0);
  EXPECT_EQ(range[2].ni(), 10);
  EXPECT_EQ(bar.send("nOrientation"_m).ni(), 1);
  EXPECT_TRUE(parent[W::aControls][1].sameAs(bar));

  Item flat = TScrollBar::New(
      {.nRow = 130, .nCol = 40, .lVertical = false, .oWnd = parent, .lPixel = true});
  r = rectInParent(hwndOf(flat));
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 17);
  EXPECT_FALSE(GetWindowLongA(hwndOf(flat), GWL_STYLE) & SBS_VERT);
  EXPECT_EQ(flat.send("nOrientation"_m).ni(), 2);
}

// The moves by themselves: a line move at the end still runs its block; a
// page move stops at the end; top and bottom; out-of-range positions and
// steps of 0 or below.
TEST(ScrollBarControl, MovesStayInsideTheRangeAndAlwaysRunTheirBlocks) {
  Item parent = newParent();
  Var ups(Item::array()), tops(Item::array()), bottoms(Item::array());
  Item bar = TScrollBar::New({.nRow = 10,
                              .nCol = 10,
                              .nMin = 0,
                              .nMax = 10,
                              .nPgStep = 4,
                              .oWnd = parent,
                              .bUp = recorder(ups),
                              .lPixel = true});
  bar[S::bGoTop] = recorder(tops);
  bar[S::bGoBottom] = recorder(bottoms);
  bar.send("GoUp"_m);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);
  EXPECT_EQ((*ups).len(), 1u) << "bGoUp runs at nMin too";
  bar.send("SetPos"_m, 8);
  bar.send("PageDown"_m);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 10);
  bar.send("GoDown"_m);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 10);
  bar.send("GoTop"_m);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);
  bar.send("GoBottom"_m);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 10);
  EXPECT_EQ((*tops).len(), 1u);
  EXPECT_EQ((*bottoms).len(), 1u);

  EXPECT_EQ(bar.send("SetPos"_m, 50).ni(), 10) << "the previous position";
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 10);
  bar.send("SetPos"_m, -7);
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);

  for (int step : {0, -3}) {
    bar[S::nPgStep] = step;
    bar.send("SetPos"_m, 5);
    bar.send("PageDown"_m);
    EXPECT_EQ(bar.send("GetPos"_m).ni(), 6) << "a step of " << step << " moves by one";
    bar.send("PageUp"_m);
    EXPECT_EQ(bar.send("GetPos"_m).ni(), 5);
  }

  // A range upside down needs no scrolling: the bar shows disabled.
  bar.send("SetRange"_m, 10, 5);
  EXPECT_EQ(bar[S::nMin].ni(), 10);
  EXPECT_EQ(bar[S::nMax].ni(), 10);
  SCROLLINFO si = infoOf(hwndOf(bar), SB_CTL);
  EXPECT_EQ(si.nMin, 10);
  EXPECT_EQ(si.nMax, 10);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  GetScrollBarInfo(hwndOf(bar), OBJID_CLIENT, &sbi);
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

// A window with WS_VSCROLL gets its own bar object, 1 to 2 at 1; the page
// size goes to the window's standard bar.
TEST(ScrollBarWindow, AWindowsOwnBarStartsAtOneOfOneToTwo) {
  Item wnd = TWindow::New({.cTitle = "bars", .lVScroll = true, .lHScroll = true});
  HWND hwnd = hwndOf(wnd);
  for (int bar : {SB_VERT, SB_HORZ}) {
    Item obj = wnd[bar == SB_VERT ? W::oVScroll : W::oHScroll];
    ASSERT_TRUE(isKindOf(obj, "TSCROLLBAR"));
    EXPECT_TRUE(obj[S::lIsChild].log());
    EXPECT_EQ(obj[W::hWnd].ni(), 0);
    SCROLLINFO si = infoOf(hwnd, bar);
    EXPECT_EQ(si.nMin, 1);
    EXPECT_EQ(si.nMax, 2);
    EXPECT_EQ(si.nPos, 1);
    EXPECT_EQ(obj.send("GetPos"_m).ni(), 1);
  }
  Item v = wnd[W::oVScroll];
  EXPECT_EQ(v.send("nOrientation"_m).ni(), 1);
  EXPECT_EQ(wnd[W::oHScroll].send("nOrientation"_m).ni(), 2);
  v.send("SetRange"_m, 0, 100);
  v.send("SetPage"_m, 25, true);
  EXPECT_EQ(infoOf(hwnd, SB_VERT).nPage, 25u);
  EXPECT_EQ(v[S::nPgStep].ni(), 25);
  EXPECT_EQ(infoOf(hwnd, SB_HORZ).nPage, 1u);

  // The window's scroll messages reach the object's moves.
  Var downs(Item::array());
  v[S::bGoDown] = recorder(downs);
  SendMessageA(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ((*downs).len(), 1u);
  EXPECT_EQ(infoOf(hwnd, SB_VERT).nPos, 2);
}

// The orientation follows the style both ways, and so does nOrientation.
TEST(ScrollBarControl, OrientationAndStyleChangeTogether) {
  Item parent = newParent();
  Item bar =
      TScrollBar::New({.nRow = 10, .nCol = 10, .lVertical = false, .oWnd = parent, .lPixel = true});
  HWND hwnd = hwndOf(bar);
  bar.send("_nOrientation"_m, 1);
  EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT);
  EXPECT_EQ(bar.send("nOrientation"_m).ni(), 1);
  EXPECT_TRUE(bar[S::lVertical].log());
  bar.send("_nOrientation"_m, 2);
  EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT);
  EXPECT_EQ(bar.send("nOrientation"_m).ni(), 2);
  bar.send("_nOrientation"_m, 7);
  EXPECT_EQ(bar.send("nOrientation"_m).ni(), 2) << "an unknown orientation changes nothing";
}

// Bound to an item the bar takes its orientation from the item's style.
TEST(ScrollBarControl, ABoundBarTakesItsOrientationFromTheItem) {
  Item parent = newParent();
  Item host = newLaterHost();
  Item bar = TScrollBar::ReDefine({.nId = 4321, .nMin = 3, .nMax = 9, .oWnd = host});
  EXPECT_TRUE(host[W::aControls][1].sameAs(bar));
  HWND item = bindToItem(bar, parent, "SCROLLBAR", SBS_VERT, "", {10, 10, 26, 110});
  EXPECT_EQ(hwndOf(bar), item);
  EXPECT_EQ(bar.send("nOrientation"_m).ni(), 1);
  SCROLLINFO si = infoOf(item, SB_CTL);
  EXPECT_EQ(si.nMin, 3);
  EXPECT_EQ(si.nMax, 9);
  EXPECT_EQ(si.nPos, 3);
}

}  // namespace
