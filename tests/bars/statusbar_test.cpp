// The status bar on a real window: parts and their texts, the clock part at
// the right end (on a bar with parts and on a default one), moved by real
// resizes of a normal and a maximised parent and written by its timer, the
// help line set and cleared, and bad parts.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <regex>
#include <string>
#include <vector>

#include "bars_support.h"
#include "corvane/bars.h"

using namespace cz;
using namespace bars;
using cz::test::pumpUntil;
using S = TStatusBarData;

namespace {

std::vector<int> partsOf(HWND bar) {
  int edges[300] = {};
  int n = int(SendMessageA(bar, SB_GETPARTS, 300, reinterpret_cast<LPARAM>(edges)));
  return std::vector<int>(edges, edges + n);
}

std::string partText(HWND bar, int index) {
  char text[256] = "";
  SendMessageA(bar, SB_GETTEXTA, index, reinterpret_cast<LPARAM>(text));
  return text;
}

int clientWidth(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r.right;
}

struct Status {
  Item wnd, bar;
  HWND hFrame, hBar;
};

Status statusOn(TStatusBarNew args) {
  Item wnd = shownFrame(600, 300, "status");
  args.oWnd = wnd;
  Item bar = TStatusBar::New(args);
  return {wnd, bar, hwndOf(wnd), hwndOf(bar)};
}

TEST(StatusBar, PartsAndTheClockFollowRealResizes) {
  Status s = statusOn({.cMsg = "Ready",
                       .aParts = Item::array({100, 200}),
                       .aPrompts = Item::array({"one", "two"}),
                       .lClock = true});
  EXPECT_TRUE(s.wnd[W::oBottom].sameAs(s.bar));
  int w = int(s.bar.send("nWidth"_m).i64());
  EXPECT_EQ(partsOf(s.hBar), (std::vector<int>{100, 200, w - 70, w}));
  EXPECT_EQ(s.bar[S::nPartTime].i64(), 4);
  EXPECT_EQ(partText(s.hBar, 0), "one");
  EXPECT_EQ(partText(s.hBar, 1), "two");
  Item parts = s.bar.send("GetParts"_m);
  ASSERT_EQ(parts.len(), 4u);
  EXPECT_EQ(parts[3].i64(), w - 70);

  struct Step {
    const char* name;
    int show;
    int frameWidth;
    int zoomed;  // 10 more for the clock's left edge while maximised
  } steps[] = {
      {"wider", SW_SHOWNORMAL, 700, 0},
      {"narrower", SW_SHOWNORMAL, 450, 0},
      {"maximised", SW_MAXIMIZE, 0, 10},
      {"restored", SW_RESTORE, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ShowWindow(s.hFrame, step.show);
    if (step.frameWidth)
      SetWindowPos(s.hFrame, nullptr, 0, 0, step.frameWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
    cz::test::pumpPending();
    s.wnd.send("ReSize"_m);
    cz::test::pumpPending();
    int bw = clientWidth(s.hBar);
    std::vector<int> shown = partsOf(s.hBar);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], 100);
    EXPECT_EQ(shown[1], 200);
    EXPECT_EQ(shown[2], bw - 70 + step.zoomed);
    EXPECT_EQ(shown[3], bw);
  }
  // The clock part shows the time after a tick.
  EXPECT_TRUE(pumpUntil([&] { return !partText(s.hBar, 3).empty(); }, 1500));
  EXPECT_TRUE(std::regex_match(partText(s.hBar, 3), std::regex(R"( \d\d:\d\d:\d\d)")))
      << partText(s.hBar, 3);
}

// A default bar's one part reaches the end (-1): that edge becomes the
// clock's left one, so the text part ends where the clock starts.
TEST(StatusBar, ClockOnADefaultBar) {
  Status s = statusOn({.cMsg = "Ready"});
  ASSERT_EQ(partsOf(s.hBar), (std::vector<int>{-1}));
  s.bar.send("ClockOn"_m);
  int w = int(s.bar.send("nWidth"_m).i64());
  EXPECT_EQ(partsOf(s.hBar), (std::vector<int>{w - 70, w}));
  EXPECT_EQ(s.bar[S::nPartTime].i64(), 2);
  s.bar.send("ClockOn"_m);
  EXPECT_EQ(partsOf(s.hBar).size(), 2u) << "once";
  RECT text{}, clock{};
  SendMessageA(s.hBar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  SendMessageA(s.hBar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&clock));
  EXPECT_LE(text.right, clock.left);
  EXPECT_GT(clock.right - clock.left, 50);
}

// SetMsg compares exactly with what the bar shows: a shorter text, an empty
// one and none (the default text) each reach the bar.
TEST(StatusBar, HelpLineIsSetClearedAndDefaulted) {
  Status s = statusOn({.cMsg = "Ready"});
  auto text = [&] {
    char t[256] = "";
    GetWindowTextA(s.hBar, t, sizeof t);
    return std::string(t);
  };
  EXPECT_EQ(text(), "Ready");
  struct Step {
    Item cText;
    const char* shown;
  } steps[] = {{"Open file", "Open file"}, {"Open", "Open"}, {"", ""}, {Item(), "Ready"}};
  for (const Step& step : steps) {
    s.bar.send("SetMsg"_m, step.cText);
    EXPECT_EQ(text(), step.shown);
  }
  // Through the parent's SetMsg, as menus and tool bars send it.
  s.wnd.send("SetMsg"_m, "from the window");
  EXPECT_EQ(text(), "from the window");
}

TEST(StatusBar, BadPartsAndPartTexts) {
  Status s = statusOn({.cMsg = "", .aParts = Item::array({150, 300})});
  Item many = Item::array();
  for (int i = 1; i <= 300; ++i) many.push(i * 2);
  struct Case {
    const char* name;
    Item edges;
    bool taken;
  } cases[] = {
      {"empty", Item::array(), false},
      {"not an array", Item("100"), false},
      {"negative and unsorted", Item::array({300, -5, 120}), true},
      {"more than 256", many, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.bar.send("SetParts"_m, c.edges).log(), c.taken);
    EXPECT_TRUE(IsWindow(s.hBar));
    // The buffer holds the array's edges, however many: the control reads
    // them all and no more.
    if (c.taken) EXPECT_EQ(partsOf(s.hBar).size(), c.edges.len());
  }
  s.bar.send("SetParts"_m, Item::array({150, 300}));
  EXPECT_TRUE(s.bar.send("SetPartText"_m, 2, "second").log());
  EXPECT_EQ(partText(s.hBar, 1), "second");
  for (const Item& n : {Item(3), Item(0), Item(-1), Item(1000), Item()})
    EXPECT_FALSE(s.bar.send("SetPartText"_m, n, "past the end").log());
  EXPECT_EQ(partText(s.hBar, 0), "");
}

}  // namespace
