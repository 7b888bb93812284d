// Numbers as text and back: STR, VAL, STRZERO.
#include "corvane/str_val.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "corvane/settings.h"
#include "corvane/sizes.h"
#include "arguments.h"

namespace cz {
namespace {

// |value| = 0.digits x 10^point; digits has no leading zero (empty for 0).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The shortest decimal form that reads back as d.
Decimal decompose(double d) {
  Decimal x;
  x.negative = std::signbit(d);
  if (d == 0.0) return x;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  std::string_view text(buf, std::size_t(res.ptr - buf));  // "1.2345e+03"
  std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') x.digits += c;
  x.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return x;
}

// x rounded half away from zero to `decimals` places after the point.
Decimal roundAt(Decimal x, int decimals) {
  long keep = long(x.point) + decimals;
  if (keep < 0) return {x.negative, "", x.point};
  bool up = keep < long(x.digits.size()) && x.digits[std::size_t(keep)] >= '5';
  x.digits.resize(std::size_t(keep), '0');
  if (up) {
    std::size_t i = x.digits.size();
    while (i > 0 && x.digits[i - 1] == '9') x.digits[--i] = '0';
    if (i == 0) {
      x.digits.insert(x.digits.begin(), '1');
      ++x.point;
    } else {
      ++x.digits[i - 1];
    }
  }
  return x;
}

bool isZero(const Decimal& x) { return x.digits.find_first_not_of('0') == std::string::npos; }

}  // namespace

std::string fixedText(double d, int decimals) {
  if (decimals < 0) decimals = 0;
  Decimal x = roundAt(decompose(d), decimals);
  // Digits of the integer part and of the fraction, padded with zeros.
  std::string intPart, fraction;
  long intDigits = long(x.digits.size()) - decimals;
  if (intDigits > 0) {
    intPart = x.digits.substr(0, std::size_t(intDigits));
    fraction = x.digits.substr(std::size_t(intDigits));
  } else {
    intPart = "0";
    fraction = std::string(std::size_t(-intDigits), '0') + x.digits;
  }
  std::string text = x.negative && !isZero(x) ? "-" : "";
  text += intPart;
  if (decimals > 0) text += "." + fraction;
  return text;
}

double roundHalfAway(double d, int decimals) {
  if (!std::isfinite(d) || d == 0.0) return d;
  Decimal x = decompose(d);
  if (long(x.point) + decimals >= long(x.digits.size())) return d;  // no digit to drop
  x = roundAt(x, decimals);
  if (isZero(x)) return 0.0;
  std::string text = (x.negative ? "-0." : "0.") + x.digits + "e" + std::to_string(x.point);
  return std::strtod(text.c_str(), nullptr);
}

std::string formatNumber(const Item& n, int width, int decimals) {
  if (width < 0) width = 0;
  std::string text;
  if (n.isInteger()) {
    text = std::to_string(n.i64());
    if (decimals > 0) text += "." + std::string(std::size_t(decimals), '0');
  } else {
    double d = n.num();
    if (!std::isfinite(d)) return std::string(std::size_t(width), '*');
    text = fixedText(d, decimals);
  }
  if (text.size() > std::size_t(width)) return std::string(std::size_t(width), '*');
  return std::string(std::size_t(width) - text.size(), ' ') + text;
}

NumberLayout displayLayout(const Item& n) {
  NumberLayout l{n.width(), n.decimals()};
  if (settings().fixed) {
    int integer = l.decimals ? l.width - l.decimals - 1 : l.width;
    l.decimals = settings().decimals;
    l.width = l.decimals ? integer + 1 + l.decimals : integer;
  }
  return l;
}

std::string str(const Item& n) {
  NumberLayout l = displayLayout(n);
  return formatNumber(n, l.width, l.decimals);
}

Item val(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  std::size_t numberStart = i;
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digitsStart = i, end = i;
  while (i < n && text[i] >= '0' && text[i] <= '9') end = ++i;
  bool point = false;
  if (i < n && text[i] == '.') {
    point = true;
    end = ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') end = ++i;
  }
  bool anyDigit = end > digitsStart && !(point && end == digitsStart + 1);
  // The width is the length of the text; the decimals are the digits after
  // the point, and any points among them, as Clipper counts them: VAL(" 13.1.9")
  // reads 13.1 and shows as " 13.100".
  int width = int(std::min<std::size_t>(n, 255));
  if (!anyDigit) return Item::integer(0, width);
  std::string number(text.substr(numberStart, end - numberStart));
  if (!point) {
    std::int64_t v = 0;
    std::string_view digits(number);
    bool minus = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+') digits.remove_prefix(1);
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec == std::errc()) return Item::integer(minus ? -v : v, width);
  }
  int decimals = 0;
  if (point)
    for (std::size_t d = text.find('.', numberStart) + 1;
         d < n && ((text[d] >= '0' && text[d] <= '9') || text[d] == '.'); ++d)
      ++decimals;
  // The integer places leave room for the decimals, and at least for the
  // integer part itself (".5" shows as "0.5").
  double d = std::strtod(number.c_str(), nullptr);
  int integer = int(fixedText(std::fabs(std::trunc(d)), 0).size()) + (d < 0 ? 1 : 0);
  integer = std::max(decimals ? width - decimals - 1 : width, integer);
  return Item::number(d, decimals ? integer + 1 + decimals : integer, decimals);
}

namespace {

enum class StrArguments { Valid, NotNumbers, TooLarge };

// The text of STR(nNumber, [nWidth], [nDecimals]): an explicit width without
// decimals shows none; a width below 1 is the default 10.
StrArguments strArguments(const Frame& f, std::string& text) {
  for (int n = 1; n <= std::min(f.pcount(), 3); ++n)
    if (!f[n].isNumeric()) return StrArguments::NotNumbers;
  if (f.pcount() == 0) return StrArguments::NotNumbers;
  if (f.pcount() < 2) {
    text = str(f[1]);
  } else {
    std::size_t width, decimals;
    if (!readSize(f[2], width) || !readSize(f[3], decimals)) return StrArguments::TooLarge;
    text = formatNumber(f[1], width ? int(width) : 10, int(decimals));
  }
  return StrArguments::Valid;
}

Item strError(const Frame& f, StrArguments a, int subCode) {
  return argumentError(f, subCode, a == StrArguments::TooLarge ? EG_STROVERFLOW : EG_ARG);
}

}  // namespace

CZ_FUNCTION(STR) {
  std::string text;
  if (StrArguments a = strArguments(f, text); a != StrArguments::Valid) return strError(f, a, 1099);
  return text;
}

CZ_FUNCTION(VAL) {
  if (!f[1].isString()) return argumentError(f, 1098);
  return val(f[1].sv());
}

// STRZERO: STR with the leading blanks as zeros and the sign in front.
CZ_FUNCTION(STRZERO) {
  std::string text;
  if (StrArguments a = strArguments(f, text); a != StrArguments::Valid) return strError(f, a, 9999);
  std::size_t digits = text.find_first_not_of(' ');
  if (digits == std::string::npos || text[digits] == '*') return text;
  bool minus = text[digits] == '-';
  std::size_t zeros = minus ? digits + 1 : digits;
  for (std::size_t i = 0; i < zeros; ++i) text[i] = '0';
  if (minus) text[0] = '-';
  return text;
}

}  // namespace cz
