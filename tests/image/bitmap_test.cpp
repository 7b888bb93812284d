// The bitmap control on live windows: its geometry, the image drawn plain,
// stretched, zoomed, transparent and alpha-blended, read back as pixels;
// scrolling by keys and by the bars with buttons riding on the image;
// loading from files, strings and the clipboard, and bad input.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "control_support.h"
#include "corvane/bitmap.h"
#include "corvane/clipboard.h"
#include "gui_test.h"
#include "image_fixtures.h"
#include "test_files.h"

using namespace cz;
using namespace ctltest;
using cz::test::captureClient;
using cz::test::Pixels;
using BD = TBitmapData;
using imagetest::closeTo;
using imagetest::photoAt;
using imagetest::shown;
using imagetest::writeBmp;

namespace {

// The red and blue bytes are equal here, so the value reads the same in both byte orders. Another
// background would need them swapped before it is compared with pixels.
constexpr std::uint32_t kGreen = 0x008000;  // the parent's background, as COLORREF and RGB

Item parentOn(std::uint32_t background, int bottom = 330, int right = 440) {
  Item parent = newParent(20, 20, bottom, right);
  parent.send("SetColor"_m, 0, background);
  return parent;
}

// The outer size, with the border and scroll bars, which clientSize leaves out.
SIZE windowSize(const Item& wnd) {
  RECT r{};
  GetWindowRect(hwndOf(wnd), &r);
  return {r.right - r.left, r.bottom - r.top};
}

// A client rectangle starts at 0,0, so its right and bottom edges are its width and height.
SIZE clientSize(const Item& wnd) {
  RECT r{};
  GetClientRect(hwndOf(wnd), &r);
  return {r.right, r.bottom};
}

// Creates the control in pixel coordinates and fills in row and column 10 where the test gave
// none. A row or column of 0 is not nil and so is kept. The arguments come by value, so the
// caller's set stays unchanged.
Item bitmapOn(const Item& parent, TBitmapNew args) {
  args.oWnd = parent;
  args.lPixel = true;
  if (args.nRow.isNil()) args.nRow = 10;
  if (args.nCol.isNil()) args.nCol = 10;
  return TBitmap::New(args);
}

// Geometry: without a bitmap 100 x 100; with one, its size up to the
// parent's; nWidth and nHeight are the image's size, zoom included.
TEST(BitmapControl, SizesFollowTheImage) {
  writeBmp("wide.bmp", 300, 200, 24, photoAt);
  writeBmp("forty.bmp", 40, 30, 24, photoAt);
  // Columns 20 to 269, both included, make the 250 pixels.
  Item parent = newParent(20, 20, 420, 269);  // 250 wide
  Item empty = bitmapOn(parent, {});
  EXPECT_EQ(windowSize(empty).cx, 100);
  EXPECT_EQ(windowSize(empty).cy, 100);
  EXPECT_EQ(empty.send("nWidth"_m).nl(), 0) << "no image";

  // At 0,0 the whole parent is available: the 300 pixel image gives a control cut to 250, while
  // its height of 200 fits. nWidth still reports the image's 300.
  Item wide = bitmapOn(parent, {.nRow = 0, .nCol = 0, .cBmpFile = "wide.bmp"});
  EXPECT_EQ(windowSize(wide).cx, 250);
  EXPECT_EQ(windowSize(wide).cy, 200);
  EXPECT_EQ(wide.send("nWidth"_m).nl(), 300);

  Item forty = bitmapOn(parent, {.cBmpFile = "forty.bmp"});
  // Zoom answers the factor now in use, and the 40 x 30 image then reports 80 x 60.
  EXPECT_EQ(forty.send("Zoom"_m, 2).nl(), 2);
  EXPECT_EQ(forty.send("nWidth"_m).nl(), 80);
  EXPECT_EQ(forty.send("nHeight"_m).nl(), 60);
  EXPECT_EQ(forty[BD::cBmpFile].str(), "forty.bmp");
  parent.send("End"_m);
}

// The image drawn each way, read back from the control's client area.
TEST(BitmapControl, DrawsPlainStretchedZoomedTransparentAndAlpha) {
  writeBmp("photo.bmp", 240, 200, 24, photoAt);
  // Magenta left half (the top-left colour), blue right half.
  writeBmp("halves.bmp", 40, 40, 24, [](int x, int) { return x < 20 ? 0xFF00FFu : 0x0000FFu; });
  // Red at half alpha, premultiplied.
  writeBmp("glass.bmp", 40, 40, 32, [](int, int) { return 0x80800000u; });
  Item parent = parentOn(kGreen);

  Item plain = bitmapOn(parent, {.nWidth = 100, .nHeight = 80, .cBmpFile = "photo.bmp"});
  Pixels p = shown(plain);
  for (POINT at : {POINT{0, 0}, POINT{50, 30}, POINT{90, 70}})
    EXPECT_EQ(p.at(at.x, at.y), photoAt(at.x, at.y)) << "plain at " << at.x << "," << at.y;

  // Half the photo's 240 x 200 in both directions, so client point 10,10 shows photo point 20,20.
  // The colours may be off by up to 3 from the scaling.
  Item stretched = bitmapOn(parent, {.nCol = 120,
                                     .nWidth = 120,
                                     .nHeight = 100,
                                     .cBmpFile = "photo.bmp",
                                     .lNoBorder = true,
                                     .lStretch = true});
  p = shown(stretched);
  for (POINT at : {POINT{10, 10}, POINT{60, 45}, POINT{110, 90}})
    EXPECT_TRUE(closeTo(p.at(at.x, at.y), photoAt(at.x * 2, at.y * 2), 3))
        << "stretched at " << at.x << "," << at.y << ": " << std::hex << p.at(at.x, at.y);

  Item zoomed = bitmapOn(
      parent,
      {.nCol = 250, .nWidth = 100, .nHeight = 80, .cBmpFile = "photo.bmp", .lNoBorder = true});
  zoomed.send("Zoom"_m, 2);
  p = shown(zoomed);
  // At zoom 2 an image pixel fills a 2 x 2 block, so client point 41,31 shows photo point 20,15 by
  // integer division. No colours are mixed, and the comparison is exact.
  for (POINT at : {POINT{1, 1}, POINT{41, 31}, POINT{99, 79}})
    EXPECT_EQ(p.at(at.x, at.y), photoAt(at.x / 2, at.y / 2)) << "zoomed at " << at.x;

  Item halves = bitmapOn(parent, {.nRow = 120, .cBmpFile = "halves.bmp", .lNoBorder = true});
  // The colours change at x 20, so x 30 lies in the blue half and x 5 in the magenta one.
  EXPECT_EQ(shown(halves).at(30, 20), 0x0000FFu);
  EXPECT_EQ(shown(halves).at(5, 20), 0xFF00FFu) << "opaque: the top-left colour drawn";
  // The same control is drawn again with the flag set: the magenta of the top-left pixel now gives
  // way to the background and the blue stays.
  halves[TControlData::lTransparent] = true;
  p = shown(halves);
  EXPECT_EQ(p.at(5, 20), kGreen) << "transparent: the parent's background shows";
  EXPECT_EQ(p.at(30, 20), 0x0000FFu);

  // Switched on before the bitmap is loaded; called without an argument, SETALPHA answers the
  // current setting.
  call("SETALPHA"_f, true);
  ASSERT_TRUE(call("SETALPHA"_f).log());
  Item glass =
      bitmapOn(parent, {.nRow = 120, .nCol = 80, .cBmpFile = "glass.bmp", .lNoBorder = true});
  EXPECT_TRUE(glass[BD::lHasAlpha].log());
  // Premultiplied red 0x80 is added to the green background scaled by the remaining alpha: 128 *
  // 127 / 255 is about 64, or 0x40, which gives 0x804000.
  EXPECT_TRUE(closeTo(shown(glass).at(20, 20), 0x804000, 3)) << std::hex << shown(glass).at(20, 20);
  // Level 128 halves the source once more: red falls to 0x40 and alpha to about 64, so the
  // background keeps 128 * 191 / 255, about 96 or 0x60. That gives 0x406000.
  glass.send("nAlphaLevel"_m, 128);
  EXPECT_TRUE(closeTo(shown(glass).at(20, 20), 0x406000, 4)) << std::hex << shown(glass).at(20, 20);
  parent.send("End"_m);
}

// A click whose release is queued with the press: a scroll bar tracks the
// mouse in a loop of its own from the press until the release.
void clickQueued(POINT at) {
  moveMouseTo(at);
  INPUT clicks[2]{};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // One call queues the press and the release together. With the press alone, settle would
  // dispatch it and stay in the bar's own loop, waiting for a release that this function had not
  // yet sent.
  SendInput(2, clicks, sizeof(INPUT));
  settle();
}

// What the image shows at an offset, under a point of the client area that
// no child covers.
void expectImageAt(const Item& bmp, const std::vector<HWND>& children, const std::string& step) {
  HWND hwnd = hwndOf(bmp);
  // Paints what the last move invalidated, so that the capture shows the new offsets.
  UpdateWindow(hwnd);
  Pixels p = captureClient(hwnd);
  long nX = bmp[BD::nX].nl(), nY = bmp[BD::nY].nl();
  // Tries two opposite corners and then the middle of the top edge, and compares the first point
  // that is free. When buttons cover all three, the step passes without a comparison.
  for (POINT at : {POINT{3, 3}, POINT{p.width - 4, p.height - 4}, POINT{p.width / 2, 3}}) {
    bool covered = false;
    for (HWND child : children) {
      RECT r = rectInParent(child);
      // The rectangle is taken one pixel wider on each side: a button from x 30 to 60 counts as
      // covering 29 to 60, where 60 is already the first pixel outside it.
      covered = covered ||
                (at.x >= r.left - 1 && at.x <= r.right && at.y >= r.top - 1 && at.y <= r.bottom);
    }
    if (covered) continue;
    // nX is the row offset and nY the column offset, both zero or negative. With nX at -14 and nY
    // at -10, client point 3,3 shows photo column 13, row 17.
    EXPECT_EQ(p.at(at.x, at.y), photoAt(at.x - nY, at.y - nX)) << step;
    return;
  }
}

// Random line, page, top and bottom moves both ways, by keys and by the
// bars: the offsets move as the steps say, stay in range, the image is
// drawn at them, and each button stays at its place on the image.
TEST(BitmapControl, ScrollingKeepsOffsetsInRangeAndButtonsOnTheImage) {
  writeBmp("photo.bmp", 240, 200, 24, photoAt);
  Item parent = parentOn(kGreen);
  Item bmp =
      bitmapOn(parent, {.nWidth = 130, .nHeight = 110, .cBmpFile = "photo.bmp", .lScroll = true});
  // The same 7 and 5 are passed to lines below as the expected steps, so the two places have to
  // change together.
  bmp[BD::nVStep] = 7;
  bmp[BD::nHStep] = 5;
  // Button A starts in view. Button B, at row 150 and column 170, lies outside the 130 x 110
  // control and comes into view by scrolling alone.
  std::vector<Item> buttons = {TButton::New({.nRow = 20,
                                             .nCol = 30,
                                             .cCaption = "A",
                                             .oWnd = bmp,
                                             .nWidth = 30,
                                             .nHeight = 20,
                                             .lPixel = true}),
                               TButton::New({.nRow = 150,
                                             .nCol = 170,
                                             .cCaption = "B",
                                             .oWnd = bmp,
                                             .nWidth = 40,
                                             .nHeight = 20,
                                             .lPixel = true})};
  std::vector<HWND> children;
  std::vector<RECT> home;
  for (const Item& b : buttons) {
    children.push_back(hwndOf(b));
    // Taken while both offsets are 0, so at each later step a button belongs at its home plus the
    // current offsets.
    home.push_back(rectInParent(hwndOf(b)));
  }
  HWND hwnd = hwndOf(bmp);
  const SIZE client = clientSize(bmp);
  // How far the 200 x 240 photo reaches beyond the client area, and so the lowest offset allowed,
  // as a positive number. The client size is used because border and bars take part of the 130 x
  // 110 window.
  const long extraRows = 200 - client.cy, extraCols = 240 - client.cx;
  ASSERT_GT(extraRows, 0);
  ASSERT_GT(extraCols, 0);

  struct Move {
    const char* name;
    std::function<void()> act;
    bool vertical;
    std::function<long(long)> expected;  // the offset after, from the one before
  };
  // Gives a pair of functions from old offset to new: the first moves on into the image and stops
  // at -extra, the second moves back and stops at 0. With step 7 and extra 107, -105 goes on to
  // -107 and not to -112, and -3 goes back to 0.
  auto lines = [](long step, long extra) {
    return std::pair<std::function<long(long)>, std::function<long(long)>>{
        [=](long v) { return std::max(v - step, -extra); },
        [=](long v) { return std::min(v + step, 0L); }};
  };
  auto [rowDown, rowUp] = lines(7, extraRows);
  // These two names say where the image goes, not the view: colLeft lowers the offset and so
  // serves the move called "horizontal line right". The page names below follow the view instead.
  auto [colLeft, colRight] = lines(5, extraCols);
  // A page is one full client height, or width for the columns, with no line of overlap.
  auto [pageDown, pageUp] = lines(client.cy, extraRows);
  auto [pageRight, pageLeft] = lines(client.cx, extraCols);
  // A jump to a fixed offset, whatever the offset was before.
  auto to = [](long v) { return [v](long) { return v; }; };
  auto message = [hwnd](UINT msg, WPARAM code) {
    return [=] { SendMessageA(hwnd, msg, code, 0); };
  };
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  const int edge = GetSystemMetrics(SM_CXBORDER);
  // The middle of the arrow at the lower end of the vertical bar. It lies inside the right border
  // by half a bar width, and above the bottom border by the height of the horizontal bar and half
  // an arrow, so both bars must be showing.
  POINT downArrow{
      frame.right - edge - GetSystemMetrics(SM_CXVSCROLL) / 2,
      frame.bottom - edge - GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CYVSCROLL) / 2};
  // The horizontal entries use the vertical code names, which have the same values: SB_LINEDOWN
  // equals SB_LINERIGHT, and SB_TOP equals SB_LEFT.
  const std::vector<Move> moves = {
      {"Down key", message(WM_KEYDOWN, VK_DOWN), true, rowDown},
      {"Up key", message(WM_KEYDOWN, VK_UP), true, rowUp},
      {"PgDn key", message(WM_KEYDOWN, VK_NEXT), true, pageDown},
      {"PgUp key", message(WM_KEYDOWN, VK_PRIOR), true, pageUp},
      {"typed PgDn",
       [&] {
         // Typed keys go to the window with the focus, unlike the messages above, which are sent
         // straight to the control.
         SetFocus(hwnd);
         typeChord({VK_NEXT});
       },
       true, pageDown},
      {"vertical line down", message(WM_VSCROLL, SB_LINEDOWN), true, rowDown},
      {"vertical line up", message(WM_VSCROLL, SB_LINEUP), true, rowUp},
      {"vertical page down", message(WM_VSCROLL, SB_PAGEDOWN), true, pageDown},
      {"vertical page up", message(WM_VSCROLL, SB_PAGEUP), true, pageUp},
      {"vertical top", message(WM_VSCROLL, SB_TOP), true, to(0)},
      {"vertical bottom", message(WM_VSCROLL, SB_BOTTOM), true, to(-extraRows)},
      {"clicked down arrow", [&] { clickQueued(downArrow); }, true, rowDown},
      {"horizontal line right", message(WM_HSCROLL, SB_LINEDOWN), false, colLeft},
      {"horizontal line left", message(WM_HSCROLL, SB_LINEUP), false, colRight},
      {"horizontal page right", message(WM_HSCROLL, SB_PAGEDOWN), false, pageRight},
      {"horizontal page left", message(WM_HSCROLL, SB_PAGEUP), false, pageLeft},
      {"horizontal top", message(WM_HSCROLL, SB_TOP), false, to(0)},
      {"horizontal bottom", message(WM_HSCROLL, SB_BOTTOM), false, to(-extraCols)},
  };

