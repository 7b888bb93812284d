// The tool bar and the rebar on real windows: image-list buttons clicked for
// real, tooltips and help lines by real hovering for a parent that asks for
// ANSI notifications and one that asks for Unicode, the tooltip record
// filled in both forms without overrun, the drop-down arrow opening its
// menu below the button, buttons addressed by command id after a separator
// and a deletion, the enabling blocks, and a tool bar in a rebar band.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "bars_support.h"
#include "corvane/bars.h"
#include "corvane/image_list.h"
#include "corvane/menu.h"
#include "corvane/msgbar.h"

using namespace cz;
using namespace bars;
using cz::test::pointerItem;
using cz::test::pumpUntil;
using T = TToolBarData;

namespace {

// Button id n is checked against entry n - 1. None of the four equals the magenta mask, so a mask
// pixel that gets drawn cannot pass for a face.
const COLORREF kImageColours[] = {RGB(220, 0, 0), RGB(0, 180, 0), RGB(0, 0, 220), RGB(200, 200, 0)};

// An image list of four 16 x 16 squares, one colour each, on a magenta
// mask colour.
Item fourImages() {
  Item images = TImageList::New({.nWidth = 16, .nHeight = 16});
  HDC screen = GetDC(nullptr);
  // Made from the screen's device context: a fresh memory context holds a monochrome bitmap, and a
  // strip made compatible with that would lose its colours.
  HBITMAP strip = CreateCompatibleBitmap(screen, 64, 16);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, strip);
  for (int i = 0; i < 4; ++i) {
    // Each face keeps a margin of 2 pixels in the mask colour. For i = 1 the square spans x 16 to
    // 32 and the face 18 to 30, so a face is 12 x 12 = 144 pixels.
    RECT all{i * 16, 0, i * 16 + 16, 16}, inner{i * 16 + 2, 2, i * 16 + 14, 14};
    HBRUSH mask = CreateSolidBrush(RGB(255, 0, 255)), face = CreateSolidBrush(kImageColours[i]);
    FillRect(dc, &all, mask);
    FillRect(dc, &inner, face);
    DeleteObject(mask);
    DeleteObject(face);
  }
  // A bitmap can be selected into only one device context at a time, so the strip is taken out
  // before it is handed on below.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  call("ILADDMASKED"_f, images[TImageListData::hImageList], pointerItem(strip), RGB(255, 0, 255));
  DeleteObject(strip);
  return images;
}

// Holds the objects beside their window handles, so a test can send a method to the object and a
// Win32 message to the same window. The handles are read once, when the frame is built.
struct Bars {
  Item wnd, msgBar, toolBar;
  HWND hFrame, hToolBar;
};

// A frame with a message bar and a tool bar of 16 x 16 buttons.
Bars framedToolBar(bool balloon = false) {
  Item wnd = shownFrame(640, 300, "tool bar");
  Item msgBar = TMsgBar::New({.oWnd = wnd, .cMsg = "Ready"});
  wnd[W::oMsgBar] = msgBar;
  Item toolBar = TToolBar::New({.oWnd = wnd,
                                .nBtnWidth = 16,
                                .nBtnHeight = 16,
                                .oImageList = fourImages(),
                                .lTTBalloon = balloon});
  return {wnd, msgBar, toolBar, hwndOf(wnd), hwndOf(toolBar)};
}

// TB_GETRECT takes a command id, not a position, so the answer stays right after a deletion. The
// rectangle is in the tool bar's client coordinates, and the message's own result is not checked.
RECT buttonRect(HWND toolBar, int command) {
  RECT r{};
  SendMessageA(toolBar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The block appends one pair of bar and id to the caller's array on each run. Items count from 1,
// so calls[1][2] is the id passed by the first click.
Item recorder(Item& calls) {
  return block(with(calls), [](Item& list, const Item& oBar, const Item& nId) {
    list.push(Item::array({oBar, nId}));
    return Item();
  });
}

// The tooltip control of the tool bar, once shown.
HWND shownTip(HWND toolBar) {
  // The tooltip appears only after a timer delay on this thread, so the wait has to keep messages
  // running. Without a tooltip control the condition stays false and the full 4 seconds pass
  // before null is returned.
  HWND tip = HWND(SendMessageA(toolBar, TB_GETTOOLTIPS, 0, 0));
  pumpUntil([&] { return tip && IsWindowVisible(tip); }, 4000);
  return tip && IsWindowVisible(tip) ? tip : nullptr;
}

std::wstring wideText(HWND h) {
  // Room for 255 characters and a zero, well above the 79 that the longest expected tip has.
  wchar_t text[256] = L"";
  GetWindowTextW(h, text, 256);
  return text;
}

std::wstring widen(const std::string& s) {
  // A code page string never gives more wide characters than it has bytes, so this size is enough;
  // the resize then cuts it to the count converted. An empty string converts to 0 characters and
  // stays empty.
  std::wstring w(s.size(), L'\0');
  w.resize(std::size_t(
      MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), w.data(), int(w.size()))));
  return w;
}

