// Bitmap buttons and the button bar on real windows: the press, capture and
// latch machine driven by real clicks and keys, the arrow zone opening its
// menu, the bitmap painted for each state and the 2007 face read back as
// pixels, the bar's button geometry at creation and after BtnAdjust, Del,
// floating and docking back, BARADJUST, GRADIENTFILL, the INI layout and the
// resource tracker after many buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../window/graphics_support.h"
#include "bars_support.h"
#include "corvane/btnbar.h"
#include "corvane/font.h"
#include "corvane/menu.h"
#include "corvane/msgbar.h"
#include "test_files.h"

using namespace cz;
using namespace bars;
using cz::test::Pixels;
using cz::test::pumpUntil;
using B = TBtnBmpData;
using R = TBarData;

namespace {

// A free button on a shown frame, counting its actions in `clicks`.
struct Button {
  // clicks is a one-element array and not a number, so that the action block and the test work on
  // the same count.
  Item wnd, btn, clicks;
  HWND h;
};

// Only arguments left NIL get a default, except oWnd, which is overwritten in every case. A caller
// that passes its own bAction has to count for itself, because clicks then stays at 0.
Button freeButton(TBtnBmpNew args = {}, const Item& frame = Item()) {
  Item wnd = frame.isObject() ? frame : shownFrame(320, 200);
  Item clicks = Item::array({0});
  args.oWnd = wnd;
  if (args.nTop.isNil()) args.nTop = 20;
  if (args.nLeft.isNil()) args.nLeft = 20;
  if (args.nWidth.isNil()) args.nWidth = 60;
  if (args.nHeight.isNil()) args.nHeight = 40;
  if (args.bAction.isNil())
    args.bAction = block(with(clicks), [](Item& n) { n[1] = n[1] + Item(1); });
  Item btn = TBtnBmp::New(args);
  HWND h = hwndOf(btn);
  // The button is painted and the queue emptied here, so a test starts with its own input only.
  UpdateWindow(h);
  cz::test::pumpPending();
  return {wnd, btn, clicks, h};
}

long count(const Button& b) { return b.clicks[1].nl(); }

// Queues one button event at the present cursor position. The caller moves the mouse beforehand
// and pumps afterwards.
void mouse(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

// The condition never holds, so this pumps up to its limit. It serves where a test has no single
// state to wait for.
void settle() {
  pumpUntil([] { return false; }, 120);
}

// The popup menu open now, seen from a timer of the menu loop, which closes it.
RECT menuRect;
// Both globals are filled by closeMenu and keep their values between cases, so a test clears
// menuSeen before it starts the timer.
bool menuSeen;
// An open menu runs its own message loop and holds up the test's code. That loop still dispatches
// timers, so this callback can measure the menu and end it.
void CALLBACK closeMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // #32768 is the window class that Windows uses for menus.
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    menuSeen = true;
    GetWindowRect(menu, &menuRect);
    EndMenu();
  }
  // The timer goes whether or not a menu was found, so it looks once and a case without a menu
  // leaves no timer behind.
  KillTimer(nullptr, id);
}

RECT screenRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// The calls build one menu between them and depend on their order: begin, the items, then the end,
// which answers the menu.
Item popupMenu() {
  call("MENUBEGIN"_f, true);
  call("MENUADDITEM"_f, "One");
  call("MENUADDITEM"_f, "Two");
  return call("MENUEND"_f);
}

