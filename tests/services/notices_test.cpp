// The notices a window hands to its blocks (sockets, the taskbar icon,
// communication ports), and the process-wide switches.
#include <gtest/gtest.h>

#include "corvane/messages.h"
#include "gui_test.h"
#include "services_support.h"

using namespace cz;
using namespace services;

namespace {

TEST(Notices, EachMessageReachesItsBlock) {
  struct Case {
    const char* name;
    UINT msg;
    // Index of the window's data slot, which lets one loop body assign a different block in each
    // row.
    int block;
  } cases[] = {
      {"socket", UM_ASYNCSELECT, W::bSocket},
      {"taskbar icon", UM_TASKBAR, W::bTaskBar},
      {"communication port", WM_COMMNOTIFY, W::bCommNotify},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = shownWindow(30, 30, 200, 150);
    HWND h = hwndOf(wnd);
    // Without the block the message is left alone.
    SendMessageA(h, c.msg, 5, 6);
    Item got = Item::array();
    wnd[c.block] = block(with(got), [](Item& log, const Item& wParam, const Item& lParam) {
      log.push(Item::array({wParam, lParam}));
    });
    // The second value has a bit above the low 16, so a block handed only the low word would see 2
    // and fail.
    SendMessageA(h, c.msg, 123, 0x10002);
    ASSERT_EQ(got.len(), 1u);
    EXPECT_EQ(got[1][1].nl(), 123);
    EXPECT_EQ(got[1][2].nl(), 0x10002);
  }
}

TEST(Switches, SetOnlyByTheirOwnRule) {
  // The steps of a case run in order, each starting from the state the one before it left.
  struct Step {
    const char* name;
    std::vector<Item> args;
    bool answer;  // the switch as it was
    bool after;
  };
  // The rules differ. SETALPHA wants exactly one logical argument, so (false, 1) changes nothing,
  // while SETBALLOON goes by the first and (true, 1) turns it on. Every list ends in the initial
  // state, which leaves the process-wide switches as they were found.
  struct Case {
    const char* function;
    bool initial;
    std::vector<Step> steps;
  } cases[] = {
      {"SETALPHA",
       true,
       {{"asked", {}, true, true},
        {"two arguments", {false, 1}, true, true},
        {"not a logical", {"no"}, true, true},
        {"one logical", {false}, true, false},
        {"NIL", {Item()}, false, false},
        {"back on", {true}, false, true}}},
      {"SETBALLOON",
       false,
       {{"asked", {}, false, false},
        {"a number", {1}, false, false},
        {"on, with more", {true, 1}, false, true},
        {"off", {false}, true, false}}},
      {"SETSKINS",
       false,
       {{"asked", {}, false, false}, {"on", {true}, false, true}, {"off", {false}, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(callByName(c.function, {}).log(), c.initial);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.name);
      // A call answers the state before its own change; the call without arguments that follows
      // only reads, and so shows the new state.
      EXPECT_EQ(callByName(c.function, s.args).log(), s.answer);
      EXPECT_EQ(callByName(c.function, {}).log(), s.after);
    }
  }
}

}  // namespace
