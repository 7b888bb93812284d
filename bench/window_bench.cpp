// One mouse click through the whole road of a linked window (forwarding
// procedure, _CZH, HandleEvent, the dispatcher, LButtonDown, bLClicked)
// against the same click to a raw window procedure doing the same work,
// measured side by side in one run.
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <functional>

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
  wnd[W::bLClicked] = block(with(clicks), [](Item& n, const Item& nRow, const Item& nCol,
                                             const Item& nFlags) {
    n = n + nRow + nCol + nFlags;
  });
  HWND linked = reinterpret_cast<HWND>(std::uintptr_t(wnd[W::hWnd].i64()));

  const LPARAM where = MAKELPARAM(12, 34);
  double rawNs = bestNsPer([&] { SendMessageA(raw, WM_LBUTTONDOWN, MK_LBUTTON, where); },
                              messages);
  double roadNs = bestNsPer([&] { SendMessageA(linked, WM_LBUTTONDOWN, MK_LBUTTON, where); },
                               messages);
  std::printf("raw window procedure:            %8.0f ns per message\n", rawNs);
  std::printf("through the window object's road: %8.0f ns per message\n", roadNs);
  std::printf("ratio: %.1f\n", roadNs / rawNs);
  if ((*clicks).i64() != rawClicks) std::printf("the two did different work\n");

  DestroyWindow(linked);
  DestroyWindow(raw);
  return 0;
}