  // With a fixed seed the moves are the same in each run, so a failure can be repeated. The index
  // is taken modulo the table size, so adding or removing a move changes the whole sequence.
  std::mt19937 random(20261226);
  std::string history;
  for (int i = 0; i < 80; ++i) {
    const Move& m = moves[random() % moves.size()];
    // Printed when a check fails, so the message lists all moves that led there.
    history += std::string(" ") + m.name + ";";
    // The expectation for a step starts from the offsets read just before it, not from a running
    // total kept by the test.
    long rowBefore = bmp[BD::nX].nl(), colBefore = bmp[BD::nY].nl();
    m.act();
    settle(20);
    long row = bmp[BD::nX].nl(), col = bmp[BD::nY].nl();
    // A move changes its own axis as expected and must leave the other offset as it was.
    ASSERT_EQ(row, m.vertical ? m.expected(rowBefore) : rowBefore) << history;
    ASSERT_EQ(col, m.vertical ? colBefore : m.expected(colBefore)) << history;
    for (std::size_t c = 0; c < children.size(); ++c) {
      RECT r = rectInParent(children[c]);
      ASSERT_EQ(r.top, home[c].top + row) << "button " << c << " after" << history;
      ASSERT_EQ(r.left, home[c].left + col) << "button " << c << " after" << history;
    }
    expectImageAt(bmp, children, history);
  }
  parent.send("End"_m);
}

