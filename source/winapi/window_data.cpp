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

namespace {

// Whether index names a value of the window's class that is `size` bytes
// wide: one of the GCL_ and GCW_ values, or extra class bytes the class
// has.  Wine ends the program for some indices that name neither.
bool classIndex(HWND hWnd, int index, int size) {
  switch (index) {
    case GCL_MENUNAME:
    case GCL_HBRBACKGROUND:
    case GCL_HCURSOR:
    case GCL_HICON:
    case GCL_HMODULE:
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCL_WNDPROC:
    case GCL_STYLE:
    case GCW_ATOM:
    case GCL_HICONSM: return true;
    default:
      return index >= 0 &&
             std::int64_t(index) + size <= std::int64_t(GetClassLongA(hWnd, GCL_CBCLSEXTRA));
  }
}

}  // namespace

CZ_FUNCTION(GETCLASSLONG) {
  HWND hWnd = handle(f[1]);
  if (!classIndex(hWnd, f[2].ni(), 4)) return Item(std::int64_t(0));
  return Item(static_cast<std::int64_t>(GetClassLongA(hWnd, f[2].ni())));
}

CZ_FUNCTION(SETCLASSLONG) {
  HWND hWnd = handle(f[1]);
  if (!classIndex(hWnd, f[2].ni(), 4)) return Item(std::int64_t(0));
  return Item(static_cast<std::int64_t>(SetClassLongA(hWnd, f[2].ni(), f[3].nl())));
}

CZ_FUNCTION(SETCLASSWORD) {
  HWND hWnd = handle(f[1]);
  if (!classIndex(hWnd, f[2].ni(), 2)) return 0;
  return int(WORD(SetClassWord(hWnd, f[2].ni(), static_cast<WORD>(f[3].nl()))));
}

CZ_FUNCTION(WNDSTYLEBIT0) { return (GetWindowLongA(handle(f[1]), GWL_STYLE) & 1) != 0; }

CZ_FUNCTION(WNDHASSCROLLS) {
  return (GetWindowLongA(handle(f[1]), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

CZ_FUNCTION(GETPARENT) { return handleItem(GetParent(handle(f[1]))); }

CZ_NATIVE_ENTERS_WINDOWS(SETPARENT) { return handleItem(SetParent(handle(f[1]), handle(f[2]))); }

CZ_FUNCTION(GETWINDOW) { return handleItem(GetWindow(handle(f[1]), static_cast<UINT>(f[2].nl()))); }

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
