// Visibility, focus, activation and enabling of windows.
#include "native.h"

using namespace cz;
using namespace cz::win;

// SHOWWINDOW(hWnd, [nCmdShow]): 1 (SW_SHOWNORMAL) only when no second
// argument is passed.
CZ_NATIVE_ENTERS_WINDOWS(SHOWWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  // The result tells whether the window was visible before the call, not whether showing it
  // worked: a first show of a hidden window gives false.
  return ShowWindow(hWnd, f.pcount() < 2 ? SW_SHOWNORMAL : f[2].ni()) != 0;
}

CZ_NATIVE_ENTERS_WINDOWS(SETFOCUS) {
  HWND hWnd = handle(f[1]);
  // A null handle must not get through: SetFocus(NULL) takes the keyboard focus away from every
  // window.
  if (IsWindow(hWnd)) SetFocus(hWnd);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(SETFOCUSWND) {
  HWND hWnd = handle(f[1]);
  if (IsWindow(hWnd)) SetFocus(hWnd);
  return Item();
}

CZ_FUNCTION(GETFOCUS) { return handleItem(GetFocus()); }

CZ_NATIVE_ENTERS_WINDOWS(SETFOREGROUNDWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  return SetForegroundWindow(hWnd) != 0;
}

CZ_NATIVE_ENTERS_WINDOWS(SETACTIVEWINDOW) { return handleItem(SetActiveWindow(handle(f[1]))); }

CZ_FUNCTION(GETACTIVEWINDOW) { return handleItem(GetActiveWindow()); }

CZ_NATIVE_ENTERS_WINDOWS(ENABLEWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  // True means the window was disabled before the call, so disabling an enabled window gives false
  // even though it worked.
  return EnableWindow(hWnd, f[2].log()) != 0;
}

CZ_FUNCTION(ISWINDOWENABLED) { return IsWindowEnabled(handle(f[1])) != 0; }
// Needs WS_VISIBLE on the window and all its parents; a window wholly covered by others still
// counts.
CZ_FUNCTION(ISWINDOWVISIBLE) { return IsWindowVisible(handle(f[1])) != 0; }
CZ_FUNCTION(ISICONIC) { return IsIconic(handle(f[1])) != 0; }
CZ_FUNCTION(ISZOOMED) { return IsZoomed(handle(f[1])) != 0; }
CZ_FUNCTION(ISWINDOW) { return IsWindow(handle(f[1])) != 0; }
CZ_FUNCTION(ISCHILD) { return IsChild(handle(f[1]), handle(f[2])) != 0; }

// CloseWindow minimizes the window and does not destroy it, so the handle stays valid.
CZ_NATIVE_ENTERS_WINDOWS(CLOSEWINDOW) {
  CloseWindow(handle(f[1]));
  return Item();
}

// WM_PAINT goes straight to the window procedure, past the queue, and only when the update region
// is not empty.
CZ_NATIVE_ENTERS_WINDOWS(UPDATEWINDOW) {
  UpdateWindow(handle(f[1]));
  return Item();
}
