// Menus on real windows: the bar and popups driven by real keys, commands
// routed after a kept popup, the system menu, menus from a MENU resource.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "corvane/messages.h"
#include "gui_test.h"
#include "menu_support.h"
#include "probe_window.h"

using namespace menutest;
using cz::test::pumpUntil;
using M = TMenuData;
using I = TMenuItemData;
using W = TWindowData;

namespace {

Item counting(Var& n) {
  return block(with(n), [](Item& count, const Item&) { count = count + 1; });
}

Item addItem(const Item& menu, const char* prompt, Item action, bool root = false) {
  Item item = TMenuItem::New({.cPrompt = prompt, .bAction = action});
  menu.send("Add"_m, item, root);
  return item;
}

bool popupVisible() {
  HWND popup = FindWindowA("#32768", nullptr);
  return popup && IsWindowVisible(popup);
}

// Presses the keys from another thread once a popup menu shows.
std::thread keysWhenPopupShows(std::initializer_list<WORD> keys) {
  std::vector<WORD> list(keys);
  return std::thread([list] {
    for (int i = 0; i < 200 && !popupVisible(); ++i) Sleep(10);
    Sleep(50);
    for (WORD k : list) {
      keybd_event(BYTE(k), 0, 0, 0);
      keybd_event(BYTE(k), 0, KEYEVENTF_KEYUP, 0);
      Sleep(30);
    }
    // Should the keys have missed, the menu still closes.
    for (int i = 0; i < 100 && popupVisible(); ++i) Sleep(20);
    if (popupVisible()) EndMenu();
  });
}

TEST(MenuBar, RealKeysRunTheItemAndBWhenFalseNeitherRunsNorBecomesLast) {
  Var opened(0), saved(0);
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&File");
  call("MENUBEGIN"_f);
  Item open = call("MENUADDITEM"_f, "&Open", Item(), Item(), Item(), counting(opened));
  Item save = call("MENUADDITEM"_f, "&Save", Item(), Item(), Item(), counting(saved), Item(),
                   Item(), Item(), Item(), Item(), Item(), Item(), Item(),
                   block([](const Item&) { return Item(false); }));
  call("MENUEND"_f);
  Item bar = call("MENUEND"_f);
  Item wnd = newMenuWindow();
  wnd.send("SetMenu"_m, bar);
  HWND hwnd = shown(wnd);
  ASSERT_EQ(GetMenu(hwnd), hmenuOf(bar));

  // The bar's menu loop runs inside the pump: the keys come from another thread.
  std::thread keys = keysWhenPopupShows({VK_RETURN});
  chord({VK_MENU, 'F'});
  pumpUntil([&] { return (*opened).i64() == 1; }, 3000);
  keys.join();
  EXPECT_TRUE(pumpUntil([&] { return (*opened).i64() == 1; }, 3000));
  EXPECT_TRUE(bar.send("LastItem"_m).sameAs(open));
  // Opening the menu initiated it: Save is greyed in Windows.
  HMENU file = GetSubMenu(hmenuOf(bar), 0);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));

  SendMessageA(hwnd, WM_COMMAND, WPARAM(save[I::nId].i64()), 0);
  EXPECT_EQ((*saved).i64(), 0);
  EXPECT_TRUE(bar.send("LastItem"_m).sameAs(open));
  bar.send("End"_m);
  EXPECT_EQ(GetMenu(hwnd), nullptr);
}

