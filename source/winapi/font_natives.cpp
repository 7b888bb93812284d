// Font natives: creation from a LogFontArray, font information, the font
// dialog, font resources and the faces a DC offers.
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

namespace {

// The two passes of GETFONTNAMES: the first counts the faces, the second
// stores each one at its index and ignores any beyond the count.
struct FaceNames {
  std::size_t counted = 0, stored = 0;
  Item names;
};

int CALLBACK countFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) {
  ++reinterpret_cast<FaceNames*>(p)->counted;
  return 1;
}

int CALLBACK storeFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) {
  return guardCallback<int>(0, [&] {
    auto* faces = reinterpret_cast<FaceNames*>(p);
    if (faces->stored >= faces->counted) return 0;
    faces->names[++faces->stored] = Item(lf->lfFaceName);
    return 1;
  });
}

}  // namespace

// ADDFONTRESOURCE(cFile) -> the number of fonts added.  Win32 reads the
// argument only as a file name, so a number (a 16-bit resource id) adds
// nothing instead of being read as an address.
CZ_FUNCTION(ADDFONTRESOURCE) { return f[1].isString() ? AddFontResourceA(f[1].c_str()) : 0; }

CZ_FUNCTION(REMOVEFONTRESOURCE) {
  return f[1].isString() && RemoveFontResourceA(f[1].c_str()) != 0;
}

// GETFONTNAMES(hDC) -> the face names of every font the DC offers.
CZ_FUNCTION(GETFONTNAMES) {
  HDC hDC = handle<HDC>(f[1]);
  FaceNames faces;
  EnumFontsA(hDC, nullptr, countFace, reinterpret_cast<LPARAM>(&faces));
  faces.names = Item::array(faces.counted);
  EnumFontsA(hDC, nullptr, storeFace, reinterpret_cast<LPARAM>(&faces));
  return faces.names;
}
