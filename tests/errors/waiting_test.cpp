// The wait window of MSGRUN and MSGWAIT; WAITSECONDS: a busy wait that
// dispatches nothing, also across the wrap of the tick count; STOPUNTIL:
// messages handled until its condition holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "corvane/runtime.h"
#include "corvane/window.h"
#include "error_capture.h"
#include "gui_test.h"
#include "function/waiting.h"

using namespace cz;

namespace {

// WM_APP messages that reached countingProc. The count outlives a single test, so the tests that
// read it set it to 0 before they post.
int dispatched = 0;

LRESULT CALLBACK countingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) {
    ++dispatched;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Registers the class on each call. From the second call on, RegisterClassA fails because the name
// is taken, and CreateWindowA finds the first registration, so its result is not checked. The
// window is not shown, yet posted messages still reach it. The caller destroys it.
HWND countingWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = countingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "WaitingTestWindow";
  RegisterClassA(&wc);
  return CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                       wc.hInstance, nullptr);
}

TEST(WaitSeconds, WaitsBusyWithoutDispatching) {
  HWND window = countingWindow();
  dispatched = 0;
  PostMessageA(window, WM_APP, 0, 0);
  // A nil entry stands for a call without an argument, which has to wait about one second. 0.3
  // means 300 ms, and 0 and -5 return at once. The upper bounds are loose to allow for a busy
  // machine.
  const struct {
    Item seconds;
    DWORD atLeast, below;
  } cases[] = {{Item(), 1000, 1600}, {0.3, 300, 900}, {0, 0, 100}, {-5, 0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds.valType() + call("CVALTOCHAR"_f, c.seconds).str());
    DWORD start = GetTickCount();
    if (c.seconds.isNil())
      call("WAITSECONDS"_f);
    else
      call("WAITSECONDS"_f, c.seconds);
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
  }
  EXPECT_EQ(dispatched, 0);
  MSG msg;
  // Shows that the message was really queued, so the count of 0 above means the wait left it
  // alone.
  EXPECT_TRUE(PeekMessageA(&msg, window, WM_APP, WM_APP, PM_REMOVE)) << "the message waits still";
  DestroyWindow(window);
}

TEST(WaitSeconds, ElapsedTicksAcrossTheWrap) {
  // The difference is taken modulo 2^32: 0x100 - 0xFFFFFF00 gives 0x200. A clock one tick behind
  // its start therefore reads as 0xFFFFFFFF and not as -1.
  const struct {
    std::uint32_t start, now, elapsed;
  } cases[] = {
      {1000, 1500, 500},
      {0xFFFFFF00u, 0x00000100u, 0x200},  // begun just before the wrap
      {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
      {5, 4, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(ticksElapsed(c.start, c.now), c.elapsed) << c.start;
}

TEST(StopUntil, AsksTheConditionFirst) {
  HWND window = countingWindow();
  dispatched = 0;
  PostMessageA(window, WM_APP, 0, 0);
  call("STOPUNTIL"_f, block([] { return true; }));
  EXPECT_EQ(dispatched, 0) << "nothing was handled";
  DestroyWindow(window);
}

TEST(StopUntil, HandlesMessagesUntilTheConditionHolds) {
  HWND window = countingWindow();
  dispatched = 0;
  // The thread only posts. The message goes to the queue of the thread that made the window, so
  // countingProc runs on the test's own thread inside STOPUNTIL and the counter needs no lock.
  std::thread poster([window] {
    Sleep(200);
    PostMessageA(window, WM_APP, 0, 0);
  });
  DWORD start = GetTickCount();
  call("STOPUNTIL"_f, block([] { return dispatched > 0; }));
  // The bound is below the 200 ms of the sleep because the tick count is coarse and start is read
  // after the thread has begun.
  EXPECT_GE(GetTickCount() - start, 150u);
  EXPECT_EQ(dispatched, 1);
  poster.join();
  DestroyWindow(window);
}

TEST(StopUntil, ANonBlockRaisesOnceAndReturns) {
  cz::test::ErrorCapture errors;
  call("STOPUNTIL"_f, 5);
  EXPECT_EQ(errors.count(), 1u);
}

// What the action saw of the wait window.
struct WaitWindowSeen {
  HWND hwnd = nullptr;
  bool visible = false;
  std::string caption, message;
  LONG style = 0;
  int textPixels = 0;  // pixels of the text colour on the window's face
} seen;

// Must run inside the action, while the wait window still exists. The handle stays in seen, so
// that a test can ask afterwards whether the window is gone.
void noteWaitWindow(const Item& dlg) {
  seen.hwnd = HWND(std::uintptr_t(dlg[TWindowData::hWnd].nl()));
  seen.visible = IsWindowVisible(seen.hwnd);
  char caption[128] = "";
  GetWindowTextA(seen.hwnd, caption, sizeof caption);
  seen.caption = caption;
  seen.message = dlg[TWindowData::cMsg].str();
  seen.style = GetWindowLongA(seen.hwnd, GWL_STYLE);
  cz::test::Pixels face = cz::test::captureClient(seen.hwnd);
  const std::uint32_t text = cz::test::rgbOf(GetSysColor(COLOR_BTNTEXT));
  seen.textPixels = 0;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) seen.textPixels += face.at(x, y) == text;
}

TEST(MsgRun, TheActionRunsWhileTheWaitWindowShowsItsText) {
  const struct {
    Item text, title;
    const char* message;
    const char* caption;
    bool hasCaption;
  } cases[] = {
      {Item(), Item(), "Please, wait...", "", false},
      {"Counting the records", "Inventory", "Counting the records", "Inventory", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Cleared for each case, so that an action that did not run can't pass on the values of the
    // case before.
    seen = {};
    call("MSGRUN"_f, c.text, c.title, block([](const Item& dlg) { noteWaitWindow(dlg); }));
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.message, c.message);
    EXPECT_EQ(seen.caption, c.caption);
    // WS_CAPTION is made of two bits, one of them the plain border, so the whole mask is compared.
    EXPECT_EQ((seen.style & WS_CAPTION) == WS_CAPTION, c.hasCaption);
    EXPECT_GT(seen.textPixels, 20) << "the text is painted";
    EXPECT_FALSE(IsWindow(seen.hwnd)) << "gone afterwards";
  }
}

// An action that breaks out closes the wait window on its way.
TEST(MsgRun, AnActionThatBreaksClosesTheWindow) {
  seen = {};
  Item recovered;
  sequence(
      [] {
        call("MSGRUN"_f, "Breaking", Item(), block([](const Item& dlg) {
               noteWaitWindow(dlg);
               breakWith("left");
             }));
      },
      [&](const Item& value) { recovered = value; });
  EXPECT_EQ(recovered.str(), "left");
  // Without this an action that did not run would pass the next check too, since IsWindow of a
  // null handle is false.
  EXPECT_TRUE(seen.hwnd != nullptr);
  EXPECT_FALSE(IsWindow(seen.hwnd));
}

TEST(MsgWait, WaitsFourSecondsByDefault) {
  DWORD start = GetTickCount();
  call("MSGWAIT"_f, "Four seconds");
  DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 4000u);
  EXPECT_LT(took, 5500u);
}

}  // namespace
