// TWindow painting, layout and attributes through real windows: the paint
// protocol read back as pixels, the device-context bookkeeping, colours and
// brushes, fonts and their holders, the layout of docked objects, geometry
// kept in the DATA, and the attribute one-liners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/window.h"
#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/rect.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::captureClient;
using cz::test::DialogAnswerer;
using cz::test::pumpPending;
using graphics::handleOf;
using graphics::itemOf;
using F = TFontData;
using B = TBrushData;

// Records the layout calls it gets into the class data aLog.
CZ_DATA(TCzDockProbe, HBObject, cName);
// classData gives the class a single aLog, so calls to different probes land in one array in the
// order they happened. The layout test depends on this to compare the order of top, bottom, left
// and so on.
CZ_CLASS(TCzDockProbe, HBObject) {
  c.classData("aLog", Item::array());
  // One handler serves all these names. It takes the called name from the frame's symbol, which
  // arrives in upper case, so the expected logs read ADJTOP and not AdjTop.
  for (const char* m :
       {"AdjTop", "AdjBottom", "AdjLeft", "AdjRight", "AdjClient", "Adjust", "SetMsg", "_cMsgDef"})
    c.method(m, [](const Item& self, Frame& f) {
      // An entry is the probe's name, the method's name, then the arguments. dockLog reads slots 1
      // and 2; an argument check starts at slot 3.
      Item entry = Item::array({self[TCzDockProbeData::cName], Item(f.symbol()->name)});
      for (const Item& p : f.params()) entry.push(p.deref());
      self.send("aLog"_m).push(entry);
      return Item();
    });
}

// A window whose own procedure already has a font: it answers WM_GETFONT.
HFONT windowsOwnFont = nullptr;
CZ_DATA(TCzFontedWindow, TWindow);
CZ_CLASS(TCzFontedWindow, TWindow) {
  c.classData("lRegistered", false);
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& wP, const Item& lP) {
    // The global is read when the message arrives, so it must be set before the window is created.
    // Messages other than WM_GETFONT go on to TWindow.
    if (nMsg.num() == WM_GETFONT) return itemOf(windowsOwnFont);
    return sendSuper(TCzFontedWindowClass(), self, "HandleEvent"_m, nMsg, wP, lP);
  });
}

