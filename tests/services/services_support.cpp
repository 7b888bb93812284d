/*
 * Puts windows on the screen, moves the real cursor onto them and finds the tooltip controls that
 * appear. A window is shown with the cursor parked away from it, the cursor is then moved in while
 * messages are pumped, and the controls are looked up by class and owner. The lookup covers the
 * calling thread only, so it has to run on the thread that made the windows.
 */
#include "services_support.h"

#include <windows.h>

#include <commctrl.h>

#include "gui_test.h"

namespace services {

Item shownWindow(int left, int top, int width, int height, const char* title) {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
  // The bottom and right edges are inclusive: top 20 and height 120 give nBottom 139.
  Item wnd = cz::TWindow::New({.nTop = top,
                               .nLeft = left,
                               .nBottom = top + height - 1,
                               .nRight = left + width - 1,
                               .cTitle = title,
                               .lPixel = true});
  ShowWindow(hwndOf(wnd), SW_SHOWNORMAL);
  UpdateWindow(hwndOf(wnd));
  cz::test::pumpPending();
  return wnd;
}

void moveMouseOnto(HWND hWnd, int x, int y) {
  // The second pass gives a real move even when the cursor already stood on the first point.
  for (int step = 0; step < 2; ++step) {
    POINT pt{x + step, y + step};
    ClientToScreen(hWnd, &pt);
    SetCursorPos(pt.x, pt.y);
    cz::test::pumpUntil(
        [&] {
          POINT at{};
          GetCursorPos(&at);
          return at.x == pt.x && at.y == pt.y && WindowFromPoint(at) == hWnd;
        },
        1000);
    // The move reaches the window as WM_MOUSEMOVE through the queue.
    cz::test::pumpUntil([] { return false; }, 60);
  }
}

namespace {

BOOL CALLBACK collectToolTip(HWND h, LPARAM out) {
  char cls[64] = "";
  GetClassNameA(h, cls, sizeof cls);
  if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0) reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
  // TRUE keeps the enumeration going, so that later controls are found too.
  return TRUE;
}

}  // namespace

std::vector<HWND> toolTipWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), collectToolTip, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND toolTipOf(HWND owner) {
  for (HWND tip : toolTipWindows())
    if (GetWindow(tip, GW_OWNER) == owner) return tip;
  return nullptr;
}

std::string toolTipText(HWND tip, HWND owner) {
  char text[512] = "";
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = owner;
  // The owner's handle and this id together name the tool, so both must match those it was added
  // with.
  tool.uId = 0;
  tool.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  return text;
}

}  // namespace services
