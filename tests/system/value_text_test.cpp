// Values as text and back.
#include <gtest/gtest.h>

#include "call_cases.h"
#include "corvane/dates.h"

using namespace cz;
using cz::test::expectCalls;

// Checks the natives that turn values into text and text into values, in tables run by expectCalls
// or in loops where an argument comes back changed. Date texts depend on a format in the shared
// settings, so those tests hold a DateFormat, which sets it and puts the earlier one back when its
// scope ends. The two small classes show how CVALTOCHAR names an object with cClassName data and
// one without.
CZ_DATA(TNamedThing, HBObject, cClassName);
// The initial value is what CVALTOCHAR answers for an instance. TPlainValue has no such data, so
// its class name in capitals is the answer.
CZ_CLASS(TNamedThing, HBObject) { c.init(TNamedThingData::cClassName, "Named by its data"); }
CZ_DATA(TPlainValue, HBObject, nValue);
CZ_CLASS(TPlainValue, HBObject) {}

namespace {

// SET DATE FORMAT for the life of a test.
class DateFormat {
 public:
  // The old format is copied in the initialiser list, before the body overwrites the setting it
  // came from.
  explicit DateFormat(const char* format) : previous_(settings().dateFormat) {
    settings().dateFormat = format;
  }
  ~DateFormat() { settings().dateFormat = previous_; }

