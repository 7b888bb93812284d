// Image effects by pixels: brightness, blur, the mirrored fade, the drop
// shadow, captures of window areas, the two built-in bitmaps, regions,
// paths and text extents; the tracker texts of what they make.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using namespace bitmaps;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;

namespace {

// Deletes a made object through the natives, so the tracker forgets it.
void release(const Item& h) { EXPECT_TRUE(native("DELETEOBJECT", {h}).log()); }

// Each case adds a signed amount to red, green and blue alike and compares the new bitmap. The
// source bitmap is reused for all cases, so it must stay as it was.
TEST(ImageEffects, BrightImgClampsEveryChannel) {
  // With 16 added, 0x10, 0x20 and 0x30 become 0x20, 0x30 and 0x40. In the second pixel 0xF0 + 0x10
  // would be 0x100 and stops at 0xFF instead of wrapping to 0.
  HBITMAP h = bitmapFromPixels(2, 1, {0x102030, 0xF0E0D0});
  struct Case {
    int delta;
    std::vector<std::uint32_t> after;
  } cases[] = {{300, {0xFFFFFF, 0xFFFFFF}}, {-300, {0, 0}}, {16, {0x203040, 0xFFF0E0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    Item bright = native("BRIGHTIMG", {0, itemOf(h), c.delta});
    ASSERT_NE(bright.nl(), 0);
    EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(bright), 2, 1), c.after);
    // The tracker must list the new bitmap once, under the name of the native that made it. The
    // release that follows matters for the next round, as GDI may hand out the same handle value
    // again.
    EXPECT_EQ(timesListed("BMP -> BrightImg", bright), 1);
    release(bright);
  }
  // Without a source bitmap there is nothing to copy, and the answer is 0.
  EXPECT_EQ(native("BRIGHTIMG", {0, 0, 5}).nl(), 0);
  DeleteObject(h);
}

TEST(ImageEffects, BlurAveragesWithinTheRadius) {
  // With radius 1 a pixel averages itself and its neighbours, so the single 240 gives 240 / 3 = 80
  // = 0x50 in columns 1 to 3. Columns 0 and 4 do not reach it and stay 0.
  HBITMAP h = bitmapFromPixels(5, 1, {0x000000, 0x000000, 0x0000F0, 0x000000, 0x000000});
  Item blurred = native("BLUR", {itemOf(h), 1});
  ASSERT_NE(blurred.nl(), 0);
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(blurred), 5, 1),
            (std::vector<std::uint32_t>{0, 0x50, 0x50, 0x50, 0}));
  EXPECT_EQ(timesListed("BMP -> Blur", blurred), 1);
  release(blurred);
  // A radius beyond the image averages the whole of it: 240 / 5.
  Item wide = native("BLUR", {itemOf(h), 1000});
  // 240 / 5 = 48 = 0x30. The divisor is the number of pixels really inside the image; counting the
  // positions outside would bring the average close to 0.
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(wide), 5, 1), std::vector<std::uint32_t>(5, 0x30));
  release(wide);
  // A radius of 0 is refused with 0 rather than answered with an unchanged copy.
  EXPECT_EQ(native("BLUR", {itemOf(h), 0}).nl(), 0);
  HBITMAP mono = CreateBitmap(4, 4, 1, 1, nullptr);
  EXPECT_EQ(native("BLUR", {itemOf(mono), 2}).nl(), 0);  // neither 24 nor 32 bits
  DeleteObject(mono);
  DeleteObject(h);
}

TEST(ImageEffects, ReflectBitmapFadesTheUpsideDownCopyIn) {
  HBITMAP h = bitmapFromPixels(1, 2, {0xFF0000, 0x0000FF});  // red over blue
  // The canvas is black, so the blend shows the weight directly: blue 255 at weight 127 of 255
  // gives 127, or 0x7F.
  DibCanvas canvas(3, 4, RGB(0, 0, 0));
  EXPECT_TRUE(
      native("REFLECTBITMAP", {itemOf(canvas.dc()), itemOf(h), 1, 1, 255, 0, false, -1}).log());
  // The top row shows the blue bottom row at weight 127, the lower row
  // nothing yet (and keeps its pixels exactly).
  EXPECT_EQ(canvas.at(1, 1), 0x00007Fu);
  EXPECT_EQ(canvas.at(1, 2), 0x000000u);
  EXPECT_EQ(canvas.at(0, 1), 0x000000u);  // outside
  // A start at the bottom's height or beyond fades everything out.
  DibCanvas none(3, 4, RGB(9, 9, 9));
  // The image has two rows and the start is 5. The grey canvas would betray both a blended image
  // and a block painted black, so an unchanged 0x090909 means that nothing was drawn.
  native("REFLECTBITMAP", {itemOf(none.dc()), itemOf(h), 1, 1, 255, 5, false, -1});
  EXPECT_EQ(none.at(1, 1), 0x090909u);
  EXPECT_FALSE(native("REFLECTBITMAP", {0, itemOf(h), 0, 0, 255, 0, false, -1}).log());
  DeleteObject(h);
}