TEST(ToolBar, ImageButtonsTakeRealClicks) {
  Bars b = framedToolBar();
  Item calls = Item::array();
  // Ids follow the order of adding, so these become commands 1 to 3. The fourth image stays
  // without a button.
  for (int i = 0; i < 3; ++i)
    b.toolBar.send("AddButton"_m, recorder(calls), "tip", Item(), Item(), "");
  UpdateWindow(b.hToolBar);
  cz::test::Pixels p = shown(b.hToolBar);
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    RECT r = buttonRect(b.hToolBar, id);
    // A full face has 144 pixels. Asking for more than 50 demands a real patch of the right colour
    // without tying the test to the exact drawing.
    EXPECT_GT(countColour(p, r, kImageColours[id - 1]), 50) << "its own image";
    EXPECT_EQ(countColour(p, r, RGB(255, 0, 255)), 0) << "masked";
  }
  EXPECT_TRUE(b.wnd[W::oTop].sameAs(b.toolBar));
  EXPECT_EQ(b.toolBar.send("nHeight"_m).i64(), 16 + 3);
  LRESULT style = SendMessageA(b.hToolBar, TB_GETSTYLE, 0, 0);
  // Masking first lets the control carry other styles as well; only these four must all be
  // present.
  EXPECT_EQ(style & (TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE),
            TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE);
  EXPECT_FALSE(style & TBSTYLE_TRANSPARENT) << "not in a plain window";
  RECT second = buttonRect(b.hToolBar, 2);
  clickAt(b.hToolBar, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
  // Exactly one entry: the click must run neither a neighbour's block nor its own block twice.
  ASSERT_EQ(calls.len(), 1u);
  EXPECT_TRUE(calls[1][1].sameAs(b.toolBar));
  EXPECT_EQ(calls[1][2].i64(), 2);
}