TEST(MenuPopup, ItemRunsAfterTrackingAndAKeptPopupTakesNoOtherCommands) {
  Item wnd = newMenuWindow();
  HWND hwnd = shown(wnd);
  Var barRuns(0), popupRuns(0);
  Var openDuringRun(true);
  Item bar = TMenu::New();
  Item barItem = addItem(bar, "&Go", counting(barRuns), true);
  wnd.send("SetMenu"_m, bar);

  Item popup = TMenu::New({.lPopup = true});
  addItem(popup, "&Copy",
          block(with(popupRuns, openDuringRun), [](Item& n, Item& open, const Item&) {
            n = n + 1;
            open = popupVisible();
          }));
  std::thread keys = keysWhenPopupShows({VK_DOWN, VK_RETURN});
  popup.send("Activate"_m, 20, 20, wnd, false);
  keys.join();
  EXPECT_EQ((*popupRuns).i64(), 1);
  EXPECT_FALSE((*openDuringRun).log());
  EXPECT_TRUE(wnd[W::oPopup].sameAs(popup));
  EXPECT_TRUE(IsMenu(hmenuOf(popup)));

  // Kept, it does not take the bar's command, an accelerator's or a control's.
  SendMessageA(hwnd, WM_COMMAND, WPARAM(barItem[I::nId].i64()), 0);
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(barItem[I::nId].i64(), 1), 0);
  EXPECT_EQ((*barRuns).i64(), 2);
  HWND button =
      CreateWindowA("BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, hwnd,
                    HMENU(UINT_PTR(popup[M::aMenuItems][1][I::nId].i64())), nullptr, nullptr);
  cz::test::MessageRecorder clicks(button);
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(popup[M::aMenuItems][1][I::nId].i64(), BN_CLICKED),
               LPARAM(button));
  EXPECT_EQ(clicks.count(UM_CLICK), 1);
  EXPECT_EQ((*popupRuns).i64(), 1);

  // Run again and ended this time, it tracks its own live menu to the end.
  keys = keysWhenPopupShows({VK_DOWN, VK_RETURN});
  popup.send("Activate"_m, 20, 20, wnd, true);
  keys.join();
  EXPECT_EQ((*popupRuns).i64(), 2);
  EXPECT_TRUE(wnd[W::oPopup].isNil());
  EXPECT_FALSE(IsMenu(hmenuOf(popup)));
  bar.send("End"_m);
}

// The item's prompt with the "&" taken out of it, or "" for NIL.
Item promptOf(const Item& item) { return item.isObject() ? item[I::cPrompt] : Item(""); }

// Owner-drawn popup items have no mnemonics Windows knows: a letter comes as
// WM_MENUCHAR, which the window answers from the prompts.  The chosen item
// runs once the popup has closed; one whose bWhen answers .F. by then (the
// window saw the menu close) neither runs nor becomes the last item.
TEST(MenuPopup, ALetterChoosesAnItemThatRunsAfterTrackingUnlessItsBWhenTurnsFalse) {
  Item wnd = newMenuWindow();
  shown(wnd);
  Var closed(false), copies(0), pastes(0), pasteSawPopup(true);
  wnd[W::bMenuSelect] =
      block(with(closed), [](Item& closed, const Item&, const Item& nFlags, const Item& hMenu) {
        if (nFlags.num() == 0xFFFF && hMenu.num() == 0) closed = true;
      });
  Item popup = TMenu::New({.lPopup = true});
  Item copy = TMenuItem::New({.cPrompt = "&Copy",
                              .bAction = counting(copies),
                              .bWhen = block(with(closed), [](Item& closed, const Item&) {
                                return Item(!closed.log());
                              })});
  Item paste = TMenuItem::New(
      {.cPrompt = "&Paste",
       .bAction = block(with(pastes, pasteSawPopup), [](Item& n, Item& saw, const Item&) {
         n = n + 1;
         saw = popupVisible();
       })});
  popup.send("Add"_m, copy);
  popup.send("Add"_m, paste);

  std::thread keys = keysWhenPopupShows({'P'});
  popup.send("Activate"_m, 20, 20, wnd, false);
  keys.join();
  EXPECT_EQ((*pastes).i64(), 1);
  EXPECT_FALSE((*pasteSawPopup).log());
  EXPECT_TRUE((*closed).log());
  EXPECT_TRUE(popup.send("LastItem"_m).sameAs(paste));

  *closed = false;
  keys = keysWhenPopupShows({'C'});
  popup.send("Activate"_m, 20, 20, wnd, true);
  keys.join();
  EXPECT_TRUE((*closed).log());
  EXPECT_EQ((*copies).i64(), 0);
  EXPECT_EQ((*pastes).i64(), 1);
  EXPECT_TRUE(popup.send("LastItem"_m).sameAs(paste));
  EXPECT_FALSE(IsMenu(hmenuOf(popup)));
}