// The shadow works by scaling the pixels already there, so the expected values come from the
// canvas colour 200, 100, 50.
TEST(ImageEffects, DrawShadowDarkensItsMovedRectangle) {
  // The inset of 5 makes the shadow 20 - 5 = 15 columns by 10 - 5 = 5 rows. Moved by 2 and 1, it
  // starts at column 2 and at row 1 counted from the bottom; row r from the bottom is screen row 9
  // - r.
  struct Case {
    const char* what;
    int percent, inset;
    std::uint32_t inside;
  } cases[] = {
      {"percent 0 still changes", 0, 5, 0xC76331},  // channel x 255 / 256
      {"percent 50", 50, 5, 0x633118},              // x 127 / 256
      {"an inset past the size", 0, 1000, 0xC86432},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Scaled by 127 / 256, the channels 200, 100 and 50 become 99, 49 and 24 with fractions cut
    // off, which is 0x633118. An inset of 1000 leaves no width or height, and the colour stays
    // 0xC86432.
    DibCanvas canvas(20, 10, RGB(200, 100, 50));
    EXPECT_TRUE(
        native("DRAWSHADOW", {itemOf(canvas.dc()), 20, 10, 2, 1, c.inset, false, c.percent}).log());
    // Columns 2-16 and memory rows 1-5 (screen rows 4-8) are inside.
    EXPECT_EQ(canvas.at(3, 5), c.inside);
    EXPECT_EQ(canvas.at(0, 0), 0xC86432u);
    EXPECT_EQ(canvas.at(18, 9), 0xC86432u);
  }
}

// Shared by both message branches below, so that a printed window and one painted on screen look
// the same. The red of 220 reads back as 0xDC0000.
void paintRed(HWND h, HDC dc) {
  RECT r{};
  GetClientRect(h, &r);
  HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
}

// Red, also when printed (PrintWindow asks WM_PRINTCLIENT).
LRESULT CALLBACK redProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For this message `wParam` carries the DC to draw on, so no `BeginPaint` is needed or wanted.
  if (msg == WM_PRINTCLIENT) {
    paintRed(h, HDC(wParam));
    return 0;
  }
  // `BeginPaint` and `EndPaint` also mark the window as painted. Without the pair Windows would
  // keep sending WM_PAINT, and a loop that empties the message queue might not end.
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    paintRed(h, BeginPaint(h, &ps));
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

