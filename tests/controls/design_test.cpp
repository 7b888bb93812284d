// Design mode by real mouse drags in a plain window: the grid, snapping, the
// handles and their places, moving, resizing by each handle, the XOR frame
// that leaves no trace, Delete, and the drag and drop of a control.
#include <gtest/gtest.h>

#include <algorithm>

#include "control_support.h"
#include "corvane/cursor.h"
#include "corvane/messages.h"
#include "gui_test.h"

using namespace ctltest;
using cz::test::DialogAnswerer;
using cz::test::pumpUntil;

namespace {

// The grid back to 8 x 8 whatever a test set.
struct DefaultGrid {
  // Sets the grid on the way in as well, so a test doesn't depend on what ran before it; the
  // destructor also runs when a failed ASSERT returns early from the test.
  DefaultGrid() { call("SETGRIDSIZE"_f, 8, 8); }
  ~DefaultGrid() { call("SETGRIDSIZE"_f, 8, 8); }
};

// Takes top before left, in pixels. The control snaps to the grid as it is made, so its real
// rectangle can differ from the numbers passed here.
Item designButton(const Item& parent, int top, int left, int width, int height) {
  return TButton::New({.nRow = top,
                       .nCol = left,
                       .cCaption = "Design",
                       .oWnd = parent,
                       .nWidth = width,
                       .nHeight = height,
                       .lPixel = true,
                       .lDesign = true});
}

// The handles are class data: one set of eight serves whichever design control has the focus, and
// is not made anew for each control.
Item handles() { return TControlClass().classData("aDots"); }
// Counts from 1, as Items are indexed, so the handle numbers here match the grips of the resize
// cases.
HWND handle(int n) { return hwndOf(handles()[std::size_t(n)]); }

// The handles sit round the control as the table of places says.
void expectHandlesAround(HWND control) {
  RECT r = rectInParent(control);
  int w = r.right - r.left, h = r.bottom - r.top;
  // Clockwise from the top left corner, as offsets from the control's own corner. For a control of
  // 64 x 24, handle 4 sits at x = 64 - 3 = 61 and y = 24 / 2 - 2 = 10, the middle of the right
  // edge.
  const POINT places[8] = {{-3, -2},       {w / 2 - 2, -2},    {w - 3, -2}, {w - 3, h / 2 - 2},
                           {w - 3, h - 3}, {w / 2 - 2, h - 3}, {-3, h - 3}, {-3, h / 2 - 2}};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    RECT d = rectInParent(handle(n));
    EXPECT_TRUE(IsWindowVisible(handle(n)));
    EXPECT_EQ(d.left, r.left + places[n - 1].x);
    EXPECT_EQ(d.top, r.top + places[n - 1].y);
    EXPECT_EQ(d.right - d.left, 5);
    EXPECT_EQ(d.bottom - d.top, 5);
  }
}

// Captures from the window's DC, frame and caption included, so (0, 0) of the picture is the
// window's corner and not that of its client area.
cz::test::Pixels wholeWindow(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  HDC dc = GetWindowDC(hwnd);
  cz::test::Pixels px = cz::test::captureDC(dc, r.right - r.left, r.bottom - r.top);
  ReleaseDC(hwnd, dc);
  return px;
}

TEST(DesignGrid, StepsAreSetReadAndKeptAgainstZeroOrNegativeOnes) {
  DefaultGrid restore;
  // The grid is read back as {column step, row step}, in the order SETGRIDSIZE takes them.
  auto gridIs = [](long col, long row) {
    Item g = call("GETGRIDSIZE"_f);
    return g.len() == 2 && g[1].nl() == col && g[2].nl() == row;
  };
  EXPECT_TRUE(gridIs(8, 8));
  call("SETGRIDSIZE"_f, 10, 5);
  EXPECT_TRUE(gridIs(10, 5));
  struct Case {
    Item col, row;
  };
  for (const Case& c : {Case{0, 0}, Case{-4, -1}, Case{Item(), Item()}, Case{"x", 0}}) {
    call("SETGRIDSIZE"_f, c.col, c.row);
    EXPECT_TRUE(gridIs(10, 5)) << "a step that is no positive number leaves the grid";
  }
  // Each step is judged by itself: the zero leaves the column step at 10 while the row step
  // becomes 4.
  call("SETGRIDSIZE"_f, 0, 4);
  EXPECT_TRUE(gridIs(10, 4));
}

