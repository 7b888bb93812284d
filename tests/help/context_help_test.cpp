// Context help of windows, menus and items: the climb to the first help id,
// seen as the requests that reach hhctrl.ocx (the tests' own) or WinHelp's
// window; WM_HELP, re-entry, errors, and F1 inside a tracked menu.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "corvane/errors.h"
#include "corvane/menu.h"
#include "corvane/runtime.h"
#include "corvane/window.h"
#include "gui_test.h"
#include "help_support.h"

using namespace cz;
using namespace helptest;
using cz::test::pumpUntil;
using Lines = std::vector<std::string>;
using W = TWindowData;
using M = TMenuData;
using I = TMenuItemData;

// A window class that lends its help to its children.
CZ_DATA(THelpPanel, TWindow);
// The climb passes from a child to a parent of this class but not to a plain TWindow: in the cases
// below a panel with id 12 lends it, while a plain window with id 16 leaves its child with the
// index.
CZ_CLASS(THelpPanel, TWindow) { c.classData("lRegistered", false); }
// An owner that is no window and has no help id at all.
CZ_DATA(THelpStranger, HBObject);
CZ_CLASS(THelpStranger, HBObject) {}

namespace {

// An empty `helpId` means the window has none. Only when `parent` is an object does the window
// become a child; otherwise it is created without an owner.
Item newWindow(const Class& cls, Item helpId, Item parent = Item()) {
  TWindowNew a{
      .nTop = 10, .nLeft = 10, .nBottom = 120, .nRight = 220, .cTitle = "help", .lPixel = true};
  if (parent.isObject()) {
    a.nStyle = int(WS_CHILD | WS_VISIBLE);
    a.oWnd = parent;
  }
  Item wnd = TWindow::New(a, cls);
  wnd[W::nHelpId] = helpId;
  return wnd;
}

HWND hwndOf(const Item& wnd) { return reinterpret_cast<HWND>(uintptr_t(wnd[W::hWnd].i64())); }

Item menuItem(Item helpId) {
  Item item = TMenuItem::New({.cPrompt = "&Item"});
  item[I::nHelpId] = helpId;
  return item;
}

// `file` refers into `help`, and members are initialised in the order they are declared, so it
// must stay below `help`.
class ContextHelpFixture : public ::testing::Test {
 protected:
  // One logged request is path, command and data separated by tabs; for id 11 the line ends in
  // "\t15\t11".
  std::string topic(int id) const { return file + "\t15\t" + std::to_string(id); }
  std::string index() const { return file + "\t0\t"; }  // the empty topic set

