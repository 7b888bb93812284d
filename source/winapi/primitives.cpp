// Drawing primitives and the 3-D box family.  Natives named after a Win32
// call take x/y order; RECTANGLE, PIE and the WNDBOX family take rows and
// columns.  A pen given and not 0 is selected for the one call.
#include <vector>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// A pen of the box family: a solid 1-pixel pen of a system colour, made
// for one box, or the stock black pen.
constexpr int kBlackPen = -1;

HPEN boxPen(int sysColour) {
  return sysColour == kBlackPen ? static_cast<HPEN>(GetStockObject(BLACK_PEN))
                                : CreatePen(PS_SOLID, 1, GetSysColor(sysColour));
}

void boxOf(HDC hDC, const RECT& r, int colourA, int colourB) {
  HPEN penA = boxPen(colourA), penB = boxPen(colourB);
  drawBoxEdges(hDC, r, penA, penB);
  if (colourA != kBlackPen) DeleteObject(penA);
  if (colourB != kBlackPen) DeleteObject(penB);
}

// The WNDBOX family's rectangle: nTop, nLeft, nBottom, nRight from argument 2.
RECT rowColumnRect(Frame& f) { return RECT{f[3].nl(), f[2].nl(), f[5].nl(), f[4].nl()}; }

// ARC and CHORD: hDC, the bounding box and the two radial points in x/y
// order, [hPen].
Item arcOrChord(Frame& f, BOOL(WINAPI* draw)(HDC, int, int, int, int, int, int, int, int)) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[10]));
  return draw(hDC, f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni(), f[6].ni(), f[7].ni(), f[8].ni(),
              f[9].ni()) != 0;
}

}  // namespace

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

void boxSunken(HDC hDC, const RECT& r) { boxOf(hDC, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT); }
void boxSunkenRect(HDC hDC, const RECT& r) { boxSunken(hDC, r); }
void boxSunkenDark(HDC hDC, const RECT& r) { boxOf(hDC, r, kBlackPen, COLOR_BTNHIGHLIGHT); }
void boxRaised(HDC hDC, const RECT& r) { boxOf(hDC, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW); }
void boxRaisedRect(HDC hDC, const RECT& r) { boxRaised(hDC, r); }
void boxRaisedDark(HDC hDC, const RECT& r) { boxOf(hDC, r, COLOR_BTNHIGHLIGHT, kBlackPen); }

void boxColored(HDC hDC, const RECT& r, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  drawBoxEdges(hDC, r, pen, pen);
  DeleteObject(pen);
}

bool roundBoxPen(HDC hDC, const RECT& r, int cornerWidth, int cornerHeight, COLORREF colour,
                 int penWidth) {
  HPEN pen = CreatePen(PS_SOLID, penWidth, colour);
  HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(hDC, pen);
  bool done = RoundRect(hDC, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight) != 0;
  SelectObject(hDC, oldBrush);
  SelectObject(hDC, oldPen);
  DeleteObject(pen);
  return done;
}

}  // namespace cz::win

CZ_FUNCTION(MOVETO) { return MoveToEx(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), nullptr) != 0; }

CZ_FUNCTION(LINETO) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[4]));
  return LineTo(hDC, f[2].ni(), f[3].ni()) != 0;
}

CZ_FUNCTION(ARC) { return arcOrChord(f, Arc); }
CZ_FUNCTION(CHORD) { return arcOrChord(f, Chord); }

CZ_FUNCTION(ELLIPSE) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[6]));
  return Ellipse(hDC, f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni()) != 0;
}

// ROUNDRECT(hDC, nLeft, nTop, nRight, nBottom, nWidth, nHeight, [hPen])
CZ_FUNCTION(ROUNDRECT) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[8]));
  return RoundRect(hDC, f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni(), f[6].ni(), f[7].ni()) != 0;
}

// RECTANGLE(hDC, nTop, nLeft, nBottom, nRight, [hPen])
CZ_FUNCTION(RECTANGLE) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[6]));
  return Rectangle(hDC, f[3].ni(), f[2].ni(), f[5].ni(), f[4].ni()) != 0;
}

// PIE(hDC, nTop, nLeft, nBottom, nRight, nY1, nX1, nY2, nX2, [hPen])
CZ_FUNCTION(PIE) {
  HDC hDC = handle<HDC>(f[1]);
  PenScope pen(hDC, handle<HPEN>(f[10]));
  return Pie(hDC, f[3].ni(), f[2].ni(), f[5].ni(), f[4].ni(), f[7].ni(), f[6].ni(), f[9].ni(),
             f[8].ni()) != 0;
}

