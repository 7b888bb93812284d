// The MDI frame on real windows: where the window list goes, the default
// menu and its window list, window-list commands with a bar beside the
// client, the window menu's enabling, default titles, the creation record
// of a child, and the client placed between the bars.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui_test.h"
#include "mdi_support.h"

using namespace mditest;
using cz::test::pumpPending;
using cz::test::pumpUntil;

// A bar docked at the top of its window: it stays where it was made.
CZ_DATA(TCzTopBar, TWindow);
CZ_CLASS(TCzTopBar, TWindow) {
  c.classData("lRegistered", false);
  c.method("Adjust", [](const Item&) { return Item(); });
}

// A message bar that records the texts it is given.
CZ_DATA(TCzMsgBarProbe, HBObject, aTexts);
CZ_CLASS(TCzMsgBarProbe, HBObject) {
  c.init(TCzMsgBarProbeData::aTexts, Item::array());
  c.method("SetMsg", [](const Item& self, const Item& cText) {
    self[TCzMsgBarProbeData::aTexts].push(cText);
  });
  c.method("hWnd", [](const Item&) { return Item(0); });
}

namespace {

struct MenuInfoCase {
  std::vector<const char*> prompts;  // empty: no menu, the default one
  Item nMenuInfo;                    // NIL: the default rule
  int expected;                      // the window list's 1-based position, 0 none
};

TEST(MdiFrame, TheWindowListGoesUnderTheMenuInfoPosition) {
  const MenuInfoCase cases[] = {
      {{}, none, 2},
      {{"&File", "&Edit", "&Window", "&Help"}, none, 3},
      {{"&Window", "&File"}, none, 1},
      {{"&File", "&Edit", "&View", "&Help"}, none, 3},
      {{"&File", "&Windows", "Window"}, none, 2},  // compared exactly
      {{"&File"}, none, 1},
      {{"&File", "&Edit", "&View", "&Help"}, 1, 1},
      {{"&File", "&Edit", "&View", "&Help"}, -1, 4},  // counted from the end
      {{"&File", "&Edit", "&View", "&Help"}, -2, 3},
      {{"&File", "&Edit", "&View", "&Help"}, 0, 0},  // past the last: no list
  };
  for (const MenuInfoCase& c : cases) {
    SCOPED_TRACE(c.prompts.empty() ? "default menu" : c.prompts.front());
    SCOPED_TRACE(c.expected);
    Item bar;
    if (!c.prompts.empty()) {
      call("MENUBEGIN"_f);
      for (const char* prompt : c.prompts) {
        call("MENUADDITEM"_f, prompt);
        call("MENUBEGIN"_f);
        call("MENUADDITEM"_f, "item");
        call("MENUEND"_f);
      }
      bar = call("MENUEND"_f);
    }
    Item frame = newFrame(bar, c.nMenuInfo);
    if (c.nMenuInfo.isNil()) EXPECT_EQ(frame[F::nMenuInfo].ni(), c.expected);
    newChild(frame, "listed child");
    HMENU hBar = GetMenu(probe::hwndOf(frame));
    for (int pos = 0; pos < GetMenuItemCount(hBar); ++pos)
      EXPECT_EQ(menuHolds(GetSubMenu(hBar, pos), "&1 listed child"), pos == c.expected - 1)
          << "sub-menu " << pos;
    DestroyWindow(probe::hwndOf(frame));
    pumpPending();
  }
}

TEST(MdiFrame, DefaultMenuMakesChildrenAndListsThem) {
  Item frame = newFrame();
  HWND hFrame = probe::hwndOf(frame);
  HMENU hBar = GetMenu(hFrame);
  ASSERT_EQ(hBar, hmenuOf(frame[F::oMenuStart]));
  ASSERT_EQ(GetMenuItemCount(hBar), 3);
  EXPECT_EQ(itemText(hBar, 0), "&Childs");
  EXPECT_EQ(itemText(hBar, 1), "&Window");
  EXPECT_EQ(itemText(hBar, 2), "&Help");
  HMENU childs = GetSubMenu(hBar, 0);
  ASSERT_EQ(GetMenuItemCount(childs), 3);
  EXPECT_EQ(itemText(childs, 0), "New...");
  EXPECT_TRUE(GetMenuState(childs, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(itemText(childs, 2), "E&xit");
  HMENU windows = GetSubMenu(hBar, 1);
  EXPECT_EQ(itemText(windows, 0), "&Tile Vertical");
  EXPECT_EQ(itemText(windows, 8), "Cl&ose");

  // New... through the menu, twice: children listed under "&Window".
  UINT newId = GetMenuItemID(childs, 0);
  for (int i = 0; i < 2; ++i) SendMessageA(hFrame, WM_COMMAND, newId, 0);
  pumpPending();
  Item children = frame[F::oWndClient][C::aWnd];
  ASSERT_EQ(children.len(), 2u);
  EXPECT_EQ(children[2][W::cCaption].str(), "MDI Child 2");
  EXPECT_EQ(activeChild(frame), probe::hwndOf(children[2]));
  EXPECT_TRUE(frame[F::oWndActive].sameAs(children[2]));
  EXPECT_TRUE(menuHolds(windows, "&1 MDI Child 1"));
  EXPECT_TRUE(menuHolds(windows, "&2 MDI Child 2"));

  // The list's first entry (id 1, the first child id) activates that child.
  SendMessageA(hFrame, WM_COMMAND, 1, 0);
  pumpPending();
  EXPECT_EQ(activeChild(frame), probe::hwndOf(children[1]));

  // Exit ends the frame: the children first, then the frame.
  SendMessageA(hFrame, WM_COMMAND, GetMenuItemID(childs, 2), 0);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hFrame); }));
  EXPECT_EQ(children.len(), 0u);
}

