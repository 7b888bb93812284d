// TSay through real windows: place, size and text; one formatting rule for
// New, Refresh and VarPut, through pictures; widening to a longer text; the
// mouse taken on request; a transparent say over its parent's bitmap brush.
#include <gtest/gtest.h>

#include <string>

#include "control_images.h"
#include "control_support.h"
#include "corvane/brush.h"
#include "corvane/say.h"
#include "gui_test.h"
#include "item_binding.h"
#include "test_files.h"

using namespace ctltest;
using cz::test::captureClient;
using cz::test::pumpUntil;
using cz::test::rgbOf;
using S = TSayData;

namespace {

std::string textOf(const Item& ctl) {
  char text[256] = {};
  GetWindowTextA(hwndOf(ctl), text, sizeof text);
  return text;
}

// 12.5 as the xBase literal: one decimal.
Item twelveAndAHalf() { return Item::number(12.5, 10, 1); }

Item constant(Item value) {
  return block(with(value), [](Item& v) { return v; });
}

TEST(SayNew, ShowsTheBlocksValueAtTextRowAndColumn) {
  Item parent = newParent();
  Item say = TSay::New({.nRow = 1, .nCol = 2, .bText = constant(twelveAndAHalf()), .oWnd = parent});
  EXPECT_EQ(say[W::nTop].ni(), 17);
  EXPECT_EQ(say[W::nLeft].ni(), 12);
  HWND hwnd = hwndOf(say);
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "STATIC");
  RECT r = rectInParent(hwnd);
  EXPECT_EQ(r.top, 17);
  EXPECT_EQ(r.left, 12);
  EXPECT_EQ(r.bottom - r.top, 15);
  EXPECT_EQ(textOf(say), "12.5");
  EXPECT_EQ(say[W::cCaption].str(), "12.5");
  EXPECT_TRUE(parent[W::aControls][1].sameAs(say));
  EXPECT_FALSE(say[S::l3D].log());

  say.send("VarPut"_m, 5);
  EXPECT_EQ(textOf(say), "12.5") << "nothing shows before Refresh";
  say.send("Refresh"_m);
  EXPECT_EQ(textOf(say), "5");

  Item framed = TSay::New({.nRow = 3,
                           .nCol = 2,
                           .bText = constant("x"),
                           .oWnd = parent,
                           .lCentered = true,
                           .lBorder = true});
  long style = GetWindowLongA(hwndOf(framed), GWL_STYLE);
  EXPECT_TRUE(style & WS_BORDER);
  EXPECT_EQ(style & 0x1F, SS_CENTER);
  Item raised = TSay::New({.bText = constant("x"), .oWnd = newLaterHost(), .lRaised = true});
  EXPECT_EQ(raised[W::nStyle].nl() & 0x1F, 6);
  EXPECT_TRUE(raised[S::l3D].log());
  raised[W::oBrush].send("End"_m);  // a say never bound holds its brush
}

// The same rule in New, Refresh and VarPut: the picture when it is not
// empty, else the display text.
TEST(SayText, OnePictureRuleInNewRefreshAndVarPut) {
  Item parent = newParent();
  struct Case {
    Item picture, value;
    const char* shown;
  } cases[] = {
      {Item(), twelveAndAHalf(), "12.5"},
      {Item(""), twelveAndAHalf(), "12.5"},
      {Item("999.99"), twelveAndAHalf(), " 12.50"},
      {Item("@!"), "abc", "ABC"},
      {Item(""), true, ".T."},
      {Item("@E 9,999.9"), Item::number(1234.5, 10, 1), "1.234,5"},
  };
  for (const Case& c : cases) {
    Var value(c.value);
    Item say = TSay::New({.nRow = 1,
                          .nCol = 1,
                          .bText = block(with(value), [](Item& v) { return v; }),
                          .oWnd = parent,
                          .cPicture = c.picture,
                          .nWidth = 120});
    EXPECT_EQ(textOf(say), c.shown) << "New";
    say.send("Refresh"_m);
    EXPECT_EQ(textOf(say), c.shown) << "Refresh";
    say.send("VarPut"_m, c.value);
    say.send("Refresh"_m);
    EXPECT_EQ(textOf(say), c.shown) << "VarPut";
  }
}

