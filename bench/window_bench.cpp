// One mouse click through the whole road of a linked window (forwarding
// procedure, _CZH, HandleEvent, the dispatcher, LButtonDown, bLClicked)
// against the same click to a raw window procedure doing the same work,
// measured side by side in one run.
#include <windows.h>
#include <windowsx.h>

#include <cstdio>

#include "best_time.h"
#include "corvane/runtime.h"
#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

namespace {

volatile long rawClicks = 0;

LRESULT CALLBACK rawProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    rawClicks = rawClicks + GET_Y_LPARAM(lParam) + GET_X_LPARAM(lParam) + long(wParam);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int main() {
  const int messages = 20000;
  WNDCLASSA wc{};
  wc.lpfnWndProc = rawProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CorvaneBenchRaw";
  RegisterClassA(&wc);
  HWND raw = CreateWindowExA(0, "CorvaneBenchRaw", "raw", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);

  Item wnd = callByName("TWINDOW", {}).send("New"_m, 0, 0, 100, 200, "linked");
  Var clicks(0);
  // The block answers 0, as the raw procedure does: the click is handled and
  // goes no further (no DefWindowProc on either side).
  wnd[W::bLClicked] =
      block(with(clicks), [](Item& n, const Item& nRow, const Item& nCol, const Item& nFlags) {
        n = n + nRow + nCol + nFlags;
        return 0;
      });
  HWND linked = reinterpret_cast<HWND>(std::uintptr_t(wnd[W::hWnd].i64()));

  // Both answer 0 for the click; the clicks they counted are compared after.
  const LPARAM where = MAKELPARAM(12, 34);
  auto click = [where](HWND to) {
    return
        [to, where] { return std::int64_t(SendMessageA(to, WM_LBUTTONDOWN, MK_LBUTTON, where)); };
  };
  auto [rawNs, roadNs] = bestNsPerInTurn(click(raw), click(linked), messages, 0);
  reportRatio("the window object's road", roadNs, "raw window procedure", rawNs, 1.5);
  int status = 0;
  if ((*clicks).i64() != rawClicks) {
    std::printf("the two did different work: %lld clicks counted against %ld\n",
                (long long)(*clicks).i64(), rawClicks);
    status = 1;
  }

  // Where the road's time goes: each stage from its own entry, down to the
  // block, their rounds in turn.
  const int x = where, slot = int(GetWindowLongPtrA(linked, GWLP_USERDATA));
  Item handler = wnd[W::bLClicked];
  auto slotOf = [&] { return std::int64_t(GetWindowLongPtrA(linked, GWLP_USERDATA)) - slot; };
  auto czh = [&] { return call("_CZH"_f, x, WM_LBUTTONDOWN, MK_LBUTTON, x, slot)[1].i64(); };
  auto handleEvent = [&] { return wnd.send("HandleEvent"_m, WM_LBUTTONDOWN, MK_LBUTTON, x).i64(); };
  auto lButtonDown = [&] { return wnd.send("LButtonDown"_m, 34, 12, MK_LBUTTON).i64(); };
  auto theBlock = [&] { return handler.eval(34, 12, MK_LBUTTON, wnd).i64(); };
  auto round = [messages](auto& body) {
    return [&body, messages] { return roundNsPer(body, messages, 0); };
  };
  auto ns = bestRoundsInTurn(round(slotOf), round(czh), round(handleEvent), round(lButtonDown),
                             round(theBlock));
  std::printf(
      "from each stage on: the procedure's GetWindowLongPtrA %.0f ns, _CZH %.0f ns, "
      "HandleEvent %.0f ns, LButtonDown %.0f ns, the block %.0f ns\n",
      ns[0], ns[1], ns[2], ns[3], ns[4]);

  DestroyWindow(linked);
  DestroyWindow(raw);
  return status;
}
