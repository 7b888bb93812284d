// Colour natives: colour numbers and their parts, the text-mode colour
// strings ("W+/N") turned into colours, and the DC's colours and mode.
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// ColorAttr of a colour string: bits 0-3 the foreground, 4-7 the background
// (blue 1, green 2, red 4, bright or blink 8 in each half).
unsigned colorStrToAttr(std::string_view s) {
  unsigned attr = 0;
  bool background = false;
  auto is = [&](std::size_t i, char c) {
    return i < s.size() && (s[i] == c || s[i] == c - 'A' + 'a');
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned colour = 0;
    if (s[i] == '*') {
      attr |= 128;
    } else if (s[i] == '+') {
      attr |= 8;
    } else if (s[i] == '/') {
      background = true;
    } else if (is(i, 'B')) {
      colour = is(i + 1, 'G') ? (++i, 3) : 1;
    } else if (is(i, 'G')) {
      colour = is(i + 1, 'R') ? (++i, 6) : 2;
    } else if (is(i, 'R')) {
      colour = is(i + 1, 'B') ? (++i, 5) : 4;
    } else if (is(i, 'W')) {
      colour = 7;
    }
    attr |= background ? colour << 4 : colour;
  }
  return attr;
}

// The colour number of one attribute nibble.
COLORREF attrToRgb(unsigned nibble) {
  switch (nibble) {
    case 0: return 0;
    case 7: return RGB(192, 192, 192);
    case 8: return RGB(128, 128, 128);
    default: break;
  }
  BYTE c = nibble & 8 ? 255 : 128;
  return RGB(nibble & 4 ? c : 0, nibble & 2 ? c : 0, nibble & 1 ? c : 0);
}

Item colour(COLORREF c) { return Item(static_cast<std::int64_t>(c)); }

// The byte of a colour number at a shift, as the number is unsigned.
int part(const Item& n, int shift) {
  return int((static_cast<std::uint32_t>(n.nl()) >> shift) & 0xFF);
}

}  // namespace

CZ_FUNCTION(NRGB) { return colour(RGB(f[1].nl() & 0xFF, f[2].nl() & 0xFF, f[3].nl() & 0xFF)); }
CZ_FUNCTION(NRGBRED) { return part(f[1], 0); }
CZ_FUNCTION(NRGBGREEN) { return part(f[1], 8); }
CZ_FUNCTION(NRGBBLUE) { return part(f[1], 16); }

CZ_FUNCTION(NGETFORERGB) { return colour(attrToRgb(colorStrToAttr(f[1].sv()) & 15)); }
CZ_FUNCTION(NGETBACKRGB) { return colour(attrToRgb(colorStrToAttr(f[1].sv()) >> 4 & 15)); }

CZ_FUNCTION(SETTEXTCOLOR) { return colour(SetTextColor(handle<HDC>(f[1]), colourOr(f[2], 0))); }
CZ_FUNCTION(SETBKCOLOR) { return colour(SetBkColor(handle<HDC>(f[1]), colourOr(f[2], 0))); }
CZ_FUNCTION(SETBKMODE) { return SetBkMode(handle<HDC>(f[1]), f[2].ni()); }
CZ_FUNCTION(GETTEXTCOLOR) { return colour(GetTextColor(handle<HDC>(f[1]))); }
CZ_FUNCTION(GETBKCOLOR) { return colour(GetBkColor(handle<HDC>(f[1]))); }
CZ_FUNCTION(GETSYSCOLOR) { return colour(GetSysColor(f[1].ni())); }

CZ_FUNCTION(NCOLORATTR) { return int(colorStrToAttr(f[1].sv())); }

// LIGHTCOLOR(nAmount, nColor): each part moved towards 255 by nAmount / 255.
CZ_FUNCTION(LIGHTCOLOR) {
  int amount = f[1].ni();
  auto lighter = [&](int c) { return BYTE(c + MulDiv(255 - c, amount, 255)); };
  return colour(RGB(lighter(part(f[2], 0)), lighter(part(f[2], 8)), lighter(part(f[2], 16))));
}
