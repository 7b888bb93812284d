/*
 * Shows that a C++ exception thrown in a window procedure is held by guardCallback and thrown
 * again by rethrowHeld(), once control is back outside Windows. The first held exception wins
 * until it is rethrown, after which another can be held.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "corvane/runtime.h"

using namespace cz;

namespace {

constexpr UINT WM_THROW_BREAK = WM_APP + 1;
constexpr UINT WM_THROW_STD = WM_APP + 2;

LRESULT CALLBACK throwingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // 77 is what the sender gets when the lambda throws; otherwise the lambda's own result is
  // returned.
  return guardCallback<LRESULT>(77, [&]() -> LRESULT {
    if (msg == WM_THROW_BREAK) breakWith(Item("from the window"));
    if (msg == WM_THROW_STD) throw std::runtime_error("plain");
    return DefWindowProcA(hWnd, msg, wParam, lParam);
  });
}

TEST(CallbackGuard, ExceptionsWaitUntilWindowsHasReturned) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = throwingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzGuardTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hWnd = CreateWindowA("CzGuardTest", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            wc.hInstance, nullptr);
  ASSERT_NE(hWnd, nullptr);

  EXPECT_EQ(SendMessageA(hWnd, WM_THROW_BREAK, 0, 0), 77);
  EXPECT_TRUE(hasHeldException());
  // A second one while the first is held does not replace it.
  EXPECT_EQ(SendMessageA(hWnd, WM_THROW_STD, 0, 0), 77);
  Item recovered;
  // rethrowHeld() throws inside sequence(), whose second function receives the value given to
  // breakWith.
  sequence([] { rethrowHeld(); }, [&](const Item& v) { recovered = v; });
  EXPECT_EQ(recovered.str(), "from the window");
  EXPECT_FALSE(hasHeldException());

  EXPECT_EQ(SendMessageA(hWnd, WM_THROW_STD, 0, 0), 77);
  // The original exception type survives being held.
  EXPECT_THROW(rethrowHeld(), std::runtime_error);
  DestroyWindow(hWnd);
}

}  // namespace
