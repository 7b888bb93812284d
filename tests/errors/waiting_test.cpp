// WAITSECONDS: a busy wait that dispatches nothing, also across the wrap of
// the tick count; STOPUNTIL: messages handled until its condition holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "corvane/runtime.h"
#include "error_capture.h"
#include "function/waiting.h"

using namespace cz;

namespace {

int dispatched = 0;

LRESULT CALLBACK countingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) {
    ++dispatched;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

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
  EXPECT_TRUE(PeekMessageA(&msg, window, WM_APP, WM_APP, PM_REMOVE)) << "the message waits still";
  DestroyWindow(window);
}

TEST(WaitSeconds, ElapsedTicksAcrossTheWrap) {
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
  std::thread poster([window] {
    Sleep(200);
    PostMessageA(window, WM_APP, 0, 0);
  });
  DWORD start = GetTickCount();
  call("STOPUNTIL"_f, block([] { return dispatched > 0; }));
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

}  // namespace
