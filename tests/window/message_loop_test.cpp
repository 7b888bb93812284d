// WINRUN and SYSREFRESH: the loop flag, the application window, WM_QUIT,
// accelerators against the application window, the modeless registry.
#include <gtest/gtest.h>

#include "corvane/window.h"
#include "corvane/acctable.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::pumpPending;

namespace {

// Fills the positional arguments that the Activate test leaves out.
const Item none;

// PM_NOREMOVE leaves the request in the queue, so asking does not change the outcome: whatever
// pumps next still meets WM_QUIT.
bool quitPending() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

// The ids of the accelerator commands that reached the probe (HIWORD 1).
std::vector<int> acceleratorCommands(const Item& probe) {
  // Each recorded call is a row with the message name first and wParam second, counted from 1.
  // Windows packs an accelerator's WM_COMMAND as 1 in the high word and the id in the low word, so
  // id 301 arrives as 65536 + 301 = 65837 and comes out as 301. Menu choices carry 0 in the high
  // word and are passed over.
  std::vector<int> ids;
  const Item& calls = probe[P::aCalls];
  for (std::size_t i = 1; i <= calls.len(); ++i)
    if (calls[i][1].str() == "COMMAND" && HIWORD(calls[i][2].nl()) == 1)
      ids.push_back(LOWORD(calls[i][2].nl()));
  return ids;
}

// Builds a table of one row without activating it, so no handle exists yet. The key is a
// virtual-key code, as the tests press it with WM_KEYDOWN.
Item accTable(int key, int id) {
  Item t = TAccTable::New();
  t.send("Add"_m, key, 0, id);
  return t;
}

// With no buffer, CopyAcceleratorTableA returns the number of entries, which is 0 for a destroyed
// handle. The handle is tested first because an object that is not active holds nil.
bool tableAlive(const Item& t) {
  HACCEL h = reinterpret_cast<HACCEL>(std::uintptr_t(t[TAccTableData::nHandle].i64()));
  return h && CopyAcceleratorTableA(h, nullptr, 0) > 0;
}

TEST(MessageLoop, SysRefreshOnAnEmptyQueueAndOnQuitWithoutALoop) {
  // Messages left by earlier tests would blur the results below, so the queue is emptied first.
  pumpPending();
  EXPECT_FALSE(call("LWRUNNING"_f).log());
  EXPECT_TRUE(call("SYSREFRESH"_f).log());
  call("POSTQUITMESSAGE"_f, 0);
  EXPECT_FALSE(call("SYSREFRESH"_f).log());
  // No loop runs: the quit request is dropped.
  EXPECT_FALSE(quitPending());
  EXPECT_TRUE(call("SYSREFRESH"_f).log());
}

TEST(MessageLoop, WinRunSetsTheFlagAndTheApplicationWindowForItsRun) {
  Item loopWnd = newProbe();
  std::int64_t before = call("GETWNDAPP"_f).i64();
  // The start values are the opposite of what is expected, so the checks after the loop also fail
  // if the callback never ran.
  bool running = false, refreshed = true, requeued = false;
  std::int64_t inside = 0;
  runInLoop(loopWnd, [&] {
    running = call("LWRUNNING"_f).log();
    inside = call("GETWNDAPP"_f).i64();
    // SYSREFRESH stops at WM_QUIT and, since a loop runs, posts it again.
    call("POSTQUITMESSAGE"_f, 0);
    refreshed = call("SYSREFRESH"_f).log();
    requeued = quitPending();
  });
  EXPECT_TRUE(running);
  EXPECT_EQ(inside, loopWnd[W::hWnd].i64());
  EXPECT_FALSE(refreshed);
  EXPECT_TRUE(requeued);
  EXPECT_FALSE(call("LWRUNNING"_f).log());
  EXPECT_EQ(call("GETWNDAPP"_f).i64(), before);
  // SETWNDAPP changes nothing while a window is set.
  if (before != 0) {
    // With no window set beforehand this call could install one and leave it to later tests, hence
    // the condition.
    call("SETWNDAPP"_f, loopWnd[W::hWnd]);
    EXPECT_EQ(call("GETWNDAPP"_f).i64(), before);
  }
}

TEST(MessageLoop, AcceleratorsTranslateAgainstTheApplicationWindow) {
  Item app = newProbe(), other = newProbe(200, 10, 300, 210);
  // The key goes to a child of the other window, so a command that reaches app can only come from
  // translation against the application window, not from the focus or the parent chain.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, hwndOf(other),
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  Item table = accTable(VK_F5, 301);
  table.send("Activate"_m);
  std::vector<int> throughRefresh;
  runInLoop(app, [&] {
    PostMessageA(edit, WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(call("SYSREFRESH"_f).log());
    throughRefresh = acceleratorCommands(app);
    // Drops the command already counted, so the check after the loop sees only what WINRUN
    // translated.
    app[P::aCalls] = Item::array();
    // Posted now, translated by WINRUN itself.
    PostMessageA(edit, WM_KEYDOWN, VK_F5, 0);
  });
  EXPECT_EQ(throughRefresh, std::vector<int>{301});
  EXPECT_EQ(acceleratorCommands(app), std::vector<int>{301});
  EXPECT_TRUE(acceleratorCommands(other).empty());
  table.send("End"_m);
}

TEST(AccTable, RowsByKeyAndFlags) {
  Item t = TAccTable::New();
  // A reference, so the later checks see the rows as each Add and Del leaves them.
  const Item& rows = t[TAccTableData::aItems];
  t.send("Add"_m, 65, FCONTROL, 100);
  t.send("Add"_m, 65, FCONTROL, 100);
  EXPECT_EQ(rows.len(), 1u);
  // Key and flags together identify a row: 65 with Ctrl and 65 with Ctrl+Shift stand side by side.
  t.send("Add"_m, 65, FCONTROL | FSHIFT, 101);
  t.send("Add"_m, 66, FCONTROL, 102);
  t.send("Add"_m, 65, FCONTROL, 103);  // replaces the first row in place
  ASSERT_EQ(rows.len(), 3u);
  EXPECT_EQ(rows[1][3].i64(), 103);
  t.send("Del"_m, 65, FCONTROL | FSHIFT);
  t.send("Del"_m, 99, 0);  // no such row
  ASSERT_EQ(rows.len(), 2u);
  EXPECT_EQ(rows[1][3].i64(), 103);
  // Ids were 103, 101, 102; deleting the middle row closes the gap, so 102 moves from the third
  // place to the second.
  EXPECT_EQ(rows[2][3].i64(), 102);
  EXPECT_TRUE(t[TAccTableData::nHandle].isNil());
  t.send("End"_m);  // never activated: nothing to destroy
  EXPECT_TRUE(t[TAccTableData::nHandle].isNil());
}

// The accelerator command that a key pressed in target gives the application
// window, through SYSREFRESH; 0 when none.
int commandOfKey(const Item& app, const Item& target, int key) {
  // Starts an empty record, so a command from an earlier press cannot be taken for this one.
  app[P::aCalls] = Item::array();
  PostMessageA(hwndOf(target), WM_KEYDOWN, key, 0);
  call("SYSREFRESH"_f);
  std::vector<int> ids = acceleratorCommands(app);
  return ids.empty() ? 0 : ids[0];
}

TEST(AccTable, EachTableDestroysOnlyItsOwnHandle) {
  Item app = newProbe(), target = newProbe(200, 10, 300, 210);
  Item a = accTable(VK_F5, 301), b = accTable(VK_F6, 302);
  auto pressed = [&](int key) { return commandOfKey(app, target, key); };
  runInLoop(app, [&] {
    a.send("Activate"_m);
    // Keeps the handle's value, since End resets the field to nil and the test must still ask
    // Windows about the old table.
    Item firstA = a[TAccTableData::nHandle];
    b.send("Activate"_m);
    // One table is current; the one it replaced lives on.
    EXPECT_EQ(pressed(VK_F6), 302);
    EXPECT_EQ(pressed(VK_F5), 0);
    EXPECT_TRUE(tableAlive(a));
    // Ending a table that is not current leaves the current one alone.
    a.send("End"_m);
    EXPECT_TRUE(a[TAccTableData::nHandle].isNil());
    // A count of 0 shows that End destroyed the Windows table and did not merely forget the
    // handle.
    EXPECT_FALSE(CopyAcceleratorTableA(reinterpret_cast<HACCEL>(std::uintptr_t(firstA.i64())),
                                       nullptr, 0) > 0);
    EXPECT_EQ(pressed(VK_F6), 302);
    // Activating again replaces the object's own table.
    a.send("Activate"_m);
    Item secondA = a[TAccTableData::nHandle];
    a.send("Activate"_m);
    EXPECT_FALSE(CopyAcceleratorTableA(reinterpret_cast<HACCEL>(std::uintptr_t(secondA.i64())),
                                       nullptr, 0) > 0);
    EXPECT_EQ(pressed(VK_F5), 301);
    EXPECT_TRUE(tableAlive(b));
    // DeActivate of the current table empties the slot.
    a.send("DeActivate"_m);
    // The slot does not fall back to b, although b's table still exists: neither key gives a
    // command.
    EXPECT_EQ(pressed(VK_F5), 0);
    EXPECT_EQ(pressed(VK_F6), 0);
    b.send("End"_m);
    EXPECT_TRUE(b[TAccTableData::nHandle].isNil());
    // With no table current, SETACCTABLE() destroys nothing.
    EXPECT_TRUE(call("SETACCTABLE"_f).isNil());
    EXPECT_TRUE(call("SETACCTABLE"_f, "not rows").isNil());
  });
}

TEST(AccTable, ATableMadeCurrentDuringSysRefreshStays) {
  Item app = newProbe(), target = newProbe(200, 10, 300, 210);
  Item a = accTable(VK_F5, 301), b = accTable(VK_F6, 302);
  auto pressed = [&](int key) { return commandOfKey(app, target, key); };
  runInLoop(app, [&] {
    a.send("Activate"_m);
    EXPECT_TRUE(call("SYSREFRESH"_f).log());  // empty queue: the table stays
    EXPECT_EQ(pressed(VK_F5), 301);
    // A handler run by the pump makes b current.
    target[W::Cargo] = block(with(b), [](Item& table, const Item&) {
      // This runs while SYSREFRESH is dispatching WM_APP. If the pump put back the table it began
      // with, F5 would still answer below and F6 would not.
      table.send("Activate"_m);
      return Item(0);
    });
    PostMessageA(hwndOf(target), WM_APP, 0, 0);
    call("SYSREFRESH"_f);
    EXPECT_EQ(pressed(VK_F6), 302);
    EXPECT_EQ(pressed(VK_F5), 0);
  });
  // Replaced as the current table, a still owns its handle and has to be ended like b.
  a.send("End"_m);
  b.send("End"_m);
}

TEST(ModelessRegistry, FifteenHundredSlots) {
  std::vector<Item> handles;
  // Made-up numbers from 0x7000000 to 0x70005DB; the registry takes them without a real window
  // behind them. 0x7100000 and 0x7100001 lie outside this range, so they never match a registered
  // entry by accident. Filling all 1500 slots requires that the registry is empty at the start.
  for (int i = 0; i < 1500; ++i) handles.push_back(Item(0x7000000 + i));
  for (const Item& h : handles) ASSERT_TRUE(call("REGDIALOG"_f, h).log());
  EXPECT_FALSE(call("CANREGDIALOG"_f).log());
  EXPECT_FALSE(call("REGDIALOG"_f, 0x7100000).log());
  EXPECT_FALSE(call("DEREGDIALOG"_f, 0x7100000).log());
  EXPECT_TRUE(call("DEREGDIALOG"_f, handles[7]).log());
  EXPECT_FALSE(call("DEREGDIALOG"_f, handles[7]).log());
  EXPECT_TRUE(call("CANREGDIALOG"_f).log());
  EXPECT_TRUE(call("REGDIALOG"_f, 0x7100000).log());  // into the freed slot
  EXPECT_FALSE(call("REGDIALOG"_f, 0x7100001).log());
  // Keeps the list in step with the registry, so the last loop frees every slot and the next test
  // can register its dialog.
  handles[7] = Item(0x7100000);
  for (const Item& h : handles) EXPECT_TRUE(call("DEREGDIALOG"_f, h).log());
  EXPECT_TRUE(call("CANREGDIALOG"_f).log());
}

TEST(ModelessRegistry, PumpsServeRegisteredDialogsAndKeepTheLastCharacter) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // "#32770" is the Windows dialog class, which gives the dialog manager a real dialog to work on
  // without a template.
  HWND dialog = CreateWindowExA(0, "#32770", "modeless", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100,
                                nullptr, nullptr, instance, nullptr);
  HWND first = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 20,
                               dialog, HMENU(1), instance, nullptr);
  HWND second = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 100, 20,
                                dialog, HMENU(2), instance, nullptr);
  auto handleOf = [](HWND h) { return Item(std::int64_t(std::uintptr_t(h))); };
  ASSERT_TRUE(call("REGDIALOG"_f, handleOf(dialog)).log());
  // Tab moves on from the focused control, so the focus must be on the first field before the key
  // is posted.
  SetFocus(first);
  // Tab moves the focus only when the dialog manager takes the key.
  PostMessageA(first, WM_KEYDOWN, VK_TAB, 0);
  call("SYSREFRESH"_f);
  EXPECT_EQ(GetFocus(), second);
  PostMessageA(second, WM_CHAR, 'q', 0);
  call("SYSREFRESH"_f);
  EXPECT_EQ(call("GETLASTCHARKEY"_f).i64(), 'q');
  char text[8] = {};
  GetWindowTextA(second, text, sizeof text);
  EXPECT_STREQ(text, "q");

  ASSERT_TRUE(call("DEREGDIALOG"_f, handleOf(dialog)).log());
  // The dialog manager would wrap the focus from the last field to the first. Staying on second
  // shows that the pump no longer offers the dialog its keys.
  PostMessageA(second, WM_KEYDOWN, VK_TAB, 0);
  call("SYSREFRESH"_f);
  EXPECT_EQ(GetFocus(), second);
}

