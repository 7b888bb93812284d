// Window and class longs, window relations and look-ups.
#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(GETWINDOWLONG) { return Item(GetWindowLongA(handle(f[1]), f[2].ni())); }

CZ_NATIVE_ENTERS_WINDOWS(SETWINDOWLONG) {
  return Item(SetWindowLongA(handle(f[1]), f[2].ni(), f[3].nl()));
}

CZ_FUNCTION(GETWINDOWWORD) { return int(WORD(GetWindowWord(handle(f[1]), f[2].ni()))); }

CZ_NATIVE_ENTERS_WINDOWS(SETWINDOWWORD) {
  return int(WORD(SetWindowWord(handle(f[1]), f[2].ni(), static_cast<WORD>(f[3].nl()))));
}

CZ_FUNCTION(GETCLASSLONG) {
  return Item(static_cast<std::int64_t>(GetClassLongA(handle(f[1]), f[2].ni())));
}

CZ_FUNCTION(SETCLASSLONG) {
  return Item(static_cast<std::int64_t>(SetClassLongA(handle(f[1]), f[2].ni(), f[3].nl())));
}

CZ_FUNCTION(SETCLASSWORD) {
  return int(WORD(SetClassWord(handle(f[1]), f[2].ni(), static_cast<WORD>(f[3].nl()))));
}

CZ_FUNCTION(WNDSTYLEBIT0) { return (GetWindowLongA(handle(f[1]), GWL_STYLE) & 1) != 0; }

CZ_FUNCTION(WNDHASSCROLLS) {
  return (GetWindowLongA(handle(f[1]), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

CZ_FUNCTION(GETPARENT) { return handleItem(GetParent(handle(f[1]))); }

CZ_NATIVE_ENTERS_WINDOWS(SETPARENT) {
  return handleItem(SetParent(handle(f[1]), handle(f[2])));
}

CZ_FUNCTION(GETWINDOW) {
  return handleItem(GetWindow(handle(f[1]), static_cast<UINT>(f[2].nl())));
}

CZ_FUNCTION(GETDESKTOPWINDOW) { return handleItem(GetDesktopWindow()); }

CZ_FUNCTION(FINDWINDOW) {
  return handleItem(FindWindowA(f[1].isString() ? f[1].c_str() : nullptr,
                                f[2].isString() ? f[2].c_str() : nullptr));
}

// WINDOWFROMPOINT(nX, nY): the column first.
CZ_FUNCTION(WINDOWFROMPOINT) { return handleItem(WindowFromPoint(POINT{f[1].nl(), f[2].nl()})); }

// CHILDWINDOWFROMPOINT(hWnd, {nRow, nCol})
CZ_FUNCTION(CHILDWINDOWFROMPOINT) {
  const Item& point = f[2];
  POINT p{0, 0};
  if (point.isArray()) p = POINT{point[2].nl(), point[1].nl()};
  return handleItem(ChildWindowFromPoint(handle(f[1]), p));
}

// ISOVERWND(hWnd, nRow, nCol): inside the client rectangle, right and bottom
// edges excluded.
CZ_FUNCTION(ISOVERWND) {
  RECT rc{};
  GetClientRect(handle(f[1]), &rc);
  return PtInRect(&rc, POINT{f[3].nl(), f[2].nl()}) != 0;
}

CZ_FUNCTION(GETWINDOWTHREADID) {
  return Item(static_cast<std::int64_t>(GetWindowThreadProcessId(handle(f[1]), nullptr)));
}

CZ_FUNCTION(WNDTHREADID) {
  return Item(static_cast<std::int64_t>(GetWindowThreadProcessId(handle(f[1]), nullptr)));
}

CZ_FUNCTION(GETMODULEHANDLE) {
  return handleItem(GetModuleHandleA(f[1].isString() ? f[1].c_str() : nullptr));
}
