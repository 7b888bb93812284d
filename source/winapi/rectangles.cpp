// Rectangle natives: a window's rectangles as RectArrays, filling and
// invalidating.
#include "gdi.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(GETCLIENTRECT) {
  RECT rc{};
  if (HWND hWnd = handle(f[1])) GetClientRect(hWnd, &rc);
  return rectArray(rc);
}

// In screen coordinates.
CZ_FUNCTION(GETWNDRECT) {
  RECT rc{};
  if (HWND hWnd = handle(f[1])) GetWindowRect(hWnd, &rc);
  return rectArray(rc);
}

// In the client coordinates of the window's parent; a window without one
// keeps screen coordinates.
CZ_FUNCTION(GETCOORS) {
  RECT rc{};
  if (HWND hWnd = handle(f[1])) {
    GetWindowRect(hWnd, &rc);
    if (HWND parent = GetParent(hWnd)) {
      ScreenToClient(parent, reinterpret_cast<POINT*>(&rc.left));
      ScreenToClient(parent, reinterpret_cast<POINT*>(&rc.right));
    }
  }
  return rectArray(rc);
}

CZ_FUNCTION(FILLRECT) {
  if (HBRUSH brush = handle<HBRUSH>(f[3])) {
    RECT rc = rectOf(f[2]);
    FillRect(handle<HDC>(f[1]), &rc, brush);
  }
  return Item();
}

// INVALIDATERECT(hWnd, [aRect or lErase], [lErase]): the whole client area
// unless an array names a part; erasing unless a logical says otherwise.
CZ_FUNCTION(INVALIDATERECT) {
  HWND hWnd = handle(f[1]);
  if (!hWnd) return Item();
  bool erase = true;
  if (f[2].isLogical()) erase = f[2].log();
  if (f[3].isLogical()) erase = f[3].log();
  RECT rc = rectOf(f[2]);
  InvalidateRect(hWnd, f[2].isArray() ? &rc : nullptr, erase);
  return Item();
}