namespace {

// A nil Item, used where an argument or slot is to count as not given.
const Item none;

// A window in pixels; shown when `show`.  Children get a plain style: with
// a caption they would have a minimum tracking width.
Item pixelWindow(int top, int left, int bottom, int right, Item fore = none, Item back = none,
                 Item parent = none, Item style = none, bool show = true) {
  // Only a child without a style of its own gets this one. For a top-level window nStyle stays nil
  // and TWindow chooses.
  if (style.isNil() && parent.isObject()) style = int(WS_CLIPSIBLINGS);
  Item wnd = TWindow::New({.nTop = top,
                           .nLeft = left,
                           .nBottom = bottom,
                           .nRight = right,
                           .cTitle = "",
                           .nStyle = style,
                           .oWnd = parent,
                           .nClrFore = fore,
                           .nClrBack = back,
                           .lPixel = true});
  if (show) {
    // SW_SHOWNA shows the window without activating it. UpdateWindow then runs the first paint at
    // once, so a caller that must install a paint block beforehand passes show = false.
    ShowWindow(hwndOf(wnd), SW_SHOWNA);
    UpdateWindow(hwndOf(wnd));
    pumpPending();
  }
  return wnd;
}

// DestroyWindow also destroys the children and returns after their WM_DESTROY has been handled.
// The pump then clears what is still queued, so holder counts can be checked straight afterwards.
void destroy(const Item& wnd) {
  DestroyWindow(hwndOf(wnd));
  pumpPending();
}

// Repaints the whole window now.
cz::test::Pixels repaint(const Item& wnd) {
  HWND h = hwndOf(wnd);
  // UpdateWindow sends WM_PAINT only when there is an update region, so the whole client area is
  // invalidated first. The paint is finished before the capture.
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  return captureClient(h);
}

// A COLORREF keeps red in its low byte, while captured pixels compare as 0xRRGGBB. RGB(200, 10,
// 10) is 0x0A0AC8 as a COLORREF and 0xC80A0A as a pixel.
constexpr uint32_t rgb(COLORREF c) { return cz::test::rgbOf(c); }

Item newDockProbe(const char* name) {
  Item p = TCzDockProbeClass().instance();
  p[TCzDockProbeData::cName] = name;
  return p;
}

// Gives the log as "name:METHOD" items joined by blanks and empties it. A call whose result is
// dropped is therefore a reset before or after a check.
std::string dockLog() {
  // Any instance reaches the shared class data, so a throwaway one will do.
  Item log = TCzDockProbeClass().instance().send("aLog"_m);
  std::string text;
  for (std::size_t i = 1; i <= log.len(); ++i)
    text += (i > 1 ? " " : "") + log[i][1].str() + ":" + log[i][2].str();
  log.resize(0);
  return text;
}

// How many linked windows hold the font object.
int holders(const Item& font) {
  // The table can contain slots that are not objects and windows whose handle is no longer valid;
  // neither counts as a holder.
  Item table = call("GETALLWIN"_f);
  int n = 0;
  for (std::size_t i = 1; i <= table.len(); ++i)
    if (table[i].isObject() && IsWindow(hwndOf(table[i])) && table[i][W::oFont].sameAs(font)) ++n;
  return n;
}

// GetObjectType returns 0 for a handle that has been deleted, which makes this a test of whether
// the GDI font still exists.
bool isFont(const Item& font) { return GetObjectType(handleOf<HFONT>(font[F::hFont])) == OBJ_FONT; }

TEST(WindowPaint, WithoutBlocksTheBrushFillsTheClientArea) {
  COLORREF back = RGB(0, 128, 255);
  Item wnd = pixelWindow(50, 50, 150, 250, none, int(back));
  auto px = captureClient(hwndOf(wnd));
  ASSERT_GT(px.width, 100);
  for (auto [x, y] : {std::pair{0, 0}, {px.width - 1, px.height - 1}, {px.width / 2, 10}})
    EXPECT_EQ(px.at(x, y), rgb(back)) << x << "," << y;
  EXPECT_TRUE(wnd[W::hDC].isNil()) << "the paint's DC is given back";
  EXPECT_EQ(wnd[W::nPaintCount].ni(), 0);
  EXPECT_TRUE(wnd[W::cPS].isNil());

  // WM_ERASEBKGND is answered 1 without painting: the background is Paint's.
  HDC screen = GetDC(nullptr);
  // A new memory DC holds a 1x1 monochrome bitmap, so a small colour bitmap compatible with the
  // screen is selected to keep the marker pixel's exact colour.
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  SelectObject(mem, bmp);
  SetPixel(mem, 1, 1, RGB(1, 2, 3));
  // wParam carries the DC to erase. If the handler painted into it, the marker at (1, 1) would be
  // overwritten.
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_ERASEBKGND, WPARAM(mem), 0), 1);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(1, 2, 3));
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST(WindowPaint, PaintedBlockDrawsThroughTheMemoryContext) {
  Item wnd =
      pixelWindow(40, 40, 200, 300, int(RGB(0, 0, 0)), int(RGB(255, 255, 255)), none, none, false);
  // The block stores what it sees here, and the checks run after the paint, when the DCs it used
  // are gone.
  Item seen = Item::array(5);
  wnd[W::bPainted] =
      block(with(seen), [](Item& seen, const Item& hDC, const Item& cPS, const Item& self) {
        seen[1] = hDC;
        seen[2] = cPS;
        // The paint itself has already counted 1, so this GetDC makes 2 and returns the same DC.
        // The ReleaseDC at the end of the block brings it back to 1, which is why hDC is still set
        // afterwards.
        seen[3] = self.send("GetDC"_m);
        seen[4] = self[W::nPaintCount];
        // Coordinates go row before column: top 5, left 5, bottom 40, right 60. The pixel checks
        // take x first, so the lower right corner is at (60, 40).
        self.send("Box"_m, 5, 5, 40, 60);
        self.send("Line"_m, 50, 5, 50, 100);
        // Top 60, left 120, size 31 covers columns 120 to 150. The middle column is 135, so the
        // top of the rim is at (135, 60) and (135, 75) is the centre.
        self.send("Circle"_m, 60, 120, 31);
        self.send("Say"_m, 100, 10, "Hi", int(RGB(255, 0, 0)), int(RGB(0, 255, 0)), none, true);
        self.send("SetPixel"_m, 150, 5, int(RGB(255, 0, 255)));
        self.send("ReleaseDC"_m);
        seen[5] = self[W::hDC];
        return 9;
      });
  ShowWindow(hwndOf(wnd), SW_SHOWNA);
  auto px = repaint(wnd);

  EXPECT_TRUE(seen[1].isNumeric());
  // 64 bytes is the size of a PAINTSTRUCT in a 32-bit process; with 64-bit handles it would be 72.
  EXPECT_EQ(seen[2].len(), 64u) << "the PAINTSTRUCT as text";
  EXPECT_EQ(seen[3].nl(), seen[1].nl());
  EXPECT_EQ(seen[4].ni(), 2) << "BeginPaint and GetDC";
  EXPECT_EQ(seen[5].nl(), seen[1].nl()) << "ReleaseDC keeps the paint's DC";
  EXPECT_EQ(GetObjectType(handleOf<HDC>(seen[1])), 0u) << "the memory DC is gone";

  constexpr uint32_t black = 0, white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00;
  EXPECT_EQ(px.at(5, 5), black);  // box corners and edges (x = column, y = row)
  EXPECT_EQ(px.at(60, 40), black);
  EXPECT_EQ(px.at(30, 5), black);
  EXPECT_EQ(px.at(30, 20), white);  // inside the box
  EXPECT_EQ(px.at(20, 50), black);  // the line
  EXPECT_EQ(px.at(100, 50), white) << "a line ends before its end point";
  EXPECT_EQ(px.at(135, 60), black);  // the circle's top
  EXPECT_EQ(px.at(135, 75), white);  // its inside, the DC's white brush
  EXPECT_EQ(px.at(150, 5), 0xFF00FFu);
  // The text at (x 10, y 100): an opaque green cell with red letters.
  int greens = 0, reds = 0;
  // The sample is 10 rows by 15 columns, 150 pixels. Only exact colours count and the limits are
  // low, because glyph shapes and smoothing differ between systems.
  for (int y = 100; y < 110; ++y)
    for (int x = 10; x < 25; ++x) {
      greens += px.at(x, y) == green;
      reds += px.at(x, y) == red;
    }
  EXPECT_GT(greens, 20);
  EXPECT_GT(reds, 3);
  // One pixel to the left of the text and one row above it are still white, so the green cell
  // starts at column 10 and row 100.
  EXPECT_EQ(px.at(9, 102), white);
  EXPECT_EQ(px.at(12, 99), white);
}