// The tooltip shows the record's text (79 characters at most) and the help
// line the record's message, or the default text when it has none.
TEST(ToolBar, TooltipAndHelpLineByRealHovering) {
  struct Case {
    const char* name;
    bool unicodeParent;
    // The literals below are split after \xdf because a hex escape would otherwise take the
    // following e as one more digit.
    std::string tip, msg;
    // What must appear after the cut at 79 characters. In the Unicode case the lead is 6
    // characters long, so 73 of the 90 letters remain: 6 + 73 = 79.
    std::string shownTip, shownMsg;
  } cases[] = {
      {"ANSI parent", false, "Print the page", "Prints the document", "Print the page",
       "Prints the document"},
      {"no message: the default", false, "Open", "", "Open", ""},
      {"60 characters", false, std::string(60, 'a'), "m", std::string(60, 'a'), "m"},
      {"100 characters", false, std::string(100, 'b'), "m", std::string(79, 'b'), "m"},
      {"upper half of the code page", false,
       "Gr\xf6\xdf"
       "e \xc4\xd6\xdc",
       "",
       "Gr\xf6\xdf"
       "e \xc4\xd6\xdc",
       ""},
      {"Unicode parent", true,
       "Gr\xf6\xdf"
       "e " +
           std::string(90, 'u'),
       "wide",
       "Gr\xf6\xdf"
       "e " +
           std::string(73, 'u'),
       "wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = shownFrame(640, 300, "tool bar");
    HWND hFrame = hwndOf(wnd);
    // A parent that asks for Unicode notifications, as the tool bar learns
    // when it is made.
    WNDPROC previous = nullptr;
    if (c.unicodeParent) {
      // A lambda turned into a plain function pointer cannot capture, so the old procedure is kept
      // in a static. The local copy in previous also records whether there is anything to restore.
      static WNDPROC chained;
      chained = WNDPROC(GetWindowLongPtrA(hFrame, GWLP_WNDPROC));
      previous = chained;
      SetWindowLongPtrA(hFrame, GWLP_WNDPROC,
                        LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                          // Only the control's query is answered here; every other message goes on
                          // to the frame's former procedure.
                          if (m == WM_NOTIFYFORMAT && LPARAM(l) == NF_QUERY) return NFR_UNICODE;
                          return CallWindowProcA(chained, h, m, w, l);
                        }));
    }
    Item msgBar = TMsgBar::New({.oWnd = wnd, .cMsg = ""});
    wnd[W::oMsgBar] = msgBar;
    Item toolBar =
        TToolBar::New({.oWnd = wnd, .nBtnWidth = 16, .nBtnHeight = 16, .oImageList = fourImages()});
    HWND hToolBar = hwndOf(toolBar);
    // The button under test is the second one, so a help line taken from the wrong record would
    // show up as "first message".
    toolBar.send("AddButton"_m, Item(), "first", Item(), Item(), "first message");
    toolBar.send("AddButton"_m, Item(), c.tip, Item(), Item(), c.msg);
    // The bar starts out empty, and so is the help line expected for a button without a message.
    // Putting "before" there first makes sure that an empty line comes from the hovering and not
    // from the start.
    msgBar.send("SetMsg"_m, "before");
    RECT r = buttonRect(hToolBar, 2);
    services::moveMouseOnto(hToolBar, r.left + 4, r.top + 4);
    HWND tip = shownTip(hToolBar);
    ASSERT_NE(tip, nullptr) << "no tooltip";
    if (c.unicodeParent)
      EXPECT_TRUE(wideText(tip) == widen(c.shownTip));
    else
      EXPECT_EQ(wideText(tip), widen(c.shownTip));
    EXPECT_EQ(msgBar[W::cMsg].str(), c.shownMsg);
    // Leaving the button for the frame's client area lets the tooltip close before the window
    // under it is destroyed.
    services::moveMouseOnto(hFrame, 300, 150);
    pumpUntil([&] { return !IsWindowVisible(tip); }, 2000);
    // The frame gets its own procedure back before it is destroyed, so its last messages no longer
    // pass through the static, which a later case may overwrite.
    if (previous) SetWindowLongPtrA(hFrame, GWLP_WNDPROC, LONG_PTR(previous));
    DestroyWindow(hFrame);
  }
}