// An image shorter and narrower than the control does not scroll at all.
TEST(BitmapControl, SmallImageDoesNotScroll) {
  writeBmp("small.bmp", 60, 50, 24, photoAt);
  Item parent = parentOn(kGreen);
  // The 60 x 50 image fits into the 150 x 150 control with room to spare, so there is nothing to
  // scroll to and both offsets have to stay 0, even with lScroll on.
  Item bmp =
      bitmapOn(parent, {.nWidth = 150, .nHeight = 150, .cBmpFile = "small.bmp", .lScroll = true});
  Item button = TButton::New({.nRow = 5,
                              .nCol = 5,
                              .cCaption = "A",
                              .oWnd = bmp,
                              .nWidth = 30,
                              .nHeight = 20,
                              .lPixel = true});
  RECT home = rectInParent(hwndOf(button));
  HWND hwnd = hwndOf(bmp);
  for (UINT msg : {WM_VSCROLL, WM_HSCROLL})
    for (WPARAM code : {SB_PAGEDOWN, SB_LINEDOWN, SB_BOTTOM, SB_PAGEUP, SB_LINEUP, SB_TOP}) {
      SendMessageA(hwnd, msg, code, 0);
      EXPECT_EQ(bmp[BD::nX].nl(), 0) << msg << " " << code;
      EXPECT_EQ(bmp[BD::nY].nl(), 0) << msg << " " << code;
    }
  EXPECT_EQ(rectInParent(hwndOf(button)).top, home.top);
  // Near the image's lower right corner and clear of the button, which covers x 5 to 35 and y 5 to
  // 25.
  EXPECT_EQ(shown(bmp).at(50, 45), photoAt(50, 45));
  parent.send("End"_m);
}

