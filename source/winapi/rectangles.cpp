// Rectangle natives: a window's rectangles as RectArrays, filling,
// inverting and invalidating, focus frames and text measures.
#include <algorithm>
#include <cmath>
#include <string>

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

CZ_FUNCTION(INVERTRECT) {
  RECT rc = rectOf(f[2]);
  InvertRect(handle<HDC>(f[1]), &rc);
  return Item();
}

// DRAWFOCUSRECT(hDC, nTop, nLeft, nBottom, nRight)
CZ_FUNCTION(DRAWFOCUSRECT) {
  RECT rc{f[3].nl(), f[2].nl(), f[5].nl(), f[4].nl()};
  DrawFocusRect(handle<HDC>(f[1]), &rc);
  return Item();
}

// DRAWFOCUSELLIPSE(hWnd, hDC, nInset, nDots): nDots black dots on an ellipse
// inside the client area, the first at its bottom, running towards the right.
// 65,536 dots already run into each other on any window's ellipse, so more
// are drawn as that many.
CZ_FUNCTION(DRAWFOCUSELLIPSE) {
  constexpr long kMostDots = 65536;
  RECT rc{};
  GetClientRect(handle(f[1]), &rc);
  HDC hDC = handle<HDC>(f[2]);
  long count = std::min<long>(f[4].nl(), kMostDots);
  double inset = f[3].num(), dots = double(count);
  double cx = rc.right * 0.5 - 1, cy = rc.bottom * 0.5 - 1;
  double rx = (rc.right - inset) * 0.5, ry = (rc.bottom - inset) * 0.5;
  for (long i = 0; i < count; ++i) {
    double a = i / dots * 6.283185307179586;
    SetPixel(hDC, int(std::sin(a) * rx + cx), int(std::cos(a) * ry + cy), 0);
  }
  return Item();
}

// DRAWDOTRECT(hDC, nTop, nLeft, nBottom, nRight): a frame of single dots,
// right and bottom edges included.
CZ_FUNCTION(DRAWDOTRECT) {
  static const WORD checkerboard[8] = {170, 85, 170, 85, 170, 85, 170, 85};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, checkerboard);
  HBRUSH brush = CreatePatternBrush(bits);
  RECT rc{f[3].nl(), f[2].nl(), f[5].nl() + 1, f[4].nl() + 1};
  FrameRect(handle<HDC>(f[1]), &rc, brush);
  DeleteObject(brush);
  DeleteObject(bits);
  return Item();
}

// MAPDIALOGRECT(hWnd, aRect): dialog units to pixels, written back into aRect.
CZ_FUNCTION(MAPDIALOGRECT) {
  const Item& rect = f[2];
  if (!rect.isArray()) return Item();
  RECT rc = rectOf(rect);
  MapDialogRect(handle(f[1]), &rc);
  if (rect.len() < 4) rect.resize(4);
  rect[1] = Item(rc.top);
  rect[2] = Item(rc.left);
  rect[3] = Item(rc.bottom);
  rect[4] = Item(rc.right);
  return Item();
}

// TEXTCALCSIZE(hWnd, cText, hFont): {nWidth, nHeight} of the text in that
// font, as DrawText measures it from the client rectangle.
CZ_FUNCTION(TEXTCALCSIZE) {
  HWND hWnd = handle(f[1]);
  HDC hDC = GetDC(hWnd);
  HGDIOBJ old = SelectObject(hDC, handle<HFONT>(f[3]));
  RECT rc{};
  GetClientRect(hWnd, &rc);
  std::string text = f[2].isString() ? f[2].str() : std::string();
  DrawTextA(hDC, text.c_str(), int(text.size()), &rc, DT_CALCRECT);
  SelectObject(hDC, old);
  ReleaseDC(hWnd, hDC);
  return Item::array({Item(rc.right - rc.left), Item(rc.bottom - rc.top)});
}