// A left-aligned say that adjusts grows to a longer text plus 20 pixels and
// never shrinks; a right-aligned one keeps its width.
TEST(SayText, ALeftSayThatAdjustsGrowsAndNeverShrinks) {
  Item parent = newParent();
  Item left =
      TSay::New({.nRow = 1, .nCol = 1, .bText = constant("ab"), .oWnd = parent, .lAdjust = true});
  Item right = TSay::New({.nRow = 3,
                          .nCol = 1,
                          .bText = constant("ab"),
                          .oWnd = parent,
                          .lRight = true,
                          .lAdjust = true});
  int narrow = rectInParent(hwndOf(left)).right - rectInParent(hwndOf(left)).left;
  const char* longer = "a very much longer text";
  left.send("SetText"_m, longer);
  right.send("SetText"_m, longer);
  HDC dc = GetDC(hwndOf(left));
  HGDIOBJ old = SelectObject(dc, HFONT(SendMessageA(hwndOf(left), WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, longer, int(strlen(longer)), &extent);
  SelectObject(dc, old);
  ReleaseDC(hwndOf(left), dc);
  RECT grown = rectInParent(hwndOf(left));
  EXPECT_GT(grown.right - grown.left, narrow);
  EXPECT_NEAR(grown.right - grown.left, extent.cx + 20, 2);
  EXPECT_EQ(textOf(left), longer);
  RECT kept = rectInParent(hwndOf(right));
  EXPECT_EQ(kept.right - kept.left, narrow);
  EXPECT_EQ(textOf(right), longer);

  left.send("SetText"_m, "x");
  RECT after = rectInParent(hwndOf(left));
  EXPECT_EQ(after.right - after.left, grown.right - grown.left) << "never shrinks";
}

// With lWantClick the say takes the press; without it the parent does.
TEST(SayMouse, ASayTakesTheMouseOnlyWhenItWantsClicks) {
  Item parent = newParent();
  Var parentClicks(0), sayClicks(0);
  auto count = [](const Var& n) { return block(with(n), [](Item& n) { n = n + Item(1); }); };
  parent[W::bLClicked] = count(parentClicks);
  Item say = TSay::New({.nRow = 20,
                        .nCol = 20,
                        .bText = constant("click me"),
                        .oWnd = parent,
                        .lPixel = true,
                        .nWidth = 80,
                        .nHeight = 20});
  say[W::bLClicked] = count(sayClicks);
  clickAt(centreOf(hwndOf(say)));
  pumpUntil([&] { return (*parentClicks).ni() > 0; }, 2000);
  EXPECT_EQ((*parentClicks).ni(), 1);
  EXPECT_EQ((*sayClicks).ni(), 0);
  say[S::lWantClick] = true;
  clickAt(centreOf(hwndOf(say)));
  pumpUntil([&] { return (*sayClicks).ni() > 0; }, 2000);
  EXPECT_EQ((*sayClicks).ni(), 1);
  EXPECT_EQ((*parentClicks).ni(), 1);
}

// Classic look: a transparent say shows its parent's bitmap brush around
// its text, an opaque one its own background.
TEST(SayPaint, ATransparentSayShowsTheParentsBitmapBrush) {
  cz::test::Scratch dir("say_brush");
  writeBmp(dir.path("green.bmp"), 8, 8, 24, [](int, int) { return 0x0000C000u; });
  Item parent = newParent();
  Item green = TBrush::New({.cBmpFile = dir.path("green.bmp")});
  parent.send("SetBrush"_m, green);
  green.send("End"_m);
  Item clear = TSay::New({.nRow = 10,
                          .nCol = 10,
                          .bText = constant("I"),
                          .oWnd = parent,
                          .lPixel = true,
                          .nWidth = 60,
                          .nHeight = 20,
                          .lTransparent = true});
  Item opaque = TSay::New({.nRow = 40,
                           .nCol = 10,
                           .bText = constant("I"),
                           .oWnd = parent,
                           .lPixel = true,
                           .nClrBack = std::int64_t(RGB(0, 0, 200)),
                           .nWidth = 60,
                           .nHeight = 20});
  InvalidateRect(hwndOf(parent), nullptr, TRUE);
  UpdateWindow(hwndOf(parent));
  settle();
  auto shot = captureClient(hwndOf(parent));
  EXPECT_EQ(shot.at(5, 5), 0x00C000u) << "the parent's brush";
  EXPECT_EQ(shot.at(10 + 50, 10 + 10), 0x00C000u) << "through the transparent say";
  EXPECT_EQ(shot.at(10 + 50, 40 + 10), 0x0000C8u) << "the opaque say's own colour";
}

// Bound to an item: the caption from the block becomes the item's text; an
// item bound without a block gives its text to the say.
TEST(SayBinding, ABoundSayTakesOrGivesItsText) {
  Item parent = newParent();
  Item host = newLaterHost();
  Item shown = TSay::ReDefine({.nId = 601, .bText = constant(42), .oWnd = host});
  Item read = TSay::ReDefine({.nId = 602, .oWnd = host});
  bindToItem(shown, parent, "STATIC", 0, "old");
  bindToItem(read, parent, "STATIC", 0, "from the item", {10, 50, 110, 70});
  EXPECT_EQ(textOf(shown), "42");
  EXPECT_EQ(read[W::cCaption].str(), "from the item");
  EXPECT_EQ(shown[W::nClrText].nl(), long(RGB(1, 2, 3))) << "the parent's text colour";
}

}  // namespace
