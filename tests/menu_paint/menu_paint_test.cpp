// Owner-drawn menu painting through the real platform: items painted into a
// DIB section DC from a DRAWITEMSTRUCT and read back as pixels, the
// accessors on real menus, and real owner-drawn popups whose WM_MEASUREITEM
// and WM_DRAWITEM go to the painters.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "call_cases.h"
#include "gui_test.h"

using namespace cz;
using cz::test::captureClient;
using cz::test::captureDC;
using cz::test::DibCanvas;
using cz::test::Pixels;
using cz::test::pointerItem;
using cz::test::pumpPending;
using cz::test::rgbOf;

namespace {

// The canvas starts in this colour, which the painters are not expected to use, so a pixel that is
// still magenta was not painted.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Turns a system colour into the form in which Pixels gives its values, 0xRRGGBB. A COLORREF keeps
// red in its lowest byte, so the two must not be compared directly.
uint32_t sys(int index) { return rgbOf(GetSysColor(index)); }

// A bitmap compatible with the canvas: green (its transparent colour, at
// pixel 0,0) with a black square at (2..4, 2..4).
class TestBitmap {
 public:
  explicit TestBitmap(const DibCanvas& canvas, int size = 8) {
    // The bitmap is made from the canvas's DC because a new memory DC holds a monochrome bitmap,
    // and one made compatible with that would have no colours.
    bitmap_ = CreateCompatibleBitmap(canvas.dc(), size, size);
    HDC dc = CreateCompatibleDC(canvas.dc());
    HGDIOBJ old = SelectObject(dc, bitmap_);
    // FillRect leaves out the right and bottom edges, so {2, 2, 5, 5} covers pixels 2 to 4. Drawn
    // with its corner at (1, 1), the square therefore appears at 3 to 5, a sum that the pixel
    // checks below use again and again.
    RECT all{0, 0, size, size}, square{2, 2, 5, 5};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(dc, &all, green);
    FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(green);
    // A bitmap can be selected into only one DC at a time. It has to be released here before a
    // painter can select it into a DC of its own.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ~TestBitmap() { DeleteObject(bitmap_); }
  // The object owns its GDI handle; a copy would delete the same bitmap a second time.
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// For menu items Windows passes the menu's handle in hwndItem, hence the cast. The structure only
// borrows the canvas's DC, so the canvas must outlive it.
DRAWITEMSTRUCT drawStruct(const DibCanvas& canvas, RECT r, UINT state, UINT action = ODA_DRAWENTIRE,
                          HMENU menu = nullptr, UINT id = 0) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = id;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = reinterpret_cast<HWND>(menu);
  dis.hDC = canvas.dc();
  dis.rcItem = r;
  return dis;
}

// Fixes the order of the painters' arguments in one place: structure, text, bar, bitmap, window. A
// null `bar` makes the item a popup item for MENUDRAW2007, and a null `bitmap` means no image. The
// result is the painter's own answer, which may be NIL.
Item paint(const char* painter, DRAWITEMSTRUCT& dis, const char* text, HBITMAP bitmap = nullptr,
           HMENU bar = nullptr, HWND wnd = nullptr) {
  return callByName(painter, std::vector<Item>{pointerItem(&dis), Item(text), pointerItem(bar),
                                               pointerItem(bitmap), pointerItem(wnd)});
}

// One item {0, 0, 100, 20} painted on a fresh 120 x 30 canvas, with or
// without the test bitmap; the canvas's pixels.
Pixels paintedItem(const char* painter, UINT state, const char* text, bool withBitmap = false) {
  // The canvas is 20 pixels wider and 10 higher than the item, so painting beyond the item would
  // show on the magenta margin. The test bitmap is made in either case but handed over only on
  // request.
  DibCanvas canvas(120, 30, kMagenta);
  TestBitmap bitmap(canvas);
  DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{0, 0, 100, 20}, state);
  EXPECT_TRUE(paint(painter, dis, text, withBitmap ? bitmap.get() : nullptr).log());
  return canvas.pixels();
}

// Whether the rectangle holds a pixel of the colour.
bool holds(const Pixels& p, RECT r, uint32_t colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (p.at(x, y) == colour) return true;
  return false;
}

// The rightmost column in the rectangle holding a pixel unlike `background`;
// -1 for none.
int rightmostInk(const Pixels& p, RECT r, uint32_t background) {
  for (int x = r.right - 1; x >= r.left; --x)
    for (int y = r.top; y < r.bottom; ++y)
      if (p.at(x, y) != background) return x;
  return -1;
}

const char* const kPainters[] = {"MENUDRAWITEM", "MENUDRAW2007"};

TEST(MenuPainters, TheActionDecidesWhetherAndWhatTheyAnswer) {
  struct Case {
    UINT action;
    int answer;  // 1 .T., 0 .F., -1 NIL
  };
  // The action is compared as a whole and not bit by bit: drawing and focus each have an answer of
  // their own, but the two combined give NIL, just like the values 8 and 0.
  const Case cases[] = {{ODA_DRAWENTIRE, 1},
                        {ODA_SELECT, 1},
                        {ODA_FOCUS, 0},
                        {8, -1},
                        {0, -1},
                        {ODA_DRAWENTIRE | ODA_FOCUS, -1}};
  for (const char* painter : kPainters)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(painter) + " action " + std::to_string(c.action));
      DibCanvas canvas(120, 30, kMagenta);
      DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{0, 0, 100, 20}, 0, c.action);
      Item answer = paint(painter, dis, "Open");
      if (c.answer < 0) {
        EXPECT_TRUE(answer.isNil());
      } else {
        ASSERT_TRUE(answer.isLogical());
        EXPECT_EQ(answer.log(), c.answer == 1);
      }
      // The pixel (98, 18) lies in the item's lower right corner, beyond the short prompt, so it
      // tells whether the background was painted. It must still be magenta after .F. as well as
      // after NIL.
      EXPECT_EQ(canvas.pixels().at(98, 18) != rgbOf(kMagenta), c.answer == 1);
    }
}