 private:
  std::string previous_;
};

Item date(int y, int m, int d) { return Item::date(julianFromYMD(y, m, d)); }

TEST(ValueText, CValToCharOfEveryType) {
  DateFormat format("dd/mm/yyyy");
  // Numbers show the decimals their item carries but no padding to its width: 2.5 with width 10
  // and 2 decimals is "2.50". The blank date, day 0, keeps the separators of the format and shows
  // blanks for its digits.
  expectCalls({
      {"CVALTOCHAR", {"text "}, "text "},
      {"CVALTOCHAR", {date(2024, 3, 5)}, "05/03/2024"},
      {"CVALTOCHAR", {Item::date(0)}, "  /  /    "},
      {"CVALTOCHAR", {true}, ".T."},
      {"CVALTOCHAR", {false}, ".F."},
      {"CVALTOCHAR", {42}, "42"},
      {"CVALTOCHAR", {-7}, "-7"},
      {"CVALTOCHAR", {Item::number(2.5, 10, 2)}, "2.50"},
      {"CVALTOCHAR", {Item::number(-1234.125, 12, 3)}, "-1234.125"},
      {"CVALTOCHAR", {cz::block([] { return 1; })}, "{|| ... }"},
      {"CVALTOCHAR", {Item::array({1, 2})}, "{ ... }"},
      {"CVALTOCHAR", {TNamedThingClass().instance()}, "Named by its data"},
      {"CVALTOCHAR", {TPlainValueClass().instance()}, "TPLAINVALUE"},
      {"CVALTOCHAR", {Item::pointer(reinterpret_cast<void*>(0x1234ABCD))}, "0x1234ABCD"},
      {"CVALTOCHAR", {Item()}, ""},
  });
}

TEST(ValueText, CValToStrWithPictures) {
  DateFormat format("mm/dd/yy");
  const Item day = date(2024, 3, 5);
  const Item amount = Item::number(1234.5, 10, 2);
  // The case of the month letters in the picture sets the case of the name: mmmm gives "March",
  // MMMM gives "MARCH". A picture with hh:mm still brings seconds and thousandths, and "@T" puts
  // the time after the date in the set format, or gives the time alone for a blank date. Where the
  // result should equal TRANSFORM's, that native supplies the expected text.
  expectCalls({
      {"CVALTOSTR", {Item(), "@!"}, "nil"},
      {"CVALTOSTR", {amount}, "1234.50"},
      {"CVALTOSTR", {amount, "", "E"}, call("TRANSFORM"_f, amount, "@E")},
      {"CVALTOSTR", {day, ""}, "03/05/24"},
      {"CVALTOSTR", {day, "dd/mm/yyyy"}, "05/03/2024"},
      {"CVALTOSTR", {day, "dd mmmm yyyy"}, "05 March 2024"},
      {"CVALTOSTR", {day, "DD MMMM YY"}, "05 MARCH 24"},
      {"CVALTOSTR", {day, "mmm-yy"}, "Mar-24"},
      {"CVALTOSTR", {day, "MMM.yyyy"}, "MAR.2024"},
      {"CVALTOSTR", {day, "yyyy-mm-dd hh:mm"}, "2024-03-05 00:00:00.000"},
      {"CVALTOSTR", {day, "@T"}, "03/05/24 00:00:00.000"},
      {"CVALTOSTR", {Item::date(0), "@T"}, "00:00:00.000"},
      {"CVALTOSTR", {"abc", "@!"}, "ABC"},
      {"CVALTOSTR", {12.5, "999.99"}, call("TRANSFORM"_f, 12.5, "999.99")},
  });
}

TEST(ValueText, BlankValues) {
  Item zero = call("UVALBLANK"_f, Item::number(3.25, 8, 2));
  EXPECT_TRUE(zero.isNumeric());
  EXPECT_EQ(zero.num(), 0.0);
  EXPECT_EQ(zero.decimals(), 2);
  // Width and decimals outlive the blanking: width 8 with 2 decimals gives four blanks before
  // "0.00".
  EXPECT_EQ(call("STR"_f, zero).str(), "    0.00");
  Item integer = call("UVALBLANK"_f, Item::integer(42, 5));
  EXPECT_EQ(call("STR"_f, integer).str(), "    0");
  // A text keeps its length and turns into blanks, while an array, having no blank form, gives
  // nil.
  expectCalls({
      {"UVALBLANK", {"abc"}, "   "},
      {"UVALBLANK", {""}, ""},
      {"UVALBLANK", {true}, false},
      {"UVALBLANK", {date(2024, 1, 1)}, Item::date(0)},
      {"UVALBLANK", {Item::array({1})}, Item()},
      {"UVALBLANK", {Item()}, Item()},
  });
}

TEST(ValueText, DatesFromTextsInEitherOrder) {
  // A text that does not fit the set order is read in another one: under mm/dd/yy, "25/12/99" has
  // no month 25, so the day is taken first. A text that is no date gives the blank date.
  struct Case {
    const char* format;
    const char* text;
    Item expected;
  } cases[] = {
      {"mm/dd/yy", "12/25/99", date(1999, 12, 25)},
      {"mm/dd/yy", "25/12/99", date(1999, 12, 25)},
      {"dd/mm/yyyy", "12/25/2024", date(2024, 12, 25)},
      {"dd/mm/yyyy", "25/12/2024", date(2024, 12, 25)},
      {"yyyy.mm.dd", "2024.12.25", date(2024, 12, 25)},
      {"yyyy.mm.dd", "12/25/2024", date(2024, 12, 25)},  // neither year first nor day first
      {"mm/dd/yy", "no date", Item::date(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.text);
    DateFormat format(c.format);
    EXPECT_TRUE(same(call("DCHARTODATE"_f, c.text), c.expected));
    // Reading in another order must leave the shared setting as it was.
    EXPECT_EQ(settings().dateFormat, c.format);
  }
}

TEST(ValueText, TextsReadAsValues) {
  DateFormat format("mm/dd/yy");
  // Commas are dropped, not read as decimal points: "12,5%" is 125 percent, so 1.25, and "1,234"
  // is 1234. With a nil type the text decides: true and false words in other languages are known
  // in any of the cases shown, "50%" is 0.5, but "007" stays text because of its leading zeros.
  struct Case {
    Item text;
    Item type;
    Item expected;
    const char* typeAfter;
  } cases[] = {
      {"12,5%", "N", 1.25, "N"},
      {"1,234", "n", 1234, "N"},
      {" hello ", "M", "hello", "C"},
      {"Yes", "L", true, "L"},
      {"maybe", "L", false, "L"},
      {"12/25/99", "D", date(1999, 12, 25), "D"},
      {"x", 3, 0, "N"},  // a sample value gives the type
      {"WAHR", Item(), true, "L"},
      {"vrai", Item(), true, "L"},
      {"Falsch", Item(), false, "L"},
      {"42", Item(), 42, "N"},
      {"-3.5", Item(), -3.5, "N"},
      {"50%", Item(), 0.5, "N"},
      {"007", Item(), "007", "C"},
      {"12/25/99", Item(), date(1999, 12, 25), "D"},
      {"neither", Item(), "neither", "C"},
      {5, "C", 5, "N"},  // not a text: answered as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cz::test::shown(c.text) + " as " + cz::test::shown(c.type));
    // The call writes the type it settled on into this argument, so it gets a copy and the table
    // keeps its own.
    Item type = c.type;
    Item value = call("UCHARTOVAL"_f, c.text, ref(type));
    EXPECT_TRUE(same(value, c.expected)) << cz::test::shown(value);
    EXPECT_EQ(type.str(), c.typeAfter);
  }
}

TEST(ValueText, SmallHelpers) {
  Item list = Item::array({1, Item(), "last", Item()});
  // IFNIL answers the last argument that is not nil, not the first: 1, nil, 3 gives 3. A single
  // array is searched the same way. TRIMZERO takes zeros off the right even without a decimal
  // point, so "100" becomes "1". ISBINARYDATA looks at the first 200 bytes: a control byte after
  // 200 letters goes unseen, after 199 it counts.
  expectCalls({
      {"IFNIL", {1, Item(), 3}, 3},
      {"IFNIL", {1, 2, Item()}, 2},
      {"IFNIL", {Item(), Item()}, Item()},
      {"IFNIL", {}, Item()},
      {"IFNIL", {list}, "last"},
      {"TRIMZERO", {"1.2500"}, "1.25"},
      {"TRIMZERO", {"100"}, "1"},
      {"TRIMZERO", {"000"}, ""},
      {"ISBINARYDATA", {"plain text\twith\r\nbreaks"}, false},
      {"ISBINARYDATA", {std::string("zero\0byte", 9)}, true},
      {"ISBINARYDATA", {std::string(200, 'a') + "\x01"}, false},
      {"ISBINARYDATA", {std::string(199, 'a') + "\x01"}, true},
      {"WHEELSCROLL", {}, 1},
      {"WHEELSCROLL", {}, 1},
      {"READVAR", {}, Item()},  // no window, so no focused get
  });
}

}  // namespace
