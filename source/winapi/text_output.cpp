// Text output natives: text at a position, in a rectangle or formatted, the
// text alignment and justification, text placed by the text rows and columns
// of a window, and the filled, centred cell of the message bar.
#include <string>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// A DC to draw on: the one given, else the window's own, released at the end.
class DrawingDC {
 public:
  DrawingDC(HWND hWnd, HDC given) : hWnd_(hWnd), own_(!given), hDC_(given ? given : GetDC(hWnd)) {}
  ~DrawingDC() {
    if (own_) ReleaseDC(hWnd_, hDC_);
  }
  DrawingDC(const DrawingDC&) = delete;
  DrawingDC& operator=(const DrawingDC&) = delete;
  operator HDC() const { return hDC_; }

 private:
  HWND hWnd_;
  bool own_;
  HDC hDC_;
};

// The text metrics of the font a DC has, optionally with another font.
TEXTMETRICA metricsOf(HDC hDC, HFONT font = nullptr) {
  SelectionScope selected(hDC, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(hDC, &tm);
  return tm;
}

// The rectangle argument of DRAWTEXT and DRAWTEXTEX: top 0, left 0, bottom
// 14, right 0 when none is given.
RECT drawTextRect(const Item& aRect) { return aRect.isArray() ? rectOf(aRect) : RECT{0, 0, 0, 14}; }

UINT drawTextFormat(const Item& nFormat) {
  return nFormat.isNumeric() ? static_cast<UINT>(nFormat.nl()) : DT_SINGLELINE | DT_NOCLIP;
}

}  // namespace

// TEXTOUT(hDC, nRow, nCol, cText)
CZ_FUNCTION(TEXTOUT) {
  std::string_view text = f[4].sv();
  return TextOutA(handle<HDC>(f[1]), f[3].ni(), f[2].ni(), text.data(), int(text.size())) != 0;
}

// EXTTEXTOUT(hDC, nRow, nCol, aRect, cText, [nOptions = ETO_CLIPPED + ETO_OPAQUE])
CZ_FUNCTION(EXTTEXTOUT) {
  RECT rc = rectOf(f[4]);
  std::string_view text = f[5].sv();
  UINT options = f[6].isNumeric() ? static_cast<UINT>(f[6].nl()) : ETO_CLIPPED | ETO_OPAQUE;
  return ExtTextOutA(handle<HDC>(f[1]), f[3].ni(), f[2].ni(), options, &rc, text.data(),
                     UINT(text.size()), nullptr) != 0;
}

// DRAWTEXT(hDC, cText, [aRect], [nFormat]) -> the text's height; the text
// ends at its first zero byte.
CZ_FUNCTION(DRAWTEXT) {
  if (f.pcount() < 2) return 0;
  RECT rc = drawTextRect(f[3]);
  return DrawTextA(handle<HDC>(f[1]), f[2].c_str(), -1, &rc, drawTextFormat(f[4]));
}

// DRAWTEXTEX: as DRAWTEXT, on a copy with room for what DT_MODIFYSTRING adds.
CZ_FUNCTION(DRAWTEXTEX) {
  if (f.pcount() < 2) return 0;
  RECT rc = drawTextRect(f[3]);
  std::string copy = f[2].str();
  int length = int(copy.size());
  copy.resize(copy.size() + 5, '\0');
  return DrawTextExA(handle<HDC>(f[1]), copy.data(), length, &rc, drawTextFormat(f[4]), nullptr);
}

CZ_FUNCTION(SETTEXTALIGN) {
  return int(SetTextAlign(handle<HDC>(f[1]), static_cast<UINT>(f[2].nl())));
}

CZ_FUNCTION(GETTEXTALIGN) { return int(GetTextAlign(handle<HDC>(f[1]))); }

CZ_FUNCTION(SETTEXTJUSTIFICATION) {
  return SetTextJustification(handle<HDC>(f[1]), f[2].ni(), f[3].ni()) != 0;
}

// DRAWMSGITEM(hDC, cText, aRect, [nClrText], [nClrBack], [hFont]): the
// rectangle filled with the background colour, the text centred at its top.
// The colours stay set.
CZ_FUNCTION(DRAWMSGITEM) {
  HDC hDC = handle<HDC>(f[1]);
  SelectionScope font(hDC, handle<HFONT>(f[6]));
  SetTextColor(hDC, colourOr(f[4], 0));
  SetBkColor(hDC, colourOr(f[5], RGB(192, 192, 192)));
  RECT rc = rectOf(f[3]);
  ExtTextOutA(hDC, rc.left, rc.top, ETO_OPAQUE, &rc, "", 0, nullptr);
  std::string_view text = f[2].sv();
  DrawTextA(hDC, text.data(), int(text.size()), &rc, DT_CENTER);
  return Item();
}

CZ_FUNCTION(NWNDCHRHEIGHT) {
  HWND hWnd = handle(f[1]);
  DrawingDC hDC(hWnd, nullptr);
  return metricsOf(hDC, handle<HFONT>(f[2])).tmHeight;
}

// WSAY(hWnd, hDC, nRow, nCol, cText, nClrFore, nClrBack, hFont, lPixel,
// lTransparent, nAlign): rows and columns are cells of the DC's font.
CZ_FUNCTION(WSAY) {
  DrawingDC hDC(handle(f[1]), handle<HDC>(f[2]));
  TEXTMETRICA tm = metricsOf(hDC);
  SetTextColor(hDC, colourOr(f[6], 0));
  SetBkColor(hDC, colourOr(f[7], 0xFFFFFF));
  SetBkMode(hDC, f[10].log() ? TRANSPARENT : OPAQUE);
  SelectionScope font(hDC, handle<HFONT>(f[8]));
  UINT align = static_cast<UINT>(f[11].nl());
  UINT oldAlign = align ? SetTextAlign(hDC, align) : 0;
  int x = f[4].ni(), y = f[3].ni();
  if (!f[9].log()) {
    y *= tm.tmHeight;
    x *= tm.tmAveCharWidth;
  }
  const char* text = f[5].c_str();
  TextOutA(hDC, x, y, text, int(std::char_traits<char>::length(text)));
  if (align) SetTextAlign(hDC, oldAlign);
  return Item();
}

// WSAYRECT(hWnd, hDC, nRow, nCol, cText, nClrFore, nClrBack, nWidth): the
// text in an opaque cell one row high and nWidth pixels wide.
CZ_FUNCTION(WSAYRECT) {
  DrawingDC hDC(handle(f[1]), handle<HDC>(f[2]));
  TEXTMETRICA tm = metricsOf(hDC);
  SetTextColor(hDC, colourOr(f[6], 0));
  SetBkColor(hDC, colourOr(f[7], 0xFFFFFF));
  int row = f[3].nl() & 0xFFFF, col = f[4].nl() & 0xFFFF, width = f[8].nl() & 0xFFFF;
  RECT rc{col * tm.tmAveCharWidth, row * tm.tmHeight, 0, (row + 1) * tm.tmHeight};
  rc.right = rc.left + width;
  std::string_view text = f[5].sv();
  ExtTextOutA(hDC, rc.left, rc.top, ETO_OPAQUE, &rc, text.data(), UINT(text.size()), nullptr);
  return Item();
}