TEST(MenuPainters, AddressZeroAnswersNilUnread) {
  // Every function gets the same four arguments, though the accessors elsewhere in these tests
  // take only one. The address 0 comes first and must be noticed before anything is read through
  // it.
  for (const char* name :
       {"MENUDRAWITEM", "MENUDRAW2007", "MENUMEASUREITEM", "GETMEAITEM", "GETDRAWITEM",
        "GETDRAWMENU", "ISMENUITEM", "ISSEPARATOR", "ISMISEPARATOR", "MISTEXT"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(
        callByName(name, std::vector<Item>{Item(0), Item("Open"), Item(0), Item(0)}).isNil());
  }
}

// The classic image box and highlight, in the first column and in a second
// one: both placed from the item's left edge.
TEST(ClassicPainter, SelectedItemHighlightsRowOrBoxesItsImage) {
  for (int left : {0, 120}) {
    SCOPED_TRACE("left " + std::to_string(left));
    const int L = left, T = 4, R = left + 110, B = 24;
    for (bool withBitmap : {false, true}) {
      SCOPED_TRACE(withBitmap ? "with bitmap" : "without bitmap");
      DibCanvas canvas(260, 30, kMagenta);
      TestBitmap bitmap(canvas);
      DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{L, T, R, B}, ODS_SELECTED);
      ASSERT_TRUE(paint("MENUDRAWITEM", dis, "", withBitmap ? bitmap.get() : nullptr).log());
      Pixels p = canvas.pixels();
      // With an image the box takes columns L to L + 17, column L + 18 keeps the menu colour, and
      // the highlight is already there at L + 19. Without one the highlight covers the whole row,
      // so both these pixels hold in either case.
      EXPECT_EQ(p.at(L + 19, T + 10), sys(COLOR_HIGHLIGHT));
      EXPECT_EQ(p.at(R - 1, B - 1), sys(COLOR_HIGHLIGHT));
      if (withBitmap) {
        // A raised box round the image, the menu colour inside it and up to
        // the highlight.
        EXPECT_EQ(p.at(L, T + 12), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(p.at(L + 12, T), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(p.at(L + 17, T + 12), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(p.at(L + 12, B - 1), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(p.at(L + 14, T + 14), sys(COLOR_MENU));
        EXPECT_EQ(p.at(L + 18, T + 10), sys(COLOR_MENU));
        // The bitmap at (L + 1, T + 1), its corner colour transparent.
        EXPECT_EQ(p.at(L + 1, T + 1), sys(COLOR_MENU));
        // The bitmap's square begins 2 pixels in, so at (L + 1, T + 1) it covers offsets 3 to 5,
        // and offset 4 is its middle.
        EXPECT_EQ(p.at(L + 4, T + 4), 0u);
        EXPECT_FALSE(holds(p, RECT{L, T, R, B}, rgbOf(kGreen)));
      } else {
        EXPECT_EQ(p.at(L, T), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(p.at(L + 17, T + 12), sys(COLOR_HIGHLIGHT));
      }
      // Nothing outside the item, in particular not at x = 17 of the menu.
      EXPECT_EQ(p.at(L == 0 ? 130 : 17, T + 12), rgbOf(kMagenta));
      EXPECT_EQ(p.at(L + 10, T - 1), rgbOf(kMagenta));
    }
  }
}

TEST(ClassicPainter, CheckedItemShowsTheCheckMarkDitheredUnlessSelected) {
  // The dither can be recognised only if its two colours differ; under a colour scheme where they
  // are equal the checks below would prove nothing.
  ASSERT_NE(sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNFACE));
  const std::set<uint32_t> dither = {sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNFACE)};
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    Pixels p = paintedItem("MENUDRAWITEM", ODS_CHECKED | (selected ? ODS_SELECTED : 0), "");
    // The mark's transparent corner shows the dither or the menu colour.
    if (selected) {
      EXPECT_EQ(p.at(1, 1), sys(COLOR_MENU));
      EXPECT_EQ(p.at(2, 1), sys(COLOR_MENU));
    } else {
      // Each pair of neighbours must hold both colours, and the pixel below (1, 1) must differ
      // from it. Together these describe a chequered pattern; plain vertical stripes would pass
      // the first two checks but not the third.
      EXPECT_EQ((std::set<uint32_t>{p.at(1, 1), p.at(2, 1)}), dither);
      EXPECT_EQ((std::set<uint32_t>{p.at(1, 2), p.at(2, 2)}), dither);
      EXPECT_NE(p.at(1, 1), p.at(1, 2));
    }
    EXPECT_TRUE(holds(p, RECT{1, 1, 18, 19}, 0)) << "the mark itself";
    EXPECT_EQ(p.at(0, 0), sys(COLOR_MENU));
  }
}

// A disabled item is painted and then engraved: every pixel neither face
// nor highlight colour becomes shadow with a highlight copy right and down.
TEST(ClassicPainter, GrayedItemIsEmbossedTextAndImageTogether) {
  ASSERT_TRUE(sys(COLOR_MENU) == sys(COLOR_BTNFACE) || sys(COLOR_MENU) == sys(COLOR_BTNHIGHLIGHT))
      << "the menu's own colour is left alone only when it is face or highlight";
  Pixels p = paintedItem("MENUDRAWITEM", ODS_GRAYED, "Wx", true);
  // The black square of the bitmap lay at (3..5, 3..5).
  EXPECT_EQ(p.at(3, 3), sys(COLOR_BTNSHADOW));
  EXPECT_EQ(p.at(5, 5), sys(COLOR_BTNSHADOW));
  EXPECT_EQ(p.at(6, 6), sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(p.at(6, 4), sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(p.at(4, 6), sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(p.at(6, 3), sys(COLOR_MENU));
  EXPECT_EQ(p.at(2, 2), sys(COLOR_MENU));
  // The text too: shadow ink, no black left.
  const RECT text{21, 0, 100, 20};
  EXPECT_TRUE(holds(p, text, sys(COLOR_BTNSHADOW)));
  EXPECT_TRUE(holds(p, text, sys(COLOR_BTNHIGHLIGHT)));
  EXPECT_FALSE(holds(p, RECT{0, 0, 100, 20}, 0));
}

// "&Open..." TAB "Ctrl+O": the left part with its mnemonic at the text's
// left edge, the shortcut right-aligned 21 pixels before the right edge.
TEST(MenuPainters, TabSplitsPromptAndShortcutInBothLooks) {
  struct Case {
    const char* painter;
    int textLeft;
    COLORREF background;
  };
  // The text begins at 21 in the classic look and at 33 in the 2007 one, counted from the item's
  // left edge. The backgrounds differ too, and the reference drawing below needs both values.
  const Case cases[] = {{"MENUDRAWITEM", 21, GetSysColor(COLOR_MENU)},
                        {"MENUDRAW2007", 33, RGB(0xFA, 0xFA, 0xFA)}};
  const int L = 10, T = 2, R = 190, B = 22;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.painter);
    DibCanvas canvas(200, 30, kMagenta);
    DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{L, T, R, B}, 0);
    ASSERT_TRUE(paint(c.painter, dis, "&Open...\tCtrl+O").log());

    // The expected picture is drawn by DrawText itself on a canvas already filled with the
    // background, so the comparison holds for whatever font and system colours are in use. Only
    // columns from the text's left edge on are compared, since the image band is not drawn here.
    DibCanvas expected(200, 30, c.background);
    RECT left{L + c.textLeft, T + 2, R - 21, B}, right = left;
    DrawTextA(expected.dc(), "&Open...", -1, &left, 0);
    DrawTextA(expected.dc(), "Ctrl+O", -1, &right, DT_RIGHT);

    Pixels got = canvas.pixels(), want = expected.pixels();
    int differing = 0;
    for (int y = T; y < B; ++y)
      for (int x = L + c.textLeft; x < R; ++x) differing += got.at(x, y) != want.at(x, y);
    EXPECT_EQ(differing, 0);
    const uint32_t back = rgbOf(c.background);
    // The search starts 60 pixels into the text, past the prompt, so what it finds is ink of the
    // shortcut. With R = 190 its right edge is 169, and the last ink must lie in columns 166 to
    // 168; the slack allows for blank space beside the last letter.
    const int ink = rightmostInk(got, RECT{L + c.textLeft + 60, T, R, B}, back);
    EXPECT_GE(ink, R - 21 - 3);
    EXPECT_LT(ink, R - 21);
    EXPECT_FALSE(holds(got, RECT{L + c.textLeft, T, R, B}, rgbOf(kMagenta)));
  }
}

TEST(Painter2007, PopupItemHasImageBandEdgeAndTextArea) {
  Pixels p = paintedItem("MENUDRAW2007", 0, "Open");
  // Counted from the item's left edge, the image band fills columns 0 to 23, the edge line is
  // column 24 and the text area starts at 25. The text itself begins only at 33, so no black may
  // appear before that.
  EXPECT_EQ(p.at(0, 0), 0xE9EEEEu);
  EXPECT_EQ(p.at(23, 19), 0xE9EEEEu);
  EXPECT_EQ(p.at(24, 10), 0xC5C5C5u);
  EXPECT_EQ(p.at(25, 19), 0xFAFAFAu);
  EXPECT_EQ(p.at(99, 0), 0xFAFAFAu);
  EXPECT_TRUE(holds(p, RECT{33, 2, 99, 20}, 0)) << "the text in the DC's colour";
  EXPECT_FALSE(holds(p, RECT{0, 0, 32, 20}, 0));
  EXPECT_EQ(p.at(100, 10), rgbOf(kMagenta));
}

TEST(Painter2007, SelectedItemGetsGradientsAndFrameUnlessGrayed) {
  for (bool grayed : {false, true}) {
    SCOPED_TRACE(grayed ? "grayed" : "enabled");
    Pixels p = paintedItem("MENUDRAW2007", ODS_SELECTED | (grayed ? ODS_GRAYED : 0), "Open");
    if (grayed) {
      // No background at all; the text in light grey.
      EXPECT_EQ(p.at(5, 1), rgbOf(kMagenta));
      EXPECT_EQ(p.at(98, 18), rgbOf(kMagenta));
      EXPECT_TRUE(holds(p, RECT{33, 2, 99, 20}, 0xC0C0C0));
      EXPECT_FALSE(holds(p, RECT{0, 0, 100, 20}, 0));
      continue;
    }
    // Frame on {0, 0, 99, 19}.
    for (auto [x, y] : {std::pair{0, 10}, {99, 10}, {50, 0}, {50, 19}, {99, 19}})
      EXPECT_EQ(p.at(x, y), 0xDDCF9Bu) << x << "," << y;
    // Upper gradient over lines 0..10 (ten steps): line 1 is one 8.8 step
    // in; the lower one starts at line 11 with its own first colour.
    EXPECT_EQ(p.at(5, 1), 0xFFFDF3u);
    EXPECT_EQ(p.at(5, 11), 0xFFD754u);
    EXPECT_EQ(p.at(100, 10), rgbOf(kMagenta));
    EXPECT_TRUE(holds(p, RECT{33, 2, 99, 19}, 0));
  }
}

TEST(Painter2007, EmptyPromptIsASeparatorLineOnlyInPopupsAndNotForBitmapItems) {
  HMENU menu = CreatePopupMenu();
  DibCanvas canvas(120, 30, kMagenta);
  TestBitmap image(canvas);
  // A bitmap item has no text either, so an empty prompt alone cannot mark a separator. The
  // painter has to tell them apart by the menu and the id, which is why this test passes a real
  // menu in the structure.
  AppendMenuA(menu, MF_BITMAP, 7, reinterpret_cast<LPCSTR>(image.get()));
  AppendMenuA(menu, MF_SEPARATOR, 8, nullptr);
  struct Case {
    const char* what;
    HMENU bar;
    UINT id;
    bool line;
  };
  // The item is 10 high, so its line lies at y = 5, from column 33 to 99. The third case has the
  // same separator id as the first and differs only in passing `menu` as the bar, which must
  // suppress the line.
  const Case cases[] = {{"popup separator", nullptr, 8, true},
                        {"bitmap item", nullptr, 7, false},
                        {"bar item", menu, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one canvas, so it is cleared each time; a line left by the first case would
    // otherwise make the other two fail.
    canvas.fill(RECT{0, 0, 120, 30}, kMagenta);
    DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{0, 0, 100, 10}, 0, ODA_DRAWENTIRE, menu, c.id);
    // A pixel right of the bar item that already has the bar's colour keeps
    // the bar from widening.
    canvas.fill(RECT{102, 0, 103, 1}, RGB(255, 255, 255));
    ASSERT_TRUE(paint("MENUDRAW2007", dis, "", nullptr, c.bar).log());
    Pixels p = canvas.pixels();
    const uint32_t line = 0xC5C5C5;
    EXPECT_EQ(p.at(33, 5) == line && p.at(99, 5) == line, c.line);
    if (c.line) {
      EXPECT_EQ(p.at(32, 5), 0xFAFAFAu);
      EXPECT_EQ(p.at(33, 4), 0xFAFAFAu);
      EXPECT_EQ(p.at(33, 6), 0xFAFAFAu);
    } else {
      EXPECT_FALSE(holds(p, RECT{33, 5, 100, 6}, line));
    }
  }
  DestroyMenu(menu);
}

// GetVersionEx gives the version the process is told, which on newer systems depends on the
// program's manifest. The test needs just that number, not the real one, because the expected
// pixels change with it.
bool reportsVersion6() {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  return GetVersionExA(&v) && v.dwMajorVersion == 6;
}

// The bar's items paint its background; the last one, whose right neighbour
// is not yet bar-coloured, carries it to the client width + 3 (+ 5 more on
// Windows 6).
TEST(Painter2007, LastBarItemExtendsTheBarToTheWindowEdge) {
  HWND wnd =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(wnd);
  RECT client{};
  GetClientRect(wnd, &client);
  HMENU bar = CreateMenu();
  // With a client width of 200 the bar must end at column 203, or at 208 when version 6 is
  // reported. The canvas is 300 wide and so leaves magenta beyond either end.
  const int extended = client.right + 3 + (reportsVersion6() ? 5 : 0);
  for (bool neighbourPainted : {false, true}) {
    SCOPED_TRACE(neighbourPainted ? "neighbour already bar-coloured" : "last item");
    DibCanvas canvas(300, 30, kMagenta);
    if (neighbourPainted) canvas.fill(RECT{62, 0, 63, 1}, RGB(255, 255, 255));
    DRAWITEMSTRUCT dis = drawStruct(canvas, RECT{0, 0, 60, 19}, 0, ODA_DRAWENTIRE, bar);
    ASSERT_TRUE(paint("MENUDRAW2007", dis, "File", nullptr, bar, wnd).log());
    Pixels p = canvas.pixels();
    const int end = neighbourPainted ? 60 : extended;
    EXPECT_EQ(p.at(end - 1, 0), 0xFEFEFFu);
    // The bar's gradient runs from top to bottom, so a line has one colour along its whole length
    // and the extended part must match column 1.
    EXPECT_EQ(p.at(end - 1, 12), p.at(1, 12));
    EXPECT_EQ(p.at(end - 1, 18), 0xB6BCCCu);
    EXPECT_EQ(p.at(end - 1, 19), reportsVersion6() ? 0xF0F0F0u : 0xFFFFFFu);
    EXPECT_EQ(p.at(end, 5), rgbOf(kMagenta));
    EXPECT_EQ(p.at(end, 19), rgbOf(kMagenta));
    // The bar text is centred in the item's own width: ink on both sides of
    // the middle, none near the edges (each row against its own gradient).
    std::vector<int> inkColumns;
    // Column 59 serves as the pure background for each line, so a pixel that differs from it is
    // ink. The break keeps a column from being listed twice, and the columns come out in rising
    // order, so front and back are the outer edges of the text.
    for (int x = 0; x < 59; ++x)
      for (int y = 2; y < 17; ++y)
        if (p.at(x, y) != p.at(59, y)) {
          inkColumns.push_back(x);
          break;
        }
    ASSERT_FALSE(inkColumns.empty());
    EXPECT_GT(inkColumns.front(), 8);
    EXPECT_LT(inkColumns.front(), 30);
    EXPECT_GT(inkColumns.back(), 30);
    EXPECT_LT(inkColumns.back(), 52);
  }
  DestroyMenu(bar);
  DestroyWindow(wnd);
}

// The 2007 check mark at (L + 1, T) and where an item's bitmap goes.
TEST(Painter2007, CheckMarkAndBitmapPlaces) {
  struct Case {
    const char* what;
    UINT state;
    bool checkMark;
    int x, y;  // where the bitmap's black square begins
  };
  // The bitmap goes to (4, 2) in a plain item and to (1, 1) in a checked one. Its square begins 2
  // pixels further in, giving (6, 4) and (3, 3). The checks then look at its first and last pixel
  // and at the one diagonally beyond.
  const Case cases[] = {{"plain with bitmap", 0, false, 4 + 2, 2 + 2},
                        {"checked", ODS_CHECKED, true, 1 + 2, 1 + 2},
                        {"checked and selected", ODS_CHECKED | ODS_SELECTED, true, 1 + 2, 1 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels p = paintedItem("MENUDRAW2007", c.state, "Open", true);
    EXPECT_EQ(p.at(c.x, c.y), 0u);
    EXPECT_EQ(p.at(c.x + 2, c.y + 2), 0u);
    EXPECT_NE(p.at(c.x + 3, c.y + 3), 0u);
    EXPECT_FALSE(holds(p, RECT{0, 0, 100, 20}, rgbOf(kGreen)));
    if (c.checkMark) {
      EXPECT_EQ(p.at(1, 10), 0xF29536u) << "frame of the mark";
      EXPECT_EQ(p.at(14, 16), 0xFFE395u) << "its field";
      // The pixel is split into its red, green and blue bytes, red being the highest. The tick is
      // checked by range and not by an exact value: blue must lead, red stay below 0x60 and blue
      // below 0xC0.
      unsigned tick = p.at(1 + 10, 11), r = tick >> 16, g = (tick >> 8) & 0xFF, b = tick & 0xFF;
      EXPECT_TRUE(b > r && b > g && r < 0x60 && b < 0xC0)
          << std::hex << tick << ": the dark blue tick";
      EXPECT_NE(p.at(1, 0), 0xF8CBA0u) << "its corner is transparent";
    }
  }
  // Checked and not selected: the bitmap over the dither, whose pixels
  // show through its transparent corner.
  Pixels p = paintedItem("MENUDRAW2007", ODS_CHECKED, "Open", true);
  EXPECT_EQ((std::set<uint32_t>{p.at(1, 1), p.at(2, 1)}),
            (std::set<uint32_t>{sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNFACE)}));
}

// The lines of the resource tracker's listing that name a bitmap ("BMP,").
std::vector<std::string> trackedBitmaps() {
  // Any old listing is removed first, so that the lines read can only come from this call. The
  // stream is closed before the second removal because Windows does not normally delete a file
  // that is still open.
  std::remove("checkres.txt");
  callByName("CHECKRES", std::vector<Item>{});
  std::vector<std::string> lines;
  std::ifstream in("checkres.txt");
  for (std::string line; std::getline(in, line);)
    if (line.find("BMP,") != std::string::npos) lines.push_back(line);
  in.close();
  std::remove("checkres.txt");
  return lines;
}

// The check mark is made once for the process, on the first 2007 item
// (the earlier tests painted several), and kept.
TEST(Painter2007, CheckMarkBitmapIsMadeOnceAndKept) {
  // Three more checked items must add nothing to the listing. Each call of paintedItem also makes
  // a bitmap of its own, but directly through GDI and deleted again before it returns, so the one
  // line left is the check mark.
  for (int i = 0; i < 3; ++i) paintedItem("MENUDRAW2007", ODS_CHECKED, "Wrap");
  EXPECT_EQ(trackedBitmaps().size(), 1u);
}

TEST(Gradient, BandsInFixedPointIncludingTheEndLine) {
  DibCanvas canvas(110, 20, kMagenta);
  callByName("GRADIENT", std::vector<Item>{pointerItem(canvas.dc()), Item::array({0, 0, 9, 99}),
                                           Item(0), Item(200 * 65536), Item(true)});
  Pixels p = canvas.pixels();
  EXPECT_EQ(p.at(0, 0), 0u);
  EXPECT_EQ(p.at(50, 1), 22u);
  EXPECT_EQ(p.at(98, 8), 177u);
  EXPECT_EQ(p.at(98, 9), 177u);
  EXPECT_EQ(p.at(99, 5), rgbOf(kMagenta));
  EXPECT_EQ(p.at(50, 10), rgbOf(kMagenta));
  // Horizontal, and an empty extent paints nothing.
  callByName("GRADIENT", std::vector<Item>{pointerItem(canvas.dc()), Item::array({12, 0, 14, 9}),
                                           Item(0), Item(90)});
  callByName("GRADIENT", std::vector<Item>{pointerItem(canvas.dc()), Item::array({16, 20, 18, 20}),
                                           Item(0), Item(90)});
  p = canvas.pixels();
  EXPECT_EQ(p.at(0, 12), 0u);
  EXPECT_EQ(p.at(1, 13), 0x0A0000u);
  EXPECT_EQ(p.at(9, 13), 0x500000u);
  EXPECT_EQ(p.at(5, 14), rgbOf(kMagenta));
  EXPECT_EQ(p.at(20, 16), rgbOf(kMagenta));
}

TEST(MeasureItem, WidthAndHeight) {
  struct Case {
    Item width;
    bool separator;
    UINT expectWidth, expectHeight;
  };
  const UINT line = GetSystemMetrics(SM_CYMENU);
  // The width loses its fraction, so 12.9 becomes 12, and NIL counts as 0. A separator is 10 high
  // whatever its width, and other items get the system's menu height.
  const Case cases[] = {{Item(12.9), false, 12, line},
                        {Item(100), true, 100, 10},
                        {Item(), false, 0, line},
                        {Item(0), true, 0, 10}};
  for (const Case& c : cases) {
    // Both sizes start at 999, so even an expected 0 proves that the field was written. The id 42
    // and the data 77 must come back unchanged.
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 42, 999, 999, 77};
    Item answer = callByName("MENUMEASUREITEM",
                             std::vector<Item>{pointerItem(&mis), c.width, Item(c.separator)});
    EXPECT_TRUE(answer.isNil());
    EXPECT_EQ(mis.itemWidth, c.expectWidth);
    EXPECT_EQ(mis.itemHeight, c.expectHeight);
    EXPECT_EQ(mis.itemID, 42u);
    EXPECT_EQ(mis.itemData, 77u);
  }
}

// A popup with a prompt and shortcut, a separator, a long prompt, a bitmap
// item and an owner-drawn item without text.
struct AccessorMenu {
  // The member initialisers run before the constructor's body, so the menu, the bitmap and the
  // long text all exist when the items are appended.
  HMENU menu = CreatePopupMenu();
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  std::string longText = std::string(150, 'x');
  AccessorMenu() {
    AppendMenuA(menu, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenuA(menu, MF_SEPARATOR, 102, nullptr);
    AppendMenuA(menu, MF_STRING, 103, longText.c_str());
    AppendMenuA(menu, MF_BITMAP, 104, reinterpret_cast<LPCSTR>(bitmap));
    AppendMenuA(menu, MF_OWNERDRAW, 105, reinterpret_cast<LPCSTR>(5));
  }
  ~AccessorMenu() {
    // The menu goes first, since one of its items still refers to the bitmap.
    DestroyMenu(menu);
    DeleteObject(bitmap);
  }
};

// Carries no DC and no rectangle, as the accessors read only the control type, the id and the menu
// handle. It does for these and not for the painters.
DRAWITEMSTRUCT itemOfMenu(HMENU menu, UINT id, UINT ctlType = ODT_MENU) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ctlType;
  dis.itemID = id;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = reinterpret_cast<HWND>(menu);
  return dis;
}

TEST(MenuAccessors, ReadTheStructuresAndTheMenu) {
  AccessorMenu m;
  struct Case {
    UINT id;
    bool separator;
    const char* text;
  };
  // The menu holds 150 letters but MISTEXT returns at most 99, so a longer prompt is cut without
  // an error.
  const std::string cut(99, 'x');
  const Case cases[] = {{101, false, "&Open\tCtrl+O"},
                        {102, true, ""},
                        {103, false, cut.c_str()},
                        {104, false, ""},
                        {105, false, ""},
                        {999, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    DRAWITEMSTRUCT dis = itemOfMenu(m.menu, c.id);
    const std::vector<Item> arg{pointerItem(&dis)};
    EXPECT_EQ(callByName("GETDRAWITEM", arg).nl(), long(c.id));
    EXPECT_EQ(callByName("GETDRAWMENU", arg).nl(), pointerItem(m.menu).nl());
    EXPECT_TRUE(callByName("ISMENUITEM", arg).log());
    EXPECT_EQ(callByName("ISSEPARATOR", arg).log(), c.separator);
    EXPECT_EQ(callByName("MISTEXT", arg).str(), c.text);

    // A MEASUREITEMSTRUCT has no field for the menu, so its handle travels in itemData; MITEMS2007
    // puts it there for real menus. With 0 in that field the question has no menu to go to and the
    // answer is .F., not NIL.
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, c.id, 0, 0, reinterpret_cast<ULONG_PTR>(m.menu)};
    const std::vector<Item> measure{pointerItem(&mis)};
    EXPECT_EQ(callByName("GETMEAITEM", measure).nl(), long(c.id));
    EXPECT_EQ(callByName("ISMISEPARATOR", measure).log(), c.separator);
    mis.itemData = 0;
    Item noMenu = callByName("ISMISEPARATOR", measure);
    ASSERT_TRUE(noMenu.isLogical());
    EXPECT_FALSE(noMenu.log());
  }
  DRAWITEMSTRUCT button = itemOfMenu(nullptr, 101, ODT_BUTTON);
  EXPECT_FALSE(callByName("ISMENUITEM", std::vector<Item>{pointerItem(&button)}).log());
  // A handle that belongs to no menu gives the same answers as an id the menu does not have: empty
  // text and .F.
  DRAWITEMSTRUCT gone = itemOfMenu(reinterpret_cast<HMENU>(0x1234), 101);
  EXPECT_EQ(callByName("MISTEXT", std::vector<Item>{pointerItem(&gone)}).str(), "");
  EXPECT_FALSE(callByName("ISSEPARATOR", std::vector<Item>{pointerItem(&gone)}).log());
}

struct ItemState {
  UINT type;
  ULONG_PTR data;
  std::string text;
  bool operator==(const ItemState&) const = default;
};

// The buffer and the structure are made anew for every item. GetMenuItemInfo overwrites cch with
// the length it found, so a reused structure would offer the next item too little room. The zeroed
// buffer leaves "" for items without text.
std::vector<ItemState> itemStates(HMENU menu) {
  std::vector<ItemState> states;
  for (int pos = 0; pos < GetMenuItemCount(menu); ++pos) {
    char text[64] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, pos, TRUE, &info);
    states.push_back({info.fType, info.dwItemData, text});
  }
  return states;
}

