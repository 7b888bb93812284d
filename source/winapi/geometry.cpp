// Window geometry: points between client and screen, centring, one edge or
// dimension at a time, moving and sizing, tracking limits, scrolling, and
// the docking arithmetic that lays bars along the sides of their parent.
#include <cstring>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// A width or height kept as an unsigned 16-bit value.
int word(long v) { return int(v & 0xFFFF); }

RECT windowRect(HWND hWnd) {
  RECT rc{};
  GetWindowRect(hWnd, &rc);
  return rc;
}
int windowWidth(HWND hWnd) {
  RECT rc = windowRect(hWnd);
  return rc.right - rc.left;
}
int windowHeight(HWND hWnd) {
  RECT rc = windowRect(hWnd);
  return rc.bottom - rc.top;
}

// The window's top-left corner in its parent's client coordinates; screen
// coordinates for a window whose style is 0 or that has no parent.
POINT originInParent(HWND hWnd) {
  RECT rc = windowRect(hWnd);
  POINT p{rc.left, rc.top};
  HWND parent = GetParent(hWnd);
  if (GetWindowLongA(hWnd, GWL_STYLE) != 0 && parent) ScreenToClient(parent, &p);
  return p;
}

bool hasClass(HWND hWnd, const char* name) {
  char cls[19] = {};
  GetClassNameA(hWnd, cls, sizeof cls);
  return std::strcmp(cls, name) == 0;
}

// What every docking function needs of the parent: its client size, and
// whether it has a parent or owner itself.
struct Dock {
  int cw = 0, ch = 0, g = 0;
  explicit Dock(HWND hWnd) {
    HWND parent = GetParent(hWnd);
    RECT rc{};
    GetClientRect(parent, &rc);
    cw = rc.right;
    ch = rc.bottom;
    g = GetParent(parent) ? 1 : 0;
  }
};

// The height of a side bar (16-bit), 0 for no bar.
int barHeight(HWND bar) { return bar ? word(windowHeight(bar)) : 0; }

Item point(long row, long col) { return Item::array({Item(row), Item(col)}); }

// CLIENTTOSCREEN and SCREENTOCLIENT: aPoint {nRow, nCol} converted in place,
// and answered as a new array.
template <BOOL(WINAPI* Convert)(HWND, LPPOINT)>
Item convertPoint(Frame& f) {
  const Item& a = f[2];
  POINT p{element(a, 2).nl(), element(a, 1).nl()};
  Convert(handle(f[1]), &p);
  if (a.isArray() && a.len() >= 2) {
    a[1] = Item(p.y);
    a[2] = Item(p.x);
  }
  return point(p.y, p.x);
}

}  // namespace

CZ_FUNCTION(CLIENTTOSCREEN) { return convertPoint<ClientToScreen>(f); }
CZ_FUNCTION(SCREENTOCLIENT) { return convertPoint<ScreenToClient>(f); }

// Centres on hRef's window rectangle, or on the desktop.  A child window is
// centred inside its parent's client area (or on hRef when that is another
// window) and placed in the parent's client coordinates.
CZ_NATIVE_ENTERS_WINDOWS(WNDCENTER) {
  HWND hWnd = handle(f[1]);
  HWND ref = handle(f[2]);
  HWND parent = (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? GetParent(hWnd) : nullptr;
  RECT on{};
  if (parent && (!ref || ref == parent || !IsWindow(ref))) {
    GetClientRect(parent, &on);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&on), 2);
  } else {
    if (!ref || !IsWindow(ref)) ref = GetDesktopWindow();
    on = windowRect(ref);
  }
  RECT me = windowRect(hWnd);
  int w = me.right - me.left, h = me.bottom - me.top;
  int W = on.right - on.left, H = on.bottom - on.top;
  POINT at{on.left + W / 2 - w / 2, on.top + H / 2 - h / 2};
  if (parent) ScreenToClient(parent, &at);
  MoveWindow(hWnd, at.x, at.y, w, h, TRUE);
  return Item();
}

// MOVEWINDOW(hWnd, nTop, nLeft, [nWidth], [nHeight], [lRepaint]): without a
// width the window keeps its size.
CZ_NATIVE_ENTERS_WINDOWS(MOVEWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  int width = f[4].ni(), height = f[5].ni();
  if (width == 0) {
    width = windowWidth(hWnd);
    height = windowHeight(hWnd);
  }
  return MoveWindow(hWnd, f[3].ni(), f[2].ni(), width, height, f[6].log()) != 0;
}

