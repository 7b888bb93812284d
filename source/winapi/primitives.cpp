// Drawing primitives (x/y order unless the name says otherwise) and the 3-D
// box edges.  A pen given and not 0 is selected for the one call.
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace cz::win {

void drawBoxEdges(HDC hDC, const RECT& r, HPEN penA, HPEN penB) {
  HGDIOBJ old = SelectObject(hDC, penA);
  MoveToEx(hDC, r.left, r.bottom, nullptr);
  LineTo(hDC, r.left, r.top);
  LineTo(hDC, r.right, r.top);
  SelectObject(hDC, penB);
  MoveToEx(hDC, r.left, r.bottom, nullptr);
  LineTo(hDC, r.right, r.bottom);
  LineTo(hDC, r.right, r.top - 1);
  SelectObject(hDC, old);
}

void boxRaisedRect(HDC hDC, const RECT& r) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  drawBoxEdges(hDC, r, light, dark);
  DeleteObject(light);
  DeleteObject(dark);
}

void boxColored(HDC hDC, const RECT& r, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  drawBoxEdges(hDC, r, pen, pen);
  DeleteObject(pen);
}

}  // namespace cz::win

CZ_FUNCTION(MOVETO) { return MoveToEx(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), nullptr) != 0; }

CZ_FUNCTION(LINETO) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[4]));
  return LineTo(hDC, f[2].ni(), f[3].ni()) != 0;
}

CZ_FUNCTION(ELLIPSE) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[6]));
  return Ellipse(hDC, f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni()) != 0;
}

CZ_FUNCTION(SETPIXEL) {
  return Item(static_cast<std::int64_t>(
      SetPixel(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), colourOr(f[4], 0))));
}

// FLOODFILL(hDC, nX, nY, nBorderColor, [nFillColor]): with a fifth argument
// a solid brush of that colour fills, else the DC's own brush.
CZ_FUNCTION(FLOODFILL) {
  HDC hDC = handle<HDC>(f[1]);
  HBRUSH brush = f.pcount() == 5 ? CreateSolidBrush(colourOr(f[5], 0)) : nullptr;
  HGDIOBJ old = brush ? SelectObject(hDC, brush) : nullptr;
  bool done = FloodFill(hDC, f[2].ni(), f[3].ni(), colourOr(f[4], 0)) != 0;
  if (brush) {
    SelectObject(hDC, old);
    DeleteObject(brush);
  }
  return done;
}

// WNDBOX(hDC, nTop, nLeft, nBottom, nRight): a black frame.
CZ_FUNCTION(WNDBOX) {
  RECT r{f[3].nl(), f[2].nl(), f[5].nl(), f[4].nl()};
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  drawBoxEdges(handle<HDC>(f[1]), r, black, black);
  return Item();
}
