/*
 * Reproduces the two stages of a control in a dialog: the host queues it in aControls, and
 * bindToItem later makes the child window with its nId before sending Initiate.
 */
#include "item_binding.h"

CZ_CLASS(TCzLaterHost, TWindow) {
  c.method("DefControl",
           [](const Item& self, const Item& ctl) { self[TWindowData::aControls].push(ctl); });
}

namespace ctltest {

Item newLaterHost() {
  Item host = TCzLaterHostClass().instance();
  // No New is sent to this instance, so the fields are filled by hand; aControls must be an array
  // before DefControl pushes.
  host[W::hWnd] = 0;
  host[W::aControls] = Item::array();
  host[W::nClrText] = std::int64_t(RGB(1, 2, 3));
  host[W::nClrPane] = std::int64_t(RGB(200, 210, 220));
  return host;
}

HWND bindToItem(const Item& control, const Item& window, const char* cls, DWORD style,
                const char* text, RECT at) {
  HWND item =
      CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                      at.right - at.left, at.bottom - at.top, hwndOf(window),
                      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(control[W::nId].i64())),
                      GetModuleHandleA(nullptr), nullptr);
  control.send("Initiate"_m, window[W::hWnd]);
  return item;
}

}  // namespace ctltest