TEST(WindowPaint, AMinimisedWindowDrawsAnIconInsteadOfItsContents) {
  Item wnd = pixelWindow(40, 40, 140, 240);
  Item painted = Item::array();
  wnd[W::bPainted] = block(with(painted), [](Item& log) { log.push(true); });
  cz::test::MessageRecorder recorder(hwndOf(wnd));
  wnd.send("Minimize"_m);
  pumpPending();
  ASSERT_TRUE(IsIconic(hwndOf(wnd)));
  // Minimising sends messages of its own and may paint, so both logs are emptied here. What
  // follows counts only the paint driven by hand.
  recorder.clear();
  painted.resize(0);
  // BeginPaint, Paint and EndPaint are sent directly so that Paint's own return value can be
  // checked.
  wnd.send("BeginPaint"_m);
  EXPECT_EQ(wnd.send("Paint"_m).ni(), 0);
  wnd.send("EndPaint"_m);
  EXPECT_EQ(recorder.count(WM_ICONERASEBKGND), 1);
  EXPECT_EQ(recorder.count(WM_ERASEBKGND), 0);
  EXPECT_EQ(painted.len(), 0u) << "bPainted is not evaluated";
  EXPECT_EQ(wnd.send("QueryNewPalette"_m).ni(), 0);
  wnd.send("Restore"_m);
}

TEST(WindowPaint, EraseBlockReplacesTheBrush) {
  Item wnd = pixelWindow(40, 40, 140, 240, none, int(RGB(255, 255, 255)), none, none, false);
  Item brush = TBrush::New({.nRGBColor = int(RGB(200, 10, 10))});
  // The block gets the paint's DC and fills the client rectangle itself. White pixels in the
  // capture would mean that the window's own brush had been used.
  wnd[W::bEraseBkGnd] = block(with(wnd, brush), [](Item& wnd, Item& brush, const Item& hDC) {
    call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, wnd[W::hWnd]), brush[B::hBrush]);
  });
  ShowWindow(hwndOf(wnd), SW_SHOWNA);
  auto px = repaint(wnd);
  EXPECT_EQ(px.at(3, 3), 0xC80A0Au);
  EXPECT_EQ(px.at(px.width - 1, px.height - 1), 0xC80A0Au);
  destroy(wnd);
  brush.send("End"_m);
}

