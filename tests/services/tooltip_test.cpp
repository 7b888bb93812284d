// The window's tooltip through the real mouse: one for the process, shown
// for the window under the mouse, ended by another window, by a window
// without text, by the frame, the focus and the menu; the array form as the
// control reports it; and the control CREATETOOLTIP makes.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "corvane/messages.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "window_guard.h"
#include "services_support.h"

using namespace cz;
using namespace services;
using cz::test::pumpPending;
using cz::test::pumpUntil;

namespace {

// The tracker's entries, without the time each line is written at.
std::string trackedObjects() {
  std::string listing = graphics::trackerListing(), entries;
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find('\n', at);
    std::string line = listing.substr(at, end == std::string::npos ? end : end - at);
    std::size_t stamp = line.find(": ");
    entries += (stamp == std::string::npos ? line : line.substr(stamp + 2)) + "\n";
    at = end == std::string::npos ? listing.size() : end + 1;
  }
  return entries;
}

// The control shown for owner once the mouse rests over it.
HWND shownToolTipOf(HWND owner) {
  HWND tip = nullptr;
  pumpUntil(
      [&] {
        tip = toolTipOf(owner);
        return tip && IsWindowVisible(tip);
      },
      4000);
  return tip;
}

// Lets posted closes reach the controls.
bool closedWithin(HWND tip, int ms = 2000) {
  return pumpUntil([&] { return !IsWindow(tip); }, ms);
}

TEST(ToolTip, FollowsTheMouseFromWindowToWindowAndOntoNoText) {
  Item a = shownWindow(20, 20, 200, 120, "A");
  Item b = shownWindow(260, 20, 200, 120, "B");
  Item none = shownWindow(500, 20, 200, 120, "no text");
  a[W::cToolTip] = "Alpha tip";
  b[W::cToolTip] = block([] { return Item("Beta from a block"); });
  HWND ha = hwndOf(a), hb = hwndOf(b), hn = hwndOf(none);
  call("SETWNDDEFAULT"_f, none);
  std::string trackedBefore = trackedObjects();

  moveMouseOnto(ha, 50, 40);
  HWND tipA = shownToolTipOf(ha);
  ASSERT_NE(tipA, nullptr) << "no tooltip shown over A";
  EXPECT_EQ(toolTipText(tipA, ha), "Alpha tip");
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).isNil()) << "the throw-away window clears the default parent";
  EXPECT_EQ(toolTipWindows().size(), 1u);

  // Within the same window the tooltip stays.
  moveMouseOnto(ha, 120, 80);
  EXPECT_TRUE(IsWindow(tipA));
  EXPECT_EQ(toolTipOf(ha), tipA);

  // Onto B: A's ends, B's shows.
  moveMouseOnto(hb, 60, 60);
  EXPECT_TRUE(closedWithin(tipA)) << "A's tooltip outlived the move to B";
  HWND tipB = shownToolTipOf(hb);
  ASSERT_NE(tipB, nullptr);
  EXPECT_EQ(toolTipText(tipB, hb), "Beta from a block");

  // Onto a window without text: no tooltip at all.
  moveMouseOnto(hn, 60, 60);
  EXPECT_TRUE(closedWithin(tipB));
  pumpUntil([] { return false; }, 200);
  EXPECT_TRUE(toolTipWindows().empty());
  // The windows that held the two tooltips are gone with what they held.
  EXPECT_EQ(cz::test::programWindows().size(), 3u);
  EXPECT_EQ(trackedObjects(), trackedBefore);

  // Back onto A: shown again.
  moveMouseOnto(ha, 60, 60);
  EXPECT_NE(shownToolTipOf(ha), nullptr);
}

// The shown control's pixels.  Wine's tooltips do not answer TTM_GETTITLE,
// so the title and its icon are read from what the control draws: a title
// makes it taller, and the icon shows in its own colours (1 a blue "i",
// 2 a yellow triangle).
cz::test::Pixels pixelsOf(HWND tip) {
  RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT r{};
  GetClientRect(tip, &r);
  HDC dc = GetDC(tip);
  cz::test::Pixels pixels = cz::test::captureDC(dc, r.right, r.bottom);
  ReleaseDC(tip, dc);
  return pixels;
}
bool isBlue(uint32_t rgb) {
  return (rgb & 0xFF) > 150 && (rgb >> 16 & 0xFF) < 100 && (rgb >> 8 & 0xFF) < 160;
}
bool isYellow(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) > 200 && (rgb >> 8 & 0xFF) > 150 && (rgb & 0xFF) < 80;
}
int countOf(const cz::test::Pixels& p, bool (*like)(uint32_t)) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += like(p.at(x, y));
  return n;
}
int heightOf(HWND tip) {
  RECT r{};
  GetWindowRect(tip, &r);
  return r.bottom - r.top;
}