// A design control snaps to the grid and, focused, shows its handles.
TEST(DesignHandles, ADesignControlSnapsToTheGridAndShowsEightHandlesWhenFocused) {
  DefaultGrid restore;
  Item parent = newParent();
  // Place and size are both rounded down to multiples of 8: top 21 to 16, left 13 to 8, width 50
  // to 48, height 20 to 16.
  Item button = designButton(parent, 21, 13, 50, 20);
  RECT r = rectInParent(hwndOf(button));
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right - r.left, 48);
  EXPECT_EQ(r.bottom - r.top, 16);
  EXPECT_TRUE(GetWindowLongA(hwndOf(button), GWL_STYLE) & WS_CLIPSIBLINGS);
  Item tiny = designButton(parent, 100, 100, 4, 3);
  r = rectInParent(hwndOf(tiny));
  EXPECT_EQ(r.right - r.left, 8) << "smaller than a step, it keeps one step";
  EXPECT_EQ(r.bottom - r.top, 8);
  ASSERT_EQ(handles().len(), 8u);
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(parent)) << "the handles are no default parent";
  // The handles already exist once a design control is made, but stay hidden until one gets the
  // focus.
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(IsWindowVisible(handle(n)));
  SetFocus(hwndOf(button));
  settle();
  expectHandlesAround(hwndOf(button));
  EXPECT_EQ(GetParent(handle(1)), hwndOf(parent));
  EXPECT_TRUE(parent[W::oCtlFocus].sameAs(button));

  // The set of handles follows the focus into another parent.
  Item other = newParent(60, 450, 300, 700);
  Item second = designButton(other, 40, 40, 64, 24);
  SetFocus(hwndOf(second));
  settle();
  EXPECT_EQ(GetParent(handle(1)), hwndOf(other));
  expectHandlesAround(hwndOf(second));
}

// Dragging a design control moves it by whole grid steps; the frames drawn
// on the way leave no trace.
TEST(DesignMove, ADragMovesTheControlByGridStepsAndLeavesNoFrameBehind) {
  DefaultGrid restore;
  Item parent = newParent();
  Item button = designButton(parent, 16, 8, 64, 24);
  // With the focus on the parent no handles show, so the first picture holds only the resting
  // control.
  SetFocus(hwndOf(parent));
  settle();
  cz::test::Pixels before = wholeWindow(hwndOf(parent));
  RECT old = rectInParent(hwndOf(button));

  HWND h = hwndOf(button);
  // Both points are worked out before the button moves. The first lies off the grid, so a frame is
  // drawn on the way; the last is 16 across and 24 down from the press, two column steps and three
  // row steps.
  dragMouse(screenPoint(h, 12, 12),
            {screenPoint(h, 12 + 9, 12 + 11), screenPoint(h, 12 + 16, 12 + 24)});
  RECT now = rectInParent(h);
  EXPECT_EQ(now.top, old.top + 24);
  EXPECT_EQ(now.left, old.left + 16);
  EXPECT_EQ(now.right - now.left, 64);
  EXPECT_EQ(now.bottom - now.top, 24);
  EXPECT_FALSE(button[C::lCaptured].log());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), h) << "the release focuses the design control";
  expectHandlesAround(h);

  settle();
  cz::test::Pixels after = wholeWindow(hwndOf(parent));
  POINT client{0, 0};
  ClientToScreen(hwndOf(parent), &client);
  RECT window{};
  GetWindowRect(hwndOf(parent), &window);
  // The rectangles are in client coordinates and the pictures in window coordinates; dx and dy,
  // the width of the frame and the height above the client area, take one to the other.
  int dx = client.x - window.left, dy = client.y - window.top;
  // The margin of 12 pixels leaves out the control's two places and the handles that now stand
  // round the new one, which reach up to three pixels outside it.
  auto closeTo = [&](const RECT& r, int x, int y) {
    return x >= r.left + dx - 12 && x < r.right + dx + 12 && y >= r.top + dy - 12 &&
           y < r.bottom + dy + 12;
  };
  long differing = 0;
  // Starts below the caption, so that its pixels are not compared.
  for (int y = dy; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (!closeTo(old, x, y) && !closeTo(now, x, y) && after.at(x, y) != before.at(x, y))
        ++differing;
  EXPECT_EQ(differing, 0) << "pixels changed outside the control's old and new places";
}

