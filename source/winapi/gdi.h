// Helpers shared by the drawing natives: the resource tracker's entries,
// rectangles and elements of the arrays that xBase code hands in.
#pragma once

#include "native.h"

namespace cz::win {

// Element n (1-based) of an array argument; NIL when v is no array or is
// shorter, so that a missing element reads as 0.
inline Item element(const Item& v, std::size_t n) {
  return v.isArray() && n <= v.len() ? v[n] : Item();
}

// RectArray {nTop, nLeft, nBottom, nRight} <-> RECT.
inline RECT rectOf(const Item& a) {
  return RECT{element(a, 2).nl(), element(a, 1).nl(), element(a, 4).nl(), element(a, 3).nl()};
}
inline Item rectArray(const RECT& r) {
  return Item::array({Item(r.top), Item(r.left), Item(r.bottom), Item(r.right)});
}

// A colour argument, or `absent` when it is not a number.
inline COLORREF colourOr(const Item& v, COLORREF absent) {
  return v.isNumeric() ? static_cast<COLORREF>(v.nl()) : absent;
}

// Reports a GDI object created for xBase code to the resource tracker
// (CZADDRESOURCE), also a failed creation (handle 0).
void trackResource(HGDIOBJ h, const char* type);
// Removes the handle's first tracker entry (CZDELRESOURCE).
void untrackResource(HGDIOBJ h);

// The 3-D box edges: pen A draws the left and top edge, pen B the bottom
// and right edge, both corners included.
void drawBoxEdges(HDC hDC, const RECT& r, HPEN penA, HPEN penB);
// The box family, drawn with drawBoxEdges (highlight and shadow are the
// system button colours; the pens are made for the one box).  Sunken:
// shadow left and top, highlight bottom and right; the dark kind has black
// for the shadow.  Raised: the other way round; the dark kind has black
// bottom and right.  The ...Rect kinds look the same.
void boxSunken(HDC hDC, const RECT& r);
void boxSunkenRect(HDC hDC, const RECT& r);
void boxSunkenDark(HDC hDC, const RECT& r);
void boxRaised(HDC hDC, const RECT& r);
void boxRaisedRect(HDC hDC, const RECT& r);
void boxRaisedDark(HDC hDC, const RECT& r);
// A one-colour frame.
void boxColored(HDC hDC, const RECT& r, COLORREF colour);
// A rounded frame of the colour and pen width with corner ellipses of
// cornerWidth x cornerHeight; the inside is not painted.  RoundRect's answer.
bool roundBoxPen(HDC hDC, const RECT& r, int cornerWidth, int cornerHeight, COLORREF colour,
                 int penWidth);

// The engraved look of disabled menu items and buttons over a rectangle.
void drawEmbossed(HDC hDC, const RECT& r);

// Fills a rectangle with a solid brush of the colour made for this one fill.
inline void fillSolid(HDC hDC, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hDC, &r, brush);
  DeleteObject(brush);
}

// Selects a pen into a DC for one drawing call when it is not 0.
class PenScope {
 public:
  PenScope(HDC hDC, HPEN pen) : hDC_(hDC), old_(pen ? SelectObject(hDC, pen) : nullptr) {}
  ~PenScope() {
    if (old_) SelectObject(hDC_, old_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  HDC hDC_;
  HGDIOBJ old_;
};

}  // namespace cz::win
