// The message bar on a real window: fields packed from the right with the
// help line stopping short of them, SetMsg repainting exactly when the text
// changes, the classic and 2007 looks read back as pixels, the keyboard
// fields following real key toggles, a field clicked for real under the
// hand cursor with its tooltip, the caption read-out switched by real double
// clicks, the fonts the bar and its fields hold, and bad input.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <regex>
#include <string>

#include "bars_support.h"
#include "corvane/font.h"
#include "corvane/msgbar.h"
#include "test_files.h"

using namespace cz;
using namespace bars;
using cz::test::Pixels;
using cz::test::pumpUntil;
using B = TMsgBarData;
using I = TMsgItemData;

namespace {

bool themed() { return call("ISAPPTHEMED"_f).log(); }

struct Bar {
  Item wnd, bar;
  HWND hBar;
};

Bar barOn(const Item& wnd, TMsgBarNew args = {}) {
  args.oWnd = wnd;
  if (args.cMsg.isNil()) args.cMsg = "Ready";
  Item bar = TMsgBar::New(args);
  wnd[W::oMsgBar] = bar;
  HWND hBar = hwndOf(bar);
  UpdateWindow(hBar);
  cz::test::pumpPending();
  return {wnd, bar, hBar};
}

Bar shownBar(TMsgBarNew args = {}) { return barOn(shownFrame(), args); }

Item field(const Bar& b, int width, TMsgItemNew args = {}) {
  args.oMsgBar = b.bar;
  args.nWidth = width;
  args.lAdd = true;
  return TMsgItem::New(args);
}

RECT clientOf(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

// Pixels darker than the light greys of the bar: text.
int inkIn(const Pixels& p, RECT r) {
  int n = 0;
  for (int y = std::max(0L, r.top); y < std::min(LONG(p.height), r.bottom); ++y)
    for (int x = std::max(0L, r.left); x < std::min(LONG(p.width), r.right); ++x)
      n += (p.at(x, y) & 0xFF) < 0x50 && (p.at(x, y) >> 8 & 0xFF) < 0x50;
  return n;
}

TEST(MsgBarItems, PackFromTheRightEndPastTheGripZone) {
  struct Case {
    const char* name;
    bool maximised;
    int first, second;
  } cases[] = {
      {"normal parent", false, 385, 429},
      // The classic grip zone shrinks to 3 on a maximised parent; the themed
      // one stays 13.
      {"maximised parent", true, themed() ? 385 : 395, themed() ? 429 : 439},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b = shownBar();
    Item first = field(b, 40), second = field(b, 60);
    if (c.maximised) ShowWindow(hwndOf(b.wnd), SW_MAXIMIZE);
    cz::test::pumpPending();
    b.bar[W::nRight] = 500;
    EXPECT_EQ(second.send("nLeft"_m).i64(), c.second);
    EXPECT_EQ(first.send("nLeft"_m).i64(), c.first);
    DestroyWindow(hwndOf(b.wnd));
  }
}

// The help line is clipped 11 pixels left of the first field, which starts
// 4 pixels right of its separator.
TEST(MsgBarItems, TheTextEndsElevenPixelsLeftOfTheFirstField) {
  Bar b = shownBar({.cMsg = std::string(80, 'W')});
  Item first = field(b, 40);
  field(b, 60);
  RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  int left = int(first.send("nLeft"_m).i64());
  int bottom = clientOf(b.hBar).bottom;
  Pixels p = shown(b.hBar);
  EXPECT_GT(inkIn(p, {left - 20, 4, left - 11, bottom - 4}), 0) << "the text runs up to the end";
  EXPECT_EQ(inkIn(p, {left - 11, 4, left - 9, bottom - 4}), 0) << "text past its end";
  // The text area's inset box ends at left - 9.
  EXPECT_EQ(p.at(left - 9, bottom / 2), cz::test::rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

// Each step: what is shown first (a sentinel colour over the text area),
// SetMsg, then whether the bar painted and what it shows.
TEST(MsgBarSetMsg, RepaintsExactlyWhenTheTextChanges) {
  struct Step {
    const char* name;
    Item text;
    bool paints;
    const char* cMsg;
  } steps[] = {
      {"a new text", "Open", true, "Open"},
      {"the same text", "Open", false, "Open"},
      {"a longer text", "Open file", true, "Open file"},
      {"a shorter text", "Open", true, "Open"},
      {"empty: the default", "", true, ""},
      {"empty again", "", false, ""},
      {"a text after the empty one", "Saved", true, "Saved"},
      {"none: the default", Item(), true, ""},
  };
  Bar b = shownBar();
  RECT area{6, 6, 200, clientOf(b.hBar).bottom - 6};
  const COLORREF sentinel = RGB(255, 0, 255);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    HDC dc = GetDC(b.hBar);
    HBRUSH brush = CreateSolidBrush(sentinel);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(b.hBar, dc);
    b.bar.send("SetMsg"_m, s.text);
    Pixels after = shown(b.hBar);
    EXPECT_EQ(b.bar[W::cMsg].str(), s.cMsg);
    int left = countColour(after, area, sentinel);
    if (!s.paints) {
      EXPECT_EQ(left, (area.right - area.left) * (area.bottom - area.top));
      continue;
    }
    EXPECT_EQ(left, 0);
    // What SetMsg painted is what a whole repaint shows.
    RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pixels repainted = shown(b.hBar);
    EXPECT_GT(inkIn(after, area), 0);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        ASSERT_EQ(after.at(x, y), repainted.at(x, y)) << x << "," << y;
  }
}

// Classic: a raised frame, the sunken inset and the three-line size grip.
// 2007: the built-in background stretched over the whole bar.
TEST(MsgBarLook, ClassicFrameAndGripOr2007Background) {
  Bar classic = shownBar({.cMsg = ""});
  RECT r = clientOf(classic.hBar);
  Pixels p = shown(classic.hBar);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(p.at(0, 0), cz::test::rgbOf(light)) << "raised frame, left and top";
  EXPECT_EQ(p.at(3, 3), cz::test::rgbOf(dark)) << "sunken inset, left and top";
  EXPECT_EQ(p.at(20, r.bottom / 2), cz::test::rgbOf(GetSysColor(COLOR_BTNFACE)));
  if (!themed()) {
    int x = r.right - 2, y = r.bottom - 1;
    EXPECT_EQ(p.at(x - 1, y - 2), cz::test::rgbOf(dark)) << "first grip line";
    EXPECT_EQ(p.at(x - 2, y - 2), cz::test::rgbOf(light)) << "its highlight";
    EXPECT_EQ(p.at(x - 9, y - 2), cz::test::rgbOf(dark)) << "third grip line";
  }

  Bar look2007 = shownBar({.cMsg = "", .l2007 = true});
  RECT b = clientOf(look2007.hBar);
  Pixels shown2007 = shown(look2007.hBar);
  // The same image stretched by hand.
  cz::test::DibCanvas expected(b.right, b.bottom);
  HBITMAP image = HBITMAP(std::uintptr_t(call("MSGBAR2007"_f, 0).i64()));
  HDC mem = CreateCompatibleDC(expected.dc());
  HGDIOBJ old = SelectObject(mem, image);
  BITMAP info{};
  GetObjectA(image, sizeof info, &info);
  // Over the bar's height, of which the client area shows all but the border.
  StretchBlt(expected.dc(), 0, 0, b.right, int(look2007.bar[B::nHeight].i64()), mem, 0, 0,
             info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(image);
  for (int y = 1; y < b.bottom - 1; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(shown2007.at(b.right / 2, y), expected.at(b.right / 2, y));
  }
  EXPECT_NE(shown2007.at(b.right / 2, 1), shown2007.at(b.right / 2, b.bottom - 2))
      << "a gradient, not one colour";
}

TEST(MsgBarLook, A2007FieldKeepsTheBackgroundUnderItAndItsCopyGoesWithIt) {
  Bar b = shownBar({.cMsg = "", .lClock = true, .l2007 = true});
  Item clock = b.bar[B::oClock];
  ASSERT_TRUE(clock.isObject());
  RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  cz::test::pumpPending();
  HGDIOBJ back = HGDIOBJ(std::uintptr_t(clock[I::hBack].i64()));
  ASSERT_EQ(GetObjectType(back), DWORD(OBJ_BITMAP)) << "saved on the first paint";
  b.bar.send("ClockOff"_m);
  EXPECT_TRUE(b.bar[B::oClock].isNil());
  EXPECT_EQ(b.bar.send("GetItem"_m).i64(), 0);
  EXPECT_EQ(GetObjectType(back), 0u) << "the copy of a dropped field is deleted";
  b.bar.send("ClockOn"_m);
  b.bar.send("ClockOn"_m);
  EXPECT_EQ(b.bar.send("GetItem"_m).i64(), 1) << "made only while off";
}

// The clock field shows TIME and follows it tick by tick.
TEST(MsgBarFields, ClockAndDateShowTheirTextAndTheClockTicks) {
  Bar b = shownBar({.lClock = true, .lDate = true});
  Item clock = b.bar[B::oClock], date = b.bar[B::oDate];
  ASSERT_TRUE(clock.isObject() && date.isObject());
  EXPECT_TRUE(std::regex_match(clock[I::cMsg].str(), std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_EQ(date[I::cMsg].str(), call("DTOC"_f, call("DATE"_f)).str());
  EXPECT_EQ(b.bar[B::aItem][2].sameAs(clock), true) << "the clock is the rightmost";
  EXPECT_EQ(clock[I::nWidth].i64(),
            call("GETTEXTWIDTH"_f, 0, clock[I::cMsg], b.bar[W::oFont].send("hFont"_m)).i64() + 12);
  std::string before = clock[I::cMsg].str();
  EXPECT_TRUE(pumpUntil([&] { return clock[I::cMsg].str() != before; }, 2500));
  EXPECT_EQ(clock[I::cMsg].str(), call("TIME"_f).str());
  Pixels p = shown(b.hBar);
  int left = int(clock.send("nLeft"_m).i64());
  EXPECT_GT(inkIn(p, {left, 5, left + int(clock[I::nWidth].i64()) - 4, p.height - 6}), 0);
}

// A keyboard field is grey while its key is off and black once a real key
// press turns it on, repainted by the next tick; a click on it toggles the
// key.
TEST(MsgBarFields, KeyboardFieldsFollowRealToggles) {
  Bar b = shownBar({.lKeyboard = true});
  Item caps = b.bar[B::oKeyCaps];
  ASSERT_TRUE(caps.isObject());
  auto capsOn = [] { return (GetKeyState(VK_CAPITAL) & 1) != 0; };
  auto capsInk = [&](COLORREF colour) {
    Pixels p = shown(b.hBar);
    int left = int(caps.send("nLeft"_m).i64());
    // Inside the field's sunken box.
    return countColour(p, {left + 2, 6, left + int(caps[I::nWidth].i64()) - 5, p.height - 6},
                       colour);
  };
  COLORREF grey = GetSysColor(COLOR_BTNSHADOW), black = RGB(0, 0, 0);
  if (capsOn()) {
    pressKey(VK_CAPITAL);
    ASSERT_TRUE(pumpUntil([&] { return !capsOn(); }, 2000)) << "GetKeyState does not follow";
  }
  ASSERT_TRUE(pumpUntil([&] { return capsInk(grey) > 0; }, 1500)) << "off: drawn grey";
  EXPECT_EQ(capsInk(black), 0);

  pressKey(VK_CAPITAL);
  DWORD pressed = GetTickCount();
  EXPECT_TRUE(pumpUntil(capsOn, 2000)) << "GetKeyState does not follow";
  ASSERT_TRUE(pumpUntil([&] { return capsInk(black) > 0; }, 1500)) << "on: drawn black";
  EXPECT_EQ(capsInk(grey), 0);
  EXPECT_TRUE(caps[I::lActive].log());
  RecordProperty("caps_repaint_ms", int(GetTickCount() - pressed));

  // A click on the field toggles the key back, and the field at once.
  int left = int(caps.send("nLeft"_m).i64());
  clickAt(b.hBar, left + 5, 8);
  EXPECT_TRUE(pumpUntil([&] { return !capsOn(); }, 2000));
  EXPECT_TRUE(pumpUntil([&] { return capsInk(grey) > 0 && capsInk(black) == 0; }, 1500));
  b.bar.send("KeybOff"_m);
  EXPECT_EQ(b.bar.send("GetItem"_m).i64(), 0);
  EXPECT_TRUE(b.bar[B::oKeyNum].isNil() && b.bar[B::oKeyCaps].isNil() && b.bar[B::oKeyIns].isNil());
}

// A field with an action: the hand cursor and its tooltip over it, its
// action with the click's row and column; nothing for a click beside it.
TEST(MsgBarFields, AClickableFieldTakesRealClicksAndShowsItsTooltip) {
  Bar b = shownBar();
  Item clicks = Item::array();
  Item line = field(b, 70,
                    {.cMsg = "Line 12",
                     .bAction = block(with(clicks),
                                      [](Item& list, const Item& nRow, const Item& nCol) {
                                        list.push(Item::array({nRow, nCol}));
                                        return Item();
                                      }),
                     .cToolTip = "Go to a line"});
  field(b, 40, {.cMsg = "plain"});
  EXPECT_TRUE(b.bar[W::cToolTip].isString()) << "a field's tooltip turns the bar's on";
  RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  int left = int(line.send("nLeft"_m).i64());

  services::moveMouseOnto(b.hBar, left + 10, 9);
  EXPECT_EQ(GetCursor(), HCURSOR(std::uintptr_t(call("GETCURSORHAND"_f).i64())));
  EXPECT_EQ(b.bar[B::nItem].i64(), 1);
  // The control of a child window is owned by its top-level window; its one
  // tool is the bar.
  HWND tip = nullptr;
  EXPECT_TRUE(pumpUntil(
      [&] {
        tip = services::toolTipOf(hwndOf(b.wnd));
        return tip && IsWindowVisible(tip);
      },
      4000));
  if (tip) EXPECT_EQ(services::toolTipText(tip, b.hBar), "Go to a line");

  // The mouse rests a pixel right of and below the point it was moved to.
  clickAt(b.hBar, left + 10, 9);
  ASSERT_EQ(clicks.len(), 1u);
  EXPECT_EQ(clicks[1][1].i64(), 10);
  EXPECT_EQ(clicks[1][2].i64(), left + 11);

  // Over the help line: no field, the arrow, no click.
  services::moveMouseOnto(b.hBar, 30, 9);
  EXPECT_EQ(b.bar[B::nItem].i64(), 0);
  EXPECT_NE(GetCursor(), HCURSOR(std::uintptr_t(call("GETCURSORHAND"_f).i64())));
  clickAt(b.hBar, 30, 9);
  // The top 5 rows of a field take no click.
  clickAt(b.hBar, left + 10, 3);
  EXPECT_EQ(clicks.len(), 1u);
}

// A double click turns the caption into the read-out, rewritten each tick;
// the next one puts the caption back.
TEST(MsgBarReadOut, DoubleClicksSwitchTheCaptionAndPutItBack) {
  struct Case {
    const char* name;
    const char* caption;
    int switches;  // double clicks before the first tick
  } cases[] = {
      {"a caption", "Editor", 1},
      {"an empty caption", "", 1},
      {"switched on, off and on again before a tick", "Keep me", 3},
  };
  const std::regex readOut(
      R"(\(32 bits\) MemUsed: [0-9,]+ MemMax: [0-9,]+ Resources: \d+% Running time: \d+ hours \d+ mins \d+ secs )");
  auto caption = [](HWND h) {
    char text[512] = "";
    GetWindowTextA(h, text, sizeof text);
    return std::string(text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b = shownBar({.lClock = true});
    HWND frame = hwndOf(b.wnd);
    SetWindowTextA(frame, c.caption);
    for (int i = 0; i < c.switches; ++i) b.bar.send("LDblClick"_m, 5, 20, 0);
    ASSERT_TRUE(pumpUntil([&] { return std::regex_match(caption(frame), readOut); }, 2000))
        << caption(frame);
    EXPECT_TRUE(b.bar[B::lCheckRes].log());
    // Off by a real double click on the help line.
    clickAt(b.hBar, 30, 8, true);
    EXPECT_FALSE(b.bar[B::lCheckRes].log());
    EXPECT_TRUE(pumpUntil([&] { return caption(frame) == c.caption; }, 2000)) << caption(frame);
    EXPECT_TRUE(b.bar[W::Cargo].isNil());
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(caption(frame), c.caption) << "stays put once off";
    DestroyWindow(frame);
  }
}

// The bar's own font and each field's are counted references: a field's
// SetFont lets only its own reference go, and the bar's end lets go of all.
TEST(MsgBarFonts, FieldsHoldTheirFontsAndTheBarReleasesThem) {
  Bar b = shownBar();
  Item barFont = b.bar[W::oFont];
  ASSERT_TRUE(barFont.isObject());
  HGDIOBJ hBarFont = HGDIOBJ(std::uintptr_t(barFont.send("hFont"_m).i64()));
  std::int64_t held = barFont.send("nCount"_m).i64();
  Item a = field(b, 40), c = field(b, 40);
  EXPECT_EQ(barFont.send("nCount"_m).i64(), held + 2);
  Item other = TFont::New({.cFaceName = "Arial", .nHeight = -20});
  HGDIOBJ hOther = HGDIOBJ(std::uintptr_t(other.send("hFont"_m).i64()));
  a.send("SetFont"_m, other);
  other.send("End"_m);  // the field holds it now
  EXPECT_EQ(barFont.send("nCount"_m).i64(), held + 1);
  EXPECT_EQ(GetObjectType(hBarFont), DWORD(OBJ_FONT)) << "the bar's font is still in use";
  a.send("Paint"_m);
  EXPECT_EQ(GetObjectType(hOther), DWORD(OBJ_FONT));

  // A second bar with the same default font shares it from the cache.
  Bar second = barOn(b.wnd);
  EXPECT_TRUE(second.bar[W::oFont].sameAs(barFont));
  DestroyWindow(second.hBar);
  DestroyWindow(b.hBar);
  cz::test::pumpPending();
  EXPECT_EQ(GetObjectType(hOther), 0u) << "the field's own font";
  EXPECT_EQ(GetObjectType(hBarFont), 0u) << "the bars' shared default font";
}

TEST(MsgBarFields, BitmapFieldsFromFileOrResourceAndBadOnes) {
  cz::test::Scratch dir("msgbar_bitmaps");
  dir.write("corrupt.bmp", 40);  // 40 bytes of 'x'
  std::string corrupt = dir.path("corrupt.bmp");
  struct Case {
    const char* name;
    std::string bitmap;
    bool loaded;
    int width;
  } cases[] = {
      {"resource", "FIELD", true, 16 + 7},
      {"missing file and resource", "nowhere.bmp", false, 40},
      {"corrupt file", corrupt, false, 40},
  };
  Bar b = shownBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item item = TMsgItem::New({.oMsgBar = b.bar, .lAdd = true, .cBitmap1 = c.bitmap});
    EXPECT_EQ(item[I::hBitmap1].num() != 0, c.loaded);
    EXPECT_EQ(item[I::nWidth].i64(), c.width);
    RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  Pixels p = shown(b.hBar);
  int left = int(b.bar[B::aItem][1].send("nLeft"_m).i64());
  // The resource bitmap is drawn at row 2, one pixel right of the field's left.
  EXPECT_EQ(countColour(p, {left + 1, 2, left + 17, 14}, RGB(0x10, 0x20, 0xC0)), 10 * 8);
  EXPECT_EQ(p.at(left + 1, 2), cz::test::rgbOf(GetSysColor(COLOR_BTNFACE))) << "transparent";
}

TEST(MsgBarItems, BadPositionsAndForeignObjectsChangeNothing) {
  Bar b = shownBar();
  Item a = field(b, 40), c = field(b, 50);
  Item x = TMsgItem::New({.oMsgBar = b.bar, .nWidth = 30});
  for (const Item& pos : {Item(), Item(0), Item(-3)}) b.bar.send("InsItem"_m, x, pos);
  b.bar.send("InsItem"_m, Item(), 1);
  EXPECT_EQ(b.bar.send("GetItem"_m).i64(), 2);
  b.bar.send("DelItem"_m, x);
  b.bar.send("DelItem"_m, TFont::New({.cFaceName = "Arial", .nHeight = -9}));
  EXPECT_EQ(b.bar.send("GetItem"_m).i64(), 2);
  b.bar.send("InsItem"_m, x, 1);
  EXPECT_TRUE(b.bar[B::aItem][1].sameAs(x));
  b.bar.send("DelItem"_m, x);
  b.bar.send("InsItem"_m, x, 99);  // past the end: appended
  ASSERT_EQ(b.bar.send("GetItem"_m).i64(), 3);
  EXPECT_TRUE(b.bar[B::aItem][3].sameAs(x));
  // Fields wider than the bar paint off its left end.
  field(b, 2000, {.cMsg = "wide"});
  RedrawWindow(b.hBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  b.bar.send("SetMsg"_m, "still painted");
  EXPECT_LT(b.bar[B::aItem][1].send("nLeft"_m).i64(), 0);
  EXPECT_TRUE(IsWindow(b.hBar));
}

}  // namespace
