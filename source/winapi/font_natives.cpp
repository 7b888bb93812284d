// Font natives: creation from a LogFontArray, font information, the font
// dialog, and text placed by the text rows and columns of a window.
#include <string>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// A LOGFONT from the 14 elements of a LogFontArray.
LOGFONTA logFontOf(const Item& a, bool withEmptyFace) {
  LOGFONTA lf{};
  lf.lfHeight = element(a, 1).nl();
  lf.lfWidth = element(a, 2).nl();
  lf.lfEscapement = element(a, 3).nl();
  lf.lfOrientation = element(a, 4).nl();
  lf.lfWeight = element(a, 5).nl();
  lf.lfItalic = element(a, 6).log();
  lf.lfUnderline = element(a, 7).log();
  lf.lfStrikeOut = element(a, 8).log();
  lf.lfCharSet = BYTE(element(a, 9).nl());
  lf.lfOutPrecision = BYTE(element(a, 10).nl());
  lf.lfClipPrecision = BYTE(element(a, 11).nl());
  lf.lfQuality = BYTE(element(a, 12).nl());
  lf.lfPitchAndFamily = BYTE(element(a, 13).nl());
  std::string face = element(a, 14).str();
  if (!face.empty() || withEmptyFace) face.copy(lf.lfFaceName, sizeof lf.lfFaceName - 1);
  return lf;
}

Item logFontArray(const LOGFONTA& lf) {
  return Item::array({Item(lf.lfHeight), Item(lf.lfWidth), Item(lf.lfEscapement),
                      Item(lf.lfOrientation), Item(lf.lfWeight), Item(lf.lfItalic != 0),
                      Item(lf.lfUnderline != 0), Item(lf.lfStrikeOut != 0), Item(int(lf.lfCharSet)),
                      Item(int(lf.lfOutPrecision)), Item(int(lf.lfClipPrecision)),
                      Item(int(lf.lfQuality)), Item(int(lf.lfPitchAndFamily)),
                      Item(lf.lfFaceName)});
}

// The font dialog does all the work itself.
UINT_PTR CALLBACK fontDialogHook(HWND, UINT, WPARAM, LPARAM) {
  return guardCallback<UINT_PTR>(0, [] { return UINT_PTR(0); });
}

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
  TEXTMETRICA tm{};
  HGDIOBJ old = font ? SelectObject(hDC, font) : nullptr;
  GetTextMetricsA(hDC, &tm);
  if (old) SelectObject(hDC, old);
  return tm;
}

}  // namespace

CZ_FUNCTION(CREATEFONT) {
  LOGFONTA lf = logFontOf(f[1], true);
  HFONT h = CreateFontIndirectA(&lf);
  trackResource(h, "FONT");
  return handleItem(h);
}

// {nHeight, nAveCharWidth, lBold, cFaceName} of a font, measured on the
// active window's DC (the screen's when none is active).
CZ_FUNCTION(GETFONTINFO) {
  HWND hWnd = GetActiveWindow();
  HDC hDC = GetDC(hWnd);
  HGDIOBJ old = SelectObject(hDC, handle<HFONT>(f[1]));
  TEXTMETRICA tm{};
  GetTextMetricsA(hDC, &tm);
  char face[80] = {};
  GetTextFaceA(hDC, sizeof face, face);
  SelectObject(hDC, old);
  ReleaseDC(hWnd, hDC);
  return Item::array(
      {Item(tm.tmHeight), Item(tm.tmAveCharWidth), Item(tm.tmWeight == 700), Item(face)});
}

// The font dialog: the chosen font's LogFontArray, or 14 NILs on cancel.
CZ_NATIVE_ENTERS_WINDOWS(CHOOSEFONT) {
  bool initial = f[1].isArray();
  bool withColour = f.pcount() >= 2;
  LOGFONTA lf = initial ? logFontOf(f[1], false) : LOGFONTA{};
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = GetActiveWindow();
  cf.lpLogFont = &lf;
  cf.rgbColors = withColour ? colourOr(f[2], 0) : 0;
  HDC printer = handle<HDC>(f[3]);
  cf.Flags = CF_SCREENFONTS | CF_ENABLEHOOK | (withColour ? CF_EFFECTS : 0) |
             (initial ? CF_INITTOLOGFONTSTRUCT : 0) | (printer ? CF_PRINTERFONTS : 0);
  cf.hDC = printer;
  cf.lpfnHook = fontDialogHook;
  if (f[4].nl() != 0) cf.Flags = static_cast<DWORD>(f[4].nl());
  if (!ChooseFontA(&cf)) return Item::array(14);
  if (f.pcount() == 2) f.store(2, Item(static_cast<std::int64_t>(cf.rgbColors)));
  return logFontArray(lf);
}

CZ_FUNCTION(NWNDCHRHEIGHT) {
  HWND hWnd = handle(f[1]);
  DrawingDC hDC(hWnd, nullptr);
  return metricsOf(hDC, handle<HFONT>(f[2])).tmHeight;
}

CZ_FUNCTION(GETTEXTALIGN) { return int(GetTextAlign(handle<HDC>(f[1]))); }

// WSAY(hWnd, hDC, nRow, nCol, cText, nClrFore, nClrBack, hFont, lPixel,
// lTransparent, nAlign): rows and columns are cells of the DC's font.
CZ_FUNCTION(WSAY) {
  DrawingDC hDC(handle(f[1]), handle<HDC>(f[2]));
  TEXTMETRICA tm = metricsOf(hDC);
  SetTextColor(hDC, colourOr(f[6], 0));
  SetBkColor(hDC, colourOr(f[7], 0xFFFFFF));
  SetBkMode(hDC, f[10].log() ? TRANSPARENT : OPAQUE);
  HFONT font = handle<HFONT>(f[8]);
  HGDIOBJ oldFont = font ? SelectObject(hDC, font) : nullptr;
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
  if (oldFont) SelectObject(hDC, oldFont);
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
