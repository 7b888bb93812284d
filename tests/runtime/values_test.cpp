/*
 * Exercises the runtime's value type from sharing and cloning through readers, operators and
 * comparisons to raised errors, by-reference calls and code blocks. Operator checks run from local
 * case tables whose lambdas put off evaluation until the loop has set its trace and, where errors
 * are expected, an ErrorCapture. A capture collects the errors raised in its scope, so its count
 * shows whether an operation failed once or not at all. Two tests change settings() and put the
 * values back by hand, because the other tables rely on two decimals and on comparison without
 * exact mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;
using cz::test::ErrorCapture;

namespace {

// Writes its first parameter and appends to an array given second.
CZ_FUNCTION(TEST_STOREPARAMS) {
  // Parameters count from 1. All three statements also run when the caller passes a single
  // argument, as the by-value call further down does, which is why the second one tests for an
  // array first.
  f.store(1, "changed");
  if (f[2].isArray()) f[2].push(42);
  f.store(3, 7.5);
  return f.isByRef(1);
}

TEST(Values, StringsAreValuesAndArraysAreShared) {
  Item s = "abc";
  Item t = s;
  // The sum is a new string bound to t alone, so s keeps its three characters.
  t = t + "d";
  EXPECT_EQ(s.str(), "abc");
  EXPECT_EQ(t.str(), "abcd");

  Item a = Item::array({1, 2});
  Item b = a;
  // Elements count from 1. The write goes through b and is read back through a, because the
  // assignment above copied the handle and not the elements.
  b[1] = 99;
  EXPECT_EQ(a[1].i64(), 99);
  EXPECT_TRUE(a.sameAs(b));

  Item c = clone(a);
  c[1] = 5;
  EXPECT_EQ(a[1].i64(), 99);
  EXPECT_FALSE(a.sameAs(c));
}

TEST(Values, EraseClosesTheGapInEveryHandle) {
  Item a = Item::array({1, 2, 3});
  Item b = a;
  // Removing the middle of {1, 2, 3} moves the 3 down to index 2 and shortens the array for both
  // handles.
  b.erase(2);
  ASSERT_EQ(a.len(), 2u);
  EXPECT_EQ(a[1].i64(), 1);
  EXPECT_EQ(a[2].i64(), 3);
  // With two elements left the valid positions are 1 and 2, so 0 and 3 are the nearest misses on
  // either side.
  for (std::size_t outside : {0u, 3u, 99u}) a.erase(outside);
  EXPECT_EQ(a.len(), 2u);
  a.erase(1);
  a.erase(1);
  EXPECT_EQ(a.len(), 0u);
  a.erase(1);
  Item text = "abc";
  text.erase(1);  // not an array: nothing happens
  EXPECT_EQ(text.str(), "abc");
}

TEST(Values, CloneKeepsSharedAndCyclicStructure) {
  Item inner = Item::array({1});
  Item outer = Item::array({inner, inner});
  outer.push(outer);  // refers to itself
  Item copy = clone(outer);
  // Both slots held the same inner array, so the clone must hold one new array twice. Copying slot
  // by slot would give two separate arrays.
  EXPECT_TRUE(copy[1].sameAs(copy[2]));
  EXPECT_FALSE(copy[1].sameAs(inner));
  // The self-reference must lead to the copy and not back to outer. A clone that did not remember
  // the arrays already visited would never finish here.
  EXPECT_TRUE(copy[3].sameAs(copy));
  outer.resize(0);  // break the cycles so nothing outlives the test
  copy.resize(0);
}

TEST(Values, StringsHoldZeroBytes) {
  // The explicit length matters: built from a plain character pointer, the text would end at the
  // zero byte and have length 1.
  Item s(std::string_view("a\0b", 3));
  Item t = s + Item(std::string_view("\0", 1));
  EXPECT_EQ(s.len(), 3u);
  EXPECT_EQ(t.len(), 4u);
  EXPECT_EQ(t.sv()[3], '\0');
  EXPECT_FALSE(same(s, "a"));
  EXPECT_TRUE(same(t, Item(std::string_view("a\0b\0", 4))));
}

TEST(Values, ReadersAnswerEmptyForOtherTypes) {
  Item nil;
  EXPECT_FALSE(nil.log());
  EXPECT_EQ(nil.num(), 0.0);
  EXPECT_STREQ(nil.c_str(), "");
  // Text is not parsed as a number, so "12" reads as 0. Fractions are cut toward zero: 3.9 gives 3
  // and -3.9 gives -3, not -4.
  EXPECT_EQ(Item("12").nl(), 0);
  EXPECT_EQ(Item(3.9).nl(), 3);
  EXPECT_EQ(Item(-3.9).nl(), -3);
  EXPECT_EQ(Item(4294967295.0).nl(), -1);  // an unsigned 32-bit value wraps
  // Only the low 32 bits are kept. In 0x1FFFFFFFF these are all ones, which is -1 as a signed
  // value.
  EXPECT_EQ(Item(std::int64_t(0x1FFFFFFFFLL)).nl(), -1);
}

TEST(Values, TypesAndValTypes) {
  // A null pointer still has its own type "P" and is not taken for NIL, and integers and doubles
  // share "N".
  struct Case {
    Item value;
    const char* valType;
  } cases[] = {
      {Item(), "U"},        {Item(true), "L"},
      {Item(1), "N"},       {Item(1.5), "N"},
      {Item("x"), "C"},     {Item::date(2451545), "D"},
      {Item::array(), "A"}, {Item::pointer(nullptr), "P"},
      {block([] {}), "B"},  {errorNew(), "O"},
      {EG_ZERODIV, "N"},  // enumerators are numbers
  };
  for (const Case& c : cases) EXPECT_STREQ(c.value.valType(), c.valType);
}

TEST(Values, Arithmetic) {
  // The decimals column is compared for numeric results only, so it stays 0 in the string and date
  // rows. With 1 and 2 decimals a sum takes the larger, 2, and a product adds them to 3. INT64_MAX
  // + 1 is 9223372036854775808, one more than a 64-bit integer holds, so a double is expected.
  struct Case {
    const char* name;
    std::function<Item()> expr;
    Item expected;
    int decimals;
  } cases[] = {
      {"int+int", [] { return Item(2) + Item(3); }, 5, 0},
      {"int overflow becomes double", [] { return Item(INT64_MAX) + Item(1); },
       9223372036854775808.0, 0},
      {"int*int overflow", [] { return Item(INT64_MAX) * Item(2); }, 18446744073709551614.0, 0},
      {"double keeps the larger decimals",
       [] { return Item::number(1.5, 10, 1) + Item::number(2.25, 10, 2); }, 3.75, 2},
      {"product adds decimals", [] { return Item::number(1.5, 10, 1) * Item::number(2.25, 10, 2); },
       3.375, 3},
      {"division takes SET DECIMALS", [] { return Item(7) / Item(2); }, 3.5, 2},
      {"integer modulus keeps the dividend's sign", [] { return Item(-7) % Item(3); }, -1, 0},
      {"unary minus", [] { return -Item(5); }, -5, 0},
      {"string concatenation", [] { return Item("ab") + Item("cd"); }, "abcd", 0},
      {"minus moves trailing blanks", [] { return Item("ab  ") - Item("cd"); }, "abcd  ", 0},
      {"date plus days", [] { return Item::date(2451545) + Item(10); }, Item::date(2451555), 0},
      {"days plus date", [] { return Item(10) + Item::date(2451545); }, Item::date(2451555), 0},
      {"date minus date", [] { return Item::date(2451555) - Item::date(2451545); }, 10, 0},
      {"date minus days", [] { return Item::date(2451555) - Item(5); }, Item::date(2451550), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item r = c.expr();
    // The type is compared before the value, so a date that came back as a plain number would fail
    // here.
    EXPECT_STREQ(r.valType(), c.expected.valType());
    if (r.isNumeric()) {
      EXPECT_DOUBLE_EQ(r.num(), c.expected.num());
      EXPECT_EQ(r.decimals(), c.decimals);
    } else {
      EXPECT_TRUE(same(r, c.expected)) << r.str();
    }
  }
}

TEST(Values, NumericWidths) {
  EXPECT_EQ(Item(5).width(), 10);
  // Eleven digits do not fit the width of 10 that a small integer gets; the width then becomes 20.
  EXPECT_EQ(Item(std::int64_t(99999999999LL)).width(), 20);
  EXPECT_EQ(Item::number(1.25, 6, 2).width(), 6);
  EXPECT_EQ(Item::number(1.25, 6, 2).decimals(), 2);
  // A quotient takes its decimals from this setting at the time of the division. It must go back
  // to 2 below, or the 7 / 2 row of the arithmetic table would fail when run afterwards.
  settings().decimals = 4;
  EXPECT_EQ((Item(1) / Item(3)).decimals(), 4);
  settings().decimals = 2;
}

TEST(Values, StringComparisons) {
  // Outside exact mode = compares only as far as the right side reaches, so swapping the operands
  // can change the answer: "abc" = "ab" holds, "ab" = "abc" does not. In the last row byte 0xE9 is
  // 233 and sorts after 'a' (97); read as a signed char it would be -23 and sort before it.
  struct Case {
    const char* a;
    const char* b;
    bool equal;       // =
    bool exactEqual;  // ==
    bool less;        // <
  } cases[] = {
      {"abc", "ab", true, false, false},  // the right side is a prefix
      {"ab", "abc", false, false, true},
      {"abc", "", true, false, false},  // an empty right side matches all
      {"", "abc", false, false, true},
      {"", "", true, true, false},
      {"abc", "abc", true, true, false},
      {"abd", "abc", false, false, false},
      {"ab ", "ab", true, false, false},
      {"\xE9", "a", false, false, false},  // bytes order as unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(isEqual(c.a, c.b).log(), c.equal);
    EXPECT_EQ(isExactly(c.a, c.b).log(), c.exactEqual);
    // The inequality negates =, not ==, so "abc" and "ab" are not unequal although == tells them
    // apart.
    EXPECT_EQ(notEqual(c.a, c.b).log(), !c.equal);
    EXPECT_EQ((Item(c.a) < Item(c.b)).log(), c.less);
  }
}

TEST(Values, SetExactComparesWithoutTrailingBlanks) {
  // In this mode a mere prefix no longer matches, but "abc  " still equals "abc" under =. The
  // reset at the end is needed by the comparison table above, which expects prefixes to match.
  settings().exact = true;
  EXPECT_TRUE(isEqual("abc  ", "abc").log());
  EXPECT_FALSE(isEqual("abc", "ab").log());
  EXPECT_FALSE(isExactly("abc  ", "abc").log());  // == stays exact
  settings().exact = false;
}

TEST(Values, ComparisonsOfOtherTypes) {
  Item a = Item::array();
  EXPECT_TRUE(isExactly(a, a).log());
  // Arrays compare by identity: two empty arrays are different values.
  EXPECT_FALSE(isExactly(a, Item::array()).log());
  EXPECT_TRUE(isExactly(Item(), Item()).log());
  EXPECT_TRUE((Item(false) < Item(true)).log());
  EXPECT_TRUE((Item::date(10) < Item::date(11)).log());
  EXPECT_TRUE(isEqual(Item(2), Item(2.0)).log());
  // Doubles just below 2^63 lie 1024 apart, so converting both neighbours would give the same
  // number and the comparison would answer false.
  EXPECT_TRUE((Item(INT64_MAX - 1) < Item(INT64_MAX)).log());  // no rounding
  EXPECT_TRUE(contains("b", "abc").log());
  EXPECT_FALSE(contains("", "abc").log());
}

TEST(Values, NilComparesWithoutError) {
  ErrorCapture errors;
  EXPECT_FALSE(isExactly(Item(), 1).log());
  EXPECT_FALSE(isExactly("a", Item()).log());
  // Comparing two arrays with = raises an error in the next test, but NIL on one side is enough to
  // get a plain false.
  EXPECT_FALSE(isEqual(Item(), Item::array()).log());
  EXPECT_TRUE(notEqual(Item(), 0).log());
  EXPECT_EQ(errors.count(), 0u);
}

TEST(Values, MismatchedOperandsRaiseArgumentErrors) {
  struct Case {
    const char* op;
    std::function<Item()> expr;
    int subCode;
  } cases[] = {
      {"+", [] { return Item(1) + Item("a"); }, 1081},
      {"-", [] { return Item("a") - Item(1); }, 1082},
      {"*", [] { return Item("a") * Item(2); }, 1083},
      {"/", [] { return Item::array() / Item(2); }, 1084},
      {"==", [] { return isExactly(1, "1"); }, 1070},
      {"=", [] { return isEqual(Item::array(), Item::array()); }, 1071},
      {"<", [] { return Item(1) < Item("1"); }, 1073},
      {".NOT.", [] { return !Item(1); }, 1077},
      {"$", [] { return contains(1, "1"); }, 1109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // A new capture for each row starts its count at zero, so the error examined below belongs to
    // this row.
    ErrorCapture errors("substitute");
    Item r = c.expr();
    ASSERT_EQ(errors.count(), 1u);
    Item e = errors.error();
    EXPECT_EQ(e[ErrorData::GenCode].ni(), EG_ARG);
    EXPECT_EQ(e[ErrorData::SubCode].ni(), c.subCode);
    EXPECT_EQ(e[ErrorData::Operation].str(), c.op);
    EXPECT_EQ(e[ErrorData::Description].str(), "Argument error");
    EXPECT_TRUE(e[ErrorData::CanSubstitute].log());
    // .NOT. is the only operator in the table whose name starts with a dot and the only one with a
    // single operand.
    EXPECT_EQ(e[ErrorData::Args].len(), c.op[0] == '.' ? 1u : 2u);
    EXPECT_EQ(r.str(), "substitute");  // the block's answer is the result
  }
}

TEST(Values, DivisionByZeroAnswersTheSubstitute) {
  ErrorCapture errors(0);
  Item r = Item(10) / Item(0);
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::GenCode].ni(), EG_ZERODIV);
  EXPECT_EQ(errors.error()[ErrorData::SubCode].ni(), 1340);
  EXPECT_EQ(r.num(), 0.0);
  // The modulus raises its error into the same capture, where it is the second one, and has a
  // subcode of its own.
  Item m = Item(10) % Item(0);
  EXPECT_EQ(errors.error(2)[ErrorData::SubCode].ni(), 1341);
  EXPECT_EQ(m.num(), 0.0);
}

TEST(Values, ArrayAccessOutOfBoundsRaisesBoundError) {
  ErrorCapture errors;
  Item a = Item::array({1, 2});
  // One past the end. The read raises the error and yields NIL, while the array itself is left
  // alone.
  Item v = a[3];
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::GenCode].ni(), EG_BOUND);
  EXPECT_EQ(errors.error()[ErrorData::SubCode].ni(), 1132);
  EXPECT_TRUE(v.isNil());
  Item n = 5;
  n[1] = 3;  // not an array: nothing is written
  EXPECT_EQ(errors.error(2)[ErrorData::GenCode].ni(), EG_ARG);
  EXPECT_EQ(n.i64(), 5);
}

TEST(Values, ByReferenceArgumentsAreWrittenInPlace) {
  Item text = "original";
  Item list = Item::array();
  Item number = 1;
  // Only text and number are wrapped in ref(), so their stores come back to these variables, and
  // isByRef(1) reports the wrapping of the first.
  Item wasRef = call("TEST_STOREPARAMS"_f, ref(text), list, ref(number));
  EXPECT_TRUE(wasRef.log());
  EXPECT_EQ(text.str(), "changed");
  EXPECT_EQ(number.num(), 7.5);
  ASSERT_EQ(list.len(), 1u);  // arrays are shared without a reference
  EXPECT_EQ(list[1].i64(), 42);

  Item byValue = "original";
  EXPECT_FALSE(call("TEST_STOREPARAMS"_f, byValue).log());
  EXPECT_EQ(byValue.str(), "original");
}

TEST(Values, SharedVariablesOfBlocks) {
  // Both blocks get the same variable, so two calls of inc are visible through get and through
  // counter itself.
  Var counter(0);
  Item inc = block(with(counter), [](Item& n) { n = n + 1; });
  Item get = block(with(counter), [](Item& n) { return n; });
  inc.eval();
  inc.eval();
  EXPECT_EQ(get.eval().i64(), 2);
  EXPECT_EQ(counter->i64(), 2);

  // A plain captured value is the block's own: writes last across calls but
  // are not seen by anyone else.
  Item start = 10;
  // The block starts from its own copy: the calls give 11 and then 12, while start stays 10.
  Item own = block(with(start), [](Item& n) { return n = n + 1; });
  own.eval();
  EXPECT_EQ(own.eval().i64(), 12);
  EXPECT_EQ(start.i64(), 10);
}

TEST(Values, BlockParameters) {
  // A parameter that was not passed arrives as NIL, which is how eval(1, 2) takes the two-term
  // branch and gives 3.
  Item sum = block(
      [](const Item& a, const Item& b, const Item& c) { return c.isNil() ? a + b : a + b + c; });
  EXPECT_EQ(sum.eval(1, 2).i64(), 3);
  EXPECT_EQ(sum.eval(1, 2, 3).i64(), 6);
  // A block that takes the frame can ask how many arguments were really passed. Through EVAL the
  // block itself is not counted, so 1, 2, 3 give 3.
  Item count = block([](Frame& f) { return f.pcount(); });
  EXPECT_EQ(count.eval(Item(), Item()).i64(), 2);  // NIL arguments count
  EXPECT_EQ(call("EVAL"_f, count, 1, 2, 3).i64(), 3);
  EXPECT_EQ(count.send("Eval"_m, 1).i64(), 1);
}

}  // namespace