// A bar built with an accelerator, and a popup kept after its run: Ctrl+O
// pressed for real is translated by the message loop and runs the bar's
// item, not handed to the kept popup.
TEST(MenuBar, AfterAKeptPopupARealCtrlAcceleratorRunsTheBarItemThroughTheLoop) {
  Item wnd = newMenuWindow();
  HWND hwnd = shown(wnd);
  Var opened(0);
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&File");
  call("MENUBEGIN"_f);
  Item open = call("MENUADDITEM"_f, "&Open\tCtrl+O", Item(), Item(), Item(),
                   block(with(opened),
                         [](Item& n, const Item&) {
                           n = n + 1;
                           call("POSTQUITMESSAGE"_f, 0);
                         }),
                   Item(), Item(), Item(), Item(), FCONTROL, 'O');
  call("MENUEND"_f);
  Item bar = call("MENUEND"_f);
  wnd.send("SetMenu"_m, bar);

  Item popup = TMenu::New({.lPopup = true});
  addItem(popup, "&Keep", block([](const Item&) {}));
  std::thread escape = keysWhenPopupShows({VK_ESCAPE});
  popup.send("Activate"_m, 20, 20, wnd, false);
  escape.join();
  ASSERT_TRUE(wnd[W::oPopup].sameAs(popup));

  DWORD loopThread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::thread keys([&] {
    Sleep(200);
    chord({VK_CONTROL, 'O'});
    for (int i = 0; i < 300 && !done; ++i) Sleep(10);
    if (!done) PostThreadMessageA(loopThread, WM_QUIT, 0, 0);
  });
  call("WINRUN"_f, Item(std::int64_t(std::uintptr_t(hwnd))));
  done = true;
  keys.join();
  EXPECT_EQ((*opened).i64(), 1);
  EXPECT_TRUE(bar.send("LastItem"_m).sameAs(open));
  EXPECT_TRUE(wnd[W::oPopup].sameAs(popup));
  popup.send("End"_m);
  bar.send("End"_m);
}

// With a popup kept, the bar's own menu opened by real keys still has its
// selections told to the window (MenuSelect) and its owner-drawn items'
// letters answered from the bar (MenuChar).
TEST(MenuBar, AKeptPopupLeavesMenuSelectAndMenuCharToTheBar) {
  Item wnd = newMenuWindow();
  shown(wnd);
  Var selected(Item::array()), saved(0);
  wnd[W::bMenuSelect] = block(with(selected), [](Item& seen, const Item& oItem) {
    if (oItem.isObject()) seen.push(oItem);
  });
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&File");
  call("MENUBEGIN"_f);
  Item open = call("MENUADDITEM"_f, "&Open", "Opens a file", Item(), Item(), block([] {}));
  Item save = call("MENUADDITEM"_f, "&Save", "Saves the file", Item(), Item(), counting(saved));
  call("MENUEND"_f);
  Item bar = call("MENUEND"_f);
  wnd.send("SetMenu"_m, bar);

  Item popup = TMenu::New({.lPopup = true});
  Item kept = addItem(popup, "&Select", block([](const Item&) {}));
  std::thread escape = keysWhenPopupShows({VK_ESCAPE});
  popup.send("Activate"_m, 20, 20, wnd, false);
  escape.join();
  ASSERT_TRUE(wnd[W::oPopup].sameAs(popup));

  std::thread keys = keysWhenPopupShows({VK_DOWN, 'S'});
  chord({VK_MENU, 'F'});
  EXPECT_TRUE(pumpUntil([&] { return (*saved).i64() == 1; }, 3000));
  keys.join();
  EXPECT_EQ((*saved).i64(), 1);
  EXPECT_TRUE(bar.send("LastItem"_m).sameAs(save));
  const Item& seen = *selected;
  bool sawBarItem = false;
  for (std::size_t i = 1; i <= seen.len(); ++i) {
    SCOPED_TRACE(promptOf(seen[i]).str());
    EXPECT_FALSE(seen[i].sameAs(kept));
    sawBarItem = sawBarItem || seen[i].sameAs(open) || seen[i].sameAs(save);
  }
  EXPECT_TRUE(sawBarItem);
  popup.send("End"_m);
  bar.send("End"_m);
}

// What a thread timer saw of the open popup: its pixels, each item's
// rectangle in them and the type of the second item; it then ends the menu.
struct PopupShot {
  static inline HMENU menu = nullptr;
  static inline cz::test::Pixels pixels;
  static inline std::vector<RECT> items;
  static inline UINT secondType = 0;