TEST(MdiFrame, WindowListReachesTheClientWithABarMadeLater) {
  Item frame = newFrame();
  Item first = newChild(frame, "first"), second = newChild(frame, "second");
  // A bar made after the client, brought to the top: the frame's first
  // child window.
  Item bar = TWindow::New(
      {.nTop = 0, .nLeft = 0, .nBottom = 29, .nRight = 599, .oWnd = frame, .lPixel = true},
      TCzTopBarClass());
  frame[W::oBar] = bar;
  HWND hFrame = probe::hwndOf(frame);
  SetWindowPos(probe::hwndOf(bar), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_EQ(GetWindow(hFrame, GW_CHILD), probe::hwndOf(bar));
  ASSERT_EQ(activeChild(frame), probe::hwndOf(second));

  SendMessageA(hFrame, WM_COMMAND, 1, 0);  // "&1 first"
  pumpPending();
  EXPECT_EQ(activeChild(frame), probe::hwndOf(first));

  // The client sits below the bar.
  frame.send("ReSize"_m, 0, 600, 400);
  RECT client{}, barRect{};
  GetWindowRect(clientOf(frame), &client);
  GetWindowRect(probe::hwndOf(bar), &barRect);
  EXPECT_GE(client.top, barRect.bottom - 1);
}

TEST(MdiFrame, WindowMenuEnablesWithTheNumberOfChildren) {
  Item frame = newFrame();
  HWND hFrame = probe::hwndOf(frame);
  HMENU windows = GetSubMenu(GetMenu(hFrame), 1);
  auto enabled = [&](int pos) {
    SendMessageA(hFrame, WM_INITMENUPOPUP, WPARAM(windows), 1);
    return !(GetMenuState(windows, UINT(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
  };
  const int tileVertical = 0, nextWindow = 3, closeAll = 7, close = 8;
  for (int count = 0; count <= 2; ++count) {
    SCOPED_TRACE(count);
    if (count > 0) newChild(frame);
    EXPECT_EQ(enabled(tileVertical), count >= 1);
    EXPECT_EQ(enabled(closeAll), count >= 1);
    EXPECT_EQ(enabled(close), count >= 1);
    EXPECT_EQ(enabled(nextWindow), count >= 2);
  }
  // "Close" ends the active child.
  SendMessageA(hFrame, WM_COMMAND, GetMenuItemID(windows, close), 0);
  pumpPending();
  EXPECT_EQ(frame[F::oWndClient][C::aWnd].len(), 1u);
}

TEST(MdiFrame, WindowMenuArrangesSwitchesAndClosesTheChildren) {
  Item frame = newFrame();
  HWND hFrame = probe::hwndOf(frame);
  HMENU windows = GetSubMenu(GetMenu(hFrame), 1);
  Item children = frame[F::oWndClient][C::aWnd];
  for (int i = 0; i < 3; ++i) newChild(frame);
  auto choose = [&](int pos) {
    SendMessageA(hFrame, WM_INITMENUPOPUP, WPARAM(windows), 1);
    SendMessageA(hFrame, WM_COMMAND, GetMenuItemID(windows, pos), 0);
    pumpPending();
  };
  auto rectOf = [&](std::size_t n) {
    RECT r{};
    GetWindowRect(probe::hwndOf(children[n]), &r);
    return r;
  };

  // Whether no two children share columns (or rows).
  auto apart = [&](bool columns) {
    for (std::size_t m = 1; m <= 3; ++m)
      for (std::size_t n = m + 1; n <= 3; ++n) {
        RECT p = rectOf(m), q = rectOf(n);
        bool overlap = columns ? p.left < q.right - 1 && q.left < p.right - 1
                               : p.top < q.bottom - 1 && q.top < p.bottom - 1;
        if (overlap) return false;
      }
    return true;
  };
  choose(0);  // Tile Vertical: side by side
  EXPECT_TRUE(apart(true));
  choose(1);  // Tile Horizontal: one above the other
  EXPECT_TRUE(apart(false));
  choose(2);  // Cascade: each a step down and right of the one behind it
  RECT a = rectOf(1), b = rectOf(2);
  EXPECT_NE(a.left, b.left);
  EXPECT_NE(a.top, b.top);
  EXPECT_EQ(a.right - a.left, b.right - b.left);

  HWND before = activeChild(frame);
  choose(3);  // Next Window
  EXPECT_NE(activeChild(frame), before);
  EXPECT_TRUE(frame[F::oWndClient].send("GetActive"_m).sameAs(frame[F::oWndActive]));

  choose(6);  // Iconize All
  for (std::size_t n = 1; n <= 3; ++n) EXPECT_TRUE(IsIconic(probe::hwndOf(children[n]))) << n;
  choose(5);  // Arrange Icons: along the bottom of the client
  RECT inner{};
  GetClientRect(clientOf(frame), &inner);
  RECT icon = rectOf(1);
  MapWindowPoints(nullptr, clientOf(frame), reinterpret_cast<POINT*>(&icon), 2);
  EXPECT_GE(icon.bottom, inner.bottom - 2);

  choose(7);  // Close All
  EXPECT_EQ(children.len(), 0u);
  EXPECT_TRUE(IsWindow(hFrame));
}

TEST(MdiFrame, TheMouseOverTheClientPutsTheDefaultMessageBack) {
  Item frame = newFrame();
  Item bar = TCzMsgBarProbeClass().instance();
  frame[W::oMsgBar] = bar;
  SendMessageA(clientOf(frame), WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  Item texts = bar[TCzMsgBarProbeData::aTexts];
  ASSERT_GE(texts.len(), 1u);
  EXPECT_TRUE(texts[1].isNil());
}

TEST(MdiFrame, DefaultTitlesCountTheOpenChildren) {
  Item frame = newFrame();
  Item one = newChild(frame), two = newChild(frame);
  EXPECT_EQ(call("GETWINDOWTEXT"_f, one[W::hWnd]).str(), "MDI Child 1");
  EXPECT_EQ(call("GETWINDOWTEXT"_f, two[W::hWnd]).str(), "MDI Child 2");
  one.send("End"_m);
  pumpPending();
  Item next = newChild(frame);
  EXPECT_EQ(call("GETWINDOWTEXT"_f, next[W::hWnd]).str(), "MDI Child 2");
  Item named = newChild(frame, "notes.txt");
  EXPECT_EQ(call("GETWINDOWTEXT"_f, named[W::hWnd]).str(), "notes.txt");
  EXPECT_TRUE(call("GETWNDFRAME"_f).sameAs(frame));
}

TEST(MdiFrame, CreationRecordHoldsTheRectangleAndWholeTexts) {
  struct Case {
    int top, left, bottom, right;
    Item lParam;
    int x, y, cx, cy;
  } cases[] = {
      {10, 20, 109, 219, none, 20, 10, 200, 100},
      {32768, 32768, 32768, 32768, none, 32768, 32768, 32768, 32768},
      {5, 7, 300, 32768, 77, 7, 5, 32768, 300},  // nRight 32768 passes both through
      {0, 0, 0, 0, -1, 0, 0, 1, 1},
  };
  const std::string longTitle(300, 'T'), longClass(40, 'K');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Item bytes = call("CMDISTRUCT"_f, longClass, longTitle, c.top, c.left, c.bottom, c.right,
                      0x10CF0000, c.lParam);
    ASSERT_EQ(bytes.str().size(), 36u);
    MDICREATESTRUCTA mcs;
    std::memcpy(&mcs, bytes.str().data(), sizeof mcs);
    EXPECT_EQ(mcs.szClass, longClass);
    EXPECT_EQ(mcs.szTitle, longTitle);
    EXPECT_EQ(mcs.hOwner, GetModuleHandleA(nullptr));
    EXPECT_EQ(mcs.x, c.x);
    EXPECT_EQ(mcs.y, c.y);
    EXPECT_EQ(mcs.cx, c.cx);
    EXPECT_EQ(mcs.cy, c.cy);
    EXPECT_EQ(mcs.style, 0x10CF0000u);
    EXPECT_EQ(mcs.lParam, c.lParam.isNil() ? 0 : LPARAM(c.lParam.nl()));
  }
}

TEST(MdiFrame, ChildWithALongTitleShowsItWhole) {
  Item frame = newFrame();
  std::string title(150, 'x');
  title += " end";
  Item child = newChild(frame, title);
  EXPECT_EQ(call("GETWINDOWTEXT"_f, child[W::hWnd]).str(), title);
}

TEST(MdiFrame, ProceduresAreTheFrameAndChildOnes) {
  Item frame = newFrame();
  Item child = newChild(frame);
  EXPECT_EQ(frame[W::nOldProc].nl(), call("GETFRAMEPROC"_f).nl());
  EXPECT_EQ(child[W::nOldProc].nl(), call("GETMDICHLPROC"_f).nl());
  EXPECT_EQ(reinterpret_cast<WNDPROC>(child[W::nOldProc].nl()), &DefMDIChildProcA);
  char cls[64] = {};
  GetClassNameA(clientOf(frame), cls, sizeof cls);
  EXPECT_EQ(_stricmp(cls, "MDICLIENT"), 0) << cls;
  EXPECT_EQ(GetDlgCtrlID(clientOf(frame)), 1);
  EXPECT_EQ(GetParent(probe::hwndOf(child)), clientOf(frame));
}

}  // namespace
