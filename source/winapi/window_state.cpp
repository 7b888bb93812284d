// Visibility, focus, activation and enabling of windows.
#include "native.h"

using namespace cz;
using namespace cz::win;

// SHOWWINDOW(hWnd, [nCmdShow]): 1 (SW_SHOWNORMAL) only when no second
// argument is passed.
CZ_FUNCTION(SHOWWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  return afterWindows(ShowWindow(hWnd, f.pcount() < 2 ? SW_SHOWNORMAL : f[2].ni()) != 0);
}

CZ_FUNCTION(SETFOCUS) {
  HWND hWnd = handle(f[1]);
  if (IsWindow(hWnd)) afterWindows(SetFocus(hWnd));
  return Item();
}

CZ_FUNCTION(SETFOCUSWND) {
  HWND hWnd = handle(f[1]);
  if (IsWindow(hWnd)) afterWindows(SetFocus(hWnd));
  return Item();
}

CZ_FUNCTION(GETFOCUS) { return handleItem(GetFocus()); }

CZ_FUNCTION(SETFOREGROUNDWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  return afterWindows(SetForegroundWindow(hWnd) != 0);
}

CZ_FUNCTION(SETACTIVEWINDOW) { return handleItem(afterWindows(SetActiveWindow(handle(f[1])))); }

CZ_FUNCTION(GETACTIVEWINDOW) { return handleItem(GetActiveWindow()); }

CZ_FUNCTION(ENABLEWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  return afterWindows(EnableWindow(hWnd, f[2].log()) != 0);
}

CZ_FUNCTION(ISWINDOWENABLED) { return IsWindowEnabled(handle(f[1])) != 0; }
CZ_FUNCTION(ISWINDOWVISIBLE) { return IsWindowVisible(handle(f[1])) != 0; }
CZ_FUNCTION(ISICONIC) { return IsIconic(handle(f[1])) != 0; }
CZ_FUNCTION(ISZOOMED) { return IsZoomed(handle(f[1])) != 0; }
CZ_FUNCTION(ISWINDOW) { return IsWindow(handle(f[1])) != 0; }
CZ_FUNCTION(ISCHILD) { return IsChild(handle(f[1]), handle(f[2])) != 0; }

CZ_FUNCTION(CLOSEWINDOW) {
  afterWindows(CloseWindow(handle(f[1])));
  return Item();
}

CZ_FUNCTION(UPDATEWINDOW) {
  afterWindows(UpdateWindow(handle(f[1])));
  return Item();
}