// POLYPOLYGON(hDC, aPolygon1, aPolygon2, ...): each polygon an array of
// {nX, nY}; one call with every point, however many there are.
CZ_FUNCTION(POLYPOLYGON) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  for (int n = 2; n <= f.pcount(); ++n) {
    const Item& polygon = f[n];
    std::size_t size = polygon.isArray() ? polygon.len() : 0;
    for (std::size_t i = 1; i <= size; ++i)
      points.push_back(POINT{element(polygon[i], 1).nl(), element(polygon[i], 2).nl()});
    counts.push_back(INT(size));
  }
  if (counts.empty()) return false;
  return PolyPolygon(handle<HDC>(f[1]), points.data(), counts.data(), int(counts.size())) != 0;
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

CZ_FUNCTION(EXTFLOODFILL) {
  return ExtFloodFill(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), colourOr(f[4], 0), f[5].nl()) != 0;
}

CZ_FUNCTION(SETPOLYFILLMODE) { return SetPolyFillMode(handle<HDC>(f[1]), f[2].ni()); }

CZ_FUNCTION(SETPIXEL) {
  return Item(static_cast<std::int64_t>(
      SetPixel(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), colourOr(f[4], 0))));
}

CZ_FUNCTION(GETPIXEL) {
  return Item(static_cast<std::int64_t>(GetPixel(handle<HDC>(f[1]), f[2].ni(), f[3].ni())));
}

// DRAWSTATE(hDC, hBrush, pCallback, nData, nWData, nX, nY, nWidth, nHeight,
// nFlags), every argument a number.
CZ_FUNCTION(DRAWSTATE) {
  return DrawStateA(handle<HDC>(f[1]), handle<HBRUSH>(f[2]), handle<DRAWSTATEPROC>(f[3]),
                    lparam(f[4]), wparam(f[5]), f[6].ni(), f[7].ni(), f[8].ni(), f[9].ni(),
                    UINT(f[10].nl())) != 0;
}

// WNDBOXIN(hDC, nTop, nLeft, nBottom, nRight): a sunken box.
CZ_FUNCTION(WNDBOXIN) {
  boxSunken(handle<HDC>(f[1]), rowColumnRect(f));
  return Item();
}

// WNDBOXRAISED(hDC, nTop, nLeft, nBottom, nRight): a raised box.
CZ_FUNCTION(WNDBOXRAISED) {
  boxRaisedRect(handle<HDC>(f[1]), rowColumnRect(f));
  return Item();
}

// WNDBOX(hDC, nTop, nLeft, nBottom, nRight): a black frame.
CZ_FUNCTION(WNDBOX) {
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  drawBoxEdges(handle<HDC>(f[1]), rowColumnRect(f), black, black);
  return Item();
}

// WNDBOX2007(hDC, nTop, nLeft, nBottom, nRight, nColor): a frame of one colour.
CZ_FUNCTION(WNDBOX2007) {
  boxColored(handle<HDC>(f[1]), rowColumnRect(f), colourOr(f[6], 0));
  return Item();
}

// ROUNDBOX(hDC, nLeft, nTop, nRight, nBottom, nWidth, nHeight, nColor,
// [nPenWidth = 1]): a rounded frame; the inside is not painted.
CZ_FUNCTION(ROUNDBOX) {
  int penWidth = f.pcount() < 9 ? 1 : f[9].ni();
  return roundBoxPen(handle<HDC>(f[1]), RECT{f[2].nl(), f[3].nl(), f[4].nl(), f[5].nl()},
                     f[6].ni(), f[7].ni(), colourOr(f[8], 0), penWidth);
}

namespace {

// A box around a window's client area (right and bottom reduced by 1), on
// hDC or, when that is 0, on the window's own DC; nothing for window 0.
Item boxAroundClient(Frame& f, void (*box)(HDC, const RECT&)) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  if (!hWnd) return Item();
  HDC dc = hDC ? hDC : GetDC(hWnd);
  RECT rc{};
  GetClientRect(hWnd, &rc);
  --rc.right;
  --rc.bottom;
  box(dc, rc);
  if (!hDC) ReleaseDC(hWnd, dc);
  return Item();
}

}  // namespace

CZ_FUNCTION(WNDRAISED) { return boxAroundClient(f, boxRaisedRect); }
CZ_FUNCTION(WNDINSET) { return boxAroundClient(f, boxSunkenRect); }