TEST(MenuItems2007, MakesTheMenusOwnItemsOwnerDrawnOnce) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 11, "Inner");
  AppendMenuA(menu, MF_STRING, 1, "&Open");
  AppendMenuA(menu, MF_SEPARATOR, 2, nullptr);
  AppendMenuA(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
  AppendMenuA(menu, MF_OWNERDRAW, 3, reinterpret_cast<LPCSTR>(77));
  const std::vector<ItemState> subBefore = itemStates(sub);

  callByName("MITEMS2007", std::vector<Item>{pointerItem(menu)});
  const std::vector<ItemState> once = itemStates(menu);
  const auto menuData = reinterpret_cast<ULONG_PTR>(menu);
  // Items that become owner-drawn get the menu's handle as data, and the separator keeps its own
  // flag beside the new one. The last item was owner-drawn already and keeps its 77; by the same
  // rule a second call finds nothing left to change.
  const std::vector<ItemState> want = {{MFT_OWNERDRAW, menuData, "&Open"},
                                       {MFT_OWNERDRAW | MFT_SEPARATOR, menuData, ""},
                                       {MFT_OWNERDRAW, menuData, "More"},
                                       {MFT_OWNERDRAW, 77, ""}};
  ASSERT_EQ(once.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(once[i].type, want[i].type);
    EXPECT_EQ(once[i].data, want[i].data);
    EXPECT_EQ(once[i].text, want[i].text);
  }
  EXPECT_TRUE(itemStates(sub) == subBefore) << "sub-menus keep their items";

  callByName("MITEMS2007", std::vector<Item>{pointerItem(menu)});
  EXPECT_TRUE(itemStates(menu) == once) << "a second call changes nothing";

  // The item data lets the measuring side find separators.
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 2, 0, 0, menuData};
  EXPECT_TRUE(callByName("ISMISEPARATOR", std::vector<Item>{pointerItem(&mis)}).log());
  EXPECT_TRUE(callByName("MITEMS2007", std::vector<Item>{Item(0)}).isNil());
  // This destroys `sub` too, because Windows destroys the sub-menus attached to a menu along with
  // it.
  DestroyMenu(menu);
}

