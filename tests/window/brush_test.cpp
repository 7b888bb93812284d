// TBrush against real GDI brushes: sharing by description, stock brushes,
// hatches, brushes that own a bitmap, the end of the last holder, the cache
// of brushes that share a stock handle, and the generated source.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "corvane/brush.h"
#include "corvane/runtime.h"
#include "graphics_support.h"

using namespace cz;
using B = TBrushData;

namespace {

HBRUSH hbrushOf(const Item& brush) { return graphics::handleOf<HBRUSH>(brush[B::hBrush]); }

// The struct starts zeroed, so a handle that GetObjectA can't read comes back with style 0 and
// colour 0. BS_SOLID is 0 too: for a solid brush it takes the colour or the object type to show
// that the handle was real.
LOGBRUSH logBrushOf(HBRUSH h) {
  LOGBRUSH lb{};
  GetObjectA(h, sizeof lb, &lb);
  return lb;
}

TEST(BrushCache, SameColourSharesOneBrushUntilTheLastEnd) {
  Item first = TBrush::New({.nRGBColor = 0x3366CC});
  HBRUSH h = hbrushOf(first);
  ASSERT_EQ(GetObjectType(h), OBJ_BRUSH);
  LOGBRUSH lb = logBrushOf(h);
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, 0x3366CCu);
  EXPECT_FALSE(first[B::lSystem].log());
  EXPECT_EQ(first[B::nCount].ni(), 1);

  Item second = TBrush::New({.nRGBColor = 0x3366CC});
  EXPECT_TRUE(second.sameAs(first));
  EXPECT_EQ(first[B::nCount].ni(), 2);
  // Another description is another brush.
  Item other = TBrush::New({.nRGBColor = 0x3366CD});
  EXPECT_FALSE(other.sameAs(first));

  // first and second are one object with a count of 2. This End takes it to 1 and the GDI brush
  // lives; the Release below takes it to 0 and deletes the brush.
  first.send("End"_m);
  EXPECT_EQ(GetObjectType(h), OBJ_BRUSH);
  first.send("Release"_m);
  EXPECT_EQ(GetObjectType(h), 0u) << "deleted at the last end";
  EXPECT_EQ(first[B::hBrush].ni(), 0);
  Item third = TBrush::New({.nRGBColor = 0x3366CC});
  EXPECT_FALSE(third.sameAs(first)) << "an ended brush left the cache";
  third.send("End"_m);
  other.send("End"_m);
}

TEST(BrushStock, FiveColoursAndNullAreStockBrushesNeverDeleted) {
  struct Case {
    Item style;
    Item colour;
    int stock;
  };
  // The colours are decimal: 16777215 is 0xFFFFFF, 12632256 is 0xC0C0C0, 8421504 is 0x808080 and
  // 4210752 is 0x404040. The last row gives a style and a colour together: the NULL style wins and
  // 255 makes no red brush.
  const Case cases[] = {
      {Item(), 16777215, WHITE_BRUSH},  {Item(), 0, BLACK_BRUSH},
      {Item(), 12632256, LTGRAY_BRUSH}, {Item(), 8421504, GRAY_BRUSH},
      {Item(), 4210752, DKGRAY_BRUSH},  {"NULL", Item(), NULL_BRUSH},
      {"NULL", 255, NULL_BRUSH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    Item brush = TBrush::New({.cStyle = c.style, .nRGBColor = c.colour});
    EXPECT_EQ(hbrushOf(brush), GetStockObject(c.stock));
    EXPECT_TRUE(brush[B::lSystem].log());
    brush.send("End"_m);
    EXPECT_EQ(GetObjectType(GetStockObject(c.stock)), OBJ_BRUSH);
  }
}

// Two descriptions can stand for one stock handle: ending one leaves the
// other in the cache.
TEST(BrushStock, EndingOneOfTwoBrushesOnOneHandleKeepsTheOtherCached) {
  Item plain = TBrush::New({.cStyle = "NULL"});
  Item red = TBrush::New({.cStyle = "NULL", .nRGBColor = 255});
  ASSERT_FALSE(red.sameAs(plain));
  ASSERT_EQ(hbrushOf(red), hbrushOf(plain));
  // The colour has no effect on a null brush but still counts in the description, hence two
  // objects on one handle. A removal that went by the handle alone could drop plain in place of
  // red, and again would then be a new object with a count of 1.
  red.send("End"_m);
  Item again = TBrush::New({.cStyle = "NULL"});
  EXPECT_TRUE(again.sameAs(plain));
  EXPECT_EQ(plain[B::nCount].ni(), 2);
  EXPECT_EQ(hbrushOf(plain), GetStockObject(NULL_BRUSH));
  Item redAgain = TBrush::New({.cStyle = "NULL", .nRGBColor = 255});
  EXPECT_FALSE(redAgain.sameAs(red)) << "the ended one is no longer cached";
  // plain is listed twice because again is the same object and added a second holder; red has had
  // its End.
  for (const Item& b : {plain, plain, redAgain}) b.send("End"_m);
}

TEST(BrushHatch, HatchNamesAndTheirPrefixes) {
  struct Case {
    const char* style;
    int hatch;
  };
  const Case cases[] = {{"HORIZONTAL", HS_HORIZONTAL}, {"VERTICAL", HS_VERTICAL},
                        {"FDIAGONAL", HS_FDIAGONAL},   {"BDIAGONAL", HS_BDIAGONAL},
                        {"CROSS", HS_CROSS},           {"DIAGCROSS", HS_DIAGCROSS},
                        {"DIAG", HS_DIAGCROSS},        {"VERT", HS_VERTICAL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Item brush = TBrush::New({.cStyle = c.style, .nRGBColor = 255});
    LOGBRUSH lb = logBrushOf(hbrushOf(brush));
    // HS_HORIZONTAL is 0, the value lbHatch has in a zeroed LOGBRUSH, so for that row it is the
    // style that proves the hatch.
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, ULONG_PTR(c.hatch));
    EXPECT_EQ(lb.lbColor, 255u);
    EXPECT_FALSE(brush[B::lSystem].log());
    brush.send("End"_m);
  }
}

TEST(BrushBitmap, ABrushMadeFromABitmapOwnsIt) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  Item handle = graphics::itemOf(bmp);
  Item brush = TBrush::New({.hBitmap = handle});
  // The handle as decimal text takes the place of a file name in cBmpFile, and a New with the same
  // handle finds this brush again.
  EXPECT_EQ(brush[B::cBmpFile].str(), std::to_string(handle.i64()));
  EXPECT_EQ(brush[B::hBitmap].i64(), handle.i64());
  EXPECT_EQ(logBrushOf(hbrushOf(brush)).lbStyle, BS_PATTERN);
  Item shared = TBrush::New({.hBitmap = handle});
  EXPECT_TRUE(shared.sameAs(brush));
  // h is read before the Ends, since an ended brush holds 0 in hBrush. The first End leaves one
  // holder and the bitmap stays; the second deletes brush and bitmap, so the test must not delete
  // bmp itself.
  HBRUSH h = hbrushOf(brush);
  brush.send("End"_m);
  EXPECT_EQ(GetObjectType(bmp), OBJ_BITMAP);
  brush.send("End"_m);
  EXPECT_EQ(GetObjectType(h), 0u);
  EXPECT_EQ(GetObjectType(bmp), 0u) << "the brush deleted its bitmap";
  EXPECT_EQ(brush[B::hBitmap].ni(), 0);
}