// The XOR frame: once it shows, twice it is gone.
TEST(DesignFrame, TheFrameDrawnTwiceAtOnePlaceLeavesNoTrace) {
  Item parent = newParent();
  Item field = newField(parent, 60, 60, 100, 30);
  settle();
  HWND p = hwndOf(parent);
  struct Case {
    Item dRow, dCol, row, col, grip;
  };
  const Case cases[] = {{Item(), Item(), Item(), Item(), Item()},
                        {10, 20, Item(), Item(), 0},
                        {5, 5, 50, 140, 5},
                        {-8, -8, -8, -8, 1}};
  for (const Case& c : cases) {
    // Taken afresh for each case, so that a trace left by one case isn't counted against the next.
    cz::test::Pixels before = wholeWindow(p);
    call("CTRLDRAWFOCUS"_f, field[W::hWnd], c.dRow, c.dCol, c.row, c.col, c.grip);
    cz::test::Pixels once = wholeWindow(p);
    long changed = 0, xored = 0;
    for (int y = 0; y < once.height; ++y)
      for (int x = 0; x < once.width; ++x)
        if (once.at(x, y) != before.at(x, y)) {
          ++changed;
          // XOR with 7F flips the low seven bits of each colour byte, white FF becoming 80, and
          // the same XOR again gives the old value back. That is why the second drawing must
          // restore the picture exactly.
          if ((once.at(x, y) ^ before.at(x, y)) == 0x7F7F7Fu) ++xored;
        }
    // A frame two pixels wide just inside 100 x 30 covers 3000 - 96 x 26 = 504 pixels, so 400
    // leaves some room.
    EXPECT_GT(changed, 400) << "a frame two pixels wide round the control";
    EXPECT_EQ(xored, changed) << "every changed pixel is the grey XOR";
    call("CTRLDRAWFOCUS"_f, field[W::hWnd], c.dRow, c.dCol, c.row, c.col, c.grip);
    cz::test::Pixels twice = wholeWindow(p);
    EXPECT_EQ(twice.bgra, before.bgra);
  }
}

// Each handle dragged to a point of the parent resizes the control as the
// resize table says; an edge dragged past the opposite one keeps one step.
TEST(DesignResize, EachHandleResizesAsTheTableSaysAndNeverPastOneStep) {
  DefaultGrid restore;
  Item parent = newParent(30, 30, 330, 430);
  struct Case {
    int grip;
    POINT to;       // the parent's client coordinates
    // The dragged edges land on the grid line at or before the mouse and the others stay. Handle 1
    // to (20, 20) puts left and top at 16; handle 5 to (20, 20) would turn the control inside out,
    // so right and bottom stop at 48, one step from 40; handle 1 to (148, 100) stops likewise at
    // 112 and 72.
    RECT expected;  // left, top, right, bottom
  };
  // The control starts at left 40, top 40, 80 x 40.
  const Case cases[] = {
      {1, {20, 20}, {16, 16, 120, 80}},   {2, {80, 20}, {40, 16, 120, 80}},
      {3, {148, 20}, {40, 16, 144, 80}},  {4, {148, 60}, {40, 40, 144, 80}},
      {5, {148, 100}, {40, 40, 144, 96}}, {6, {80, 100}, {40, 40, 120, 96}},
      {7, {20, 100}, {16, 40, 120, 96}},  {8, {20, 60}, {16, 40, 120, 80}},
      {5, {20, 20}, {40, 40, 48, 48}},    {1, {148, 100}, {112, 72, 120, 80}},
      {8, {148, 60}, {112, 40, 120, 80}}, {6, {80, 12}, {40, 40, 120, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.grip << " to " << c.to.x << "," << c.to.y);
    Item button = designButton(parent, 40, 40, 80, 40);
    HWND h = hwndOf(button);
    SetFocus(h);
    settle();
    ASSERT_TRUE(IsWindowVisible(handle(c.grip)));
    POINT target = screenPoint(hwndOf(parent), c.to.x, c.to.y);
    // The handles are five pixels square, so (2, 2) is the centre of one. The target is given in
    // screen coordinates, which don't shift as the control changes size.
    dragMouse(screenPoint(handle(c.grip), 2, 2), {target});
    RECT r = rectInParent(h);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    // Zero once more after the release: no handle is being dragged, and the next press starts from
    // a clean state.
    EXPECT_EQ(button[C::nMResize].ni(), 0);
    EXPECT_FALSE(button[C::lCaptured].log());
    expectHandlesAround(h);
    // The next case puts its button at the same place, so this one has to be gone first, together
    // with its handles.
    DestroyWindow(h);
    settle(30);
  }
}

// Delete on a focused design control asks, and on Yes ends it; the handles
// go with the last control.
TEST(DesignDelete, DeleteAsksAndOnYesEndsTheControl) {
  DefaultGrid restore;
  Item parent = newParent();
  Item button = designButton(parent, 40, 40, 64, 24);
  HWND h = hwndOf(button);
  SetFocus(h);
  settle();
  {
    // Lives only in this block, so that it is gone before the one that answers Yes is made and the
    // two don't both meet the second question.
    DialogAnswerer no(IDNO);
    typeChord({VK_DELETE});
    EXPECT_TRUE(pumpUntil([&] { return no.count() == 1; }));
    settle();
    ASSERT_EQ(no.answers().size(), 1u);
    EXPECT_NE(no.answers()[0].text.find("Delete this control ?"), std::string::npos);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(parent[W::aControls].len(), 1u);
  }
  // The message box took the focus, and Delete must reach the control again.
  SetFocus(h);
  settle();
  DialogAnswerer yes(IDYES);
  typeChord({VK_DELETE});
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(h); }));
  EXPECT_EQ(yes.count(), 1);
  EXPECT_EQ(parent[W::aControls].len(), 0u);
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(IsWindowVisible(handle(n)));
}