  static void CALLBACK take(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    pixels = cz::test::captureClient(popup);
    items.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      RECT r{};
      GetMenuItemRect(nullptr, menu, UINT(i), &r);
      MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&r), 2);
      items.push_back(r);
    }
    secondType = itemAt(menu, 1).type;
    KillTimer(nullptr, id);
    EndMenu();
  }
};

// A separator inserted into a popup is no owner-drawn item until the popup
// opens: Activate initiates a 2007 menu, which makes every item owner-drawn,
// and the window's painters draw them in that look.  A classic popup keeps
// the separator Windows draws.
TEST(Menu2007, ActivateMakesEveryItemOwnerDrawnAndPaintedInTheLook) {
  Item wnd = probe::newWindowOf(TWindowClass(), 40, 40, 300, 400);
  shown(wnd);
  for (bool look2007 : {true, false}) {
    SCOPED_TRACE(look2007 ? "2007" : "classic");
    Item popup = TMenu::New({.lPopup = true, .l2007 = look2007});
    addItem(popup, "&Open", block([](const Item&) {}));
    addItem(popup, "&Save", block([](const Item&) {}));
    popup.send("Insert"_m, TMenuItem::New(), 2);
    HMENU h = hmenuOf(popup);
    EXPECT_EQ(itemAt(h, 1).type & (MFT_SEPARATOR | MFT_OWNERDRAW), UINT(MFT_SEPARATOR));

    PopupShot::menu = h;
    PopupShot::pixels = {};
    SetTimer(nullptr, 0, 150, PopupShot::take);
    popup.send("Activate"_m, 20, 20, wnd);
    ASSERT_GT(PopupShot::pixels.width, 0);
    ASSERT_EQ(PopupShot::items.size(), 3u);
    const cz::test::Pixels& p = PopupShot::pixels;
    const RECT open = PopupShot::items[0], line = PopupShot::items[1];
    ASSERT_TRUE(open.left >= 0 && open.right <= p.width && line.bottom <= p.height)
        << open.left << "," << open.top << " " << line.right << "," << line.bottom << " in "
        << p.width << "x" << p.height;
    EXPECT_EQ(PopupShot::secondType & MFT_OWNERDRAW, look2007 ? UINT(MFT_OWNERDRAW) : 0u);
    if (look2007) {
      EXPECT_EQ(line.bottom - line.top, 10);  // measured by the library
      EXPECT_EQ(p.at(open.left + 2, open.bottom - 2), 0xE9EEEEu);
      EXPECT_EQ(p.at(line.left + 33, line.top + 5), 0xC5C5C5u);
      EXPECT_EQ(p.at(line.left + 33, line.top + 4), 0xFAFAFAu);
    } else {
      EXPECT_EQ(p.at(open.right - 2, open.bottom - 2), cz::test::rgbOf(GetSysColor(COLOR_MENU)));
      for (int y = line.top; y < line.bottom; ++y) EXPECT_NE(p.at(line.left + 33, y), 0xC5C5C5u);
    }
  }
}

TEST(MenuSystem, ItemRunsThroughSysCommandAndEndKeepsTheBar) {
  Item wnd = newMenuWindow();
  HWND hwnd = probe::hwndOf(wnd);
  Item bar = TMenu::New();
  addItem(bar, "&Go", block([](const Item&) {}), true);
  wnd.send("SetMenu"_m, bar);
  int defaultCount = GetMenuItemCount(GetSystemMenu(hwnd, FALSE));

  Var about(0);
  Item sys = call("MENUBEGIN"_f, false, true, wnd);
  Item item = call("MENUADDITEM"_f, "&About", Item(), Item(), Item(), counting(about));
  call("MENUEND"_f);
  EXPECT_TRUE(wnd[W::oSysMenu].sameAs(sys));
  HMENU hSys = GetSystemMenu(hwnd, FALSE);
  ASSERT_EQ(GetMenuItemCount(hSys), defaultCount + 1);
  EXPECT_EQ(itemAt(hSys, defaultCount).id, UINT(item[I::nId].i64()));
  EXPECT_EQ(itemAt(hSys, defaultCount).type & MFT_OWNERDRAW, 0u);

  SendMessageA(hwnd, WM_SYSCOMMAND, WPARAM(item[I::nId].i64()), 0);
  EXPECT_EQ((*about).i64(), 1);

  // Reset: the items ended, still the window's system menu.
  sys.send("Reset"_m);
  EXPECT_TRUE(sys[M::lSysMenu].log());
  EXPECT_EQ(hmenuOf(sys), GetSystemMenu(hwnd, FALSE));
  EXPECT_EQ(GetMenuItemCount(hmenuOf(sys)), defaultCount);
  addItem(sys, "&Again", counting(about));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), defaultCount + 1);

  sys.send("End"_m);
  EXPECT_EQ(GetMenu(hwnd), hmenuOf(bar));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, FALSE)), defaultCount);
  bar.send("End"_m);
}