TEST(BrushNone, DescriptionsWithoutABrushAreStillCachedAndCounted) {
  struct Case {
    TBrushNew args;
  };
  const Case cases[] = {
      {{"NO SUCH STYLE", Item(), "no such file.bmp"}},
      {{Item(), Item(), "no such file.bmp"}},
      {{}},
  };
  for (const Case& c : cases) {
    // An unknown style, a missing file and an empty description raise no error: New gives an
    // object with hBrush 0 that is shared and counted.
    Item brush = TBrush::New(c.args);
    EXPECT_EQ(brush[B::hBrush].ni(), 0);
    EXPECT_EQ(brush[B::nCount].ni(), 1);
    Item again = TBrush::New(c.args);
    EXPECT_TRUE(again.sameAs(brush));
    EXPECT_EQ(brush[B::nCount].ni(), 2);
    brush.send("End"_m);
    brush.send("End"_m);
    // Two Ends match the two holders, so the object has left the cache although it had no handle
    // to delete, and this New builds another.
    EXPECT_FALSE(TBrush::New(c.args).sameAs(brush));
  }
}

TEST(BrushSource, StyleColourFileAndResourceClauses) {
  Item cross = TBrush::New({.cStyle = "CROSS", .nRGBColor = 255});
  EXPECT_EQ(cross.send("cGenPRG"_m, "oB").str(),
            "DEFINE BRUSH oB STYLE 'CROSS' COLOR " + call("CCLRTOCODE"_f, 255).str());
  Item black = TBrush::New({.nRGBColor = 0});
  EXPECT_EQ(black.send("cGenPRG"_m).str(), "DEFINE BRUSH oBrush COLOR CLR_BLACK");
  Item filed = TBrush::New({.cBmpFile = "no such file.bmp", .cBmpRes = "RES"});
  EXPECT_EQ(filed.send("cGenPRG"_m).str(), "DEFINE BRUSH oBrush FILE 'no such file.bmp'");
  // Made by instance, not by New, with its field set by hand, so it is left out of the closing
  // Ends.
  Item resource = TBrushClass().instance();
  resource[B::cBmpRes] = "RES";
  EXPECT_EQ(resource.send("cGenPRG"_m, "o").str(), "DEFINE BRUSH o RESOURCE 'RES'");
  for (const Item& b : {cross, black, filed}) b.send("End"_m);
}

TEST(BrushNatives, CreatedBrushesAreRealAndTrackedUntilDeleted) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  const Item brushes[] = {call("CREATESOLIDBRUSH"_f, 0x0000FF),
                          call("CREATEHATCHBRUSH"_f, HS_BDIAGONAL, 0x00FF00),
                          call("CREATEPATTERNBRUSH"_f, graphics::itemOf(bmp))};
  using graphics::handleOf;
  EXPECT_EQ(logBrushOf(handleOf<HBRUSH>(brushes[0])).lbColor, 0x0000FFu);
  EXPECT_EQ(logBrushOf(handleOf<HBRUSH>(brushes[1])).lbHatch, ULONG_PTR(HS_BDIAGONAL));
  EXPECT_EQ(logBrushOf(handleOf<HBRUSH>(brushes[2])).lbStyle, BS_PATTERN);
  std::string alive = graphics::trackerListing();
  for (const Item& b : brushes) EXPECT_TRUE(graphics::listed(alive, "BRUSH", b)) << alive;
  for (const Item& b : brushes) EXPECT_TRUE(call("DELETEOBJECT"_f, b).log());
  std::string after = graphics::trackerListing();
  for (const Item& b : brushes) EXPECT_FALSE(graphics::listed(after, "BRUSH", b)) << after;
  // GDI does not delete a pattern brush's bitmap along with the brush; at this level the caller
  // keeps it, unlike with a TBrush made from hBitmap.
  EXPECT_EQ(GetObjectType(bmp), OBJ_BITMAP) << "the bitmap stays the caller's";
  DeleteObject(bmp);
}

}  // namespace