CZ_NATIVE_ENTERS_WINDOWS(BRINGWINDOWTOTOP) { return BringWindowToTop(handle(f[1])) != 0; }

// Writes the numeric elements of aValues into the MINMAXINFO at pMinMaxInfo:
// maximised size and position, minimum and maximum tracking sizes.
CZ_FUNCTION(SETMINMAX) {
  auto* info = structureAt<MINMAXINFO>(f[1]);
  if (!info) return 0;
  const Item& values = f[2];
  LONG* fields[] = {&info->ptMaxSize.x,      &info->ptMaxSize.y,      &info->ptMaxPosition.x,
                    &info->ptMaxPosition.y,  &info->ptMinTrackSize.x, &info->ptMinTrackSize.y,
                    &info->ptMaxTrackSize.x, &info->ptMaxTrackSize.y};
  for (std::size_t i = 0; i < std::size(fields); ++i)
    if (element(values, i + 1).isNumeric()) *fields[i] = element(values, i + 1).nl();
  return 0;
}

// Keeps the position and sets the size; 0 keeps that dimension.
CZ_NATIVE_ENTERS_WINDOWS(WNDSETSIZE) {
  HWND hWnd = handle(f[1]);
  POINT p = originInParent(hWnd);
  int width = word(f[2].nl()) ? word(f[2].nl()) : windowWidth(hWnd);
  int height = word(f[3].nl()) ? word(f[3].nl()) : windowHeight(hWnd);
  return MoveWindow(hWnd, p.x, p.y, word(width), word(height), f[4].log()) != 0;
}

