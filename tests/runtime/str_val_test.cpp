/*
 * Checks numbers on their way to text and back: STR and STRZERO, VAL, and the helpers that round
 * and format. A number carries a width and decimals of its own, which STR uses when it is given no
 * width. The tests therefore pass the answers of VAL, YEAR, ABS and negation to STR, where a wrong
 * width shows as missing or extra blanks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "corvane/str_val.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

TEST(StrVal, Str) {
  // A width without decimals rounds to a whole number, halves away from zero: 1234.567 in 6 places
  // gives "  1235". A number that does not fit becomes stars, as 1234.5 does in 3 places, and so
  // do infinity and NaN. A width of 0 gives 12 its usual ten places, and decimals of -1 count as
  // none.
  expectCalls({
      {"STR", {5}, "         5"},
      {"STR", {-5}, "        -5"},
      {"STR", {1.5}, "         1.50"},  // a computed number: 10 places + decimals
      {"STR", {Item::number(1234.56, 10, 2)}, "   1234.56"},
      {"STR", {Item::number(7, 3, 0)}, "  7"},
      {"STR", {1234.567, 8, 2}, " 1234.57"},
      {"STR", {1234.567, 6}, "  1235"},
      {"STR", {1234.5, 3}, "***"},
      {"STR", {0.5, 1}, "1"},
      {"STR", {-0.5, 2}, "-1"},
      {"STR", {2.5, 1}, "3"},
      {"STR", {1.005, 6, 2}, "  1.01"},
      {"STR", {-0.001, 5, 2}, " 0.00"},
      {"STR", {1e20, 25}, "    100000000000000000000"},
      {"STR", {12, 0}, "        12"},
      {"STR", {12, 5, -1}, "   12"},
      {"STR", {12, 6, 2}, " 12.00"},
      {"STR", {Item(INT64_MAX)}, " 9223372036854775807"},
      {"STR", {Item(123456789012LL)}, "        123456789012"},
      {"STR", {HUGE_VAL, 6}, "******"},
      {"STR", {std::nan(""), 4}, "****"},
      {"STR", {0.1 + 0.2, 20, 17}, " 0.30000000000000004"},
  });
}

TEST(StrVal, StrFollowsSetFixed) {
  SettingsGuard guard;
  // SET DECIMALS is 2 here, and the places before the point are kept: 1.5 with width 5 and one
  // decimal has three of them, so with the point and two decimals it grows to 6 characters.
  settings().fixed = true;
  expectCalls({
      {"STR", {5}, "         5.00"},
      {"STR", {Item::number(1.5, 5, 1)}, "  1.50"},
      {"STR", {5, 4}, "   5"},  // an explicit width shows no decimals
  });
  settings().fixed = false;
  EXPECT_EQ(call("STR"_f, 5).str(), "         5");
}

TEST(StrVal, Val) {
  struct Case {
    const char* text;
    double value;
    int decimals;
    const char* shown;  // STR of the answer: its width and decimals
  } cases[] = {
      {"12", 12, 0, "12"},
      {"  12.50", 12.5, 2, "  12.50"},
      {"      0.00", 0, 2, "      0.00"},
      {"-3.5abc", -3.5, 1, "   -3.5"},
      {"+7", 7, 0, " 7"},
      {".5", 0.5, 1, "0.5"},  // room for the zero in front
      {"1,5", 1, 0, "  1"},
      {"1e5", 1, 0, "  1"},
      {"abc", 0, 0, "  0"},
      {"", 0, 0, "         0"},
      {" - 5", 0, 0, "   0"},
      {"10000000000000000000", 1e19, 0, "10000000000000000000"},  // past 64 bits
      // The width is the text's length, the decimals what follows the point.
      {"200 ", 200, 0, " 200"},
      {" 13.1.9", 13.1, 3, " 13.100"},
      {"1.2.3", 1.2, 3, "1.200"},
      {" ", 0, 0, "0"},
      {"    ", 0, 0, "   0"},
      {"  -1.50  ", -1.5, 2, "    -1.50"},
      {"-.5", -0.5, 1, "-0.5"},
      {"9.5", 9.5, 1, "9.5"},
      {"12.", 12, 0, " 12"},
      {"007", 7, 0, "  7"},
      // Leading tabs and line ends are blanks.
      {"\t12", 12, 0, " 12"},
      {"\r\n5", 5, 0, "  5"},
      {"\t\t-2.5", -2.5, 1, "  -2.5"},
      {"\f5", 0, 0, " 0"},  // a form feed is no blank
  };
  // The text " 13.1.9" is 7 characters long. Its value ends at the second point, 13.1, but the
  // three characters after the first point count as decimals, so STR shows " 13.100". An empty
  // text has no length to give and gets ten places.
  for (const Case& c : cases) {
    Item v = call("VAL"_f, c.text);
    EXPECT_TRUE(v.isNumeric()) << c.text;
    EXPECT_DOUBLE_EQ(v.num(), c.value) << c.text;
    EXPECT_EQ(v.decimals(), c.decimals) << c.text;
    EXPECT_EQ(call("STR"_f, v).str(), c.shown) << c.text;
  }
  // The point in the text decides the type, not the value: 4.0 is whole and still becomes a
  // double.
  EXPECT_TRUE(call("VAL"_f, "42").isInteger());
  EXPECT_TRUE(call("VAL"_f, "4.0").isDouble());
}

// Negation and ABS answer the default width: the width of the value they
// came from belonged to it; decimals stay.  A whole number that ABS leaves
// as it is keeps its width.
TEST(StrVal, WidthAfterNegationIsTheDefault) {
  // YEAR answers a number 5 places wide and field has 6, so a width that was kept can be told from
  // the default: 10 places, or 12 with a point and one decimal.
  Item year = call("YEAR"_f, Item::date(julianFromYMD(1984, 6, 1)));
  Item field = Item::number(-3.5, 6, 1);
  struct Case {
    Item value;
    const char* shown;
  } cases[] = {
      {year, " 1984"},
      {-year, "     -1984"},
      {call("ABS"_f, -year), "      1984"},
      {call("ABS"_f, year), " 1984"},
      {-(-year), "      1984"},
      {field, "  -3.5"},
      {-field, "         3.5"},
      {call("ABS"_f, field), "         3.5"},
      {call("ABS"_f, -field), "         3.5"},
      {call("VAL"_f, "-12"), "-12"},
      {-call("VAL"_f, "-12"), "        12"},
  };
  for (const Case& c : cases) EXPECT_EQ(call("STR"_f, c.value).str(), c.shown);
  // The positive value is one more than INT64_MAX, so the answer cannot stay a 64-bit integer.
  EXPECT_EQ(call("ABS"_f, Item(INT64_MIN)).num(), 9223372036854775808.0);
}

TEST(StrVal, StrZero) {
  // The sign goes before the zeros and counts in the width: -5 in 4 places is "-005".
  expectCalls({
      {"STRZERO", {5, 4}, "0005"},
      {"STRZERO", {-5, 4}, "-005"},
      {"STRZERO", {-5, 2}, "-5"},
      {"STRZERO", {12.5, 6, 2}, "012.50"},
      {"STRZERO", {12345, 3}, "***"},
      {"STRZERO", {5}, "0000000005"},
      {"STRZERO", {0, 3}, "000"},
      {"STRZERO", {7, 1}, "7"},
  });
}

TEST(StrVal, RoundingHelpers) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {-2.675, 2, "-2.68"},
      {0.125, 2, "0.13"},
      {0.5, 0, "1"},
      {1.5, 0, "2"},
      {-1.5, 0, "-2"},
      {0.0049, 2, "0.00"},
      {999.995, 2, "1000.00"},
      {1e-10, 3, "0.000"},
      {123.0, 0, "123"},
      {-0.0, 1, "0.0"},
      {1e22, 0, "10000000000000000000000"},
  };
  // Rounding follows the decimal form: 1.005 is stored slightly below that value, and rounding the
  // stored binary value would give 1.00. A result of zero shows no sign.
  for (const Case& c : cases) EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value;
  // Negative decimals round to the left of the point: -2 means hundreds, so 1250 becomes 1300 and
  // 49 becomes 0.
  EXPECT_DOUBLE_EQ(roundHalfAway(1250, -2), 1300);
  EXPECT_DOUBLE_EQ(roundHalfAway(1249.9, -2), 1200);
  EXPECT_DOUBLE_EQ(roundHalfAway(-1250, -2), -1300);
  EXPECT_DOUBLE_EQ(roundHalfAway(49, -2), 0);
  EXPECT_DOUBLE_EQ(roundHalfAway(2.675, 2), 2.68);
  EXPECT_EQ(formatNumber(Item(42), 5, 1), " 42.0");
  EXPECT_EQ(formatNumber(Item(42), 1, 0), "*");
}

TEST(StrVal, WrongTypesRaiseArgumentErrors) {
  // The width may be left out, but passing NIL for it is an error, and so is calling STR with no
  // arguments.
  expectErrors({
      {"STR", {"a"}, 1099},
      {"STR", {}, 1099},
      {"STR", {1, "a"}, 1099},
      {"STR", {1, Item()}, 1099},
      {"STR", {1, 5, "2"}, 1099},
      {"VAL", {5}, 1098},
      {"STRZERO", {"a"}, 9999},
  });
}

}  // namespace