TEST(Activate, InsideTheLoopItReturnsAtOnce) {
  Item app = newProbe();
  struct Case {
    const char* show;
    bool visible, iconic, zoomed;
  } cases[] = {
      {"NORMAL", true, false, false},  {"MAXIMIZED", true, false, true},
      {"ICONIZED", true, true, false}, {"HIDDEN", false, false, false},
      {"NOR", true, false, false},  // compared as the run time's `=` does
  };
  runInLoop(app, [&] {
    // Taken inside the loop, to show after each round that a nested Activate does not take over
    // the application window.
    std::int64_t loopApp = call("GETWNDAPP"_f).i64();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.show);
      Item wnd = TWindow::New();
      // The block and the test share this list, so what the block appends is visible here through
      // *inits.
      Var inits(Item::array());
      wnd[W::bInit] = block(with(inits), [](Item& list, const Item& self) { list.push(self); });
      Item painted = block([] {}), clicked = block([] {}), valid = block([] { return true; });
      // Arguments go by position: the click block is second, the paint block sixth and the valid
      // block seventeenth. A shift by one would put a block into the wrong field, which the sameAs
      // checks below would show.
      wnd.send("Activate"_m, c.show, clicked, none, none, none, painted, none, none, none, none,
               none, none, none, none, none, none, valid);
      HWND hWnd = hwndOf(wnd);
      // The field stays false even for the windows shown, so the real state is read from Windows.
      // An iconized window still counts as visible there.
      EXPECT_FALSE(wnd[W::lVisible].log());
      EXPECT_EQ(IsWindowVisible(hWnd) != 0, c.visible);
      EXPECT_EQ(IsIconic(hWnd) != 0, c.iconic);
      EXPECT_EQ(IsZoomed(hWnd) != 0, c.zoomed);
      // The init block has run exactly once by the time Activate returns, and it received the
      // window itself.
      ASSERT_EQ((*inits).len(), 1u);
      EXPECT_TRUE((*inits)[1].sameAs(wnd));
      EXPECT_TRUE(wnd[W::bPainted].sameAs(painted));
      EXPECT_TRUE(wnd[W::bLClicked].sameAs(clicked));
      EXPECT_TRUE(wnd[W::bValid].sameAs(valid));
      EXPECT_TRUE(wnd[W::bRClicked].isNil());
      EXPECT_EQ(call("GETWNDAPP"_f).i64(), loopApp);
      DestroyWindow(hWnd);
    }
  });
}

}  // namespace