TEST(ImageEffects, CapturesOfWindowAreas) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = redProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzRedPane";
  // The result is not checked: when the test is repeated in one process the class already exists,
  // and the registered one serves as well.
  RegisterClassA(&wc);
  // A popup without a border has a client area equal to its full size, which is why the capture
  // further down is expected to be 120 wide.
  HWND parent = CreateWindowExA(0, "CzRedPane", "", WS_POPUP | WS_VISIBLE, 20, 20, 120, 80, nullptr,
                                nullptr, wc.hInstance, nullptr);
  HWND child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, parent,
                               nullptr, nullptr, nullptr);
  // Paints the parent at once; the pump then handles what is still waiting, including the child's
  // own paint. The captures below need the red to be there.
  UpdateWindow(parent);
  cz::test::pumpPending();

  // Takes 8 x 6 pixels from (5, 5). The child begins at (10, 10) and so covers part of that area,
  // which is why only the first pixel is compared.
  Item area = native("MAKEBKBMPEX", {itemOf(parent), 5, 5, 8, 6});
  ASSERT_NE(area.nl(), 0);
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(area), 8, 6)[0], 0xDC0000u);
  EXPECT_EQ(timesListed("BMP -> MakeBkBmpEx", area), 1);
  release(area);

  Item brush = native("MAKEBKBRUSH", {itemOf(parent), 0, 0, 8, 8});
  ASSERT_NE(brush.nl(), 0);
  EXPECT_EQ(timesListed("BRUSH -> MakeBkBrush", brush), 1);
  // The brush is 8 x 8 pixels and the canvas 16 x 16, so the pixel at (12, 12) is red only if the
  // brush repeats beyond its first tile.
  DibCanvas filled(16, 16, RGB(0, 0, 0));
  RECT all{0, 0, 16, 16};
  FillRect(filled.dc(), &all, handleOf<HBRUSH>(brush));
  EXPECT_EQ(filled.at(12, 12), 0xDC0000u);
  release(brush);

  HDC dc = GetDC(parent);
  // The bitmap does not depend on the DC it was made with, so the DC is released before the result
  // is looked at.
  Item client = native("MAKEBKBMP", {itemOf(parent), itemOf(dc)});
  ReleaseDC(parent, dc);
  ASSERT_NE(client.nl(), 0);
  BITMAP bm{};
  GetObjectA(handleOf<HBITMAP>(client), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 120);
  EXPECT_EQ(timesListed("BMP -> MakeBkBmp", client), 1);
  release(client);

  DibCanvas target(40, 30, RGB(0, 0, 0));
  // The bitmap has the child's size, 30 x 20, but shows the parent's red and not the static
  // control's own background.
  Item captured = native("PARENTCAPTURE", {itemOf(child), itemOf(target.dc())});
  ASSERT_NE(captured.nl(), 0);
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(captured), 30, 20)[0], 0xDC0000u);
  EXPECT_EQ(timesListed("BMP -> ParentCapture", captured), 1);
  release(captured);

  EXPECT_EQ(native("MAKEBKBMPEX", {0, 0, 0, 8, 8}).nl(), 0);
  // A width of 70000 is refused with 0, so the caller has no bitmap to delete.
  EXPECT_EQ(native("MAKEBKBMPEX", {itemOf(parent), 0, 0, 70000, 8}).nl(), 0);
  DestroyWindow(parent);
}

// Bands of one colour each, so that the bar and its back show plainly.
Item solid(std::uint32_t bgr) { return Item::array({Item::array({1, bgr, bgr})}); }

