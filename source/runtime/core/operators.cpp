// Operators on items, with the run time's rules for numbers, strings and
// dates.  A mismatch raises an argument error whose substitute value becomes
// the result; an object on the left is sent its operator message.
#include <cmath>
#include <cstring>

#include "corvane/classes.h"
#include "corvane/errors.h"
#include "corvane/settings.h"

namespace cz {
namespace {

// The operands go into the error's arguments in the order given, so callers pass them as the
// expression had them.
Item operandError(int genCode, int subCode, const char* op, std::initializer_list<Item> operands) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = op;
  e.args = Item::array(operands);
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

Item argumentError(int subCode, const char* op, const Item& a, const Item& b) {
  return operandError(EG_ARG, subCode, op, {a, b});
}

// The operator method of an object on the left, if it has one.
bool operatorCall(const Item& a, Operator op, const Item* b, Item& result) {
  Class* cls = a.classOf();
  // A false answer leaves `result` untouched and sends the caller on to the built-in rules.
  if (!cls) return false;
  Symbol& sym = operatorSymbol(op);
  if (!cls->find(sym)) return false;
  Item arg = b ? *b : Item();
  // A unary operator sends its message with no arguments; `arg` is then just a placeholder.
  result = sendv(a, sym, &arg, b ? 1 : 0);
  return true;
}

// Width 0 leaves the display width to be worked out from the value.
Item fromDouble(double d, int decimals) { return Item::number(d, 0, decimals); }

// A date moved by a number of days; a day beyond what a date holds raises
// the numeric overflow error.
Item movedDate(const Item& date, const Item& days, bool forward, int subCode, const char* op,
               std::initializer_list<Item> operands) {
  // Added in 64 bits with an overflow check, because the number of days may itself be near the
  // 64-bit limit.
  std::int64_t moved;
  bool overflow = forward ? __builtin_add_overflow(std::int64_t(date.julian()), days.i64(), &moved)
                          : __builtin_sub_overflow(std::int64_t(date.julian()), days.i64(), &moved);
  // The sum may fit 64 bits and still not a date: day 2147483647 plus 1 is refused here.
  if (overflow || moved < INT32_MIN || moved > INT32_MAX)
    return operandError(EG_NUMOVERFLOW, subCode, op, operands);
  return Item::date(std::int32_t(moved));
}

// Integers count as 0 decimals, so adding values with 1 and 2 decimals shows 2.
int maxDecimals(const Item& a, const Item& b) {
  return a.decimals() > b.decimals() ? a.decimals() : b.decimals();
}

}  // namespace

// Compares strings as `=` does (and `==` with exact set): with SET EXACT OFF
// the right operand need only be a prefix of the left one.
int compareStrings(std::string_view a, std::string_view b, bool exact) {
  std::size_t la = a.size(), lb = b.size();
  // SET EXACT matters only to `=`; for `==` blanks count and nothing is trimmed.
  bool setExact = settings().exact && !exact;
  // Only the longer side loses blanks, and no further than the other's length: "ab  " against "ab"
  // becomes 2 against 2, while "ab " against "ab" and a third letter keeps that letter.
  if (setExact) {
    while (la > lb && a[la - 1] == ' ') --la;
    while (lb > la && b[lb - 1] == ' ') --lb;
  }
  std::size_t n = la < lb ? la : lb;
  if (n) {
    // Compares bytes as unsigned values, so a character above 127 sorts after the ASCII letters.
    int r = std::memcmp(a.data(), b.data(), n);
    if (r) return r < 0 ? -1 : 1;
    // The common part is equal, so length decides. With SET EXACT OFF "abc" = "ab" gives 0, but
    // "ab" = "abc" gives -1 because the right side is longer.
    if (exact || setExact || lb > n) return la < lb ? -1 : (la > lb ? 1 : 0);
    return 0;
  }
  if (la == lb) return 0;
  if (exact || setExact) return la < lb ? -1 : 1;
  // With SET EXACT OFF an empty right operand matches any left one, while an empty left operand
  // sorts before a non-empty right one.
  return lb == 0 ? 0 : -1;
}

Item detail::add(const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  Item r;
  // The object's own method comes before the built-in rules, so a class can give the operator a
  // meaning for any right operand.
  if (operatorCall(a, Operator::Plus, &b, r)) return r;
  if (a.isInteger() && b.isInteger()) {
    std::int64_t s;
    // A sum that does not fit 64 bits is redone as a double with no decimals instead of wrapping:
    // INT64_MAX + 1 gives about 9.22e18.
    if (!__builtin_add_overflow(a.i64(), b.i64(), &s)) return s;
    return fromDouble(a.num() + b.num(), 0);
  }
  if (a.isNumeric() && b.isNumeric()) return fromDouble(a.num() + b.num(), maxDecimals(a, b));
  if (a.isString() && b.isString()) return a.str() + b.str();
  if (a.isDate() && b.isNumeric()) return movedDate(a, b, true, 1081, "+", {a, b});
  // The date goes first for the move, but the error still lists the operands as they were written.
  if (a.isNumeric() && b.isDate()) return movedDate(b, a, true, 1081, "+", {a, b});
  return argumentError(1081, "+", a, b);
}

Item detail::subtract(const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  Item r;
  if (operatorCall(a, Operator::Minus, &b, r)) return r;
  if (a.isInteger() && b.isInteger()) {
    std::int64_t s;
    if (!__builtin_sub_overflow(a.i64(), b.i64(), &s)) return s;
    return fromDouble(a.num() - b.num(), 0);
  }
  if (a.isNumeric() && b.isNumeric()) return fromDouble(a.num() - b.num(), maxDecimals(a, b));
  if (a.isString() && b.isString()) {
    // The trailing blanks of the left operand move to the end.
    std::string_view left = a.sv();
    std::size_t keep = left.find_last_not_of(' ');
    // A left operand of blanks alone keeps nothing, and all its blanks go to the end.
    keep = keep == std::string_view::npos ? 0 : keep + 1;
    // "ab  " - "c" keeps 2 characters and gives "abc  "; the length is always the sum of both
    // lengths.
    return std::string(left.substr(0, keep)) + b.str() + std::string(left.size() - keep, ' ');
  }
  // The days between two dates, widened first because the difference of two 32-bit values may need
  // 33 bits.
  if (a.isDate() && b.isDate()) return std::int64_t(a.julian()) - b.julian();
  // Only a date on the left can be moved back; a number minus a date ends in the argument error.
  if (a.isDate() && b.isNumeric()) return movedDate(a, b, false, 1082, "-", {a, b});
  return argumentError(1082, "-", a, b);
}

Item detail::multiply(const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  Item r;
  if (operatorCall(a, Operator::Mult, &b, r)) return r;
  if (a.isInteger() && b.isInteger()) {
    std::int64_t p;
    if (!__builtin_mul_overflow(a.i64(), b.i64(), &p)) return p;
    return fromDouble(a.num() * b.num(), 0);
  }
  // Decimals add up as in written multiplication: 1 and 2 decimals give 3, so 1.5 * 2.25 shows
  // 3.375.
  if (a.isNumeric() && b.isNumeric())
    return fromDouble(a.num() * b.num(), a.decimals() + b.decimals());
  return argumentError(1083, "*", a, b);
}

Item operator/(const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  Item r;
  if (operatorCall(a, Operator::Divide, &b, r)) return r;
  if (!a.isNumeric() || !b.isNumeric()) return argumentError(1084, "/", a, b);
  if (b.num() == 0.0) return operandError(EG_ZERODIV, 1340, "/", {a, b});
  // Even two integers divide as doubles: 10 / 4 is 2.5. The constructor gives the result the
  // decimals of the current setting.
  return Item(a.num() / b.num());
}

Item operator%(const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  Item r;
  if (operatorCall(a, Operator::Mod, &b, r)) return r;
  if (!a.isNumeric() || !b.isNumeric()) return argumentError(1085, "%", a, b);
  // Must come before the integer branch, where a zero divisor would be undefined behaviour in C++.
  if (b.num() == 0.0) return operandError(EG_ZERODIV, 1341, "%", {a, b});
  if (a.isInteger() && b.isInteger()) {
    if (b.i64() == -1) return 0;  // INT64_MIN % -1 overflows in C++
    // The sign follows the left operand, so -7 % 3 is -1; fmod below behaves the same way.
    return a.i64() % b.i64();
  }
  return fromDouble(std::fmod(a.num(), b.num()), maxDecimals(a, b));
}

// Unlike the binary operators it sends no message, so an object ends in the argument error.
Item operator-(const Item& x) {
  const Item& a = x.deref();
  if (a.isInteger()) {
    // The smallest 64-bit integer has no positive counterpart, so it is negated as a double.
    if (a.i64() == INT64_MIN) return fromDouble(-a.num(), 0);
    return Item::integer(-a.i64(), 0);  // a negated number has the default width
  }
  if (a.isDouble()) return Item::number(-a.num(), 0, a.decimals());
  return operandError(EG_ARG, 1080, "-", {a});
}

Item operator!(const Item& x) {
  const Item& a = x.deref();
  Item r;
  if (operatorCall(a, Operator::Not, nullptr, r)) return r;
  if (a.isLogical()) return !a.log();
  return operandError(EG_ARG, 1077, ".NOT.", {a});
}

namespace {

enum class Cmp { Eq, Exact, Ne, Lt, Le, Gt, Ge };

// What compare() needs to know of an operator: its spelling and sub code for the error, and the
// message for an object on the left.
struct CmpInfo {
  const char* op;
  int subCode;
  Operator method;
};

CmpInfo info(Cmp c) {
  switch (c) {
    case Cmp::Eq: return {"=", 1071, Operator::Equal};
    case Cmp::Exact: return {"==", 1070, Operator::ExactEqual};
    case Cmp::Ne: return {"<>", 1072, Operator::NotEqual};
    case Cmp::Lt: return {"<", 1073, Operator::Less};
    case Cmp::Le: return {"<=", 1074, Operator::LessEqual};
    case Cmp::Gt: return {">", 1075, Operator::Greater};
    case Cmp::Ge: return {">=", 1076, Operator::GreaterEqual};
  }
  return {"=", 1071, Operator::Equal};
}

// These comparisons also take NIL and pointers, which have no order.
bool isEquality(Cmp c) { return c == Cmp::Eq || c == Cmp::Exact || c == Cmp::Ne; }

// Turns a three-way result (negative, 0, positive) into the operator's answer: order -1 is true
// for `<`, `<=` and `<>`.
Item verdict(Cmp c, int order) {
  switch (c) {
    case Cmp::Eq:
    case Cmp::Exact: return order == 0;
    case Cmp::Ne: return order != 0;
    case Cmp::Lt: return order < 0;
    case Cmp::Le: return order <= 0;
    case Cmp::Gt: return order > 0;
    case Cmp::Ge: return order >= 0;
  }
  return false;
}

template <class T>
int order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Tries the object's method, then the first pair of types that fits; a pair without a rule falls
// out of the chain to the argument error.
Item compare(Cmp c, const Item& x, const Item& y) {
  const Item& a = x.deref();
  const Item& b = y.deref();
  CmpInfo ci = info(c);
  Item r;
  if (operatorCall(a, ci.method, &b, r)) return r;
  if (a.isNil() || b.isNil()) {
    // NIL equals only NIL: NIL = 5 is false, with no error. For `<` and the like the test fails
    // and control goes on to the error.
    if (isEquality(c)) return verdict(c, a.isNil() && b.isNil() ? 0 : 1);
  } else if (a.isInteger() && b.isInteger()) {
    return verdict(c, order(a.i64(), b.i64()));
  } else if (a.isNumeric() && b.isNumeric()) {
    return verdict(c, order(a.num(), b.num()));
  } else if (a.isString() && b.isString()) {
    return verdict(c, compareStrings(a.sv(), b.sv(), c == Cmp::Exact));
  } else if (a.isDate() && b.isDate()) {
    return verdict(c, order(a.julian(), b.julian()));
  } else if (a.isLogical() && b.isLogical()) {
    return verdict(c, order(int(a.log()), int(b.log())));
  } else if (a.isPointer() && b.isPointer() && isEquality(c)) {
    return verdict(c, a.ptr() == b.ptr() ? 0 : 1);
  } else if (c == Cmp::Exact && a.type() == b.type() && a.container()) {
    // `==` on two containers of one type asks whether they are the same one; `=` on them is an
    // argument error.
    return a.sameAs(b);
  }
  return argumentError(ci.subCode, ci.op, a, b);
}

}  // namespace

Item isEqual(const Item& a, const Item& b) { return compare(Cmp::Eq, a, b); }
Item isExactly(const Item& a, const Item& b) { return compare(Cmp::Exact, a, b); }
Item notEqual(const Item& a, const Item& b) { return compare(Cmp::Ne, a, b); }
Item operator<(const Item& a, const Item& b) { return compare(Cmp::Lt, a, b); }
Item operator<=(const Item& a, const Item& b) { return compare(Cmp::Le, a, b); }
Item operator>(const Item& a, const Item& b) { return compare(Cmp::Gt, a, b); }
Item operator>=(const Item& a, const Item& b) { return compare(Cmp::Ge, a, b); }

// The left operand is the text looked for, so it is also the one whose class may supply the
// operator.
Item contains(const Item& x, const Item& y) {
  const Item& needle = x.deref();
  const Item& hay = y.deref();
  Item r;
  if (operatorCall(needle, Operator::InString, &hay, r)) return r;
  if (!needle.isString() || !hay.isString()) return operandError(EG_ARG, 1109, "$", {needle, hay});
  // find() would report an empty string at position 0, which would make the answer true.
  if (needle.len() == 0) return false;
  return hay.sv().find(needle.sv()) != std::string_view::npos;
}

}  // namespace cz