TEST(WindowColours, ColourStringsAndBrushesHeldByTheWindow) {
  Item wnd = pixelWindow(40, 40, 140, 240, none, int(RGB(10, 20, 30)));
  Item old = wnd[W::oBrush];
  // The count is compared with its earlier value, so the check holds however many other holders
  // the brush has.
  int oldCount = old[B::nCount].ni();
  wnd.send("SetColor"_m, "W+/N");
  // "W+/N" is bright white on black: 16777215 is 0xFFFFFF for the text, and the pane is 0.
  EXPECT_EQ(wnd[W::nClrText].nl(), 16777215);
  EXPECT_EQ(wnd[W::nClrPane].nl(), 0);
  EXPECT_EQ(old[B::nCount].ni(), oldCount - 1) << "the old brush lost the window's hold";
  EXPECT_EQ(handleOf<HBRUSH>(wnd[W::oBrush][B::hBrush]), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(repaint(wnd).at(10, 10), 0u);

  // A brush given is held once more; giving the held one again keeps it.
  Item mine = TBrush::New({.nRGBColor = int(RGB(0, 99, 0))});
  // The creator's hold is 1 and the window's makes 2. Handing over the same brush again must leave
  // the count at 2 and not add a hold per call.
  wnd.send("SetColor"_m, 0, int(RGB(0, 99, 0)), mine);
  EXPECT_EQ(mine[B::nCount].ni(), 2);
  wnd.send("SetColor"_m, 0, int(RGB(0, 99, 0)), mine);
  EXPECT_EQ(mine[B::nCount].ni(), 2);
  EXPECT_EQ(GetObjectType(handleOf<HBRUSH>(mine[B::hBrush])), OBJ_BRUSH);
  wnd.send("SetBrush"_m, mine);
  EXPECT_EQ(mine[B::nCount].ni(), 2);
  EXPECT_EQ(repaint(wnd).at(10, 10), 0x006300u);
  // With the window its only holder, handing it the same brush again keeps
  // the brush alive.
  mine.send("End"_m);
  EXPECT_EQ(mine[B::nCount].ni(), 1);
  // The count is 1 here. Releasing the old brush before holding the new one would take it to 0 and
  // delete the handle that is about to be used.
  wnd.send("SetBrush"_m, mine);
  wnd.send("SetColor"_m, 0, int(RGB(0, 99, 0)), wnd[W::oBrush]);
  EXPECT_EQ(mine[B::nCount].ni(), 1);
  EXPECT_EQ(GetObjectType(handleOf<HBRUSH>(mine[B::hBrush])), OBJ_BRUSH);
  EXPECT_EQ(repaint(wnd).at(10, 10), 0x006300u);
  // The handle is copied now because hBrush reads 0 once the last hold is gone, and the final
  // check needs the old value.
  HBRUSH h = handleOf<HBRUSH>(mine[B::hBrush]);
  destroy(wnd);
  EXPECT_EQ(mine[B::nCount].ni(), 0) << "Destroy let it go";
  EXPECT_EQ(mine[B::hBrush].ni(), 0);
  EXPECT_EQ(GetObjectType(h), 0u);
}

TEST(WindowFonts, EveryWindowHoldingAFontCountsOnce) {
  Item first = pixelWindow(10, 10, 100, 200);
  Item font = first[W::oFont];
  ASSERT_TRUE(font.isObject());
  EXPECT_EQ(font[F::cFaceName].str(), call("GETSYSFONT"_f).str());
  EXPECT_EQ(font[F::nInpHeight].ni(), -12);
  // Windows left open by other tests may hold this font too, so the expected count is taken from
  // the window table and not written as a fixed number.
  EXPECT_EQ(font[F::nCount].ni(), holders(font));

  Item second = pixelWindow(10, 220, 100, 400);
  EXPECT_TRUE(second[W::oFont].sameAs(font)) << "equal attributes share one font";
  Item child = pixelWindow(5, 5, 30, 60, none, none, first);
  EXPECT_TRUE(child[W::oFont].sameAs(font)) << "a child shares its parent's font";
  EXPECT_EQ(font[F::nCount].ni(), holders(font));

  destroy(child);
  destroy(first);
  EXPECT_EQ(font[F::nCount].ni(), holders(font));
  EXPECT_TRUE(isFont(font)) << "the second window still uses it";
  // Taken before the second window goes. If other windows hold the font, left is above 1 and only
  // the drop by one is checked; at 1 the font must be deleted as well.
  int left = holders(font);
  destroy(second);
  EXPECT_EQ(font[F::nCount].ni(), left - 1);
  if (left == 1) {
    EXPECT_FALSE(isFont(font)) << "the last holder deleted it";
  }
}

TEST(WindowFonts, AFontWindowsGaveTheWindowIsAdoptedNotDeleted) {
  // Created before the window, which asks for it through WM_GETFONT. The weight of 700 is what
  // lBold reflects later.
  windowsOwnFont = CreateFontA(-17, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  Item wnd = TWindow::New(
      {.nTop = 10, .nLeft = 10, .nBottom = 100, .nRight = 200, .cTitle = "", .lPixel = true},
      TCzFontedWindowClass());
  Item font = wnd[W::oFont];
  ASSERT_TRUE(font.isObject());
  EXPECT_EQ(handleOf<HFONT>(font[F::hFont]), windowsOwnFont);
  // With lDestroy false the font object counts its holders as usual, but reaching 0 leaves the
  // handle alone.
  EXPECT_FALSE(font[F::lDestroy].log());
  EXPECT_EQ(font[F::nCount].ni(), 1);
  EXPECT_EQ(font[F::cFaceName].str(), "Arial");
  EXPECT_TRUE(font[F::lBold].log());
  // The expected sizes are measured from the same handle. The adopted font records the measured
  // cell height, a positive number, and not the -17 it was created with.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, windowsOwnFont);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(font[F::nInpHeight].nl(), tm.tmHeight);
  EXPECT_EQ(font[F::nInpWidth].nl(), tm.tmAveCharWidth);
  EXPECT_EQ(wnd[W::nChrHeight].nl(), tm.tmHeight);
  EXPECT_GT(wnd[W::nChrWidth].nl(), 0);
  destroy(wnd);
  EXPECT_EQ(font[F::nCount].ni(), 0);
  EXPECT_EQ(GetObjectType(windowsOwnFont), OBJ_FONT) << "not the window object's to delete";
  // The test created this handle, so it deletes it, and only after the window that used it is
  // gone.
  DeleteObject(windowsOwnFont);
}

TEST(WindowFonts, ChildSharesTheParentsOwnFontUntilBothEnd) {
  Item parent = pixelWindow(10, 10, 200, 300);
  // Fonts with equal attributes are shared, so a height that no other test here uses keeps the
  // counts exact.
  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -31});
  // Attached after the window exists, so a WM_SETFONT sent during creation is not counted and
  // exactly one is expected.
  cz::test::MessageRecorder recorder(hwndOf(parent));
  parent.send("SetFont"_m, font);
  font.send("End"_m);  // the window holds it now
  EXPECT_EQ(font[F::nCount].ni(), 1);
  auto sent = recorder.sequence({WM_SETFONT});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wParam, WPARAM(handleOf<HFONT>(font[F::hFont])));
  Item child = pixelWindow(5, 5, 30, 60, none, none, parent);
  EXPECT_TRUE(child[W::oFont].sameAs(font));
  EXPECT_EQ(font[F::nCount].ni(), 2);
  destroy(parent);  // destroys the child too
  EXPECT_EQ(font[F::nCount].ni(), 0);
  EXPECT_FALSE(isFont(font));
}

