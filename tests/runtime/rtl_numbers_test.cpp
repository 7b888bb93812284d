/*
 * Checks the numeric functions of the run time: their values, the width and decimals their results
 * carry into STR, and the errors raised for wrong types. Most cases are rows of name, arguments
 * and expected answer run by expectCalls or expectErrors.
 */
#include <gtest/gtest.h>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

TEST(RtlNumbers, Values) {
  Item early = Item::date(julianFromYMD(2000, 1, 1));
  Item late = Item::date(julianFromYMD(2024, 2, 29));
  // ROUND takes halves away from zero, so -2.5 gives -3, and 1.005 gives 1.01 though its double
  // lies slightly below. ABS of INT64_MIN has to become a double, as 2^63 does not fit in 64
  // signed bits. MOD takes the sign of the divisor: -7 by 3 is 2, 7 by -3 is -2.
  expectCalls({
      {"INT", {3.9}, 3},
      {"INT", {-3.9}, -3},
      {"INT", {5}, 5},
      {"INT", {1e20}, 1e20},
      {"ROUND", {2.5, 0}, 3},
      {"ROUND", {-2.5, 0}, -3},
      {"ROUND", {1.005, 2}, 1.01},
      {"ROUND", {1250, -2}, 1300},
      {"ROUND", {1249, -2}, 1200},
      {"ROUND", {5, 2}, 5},
      {"ABS", {-5}, 5},
      {"ABS", {-2.5}, 2.5},
      {"ABS", {Item(INT64_MIN)}, 9223372036854775808.0},
      {"MAX", {1, 2.5}, 2.5},
      {"MIN", {1, 2.5}, 1},
      {"MAX", {early, late}, late},
      {"MIN", {early, late}, early},
      {"MAX", {false, true}, true},
      {"MIN", {true, false}, false},
      {"MOD", {7, 3}, 1},
      {"MOD", {-7, 3}, 2},
      {"MOD", {7, -3}, -2},
      {"MOD", {-7, -3}, -1},
      {"MOD", {5.5, 2}, 1.5},
      {"SQRT", {16}, 4},
      {"SQRT", {-4}, 0},
      {"LOG", {1}, 0},
      {"EXP", {0}, 1},
  });
  // The logarithm of zero has no digits to show, so STR fills the width with stars.
  EXPECT_EQ(call("STR"_f, call("LOG"_f, 0), 6).str(), "******");
}

TEST(RtlNumbers, WidthsAndDecimalsOfResults) {
  Item field = Item::number(1234.56, 10, 2);  // a field N(10, 2)
  // INT drops the point and the two decimals from the field's width of 10, leaving 7.
  EXPECT_EQ(call("STR"_f, call("INT"_f, field)).str(), "   1234");
  EXPECT_TRUE(call("INT"_f, 2.7).isInteger());
  Item rounded = call("ROUND"_f, 1.23456, 3);
  EXPECT_EQ(rounded.decimals(), 3);
  EXPECT_DOUBLE_EQ(rounded.num(), 1.235);
  EXPECT_EQ(call("ROUND"_f, 1234.5, -1).decimals(), 0);
  EXPECT_EQ(call("STR"_f, call("ABS"_f, Item::number(-3.5, 6, 1))).str(), "         3.5");
  EXPECT_EQ(call("SQRT"_f, 2).decimals(), settings().decimals);
}

TEST(RtlNumbers, WrongTypesRaiseArgumentErrors) {
  // A zero divisor has codes of its own, apart from those for a wrong type.
  expectErrors({
      {"INT", {"a"}, 1090},
      {"ROUND", {1}, 1094},
      {"ABS", {"a"}, 1089},
      {"MAX", {1, "a"}, 1093},
      {"MIN", {Item::date(1), 1}, 1092},
      {"MOD", {"a", 1}, 1085},
      {"MOD", {1, 0}, 1341, EG_ZERODIV},
      {"SQRT", {Item()}, 1097},
      {"LOG", {"1"}, 1095},
      {"EXP", {true}, 1096},
  });
}

}  // namespace
