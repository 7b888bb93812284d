// Numeric functions of the run-time library.
#include <cmath>

#include "corvane/sizes.h"
#include "corvane/str_val.h"
#include "arguments.h"

namespace cz {
namespace {

// The integer places of a number's display width.
int integerWidth(const Item& n) {
  int d = n.decimals();
  return d ? n.width() - d - 1 : n.width();
}

// A whole number as an integer item when it fits, else as a double.
Item whole(double d, int width) {
  if (std::fabs(d) < 9.2e18) return Item::integer(std::int64_t(d), width);
  return Item::number(d, width, 0);
}

// MAX and MIN: two numbers, two dates or two logicals.
Item extreme(const Frame& f, bool wantMax, int subCode) {
  const Item& a = f[1];
  const Item& b = f[2];
  bool firstWins;
  if (a.isNumeric() && b.isNumeric())
    firstWins = wantMax ? a.num() >= b.num() : a.num() <= b.num();
  else if (a.isDate() && b.isDate())
    firstWins = wantMax ? a.julian() >= b.julian() : a.julian() <= b.julian();
  else if (a.isLogical() && b.isLogical())
    firstWins = wantMax ? a.log() || !b.log() : !a.log() || b.log();
  else
    return argumentError(f, subCode);
  return firstWins ? a : b;
}

}  // namespace

CZ_FUNCTION(INT) {
  if (!f[1].isNumeric()) return argumentError(f, 1090);
  if (f[1].isInteger()) return f[1];
  return whole(std::trunc(f[1].num()), integerWidth(f[1]));
}

// ROUND(nNumber, nDecimals): half away from zero; a negative nDecimals
// rounds to tens, hundreds, ...
CZ_FUNCTION(ROUND) {
  if (!f[1].isNumeric() || !f[2].isNumeric()) return argumentError(f, 1094);
  // The number of places either side of the point is a size.
  double wanted = f[2].num();
  std::size_t places;
  if (!readSize(Item(std::fabs(wanted)), places)) return argumentError(f, 1094, EG_NUMOVERFLOW);
  int decimals = wanted < 0 ? -int(places) : int(places);
  if (f[1].isInteger() && decimals >= 0) return f[1];
  return Item::number(roundHalfAway(f[1].num(), decimals), 0, decimals > 0 ? decimals : 0);
}

// ABS: a whole number that was not negative keeps its width; any other
// answer has the default width and keeps the decimals.
CZ_FUNCTION(ABS) {
  const Item& n = f[1];
  if (!n.isNumeric()) return argumentError(f, 1089);
  if (n.isInteger()) return n.i64() < 0 ? -n : n;
  return Item::number(std::fabs(n.num()), 0, n.decimals());
}

CZ_FUNCTION(MAX) { return extreme(f, true, 1093); }
CZ_FUNCTION(MIN) { return extreme(f, false, 1092); }

// MOD(nDividend, nDivisor): the remainder with the sign of the divisor.
CZ_FUNCTION(MOD) {
  if (!f[1].isNumeric() || !f[2].isNumeric()) return argumentError(f, 1085);
  double a = f[1].num(), b = f[2].num();
  if (b == 0.0) return argumentError(f, 1341, EG_ZERODIV);
  double r = std::fmod(a, b);
  if (r != 0.0 && ((r < 0) != (b < 0))) r += b;
  return Item(r);
}

CZ_FUNCTION(SQRT) {
  if (!f[1].isNumeric()) return argumentError(f, 1097);
  double d = f[1].num();
  return Item(d > 0 ? std::sqrt(d) : 0.0);
}

// LOG of 0 or less is minus infinity, which STR shows as asterisks.
CZ_FUNCTION(LOG) {
  if (!f[1].isNumeric()) return argumentError(f, 1095);
  double d = f[1].num();
  return Item(d > 0 ? std::log(d) : -HUGE_VAL);
}

CZ_FUNCTION(EXP) {
  if (!f[1].isNumeric()) return argumentError(f, 1096);
  return Item(std::exp(f[1].num()));
}

}  // namespace cz