TEST(WindowFonts, SetFontEndsTheOldFontWhenTheHandleChanges) {
  Item wnd = pixelWindow(10, 10, 100, 200);
  Item a = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -27});
  Item b = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -28});
  wnd.send("SetFont"_m, a);
  // One hold is the creator's and one the window's. Switching to b takes away only the window's,
  // so a drops to 1 and stays alive for its creator.
  EXPECT_EQ(a[F::nCount].ni(), 2);
  wnd.send("SetFont"_m, b);
  EXPECT_EQ(a[F::nCount].ni(), 1);
  EXPECT_EQ(b[F::nCount].ni(), 2);
  EXPECT_TRUE(wnd[W::oFont].sameAs(b));
  a.send("End"_m);
  b.send("End"_m);
  destroy(wnd);
  EXPECT_FALSE(isFont(b));
}

// A font chosen in the dialog for a child does not take the parent's font
// with it.
TEST(WindowFonts, SelFontLeavesASharedFontToItsOtherHolders) {
  Item parent = pixelWindow(10, 10, 200, 300);
  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -29});
  parent.send("SetFont"_m, font);
  font.send("End"_m);
  Item child = pixelWindow(5, 5, 30, 60, none, none, parent);
  ASSERT_EQ(font[F::nCount].ni(), 2);
  {
    // The answerer closes the dialog with OK while it is in scope. The block ends its life before
    // the Cancel case sets up another.
    DialogAnswerer ok(IDOK);
    child.send("SelFont"_m);
    ASSERT_EQ(ok.count(), 1);
  }
  Item chosen = child[W::oFont];
  EXPECT_TRUE(isFont(font)) << "the parent's font is alive";
  EXPECT_TRUE(isFont(chosen));
  // OK without a change may yield the very same shared font or another object. In the first case
  // parent and child still make 2 holders; in the second each font has one.
  if (chosen.sameAs(font)) {
    EXPECT_EQ(font[F::nCount].ni(), 2);
  } else {
    EXPECT_EQ(font[F::nCount].ni(), 1);
    EXPECT_EQ(chosen[F::nCount].ni(), 1);
  }
  {
    DialogAnswerer cancel(IDCANCEL);
    child.send("SelFont"_m);
  }
  EXPECT_TRUE(child[W::oFont].sameAs(chosen));
  EXPECT_EQ(chosen[F::nCount].ni(), chosen.sameAs(font) ? 2 : 1);
  // This destroys the child too, so the last holds on both fonts end here whichever case applied
  // above.
  destroy(parent);
  EXPECT_FALSE(isFont(font));
  EXPECT_FALSE(isFont(chosen));
}

TEST(WindowFonts, TextMeasuresUseTheWindowsFont) {
  Item wnd = pixelWindow(10, 10, 100, 200);
  Item font = TFont::New({.cFaceName = "Courier New", .nWidth = 0, .nHeight = -26});
  wnd.send("SetFont"_m, font);
  font.send("End"_m);
  // The expected values come straight from Win32 on the window's own DC with the same font. The
  // old font is selected back before the DC is released.
  HDC dc = GetDC(hwndOf(wnd));
  HGDIOBJ old = SelectObject(dc, handleOf<HFONT>(font[F::hFont]));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE size{};
  GetTextExtentPoint32A(dc, "WWW", 3, &size);
  SelectObject(dc, old);
  int vert = GetDeviceCaps(dc, VERTRES), horz = GetDeviceCaps(dc, HORZRES);
  ReleaseDC(hwndOf(wnd), dc);
  EXPECT_EQ(wnd.send("nGetChrHeight"_m).nl(), tm.tmHeight);
  EXPECT_EQ(wnd[W::nChrHeight].nl(), tm.tmHeight);
  EXPECT_EQ(wnd.send("GetWidth"_m, "WWW").nl(), size.cx);
  EXPECT_EQ(wnd.send("nVertRes"_m).nl(), vert);
  EXPECT_EQ(wnd.send("nHorzRes"_m).nl(), horz);
  EXPECT_TRUE(wnd[W::hDC].isNil()) << "each measure gives its DC back";
}