  HtmlHelpLog log;
  HelpFileInUse help{"climb.chm", "ITSF"};
  const std::string& file = help.path();
};

TEST_F(ContextHelpFixture, ClimbStopsAtTheFirstHelpId) {
  struct Case {
    const char* what;
    // A function rather than a finished object, so the windows and menus of a case are created
    // only when its turn comes.
    std::function<Item()> start;
    std::string shown;  // filled in from the fixture below
  };
  auto panel = [](Item id) { return newWindow(THelpPanelClass(), id); };
  auto plain = [](Item id) { return newWindow(TWindowClass(), id); };
  std::vector<Case> cases = {
      {"own id", [&] { return plain(11); }, topic(11)},
      {"no id, no parent: the index", [&] { return plain(Item()); }, index()},
      {"child of a panel", [&] { return newWindow(TWindowClass(), Item(), panel(12)); }, topic(12)},
      {"two panels up",
       [&] {
         // `mid` has no id of its own, so the climb must go on through it to reach 13.
         Item mid = newWindow(THelpPanelClass(), Item(), panel(13));
         return newWindow(TWindowClass(), Item(), mid);
       },
       topic(13)},
      {"a child's own id wins", [&] { return newWindow(TWindowClass(), 14, panel(15)); },
       topic(14)},
      {"a plain window keeps its help",
       [&] { return newWindow(TWindowClass(), Item(), plain(16)); }, index()},
      {"parents that point back end at the index",
       [&] {
         Item top = panel(Item());
         Item child = newWindow(THelpPanelClass(), Item(), top);
         // Closes a ring: the child leads to `top` and `top` back to the child, neither with an
         // id. The climb must still end, and does so at the index.
         top[W::oWnd] = child;
         return child;
       },
       index()},
      {"item's own id", [&] { return menuItem(21); }, topic(21)},
      {"item in a menu with an id",
       [&] {
         Item menu = TMenu::New();
         menu[M::nHelpId] = 22;
         Item item = menuItem(Item());
         menu.send("Add"_m, item);
         return item;
       },
       topic(22)},
      {"item, menu, the menu's window",
       [&] {
         Item menu = TMenu::New();
         Item item = menuItem(Item());
         menu.send("Add"_m, item);
         // The window is a plain one, yet its id counts: a menu takes the help of the window it is
         // attached to, whatever that window's class.
         Item wnd = plain(23);
         wnd.send("SetMenu"_m, menu);
         return item;
       },
       topic(23)},
      {"menu of a panel's child borrows the panel's",
       [&] {
         Item menu = TMenu::New({.lPopup = true});
         // Two climbs in a row: the menu has no id and goes to its window, which has none either
         // and goes on to the panel with 24.
         menu[M::oWnd] = newWindow(TWindowClass(), Item(), panel(24));
         return menu;
       },
       topic(24)},
      {"menu without a window: the index", [&] { return TMenu::New({.lPopup = true}); }, index()},
  };
  for (const Case& c : cases) {
    Item start = c.start();
    start.send("HelpTopic"_m);
    // Compared as a whole list, so each start must cause exactly one request, and take() must
    // leave nothing over for the next case.
    EXPECT_EQ(log.take(), Lines{c.shown}) << c.what;
  }
}

TEST_F(ContextHelpFixture, TopicSetReplacesTheIndexAtTheTopOfAWindowsClimb) {
  call("SETHELPTOPIC"_f, "start");
  // A window with neither id nor parent, which without the topic set above would ask for the
  // index.
  newWindow(TWindowClass(), Item()).send("HelpTopic"_m);
  EXPECT_EQ(log.take(), Lines{file + "\t1\t0"});  // HELPTOPIC() on a compiled file
}

TEST_F(ContextHelpFixture, AnErrorOnTheWayLeavesHelpWorking) {
  Item child = newWindow(TWindowClass(), Item());
  child[W::oWnd] = THelpStrangerClass().instance();  // its help id cannot be read
  // The error block breaks out to the second block of sequence(), so an error during the climb is
  // caught there and sets `recovered`.
  Item previous = setErrorBlock(block([](const Item& e) -> Item { breakWith(e); }));
  bool recovered = false;
  sequence([&] { child.send("HelpTopic"_m); }, [&](const Item&) { recovered = true; });
  // Restored before the assertion, which would otherwise leave the test with this block still
  // installed.
  setErrorBlock(previous);
  ASSERT_TRUE(recovered);
  // The climb failed before it had an id, so no request may have gone out.
  EXPECT_TRUE(log.take().empty());

  // Help ignores requests made while it is answering one. If the error had left it in that state,
  // this ordinary request would show nothing.
  newWindow(TWindowClass(), 31).send("HelpTopic"_m);
  EXPECT_EQ(log.take(), Lines{topic(31)});
}

// By default Windows passes WM_HELP on to the parent window. Here the child must answer it with 1
// and stop it there, or the panel's topic 41 would be logged as well.
TEST_F(ContextHelpFixture, HelpMessageShowsTheChildsHelpOnly) {
  Item parent = newWindow(THelpPanelClass(), 41);
  Item child = newWindow(TWindowClass(), 42, parent);
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.hItemHandle = hwndOf(child);
  LRESULT answer = SendMessageA(hwndOf(child), WM_HELP, 0, LPARAM(&info));
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(log.take(), Lines{topic(42)});
}

TEST(ContextHelpReentry, HelpAskedWhileHelpAnswersDoesNothing) {
  WinHelpWindow help;
  HelpFileInUse helpFile("reentry.hlp", "help");
  Item wnd = newWindow(TWindowClass(), 51);
  int nested = 0;
  help.whileAnswering = [&] {
    // Asks only the first time, so that a nested request that did get through could not recurse
    // without end.
    if (nested++ == 0) wnd.send("HelpTopic"_m);
  };
  wnd.send("HelpTopic"_m);
  EXPECT_EQ(nested, 1);
  // One request with the data 51 means the outer call reached the help window and the nested one
  // did not.
  ASSERT_EQ(help.requests().size(), 1u);
  EXPECT_EQ(help.requests()[0].command, 1u);
  EXPECT_EQ(help.requests()[0].data, 51);
}

bool popupVisible() {
  // "#32768" is the window class Windows uses for popup menus.
  HWND popup = FindWindowA("#32768", nullptr);
  return popup && IsWindowVisible(popup);
}

// Key down and key up go in with one SendInput call, so no other input can come between them. They
// reach whichever window has the keyboard, not a chosen one.
void press(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

TEST_F(ContextHelpFixture, F1InATrackedMenuAsksTheSelectedItemAndOutsideIsLeftAlone) {
  Item wnd = newWindow(TWindowClass(), 61);
  HWND hwnd = hwndOf(wnd);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  // Injected keys go to the foreground window, so the test stops here if the window does not get
  // there within two seconds.
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 2000));
  cz::test::MessageRecorder messages(hwnd);

