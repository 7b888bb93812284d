// Mouse moves over a window whose tooltip shows against the same moves over
// a window without one, measured side by side in one run: once the tooltip
// is up, a move costs the check that keeps it and the control's relay.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>

#include "best_time.h"
#include "corvane/runtime.h"
#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

namespace {

HWND hwndOf(const Item& wnd) { return reinterpret_cast<HWND>(std::uintptr_t(wnd[W::hWnd].i64())); }

Item shownWindow(int left, const char* title) {
  Item wnd = TWindow::New({.nTop = 40,
                           .nLeft = left,
                           .nBottom = 240,
                           .nRight = left + 299,
                           .cTitle = title,
                           .lPixel = true});
  ShowWindow(hwndOf(wnd), SW_SHOWNORMAL);
  UpdateWindow(hwndOf(wnd));
  return wnd;
}

void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The visible tooltip control owned by hWnd, waiting up to 3 s for it.
HWND shownToolTipOf(HWND hWnd) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until) {
    pump();
    HWND tip = nullptr;
    while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)))
      if (GetWindow(tip, GW_OWNER) == hWnd && IsWindowVisible(tip)) return tip;
    Sleep(5);
  }
  return nullptr;
}

}  // namespace

int main() {
  const int moves = 20000;
  SetCursorPos(1270, 1010);  // off both windows
  Item withTip = shownWindow(20, "tooltip");
  Item without = shownWindow(360, "none");
  withTip[W::cToolTip] = "A tooltip that shows";
  HWND tipped = hwndOf(withTip), plain = hwndOf(without);
  pump();

  // The real mouse rests over the tooltip's window, where the moves say it is.
  POINT at{150, 100};
  ClientToScreen(tipped, &at);
  SetCursorPos(at.x, at.y);
  const LPARAM where = MAKELPARAM(150, 100);
  auto move = [where](HWND to) {
    return [to, where] { return std::int64_t(SendMessageA(to, WM_MOUSEMOVE, 0, where)); };
  };
  auto moveTipped = move(tipped), movePlain = move(plain);
  bool shown = true;
  // Each round begins with its window taking over the tooltip (the one with
  // text shows it again before the timing starts).
  auto tippedRound = [&] {
    moveTipped();
    moveTipped();
    shown = shown && shownToolTipOf(tipped) != nullptr;
    return roundNsPer(moveTipped, moves, 0);
  };
  auto plainRound = [&] {
    movePlain();
    pump();
    return roundNsPer(movePlain, moves, 0);
  };
  auto ns = bestRoundsInTurn(tippedRound, plainRound);
  if (!shown) {
    std::printf("the tooltip did not show: no ratio\n");
    return 1;
  }
  reportRatio("moves, tooltip shown", ns[0], "moves, no tooltip", ns[1], 1.25);

  // Where the difference goes: the library's check, kept against no text,
  // and the relay of one move by the tooltip control's own subclass, which
  // restarts its pop-down timer on each move while the tooltip shows.
  moveTipped();
  moveTipped();
  HWND tip = shownToolTipOf(tipped);
  MSG relayed{tipped, WM_MOUSEMOVE, 0, where, 0, {at.x, at.y}};
  auto checkKept = [&] { return withTip.send("CheckToolTip"_m).isNil() ? 0 : 1; };
  auto relay = [&] { return std::int64_t(SendMessageA(tip, TTM_RELAYEVENT, 0, LPARAM(&relayed))); };
  auto check = bestRoundsInTurn([&] { return roundNsPer(checkKept, moves, 0); },
                                [&] { return roundNsPer(relay, moves, 0); });
  without.send("CheckToolTip"_m);
  auto checkNone = [&] { return without.send("CheckToolTip"_m).isNil() ? 0 : 1; };
  auto none = bestRoundsInTurn([&] { return roundNsPer(checkNone, moves, 0); });
  reportRatio("CheckToolTip, tooltip kept", check[0], "CheckToolTip, no text", none[0], 1.25);
  std::printf("the tooltip control's relay of one move: %.0f ns\n", check[1]);
  DestroyWindow(tipped);
  DestroyWindow(plain);
  return 0;
}