TEST(WindowDC, NestedGetDCSharesOneContext) {
  Item wnd = pixelWindow(10, 10, 100, 200);
  Item first = wnd.send("GetDC"_m);
  Item second = wnd.send("GetDC"_m);
  EXPECT_EQ(first.nl(), second.nl());
  // The count is the nesting depth. The first ReleaseDC goes from 2 to 1 and keeps the DC; the
  // second reaches 0 and gives it back.
  EXPECT_EQ(wnd[W::nPaintCount].ni(), 2);
  wnd.send("ReleaseDC"_m);
  EXPECT_EQ(wnd[W::hDC].nl(), first.nl());
  wnd.send("ReleaseDC"_m);
  EXPECT_TRUE(wnd[W::hDC].isNil());
  EXPECT_EQ(wnd[W::nPaintCount].ni(), 0);
}

TEST(WindowDC, PaintNativesAndTheCallersOwnBuffer) {
  Item wnd = pixelWindow(10, 10, 100, 200);
  HWND h = hwndOf(wnd);
  InvalidateRect(h, nullptr, FALSE);
  Item ps;
  // ps is passed by reference and comes back as the PAINTSTRUCT's bytes, which ENDPAINT needs
  // again unchanged.
  Item hDC = call("BEGINPAINT"_f, wnd[W::hWnd], ref(ps));
  EXPECT_EQ(ps.len(), 64u);
  EXPECT_NE(hDC.nl(), 0);
  call("ENDPAINT"_f, wnd[W::hWnd], ps);
  RECT update{};
  // BeginPaint validates the update region, so nothing is left to paint.
  EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));

  // DBUFFEREND copies the caller's memory DC to the window.
  HDC window = GetDC(h);
  Item disp = call("CZDISPBEGIN"_f, wnd[W::hWnd], itemOf(window));
  HDC mine = CreateCompatibleDC(window);
  RECT rc{};
  GetClientRect(h, &rc);
  // Made compatible with the window's DC; one compatible with the fresh memory DC would be
  // monochrome and lose the blue.
  HBITMAP bmp = CreateCompatibleBitmap(window, rc.right, rc.bottom);
  SelectObject(mine, bmp);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  FillRect(mine, &rc, blue);
  call("DBUFFEREND"_f, itemOf(mine), disp);
  EXPECT_EQ(GetPixel(window, 5, 5), RGB(0, 0, 200));
  EXPECT_EQ(GetObjectType(mine), 0u) << "CZDISPEND deleted the memory DC";
  ReleaseDC(h, window);
  DeleteObject(blue);
  // The bitmap was still selected into mine, so it can be deleted only now that DBUFFEREND has
  // removed that DC.
  DeleteObject(bmp);
}