// A button on the image is clicked through the control: its action runs.
TEST(BitmapControl, ButtonOnTheImageRunsItsAction) {
  writeBmp("photo.bmp", 240, 200, 24, photoAt);
  Item parent = parentOn(kGreen);
  Item bmp = bitmapOn(parent, {.cBmpFile = "photo.bmp"});
  // The count sits in an array that the block and the test share, so the increment made in the
  // action can be read here. Element 1 is the first.
  Item counter = Item::array({0});
  Item button = TButton::New({.nRow = 20,
                              .nCol = 20,
                              .cCaption = "Go",
                              .oWnd = bmp,
                              .bAction = block(with(counter),
                                               [](Item& counter) -> Item {
                                                 counter[1] = counter[1] + Item(1);
                                                 return Item();
                                               }),
                              .nWidth = 40,
                              .nHeight = 20,
                              .lPixel = true});
  clickAt(centreOf(hwndOf(button)));
  EXPECT_EQ(counter[1].nl(), 1);
  parent.send("End"_m);
}

// Loading replaces the image only when something was loaded: a missing or
// damaged file, an empty or damaged string, an empty clipboard keep it.
TEST(BitmapControl, BadInputKeepsTheImage) {
  writeBmp("photo.bmp", 240, 200, 24, photoAt);
  writeBmp("forty.bmp", 40, 30, 24, photoAt);
  std::string good = cz::test::readFile("forty.bmp");
  // The usual headers of such a file take 54 bytes, so 60 bytes keep them and lose nearly all the
  // pixels. The string of 70 bytes below is cut in the same way.
  std::ofstream("cut.bmp", std::ios::binary) << good.substr(0, 60);
  Item parent = parentOn(kGreen);
  Item bmp = bitmapOn(parent, {.cBmpFile = "photo.bmp"});
  // The handle is kept for comparison: after each refused load the control must still hold this
  // same bitmap.
  Item original = bmp[BD::hBitmap];
  ASSERT_NE(original.nl(), 0);
  // The first argument is the resource name; left empty, it makes LoadImage turn to the file.
  EXPECT_FALSE(bmp.send("LoadImage"_m, "", "missing.bmp").log());
  EXPECT_FALSE(bmp.send("LoadImage"_m, "", "cut.bmp").log());
  EXPECT_FALSE(bmp.send("LoadFromString"_m, "").log());
  EXPECT_FALSE(bmp.send("LoadFromString"_m, good.substr(0, 70)).log());
  EXPECT_FALSE(bmp.send("LoadFromString"_m, Item()).log());
  EXPECT_EQ(bmp[BD::hBitmap].nl(), original.nl());
  EXPECT_EQ(bmp[BD::cBmpFile].str(), "photo.bmp");

  // Emptied first, so that nothing copied earlier can be found by LoadFromClipboard.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(bmp.send("LoadFromClipboard"_m).log());
  EXPECT_EQ(bmp[BD::hBitmap].nl(), original.nl());

  // The uncut string loads, so the refusals above were due to the damage, and the control still
  // accepts an image after them.
  ASSERT_TRUE(bmp.send("LoadFromString"_m, good).log());
  EXPECT_EQ(bmp.send("nWidth"_m).nl(), 40);
  EXPECT_EQ(shown(bmp).at(10, 10), photoAt(10, 10));
  parent.send("End"_m);
}

