#include <gtest/gtest.h>

#include "corvane/dates.h"
#include "corvane/picture.h"
#include "corvane/runtime.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

Item text(const char* s, std::size_t n) { return Item(std::string_view(s, n)); }

TEST(Picture, ParsesFunctionsTemplateAndWidth) {
  struct Case {
    const char* picture;
    const char* functions;
    const char* mask;
    int width;
  } cases[] = {
      {"@RE 999,999.99", "RE", "999,999.99", 0},
      {"@!R", "!R", "", 0},
      {"@re 99", "RE", "99", 0},
      {"@S10! XXXXXXXXXXXXXXX", "S!", "XXXXXXXXXXXXXXX", 10},
      {"@K 99999", "K", "99999", 0},
      {"@S", "S", "", 0},
      {"@", "", "", 0},
      {"999.99", "", "999.99", 0},
      {"", "", "", 0},
      {"@R  (999)", "R", " (999)", 0},  // only the first blank ends the functions
  };
  for (const Case& c : cases) {
    Picture p = parsePicture(c.picture);
    EXPECT_EQ(p.functions, c.functions) << c.picture;
    EXPECT_EQ(p.mask, c.mask) << c.picture;
    EXPECT_EQ(p.width, c.width) << c.picture;
  }
  EXPECT_TRUE(parsePicture("@re").has('e'));
  EXPECT_FALSE(parsePicture("999").has('R'));
}

TEST(Picture, TemplatesOfNumbersAndDates) {
  EXPECT_EQ(numericMask(10, 2), "9999999.99");
  EXPECT_EQ(numericMask(5, 0), "99999");
  EXPECT_EQ(numericMask(3, 2), ".99");
  EXPECT_EQ(dateMask("mm/dd/yy"), "99/99/99");
  EXPECT_EQ(dateMask("dd.mm.yyyy"), "99.99.9999");
  EXPECT_EQ(dateMask("d-m-Y"), "99-99-99");
  for (char c : std::string("ANX9#!LYanxly")) EXPECT_TRUE(isTextPlace(c)) << c;
  for (char c : std::string("-/ .,$*")) EXPECT_FALSE(isTextPlace(c)) << c;
  for (char c : std::string("9#$*")) EXPECT_TRUE(isDigitPlace(c)) << c;
  for (char c : std::string("XAN.,")) EXPECT_FALSE(isDigitPlace(c)) << c;
}

struct Case {
  Item value;
  const char* picture;
  std::string expected;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("picture \"") + c.picture + "\"");
    EXPECT_EQ(transform(c.value, c.picture), c.expected);
    Item viaCall = call("TRANSFORM"_f, c.value, c.picture);
    EXPECT_EQ(viaCall.str(), c.expected);
  }
}

TEST(Transform, Texts) {
  expectAll({
      {"hello", "", "hello"},
      {"hello", "@!", "HELLO"},
      {"hello", "!XXXX", "Hello"},
      {"hello", "!!!", "HEL"},                // the template ends the result
      {"ab", "XXXX", "ab"},                   // so does the value
      {"ab", "@R XX-XX", "ab   "},            // @R fills the rest with blanks
      {"hello", "@! AXAXA", "HELLO"},
      {"Abc", "@R !-!-!", "A-B-C"},
      {"1234567890", "@R (999) 999-9999", "(123) 456-7890"},
      // Without @R each literal takes the place of a character.
      {"1234567890", "(999) 999-9999", "(234) 789-"},
      {"abc", "@S2", "ab"},
      {"abcdef", "@S3 XXXXX", "abc"},
      {"abc", "@S10", "abc"},
      {"no", "Y", "N"},
      {"yes", "Y", "Y"},
      {"true", "Y", "Y"},
      {"trUE", "@R Y-Y-Y-Y", "Y-N-N-N"},
      {text("ab\0c", 4), "@!", std::string("AB\0C", 4)},
      {text("a\0", 2), "@R X-X", std::string("a-\0", 3)},
      {"", "@R 999", "   "},
      {"abc", "@K", "abc"},                   // @K is for the Get only
  });
}

TEST(Transform, NumbersWithTemplates) {
  expectAll({
      {1234.5, "9,999.99", "1,234.50"},
      {12.5, "9,999.99", "   12.50"},
      {-12.5, "9,999.99", "  -12.50"},
      {-1234.5, "99,999.99", "-1,234.50"},
      {-34.5, "99,999.99", "   -34.50"},
      {1234567, "9,999,999", "1,234,567"},
      {123, "9,999,999", "      123"},
      {7, "9,999,999 bytes", "        7 bytes"},
      {1234567, "9999999", "1234567"},
      {12345678, "9999999", "*******"},
      {12345, "999", "***"},
      {12345.678, "999.99", "***.**"},
      {Item(1234567890123LL), "999,999,999,999", "***************"},
      {1.005, "9.99", "1.01"},                // rounding of the decimal form
      {2.675, "9.99", "2.68"},
      {-2.675, "99.99", "-2.68"},
      {-0.001, "9.99", "0.00"},               // no sign on a rounded zero
      {0.5, ".99", ".50"},
      {-0.5, ".99", ".**"},                   // overflow keeps the point
      {12.5, "$$$$.99", "$$12.50"},
      {12.5, "***,***.99", "*****12.50"},
      {1234.5, "***,***.99", "**1,234.50"},
      {5, "999 pieces", "  5 pieces"},
      {3.14159, "9.9999", "3.1416"},
      {42, "#####", "   42"},
      {42, "99.", "42."},
      {-42, "@R 999-", "-42-"},
  });
}