TEST(WindowLayout, ReSizePlacesDockedObjectsInOrder) {
  Item wnd = pixelWindow(10, 10, 200, 300);
  Item top = newDockProbe("top"), bottom = newDockProbe("bottom"), left = newDockProbe("left");
  Item right = newDockProbe("right"), client = newDockProbe("client");
  Item bar = newDockProbe("bar"), msgBar = newDockProbe("msg");
  Item resized = Item::array();
  // The block declares no parameters and reads whatever it was passed from the frame, so an extra
  // argument would show up in the log.
  wnd[W::bResized] = block(with(resized), [](Item& log, Frame& f) {
    for (const Item& p : f.params()) log.push(p.deref());
  });
  // Both blocks append to the same array. The four entries checked below are all that the two may
  // add together, in that order.
  wnd[W::OnResize] = block(with(resized), [](Item& log, const Item& self) { log.push(self); });
  dockLog();

  // The same object sits in two slots. It must be placed once, as the docked top object, and get
  // no Adjust for its role as the bar.
  wnd[W::oTop] = top, wnd[W::oBar] = top;  // the button bar in the top slot
  wnd[W::oBottom] = bottom, wnd[W::oMsgBar] = bottom;
  wnd[W::oLeft] = left, wnd[W::oRight] = right, wnd[W::oClient] = client;
  // The message is sent by hand, so the window keeps its real size. MAKELPARAM puts the width 120
  // in the low word and the height 80 in the high word.
  SendMessageA(hwndOf(wnd), WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
  EXPECT_EQ(dockLog(), "top:ADJTOP bottom:ADJBOTTOM left:ADJLEFT right:ADJRIGHT client:ADJCLIENT");
  ASSERT_EQ(resized.len(), 4u);
  EXPECT_TRUE(resized[1].sameAs(wnd));
  EXPECT_EQ(resized[2].ni(), SIZE_RESTORED);
  EXPECT_EQ(resized[3].ni(), 120);
  EXPECT_EQ(resized[4].ni(), 80);

  // Bar and message bar are now separate from the docked objects, so each gets Adjust after them,
  // the message bar first. The emptied slots are skipped.
  wnd[W::oBar] = bar, wnd[W::oMsgBar] = msgBar;
  wnd[W::oLeft] = none, wnd[W::oRight] = none, wnd[W::oClient] = none;
  wnd.send("ReSize"_m);
  EXPECT_EQ(dockLog(), "top:ADJTOP bottom:ADJBOTTOM msg:ADJUST bar:ADJUST");

  // ReSize also refreshes the DATA from the window.
  MoveWindow(hwndOf(wnd), 30, 40, 200, 150, FALSE);
  wnd.send("ReSize"_m);
  EXPECT_EQ(wnd[W::nLeft].ni(), 30);
  EXPECT_EQ(wnd[W::nTop].ni(), 40);
  // The refreshed values are left plus width, 30 + 200, and top plus height, 40 + 150, so right
  // and bottom lie one past the last pixel.
  EXPECT_EQ(wnd[W::nRight].ni(), 230);
  EXPECT_EQ(wnd[W::nBottom].ni(), 190);
  dockLog();
}

TEST(WindowLayout, MessagesGoToTheBarOrThePartnerWindow) {
  Item parent = pixelWindow(10, 10, 200, 300);
  Item child = pixelWindow(5, 5, 30, 60, none, none, parent);
  Item bar = newDockProbe("bar");
  parent[W::oMsgBar] = bar;
  dockLog();
  // The child has no bar of its own, so its text must end up in the parent's.
  child.send("SetMsg"_m, "hello");
  parent.send("SetMsg"_m);
  // With the second argument true the text is set as the bar's default, which is logged as
  // _CMSGDEF and not as SETMSG.
  parent.send("SetMsg"_m, "default", true);
  child[W::cMsg] = "moved over";
  // Moving the mouse over the child is enough to show its cMsg, which makes the fourth entry.
  SendMessageA(hwndOf(child), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  Item log = TCzDockProbeClass().instance().send("aLog"_m);
  ASSERT_EQ(log.len(), 4u);
  EXPECT_EQ(log[1][2].str(), "SETMSG");
  EXPECT_EQ(log[1][3].str(), "hello");
  EXPECT_EQ(log[2][2].str(), "SETMSG");
  EXPECT_TRUE(log[2][3].isNil()) << "NIL shows the bar's default text";
  EXPECT_EQ(log[3][2].str(), "_CMSGDEF");
  EXPECT_EQ(log[3][3].str(), "default");
  EXPECT_EQ(log[4][3].str(), "moved over");
  dockLog();
}

RECT placeOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  // A RECT is treated as two points and mapped from the screen to the parent's client area, the
  // coordinates in which a child's position is given.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(WindowGeometry, MovingAndSizingKeepTheDataInStep) {
  Item parent = pixelWindow(10, 10, 300, 400);
  // Creation coordinates include the last pixel: 129 - 30 + 1 = 100 wide and 79 - 20 + 1 = 60
  // high.
  Item wnd = pixelWindow(20, 30, 79, 129, none, none, parent);
  HWND h = hwndOf(wnd);
  EXPECT_EQ(wnd.send("nWidth"_m).ni(), 100);
  EXPECT_EQ(wnd.send("nHeight"_m).ni(), 60);

  wnd.send("Move"_m, 10, 20);  // nTop, nLeft: the size stays
  RECT r = placeOf(h);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(wnd[W::nTop].ni(), 10);
  EXPECT_EQ(wnd[W::nLeft].ni(), 20);
  // After Move the far edges are position plus size: 10 + 60 = 70 and 20 + 100 = 120, without the
  // inclusive pixel used at creation.
  EXPECT_EQ(wnd[W::nBottom].ni(), 70);
  EXPECT_EQ(wnd[W::nRight].ni(), 120);

  // A height of 0 keeps the present one. Only the right edge changes, to 20 + 50 = 70.
  wnd.send("SetSize"_m, 50, 0, true);
  EXPECT_EQ(wnd[W::nRight].ni(), 70);
  EXPECT_EQ(wnd[W::nBottom].ni(), 70);

  // The rectangle is inclusive, so 6 to 46 is 41 wide and 5 to 25 is 21 high, while nBottom keeps
  // the 25 it was given.
  wnd.send("SetCoors"_m, TRect::New({.nTop = 5, .nLeft = 6, .nBottom = 25, .nRight = 46}));
  r = placeOf(h);
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right - r.left, 41);
  EXPECT_EQ(r.bottom - r.top, 21);
  EXPECT_EQ(wnd[W::nBottom].ni(), 25);

  // The corners are inclusive: 59 - 40 + 1 = 20 and 49 - 30 + 1 = 20.
  wnd.send("SetBounds"_m, 40, 30, 59, 49);  // x before y
  r = placeOf(h);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 20);
  // The move reaches the DATA through WM_SIZE's ReSize, as any move does.
  wnd.send("CoorsUpdate"_m);
  EXPECT_EQ(wnd[W::nTop].ni(), 30);
  // Read back from the window, the right edge is 40 + 20 = 60 and no longer the 59 that was passed
  // in.
  EXPECT_EQ(wnd[W::nRight].ni(), 60);

  wnd.send("_nWidth"_m, 70);
  wnd.send("_nHeight"_m, 35);
  EXPECT_EQ(wnd.send("nWidth"_m).ni(), 70);
  EXPECT_EQ(wnd.send("nHeight"_m).ni(), 35);

  Item client = wnd.send("GetCliRect"_m);
  EXPECT_EQ(client.className(), "TRECT");
  // The child has no border, so its client area is as large as the window, 70 by 35.
  EXPECT_EQ(client.send("nRight"_m).ni(), 70);
  EXPECT_EQ(client.send("nBottom"_m).ni(), 35);
  RECT screen{};
  GetWindowRect(h, &screen);
  Item rect = wnd.send("GetRect"_m);
  EXPECT_EQ(rect.send("nLeft"_m).nl(), screen.left);
  EXPECT_EQ(rect.send("nTop"_m).nl(), screen.top);

  // Without a window the DATA answer.
  Item blank = TWindowClass().instance();
  blank[W::nTop] = 10, blank[W::nLeft] = 20, blank[W::nBottom] = 30, blank[W::nRight] = 60;
  // Both nil and 0 count as having no window. The size then comes from the inclusive DATA: 60 - 20
  // + 1 = 41 and 30 - 10 + 1 = 21.
  for (Item h0 : {Item(), Item(0)}) {
    blank[W::hWnd] = h0;
    EXPECT_EQ(blank.send("nWidth"_m).ni(), 41);
    EXPECT_EQ(blank.send("nHeight"_m).ni(), 21);
  }
}

