// What a message handler raises while a native is inside Windows goes on in
// the native's caller as soon as the native returns, not a loop turn later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::pumpPending;

namespace {

// The method that raises next: BREAK with its own name.
std::string armed;

Item raiseWhenArmed(Frame& f) {
  if (armed == f.symbol()->name) {
    armed.clear();
    breakWith(f.symbol()->name);
  }
  return Item();
}

}  // namespace

CZ_DATA(TRaiser, TWindow);

CZ_CLASS(TRaiser, TWindow) {
  c.classData("lRegistered", false);
  for (const char* name : {"ReSize", "Moved", "Command", "Close", "GotFocus", "Paint"})
    c.method(name, raiseWhenArmed);
}

namespace {

TEST(ExceptionBoundary, AHandlerErrorReachesTheNativesCallerAtOnce) {
  Item wnd = newWindowOf(TRaiserClass());
  const Item hWnd = wnd[W::hWnd];
  // Shown, so that it can take the focus and has something to paint.
  ShowWindow(hwndOf(wnd), SW_SHOWNA);
  pumpPending();
  struct Case {
    const char* native;
    std::vector<Item> args;
    const char* raiser;
    void (*prepare)(HWND) = nullptr;
  } cases[] = {
      {"WNDSETSIZE", {hWnd, 310, 170}, "RESIZE"},
      {"MOVEWINDOW", {hWnd, 20, 30, 320, 180}, "RESIZE"},
      {"WNDWIDTH", {hWnd, 250}, "RESIZE"},
      {"WNDLEFT", {hWnd, 44}, "MOVED"},
      {"SETWINDOWPOS", {hWnd, 0, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER}, "MOVED"},
      {"SENDMESSAGE", {hWnd, WM_COMMAND, 100, 0}, "COMMAND"},
      {"DEFWINDOWPROC", {hWnd, WM_SYSCOMMAND, SC_CLOSE, 0}, "CLOSE"},
      {"SETFOCUS", {hWnd}, "GOTFOCUS", [](HWND) { SetFocus(nullptr); }},
      {"UPDATEWINDOW", {hWnd}, "PAINT", [](HWND h) { InvalidateRect(h, nullptr, TRUE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    if (c.prepare) c.prepare(hwndOf(wnd));
    armed = c.raiser;
    bool returnedNormally = false;
    Item recovered;
    sequence(
        [&] {
          callByName(c.native, c.args);
          returnedNormally = true;
        },
        [&](const Item& v) { recovered = v; });
    EXPECT_FALSE(returnedNormally);
    EXPECT_EQ(recovered.str(), c.raiser);
    EXPECT_EQ(armed, "") << "the handler was not reached";
    EXPECT_FALSE(hasHeldException());
    // Should the native have left it held, it must not reach the next case.
    sequence([] { rethrowHeld(); }, [](const Item&) {});
    armed.clear();
  }
}

}  // namespace
