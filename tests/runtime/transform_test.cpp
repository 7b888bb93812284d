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
      {"hello", "!!!", "HEL"},      // the template ends the result
      {"ab", "XXXX", "ab"},         // so does the value
      {"ab", "@R XX-XX", "ab   "},  // @R fills the rest with blanks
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
      {"abc", "@K", "abc"},  // @K is for the Get only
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
      {1.005, "9.99", "1.01"},  // rounding of the decimal form
      {2.675, "9.99", "2.68"},
      {-2.675, "99.99", "-2.68"},
      {-0.001, "9.99", "0.00"},  // no sign on a rounded zero
      {0.5, ".99", ".50"},
      {-0.5, ".99", ".**"},  // overflow keeps the point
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
      {0.001, "@Z 9.99", "0.00"},  // only a true zero is blanked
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
      {1.5, "@B", "1.50         "},  // a computed number: 10 places + decimals
      {Item(-7), "", "        -7"},
  });
}

// The sign stays where STR puts it among the digit places; a separator
// after anything but a digit shows the fill character of a '$' or '*'
// run, else a blank.
TEST(Transform, NegativeNumbersAmongSeparators) {
  expectAll({
      {-123.45, "999,999.99", "  - 123.45"},
      {-123.45, "@E 999,999.99", "  - 123,45"},
      {-123456.78, "$$$,$$$,$$$.$$", "$$- 123,456.78"},
      {-123456.78, "@E $$$,$$$,$$$.$$", "$$- 123.456,78"},
      {-1234567.5, "99,999,999.99", "-1,234,567.50"},
      {-1234567.5, "9,999,999.99", "*********.**"},  // no room for the sign
      {-123, "9,999", "- 123"},
      {-0.5, "9,999.99", "   -0.50"},
      {-5, "$$$,$$$", "$$$$$-5"},
      {-7, "***,***", "*****-7"},
      {-1234, "9,999", "*****"},  // the sign does not fit: overflow
      {123456.78, "$$$,$$$,$$$.$$", "$$$$123,456.78"},
      {-1234.5, "@E 99,999.99", "-1.234,50"},
      {-5, "@E 9,999.99", "   -5,00"},
      {Item::number(-1.5, 5, 1), "@E", " -1,5"},
      {1234.5, "@EC 9,999.99", "1.234,50 CR"},
      {-1234.5, "@EX 9,999.99", "1.234,50 DB"},
  });
}

// Several points: the first is the decimal point, the others literals; a
// comma before any digit place is a literal too.
TEST(Transform, TemplatesWithSeveralPointsOrALeadingComma) {
  expectAll({
      {1.23, "9.9.9", "1.2.3"},
      {12.345, "99.99.9", "12.34.5"},
      {1.5, "@E 9.9.9", "1,5.0"},
      {123, ",999", ",123"},
      {1234, ",999", ",***"},
      {1234, ",9,999", ",1,234"},
      {-12, ",9,999", ",  -12"},
      {5, "@E ,999", ",  5"},
      {5, "x,99", "x, 5"},
  });
}

// @( puts '(' in the blank before the number, or over its first character
// when the number fills the template; @) leaves out the blanks in front.
TEST(Transform, Parentheses) {
  expectAll({
      {-7, "@( 99.9", "(7.0)"},
      {-7, "@) 99.9", "(7.0)"},
      {-7, "@( 999.9", " (7.0)"},
      {-7, "@) 999.9", "(7.0)"},
      {7, "@( 999.9", "  7.0"},
      {7, "@) 999.9", "  7.0"},
      {-123, "@( 999", "(23)"},
      {-12, "@( 9,999", "  (12)"},
      {-12, "@) 9,999", "(12)"},
      {-12345, "@( 999", "(**)"},
      {-1234.5, "@(E 99,999.99", "(1.234,50)"},
      {-5, "@(", "        (5)"},
      {Item::number(-2.5, 6, 2), "@)", "(2.50)"},
  });
}

// Harbour's zero fill: the leading blanks become zeros, the sign goes first.
TEST(Transform, ZeroFill) {
  expectAll({
      {5, "@L 9999", "0005"},
      {-5, "@L 9999", "-005"},
      {5, "@0 99.99", "05.00"},
      {-0.5, "@0 99.99", "-0.50"},
      {1234, "@L 99,999", "01,234"},
      {12345, "@L 999", "***"},
      {0, "@LZ 999", "   "},
      {5, "@L", "0000000005"},
      {Item::number(1.5, 6, 2), "@L", "001.50"},
  });
}

// @Z blanks a zero number and any text, date or logical; @B left-justifies
// texts and numbers; @D gives texts and numbers the date template, and @E
// texts (numbers take @E as European separators); logicals take neither.
TEST(Transform, FunctionsOnEveryType) {
  SettingsGuard guard;
  Item d = Item::date(julianFromYMD(2023, 12, 31));
  expectAll({
      {"abc", "@Z", "   "},
      {"abc", "@Z XXXX", "   "},
      {"", "@Z", ""},
      {d, "@Z", "        "},
      {Item::date(0), "@Z", "        "},
      {true, "@Z", " "},
      {false, "@RZ Y", " "},
      {0, "@Z", "          "},
      {5, "@Z", "         5"},
      {"  abc", "@B", "abc  "},
      {"  ab", "@B XXXX", "ab  "},
      {"   ", "@B", "   "},
      {5, "@B", "5         "},
      {d, "@B", "12/31/23"},
      {Item::date(0), "@B", "  /  /  "},
      {true, "@B", "T"},
      {"12/31/87", "@D", "12/31/87"},
      {"123187", "@RD", "12/31/87"},
      {"311287", "@RE", "31/12/87"},
      {"12/31/87", "@D XX", "12"},  // a template of its own wins
      {123187, "@D", "12/31/87"},
      {-5, "@D", "  /  /-5"},
      {1234, "@E", "      1234"},
      {true, "@D", "T"},
      {false, "@E", "F"},
      {false, "@DE Y", "N"},
  });
  settings().dateFormat = "yyyy.mm.dd";
  expectAll({
      {"20231231", "@RD", "2023.12.31"},
      {20231231, "@D", "2023.12.31"},
  });
}