TEST(MenuResource, ReDefineModelsTheResourceMenuAndMakesPopupCopies) {
  Item bar = TMenuClass().instance().send("ReDefine"_m, "FILEBAR", false);
  HMENU h = hmenuOf(bar);
  ASSERT_TRUE(IsMenu(h));
  const Item& top = bar[M::aMenuItems];
  ASSERT_EQ(top.len(), 2u);
  Item file = top[1][I::bAction];
  ASSERT_TRUE(file.isObject());
  EXPECT_EQ(hmenuOf(file), GetSubMenu(h, 0));
  EXPECT_TRUE(bar.send("GetMenuItem"_m, file[M::hMenu]).sameAs(top[1]));
  EXPECT_EQ(top[2][I::nId].i64(), 304);

  struct Row {
    std::int64_t id;
    const char* prompt;
    bool checked, active, brk;
  };
  const Row rows[] = {{301, "&Open", true, true, false},
                      {302, "&Close", false, false, false},
                      {0, "", false, false, false},
                      {303, "E&xit", false, true, true}};
  const Item& items = file[M::aMenuItems];
  ASSERT_EQ(items.len(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].prompt);
    const Item& it = items[i + 1];
    ItemInfo win = itemAt(hmenuOf(file), int(i));
    EXPECT_EQ(it[I::nId].i64(), rows[i].id);
    EXPECT_EQ(UINT(it[I::nId].i64()), win.id);
    EXPECT_EQ(it[I::cPrompt].str(), rows[i].prompt);
    EXPECT_EQ(it[I::lChecked].log(), rows[i].checked);
    if (rows[i].id) {
      EXPECT_EQ(it[I::lActive].log(), rows[i].active);
    }
    EXPECT_EQ(it[I::lBreak].log(), rows[i].brk);
  }
  // A sub-menu item from a resource has no command id: edits find it by position.
  top[1].send("Disable"_m);
  EXPECT_EQ(GetMenuState(h, 0, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
  top[1].send("SetPrompt"_m, "&Files");
  EXPECT_EQ(itemAt(h, 0).text, "&Files");
  EXPECT_EQ(itemAt(h, 0).sub, hmenuOf(file));

  // An object bound to an item by id takes it over and changes it in Windows.
  Item bound = TMenuItemClass().instance().send("ReDefine"_m, Item(), "closes", Item(), true,
                                                Item(), Item(), Item(), bar, Item(), 302);
  EXPECT_EQ(bound[I::cPrompt].str(), "&Close");
  EXPECT_EQ(bound[I::cMsg].str(), "closes");
  EXPECT_EQ(GetMenuState(hmenuOf(file), 302, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_TRUE(items[2][I::lActive].log());

  Item copy = TMenuClass().instance().send("ReDefine"_m, "FILEBAR", true);
  HMENU c = hmenuOf(copy);
  EXPECT_TRUE(copy[M::lPopup].log());
  ASSERT_EQ(GetMenuItemCount(c), 2);
  HMENU cFile = GetSubMenu(c, 0);
  ASSERT_NE(cFile, nullptr);
  EXPECT_NE(cFile, GetSubMenu(h, 0));
  ASSERT_EQ(GetMenuItemCount(cFile), 4);
  EXPECT_EQ(itemAt(cFile, 0).state & MFS_CHECKED, UINT(MFS_CHECKED));
  EXPECT_EQ(itemAt(cFile, 3).text, "E&xit");
  EXPECT_TRUE(copy.send("GetMenuItem"_m, Item(std::int64_t(uintptr_t(cFile)))).isObject());
  copy.send("End"_m);
  bar.send("End"_m);
  EXPECT_FALSE(IsMenu(c));
  EXPECT_FALSE(IsMenu(h));
}

}  // namespace