TEST(ToolTip, ArrayFormSetsTitleIconColoursAndWidth) {
  struct Case {
    const char* name;
    Item xTip;
    const char* text;
    const char* title;
    UINT icon;
    bool colours;
    COLORREF textColour, backColour;
  } cases[] = {
      {"text and title", Item::array({"Body", "Heading"}), "Body", "Heading", 1, false, 0, 0},
      {"title, icon 2", Item::array({"Body", "Warned", 2}), "Body", "Warned", 2, false, 0, 0},
      {"all five", Item::array({"Red on white", "Colours", 2, 255, 16777215}), "Red on white",
       "Colours", 2, true, 255, 16777215},
      {"empty title, an icon", Item::array({"Only body", "", 3}), "Only body", "", 0, false, 0, 0},
      {"text alone", Item::array({"Lone"}), "Lone", "", 0, false, 0, 0},
      {"a number for the title", Item::array({"Numbered", 77}), "Numbered", "", 0, false, 0, 0},
      {"colours not numbers", Item::array({"Plain", "T", Item(), "red", "white"}), "Plain", "T", 1,
       false, 0, 0},
  };
  Item away = shownWindow(500, 300, 150, 100, "away");
  // A one-line tooltip without a title, for its height.
  int untitledHeight = 0;
  {
    Item plain = shownWindow(40, 40, 240, 140, "plain");
    plain[W::cToolTip] = "Plain";
    moveMouseOnto(hwndOf(plain), 70, 50);
    HWND tip = shownToolTipOf(hwndOf(plain));
    ASSERT_NE(tip, nullptr);
    untitledHeight = heightOf(tip);
    moveMouseOnto(hwndOf(away), 20, 20);
    EXPECT_TRUE(closedWithin(tip));
    DestroyWindow(hwndOf(plain));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = shownWindow(40, 40, 240, 140, c.name);
    wnd[W::cToolTip] = c.xTip;
    HWND h = hwndOf(wnd);
    moveMouseOnto(h, 70, 50);
    HWND tip = shownToolTipOf(h);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(toolTipText(tip, h), c.text);
    cz::test::Pixels pixels = pixelsOf(tip);
    if (*c.title) {
      EXPECT_GT(heightOf(tip), untitledHeight) << "no title line";
      EXPECT_GT(countOf(pixels, c.icon == 1 ? isBlue : isYellow), 20) << "icon " << c.icon;
    } else {
      EXPECT_EQ(heightOf(tip), untitledHeight);
      EXPECT_EQ(countOf(pixels, isBlue), 0);
    }
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    COLORREF defaultText = GetSysColor(COLOR_INFOTEXT), defaultBack = GetSysColor(COLOR_INFOBK);
    EXPECT_EQ(COLORREF(SendMessageA(tip, TTM_GETTIPTEXTCOLOR, 0, 0)),
              c.colours ? c.textColour : defaultText);
    EXPECT_EQ(COLORREF(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0)),
              c.colours ? c.backColour : defaultBack);
    // Away and the window closed, before the next case.
    moveMouseOnto(hwndOf(away), 20, 20);
    EXPECT_TRUE(closedWithin(tip));
    DestroyWindow(h);
  }
}

