// Mouse cursors: setting the system and built-in cursors (windows show one
// only because their MouseMove sets it), loading and destroying cursors, and
// monochrome cursors made from a bitmap's colours.
#include <algorithm>
#include <vector>

#include "bitmaps.h"
#include "cursor_masks.h"
#include "gdi.h"
#include "resource_module.h"

using namespace cz;
using namespace cz::win;

namespace {

Item setSystem(LPCSTR id) { return handleItem(SetCursor(LoadCursorA(nullptr, id))); }

Item setBuiltIn(BuiltInCursor which) {
  SetCursor(builtInCursor(which));
  return Item();
}

// A cursor name, or a number in its integer-resource form.
HCURSOR loadCursor(HINSTANCE hInst, const Item& name) {
  return name.isNumeric() ? LoadCursorA(hInst, MAKEINTRESOURCEA(name.nl() & 0xFFFF))
                          : LoadCursorA(hInst, name.c_str());
}

// At most 16 colours of a list; with lRange, a colour between the first two
// (both included) is a member too.
class ColourList {
 public:
  ColourList(const Item& list, bool range) : range_(range) {
    for (std::size_t i = 1; list.isArray() && i <= list.len() && colours_.size() < 16; ++i)
      colours_.push_back(COLORREF(list[i].nl()));
  }
  bool has(COLORREF c) const {
    if (range_ && colours_.size() >= 2 && c >= std::min(colours_[0], colours_[1]) &&
        c <= std::max(colours_[0], colours_[1]))
      return true;
    return std::find(colours_.begin(), colours_.end(), c) != colours_.end();
  }

 private:
  bool range_;
  std::vector<COLORREF> colours_;
};

}  // namespace

CZ_FUNCTION(WSETCURSOR) { return handleItem(SetCursor(handle<HCURSOR>(f[1]))); }

CZ_FUNCTION(LOADCURSOR) { return handleItem(loadCursor(handle<HINSTANCE>(f[1]), f[2])); }

CZ_FUNCTION(DESTROYCURSOR) {
  HCURSOR h = handle<HCURSOR>(f[1]);
  untrackResource(reinterpret_cast<HGDIOBJ>(h));
  return DestroyCursor(h) != 0;
}

CZ_FUNCTION(SETRESCURSOR) { return SetCursor(loadCursor(GetResourceModule(), f[1])) != nullptr; }

CZ_FUNCTION(CURSORWAIT) {
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return Item();
}
CZ_FUNCTION(CURSORARROW) { return setSystem(IDC_ARROW); }
CZ_FUNCTION(CURSORIBEAM) { return setSystem(IDC_IBEAM); }
CZ_FUNCTION(CURSORNO) { return setSystem(IDC_NO); }
CZ_FUNCTION(CURSORSIZEWE) { return setSystem(IDC_SIZEWE); }
CZ_FUNCTION(CURSORSIZENS) { return setSystem(IDC_SIZENS); }
CZ_FUNCTION(CURSORSIZE) { return setSystem(IDC_SIZEALL); }

CZ_FUNCTION(GETCURSORHAND) { return handleItem(builtInCursor(BuiltInCursor::Hand)); }
CZ_FUNCTION(GETCURSORSTOP) { return handleItem(builtInCursor(BuiltInCursor::Stop)); }
CZ_FUNCTION(GETCURSORDRAG) { return handleItem(builtInCursor(BuiltInCursor::Drag)); }
CZ_FUNCTION(GETCURSOROPENHAND) { return handleItem(builtInCursor(BuiltInCursor::OpenHand)); }
CZ_FUNCTION(CURSORHAND) { return setBuiltIn(BuiltInCursor::Hand); }
CZ_FUNCTION(CURSORCATCH) { return setBuiltIn(BuiltInCursor::Catch); }
CZ_FUNCTION(CURSORSTOP) { return setBuiltIn(BuiltInCursor::Stop); }
CZ_FUNCTION(CURSORDRAG) { return setBuiltIn(BuiltInCursor::Drag); }

// {nRow, nCol} in screen coordinates.
CZ_FUNCTION(GETCURSORPOS) {
  POINT pt{};
  GetCursorPos(&pt);
  return Item::array({Item(pt.y), Item(pt.x)});
}

CZ_FUNCTION(SETCURSORPOS) {
  SetCursorPos(f[1].ni(), f[2].ni());
  return Item();
}

CZ_FUNCTION(SHOWCURSOR) { return ShowCursor(f[1].log()); }

// CREATEBMPCURSOR(hBitmap, hPalette, nHotRow, nHotCol, lRange, aBlack,
// aWhite, aExtra, aInvert): each pixel of the bitmap becomes black, white,
// inverted or transparent by the first list that holds its colour; the area
// beyond the bitmap is transparent.  Not reported to the tracker.
CZ_FUNCTION(CREATEBMPCURSOR) {
  const bool range = f[5].log();
  const ColourList black(f[6], range), white(f[7], range), invert(f[9], range);
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  if (!bitmapOf(hBmp, bm)) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HGDIOBJ oldBmp = SelectObject(dc, hBmp);
  HPALETTE hPal = handle<HPALETTE>(f[2]);
  HPALETTE oldPal = hPal ? SelectPalette(dc, hPal, TRUE) : nullptr;
  if (hPal) RealizePalette(dc);

  const int cxSystem = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
  const int cx = (cxSystem + 15) / 16 * 16;
  const std::size_t stride = std::size_t(cx) / 8;
  std::vector<unsigned char> andMask(stride * cy, 0), xorMask(stride * cy, 0);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      bool inside = x < bm.bmWidth && y < bm.bmHeight;
      COLORREF c = inside ? GetPixel(dc, x, y) : CLR_INVALID;
      bool isBlack = inside && black.has(c);
      bool isWhite = inside && !isBlack && white.has(c);
      bool isInvert = inside && !isBlack && !isWhite && invert.has(c);
      unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
      std::size_t at = std::size_t(y) * stride + std::size_t(x) / 8;
      if (isWhite || isInvert) xorMask[at] |= bit;
      if (isInvert || !(isBlack || isWhite)) andMask[at] |= bit;
    }
  HCURSOR h = CreateCursor(appInstance(), f[4].ni(), f[3].ni(), cxSystem, cy, andMask.data(),
                           xorMask.data());
  if (hPal) SelectPalette(dc, oldPal, TRUE);
  SelectObject(dc, oldBmp);
  DeleteDC(dc);
  return handleItem(h);
}
