/*
 * Builds real MDI frames, children and menus for the tests and reads their state back through
 * Win32 calls. The builders pump pending messages before they return, so a test sees windows that
 * have handled their queued creation work. The readers ask Windows, not the objects' own fields,
 * for menu texts and the active child.
 */
#include "mdi_support.h"

#include "gui_test.h"

namespace mditest {

Item newFrame(const Item& oMenu, const Item& nMenuInfo) {
  // Bottom and right are inclusive pixels: 619 - 20 + 1 = 600 wide, 419 - 20 + 1 = 400 high.
  Item frame = TMdiFrame::New({.nTop = 20,
                               .nLeft = 20,
                               .nBottom = 419,
                               .nRight = 619,
                               .cTitle = "frame",
                               .oMenu = oMenu,
                               .nMenuInfo = nMenuInfo,
                               .lPixel = true});
  HWND hwnd = probe::hwndOf(frame);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  cz::test::pumpPending();
  return frame;
}

Item newChild(const Item& frame, const Item& cTitle, const Item& oMenu, const Item& nMenuInfo) {
  Item child = TMdiChild::New({.nTop = 10,
                               .nLeft = 10,
                               .nBottom = 149,
                               .nRight = 249,
                               .cTitle = cTitle,
                               .oMenu = oMenu,
                               .oWnd = frame,
                               .lPixel = true,
                               .nMenuInfo = nMenuInfo});
  cz::test::pumpPending();
  return child;
}

Item barWith(std::initializer_list<const char*> prompts) {
  call("MENUBEGIN"_f);
  for (const char* prompt : prompts) {
    call("MENUADDITEM"_f, prompt);
    call("MENUBEGIN"_f);
    call("MENUADDITEM"_f, std::string(prompt) + " item");
    // Closes only this prompt's sub-menu; the outer MENUEND below closes the bar and yields it.
    call("MENUEND"_f);
  }
  return call("MENUEND"_f);
}

HWND clientOf(const Item& frame) { return probe::hwndOf(frame[F::oWndClient]); }

HWND activeChild(const Item& frame) {
  return reinterpret_cast<HWND>(SendMessageA(clientOf(frame), WM_MDIGETACTIVE, 0, 0));
}

HMENU hmenuOf(const Item& menu) {
  return reinterpret_cast<HMENU>(static_cast<uintptr_t>(menu[TMenuData::hMenu].nl()));
}

std::string itemText(HMENU menu, int pos) {
  // Zeroed so that a failed read gives ""; texts beyond 255 characters are cut.
  char text[256] = {};
  GetMenuStringA(menu, UINT(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

bool menuHolds(HMENU menu, const std::string& text) {
  // A null menu counts as -1 items, so the loop is skipped and the answer is false.
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
    if (itemText(menu, i) == text) return true;
  return false;
}

void bringToFront(const Item& frame) {
  HWND hwnd = probe::hwndOf(frame);
  SetForegroundWindow(hwnd);
  cz::test::pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 2000);
}

}  // namespace mditest
