// TScrollBar under the real mouse: clicks on its arrows and page areas and
// drags of its thumb reach the blocks with their positions, ranges past 16
// bits included.
#include <gtest/gtest.h>

#include <vector>

#include "control_support.h"
#include "corvane/scroll_bar.h"
#include "gui_test.h"
#include "scroll_input.h"

using namespace ctltest;
using cz::test::pumpUntil;
using S = TScrollBarData;

namespace {

// OBJID_CLIENT asks about a bar that is a control of its own, not about a window's standard bar.
// Windows checks cbSize before it fills in the rest, so it has to be set first.
SCROLLBARINFO barInfo(HWND hwnd) {
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  GetScrollBarInfo(hwnd, OBJID_CLIENT, &sbi);
  return sbi;
}

// A block that notes each position it is given.
Item recorder(const Var& seen) {
  // The block shares the caller's variable, so what it pushes during the clicks can be read
  // through the same Var afterwards.
  return block(with(seen), [](Item& seen, const Item& nPos) { seen.push(nPos); });
}

std::vector<long> positions(const Var& seen) {
  std::vector<long> out;
  // Item arrays count from 1, so the loop runs from 1 up to and including len().
  for (std::size_t i = 1; i <= (*seen).len(); ++i) out.push_back((*seen)[i].nl());
  return out;
}

// Real clicks on the arrows, the page areas and a drag of the thumb.
TEST(ScrollBarControl, RealClicksMoveThePositionAndReachTheBlocks) {
  Item parent = newParent();
  Var ups(Item::array()), downs(Item::array()), pgDowns(Item::array()), pgUps(Item::array()),
      tracks(Item::array()), ends(Item::array());
  // With lPixel the place and size are pixels. The bar is 16 wide and 200 high, so x = 8 is its
  // middle and y runs from 0 to 199 in the points below.
  Item bar = TScrollBar::New({.nRow = 10,
                              .nCol = 10,
                              .nMin = 0,
                              .nMax = 20,
                              .nPgStep = 5,
                              .oWnd = parent,
                              .nWidth = 16,
                              .nHeight = 200,
                              .bUp = recorder(ups),
                              .bDown = recorder(downs),
                              .bPgUp = recorder(pgUps),
                              .bPgDown = recorder(pgDowns),
                              .bPos = recorder(ends),
                              .lPixel = true});
  bar[S::bTrack] = recorder(tracks);
  HWND hwnd = hwndOf(bar);
  int arrow = GetSystemMetrics(SM_CYVSCROLL);

  // The middle of the lower arrow: with an arrow of 17 pixels, y is 200 - 8 = 192. One line down
  // takes the position from 0 to 1.
  pressAndDrag(screenPoint(hwnd, 8, 200 - arrow / 2));
  ASSERT_TRUE(pumpUntil([&] { return (*downs).len() >= 1; }));
  settle();
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 1);
  pressAndDrag(screenPoint(hwnd, 8, arrow / 2));
  ASSERT_TRUE(pumpUntil([&] { return (*ups).len() >= 1; }));
  settle();
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);

  // Five pixels above the lower arrow, y = 178 with an arrow of 17. The thumb is at the top, so
  // this hits the page area below it, and one page of nPgStep moves 0 to 5.
  pressAndDrag(screenPoint(hwnd, 8, 200 - arrow - 5));
  ASSERT_TRUE(pumpUntil([&] { return (*pgDowns).len() >= 1; }));
  settle();
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 5);
  // Two pixels below the upper arrow. This is page area only because the position is 5 and the
  // thumb has left the top; at 0 the press would land on the thumb.
  pressAndDrag(screenPoint(hwnd, 8, arrow + 2));
  ASSERT_TRUE(pumpUntil([&] { return (*pgUps).len() >= 1; }));
  settle();
  EXPECT_EQ(bar.send("GetPos"_m).ni(), 0);

  // The thumb from the top to the bottom: positions while it moves, the
  // last one when it is let go.
  SCROLLBARINFO sbi = barInfo(hwnd);
  int thumb = (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  // The first move stops part way down; the second ends at 198, over the lower arrow and past the
  // end of the track, which holds the thumb at nMax. Both keep x = 8, since Windows puts the thumb
  // back when the mouse strays too far from the bar.
  pressAndDrag(screenPoint(hwnd, 8, thumb),
               {screenPoint(hwnd, 8, thumb + 40), screenPoint(hwnd, 8, 198)});
  ASSERT_TRUE(pumpUntil([&] { return (*ends).len() >= 1; }));
  std::vector<long> seen = positions(tracks);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0) << "the press";
  EXPECT_GT(seen[1], 0) << "on the way";
  EXPECT_LT(seen[1], 20);
  EXPECT_EQ(seen.back(), 20);
  // One entry in all: bPos ran neither for the arrow and page clicks above nor for the moves of
  // the drag, only for the release.
  EXPECT_EQ(positions(ends), std::vector<long>{20});
}

// Thumb positions past 16 bits reach the blocks whole.
TEST(ScrollBarControl, AThumbPastSixteenBitsReachesTheBlocksWhole) {
  Item parent = newParent();
  Var tracks(Item::array()), ends(Item::array());
  // A scroll message has room for only 16 bits of position. Cut to that size, 100000 would arrive
  // as 100000 - 65536 = 34464, which the checks on the last position would catch.
  Item bar = TScrollBar::New({.nRow = 10,
                              .nCol = 10,
                              .nMin = 0,
                              .nMax = 100000,
                              .oWnd = parent,
                              .nHeight = 200,
                              .bPos = recorder(ends),
                              .lPixel = true});
  bar[S::bTrack] = recorder(tracks);
  HWND hwnd = hwndOf(bar);
  SCROLLBARINFO sbi = barInfo(hwnd);
  int thumb = (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  pressAndDrag(screenPoint(hwnd, 8, thumb), {screenPoint(hwnd, 8, 100), screenPoint(hwnd, 8, 198)});
  ASSERT_TRUE(pumpUntil([&] { return (*ends).len() >= 1; }));
  std::vector<long> seen = positions(tracks);
  ASSERT_GE(seen.size(), 3u);
  // The move to y = 100 is the middle of the 200 pixels, so a position near 50000 is due. The wide
  // limits leave room for the sizes of arrows and thumb, yet a value read as signed 16 bits could
  // not pass.
  EXPECT_GT(seen[1], 32767) << "half way down a range of 100000";
  EXPECT_LT(seen[1], 70000);
  EXPECT_EQ(seen.back(), 100000);
  EXPECT_EQ(positions(ends), std::vector<long>{100000});
}

}  // namespace