TEST(BtnBmpInput, RealMouseSequencesGiveTheActionsAndTheLook) {
  struct Case {
    const char* name;
    bool latched;
    int outDx;  // release this far right of the button, 0 for inside
    long actions;
    bool pressedAfter;
  } cases[] = {
      {"click inside", false, 0, 1, false},
      {"press, move out, release", false, 80, 0, false},
      {"latched: press, move out, release", true, 80, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button b = freeButton();
    // The button is latched before the press. A release outside must then bring the pressed look
    // back, where an unlatched button stays up.
    if (c.latched) b.btn.send("GoDown"_m);
    services::moveMouseOnto(b.h, 30, 20);
    mouse(MOUSEEVENTF_LEFTDOWN);
    settle();
    EXPECT_TRUE(b.btn[B::lPressed].log());
    if (c.outDx) {
      // The button is 60 wide, so 60 + 80 = 140 in its own coordinates lies well past the right
      // edge.
      services::moveMouseOnto(b.h, 60 + c.outDx, 20);
      settle();
      EXPECT_FALSE(b.btn[B::lPressed].log()) << "moving out lifts the look";
    }
    mouse(MOUSEEVENTF_LEFTUP);
    settle();
    EXPECT_EQ(count(b), c.actions);
    EXPECT_EQ(b.btn[B::lPressed].log(), c.pressedAfter);
    // A capture left behind would keep drawing mouse input to this button, including clicks meant
    // for other windows.
    EXPECT_EQ(GetCapture(), nullptr);
    // Every frame opens at the same place, so this one is closed and its messages are handled
    // before the next case begins.
    b.wnd.send("End"_m);
    settle();
  }
}

TEST(BtnBmpInput, ALatchedToggleGoesDownAndComesUpByTheMouse) {
  // The action needs the button, which exists only once freeButton has returned. The block
  // therefore captures an array, and the button is put into it before the first click.
  Item btnRef = Item::array({Item()});
  Button b = freeButton({.bAction = block(with(btnRef), [](Item& r) { r[1].send("Toggle"_m); })});
  btnRef[1] = b.btn;
  clickAt(b.h, 30, 20);
  EXPECT_TRUE(b.btn[B::lBtnDown].log());
  EXPECT_TRUE(b.btn[B::lPressed].log()) << "down after the first click";
  Sleep(GetDoubleClickTime() + 50);  // a second press, not a double click
  clickAt(b.h, 30, 20);
  EXPECT_FALSE(b.btn[B::lBtnDown].log()) << "the mouse releases a latched toggle";
  EXPECT_FALSE(b.btn[B::lPressed].log());
  b.wnd.send("End"_m);
}

TEST(BtnBmpInput, AButtonUpWhileThePressPumpsClicksOnce) {
  Button b = freeButton();
  // The release is queued before the press is handled, so it arrives while
  // LButtonDown pumps.
  services::moveMouseOnto(b.h, 30, 20);
  cz::test::pumpPending();
  mouse(MOUSEEVENTF_LEFTDOWN);
  mouse(MOUSEEVENTF_LEFTUP);
  settle();
  // A release lost while the press pumps would leave 0 here, and one handled twice would give 2.
  EXPECT_EQ(count(b), 1);
  EXPECT_FALSE(b.btn[B::lPressed].log());
  b.wnd.send("End"_m);
}

TEST(BtnBmpInput, AnActionThatPumpsIsNotEnteredTwice) {
  // The action below replaces the counting one of freeButton, so the test keeps a count of its
  // own.
  Item clicks = Item::array({0});
  // The count goes up before the pumping starts, so an action entered again from inside its own
  // message loop would show as an extra click.
  Button b = freeButton({.bAction = block(with(clicks), [](Item& n) {
                           n[1] = n[1] + Item(1);
                           call("SYSREFRESH"_f);
                           pumpUntil([] { return false; }, 100);
                         })});
  services::moveMouseOnto(b.h, 30, 20);
  mouse(MOUSEEVENTF_LEFTDOWN);
  mouse(MOUSEEVENTF_LEFTUP);
  settle();
  b.btn.send("Click"_m);  // nothing while not processing: one more
  // The mouse gives one action and the Click message another: 1 + 1 = 2. Re-entry would give more.
  EXPECT_EQ(clicks[1].nl(), 2);
  b.wnd.send("End"_m);
}

TEST(BtnBmpInput, WhenFalseBlocksTheAction) {
  Button b = freeButton({.bWhen = block([] { return false; })});
  clickAt(b.h, 30, 20);
  // The default action adds 1 per run, so 0 shows that it did not run.
  EXPECT_EQ(count(b), 0);
  b.wnd.send("End"_m);
}

TEST(BtnBmpInput, SpaceAndEnterPressOnKeyDownAndClickOnKeyUp) {
  for (BYTE key : {BYTE(VK_SPACE), BYTE(VK_RETURN)}) {
    SCOPED_TRACE(int(key));
    Button b = freeButton();
    // Key events go to the window with the keyboard focus, so the button must hold it before the
    // key is sent.
    SetFocus(b.h);
    // Down and up are sent apart, not through pressKey, so that the state between them can be
    // checked.
    keybd_event(key, 0, 0, 0);
    settle();
    EXPECT_TRUE(b.btn[B::lPressed].log()) << "pressed on key down";
    EXPECT_EQ(count(b), 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    settle();
    EXPECT_EQ(count(b), 1) << "the click comes with the key release";
    EXPECT_FALSE(b.btn[B::lPressed].log());
    b.wnd.send("End"_m);
    settle();
  }
}

TEST(BtnBmpInput, TheArrowZoneDropsTheMenuBelowTheLeftEdge) {
  // Columns counted back from the button's nWidth.
  struct Case {
    // The values 13 and 14 pin the zone's left edge. With nWidth 60 the mouse ends on column 47
    // for 13, which opens the menu, and on column 46 for 14, which runs the action.
    int fromRight;
    bool menu;
    long actions;
    // Inside the zone a block that answers NIL still uses up the click: no menu opens and the
    // action does not run.
    bool nilBlock;  // a popup block that answers no menu
  } cases[] = {{13, true, 0, false}, {14, false, 1, false}, {13, false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromRight);
    Item wnd = shownFrame(320, 200);
    Button b = freeButton({}, wnd);
    // moveMouseOnto ends one pixel right of and below the point it is given.
    int x = b.btn.send("nWidth"_m).ni() - c.fromRight - 1;
    // oPopup holds either a menu or a block that is asked for one.
    b.btn[TWindowData::oPopup] =
        c.nilBlock ? block([](const Item&) { return Item(); }) : popupMenu();
    menuSeen = false;
    // The timer has to be running before the click, because clickAt does not return while the menu
    // is open.
    SetTimer(nullptr, 0, 300, closeMenu);
    clickAt(b.h, x, 20);
    // With a menu expected, the wait ends as soon as it was seen. Without one it lasts the full
    // 600, longer than the timer's 300, so closeMenu has had its look before menuSeen is checked.
    pumpUntil([] { return menuSeen; }, c.menu ? 3000 : 600);
    EXPECT_EQ(menuSeen, c.menu);
    EXPECT_EQ(count(b), c.actions);
    if (c.menu) {
      RECT btn = screenRect(b.h);
      EXPECT_NEAR(menuRect.left, btn.left, 2) << "below the left edge";
      EXPECT_NEAR(menuRect.top, btn.bottom, 3);
    }
    wnd.send("End"_m);
    settle();
  }
}

// ---------------------------------------------------------------------------
// Pixels

const uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kTeal = 0x808000, kRed = 0xFF0000;

TEST(BtnBmpPaint, TheBitmapForEachState) {
  struct Case {
    const char* name;
    bool pressed, disabled, over;
    // Each of the four bitmaps has its own colour at the centre, so a single pixel tells which one
    // was painted.
    uint32_t centre;
  } cases[] = {
      {"normal", false, false, false, kBlue},
      {"pressed", true, false, false, kGreen},
      {"disabled", false, true, false, kTeal},
      {"mouse over", false, false, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button b = freeButton({.cResName1 = "BTN_NORMAL",
                           .cResName2 = "BTN_PRESSED",
                           .cResName3 = "BTN_DISABLED",
                           .cResName4 = "BTN_OVER"});
    // Pressed and mouse over are set as fields, without any input, so that only the painting is
    // under test. Disabled is a state of the window itself and goes through EnableWindow.
    if (c.pressed) b.btn[B::lPressed] = true;
    if (c.disabled) EnableWindow(b.h, FALSE);
    if (c.over) b.btn[B::lMOver] = true;
    // shown dispatches only what is pending, so the window must be invalidated first to be painted
    // in its new state.
    InvalidateRect(b.h, nullptr, TRUE);
    Pixels p = shown(b.h);
    EXPECT_EQ(p.at(p.width / 2, p.height / 2), c.centre);
    b.wnd.send("End"_m);
  }
}

TEST(BtnBmpPaint, AMissingSlotFallsBackToTheNormalBitmap) {
  Button b = freeButton(
      {.cResName1 = "BTN_NORMAL", .cResName2 = "NO_SUCH_BITMAP", .cBmpFile2 = "no-such-file.bmp"});
  // Neither the resource nor the file exists, so the second slot has no handle and the pressed
  // state must use the first bitmap.
  EXPECT_EQ(b.btn[B::hBitmap2].nl(), 0);
  b.btn[B::lPressed] = true;
  InvalidateRect(b.h, nullptr, TRUE);
  Pixels p = shown(b.h);
  EXPECT_EQ(p.at(p.width / 2, p.height / 2), kBlue);
  b.wnd.send("End"_m);
}

TEST(BtnBmpPaint, The2007FaceHoverFrameArrowAndRoundCorners) {
  // Square corners and a fixed 60 x 40 size let the checks below name exact rows and columns.
  Button b = freeButton({.nWidth = 60, .nHeight = 40, .l2007 = true, .lRound = false});
  b.btn[TWindowData::oPopup] = popupMenu();
  InvalidateRect(b.h, nullptr, TRUE);
  Pixels p = shown(b.h);
  // Default bands for no mouse: the first half from (219, 230, 244).
  EXPECT_EQ(p.at(30, 1), 0xDBE6F4u) << "the gradient's first row inside the frame";
  // The arrow: black from width - 9 to width - 5 on the middle row - 1.
  for (int x = 60 - 9; x <= 60 - 5; ++x) EXPECT_EQ(p.at(x, 19), 0u) << x;
  EXPECT_NE(p.at(60 - 10, 19), 0u);

  b.btn[B::lMOver] = true;
  InvalidateRect(b.h, nullptr, TRUE);
  p = shown(b.h);
  // A COLORREF keeps red in its low byte while the captured pixels keep it in the high one, so
  // 0x9BCFDD is compared as 0xDDCF9B.
  const uint32_t frame = cz::test::rgbOf(0x9BCFDD);
  EXPECT_EQ(p.at(30, 3), frame) << "hover frame 3 pixels in on a free bordered button";
  EXPECT_NE(p.at(30, 0), frame);
  b.wnd.send("End"_m);

  Button round = freeButton({.l2007 = true});
  InvalidateRect(round.h, nullptr, TRUE);
  cz::test::pumpPending();
  EXPECT_NE(round.btn[B::hRgn].nl(), 0);
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. The copy
  // belongs to the test, which deletes it.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // ERROR is also the answer for a window without a region, in which case the point checks would
  // mean nothing.
  ASSERT_NE(GetWindowRgn(round.h, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0)) << "corner cut";
  EXPECT_TRUE(PtInRegion(rgn, 30, 20));
  DeleteObject(rgn);
  round.wnd.send("End"_m);
}

TEST(BtnBmpPaint, AnAlphaBitmapBlendsOverTheFace) {
  // The setting outlives the buttons, so it is switched on before they are made and off again at
  // the end for the tests that follow.
  call("SETALPHA"_f, true);
  for (bool adjust : {false, true}) {
    SCOPED_TRACE(adjust);
    Button b =
        freeButton({.cResName1 = "BTN_ALPHA", .lAdjust = adjust, .l2007 = true, .lRound = false});
    ASSERT_TRUE(b.btn[B::aAlpha][1].log());
    InvalidateRect(b.h, nullptr, TRUE);
    Pixels p = shown(b.h);
    // 16 x 16 at (22, 12), or stretched over the whole 60 x 40 button.
    int left = adjust ? 10 : 22 + 4, right = adjust ? 50 : 22 + 12, y = adjust ? 20 : 20;
    // Centred, the 16-pixel bitmap starts at (60 - 16) / 2 = 22, so columns 26 and 34 fall in the
    // middle of its two halves. Stretched over 60 columns, the halves meet at 30, with 10 and 50
    // on either side.
    EXPECT_EQ(p.at(left, y), kRed) << "the opaque half";
    EXPECT_NE(p.at(right, y), kRed) << "the transparent half shows the face";
    // A transparent half painted black would also differ from red, so black is ruled out
    // separately.
    EXPECT_NE(p.at(right, y), 0u);
    b.wnd.send("End"_m);
  }
  call("SETALPHA"_f, false);
}

TEST(BtnBmpPaint, ADisabledClassicButtonIsEmbossed) {
  if (call("ISAPPTHEMED"_f).log()) GTEST_SKIP() << "the classic face needs visual styles off";
  Button plain = freeButton({.cCaption = "Go"});
  Pixels enabled = shown(plain.h);
  EnableWindow(plain.h, FALSE);
  InvalidateRect(plain.h, nullptr, TRUE);
  Pixels disabled = shown(plain.h);
  const uint32_t light = cz::test::rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
  int lightBefore = 0, lightAfter = 0;
  // Two pixels along each side are skipped, so that the count covers the inside of the button and
  // not its edge.
  for (int y = 2; y < enabled.height - 2; ++y)
    for (int x = 2; x < enabled.width - 2; ++x) {
      lightBefore += enabled.at(x, y) == light;
      lightAfter += disabled.at(x, y) == light;
    }
  // Two captures of the same button are compared, because the number of highlight pixels depends
  // on the font and the system colours.
  EXPECT_GT(lightAfter, lightBefore) << "the emboss adds highlight ink";
  plain.wnd.send("End"_m);
}

TEST(BtnBmpPaint, LayoutsPlaceTheBitmapAndTheCaption) {
  struct Case {
    const char* layout;
    const char* caption;
  } cases[] = {{"TOP", "Save"},   {"BOTTOM", "Save"},     {"LEFT", "Save"},
               {"RIGHT", "Save"}, {"TOP", "Save\r\nAll"}, {"MIDDLE", "Save"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.caption);
    // The 2007 face draws the bitmap where the layout puts it (the classic
    // face leaves the placing to PALBTNPAINT).
    Button b = freeButton({.nWidth = 90,
                           .nHeight = 70,
                           .cResName1 = "BTN_NORMAL",
                           .cCaption = c.caption,
                           .lBorder = false,
                           .cLayout = c.layout,
                           .l2007 = true,
                           .lRound = false});
    Pixels p = shown(b.h);
    // Where the blue face lies.
    int minX = 999, minY = 999;
    // Finds the top left corner of the blue area; the start value 999 lies beyond any pixel of the
    // 90 x 70 button.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) == kBlue) minX = std::min(minX, x), minY = std::min(minY, y);
    // Text sizes depend on the font in use, so they are asked from the button and not written as
    // constants.
    double ch = b.btn.send("nGetChrHeight"_m).num();
    // The first four characters are "Save", the first line of every caption in the table.
    double tw = b.btn.send("GetWidth"_m, std::string(c.caption).substr(0, 4)).num();
    int lines = std::string(c.caption).find('\r') == std::string::npos ? 1 : 2;
    // The centred position is (37, 27). Each layout shifts one coordinate and MIDDLE keeps both.
    // For a line height of 14, TOP gives 35 - (16 + 14) / 2 - 4 = 16 with one line and 35 - (16 +
    // 28) / 2 - 4 = 9 with two.
    double bx = (90 - 16) / 2.0, by = (70 - 16) / 2.0;
    std::string layout = c.layout;
    if (layout == "TOP") by = 35 - (16 + lines * ch) / 2 - 4;
    if (layout == "BOTTOM") by = 35 - 8 + lines * ch / 2 + 4;
    if (layout == "LEFT") bx = 45 - (16 + tw) / 2 + 4;
    if (layout == "RIGHT") bx = 45 - 8 + tw / 2 - 4;
    // The face sits 1 pixel inside the bitmap's magenta frame, which is its
    // transparent colour (pixel 0,0) and so never shows.
    EXPECT_EQ(countColour(p, RECT{0, 0, p.width, p.height}, RGB(255, 0, 255)), 0);
    // The sums may end in a half pixel, so one pixel of rounding either way is accepted.
    EXPECT_NEAR(minX, int(bx) + 1, 1);
    EXPECT_NEAR(minY, int(by) + 1, 1);
    // The caption's ink lies on the side opposite the bitmap.
    int inkX0 = 999, inkX1 = -1, inkY0 = 999, inkY1 = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint32_t v = p.at(x, y);
        int sum = (v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF);
        // Ink is any dark pixel: the three channels add up to less than 384, an average of 128
        // each. Blue adds up to only 255 and would pass as ink, so it is skipped by value.
        if (v == kBlue || v == 0xFF00FF || sum >= 384) continue;
        inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x);
        inkY0 = std::min(inkY0, y), inkY1 = std::max(inkY1, y);
      }
    // Without ink the limits keep their start values, and 999 would satisfy the TOP and LEFT
    // checks below.
    ASSERT_GE(inkX1, 0) << "caption ink";
    // Inside its one-pixel frame the 16-pixel bitmap shows 14 blue rows, so a caption below it
    // starts after minY + 14.
    if (layout == "TOP") {
      EXPECT_GT(inkY0, minY + 14);
    }
    if (layout == "BOTTOM") {
      EXPECT_LT(inkY1, minY);
    }
    if (layout == "LEFT") {
      EXPECT_GT(inkX0, minX + 14);
    }
    if (layout == "RIGHT") {
      EXPECT_LT(inkX1, minX);
    }
    if (lines == 2) {
      // The ink of one line fits into the line height ch, so a taller span shows that the line
      // break was obeyed.
      EXPECT_GT(inkY1 - inkY0, int(ch)) << "two lines";
    }
    b.wnd.send("End"_m);
  }
}

// The layout names the bitmap's side and the caption takes the opposite one, even with no bitmap:
// TOP puts the text low and BOTTOM puts it high.
TEST(BtnBmpPaint, CaptionsWithoutABitmap) {
  struct Case {
    const char* layout;
    bool inkLow;  // the ink in the lower half
  } cases[] = {{"TOP", true}, {"BOTTOM", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Button b = freeButton({.nWidth = 90,
                           .nHeight = 70,
                           .cCaption = "Go",
                           .lBorder = false,
                           .cLayout = c.layout,
                           .l2007 = true,
                           .lRound = false});
    Pixels p = shown(b.h);
    int top = 999, bottom = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint32_t v = p.at(x, y);
        if ((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF) < 384)
          top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(bottom, 0) << "caption ink";
    // Row 35 is the middle of the 70-pixel button. All of the ink must lie on one side of it, so
    // the nearest ink row is tested.
    if (c.inkLow)
      EXPECT_GT(top, 35) << "at the bottom, 4 pixels up";
    else
      EXPECT_LT(bottom, 35) << "from the top";
    b.wnd.send("End"_m);
  }
}

// ---------------------------------------------------------------------------
// Bars

std::vector<std::string> menuPrompts;

struct BarSetup {
  Item wnd, bar;
};

// groupAt and popupAt count buttons from 1, as aControls does, so the default 0 matches none.
BarSetup barWith(bool l3D, bool l2007, const char* mode, int buttons, int groupAt = 0,
                 int popupAt = 0) {
  Item wnd = shownFrame(500, 300);
  Item bar = TBar::New({.oWnd = wnd, .l3D = l3D, .cMode = mode, .l2007 = l2007});
  for (int i = 1; i <= buttons; ++i)
    TBtnBmp::NewBar({.cResName1 = "BTN_NORMAL",
                     .lGroup = i == groupAt,
                     .oBar = bar,
                     .oPopup = i == popupAt ? popupMenu() : Item()});
  cz::test::pumpPending();
  return {wnd, bar};
}

// The window rectangle is in screen pixels and is converted to the bar's client area. A coordinate
// can be negative, such as y = -1 for a button that starts above that area.
POINT originIn(const Item& bar, int i) {
  RECT r = screenRect(hwndOf(bar[TWindowData::aControls][std::size_t(i)]));
  POINT p{r.left, r.top};
  ScreenToClient(hwndOf(bar), &p);
  return p;
}

TEST(BarGeometry, ButtonsAtCreationAndAfterBtnAdjust) {
  struct Case {
    const char* name;
    bool l3D, l2007;
    const char* mode;
    // The third button's place sums up all the steps before it. For the 3-D top bar that is 11 +
    // 28 + 13 + 28 + 8 = 88. On a vertical bar the arrow adds no height, so only the group's 8 is
    // added: 2 + 50 + 8 = 60.
    POINT first, third;        // at creation
    POINT firstAdj, thirdAdj;  // after BtnAdjust
  } cases[] = {
      // 3-D top: 9 + 2, 28 further, the group start 8 more and the popup's
      // arrow 13 more for what follows it.
      {"3-D top",
       true,
       false,
       "TOP",
       {11, 3},
       {11 + 28 + 13 + 28 + 8, 3},
       {11, 3},
       {11 + 56 + 8 + 13, 3}},
      {"flat top",
       false,
       false,
       "TOP",
       {0, -1},
       {0 + 28 + 13 + 28 + 8, -1},
       {8, -1},
       {8 + 56 + 8 + 13, -1}},
      {"2007 top",
       false,
       true,
       "TOP",
       {0, -1},
       {0 + 28 + 13 + 28 + 8, -1},
       {0, -1},
       {56 + 8 + 13, -1}},
      {"3-D left", true, false, "LEFT", {2, 2}, {2, 2 + 25 * 2 + 8}, {2, 10}, {2, 10 + 50 + 8}},
      {"flat left", false, false, "LEFT", {0, 0}, {0, 0 + 56 + 8}, {-1, 7}, {-1, 7 + 58 + 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarSetup s = barWith(c.l3D, c.l2007, c.mode, 3, 3, 2);
    POINT a = originIn(s.bar, 1), b = originIn(s.bar, 3);
    EXPECT_EQ(a.x, c.first.x);
    EXPECT_EQ(a.y, c.first.y);
    EXPECT_EQ(b.x, c.third.x);
    EXPECT_EQ(b.y, c.third.y);
    // BtnAdjust lays the buttons out with its own margins and steps, so the expected places may
    // differ from those at creation: the flat top bar starts at 8 instead of 0.
    s.bar.send("BtnAdjust"_m);
    a = originIn(s.bar, 1), b = originIn(s.bar, 3);
    EXPECT_EQ(a.x, c.firstAdj.x);
    EXPECT_EQ(a.y, c.firstAdj.y);
    EXPECT_EQ(b.x, c.thirdAdj.x);
    EXPECT_EQ(b.y, c.thirdAdj.y);
    s.wnd.send("End"_m);
    settle();
  }
}

TEST(BarGeometry, DelHidesTheButtonAndKeepsTheGroupCount) {
  BarSetup s = barWith(false, false, "LEFT", 3, 2);
  // Taken before Del, which removes the entry, so that index 2 would afterwards name the next
  // button.
  Item removed = s.bar[TWindowData::aControls][2];
  // Button 3 starts a group of its own, so button 2's group disappears.
  s.bar.send("AddGroup"_m, 3);
  EXPECT_EQ(s.bar[R::nGroups].nl(), 2);
  s.bar.send("Del"_m, 2);
  EXPECT_FALSE(IsWindowVisible(hwndOf(removed)));
  EXPECT_EQ(s.bar[R::nGroups].nl(), 1);
  EXPECT_EQ(s.bar[TWindowData::aControls].len(), 2u);
  // Numbers outside the list must change nothing; the two counts are checked again after the loop.
  for (Item bad : {Item(0), Item(-1), Item(9)}) {
    s.bar.send("Del"_m, bad);
    s.bar.send("AddGroup"_m, bad);
    s.bar.send("DelGroup"_m, bad);
  }
  EXPECT_EQ(s.bar[TWindowData::aControls].len(), 2u);
  EXPECT_EQ(s.bar[R::nGroups].nl(), 1);
  // The next button of the vertical bar lands right under the group.
  Item next = TBtnBmp::NewBar({.oBar = s.bar});
  // Two buttons of 28 and one group gap of 8 give 64: the deleted button takes up no room.
  EXPECT_EQ(next[TWindowData::nTop].nl(), 2 * 28 + 8);
  s.wnd.send("End"_m);
}

// Chooses the second item of the menu open now, by real keys.
void CALLBACK chooseSecondItem(HWND, UINT, UINT_PTR id, DWORD) {
  // Killing the timer first keeps the keys from being sent twice. The first Down selects the first
  // item, the second Down moves on to the second, and Enter chooses it.
  KillTimer(nullptr, id);
  for (BYTE key : {BYTE(VK_DOWN), BYTE(VK_DOWN), BYTE(VK_RETURN)}) pressKey(key);
}

TEST(BarGeometry, TwoPopupButtonsWidenTheToolWindow) {
  BarSetup s = barWith(false, false, "TOP", 5, 0, 1);
  s.bar[TWindowData::aControls][2][TWindowData::oPopup] = popupMenu();
  s.bar.send("Float"_m);
  cz::test::pumpPending();
  // Float moves the buttons into the tool window, so a button's parent is that window.
  HWND tool = GetParent(hwndOf(s.bar[TWindowData::aControls][1]));
  RECT r = screenRect(tool);
  // Five buttons stand in two columns and three rows. Each popup button adds 14 to the width: 56 +
  // 2 + 28 = 86 here, where one popup would add only 14.
  EXPECT_EQ(r.right - r.left, 28 * 2 + 2 + 28);
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 1 + (28 + 1) * 3 + 10);
  // Docking from the tool window's right-click menu: its "&Left" item.
  Item toolWnd = call("OWNDFROMHWND"_f, Item(std::int64_t(reinterpret_cast<intptr_t>(tool))));
  // FloatClick stays in its menu loop until a choice is made, so the timer must be set before the
  // call.
  SetTimer(nullptr, 0, 300, chooseSecondItem);
  // The keys from the timer are real input and go to the foreground window, which must be the tool
  // window's.
  SetForegroundWindow(tool);
  s.bar.send("FloatClick"_m, 10, 10, toolWnd);
  settle();
  EXPECT_EQ(s.bar[R::nMode].nl(), 2) << "docked left by the menu's second item";
  EXPECT_TRUE(s.wnd[TWindowData::oLeft].sameAs(s.bar));
  EXPECT_FALSE(IsWindow(tool));
  s.wnd.send("End"_m);
}

TEST(BarGeometry, FloatAndDockBack) {
  BarSetup s = barWith(true, false, "TOP", 5, 0, 1);
  s.bar.send("Float"_m);
  cz::test::pumpPending();
  EXPECT_EQ(s.bar[R::nMode].nl(), 5);
  EXPECT_FALSE(IsWindowVisible(hwndOf(s.bar)));
  EXPECT_TRUE(s.wnd[TWindowData::oTop].isNil());
  HWND tool = GetParent(hwndOf(s.bar[TWindowData::aControls][1]));
  // If the buttons were still on the bar, the measurements below would be taken from the wrong
  // window.
  ASSERT_NE(tool, hwndOf(s.bar));
  RECT r = screenRect(tool);
  // One popup gives a width of 56 - 2 + 14 = 68. The three rows step by 23 on this 3-D bar, 69 in
  // all, against 29 each on the flat one.
  EXPECT_EQ(r.right - r.left, 28 * 2 - 2 + 14);
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 1 + (28 - 5) * 3 + 10);
  // Dock back from the tool window's system menu: its "&Top" item.
  Item toolWnd = call("OWNDFROMHWND"_f, Item(std::int64_t(reinterpret_cast<intptr_t>(tool))));
  Item sysMenu = toolWnd[TWindowData::oSysMenu];
  ASSERT_TRUE(sysMenu.isObject());
  Item items = sysMenu.send("aMenuItems"_m);
  Item top;
  // The item is looked up by its prompt, so the test does not depend on its position; top stays
  // NIL if none matches.
  for (std::size_t i = 1; i <= items.len(); ++i)
    if (items[i].send("cPrompt"_m).str() == "&Top") top = items[i];
  ASSERT_TRUE(top.isObject());
  // The action block is run directly with the item as its argument, in place of opening the system
  // menu.
  top[TMenuItemData::bAction].eval(top);
  settle();
  EXPECT_EQ(s.bar[R::nMode].nl(), 1);
  EXPECT_TRUE(s.wnd[TWindowData::oTop].sameAs(s.bar));
  EXPECT_EQ(GetParent(hwndOf(s.bar[TWindowData::aControls][1])), hwndOf(s.bar));
  EXPECT_FALSE(IsWindow(tool));
  s.wnd.send("End"_m);
}

TEST(BarGeometry, BarAdjustStopsASideBarAboveTheMessageBar) {
  Item wnd = shownFrame(400, 300);
  Item bar = TBar::New({.oWnd = wnd, .cMode = "LEFT"});
  RECT client{};
  GetClientRect(hwndOf(wnd), &client);
  for (bool msgBar : {false, true}) {
    call("BARADJUST"_f, bar[TWindowData::hWnd], 2 + 256, msgBar, 20);
    RECT r = screenRect(hwndOf(bar));
    // Without the message bar the side bar is one pixel taller than the client area. With it, and
    // 20 passed, the bar ends 19 pixels higher.
    EXPECT_EQ(r.bottom - r.top, client.bottom + 1 - (msgBar ? 19 : 0)) << msgBar;
  }
  wnd.send("End"_m);
}

TEST(BarPaint, GradientFillBandEdges) {
  cz::test::DibCanvas canvas(10, 100, RGB(0, 0, 0));
  // Each band has the same start and end colour, which makes it flat and its edge exact. A quarter
  // of 100 rows is red, rows 0 to 24, and blue runs from row 25 to row 99.
  Item grad = Item::array(
      {Item::array({0.25, std::int64_t(RGB(255, 0, 0)), std::int64_t(RGB(255, 0, 0))}),
       Item::array({0.75, std::int64_t(RGB(0, 0, 255)), std::int64_t(RGB(0, 0, 255))})});
  call("GRADIENTFILL"_f, std::int64_t(reinterpret_cast<intptr_t>(canvas.dc())), 0, 0, 99, 9, grad);
  EXPECT_EQ(canvas.at(5, 24), 0xFF0000u);
  EXPECT_EQ(canvas.at(5, 25), 0x0000FFu);
  EXPECT_EQ(canvas.at(5, 99), 0x0000FFu);
  call("GRADIENTFILL"_f, std::int64_t(reinterpret_cast<intptr_t>(canvas.dc())), 0, 0, 99, 9,
       Item::array());  // nothing for an empty array
}

// The right-click menu, read from a timer of its menu loop.
void CALLBACK readMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  // The timer is left running here, so a menu that is not open yet is looked for again at the next
  // tick.
  if (!menu || !IsWindowVisible(menu)) return;
  // The prompts are read through the menu window's handle while the menu is still open, so this
  // has to come before EndMenu.
  menuPrompts = cz::test::menuPrompts(HMENU(SendMessageA(menu, MN_GETHMENU, 0, 0)));
  KillTimer(nullptr, id);
  EndMenu();
}

TEST(BarMenus, ARealRightClickOffersTheOtherSides) {
  struct Case {
    const char* mode;
    bool msgBar;
    // The list leaves out the side where the bar already is. With a message bar in the frame, the
    // bottom is still listed but turned off.
    std::vector<std::string> prompts;
  } cases[] = {
      {"TOP", false, {"&Left", "&Right", "&Bottom", "-", "&Float"}},
      {"LEFT", true, {"&Top", "&Right", "&Bottom (off)", "-", "&Float"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BarSetup s = barWith(true, false, c.mode, 1);
    if (c.msgBar) s.wnd[TWindowData::oMsgBar] = TMsgBar::New({.oWnd = s.wnd, .cMsg = "Ready"});
    // The wait below ends when the list is not empty, so prompts left from the previous case would
    // end it at once.
    menuPrompts.clear();
    SetTimer(nullptr, 0, 300, readMenu);
    HWND hBar = hwndOf(s.bar);
    RECT r{};
    GetClientRect(hBar, &r);
    // A point of the bar that no button covers.
    int x = c.msgBar ? r.right / 2 : r.right - 5, y = c.msgBar ? r.bottom - 30 : r.bottom / 2;
    services::moveMouseOnto(hBar, x, y);
    mouse(MOUSEEVENTF_RIGHTDOWN);
    mouse(MOUSEEVENTF_RIGHTUP);
    pumpUntil([] { return !menuPrompts.empty(); }, 3000);
    EXPECT_EQ(menuPrompts, c.prompts);
    s.wnd.send("End"_m);
    settle();
  }
}

TEST(BarPaint, RepaintsHoldTheBarFontOnce) {
  BarSetup s = barWith(true, false, "TOP", 2);
  // These repaints come before the count is read, so a reference taken by a first paint is already
  // in it.
  for (int i = 0; i < 5; ++i) {
    InvalidateRect(hwndOf(s.bar), nullptr, TRUE);
    cz::test::pumpPending();
  }
  Item font = s.bar[TWindowData::oFont];
  ASSERT_TRUE(font.isObject());
  EXPECT_EQ(font[TFontData::cFaceName].str(), "Tahoma");
  long held = font[TFontData::nCount].nl();
  for (int i = 0; i < 5; ++i) {
    InvalidateRect(hwndOf(s.bar), nullptr, TRUE);
    cz::test::pumpPending();
  }
  EXPECT_EQ(font[TFontData::nCount].nl(), held) << "no reference per repaint";
  EXPECT_EQ(held, 3) << "the bar and its two buttons";
  s.wnd.send("End"_m);
}

TEST(BarPaint, TheHoverFrameOfA2007BarButtonLiesOnItsEdge) {
  BarSetup s = barWith(false, true, "TOP", 1);
  Item btn = s.bar[TWindowData::aControls][1];
  btn[B::lMOver] = true;
  InvalidateRect(hwndOf(btn), nullptr, TRUE);
  Pixels p = shown(hwndOf(btn));
  const uint32_t frame = cz::test::rgbOf(0x9BCFDD);
  // The bar's border hides the button's top and bottom rows (it sits at row
  // -1 and is taller than the bar's client area), so the frame is read on
  // the left and right edges.
  EXPECT_EQ(p.at(0, p.height / 2), frame);
  EXPECT_EQ(p.at(p.width - 1, p.height / 2), frame);
  // Column 3 is where a free bordered button has its hover frame; on a bar the frame must not be
  // there.
  EXPECT_NE(p.at(3, p.height / 2), frame);
  s.wnd.send("End"_m);
}

TEST(BtnBmpStyle, TabStopOnlyWithABorderAndOffBars) {
  Item wnd = shownFrame(320, 200);
  Item bar = TBar::New({.oWnd = wnd});
  struct Case {
    const char* name;
    Item parent;
    bool border, tabStop;
  } cases[] = {{"window, border", wnd, true, true},
               {"window, no border", wnd, false, false},
               {"bar, border", bar, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item btn = TBtnBmp::New({.nTop = 40, .nLeft = 40, .oWnd = c.parent, .lBorder = c.border});
    LONG style = GetWindowLongA(hwndOf(btn), GWL_STYLE);
    EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabStop);
    EXPECT_EQ((style & WS_BORDER) != 0, c.border);
    // The dialog code follows the parent and not the border: it is set on a window even for a
    // button without one, and NIL on a bar.
    EXPECT_EQ(btn[TControlData::nDlgCode].isNil(), c.parent.sameAs(bar));
  }
  wnd.send("End"_m);
}

TEST(BarSource, GenPrgWritesTheModeWord) {
  BarSetup s = barWith(false, false, "BOTTOM", 1);
  std::string text = s.bar.send("cGenPRG"_m).str();
  // The 41 characters are the whole opening: two line breaks of 2 each and 37 of text. The mode
  // BOTTOM is written as DOWN.
  EXPECT_EQ(text.substr(0, 41), "\r\n\r\n   DEFINE BUTTONBAR oBar OF oWnd DOWN");
  EXPECT_NE(text.find("DEFINE BTNBMP OF oBar ACTION MsgInfo( \"Not defined yet\" )"),
            std::string::npos);
  s.wnd.send("End"_m);
}

TEST(BarIni, SaveIniWritesOneEntryPerButton) {
  BarSetup s = barWith(false, false, "TOP", 0);
  TBtnBmp::NewBar({.cResName1 = "BTN_NORMAL",
                   .cMsg = "Open a file\r\nnow",
                   .lGroup = true,
                   .oBar = s.bar,
                   .cToolTip = "Open",
                   .cAction = "Open()"});
  TBtnBmp::NewBar({.oBar = s.bar, .lPressed = true});
  const std::string file = ".\\bar_layout.ini";
  // Entries left by an earlier run could satisfy the checks, so the old file goes first.
  std::remove("bar_layout.ini");
  s.bar.send("SaveIni"_m, "Main", file);
  char text[256] = {};
  GetPrivateProfileStringA("ButtonBar", "1", "", text, sizeof text, file.c_str());
  EXPECT_STREQ(text, "Main,1");
  GetPrivateProfileStringA("ButtonBar.Main", "Button1", "", text, sizeof text, file.c_str());
  // CR and LF each become a space, which keeps the entry on one line and explains the two spaces.
  // Values that were not given stay as empty fields, so the positions hold.
  EXPECT_STREQ(text, "BTN_NORMAL,,,,Open a file  now,Open(),T,F,Open,F");
  GetPrivateProfileStringA("ButtonBar.Main", "Button2", "", text, sizeof text, file.c_str());
  EXPECT_STREQ(text, ",,,,,,F,F,,T");
  // bar_layout.ini stays for the configparser check that runs after this program.
  s.wnd.send("End"_m);
}

TEST(BtnBmpResources, ManyButtonsLeaveTheTrackerAsItWas) {
  Item wnd = shownFrame(320, 200);
  auto before = graphics::trackerEntries();
  for (int i = 0; i < 200; ++i) {
    Item btn = TBtnBmp::New({.nTop = 10,
                             .nLeft = 10,
                             .nWidth = 40,
                             .nHeight = 30,
                             .cResName1 = "BTN_NORMAL",
                             .cResName2 = "BTN_PRESSED",
                             .oWnd = wnd,
                             .cResName3 = "BTN_DISABLED",
                             .l2007 = true,
                             .cResName4 = "BTN_OVER"});
    // Alternating the flag takes both shapes through painting and release.
    btn[B::lEllipse] = i % 2 == 0;
    btn[TWindowData::oPopup] = popupMenu();
    // Painting is forced before End, so that resources made only while painting are part of the
    // comparison too.
    UpdateWindow(hwndOf(btn));
    btn.send("End"_m);
  }
  // Messages still queued from the closed buttons are handled before the tracker is compared.
  cz::test::pumpPending();
  EXPECT_EQ(graphics::trackerEntries(), before);
  wnd.send("End"_m);
}

}  // namespace