// The record filled for a request in either form: at most 79 characters and
// a zero, nothing written past the record, the control sent to szText.
TEST(ToolBar, TooltipRecordsOfBothFormsAreFilledWithoutOverrun) {
  // 79 is the longest text that fits with its zero in the 80 characters of szText, and 80 is the
  // first that must lose one.
  struct Case {
    std::size_t length;
    std::size_t kept;
  } cases[] = {{0, 0}, {79, 79}, {80, 79}, {1000, 79}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, '\xe9');
    // The guard directly follows the record in the same struct, so a copy that runs past the end
    // of the record changes its bytes.
    struct {
      NMTTDISPINFOA info;
      unsigned char guard[64];
    } ansi;
    // Filling with 0xAB rather than zero makes an untouched field visible: the pointer, the
    // instance, the flags and the closing zero must all be written by the call.
    std::memset(&ansi, 0xAB, sizeof ansi);
    // The code in the header tells the two forms apart, so it is set after the fill has
    // overwritten it.
    ansi.info.hdr.code = TTN_GETDISPINFOA;
    call("TTNSETTEXT"_f, pointerItem(&ansi.info), text);
    EXPECT_EQ(std::strlen(ansi.info.szText), c.kept);
    EXPECT_EQ(std::string(ansi.info.szText), text.substr(0, c.kept));
    EXPECT_EQ(ansi.info.lpszText, ansi.info.szText);
    // A null instance tells the tooltip that lpszText points to text and is not a string resource
    // of a module.
    EXPECT_EQ(ansi.info.hinst, nullptr);
    EXPECT_EQ(ansi.info.uFlags, 0u);
    for (unsigned char g : ansi.guard) ASSERT_EQ(g, 0xAB) << "written past the ANSI record";

    struct {
      NMTTDISPINFOW info;
      unsigned char guard[64];
    } wide;
    std::memset(&wide, 0xAB, sizeof wide);
    wide.info.hdr.code = TTN_GETDISPINFOW;
    call("TTNSETTEXT"_f, pointerItem(&wide.info), text);
    // The bytes are 0xE9, which becomes U+00E9 under an ANSI code page such as 1252; this
    // expectation depends on such a code page.
    EXPECT_EQ(std::wstring(wide.info.szText), std::wstring(c.kept, L'\u00e9'));
    EXPECT_EQ(wide.info.lpszText, wide.info.szText);
    for (unsigned char g : wide.guard) ASSERT_EQ(g, 0xAB) << "written past the wide record";

    // Another notification's record is left alone.
    NMTTDISPINFOA other;
    std::memset(&other, 0xAB, sizeof other);
    other.hdr.code = TTN_SHOW;
    call("TTNSETTEXT"_f, pointerItem(&other), text);
    EXPECT_EQ(static_cast<unsigned char>(other.szText[0]), 0xAB);
  }
  // No expectation follows: a null record passes if the call simply returns.
  call("TTNSETTEXT"_f, 0, "nothing");
}

// The menu window that opens while the arrow is pressed, and its place;
// Escape then closes it.
struct MenuWatch {
  std::atomic<bool> stop{false};
  std::atomic<bool> seen{false};
  // Written by the watching thread before it sets seen, so a test that has read seen as true finds
  // the rectangle filled.
  RECT place{};
  // Declared last on purpose: members are initialised in this order, and the thread uses the flags
  // and the rectangle as soon as it starts.
  std::thread thread;
  MenuWatch()
      : thread([this] {
          // The search needs a thread of its own, because an open popup menu runs a modal loop and
          // the clicking thread gets no further until the menu closes.
          while (!stop) {
            // #32768 is the system's window class for menus.
            HWND menu = FindWindowA("#32768", nullptr);
            if (menu && IsWindowVisible(menu)) {
              GetWindowRect(menu, &place);
              seen = true;
              keybd_event(VK_ESCAPE, 0, 0, 0);
              keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
              // Gives the menu time to disappear, so the next round does not find it again and
              // send a second Escape.
              Sleep(200);
            }
            Sleep(20);
          }
        }) {}
  ~MenuWatch() {
    // Must come before the join: the loop ends only on this flag, and joining first would wait
    // forever.
    stop = true;
    thread.join();
  }
};