TEST(ToolTip, BalloonFromTheWindowOrTheProcessDefault) {
  struct Case {
    const char* name;
    Item lBalloon;
    bool processDefault;
    bool balloon;
  } cases[] = {
      {"default off", Item(), false, false},
      {"default on", Item(), true, true},
      {"window .F. over default on", false, true, false},
      {"window .T. over default off", true, false, true},
  };
  Item away = shownWindow(500, 300, 150, 100, "away");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call("SETBALLOON"_f, c.processDefault);
    Item wnd = shownWindow(40, 40, 240, 140, c.name);
    wnd[W::cToolTip] = "tip";
    wnd[W::lBalloon] = c.lBalloon;
    HWND h = hwndOf(wnd);
    moveMouseOnto(h, 60, 60);
    HWND tip = shownToolTipOf(h);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ((GetWindowLongA(tip, GWL_STYLE) & TTS_BALLOON) != 0, c.balloon);
    moveMouseOnto(hwndOf(away), 20, 20);
    EXPECT_TRUE(closedWithin(tip));
    DestroyWindow(h);
  }
  call("SETBALLOON"_f, false);
}

// What ends a tooltip, and whether the window's next move shows it again:
// the frame forgets the owner, the focus and the menu do not.
TEST(ToolTip, FrameFocusAndMenuEndIt) {
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool showsAgain;
  } cases[] = {
      {"mouse over the caption", WM_NCMOUSEMOVE, HTCAPTION, 0, true},
      {"focus lost", WM_KILLFOCUS, 0, 0, false},
      {"menu selection", WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = shownWindow(40, 40, 240, 140, c.name);
    wnd[W::cToolTip] = "ended";
    HWND h = hwndOf(wnd);
    moveMouseOnto(h, 60, 60);
    HWND tip = shownToolTipOf(h);
    ASSERT_NE(tip, nullptr);
    SendMessageA(h, c.msg, c.wParam, c.lParam);
    EXPECT_TRUE(closedWithin(tip));
    moveMouseOnto(h, 90, 70);
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(toolTipOf(h) != nullptr, c.showsAgain);
    DestroyWindow(h);
  }
}

TEST(ToolTip, DestroyToolTipEndsItAndForgetsTheOwner) {
  Item wnd = shownWindow(40, 40, 240, 140, "destroy");
  wnd[W::cToolTip] = "gone";
  HWND h = hwndOf(wnd);
  moveMouseOnto(h, 60, 60);
  HWND tip = shownToolTipOf(h);
  ASSERT_NE(tip, nullptr);
  wnd.send("DestroyToolTip"_m);
  EXPECT_TRUE(closedWithin(tip));
  moveMouseOnto(h, 100, 90);
  EXPECT_NE(shownToolTipOf(h), nullptr) << "the owner was forgotten, so the next move shows it";
}

TEST(CreateToolTip, OneToolOverTheClientArea) {
  Item wnd = shownWindow(40, 40, 300, 160, "native");
  HWND h = hwndOf(wnd);
  for (bool balloon : {false, true}) {
    SCOPED_TRACE(balloon ? "balloon" : "plain");
    HWND tip = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(
        call("CREATETOOLTIP"_f, pointerItem(h), "native text", balloon).i64()));
    ASSERT_TRUE(IsWindow(tip));
    char cls[64] = "";
    GetClassNameA(tip, cls, sizeof cls);
    EXPECT_STREQ(cls, TOOLTIPS_CLASSA);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), h);
    LONG style = GetWindowLongA(tip, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & TTS_ALWAYSTIP);
    EXPECT_TRUE(style & TTS_NOPREFIX);
    EXPECT_EQ((style & TTS_BALLOON) != 0, balloon);
    EXPECT_TRUE(GetClassLongA(tip, GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 120);

    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.hwnd, h);
    EXPECT_EQ(tool.uId, 0u);
    EXPECT_EQ(tool.uFlags & (TTF_SUBCLASS | TTF_TRANSPARENT), UINT(TTF_SUBCLASS | TTF_TRANSPARENT));
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_TRUE(EqualRect(&tool.rect, &client));
    EXPECT_EQ(toolTipText(tip, h), "native text");
    DestroyWindow(tip);
  }
}

TEST(CreateToolTip, NoWindowNoControl) {
  Item gone = shownWindow(40, 40, 100, 100, "gone");
  HWND stale = hwndOf(gone);
  DestroyWindow(stale);
  pumpPending();
  for (const Item& owner : {Item(0), pointerItem(stale), Item()}) {
    EXPECT_EQ(call("CREATETOOLTIP"_f, owner, "x", false).i64(), 0);
    EXPECT_TRUE(toolTipWindows().empty());
  }
}

}  // namespace