// A real popup tracked by Windows: its items owner-drawn by MITEMS2007,
// measured and painted by the painters from WM_MEASUREITEM and WM_DRAWITEM,
// the popup's pixels read back from its DC and the popup ended by a timer.
struct PopupRun {
  static inline const char* painter = nullptr;
  static inline std::map<UINT, RECT> drawn;
  static inline std::map<UINT, UINT> heights;
  static inline Pixels shot;

  static LRESULT CALLBACK proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      // Windows asks for the size of each owner-drawn item before the popup is laid out. The
      // message carries the structure's address in lParam, and that number goes to the painters
      // unchanged; the height they write into it is noted afterwards.
      case WM_MEASUREITEM: {
        const std::vector<Item> arg{Item(static_cast<std::int64_t>(lParam))};
        Item separator = callByName("ISMISEPARATOR", arg);
        callByName("MENUMEASUREITEM", std::vector<Item>{arg[0], Item(120), separator});
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        heights[mis->itemID] = mis->itemHeight;
        return TRUE;
      }
      case WM_DRAWITEM: {
        const std::vector<Item> arg{Item(static_cast<std::int64_t>(lParam))};
        if (!callByName("ISMENUITEM", arg).log()) return FALSE;
        // A separator goes to the painter with an empty text, which is what makes MENUDRAW2007
        // draw its line. The two zeros after it say that there is no bar and no bitmap.
        Item text = callByName("ISSEPARATOR", arg).log() ? Item("") : callByName("MISTEXT", arg);
        callByName(painter, std::vector<Item>{arg[0], text, Item(0), Item(0), pointerItem(hWnd)});
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        drawn[dis->itemID] = dis->rcItem;
        return TRUE;
      }
      case WM_TIMER:
        // #32768 is the window class Windows uses for its menus. While no popup exists or nothing
        // has been drawn, the timer simply runs on and tries again. The picture has to be taken
        // before EndMenu, which closes the popup.
        if (HWND popup = FindWindowA("#32768", nullptr); popup && !drawn.empty()) {
          shot = captureClient(popup);
          KillTimer(hWnd, 1);
          EndMenu();
        }
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
};

