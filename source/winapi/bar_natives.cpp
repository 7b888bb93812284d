// The button bar's natives: GRADIENTFILL (a gradient band array over a
// rectangle), BARADJUST (a docked bar placed in its parent), BARPAINT (the
// classic frame and grips of a 3-D bar) and BTNDISABLE (the embossed look
// of a disabled bitmap button).
#include "bitmap_drawing.h"
#include "gdi.h"
#include "themes.h"

using namespace cz;
using namespace cz::win;

namespace {

void line(HDC hDC, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(hDC, pen);
  MoveToEx(hDC, x1, y1, nullptr);
  LineTo(hDC, x2, y2);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

}  // namespace

// GRADIENTFILL(hDC, nTop, nLeft, nBottom, nRight, aGrad, [lVertical = .T.])
CZ_FUNCTION(GRADIENTFILL) {
  HDC hDC = handle<HDC>(f[1]);
  if (!isDC(hDC)) return Item();
  const RECT r{f[3].nl(), f[2].nl(), f[5].nl(), f[4].nl()};
  fillGradientStops(hDC, r, f[6], f[7].isLogical() ? f[7].log() : true);
  return Item();
}

// BARADJUST(hBar, nMode, lMsgBar, nMsgBarHeight): the bar's border just
// outside its parent's client area on the side of the mode's low byte; a
// side bar stops above the message bar.
CZ_NATIVE_ENTERS_WINDOWS(BARADJUST) {
  HWND bar = handle(f[1]);
  HWND parent = IsWindow(bar) ? GetParent(bar) : nullptr;
  RECT own{}, outer{};
  if (!parent || !GetClientRect(bar, &own) || !GetClientRect(parent, &outer)) return Item();
  const int w = own.right, h = own.bottom, W = outer.right, H = outer.bottom;
  const int m = f[3].log() ? f[4].ni() - 1 : 0;
  int x = -1, y = -1, cx = 0, cy = 0;
  switch (f[2].nl() & 0xFF) {
    case 1: cx = W + 2, cy = h + 2; break;
    case 2: cx = w + 2, cy = H + 1 - m; break;
    case 3: x = W - w - 1, cx = w + 2, cy = H + 1 - m; break;
    case 4: y = H - m - h - 2, cx = W + 2, cy = h + 2; break;
    default: return Item();
  }
  SetWindowPos(bar, nullptr, x, y, cx, cy, SWP_NOZORDER);
  return Item();
}

// BARPAINT(hWnd, [hDC]): the top shadow line, the raised box and the grips.
CZ_NATIVE_ENTERS_WINDOWS(BARPAINT) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return Item();
  HDC given = handle<HDC>(f[2]);
  HDC hDC = given ? given : GetDC(hWnd);
  if (!isDC(hDC)) return Item();
  RECT r{};
  GetClientRect(hWnd, &r);
  HWND parent = GetParent(hWnd);
  HWND grandParent = parent ? GetParent(parent) : nullptr;
  if (!(grandParent && IsZoomed(parent))) {
    line(hDC, r.left, r.top, r.right, r.top, GetSysColor(COLOR_BTNSHADOW));
    ++r.top;
  }
  --r.right, --r.bottom;
  boxRaisedRect(hDC, r);
  const bool horizontal = r.right - r.left > r.bottom - r.top;
  if (IsAppThemedCore()) {
    DrawRebarGripper(hWnd, horizontal, hDC);
  } else if (horizontal) {
    boxRaisedRect(hDC, RECT{r.left + 4, r.top + 2, r.left + 6, r.bottom - 2});
    boxRaisedRect(hDC, RECT{r.left + 7, r.top + 2, r.left + 9, r.bottom - 2});
  } else {
    boxRaisedRect(hDC, RECT{r.left + 2, r.top + 2, r.right - 2, r.top + 4});
    boxRaisedRect(hDC, RECT{r.left + 2, r.top + 5, r.right - 2, r.top + 7});
  }
  if (!given) ReleaseDC(hWnd, hDC);
  return Item();
}

// BTNDISABLE(hWnd, hDC): the embossed look over the client area inset by 1.
CZ_NATIVE_ENTERS_WINDOWS(BTNDISABLE) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  RECT r{};
  if (!IsWindow(hWnd) || !isDC(hDC) || !GetClientRect(hWnd, &r)) return Item();
  InflateRect(&r, -1, -1);
  drawEmbossed(hDC, r);
  return Item();
}