  Item popup = TMenu::New({.lPopup = true});
  Item item = menuItem(62);
  popup.send("Add"_m, item);
  // Tracking a menu keeps this thread busy until the menu closes, so the keys must come from
  // another thread, started beforehand.
  std::thread keys([] {
    // Waits for the menu for at most 200 times 10 ms, about two seconds; keys sent earlier would
    // miss it.
    for (int i = 0; i < 200 && !popupVisible(); ++i) Sleep(10);
    Sleep(50);
    // Down selects the only item, so that F1 has a selected item to ask about.
    for (WORD k : {WORD(VK_DOWN), WORD(VK_F1)}) {
      press(k);
      Sleep(50);
    }
    Sleep(200);
    press(VK_ESCAPE);
    for (int i = 0; i < 100 && popupVisible(); ++i) Sleep(20);
    if (popupVisible()) EndMenu();
  });
  popup.send("Activate"_m, 20, 20, wnd, true);
  keys.join();
  // Message 2061 carries the F1 request to the window, so messages are pumped until it has been
  // recorded, for at most a second.
  pumpUntil([&] { return messages.count(2061) > 0; }, 1000);
  EXPECT_EQ(messages.count(2061), 1);
  // The menu also sent WM_HELP about itself: the window's own help does not
  // replace the item's.
  EXPECT_GT(messages.count(WM_HELP), 0);
  EXPECT_EQ(log.take(), Lines{topic(62)});

  // F1 with no menu open: the hook posts nothing.
  messages.clear();
  press(VK_F1);
  // The key up comes after the key down, so once it is recorded F1 has passed through completely
  // and a count of zero has a meaning.
  pumpUntil([&] { return messages.count(WM_KEYUP) > 0; }, 1000);
  EXPECT_GT(messages.count(WM_KEYDOWN), 0);
  EXPECT_EQ(messages.count(2061), 0);
}

}  // namespace

namespace {

// A window of its own class that counts the UM_HELPF1 it receives.
std::atomic<int> helpF1Count{0};
LRESULT CALLBACK countingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  if (msg == 2061) ++helpF1Count;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The fixture sets the help file on the test's own thread. The window and menu here belong to
// another thread and are made with plain Win32 calls, so F1 in that menu must not produce a single
// 2061.
TEST_F(ContextHelpFixture, F1HookServesOnlyTheThreadThatSetTheHelpFile) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = countingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzHelpOtherThread";
  RegisterClassA(&wc);
  helpF1Count = 0;
  std::atomic<bool> tracked{false};
  std::thread other([&] {
    // Created inside the thread, because a window's messages go to the thread that made it.
    HWND hwnd = CreateWindowA("CzHelpOtherThread", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                              50, 200, 150, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(hwnd);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "&Item");
    // Returns only once the menu has closed, which is why a third thread presses the keys.
    TrackPopupMenu(popup, TPM_RETURNCMD, 60, 60, 0, hwnd, nullptr);
    // Gives a posted 2061 half a second to arrive; when all is well this wait runs its full time.
    pumpUntil([] { return helpF1Count > 0; }, 500);
    DestroyMenu(popup);
    DestroyWindow(hwnd);
  });
  std::thread keys([&] {
    for (int i = 0; i < 200 && !popupVisible(); ++i) Sleep(10);
    // Records that the menu really opened. Without it the zero count at the end would also pass
    // when F1 never met a menu.
    tracked = popupVisible();
    Sleep(50);
    press(VK_DOWN);
    Sleep(50);
    press(VK_F1);
    Sleep(200);
    press(VK_ESCAPE);
    for (int i = 0; i < 100 && popupVisible(); ++i) Sleep(20);
    if (popupVisible()) EndMenu();
  });
  keys.join();
  other.join();
  EXPECT_TRUE(tracked);
  EXPECT_EQ(helpF1Count, 0);
}

}  // namespace