TEST(WindowGeometry, CentreAndTrackingLimits) {
  Item wnd = pixelWindow(0, 0, 199, 299);
  wnd.send("Center"_m);
  RECT screen{}, r{};
  GetWindowRect(GetDesktopWindow(), &screen);
  GetWindowRect(hwndOf(wnd), &r);
  // The window is 300 by 200, so its corner lies half of that, 150 and 100, from the middle of the
  // screen.
  EXPECT_EQ(r.left, screen.right / 2 - 150);
  EXPECT_EQ(r.top, screen.bottom / 2 - 100);

  // Slots 5 and 6 are the least tracking width and height, 7 and 8 the greatest. The nil slots set
  // no limit.
  wnd[W::aMinMaxInfo] = Item::array({none, none, none, none, 250, 180, 400, 300});
  // 50 by 50 is below the minimum and is raised to 250 by 180; 900 by 900 further down is cut to
  // 400 by 300.
  SetWindowPos(hwndOf(wnd), nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(hwndOf(wnd), &r);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 180);
  SetWindowPos(hwndOf(wnd), nullptr, 0, 0, 900, 900, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(hwndOf(wnd), &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
}

TEST(WindowAttributes, StateTextAndStyleOneLiners) {
  Item wnd = pixelWindow(10, 10, 200, 300);
  HWND h = hwndOf(wnd);
  wnd.send("Disable"_m);
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_FALSE(wnd[W::lActive].log());
  wnd.send("Enable"_m);
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_TRUE(wnd[W::lActive].log());

  struct Case {
    const char* message;
    bool visible, zoomed, iconic;
  };
  // The order of the rows matters, since each message starts from the state the one before it
  // left. A minimised window still counts as visible to IsWindowVisible.
  const Case cases[] = {
      {"Hide", false, false, false},   {"Show", true, false, false},
      {"Maximize", true, true, false}, {"Restore", true, false, false},
      {"Minimize", true, false, true}, {"Normal", true, false, false},
      {"Iconize", true, false, true},  {"Restore", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    sendByName(wnd, c.message, {});
    pumpPending();
    EXPECT_EQ(bool(IsWindowVisible(h)), c.visible);
    EXPECT_EQ(bool(IsZoomed(h)), c.zoomed);
    EXPECT_EQ(bool(IsIconic(h)), c.iconic);
    EXPECT_EQ(wnd.send("IsIconic"_m).log(), c.iconic);
  }

  wnd.send("_cTitle"_m, "Caption one");
  EXPECT_EQ(wnd[W::cCaption].str(), "Caption one");
  char text[64] = {};
  GetWindowTextA(h, text, sizeof text);
  EXPECT_STREQ(text, "Caption one");
  EXPECT_EQ(wnd.send("cTitle"_m).str(), "Caption one");
  wnd.send("SetText"_m, "Two");
  EXPECT_EQ(wnd.send("GetText"_m).str(), "Two");

  wnd.send("ToolWindow"_m);
  EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  wnd.send("ClientEdge"_m);
  EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // Adding the second extended style must keep the first, so the new bit has to be merged with the
  // old ones and not replace them.
  EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  UpdateWindow(h);
  RECT update{};
  // The update region must be empty here, or the check after Refresh would pass without Refresh
  // doing anything. Refresh itself only invalidates; the paint waits for UpdateWindow.
  ASSERT_FALSE(GetUpdateRect(h, &update, FALSE));
  wnd.send("Refresh"_m);
  EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
  UpdateWindow(h);

  // A newly shown window comes up above the first one, which gives GoTop something to change.
  Item other = pixelWindow(20, 20, 100, 100);
  wnd.send("GoTop"_m);
  // The desktop's first child is the window at the top of the Z order.
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), h);
}

}  // namespace