TEST(ToolBar, DropDownArrowOpensItsMenuBelowTheButton) {
  Bars b = framedToolBar();
  Item menu = TMenu::New({.lPopup = true});
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "Print &all"}));
  Item other = TImageList::New({});
  struct Case {
    const char* name;
    Item bMenu;
    bool opens;
  } cases[] = {
      {"a menu", block(with(menu), [](Item& m) { return m; }), true},
      {"NIL", block([] { return Item(); }), false},
      {"another object", block(with(other), [](Item& o) { return o; }), false},
  };
  // The buttons are added in the order of the cases, so case i has command id i + 1.
  for (const Case& c : cases)
    b.toolBar.send("AddMenu"_m, Item(), "print", Item(), Item(), "", c.bMenu);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    int id = int(i) + 1;
    RECT r = buttonRect(b.hToolBar, id);
    ASSERT_GT(r.right - r.left, 16) << "a drop-down button has its arrow";
    {
      // The watcher is running before the click, since the menu may block this thread at once. The
      // inner block ends it before the notification below is sent by hand.
      MenuWatch watch;
      // 4 pixels from the right edge lies on the arrow, not on the button's face.
      clickAt(b.hToolBar, r.right - 4, (r.top + r.bottom) / 2);
      // For a case that must open nothing the condition never comes true, so the whole half second
      // is spent watching.
      pumpUntil([&] { return watch.seen.load(); }, c.opens ? 3000 : 500);
      EXPECT_EQ(watch.seen.load(), c.opens);
      if (c.opens) {
        // TB_GETRECT gives client coordinates and GetWindowRect screen ones, so the corner is
        // converted before they are compared.
        POINT corner{r.left, r.bottom};
        ClientToScreen(b.hToolBar, &corner);
        EXPECT_NEAR(watch.place.left, corner.x, 2) << "below the button, at its left";
        EXPECT_NEAR(watch.place.top, corner.y, 2);
      }
    }
    // The notification answers 0 whatever bMenu gave.
    NMTOOLBARA note{};
    note.hdr = {b.hToolBar, UINT_PTR(b.toolBar[W::nId].i64()), UINT(TBN_DROPDOWN)};
    note.iItem = id;
    // Sent directly to the object, and only where no menu opens: with a real menu nobody would be
    // left to press Escape.
    if (!c.opens) EXPECT_EQ(b.toolBar.send("Notify"_m, 0, pointerItem(&note)).i64(), 0);
  }
  // TBGETRECT for a command the tool bar lacks.
  NMTOOLBARA unknown{};
  // No button has command 77. The first two elements of the answer are then 0, while the third
  // still carries the command asked for.
  unknown.iItem = 77;
  Item place =
      call("TBGETRECT"_f, pointerItem(b.hToolBar), pointerItem(&unknown), pointerItem(b.hFrame));
  EXPECT_EQ(place[1].i64(), 0);
  EXPECT_EQ(place[2].i64(), 0);
  EXPECT_EQ(place[3].i64(), 77);
  other.send("End"_m);
}

std::string buttonText(HWND toolBar, int command) {
  // TB_GETBUTTONTEXTA is not told the size of the buffer, so the texts used here have to stay
  // below 64 characters.
  char text[64] = "";
  SendMessageA(toolBar, TB_GETBUTTONTEXTA, command, reinterpret_cast<LPARAM>(text));
  return text;
}

// Buttons 1 and 2, a separator, buttons 3 and 4; button 2 deleted.  The
// others are still reached by their command ids.
TEST(ToolBar, ButtonsAreAddressedByCommandAfterASeparatorAndADeletion) {
  Bars b = framedToolBar();
  Item calls = Item::array();
  b.toolBar.send("AddButton"_m, recorder(calls), "1", "One");
  b.toolBar.send("AddButton"_m, recorder(calls), "2", "Two");
  b.toolBar.send("AddSeparator"_m);
  b.toolBar.send("AddButton"_m, recorder(calls), "3", "Three");
  b.toolBar.send("AddButton"_m, recorder(calls), "4", "Four");
  b.toolBar.send("DelButton"_m, 2);
  b.toolBar.send("DelButton"_m, 2);   // already deleted
  b.toolBar.send("DelButton"_m, 99);  // never there
  // By now button 3 stands at position 2, counted from 0, and position 3 holds button 4. Taking
  // the id for a position would rename "Four".
  b.toolBar.send("SetText"_m, 3, "Third");
  b.toolBar.send("EnableButton"_m, 4, false);
  struct Row {
    int command;
    BYTE style;
    bool enabled;
    const char* text;
  } rows[] = {
      {1, BTNS_BUTTON, true, "One"},
      {0, BTNS_SEP, true, ""},
      {3, BTNS_BUTTON, true, "Third"},
      {4, BTNS_BUTTON, false, "Four"},
  };
  ASSERT_EQ(SendMessageA(b.hToolBar, TB_BUTTONCOUNT, 0, 0), LRESULT(std::size(rows)));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    TBBUTTON button{};
    // TB_GETBUTTON goes by position from 0, unlike the messages that take a command id, so the
    // loop checks the order of the buttons too.
    ASSERT_TRUE(SendMessageA(b.hToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)));
    EXPECT_EQ(button.idCommand, rows[i].command);
    EXPECT_EQ(button.fsStyle & BTNS_SEP, rows[i].style & BTNS_SEP);
    // The separator has command 0 and neither text nor image of interest, so only its style and id
    // are compared.
    if (rows[i].command) {
      EXPECT_EQ((button.fsState & TBSTATE_ENABLED) != 0, rows[i].enabled);
      EXPECT_EQ(buttonText(b.hToolBar, rows[i].command), rows[i].text);
      EXPECT_EQ(button.iBitmap, rows[i].command - 1) << "the image of its record";
    }
  }
  EXPECT_EQ(b.toolBar[T::aButtons].len(), 4u) << "the records stay";
  // A click on the button that is now second reaches record 3.
  // The bar is the image's height: the text below it lies outside.
  RECT third = buttonRect(b.hToolBar, 3);
  clickAt(b.hToolBar, (third.left + third.right) / 2, third.top + 8);
  ASSERT_EQ(calls.len(), 1u);
  EXPECT_EQ(calls[1][2].i64(), 3);
}