// A control with a drag cursor dragged onto a window of this process: the
// cursor tells where a drop is taken, and the release sends the window
// UM_DROPOVER with the point in the dragged control's coordinates.
TEST(DragAndDrop, AControlDroppedOnAWindowWithDropOverReachesIt) {
  Item parent = newParent(40, 40, 300, 500);
  Item field = newField(parent, 20, 20, 80, 24);
  field[W::oDragCursor] = TCursor::New({.cPredef = "HAND"});
  Item begun = Item::array();
  // Logs the number of parameters the block is called with; the length of the log also tells how
  // often a drag began.
  field[C::bDragBegin] =
      block(with(begun), [](Item& log, Frame& f) { log.push(Item(long(f.pcount()))); });
  // Two windows side by side in one parent, alike but for bDropOver, which only this one is given:
  // the cursor over each shows the difference.
  Item target = TWindow::New(
      {.nTop = 100, .nLeft = 250, .nBottom = 200, .nRight = 400, .oWnd = parent, .lPixel = true});
  Item bare = TWindow::New(
      {.nTop = 100, .nLeft = 20, .nBottom = 200, .nRight = 150, .oWnd = parent, .lPixel = true});
  ShowWindow(hwndOf(target), SW_SHOWNA);
  ShowWindow(hwndOf(bare), SW_SHOWNA);
  Item drops = Item::array();
  target[W::bDropOver] =
      block(with(drops), [](Item& log, const Item&, const Item& nRow, const Item& nCol) {
        log.push(Item::array({nRow, nCol}));
      });
  settle();

  HCURSOR no = LoadCursor(nullptr, IDC_NO);
  // The handle held by the field's own cursor object, to be compared with what GetCursor returns
  // over the target.
  HCURSOR hand = HCURSOR(std::uintptr_t(field[W::oDragCursor].send("hCursor"_m).nl()));
  HWND h = hwndOf(field);
  POINT start = screenPoint(h, 10, 10);
  moveMouseTo(start);
  // Press, moves and release are sent one by one, and not through dragMouse, because the capture
  // and the cursor are looked at while the button is still down.
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &down, sizeof down);
  settle(50);
  moveMouseTo({start.x + 20, start.y + 20});
  EXPECT_EQ(begun.len(), 1u) << "the first move beyond 5 pixels begins the drag";
  EXPECT_EQ(begun[1].ni(), 4);
  EXPECT_EQ(GetCapture(), h);
  moveMouseTo(centreOf(hwndOf(bare)));
  EXPECT_EQ(GetCursor(), no);
  POINT over = centreOf(hwndOf(target));
  moveMouseTo(over);
  EXPECT_EQ(GetCursor(), hand);
  INPUT up{};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof up);
  EXPECT_TRUE(pumpUntil([&] { return drops.len() == 1; }));
  // The point is relative to the dragged field though it lies outside it, so it may exceed the
  // field's size; the block gets the row first, hence y before x.
  POINT inField = over;
  ScreenToClient(h, &inField);
  ASSERT_EQ(drops.len(), 1u);
  EXPECT_EQ(drops[1][1].nl(), inField.y);
  EXPECT_EQ(drops[1][2].nl(), inField.x);
  EXPECT_EQ(GetCapture(), nullptr);
  // Still one: the later moves of the same drag did not begin it again.
  EXPECT_EQ(begun.len(), 1u);
}

}  // namespace
