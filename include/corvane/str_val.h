// Numbers as text and back: STR, VAL, STRZERO and the rounding they share.
#pragma once

#include <string>
#include <string_view>

#include "corvane/item.h"

namespace cz {

// d rounded half away from zero to `decimals` places, taken at the shortest
// decimal form that reads back as d (so 1.005 rounds to 1.01): "-12.50".
// Not for infinities or NaN.
std::string fixedText(double d, int decimals);
// ROUND: decimals may be negative (ROUND(1250, -2) is 1300).
double roundHalfAway(double d, int decimals);

// The text of n right-aligned in `width` places with `decimals` decimals;
// width asterisks when it does not fit.
std::string formatNumber(const Item& n, int width, int decimals);

// The width and decimals that STR(n) uses: the number's own, or SET DECIMALS
// decimals under SET FIXED.
struct NumberLayout {
  int width;
  int decimals;
};
NumberLayout displayLayout(const Item& n);

// STR(n) without width and decimals.
std::string str(const Item& n);

// VAL: leading blanks (tabs, line ends), a sign, digits and a decimal point,
// up to the first other character.  The width is the length of the whole
// text, the decimals the characters after the point that are digits or
// points; an empty text has the default width.
Item val(std::string_view text);

}  // namespace cz
