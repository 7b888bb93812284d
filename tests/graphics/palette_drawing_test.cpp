// PALBMPDRAW and TRANSBMP by pixels: own, zero and stretched sizes with and
// without the transparent corner colour and raster operations, the caller's
// bitmap left bit for bit as it was, and the transparent blit on a DC with
// coloured text and background.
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
using graphics::itemOf;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255), kA = RGB(0, 128, 0), kB = RGB(0, 0, 200),
                   kGrey = RGB(90, 90, 90);

// 4 x 4: magenta at (0,0) and (3,3), colour A at (2,1), white elsewhere.
HBITMAP cornerBitmap() {
  std::vector<std::uint32_t> bits(16, 0xFFFFFF);
  bits[0] = bits[15] = cz::test::rgbOf(kMagenta);
  bits[1 * 4 + 2] = cz::test::rgbOf(kA);
  return bitmapFromPixels(4, 4, bits);
}

void palBmpDraw(const DibCanvas& c, HBITMAP h, int width, int height, DWORD rop, bool transparent,
                COLORREF back) {
  native("PALBMPDRAW", {itemOf(c.dc()), 2, 3, itemOf(h), 0, width, height, std::int64_t(rop),
                        transparent, std::int64_t(back)});
}

TEST(PalBmpDraw, TransparentCornersUseEachDrawsBackColour) {
  HBITMAP h = cornerBitmap();
  const std::vector<std::uint32_t> before = bitmapPixels(h, 4, 4);
  DibCanvas first(10, 10, kGrey), second(10, 10, kGrey);
  palBmpDraw(first, h, 0, 0, 0, true, kA);
  palBmpDraw(second, h, 0, 0, 0, true, kB);
  // At (col 3, row 2): magenta became the back colour, A's own pixel stays A.
  EXPECT_EQ(first.at(3, 2), cz::test::rgbOf(kA));
  EXPECT_EQ(first.at(3 + 3, 2 + 3), cz::test::rgbOf(kA));
  EXPECT_EQ(second.at(3, 2), cz::test::rgbOf(kB));
  EXPECT_EQ(second.at(3 + 3, 2 + 3), cz::test::rgbOf(kB));
  EXPECT_EQ(second.at(3 + 2, 2 + 1), cz::test::rgbOf(kA));
  EXPECT_EQ(second.at(3 + 1, 2 + 1), 0xFFFFFFu);
  EXPECT_EQ(bitmapPixels(h, 4, 4), before) << "the caller's bitmap is unchanged";
  DeleteObject(h);
}

TEST(PalBmpDraw, SizesTransparencyAndRasterOperations) {
  HBITMAP h = cornerBitmap();
  struct Case {
    const char* what;
    int width, height;
    DWORD rop;
    bool transparent;
    std::uint32_t corner, white, extent;  // at (0,0), (1,1) of the image, and at (5,5)
  } cases[] = {
      {"own size, copy", 4, 4, 0, false, 0xFF00FF, 0xFFFFFF, 0x5A5A5A},
      {"zero size, copy", 0, 0, SRCCOPY, false, 0xFF00FF, 0xFFFFFF, 0x5A5A5A},
      {"own size, transparent", 4, 4, 0, true, 0x0000C8, 0xFFFFFF, 0x5A5A5A},
      {"own size, AND", 4, 4, SRCAND, false, 0x5A005A, 0x5A5A5A, 0x5A5A5A},
      {"own size, transparent AND", 4, 4, SRCAND, true, 0x000048, 0x5A5A5A, 0x5A5A5A},
      // Stretched: SRCCOPY whatever the rop, no transparency.
      {"stretched twice", 8, 8, SRCAND, true, 0xFF00FF, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(14, 14, kGrey);
    palBmpDraw(canvas, h, c.width, c.height, c.rop, c.transparent, kB);
    const int scale = c.width == 8 ? 2 : 1;
    EXPECT_EQ(canvas.at(3, 2), c.corner);
    EXPECT_EQ(canvas.at(3 + scale, 2 + scale), c.white);
    EXPECT_EQ(canvas.at(3 + 5, 2 + 5), c.extent);
    EXPECT_EQ(canvas.at(2, 1), 0x5A5A5Au);  // outside
  }
  // Nothing for no DC or no bitmap.
  native("PALBMPDRAW", {0, 0, 0, itemOf(h), 0, 0, 0, 0, false, 0});
  DibCanvas canvas(6, 6, kGrey);
  native("PALBMPDRAW", {itemOf(canvas.dc()), 0, 0, 0, 0, 0, 0, 0, false, 0});
  EXPECT_EQ(canvas.at(0, 0), 0x5A5A5Au);
  DeleteObject(h);
}

TEST(TransBmp, TransparentPixelsLeaveTheTargetWhateverItsColours) {
  HBITMAP h = cornerBitmap();
  for (bool coloured : {false, true}) {
    SCOPED_TRACE(coloured ? "red text on blue" : "black text on white");
    DibCanvas canvas(12, 12, kGrey);
    if (coloured) {
      SetTextColor(canvas.dc(), RGB(255, 0, 0));
      SetBkColor(canvas.dc(), RGB(0, 0, 255));
    }
    native("TRANSBMP", {itemOf(h), 4, 4, std::int64_t(kMagenta), itemOf(canvas.dc()), 1, 1, 8, 8});
    EXPECT_EQ(canvas.at(1, 1), 0x5A5A5Au);  // magenta, stretched: the target shows
    EXPECT_EQ(canvas.at(2, 2), 0x5A5A5Au);
    EXPECT_EQ(canvas.at(1 + 7, 1 + 7), 0x5A5A5Au);  // the other magenta corner
    EXPECT_EQ(canvas.at(1 + 2, 1 + 2), 0xFFFFFFu);  // white
    EXPECT_EQ(canvas.at(1 + 4, 1 + 2), cz::test::rgbOf(kA));
    if (coloured) {
      EXPECT_EQ(GetTextColor(canvas.dc()), RGB(255, 0, 0)) << "restored";
    }
  }
  DeleteObject(h);
}

}  // namespace