// A resource wins over a file; the clipboard carries the bitmap to another
// control with its pixels.
TEST(BitmapControl, ResourceFileAndClipboard) {
  writeBmp("photo.bmp", 240, 200, 24, photoAt);
  Item parent = parentOn(kGreen);
  Item bmp = bitmapOn(parent, {.cBmpFile = "photo.bmp"});
  // Both sources exist, and the width tells which one was used: the resource is 32 pixels wide and
  // the photo 240. The file name is then nil, as the image no longer comes from a file.
  ASSERT_TRUE(bmp.send("LoadImage"_m, "QUAD", "photo.bmp").log());
  EXPECT_TRUE(bmp[BD::cBmpFile].isNil());
  EXPECT_EQ(bmp[BD::cResName].str(), "QUAD");
  EXPECT_EQ(bmp.send("nWidth"_m).nl(), 32);

  // Goes back to the photo, so that the clipboard gets the 240 pixel image and not the resource.
  bmp.send("ReLoad"_m, "", "photo.bmp");
  bmp.send("CopyToClipboard"_m);
  // The first control starts at row 10 and is at most 200 high, so from row 215 this one lies
  // below it and its pixels can be read back uncovered.
  Item other = bitmapOn(parent, {.nRow = 215});
  ASSERT_TRUE(other.send("LoadFromClipboard"_m).log());
  EXPECT_EQ(other.send("nWidth"_m).nl(), 240);
  EXPECT_EQ(shown(other).at(40, 30), photoAt(40, 30));
  parent.send("End"_m);
}

// A holder without a window keeps its bitmap until it is ended.
TEST(BitmapControl, DefineHoldsABitmapWithoutAWindow) {
  writeBmp("forty.bmp", 40, 30, 24, photoAt);
  // The name is given with blanks around it and is stored and opened without them.
  Item holder = TBitmap::Define(Item(), "  forty.bmp  ");
  EXPECT_EQ(holder[TWindowData::hWnd].nl(), 0);
  EXPECT_NE(holder[BD::hBitmap].nl(), 0);
  EXPECT_EQ(holder[BD::cBmpFile].str(), "forty.bmp");
  EXPECT_EQ(holder.send("nWidth"_m).nl(), 40);
  // With no window to destroy, End is what releases the bitmap here, and the handle field goes
  // back to 0.
  holder.send("End"_m);
  EXPECT_EQ(holder[BD::hBitmap].nl(), 0);
  // A file that cannot be loaded still gives a holder, one with handle 0, and End has to cope with
  // that as well.
  Item none = TBitmap::Define(Item(), "missing.bmp");
  EXPECT_EQ(none[BD::hBitmap].nl(), 0);
  none.send("End"_m);
}

}  // namespace