TEST(Transform, NumberFunctions) {
  expectAll({
      {1234567.891, "@E 9,999,999.99", "1.234.567,89"},
      {1234.5, "@E 99,999.99", " 1.234,50"},
      {1234.5, "@RE 99,999.99", " 1.234,50"},
      {0, "@Z 999.99", "      "},
      {0.0, "@Z 9.99", "    "},
      {0.001, "@Z 9.99", "0.00"},             // only a true zero is blanked
      {5, "@Z 999", "  5"},
      {-5, "@( 999", " (5)"},
      {5, "@( 999", "  5"},
      {-1234.5, "@( 9,999.99", "(,234.50)"},  // a full template loses its first digit
      {5, "@C 999", "  5 CR"},
      {-5, "@C 999", " -5"},
      {-5, "@X 999", "  5 DB"},
      {5, "@X 999", "  5"},
      {0, "@CX 999", "  0"},
      {5, "@B 9999", "5   "},
      {-5, "@B 9999", "-5  "},
      {1234, "@E", "      1234"},
      {Item::number(1234.5, 8, 2), "@E", " 1234,50"},
      {Item::number(1234.5, 8, 2), "", " 1234.50"},
      {1234, "", "      1234"},
      {1234, "@!", "      1234"},
      {1.5, "@B", "1.50         "},         // a computed number: 10 places + decimals
      {Item(-7), "", "        -7"},
  });
}

TEST(Transform, NumbersWithoutTemplateFollowSetFixed) {
  SettingsGuard guard;
  settings().fixed = true;
  settings().decimals = 3;
  EXPECT_EQ(transform(Item(5), ""), "         5    ");
  EXPECT_EQ(transform(Item::number(1.25, 6, 2), ""), "  1.250");
  EXPECT_EQ(transform(Item(5), "999"), "  5");  // a template decides itself
}

TEST(Transform, DatesAndLogicals) {
  SettingsGuard guard;
  std::int32_t newYearsEve = julianFromYMD(2023, 12, 31);
  Item d = Item::date(newYearsEve);
  expectAll({
      {d, "", "12/31/23"},
      {d, "@D", "12/31/23"},
      {d, "@E", "31/12/23"},
      {d, "99/99/99", "12/31/23"},            // a date keeps its own format
      {Item::date(0), "", "  /  /  "},
      {true, "", "T"},
      {false, "", "F"},
      {true, "Y", "Y"},
      {false, "Y", "N"},
      {false, "L", "F"},
      {true, "#", "T"},
      {true, "YYY", "Y"},                      // without @R one place only
      {false, "@R Active: Y", "Active: N"},
      {true, "@R Y/Y", "Y/ "},
      {true, "@R ok:", "ok:T"},
      {true, "X", "X"},
  });
  setCentury(true);
  expectAll({
      {d, "", "12/31/2023"},
      {d, "@E", "31/12/2023"},
  });
  settings().dateFormat = "yyyy.mm.dd";
  expectAll({
      {d, "@D", "2023.12.31"},
      {d, "@E", "31.12.2023"},
  });
}

TEST(Transform, OtherTypesRaiseTheArgumentError) {
  ErrorCapture errors(Item("substitute"));
  struct Bad {
    Item value;
    Item picture;
  } bad[] = {
      {Item(), ""},
      {Item::array({1}), "999"},
      {block([] {}), ""},
      {"abc", 5},
      {5, Item::array()},
  };
  for (const Bad& b : bad) {
    Item r = call("TRANSFORM"_f, b.value, b.picture);
    EXPECT_EQ(r.str(), "substitute");
  }
  ASSERT_EQ(errors.count(), std::size(bad));
  Item e = errors.error(1);
  EXPECT_EQ(e[ErrorData::GenCode].ni(), EG_ARG);
  EXPECT_EQ(e[ErrorData::SubCode].ni(), 1122);
  EXPECT_EQ(e[ErrorData::Operation].str(), "TRANSFORM");
  EXPECT_EQ(e[ErrorData::Args].len(), 2u);
  // A NIL picture is the empty picture.
  EXPECT_EQ(call("TRANSFORM"_f, 12, Item()).str(), "        12");
  EXPECT_EQ(call("TRANSFORM"_f, "x").str(), "x");
  EXPECT_EQ(errors.count(), std::size(bad));
}

TEST(Transform, MalformedPicturesNeverBreak) {
  const char* pictures[] = {"@",    "@S99999999999999 X", "@S-1", "...", ",,,", "@R",
                            "9.9.9", "@E ,.,.", "$*$*", "@Z", "@( ", "@S0"};
  Item values[] = {"text", 12345.678, -5, Item::date(julianFromYMD(2000, 1, 1)), true};
  for (const char* p : pictures)
    for (const Item& v : values) {
      std::string out = transform(v, p);
      EXPECT_LE(out.size(), 64u) << p;
    }
  EXPECT_EQ(transform(Item(123.456), "9.9.9"), "*.*.*");
  EXPECT_EQ(transform(Item(1), ",,,"), "   ");
}

}  // namespace