// WNDWIDTH(hWnd) answers the width; with a second argument (even NIL) it
// sets the width and answers NIL.  WNDHEIGHT likewise.
CZ_NATIVE_ENTERS_WINDOWS(WNDWIDTH) {
  HWND hWnd = handle(f[1]);
  if (f.pcount() < 2) return word(windowWidth(hWnd));
  POINT p = originInParent(hWnd);
  MoveWindow(hWnd, p.x, p.y, f[2].ni(), word(windowHeight(hWnd)), TRUE);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(WNDHEIGHT) {
  HWND hWnd = handle(f[1]);
  if (f.pcount() < 2) return word(windowHeight(hWnd));
  POINT p = originInParent(hWnd);
  MoveWindow(hWnd, p.x, p.y, word(windowWidth(hWnd)), word(f[2].nl()), TRUE);
  return Item();
}

// WNDTOP(hWnd) answers the top in the parent's coordinates; with a second
// argument it moves the window there, keeping its size.  WNDLEFT likewise.
CZ_NATIVE_ENTERS_WINDOWS(WNDTOP) {
  HWND hWnd = handle(f[1]);
  if (!hWnd) return Item();
  POINT p = originInParent(hWnd);
  if (f.pcount() < 2) return Item(p.y);
  MoveWindow(hWnd, p.x, f[2].ni(), windowWidth(hWnd), windowHeight(hWnd), TRUE);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(WNDLEFT) {
  HWND hWnd = handle(f[1]);
  if (!hWnd) return Item();
  POINT p = originInParent(hWnd);
  if (f.pcount() < 2) return Item(p.x);
  MoveWindow(hWnd, f[2].ni(), p.y, windowWidth(hWnd), windowHeight(hWnd), TRUE);
  return Item();
}

// The bottom in screen coordinates, unconverted; setting it keeps the
// window where it is (a child is moved in its parent's coordinates).
CZ_NATIVE_ENTERS_WINDOWS(WNDBOTTOM) {
  HWND hWnd = handle(f[1]);
  if (!hWnd) return Item();
  RECT rc = windowRect(hWnd);
  if (f.pcount() < 2) return Item(rc.bottom);
  POINT p = originInParent(hWnd);
  MoveWindow(hWnd, p.x, p.y, word(rc.right - rc.left), word(f[2].nl() - rc.top), TRUE);
  return Item();
}

// A bar along the top: an ordinary bar one pixel beyond the left, top and
// right edges so that its border does not show; rebars and tool bars at 0.
CZ_NATIVE_ENTERS_WINDOWS(WNDADJTOP) {
  HWND hWnd = handle(f[1]);
  Dock d(hWnd);
  int o = hasClass(hWnd, "ReBarWindow32") || hasClass(hWnd, "ToolbarWindow32") ? 0 : -1;
  MoveWindow(hWnd, o, o, d.cw + 2, word(windowHeight(hWnd)), TRUE);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(WNDADJBOTTOM) {
  HWND hWnd = handle(f[1]);
  Dock d(hWnd);
  int h = word(windowHeight(hWnd));
  MoveWindow(hWnd, -1, d.ch - h + 1 - d.g, d.cw + 2, h, TRUE);
  return Item();
}

// The left bar starts two pixels higher than the right one.
CZ_NATIVE_ENTERS_WINDOWS(WNDADJLEFT) {
  HWND hWnd = handle(f[1]);
  Dock d(hWnd);
  int t = barHeight(handle(f[2])), b = barHeight(handle(f[3]));
  MoveWindow(hWnd, 0, t - d.g - 2, windowWidth(hWnd), d.ch + 1 + (1 - d.g) - t - b, TRUE);
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(WNDADJRIGHT) {
  HWND hWnd = handle(f[1]);
  Dock d(hWnd);
  int t = barHeight(handle(f[2])), b = barHeight(handle(f[3]));
  int w = windowWidth(hWnd);
  MoveWindow(hWnd, d.cw - w, t - d.g, w, d.ch + 1 + (1 - d.g) - t - b, TRUE);
  return Item();
}

// WNDADJCLIENT(hWnd, hTop, hBottom, hLeft, hRight, [lMdiClient], [nMargin]):
// fills the space that the four bars leave.
CZ_NATIVE_ENTERS_WINDOWS(WNDADJCLIENT) {
  HWND hWnd = handle(f[1]);
  HWND top = handle(f[2]), bottom = handle(f[3]), left = handle(f[4]), right = handle(f[5]);
  Dock d(hWnd);
  int a = top ? windowHeight(top) + (hasClass(top, "ToolbarWindow32") ? 2 : 0) : 0;
  int c = bottom ? windowHeight(bottom) : 0;
  int x = left ? windowWidth(left) - 1 : 0;
  int r = right ? windowWidth(right) : 0;
  int s = a != 0 ? 1 : 0;
  int l = f[6].log() ? 1 : 0;
  int m = f[7].ni();
  if (m > 0) {
    a += m, c += m, x += m, r += m;
    MoveWindow(hWnd, x, a, d.cw - x - r, d.ch - a - c, TRUE);
  } else if (d.g == 1) {
    MoveWindow(hWnd, x, a - 2 * s, d.cw - x - r, d.ch - a + s - c + 1, TRUE);
  } else {
    MoveWindow(hWnd, x - 1, a - (s ? 2 - l : 1), d.cw - x - r + 2,
               d.ch - a - c + s + (s == 0 && l == 0 ? 1 : 0) + (2 - l), TRUE);
  }
  return Item();
}

// Fits hChild over hWnd's client area below nTop pixels, without repainting.
CZ_NATIVE_ENTERS_WINDOWS(WNDFITBELOW) {
  RECT rc{};
  GetClientRect(handle(f[1]), &rc);
  int t = word(f[3].nl());
  int k = t != 0 ? 1 : 0;
  MoveWindow(handle(f[2]), -1, t + k - 1, rc.right + 2, rc.bottom + 2 - t - k, FALSE);
  return Item();
}

// SETWINDOWPOS(hWnd, hAfter, nTop, nLeft, nWidth, nHeight, nFlags): y before x.
CZ_NATIVE_ENTERS_WINDOWS(SETWINDOWPOS) {
  return SetWindowPos(handle(f[1]), handle(f[2]), f[4].ni(), f[3].ni(), f[5].ni(), f[6].ni(),
                      static_cast<UINT>(f[7].nl())) != 0;
}

// SCROLLWINDOW(hWnd, nX, nY, [aRect], [aClip]): a rectangle array scrolls
// that part (no clip); otherwise the whole client area, clipped by aClip.
CZ_NATIVE_ENTERS_WINDOWS(SCROLLWINDOW) {
  HWND hWnd = handle(f[1]);
  RECT area = rectOf(f[4]), clip = rectOf(f[5]);
  if (f[4].isArray())
    ScrollWindow(hWnd, f[2].ni(), f[3].ni(), &area, nullptr);
  else
    ScrollWindow(hWnd, f[2].ni(), f[3].ni(), nullptr, f[5].isArray() ? &clip : nullptr);
  return Item();
}