// @R: literals are inserted, the rest of the template is blank, and the
// rest of the value follows the template.
TEST(Transform, TextsWithInsertedLiterals) {
  expectAll({
      {"abcdef", "@R! XX-XX", "AB-CDEF"},
      {"abc", "@R! -", "-ABC"},
      {"abc", "@R -", "-abc"},
      {"ab", "@R 9-", "a-b"},
      {"12345", "@R 99/99", "12/345"},
      {"ab", "@R! XX-XX", "AB   "},
      {"abcdef", "@! XX-XX", "AB-DE"},  // without @R the template ends it
  });
}

// A tab ends the function part as a blank does.
TEST(Transform, TabEndsTheFunctions) {
  expectAll({
      {"abc", "@!\tXX", "AB"},
      {5, "@Z\t999", "  5"},
      {0, "@Z\t999", "   "},
      {-5, "@(\t999", " (5)"},
  });
  Picture p = parsePicture("@R\t 99");
  EXPECT_EQ(p.functions, "R");
  EXPECT_EQ(p.mask, " 99");
}

// Under SET FIXED a number without a template shows SET DECIMALS places; a
// whole number leaves them blank, so that columns still line up.
TEST(Transform, NumbersWithoutTemplateFollowSetFixed) {
  SettingsGuard guard;
  settings().fixed = true;
  settings().decimals = 3;
  EXPECT_EQ(transform(Item(5), ""), "         5    ");
  EXPECT_EQ(transform(Item::number(1.25, 6, 2), ""), "  1.250");
  EXPECT_EQ(transform(Item(5), "999"), "  5");  // a template decides itself
  settings().decimals = 2;
  expectAll({
      {1234, "", "      1234   "},
      {call("VAL"_f, "-123"), "", "-123   "},
      {Item::integer(7, 3), "", "  7   "},
      {-1234, "@E", "     -1234   "},
      {-5, "@(", "        (5   )"},
      {Item(1.5), "", "         1.50"},  // a computed number: SET DECIMALS places
      {Item::number(2.5, 4, 1), "", " 2.50"},
      {call("VAL"_f, "3.25"), "@E", "3,25"},
      {0, "@Z", "             "},
  });
  settings().fixed = false;
  EXPECT_EQ(transform(Item(1234), ""), "      1234");
}

TEST(Transform, DatesAndLogicals) {
  SettingsGuard guard;
  std::int32_t newYearsEve = julianFromYMD(2023, 12, 31);
  Item d = Item::date(newYearsEve);
  expectAll({
      {d, "", "12/31/23"},
      {d, "@D", "12/31/23"},
      {d, "@E", "31/12/23"},
      {d, "99/99/99", "12/31/23"},  // a date keeps its own format
      {Item::date(0), "", "  /  /  "},
      {true, "", "T"},
      {false, "", "F"},
      {true, "Y", "Y"},
      {false, "Y", "N"},
      {false, "L", "F"},
      {true, "#", "T"},
      {true, "YYY", "Y"},  // without @R one place only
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

// @E shows the day, the month and the year between the delimiters of SET
// DATE FORMAT, with its century.
TEST(Transform, EuropeanDatesFollowTheDateFormat) {
  SettingsGuard guard;
  Item d = Item::date(julianFromYMD(1987, 12, 31));
  struct {
    const char* format;
    const char* european;
  } cases[] = {
      {"MM:DD:YYYY", "31:12:1987"}, {"mm/dd/yy", "31/12/87"}, {"yyyy.mm.dd", "31.12.1987"},
      {"dd-mm-yyyy", "31-12-1987"}, {"yy.mm.dd", "31.12.87"}, {"yyyy/mm/dd", "31/12/1987"},
      {"yyyymmdd", "31121987"},
  };
  for (const auto& c : cases) {
    settings().dateFormat = c.format;
    EXPECT_EQ(transform(d, "@E"), c.european) << c.format;
    EXPECT_EQ(call("TRANSFORM"_f, d, "@E").str(), c.european) << c.format;
  }
  settings().dateFormat = "MM:DD:YYYY";
  EXPECT_EQ(transform(Item::date(0), "@E"), "  :  :    ");
}

TEST(Transform, OtherTypesRaiseTheArgumentError) {
  ErrorCapture errors(Item("substitute"));
  struct Bad {
    Item value;
    Item picture;
  } bad[] = {
      {Item(), ""}, {Item::array({1}), "999"}, {block([] {}), ""}, {"abc", 5}, {5, Item::array()},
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
  const char* pictures[] = {"@",      "@S99999999999999 X",
                            "@S-1",   "...",
                            ",,,",    "@R",
                            "9.9.9",  "@E ,.,.",
                            "$*$*",   "@Z",
                            "@( ",    "@S0",
                            "@)",     "@L0( .",
                            "@\t",    "@D .",
                            "@RE! ,", "@B( $,",
                            "@)X .99"};
  Item values[] = {"text", 12345.678, -5, Item::date(julianFromYMD(2000, 1, 1)), true};
  for (const char* p : pictures)
    for (const Item& v : values) {
      std::string out = transform(v, p);
      EXPECT_LE(out.size(), 64u) << p;
    }
  EXPECT_EQ(transform(Item(123.456), "9.9.9"), "*.*.*");
  EXPECT_EQ(transform(Item(1), ",,,"), ",,,");
}

}  // namespace