TEST(ImageEffects, ProgressPaintFillsItsShareAndStaysInside) {
  // `solid` takes colours with blue in the high byte, so 0xFF0000 is blue here and reads back from
  // the canvas as 0x0000FF.
  const Item back = solid(0x00FF00), bar = solid(0xFF0000);  // green back, blue bar
  // The bar is 100 x 20. At 50 of 100 it covers 50 columns, or 10 rows when vertical, starting
  // from the left or the bottom unless reversed. A position of 500 is held at the full length, and
  // a total of 0 must not be divided by.
  struct Case {
    const char* what;
    int total, pos;
    bool vertical, reverse;
    POINT inBar, inBack;
  } cases[] = {
      {"half, from the left", 100, 50, false, false, {30, 10}, {70, 10}},
      {"half, from the right", 100, 50, false, true, {70, 10}, {30, 10}},
      {"past the end: all of it", 100, 500, false, false, {95, 10}, {-1, -1}},
      {"no total: none of it", 0, 50, false, false, {-1, -1}, {30, 10}},
      {"half, from the bottom", 100, 50, true, false, {50, 15}, {50, 4}},
      {"half, from the top", 100, 50, true, true, {50, 4}, {50, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(120, 30, RGB(7, 7, 7));
    native("PROGRESSPAINT", {itemOf(canvas.dc()), c.total, c.pos, 100, 20, c.vertical, false,
                             c.reverse, 4, 0x808080, 0x404040, 0, back, bar});
    // A negative x marks a case without such a point: a full bar shows no back, and an empty one
    // shows no bar.
    if (c.inBar.x >= 0) {
      EXPECT_EQ(canvas.at(c.inBar.x, c.inBar.y), 0x0000FFu);
    }
    if (c.inBack.x >= 0) {
      EXPECT_EQ(canvas.at(c.inBack.x, c.inBack.y), 0x00FF00u);
    }
    // The canvas is larger than the bar, 120 x 30. One point lies right of column 99 and the other
    // below row 19, so both must keep the canvas grey.
    for (POINT outside : {POINT{105, 10}, POINT{50, 25}})
      EXPECT_EQ(canvas.at(outside.x, outside.y), 0x070707u);
  }
}

TEST(ImageEffects, BuiltInPicturesRegionsPathsAndExtents) {
  Item arrow = native("DROPARROWBITMAP", {});
  // Five pixels a row, so index 15 is the first pixel of the fourth row.
  std::vector<std::uint32_t> pixels = bitmapPixels(handleOf<HBITMAP>(arrow), 5, 4);
  EXPECT_EQ(pixels[2], 0x567DB1u);   // the blue (86,125,177)
  EXPECT_EQ(pixels[0], 0xEAF2F9u);   // a light edge (234,242,249)
  EXPECT_EQ(pixels[15], 0x000000u);  // black
  EXPECT_EQ(timesListed("BMP", arrow), 0) << "not reported";
  // The tracker does not list this bitmap, so it is deleted directly and not through `release`.
  DeleteObject(handleOf<HBITMAP>(arrow));
  Item squares = native("TWOSQUARESBITMAP", {});
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(squares), 8, 8)[8 + 1], 0x668EAFu);
  DeleteObject(handleOf<HBITMAP>(squares));

  // The arguments are top 2, left 3, bottom 9, right 12. The box GDI answers excludes its right
  // and bottom, so the region covers rows 2 to 9, with the bottom coordinate included, and columns
  // 3 to 11, without the right one.
  Item rect = native("RECTRGNINCLUSIVE", {2, 3, 9, 12});
  RECT box{};
  GetRgnBox(handleOf<HRGN>(rect), &box);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 12);
  EXPECT_EQ(box.bottom, 10);
  // The answer is the kind of region, not a flag: a moved rectangle is still a single one.
  EXPECT_EQ(native("OFFSETREGION", {rect, 1, 1}).nl(), SIMPLEREGION);
  // Only the window's size of 100 x 40 matters, so it is made without being shown.
  HWND window =
      CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr);
  Item lower = native("LOWERTRAPEZOIDRGN", {itemOf(window)});
  // Row 38 is near the bottom and inside, while row 5 is in the upper half and outside. At row 21
  // the shape has just begun, and its slanted side still leaves column 2 out.
  EXPECT_TRUE(PtInRegion(handleOf<HRGN>(lower), 50, 38));
  EXPECT_FALSE(PtInRegion(handleOf<HRGN>(lower), 50, 5));
  EXPECT_FALSE(PtInRegion(handleOf<HRGN>(lower), 2, 21));  // the trapezoid's slanted side
  // The target may be one of the sources: the union replaces what `lower` held while the handle
  // stays the same, so the clean-up below deletes it once.
  EXPECT_EQ(native("COMBINEREGIONS", {lower, lower, rect, RGN_OR}).nl(), COMPLEXREGION);
  DestroyWindow(window);

  DibCanvas canvas(20, 20, RGB(0, 0, 0));
  // Between `PATHBEGIN` and `PATHEND` the rectangle is recorded and not drawn, so the canvas stays
  // black until the region is filled.
  EXPECT_TRUE(native("PATHBEGIN", {itemOf(canvas.dc())}).log());
  Rectangle(canvas.dc(), 2, 2, 10, 10);
  EXPECT_TRUE(native("PATHEND", {itemOf(canvas.dc())}).log());
  // Converting needs a closed path, so it must follow `PATHEND`. It also uses the path up, and the
  // new region belongs to the caller.
  Item path = native("PATHREGION", {itemOf(canvas.dc())});
  ASSERT_NE(path.nl(), 0);
  HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
  native("FILLREGION", {itemOf(canvas.dc()), path, itemOf(white)});
  EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(15, 15), 0x000000u);
  for (const Item& r : {rect, lower, path}) DeleteObject(handleOf<HRGN>(r));

  SIZE whole{};
  GetTextExtentPoint32A(canvas.dc(), "abc", 3, &whole);
  // The count of 99 is more than the three characters given. The extent must equal that of "abc"
  // alone, so the count is held to the string's length. The answer starts with width, then height.
  Item extent = native("TEXTEXTENTARRAY", {itemOf(canvas.dc()), "abc", 99});
  EXPECT_EQ(extent[1].nl(), whole.cx);
  EXPECT_EQ(extent[2].nl(), whole.cy);
}

}  // namespace
