// TTimer through real WM_TIMER messages to its owner window, and TIMEREVENT.
#include <gtest/gtest.h>

#include "corvane/window.h"
#include "corvane/timer.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::pumpUntil;
using T = TTimerData;

namespace {

Item newTimer(Item interval, Item action, Item owner) {
  return TTimer::New({.nInterval = interval, .bAction = action, .oWnd = owner});
}

TEST(Timer, IdsCountUpAndAreNeverReused) {
  Item owner = TWindow::New();
  Item first = newTimer(100, Item(), owner), second = newTimer(100, Item(), owner);
  EXPECT_EQ(second[T::nId].i64(), first[T::nId].i64() + 1);
  first.send("End"_m);
  Item third = newTimer(Item(), Item(), owner);
  EXPECT_EQ(third[T::nId].i64(), second[T::nId].i64() + 1);
  // Defaults: 18 ms, an action that does nothing, inactive, owned by oWnd.
  EXPECT_EQ(third[T::nInterval].i64(), 18);
  EXPECT_TRUE(third[T::bAction].isBlock());
  EXPECT_TRUE(third[T::bAction].eval().isNil());
  EXPECT_FALSE(third[T::lActive].log());
  EXPECT_EQ(third[T::hWndOwner].i64(), owner[W::hWnd].i64());
  second.send("End"_m);
  third.send("End"_m);
}

TEST(Timer, TicksRunTheActionUntilDeactivatedOrEnded) {
  Item owner = TWindow::New();
  Var ticks(0);
  Item timer = newTimer(10, block(with(ticks), [](Item& n) { n = n + 1; }), owner);
  std::int64_t id = timer[T::nId].i64();
  // Not running before Activate, not even for a WM_TIMER with its id.
  SendMessageA(hwndOf(owner), WM_TIMER, WPARAM(id), 0);
  EXPECT_EQ((*ticks).i64(), 0);

  timer.send("Activate"_m);
  EXPECT_TRUE(timer[T::lActive].log());
  EXPECT_EQ(timer[T::nId].i64(), id);
  EXPECT_TRUE(pumpUntil([&] { return (*ticks).i64() >= 3; }));

  EXPECT_TRUE(timer.send("DeActivate"_m).log());
  std::int64_t stopped = (*ticks).i64();
  // A late tick for a deactivated timer does nothing.
  PostMessageA(hwndOf(owner), WM_TIMER, WPARAM(id), 0);
  pumpUntil([] { return false; }, 100);
  EXPECT_EQ((*ticks).i64(), stopped);

  // It runs again with the same id.
  timer.send("Activate"_m);
  EXPECT_TRUE(pumpUntil([&] { return (*ticks).i64() >= stopped + 2; }));

  // Once ended it is out of the list: even activated, its ticks find nothing.
  timer.send("End"_m);
  EXPECT_FALSE(timer[T::lActive].log());
  timer.send("Activate"_m);
  std::int64_t ended = (*ticks).i64();
  pumpUntil([] { return false; }, 100);
  EXPECT_EQ((*ticks).i64(), ended);
  timer.send("DeActivate"_m);
}

TEST(Timer, TimerEventAndTheWindowsTimerMethod) {
  Item owner = TWindow::New();
  Var ticks(0);
  Item timer = newTimer(60000, block(with(ticks), [](Item& n) { n = n + 1; }), owner);
  timer.send("Activate"_m);
  Item id = timer[T::nId];
  EXPECT_EQ(call("TIMEREVENT"_f, id).i64(), 0);
  EXPECT_EQ(call("TIMEREVENT"_f, 987654).i64(), 0);  // no such timer
  EXPECT_EQ(owner.send("Timer"_m, id, 0).i64(), 0);
  EXPECT_EQ((*ticks).i64(), 2);
  timer.send("End"_m);
}

}  // namespace