TEST(ToolBar, EnablingBlocksAtAddingAndOnAEvalWhen) {
  Bars b = framedToolBar();
  // The block reads this shared variable each time it runs, so assigning to it later changes the
  // block's next answer.
  Var on(false);
  b.toolBar.send("AddButton"_m, Item(), "when", Item(), block(with(on), [](Item& v) { return v; }),
                 "");
  b.toolBar.send("AddButton"_m, Item(), "always");
  auto enabled = [&](int id) { return SendMessageA(b.hToolBar, TB_ISBUTTONENABLED, id, 0) != 0; };
  EXPECT_FALSE(enabled(1)) << "added disabled";
  EXPECT_TRUE(enabled(2));
  *on = true;
  // Changing the variable alone does not touch the button; the blocks have to be evaluated again.
  // The second button has no block and must stay enabled throughout.
  b.toolBar.send("AEvalWhen"_m);
  EXPECT_TRUE(enabled(1));
  *on = false;
  b.toolBar.send("AEvalWhen"_m);
  EXPECT_FALSE(enabled(1));
  EXPECT_TRUE(enabled(2));
}

// In a rebar the tool bar is transparent, does not take the parent's top,
// and its commands still reach its records through the rebar.
TEST(ReBar, HoldsAToolBarInABand) {
  Item wnd = shownFrame(640, 300, "rebar");
  Item reBar = TReBar::New(wnd);
  ASSERT_TRUE(IsWindow(hwndOf(reBar)));
  EXPECT_TRUE(wnd[W::oTop].sameAs(reBar));
  Item toolBar =
      TToolBar::New({.oWnd = reBar, .nBtnWidth = 16, .nBtnHeight = 16, .oImageList = fourImages()});
  HWND hToolBar = hwndOf(toolBar);
  EXPECT_TRUE(wnd[W::oTop].sameAs(reBar)) << "the tool bar leaves the parent's top alone";
  EXPECT_TRUE(SendMessageA(hToolBar, TB_GETSTYLE, 0, 0) & TBSTYLE_TRANSPARENT);
  Item calls = Item::array();
  toolBar.send("AddButton"_m, recorder(calls), "in a band");
  toolBar.send("AddButton"_m, recorder(calls), "second");
  reBar.send("InsertBand"_m, toolBar, "Tools");
  HWND hReBar = hwndOf(reBar);
  ASSERT_EQ(SendMessageA(hReBar, RB_GETBANDCOUNT, 0, 0), 1);
  REBARBANDINFOA band{};
  // cbSize names the layout of the record. The shorter version 3 size is also understood by older
  // common controls, which refuse the longer one.
  band.cbSize = REBARBANDINFOA_V3_SIZE;
  band.fMask = RBBIM_CHILD | RBBIM_STYLE;
  SendMessageA(hReBar, RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band));
  EXPECT_EQ(band.hwndChild, hToolBar);
  EXPECT_TRUE(band.fStyle & RBBS_CHILDEDGE);
  // The rebar is the window's real parent, so the click's command message arrives there first and
  // must be passed on to run the record's block.
  EXPECT_EQ(GetParent(hToolBar), hReBar);
  // Lets messages left over from laying out the band be handled before the button is located and
  // clicked.
  cz::test::pumpPending();
  RECT second = buttonRect(hToolBar, 2);
  clickAt(hToolBar, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
  ASSERT_EQ(calls.len(), 1u);
  EXPECT_EQ(calls[1][2].i64(), 2);
}

}  // namespace