TEST(OwnerDrawnPopup, ItemsAreMeasuredAndPaintedByThePainters) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PopupRun::proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzMenuPaintOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                               50, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(owner);
  SetForegroundWindow(owner);
  pumpPending();

  for (const char* painter : kPainters) {
    SCOPED_TRACE(painter);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 201, "&Open...\tCtrl+O");
    AppendMenuA(menu, MF_SEPARATOR, 202, nullptr);
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 203, "&Wrap");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 204, "&Print");
    callByName("MITEMS2007", std::vector<Item>{pointerItem(menu)});
    PopupRun::painter = painter;
    PopupRun::drawn.clear();
    PopupRun::heights.clear();
    PopupRun::shot = {};
    // TrackPopupMenu returns only when the menu has closed, so the timer must be running before
    // it. The menu's own message loop delivers WM_TIMER to the owner, whose procedure then ends
    // the menu.
    SetTimer(owner, 1, 100, nullptr);
    TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 80, 80, 0, owner, nullptr);
    // Usually the procedure has stopped the timer already. This covers a menu that closed in
    // another way, so that no late tick falls into the next painter's round.
    KillTimer(owner, 1);
    DestroyMenu(menu);

    EXPECT_EQ(PopupRun::heights[202], 10u);
    EXPECT_EQ(PopupRun::heights[201], UINT(GetSystemMetrics(SM_CYMENU)));
    ASSERT_EQ(PopupRun::drawn.size(), 4u);
    ASSERT_GT(PopupRun::shot.width, 0);
    const Pixels& p = PopupRun::shot;
    const RECT open = PopupRun::drawn[201], separator = PopupRun::drawn[202],
               print = PopupRun::drawn[204];
    EXPECT_EQ(separator.bottom - separator.top, 10);
    // The text is compared through std::string, as two char pointers would be compared by address.
    // The offsets that follow are those of the tests above, now counted from the rectangles
    // Windows gave the items.
    if (painter == std::string("MENUDRAW2007")) {
      EXPECT_EQ(p.at(open.left + 2, open.bottom - 2), 0xE9EEEEu);
      EXPECT_EQ(p.at(open.left + 24, open.top + 1), 0xC5C5C5u);
      EXPECT_EQ(p.at(separator.left + 33, separator.top + 5), 0xC5C5C5u);
      EXPECT_EQ(p.at(separator.left + 33, separator.top + 4), 0xFAFAFAu);
      EXPECT_TRUE(holds(p, RECT{open.left + 33, open.top, open.right, open.bottom}, 0));
      EXPECT_TRUE(holds(p, RECT{print.left + 33, print.top, print.right, print.bottom}, 0xC0C0C0));
      EXPECT_TRUE(holds(p, PopupRun::drawn[203], 0xF29536)) << "the 2007 check mark";
    } else {
      EXPECT_EQ(p.at(open.right - 2, open.bottom - 2), sys(COLOR_MENU));
      EXPECT_TRUE(
          holds(p, RECT{print.left, print.top, print.right, print.bottom}, sys(COLOR_BTNSHADOW)));
    }
  }
  // The window goes before its class, because a class cannot be unregistered while one of its
  // windows exists.
  DestroyWindow(owner);
  UnregisterClassA("CzMenuPaintOwner", GetModuleHandleA(nullptr));
}

}  // namespace
