/*
 * Exercises the Get edit object by message and compares what it shows and stores with expected
 * results. A test shares a variable with the Get through a code block; SetFocus builds a text
 * buffer from that variable, key messages edit the buffer, and Assign converts it back and writes
 * the variable. Many rules sit in tables of cases, run by check() or by a loop inside the test.
 * The focus comes first because, without it, editing messages and Assign leave the buffer and the
 * variable as they were. Date tests also change the global date settings, which a scoped object
 * puts back.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvane/dates.h"
#include "corvane/get.h"
#include "corvane/picture.h"
#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;
using cz::test::ErrorCapture;

// A Get whose screen output goes elsewhere, as the library's edit control
// has it: counts what it is asked to show.
CZ_DATA(TCountingGet, Get, nDisplays);
CZ_CLASS(TCountingGet, Get) {
  c.numeric({TCountingGetData::nDisplays});
  c.method("Display", [](const Item& self) {
    self[TCountingGetData::nDisplays] = self[TCountingGetData::nDisplays] + 1;
    return self;
  });
}

// A Get that shows nothing at all.
CZ_DATA(TSilentGet, Get);
CZ_CLASS(TSilentGet, Get) { c.virtual_("Display"); }

namespace {

Item dateOf(int y, int m, int d) { return Item::date(julianFromYMD(y, m, d)); }
Item num(double v, int width, int decimals) { return Item::number(v, width, decimals); }

// The block of a Get over a variable shared with the test.
Item blockOver(const Var& var) {
  // Called with an argument the block stores it, called without one it just reads; either way it
  // answers the variable. Testing the count and not the value lets a NIL be stored too.
  return block(with(var), [](Item& v, Frame& f) -> Item {
    if (f.pcount() > 0) v = f[1];
    return v;
  });
}

// A null picture is passed to New as NIL, so a case can ask for a Get without a template. The
// class is looked up by name, which lets the subclasses above be built with the same arguments.
// Row 3 and column 4 are what the defaults test reads back.
Item newGet(const Var& var, const char* picture, const char* cls = "GET") {
  Item pic = picture ? Item(picture) : Item();
  return callByName(cls, {}).send("New"_m, 3, 4, blockOver(var), "xVar", pic);
}

// Feeds keys to a Get: characters are typed (overstrike until "{Ins}",
// insert until "{Ovr}"); "{Name}" sends the message Name.
void press(const Item& get, std::string_view keys) {
  // The mode is local, so each call of press() starts in overstrike again, whatever the previous
  // call ended with.
  bool insert = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      get.send(insert ? "Insert"_m : "Overstrike"_m, std::string(1, keys[i]));
      continue;
    }
    // Every "{" in a key string needs its closing "}". Moving i onto that brace makes the loop
    // continue with the character after it: in "{End}d" the name is "End" and the next key is "d".
    std::size_t close = keys.find('}', i);
    std::string name(keys.substr(i + 1, close - i - 1));
    i = close;
    if (name == "Ins" || name == "Ovr")
      insert = name == "Ins";
    else
      sendByName(get, name, {});
  }
}

// Decimals are compared on their own for numbers: typing 7 under "999.99" must assign a number
// with 2 decimals, not a plain 7.
void expectSameValue(const Item& got, const Item& want) {
  EXPECT_STREQ(got.valType(), want.valType());
  EXPECT_TRUE(same(got, want)) << "got "
                               << (got.isString() ? got.str() : std::to_string(got.num()));
  if (want.isNumeric()) {
    EXPECT_EQ(got.decimals(), want.decimals());
  }
}

// value x picture x keys -> buffer, cursor, the value Assign writes, flags.
struct Case {
  Item value;
  const char* picture;
  const char* keys;
  const char* buffer;
  int pos;
  Item assigned;
  bool changed, rejected, typeOut;
};

// Buffer, cursor and flags are read before Assign, so they show what the keys alone left behind: a
// number may still read "7  .  " at that point, while 7.00 is what gets written.
void check(const Case& c) {
  SCOPED_TRACE(std::string("picture ") + (c.picture ? c.picture : "NIL") + ", keys " + c.keys);
  Var var(c.value);
  Item get = newGet(var, c.picture);
  get.send("SetFocus"_m);
  press(get, c.keys);
  EXPECT_EQ(get.send("Buffer"_m).str(), c.buffer);
  EXPECT_EQ(get.send("Pos"_m).ni(), c.pos);
  EXPECT_EQ(get.send("Changed"_m).log(), c.changed);
  EXPECT_EQ(get.send("Rejected"_m).log(), c.rejected);
  EXPECT_EQ(get.send("TypeOut"_m).log(), c.typeOut);
  get.send("Assign"_m);
  expectSameValue(*var, c.assigned);
}

// Date tests run under a date format and epoch of their own.
class DateFormat {
 public:
  // The initializers save the current settings before the body replaces them, and the destructor
  // puts them back even when a fatal assertion leaves the test early. Two such objects may nest
  // but not otherwise overlap, because each restores what it found.
  DateFormat(const char* format, int epoch = 1900)
      : format_(settings().dateFormat), epoch_(settings().epoch) {
    settings().dateFormat = format;
    settings().epoch = epoch;
  }
  ~DateFormat() {
    settings().dateFormat = format_;
    settings().epoch = epoch_;
  }

 private:
  std::string format_;
  int epoch_;
};

TEST(Get, CharacterEditing) {
  // Editing starts at column 1, and the text keeps its length: inserting X into "abcdef" pushes
  // the f out and gives "Xabcde". With @R literals, inserting and deleting stay inside the run of
  // places up to the next literal, so 9 inserted into "123-456" gives "912-456" and the 3 is lost.
  // Rejected follows the last key typed: "1c" under "@A" ends accepted, "c1" ends rejected.
  const Case cases[] = {
      {"abc   ", nullptr, "xy", "xyc   ", 3, "xyc   ", true, false, false},
      {"abc   ", nullptr, "{End}d", "abcd  ", 5, "abcd  ", true, false, false},
      {"abcdef", nullptr, "{Ins}X", "Xabcde", 2, "Xabcde", true, false, false},
      {"abcdef", nullptr, "{Right}{Right}{DelEnd}", "ab    ", 3, "ab    ", true, false, false},
      {"abc", nullptr, "{End}q", "abq", 3, "abq", true, false, true},
      {"hello", "@!", "ab", "ABLLO", 3, "ABLLO", true, false, false},
      {"abc", "@!", "{Ins}q", "QAB", 2, "QAB", true, false, false},
      {"ab12", "@A", "1c", "cb12", 2, "cb12", true, false, false},
      {"ab12", "@A", "c1", "cb12", 2, "cb12", true, true, false},
      // @R: the template's literals are shown and skipped, and left out of the value.
      {"          ", "@R (999) 999-9999", "5551234567", "(555) 123-4567", 14, "5551234567", true,
       false, true},
      {"          ", "@R (999) 999-9999", "", "(   )    -    ", 2, "          ", false, false,
       false},
      {"ab12", "@R !!-99", "cd", "CD-12", 4, "CD12", true, false, false},
      {"123456", "@R 999-999", "{Ins}9", "912-456", 2, "912456", true, false, false},
      {"123456", "@R 999-999", "{Delete}", "23 -456", 1, "23 456", true, false, false},
      {"123456", "@R 999-999", "{End}{BackSpace}", "123-46 ", 6, "12346 ", true, false, false},
      {"123456", "@R 999-999", "{Right}{Right}{Right}", "123-456", 5, "123456", false, false,
       false},
      // Template places.
      {"   ", "AAA", "a1", "a  ", 2, "a  ", true, true, false},
      {"   ", "NNN", "1_", "1  ", 2, "1  ", true, true, false},
      {"    ", "9999", "12a", "12  ", 3, "12  ", true, true, false},
      {"    ", "9999", "-", "    ", 1, "    ", false, true, false},
      {"   ", "###", "1 -", "1 -", 3, "1 -", true, false, true},
      {"   ", "###", "x", "   ", 1, "   ", false, true, false},
      {"abc", "!!!", "xyz", "XYZ", 3, "XYZ", true, false, true},
      {" ", "L", "y", "Y", 1, "Y", true, false, true},
      {" ", "Y", "t", "N", 1, "N", false, true, false},
      {"ab", "XXXX", "abcd", "abcd", 4, "abcd", true, false, true},
      // @K clears the text on the first key, unless the cursor moved first.
      {"hello", "@K", "x", "x    ", 2, "x    ", true, false, false},
      {"hello", "@K", "{Right}x", "hxllo", 3, "hxllo", true, false, false},
      // A template shorter than the text edits its head and keeps the tail.
      {"abcdef", "XXX", "z", "zbc", 2, "zbcdef", true, false, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Get, CursorMovement) {
  // End goes one past the last non-blank, so "ab    " gives 3, but no further than the buffer, so
  // "abc def" gives 7. A move that cannot go on leaves the cursor and sets TypeOut. BackSpace
  // steps over literals: in "12-34" the first one from the end removes the 3, the second jumps
  // from 4 to 2 and removes the 2, leaving "1 -4 ".
  const Case cases[] = {
      {"abc def", nullptr, "{End}", "abc def", 7, "abc def", false, false, false},
      {"ab    ", nullptr, "{End}", "ab    ", 3, "ab    ", false, false, false},
      {"abc def", nullptr, "{Home}{Left}", "abc def", 1, "abc def", false, false, true},
      {"abc def", nullptr, "{End}{Right}", "abc def", 7, "abc def", false, false, true},
      {"abc def", nullptr, "{Right}{Left}", "abc def", 1, "abc def", false, false, false},
      {"abc def", nullptr, "{WordRight}", "abc def", 5, "abc def", false, false, false},
      {"abc def", nullptr, "{WordRight}{WordRight}", "abc def", 7, "abc def", false, false, false},
      {"abc def", nullptr, "{End}{WordRight}", "abc def", 7, "abc def", false, false, true},
      {"abc def", nullptr, "{End}{WordLeft}", "abc def", 5, "abc def", false, false, false},
      {"abc def", nullptr, "{End}{WordLeft}{WordLeft}", "abc def", 1, "abc def", false, false,
       false},
      {"abc def", nullptr, "{WordLeft}", "abc def", 1, "abc def", false, false, true},
      {"abc def", nullptr, "{BackSpace}", "abc def", 1, "abc def", false, false, true},
      {"1234", "@R 99-99", "{Right}{Right}", "12-34", 4, "1234", false, false, false},
      {"1234", "@R 99-99", "{End}{Left}{Left}", "12-34", 2, "1234", false, false, false},
      {"1234", "@R 99-99", "{End}{BackSpace}{BackSpace}", "1 -4 ", 2, "1 4 ", true, false, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Get, NumericEditing) {
  // A number is wiped by the first key unless the cursor has moved: "7" alone leaves "7  .  ",
  // while Right, ToDecPos and 7 turn "123.45" into "123.75". ToDecPos right-aligns the whole part
  // before the point, so 5 becomes "  5." and the next digits fill the decimals. In a full
  // template the cursor stays on the last place: typing 123 into "99" gives "13", as the 3
  // overwrites the 2.
  const Case cases[] = {
      {num(123.45, 6, 2), "999.99", "", "123.45", 1, num(123.45, 6, 2), false, false, false},
      // The first key clears a number; "." and "," are the decimal key's.
      {num(123.45, 6, 2), "999.99", "7", "7  .  ", 2, num(7, 6, 2), true, false, false},
      {num(123.45, 6, 2), "999.99", "5{ToDecPos}25", "  5.25", 6, num(5.25, 6, 2), true, false,
       true},
      {num(123.45, 6, 2), "999.99", "{ToDecPos}", "  0.00", 5, num(0, 6, 2), true, false, false},
      {num(123.45, 6, 2), "999.99", "{Right}{ToDecPos}7", "123.75", 6, num(123.75, 6, 2), true,
       false, false},
      {num(123.45, 6, 2), "999.99", "{Right}{Ins}9", "192.45", 3, num(192.45, 6, 2), true, false,
       false},
      {num(123.45, 6, 2), "999.99", "{Delete}", "23 .45", 1, num(23.45, 6, 2), true, false, false},
      {num(123.45, 6, 2), "999.99", "a", "123.45", 1, num(123.45, 6, 2), false, true, false},
      {num(12, 2, 0), "99", "123", "13", 2, Item::integer(13, 2), true, false, true},
      // Minus signs.
      {num(0, 6, 2), "999.99", "-12", "-12.  ", 5, num(-12, 6, 2), true, false, false},
      {num(-12.5, 6, 2), "999.99", "", "-12.50", 1, num(-12.5, 6, 2), false, false, false},
      {num(0, 6, 2), "999.99", "-{ToDecPos}5", " -0.50", 6, num(-0.5, 6, 2), true, false, false},
      {num(-12.5, 6, 2), "999.99", "{Delete}", "12 .50", 1, num(12.5, 6, 2), true, false, false},
      // Thousands separators, @E, and a number without a template.
      {num(1234.5, 7, 2), "9,999.99", "{Right}{ToDecPos}7", "1,234.70", 8, num(1234.7, 7, 2), true,
       false, false},
      {num(1234.5, 7, 2), "9,999.99", "12345", "1,234.5 ", 8, num(1234.5, 7, 2), true, false,
       false},
      {num(1234.5, 7, 2), "@E 9,999.99", "", "1.234,50", 1, num(1234.5, 7, 2), false, false, false},
      {num(1234.5, 7, 2), "@E 9,999.99", "9{ToDecPos}5", "    9,50", 8, num(9.5, 7, 2), true, false,
       false},
      {Item(42), nullptr, "7", "7         ", 2, Item::integer(7, 10), true, false, false},
      {Item(42), "@D", "", "        42", 1, Item(42), false, false, false},
      // A number too large for its template shows asterisks and keeps its
      // value until it is edited.
      {Item(12345), "99.99", "", "**.**", 1, Item(12345), false, false, false},
      {Item(12345), "99.99", "1", "1 .  ", 2, num(1, 5, 2), true, false, false},
      // @Z blanks a zero; the decimal key brings the zero back to type into.
      {num(0, 6, 2), "@Z 999.99", "", "      ", 1, num(0, 6, 2), false, false, false},
      {num(0, 6, 2), "@Z 999.99", "{ToDecPos}5", "  0.50", 6, num(0.5, 6, 2), true, false, false},
      // Signs shown outside the digits.
      {num(-5, 6, 2), "@X 999.99", "", "  5.00 DB", 1, num(-5, 6, 2), false, false, false},
      {num(-5, 6, 2), "@X 999.99", "{Right}{Right}7", "  7.00 DB", 5, num(-7, 6, 2), true, false,
       false},
      {num(5, 6, 2), "@C 999.99", "", "  5.00 CR", 1, num(5, 6, 2), false, false, false},
      {num(-5, 6, 2), "@( 999.99", "", " (5.00)", 1, num(-5, 6, 2), false, false, false},
      {num(-5, 6, 2), "@( 999.99", "{Right}{Right}7", " (7.00)", 5, num(-7, 6, 2), true, false,
       false},
      {num(12.5, 6, 2), "@B 999.99", "", " 12.50", 1, num(12.5, 6, 2), false, false, false},
  };
  for (const Case& c : cases) check(c);
}

// Focused, a Get shows TRANSFORM's text of its value under its picture.
// Left out on purpose: @B and @), which would move the digits off the
// template's places, @Z on a text, date or logical, which would blank what
// is to be edited, @D on a number, which is edited in its own layout, and
// @S, which narrows only the view.
TEST(Get, BufferIsTransformsText) {
  struct Group {
    const char* dateFormat;
    std::vector<Item> values;
    std::vector<const char*> pictures;
  } groups[] = {
      {"mm/dd/yy",
       {Item("abcdefghijklmn"), Item("12/31/87      "), Item("5551234567    ")},
       {nullptr, "@!", "@R (999) 999-9999", "@R! XX-XX", "!!!", "XXX-XXX", "@D", "@RE", "@K",
        "@!\tAAA"}},
      {"mm/dd/yy",
       {Item(0), Item(5), Item(-5), num(1234.5, 7, 2), num(-123.45, 7, 2), num(-0.5, 5, 2),
        Item(12345678), num(2.5, 4, 1), Item(42), Item(1.5)},
       {nullptr, "999,999.99", "@E 999,999.99", "$$$,$$$.99", "***,***.99", "@( 999.99", "@( 9,999",
        "@L 9999", "@0 99,999.99", "@Z 999.99", "@X 999.99", "@C 999.99", "@E", "@(", "@L", "9.9.9",
        ",999", "@EX 9,999.99", "@Z\t999"}},
      {"mm/dd/yy", {dateOf(1987, 12, 31), Item::date(0)}, {nullptr, "@D", "@E", "@K"}},
      {"MM:DD:YYYY", {dateOf(1987, 12, 31), Item::date(0)}, {nullptr, "@D", "@E"}},
      {"dd.mm.yyyy", {dateOf(1987, 12, 31)}, {nullptr, "@D", "@E", "99/99/99"}},
      {"mm/dd/yy", {Item(true), Item(false)}, {nullptr, "Y", "L", "#", "@R Y", "@R Paid: Y"}},
  };
  for (const Group& g : groups) {
    DateFormat format(g.dateFormat);
    for (const Item& value : g.values)
      for (const char* picture : g.pictures) {
        // A new variable and Get per pair keep the focus, picture and cursor of one combination
        // out of the next. A null picture stands for NIL on the Get's side and for "" on
        // TRANSFORM's.
        Var var(value);
        Item get = newGet(var, picture);
        get.send("SetFocus"_m);
        EXPECT_EQ(get.send("Buffer"_m).str(), transform(value, picture ? picture : ""))
            << (picture ? picture : "NIL") << " " << value.valType() << " " << g.dateFormat;
      }
  }
}

// After editing, the buffer a number is reformatted into is TRANSFORM's
// text of the value the Get assigns.
TEST(Get, EditedNumberShowsAsTransformShowsIt) {
  // Every key list presses ToDecPos, because that is the key that reformats: typed digits alone
  // would stay left-aligned, as in "7  .  ".
  struct {
    Item value;
    const char* picture;
    const char* keys;
  } cases[] = {
      {num(1234.5, 9, 2), "999,999.99", "-12{ToDecPos}5"},
      {num(1234.5, 9, 2), "@E 999,999.99", "-123{ToDecPos}45"},
      {num(1234.5, 9, 2), "$$$,$$$.99", "7{ToDecPos}"},
      {num(-5, 6, 2), "@( 999.99", "{Right}{Right}8{ToDecPos}"},
      {Item(5), "@L 9999", "12{ToDecPos}"},
      {Item(5), "@0 9,999", "-3{ToDecPos}"},
      {num(0, 6, 2), "@X 999.99", "-4{ToDecPos}"},
  };
  for (const auto& c : cases) {
    Var var(c.value);
    Item get = newGet(var, c.picture);
    get.send("SetFocus"_m);
    press(get, c.keys);
    // Assign goes first so that *var holds the edited number; before it, the variable still has
    // its starting value, such as 1234.5, and TRANSFORM would show that.
    get.send("Assign"_m);
    EXPECT_EQ(get.send("Buffer"_m).str(), transform(*var, c.picture)) << c.picture << " " << c.keys;
  }
}

TEST(Get, DecimalPosition) {
  // DecPos is the column of the decimal mark, counted from 1: 4 under "999.99", and 6 under "@E
  // 9,999.99", where the mark is a comma. For text and for numbers without decimals it is 0.
  struct {
    Item value;
    const char* picture;
    int decPos;
  } cases[] = {
      {num(1, 6, 2), "999.99", 4},  {num(1, 7, 2), "@E 9,999.99", 6}, {Item(1), "9999", 0},
      {num(1.5, 4, 1), nullptr, 3}, {Item("abc"), nullptr, 0},
  };
  for (const auto& c : cases) {
    Var var(c.value);
    Item get = newGet(var, c.picture);
    get.send("SetFocus"_m);
    EXPECT_EQ(get.send("DecPos"_m).ni(), c.decPos) << (c.picture ? c.picture : "NIL");
  }
}

TEST(Get, DateEditingUnderTwoFormats) {
  {
    DateFormat us("mm/dd/yyyy");
    // An impossible date stays in the buffer but is assigned as the empty date. Right, Right and 3
    // turn "12/25/2024" into "12/35/2024", since the second Right skips the slash and the 3 lands
    // on the 2. The enclosing braces end this format before the next block sets its own.
    const Case cases[] = {
        {Item::date(0), nullptr, "", "  /  /    ", 1, Item::date(0), false, false, false},
        {Item::date(0), nullptr, "12252024", "12/25/2024", 10, dateOf(2024, 12, 25), true, false,
         true},
        {dateOf(2024, 12, 25), nullptr, "{Right}{Right}3", "12/35/2024", 5, Item::date(0), true,
         false, false},
        {dateOf(2024, 12, 25), nullptr, "{Right}{Right}{Right}9", "12/29/2024", 7,
         dateOf(2024, 12, 29), true, false, false},
        {Item::date(0), nullptr, "13a", "13/  /    ", 4, Item::date(0), true, true, false},
        {dateOf(2024, 1, 31), "@E", "29", "29/01/2024", 4, dateOf(2024, 1, 29), true, false, false},
    };
    for (const Case& c : cases) check(c);
  }
  {
    DateFormat german("dd.mm.yy");
    // With two-digit years the epoch, here 1900, picks the century: "010203" is read day first and
    // assigned as 1 February 1903.
    const Case cases[] = {
        {dateOf(1999, 12, 31), nullptr, "", "31.12.99", 1, dateOf(1999, 12, 31), false, false,
         false},
        {dateOf(1999, 12, 31), nullptr, "{End}5", "31.12.95", 8, dateOf(1995, 12, 31), true, false,
         true},
        {Item::date(0), nullptr, "010203", "01.02.03", 8, dateOf(1903, 2, 1), true, false, true},
        {Item::date(0), nullptr, "{Right}{Right}{Left}", "  .  .  ", 2, Item::date(0), false, false,
         false},
    };
    for (const Case& c : cases) check(c);
  }
}

TEST(Get, BadDate) {
  // An untouched empty date is not bad, but an incomplete one such as "13" is. The epoch decides
  // about 29.02.00: from 1900 it means 1900, which was no leap year; from 1950 it means 2000,
  // which was.
  struct {
    const char* format;
    int epoch;
    const char* keys;
    bool bad;
  } cases[] = {
      {"mm/dd/yyyy", 1900, "", false},        {"mm/dd/yyyy", 1900, "13", true},
      {"mm/dd/yyyy", 1900, "02302024", true}, {"mm/dd/yyyy", 1900, "02292024", false},
      {"dd.mm.yy", 1900, "310299", true},     {"dd.mm.yy", 1900, "290200", true},
      {"dd.mm.yy", 1950, "290200", false},    {"dd.mm.yy", 1900, "3112", true},
  };
  for (const auto& c : cases) {
    DateFormat format(c.format, c.epoch);
    Var var(Item::date(0));
    Item get = newGet(var, nullptr);
    EXPECT_FALSE(get.send("BadDate"_m).log());  // only a focused Get has a buffer
    get.send("SetFocus"_m);
    press(get, c.keys);
    EXPECT_EQ(get.send("BadDate"_m).log(), c.bad) << c.format << " " << c.keys;
  }
  Var text(Item("13/45/2024"));
  Item get = newGet(text, nullptr);
  get.send("SetFocus"_m);
  EXPECT_FALSE(get.send("BadDate"_m).log());  // not a date Get
}

TEST(Get, LogicalEditing) {
  // A "Y" template rejects t, while "L" takes it, and a Get without a picture takes y as well as
  // f. The typed letter is shown in upper case, so true may stand in the buffer as "Y" or as "T".
  const Case cases[] = {
      {Item(true), "Y", "", "Y", 1, Item(true), false, false, false},
      {Item(true), "Y", "n", "N", 1, Item(false), true, false, true},
      {Item(false), "Y", "t", "N", 1, Item(false), false, true, false},
      {Item(false), nullptr, "y", "Y", 1, Item(true), true, false, true},
      {Item(true), nullptr, "f", "F", 1, Item(false), true, false, true},
      {Item(false), nullptr, "x", "F", 1, Item(false), false, true, false},
      {Item(false), "L", "t", "T", 1, Item(true), true, false, true},
  };
  for (const Case& c : cases) check(c);
}

// Unedited, every buffer converts back into the value it was built from.
TEST(Get, UnTransformAnswersTheOriginalOfAnUneditedGet) {
  DateFormat format("dd/mm/yyyy");
  struct {
    Item value;
    const char* picture;
  } cases[] = {
      {Item("abc  "), nullptr},      {Item("5551234567"), "@R (999) 999-9999"},
      {num(-12.5, 6, 2), "999.99"},  {num(1234.5, 7, 2), "@E 9,999.99"},
      {Item(12345), "99.99"},        {num(-5, 6, 2), "@X 999.99"},
      {num(0, 6, 2), "@Z 999.99"},   {dateOf(2024, 2, 29), nullptr},
      {Item::date(0), nullptr},      {Item(true), "Y"},
      {Item(false), nullptr},        {Item(-123), "@( 999"},
      {num(-5, 6, 2), "@( 999.99"},  {Item(5), "@L 9999"},
      {num(-1.5, 5, 2), "@) 99.99"},
  };
  for (const auto& c : cases) {
    Var var(c.value);
    Item get = newGet(var, c.picture);
    get.send("SetFocus"_m);
    // The text shown cannot always be read back: 12345 under "99.99" is "**.**", and a zero under
    // @Z is blank. UnTransform must still answer the original as long as nothing was edited.
    EXPECT_TRUE(same(get.send("UnTransform"_m), get.send("Original"_m)))
        << (c.picture ? c.picture : "NIL") << " " << c.value.valType();
    EXPECT_TRUE(same(get.send("Original"_m), c.value));
  }
}

TEST(Get, NewAndItsDefaults) {
  Var var(Item("abc"));
  Item get = newGet(var, "@!");
  EXPECT_EQ(get.className(), "GET");
  EXPECT_EQ(get.send("Row"_m).ni(), 3);
  EXPECT_EQ(get.send("Col"_m).ni(), 4);
  EXPECT_EQ(get.send("Name"_m).str(), "xVar");
  EXPECT_EQ(get.send("Picture"_m).str(), "@!");
  EXPECT_EQ(get.send("ColorSpec"_m).str(), "N/W,N/W");
  // Before the first focus there is no buffer and the cursor is 0, yet Type already answers, as it
  // looks at the variable.
  EXPECT_FALSE(get.send("HasFocus"_m).log());
  EXPECT_TRUE(get.send("Buffer"_m).isNil());
  EXPECT_EQ(get.send("Pos"_m).ni(), 0);
  EXPECT_STREQ(get.send("Type"_m).c_str(), "C");

  Item colored =
      call("GET"_f).send("New"_m, Item(), Item(), blockOver(var), Item(), Item(), "W/B,GR+/R");
  EXPECT_EQ(colored.send("Row"_m).ni(), 0);
  EXPECT_EQ(colored.send("ColorSpec"_m).str(), "W/B,GR+/R");
  EXPECT_TRUE(colored.send("Picture"_m).isNil());
  colored.send("ColorDisp"_m, "N/BG,W+/B");
  EXPECT_EQ(colored.send("ColorSpec"_m).str(), "N/BG,W+/B");
}

TEST(Get, FocusBuildsAndDropsTheBuffer) {
  Var var(Item("abc"));
  Item get = newGet(var, nullptr);

  // Without the focus nothing edits and nothing is written.
  press(get, "xy{End}{Delete}");
  get.send("_Buffer"_m, "zzz");
  get.send("_Pos"_m, 2);
  get.send("Assign"_m);
  EXPECT_TRUE(get.send("Buffer"_m).isNil());
  EXPECT_EQ(get.send("Pos"_m).ni(), 0);
  EXPECT_TRUE(get.send("UnTransform"_m).isNil());
  EXPECT_EQ(var->str(), "abc");

  get.send("SetFocus"_m);
  EXPECT_TRUE(get.send("HasFocus"_m).log());
  EXPECT_EQ(get.send("Original"_m).str(), "abc");
  press(get, "x");
  get.send("SetFocus"_m);  // already focused: the edit stays
  EXPECT_EQ(get.send("Buffer"_m).str(), "xbc");

  // KillFocus ends editing without writing the buffer, which stays readable.
  get.send("KillFocus"_m);
  EXPECT_FALSE(get.send("HasFocus"_m).log());
  EXPECT_EQ(get.send("Pos"_m).ni(), 0);
  EXPECT_EQ(var->str(), "abc");
  EXPECT_EQ(get.send("Original"_m).str(), "abc");
  // The buffer still holds "xbc" from the edit above, so these steps show that keys, a new buffer
  // and Assign are all ignored without the focus, and that "abc" survives in the variable.
  press(get, "q{Home}{Delete}");
  get.send("_Buffer"_m, "zzz");
  get.send("Assign"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), "xbc");
  EXPECT_TRUE(get.send("UnTransform"_m).isNil());
  EXPECT_EQ(var->str(), "abc");

  // The type is the variable's while unfocused, the edited one while focused.
  get.send("SetFocus"_m);
  *var = Item(5);
  // The Get was focused on text, so it keeps reporting "C" although the variable has just become a
  // number; after KillFocus it looks at the variable again.
  EXPECT_STREQ(get.send("Type"_m).c_str(), "C");
  get.send("KillFocus"_m);
  EXPECT_STREQ(get.send("Type"_m).c_str(), "N");

  // A variable of no editable type gives no buffer and types out.
  *var = Item::array({1});
  get.send("SetFocus"_m);
  EXPECT_TRUE(get.send("Buffer"_m).isNil());
  EXPECT_TRUE(get.send("TypeOut"_m).log());
  press(get, "x");
  get.send("Assign"_m);
  EXPECT_TRUE(var->isArray());
}

TEST(Get, BufferAndPosAssignments) {
  Var var(Item("1234"));
  Item get = newGet(var, "@R 99-99");
  get.send("SetFocus"_m);
  // The rows run on one Get, so the cursor carries over. Column 3 of "12-34" is a literal, so 3
  // moves on to 4; 0 and -2 are ignored, which leaves the 4 from the row before; 99 stops at 5,
  // the buffer's length, with TypeOut set; 2.7 is cut to 2.
  struct {
    double pos;
    int expected;
    bool typeOut;
  } cases[] = {
      {4, 4, false}, {3, 4, false}, {0, 4, false}, {-2, 4, false},
      {1, 1, false}, {99, 5, true}, {6, 5, true},  {2.7, 2, false},
  };
  for (const auto& c : cases) {
    // The assignment answers the value it was given, even -2 or 2.7, while the cursor read
    // afterwards is the corrected one.
    EXPECT_EQ(get.send("_Pos"_m, c.pos).num(), c.pos);
    EXPECT_EQ(get.send("Pos"_m).ni(), c.expected) << c.pos;
    EXPECT_EQ(get.send("TypeOut"_m).log(), c.typeOut) << c.pos;
  }

  // A buffer given while focused is edited and assigned as typed ones are.
  get.send("_Buffer"_m, "56-78");
  get.send("_Pos"_m, 4);
  // The 9 lands on the 7, giving "56-98"; the dash is a literal and drops out of the assigned
  // "5698".
  press(get, "9");
  get.send("Assign"_m);
  EXPECT_EQ(var->str(), "5698");

  // A shorter buffer pulls the cursor back inside it.
  get.send("_Pos"_m, 5);
  get.send("_Buffer"_m, "12");
  EXPECT_EQ(get.send("Pos"_m).ni(), 2);
}

TEST(Get, UpdateBufferRereadsTheVariable) {
  Var var(num(1.5, 6, 2));
  Item get = newGet(var, "999.99");
  get.send("SetFocus"_m);
  get.send("_Pos"_m, 6);
  *var = num(42.25, 6, 2);
  // The variable was changed directly, past the Get, and UpdateBuffer fetches the new value.
  // Unlike Reset, which returns to column 1, it keeps the cursor where it was.
  get.send("UpdateBuffer"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), " 42.25");
  EXPECT_EQ(get.send("Pos"_m).ni(), 6);

  // A new picture takes effect with the next buffer.
  get.send("_Picture"_m, "@E 9,999.99");
  *var = num(1234.5, 7, 2);
  get.send("UpdateBuffer"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), "1.234,50");
  EXPECT_EQ(get.send("DecPos"_m).ni(), 6);

  // Unfocused, the buffer is left as the focus left it.
  get.send("KillFocus"_m);
  *var = num(1, 7, 2);
  get.send("UpdateBuffer"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), "1.234,50");
}

TEST(Get, UndoAndReset) {
  Var var(Item("abc"));
  Item get = newGet(var, nullptr);
  get.send("SetFocus"_m);
  press(get, "xy");
  get.send("Assign"_m);
  EXPECT_EQ(var->str(), "xyc");
  // The original taken at focus time outlives Assign, so Undo can put "abc" back into both the
  // variable and the buffer although "xyc" has already been written.
  get.send("Undo"_m);
  EXPECT_EQ(var->str(), "abc");
  EXPECT_EQ(get.send("Buffer"_m).str(), "abc");
  EXPECT_EQ(get.send("Pos"_m).ni(), 1);
  EXPECT_FALSE(get.send("Changed"_m).log());

  // Reset rebuilds the buffer from the variable and starts over.
  press(get, "q{End}");
  *var = Item("def");
  get.send("Reset"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), "def");
  EXPECT_EQ(get.send("Pos"_m).ni(), 1);
  EXPECT_FALSE(get.send("TypeOut"_m).log());

  // A numeric Get is back in its clear state after Reset.
  Var n(num(123.45, 6, 2));
  Item numeric = newGet(n, "999.99");
  numeric.send("SetFocus"_m);
  // Moving the cursor ends the state in which the first digit wipes the number. Without the Reset
  // that follows, the 7 would overwrite a single digit.
  press(numeric, "{Right}");
  numeric.send("Reset"_m);
  EXPECT_TRUE(numeric.send("Clear"_m).log());
  press(numeric, "7");
  EXPECT_EQ(numeric.send("Buffer"_m).str(), "7  .  ");
}

TEST(Get, MinusFlag) {
  Var var(num(0, 6, 2));
  Item get = newGet(var, "999.99");
  get.send("SetFocus"_m);
  EXPECT_FALSE(get.send("Minus"_m).log());
  press(get, "-1");
  EXPECT_TRUE(get.send("Minus"_m).log());
  // The buffer reads "-1 .  " at this point. Home and Delete take out the sign, the 1 moves left,
  // and Minus has to follow.
  press(get, "{Home}{Delete}");
  EXPECT_FALSE(get.send("Minus"_m).log());
  EXPECT_EQ(get.send("Buffer"_m).str(), "1  .  ");
}

TEST(Get, SubscriptedVariable) {
  Var var(Item::array({Item::array({1, "x"}), Item::array({2, "y"})}));
  Item get = newGet(var, nullptr);
  // Each subscript goes one dimension deeper, so {2, 2} reaches the "y" in the second row. VarGet,
  // Assign and VarPut all work on that element, and the first row must stay as it was.
  get.send("_Subscript"_m, Item::array({2, 2}));
  EXPECT_EQ(get.send("VarGet"_m).str(), "y");
  get.send("SetFocus"_m);
  press(get, "z");
  get.send("Assign"_m);
  EXPECT_EQ((*var)[2][2].str(), "z");
  EXPECT_EQ((*var)[1][2].str(), "x");
  EXPECT_EQ(get.send("VarPut"_m, "w").str(), "w");
  EXPECT_EQ((*var)[2][2].str(), "w");

  ErrorCapture errors;
  // The outer array has 2 elements, so 5 is out of range: one bound error is raised and VarGet
  // answers NIL.
  get.send("_Subscript"_m, Item::array({5}));
  EXPECT_TRUE(get.send("VarGet"_m).isNil());
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::GenCode].ni(), EG_BOUND);
}

TEST(Get, ScrollWidthKeepsTheCursorInView) {
  Var var(Item("abcdefgh"));
  Item get = newGet(var, "@S3");
  get.send("SetFocus"_m);
  EXPECT_EQ(get.send("Buffer"_m).str(), "abcdefgh");  // @S narrows the view only
  EXPECT_EQ(get.send("nDispLen"_m).ni(), 3);
  // The steps run on one Get, each from where the last ended. nDispPos is the first visible column
  // of a window of 3: End shows 6 to 8, two Lefts stay inside it, and the third moves the window
  // to 5. The last step types six letters from column 4; v fills column 8, the cursor cannot go
  // further, and w replaces it, giving "abcxyzuw".
  struct {
    const char* keys;
    int pos, dispPos;
  } steps[] = {
      {"", 1, 1},       {"{End}", 8, 6},  {"{Left}{Left}", 6, 6},
      {"{Left}", 5, 5}, {"{Home}", 1, 1}, {"{Right}{Right}{Right}", 4, 2},
      {"xyzuvw", 8, 6},
  };
  for (const auto& s : steps) {
    press(get, s.keys);
    EXPECT_EQ(get.send("Pos"_m).ni(), s.pos) << s.keys;
    EXPECT_EQ(get.send("nDispPos"_m).ni(), s.dispPos) << s.keys;
  }
  get.send("Assign"_m);
  EXPECT_EQ(var->str(), "abcxyzuw");
}

// A subclass's Display sees every change the editing methods make.
TEST(Get, EditingSendsDisplayToTheSubclass) {
  Var var(Item("abc"));
  Item get = newGet(var, nullptr, "TCOUNTINGGET");
  EXPECT_TRUE(get.send("IsDerivedFrom"_m, "GET").log());
  auto shown = [&get] { return get.send("nDisplays"_m).ni(); };
  // SetFocus must come first, as the editing messages do nothing without it, and KillFocus last. A
  // step has to cause exactly one Display, even where it changes both text and cursor, as typing
  // does.
  const char* steps[] = {"{SetFocus}", "x",        "{Ins}y",     "{Left}",         "{Right}",
                         "{Home}",     "{End}",    "{WordLeft}", "{WordRight}",    "{BackSpace}",
                         "{Delete}",   "{DelEnd}", "{Reset}",    "{UpdateBuffer}", "{KillFocus}"};
  for (const char* s : steps) {
    int before = shown();
    press(get, s);
    EXPECT_EQ(shown(), before + 1) << s;
  }
  int before = shown();
  get.send("ColorDisp"_m, "W/N");
  EXPECT_EQ(shown(), before + 1);
}

// With Display switched off the Get still edits and assigns.
TEST(Get, VirtualDisplayStillEdits) {
  Var var(Item("abcdefgh"));
  Item get = newGet(var, "@S3", "TSILENTGET");
  // End and the final Right both leave the cursor on column 8, so the Z sent next replaces the h.
  for (const char* msg : {"SetFocus", "End", "Left", "Right"})
    EXPECT_TRUE(sendByName(get, msg, {}).sameAs(get)) << msg;  // Self, not Display's NIL
  EXPECT_TRUE(get.send("Overstrike"_m, "Z").sameAs(get));
  EXPECT_EQ(get.send("Buffer"_m).str(), "abcdefgZ");
  // The cursor went to column 8, yet the window did not scroll; with the same picture and text the
  // base class would show from column 6. Scrolling is thus part of the base Display, and an
  // override that needs it has to do it itself.
  EXPECT_EQ(get.send("nDispPos"_m).ni(), 1);  // the base Display never ran
  get.send("Assign"_m);
  EXPECT_EQ(var->str(), "abcdefgZ");
}

}  // namespace
