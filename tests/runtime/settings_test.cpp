/*
 * Exercises SET and __SETCENTURY and checks them twice: by what they answer, and by the fields of
 * the object that settings() hands out. Those settings outlive a single test, so tests that change
 * them hold a SettingsGuard, which copies them at the start and writes them back at the end. The
 * expected old values, such as 2 decimals and epoch 1900, are the defaults, which must be in force
 * when a test begins.
 */
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "corvane/set.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

TEST(Set, AnswersTheOldValueAndSetsTheNew) {
  SettingsGuard guard;
  struct Case {
    int number;
    Item initial;
    Item next;
  } cases[] = {
      {_SET_EXACT, false, true},
      {_SET_FIXED, false, true},
      {_SET_DECIMALS, 2, 4},
      {_SET_DATEFORMAT, "mm/dd/yy", "dd.mm.yyyy"},
      {_SET_EPOCH, 1900, 1950},
      {_SET_BELL, false, true},
      {_SET_CONFIRM, false, true},
      {_SET_INSERT, false, true},
      {_SET_TIMEFORMAT, "hh:mm:ss.fff", "hh:mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_TRUE(same(call("SET"_f, c.number), c.initial));  // asking changes nothing
    EXPECT_TRUE(same(call("SET"_f, c.number, c.next), c.initial));
    EXPECT_TRUE(same(call("SET"_f, c.number), c.next));
    EXPECT_TRUE(same(call("SET"_f, c.number, Item()), c.next));  // NIL changes nothing
    EXPECT_TRUE(same(call("SET"_f, c.number), c.next));
  }
  // The loop leaves its switches at their next values, so the fields behind them can be checked
  // together.
  Settings& s = settings();
  EXPECT_TRUE(s.exact && s.fixed && s.bell && s.confirm && s.insert);
  EXPECT_EQ(s.decimals, 4);
  EXPECT_EQ(s.dateFormat, "dd.mm.yyyy");
  EXPECT_EQ(s.epoch, 1950);
  EXPECT_EQ(s.timeFormat, "hh:mm");
}

TEST(Set, LogicalSwitchesTakeOnAndOffAndIgnoreOtherValues) {
  SettingsGuard guard;
  call("SET"_f, _SET_BELL, "on");
  EXPECT_TRUE(settings().bell);
  call("SET"_f, _SET_BELL, "OFF");
  EXPECT_FALSE(settings().bell);
  // The bell is off here, so a value wrongly taken for "on" would show; even the number 1 does not
  // count as true.
  for (Item other : {Item("maybe"), Item(1), Item("ONE")}) {
    call("SET"_f, _SET_BELL, other);
    EXPECT_FALSE(settings().bell);
  }
  // A value of the wrong type leaves the switch alone: the text "4" is not converted to a number.
  call("SET"_f, _SET_DATEFORMAT, 5);
  EXPECT_EQ(settings().dateFormat, "mm/dd/yy");
  call("SET"_f, _SET_DECIMALS, "4");
  EXPECT_EQ(settings().decimals, 2);
}

TEST(Set, BadNumbersRaiseAnErrorAndKeepTheSwitch) {
  SettingsGuard guard;
  ErrorCapture errors;
  // With the errors captured, SET still answers the value in force, and three bad calls leave
  // three errors.
  EXPECT_EQ(call("SET"_f, _SET_DECIMALS, -1).ni(), 2);
  EXPECT_EQ(call("SET"_f, _SET_DECIMALS, 300).ni(), 2);
  EXPECT_EQ(call("SET"_f, _SET_EPOCH, -5).ni(), 1900);
  EXPECT_EQ(settings().decimals, 2);
  EXPECT_EQ(settings().epoch, 1900);
  ASSERT_EQ(errors.count(), 3u);
  EXPECT_EQ(errors.error(1)[ErrorData::SubCode].ni(), 2020);
  EXPECT_EQ(errors.error(1)[ErrorData::Operation].str(), "SET");
}

TEST(Set, SwitchesNotKeptAnswerNil) {
  for (Item n : {Item(_SET_PATH), Item(_SET_COLOR), Item(0), Item(999), Item("x"), Item()})
    EXPECT_TRUE(call("SET"_f, n, "value").isNil());
  EXPECT_TRUE(call("SET"_f).isNil());
}

TEST(Set, TheSwitchesTakeEffect) {
  SettingsGuard guard;
  call("SET"_f, _SET_EXACT, true);
  // Exact comparison needs the whole texts to match; otherwise it is enough that the left text
  // begins with the right one.
  EXPECT_FALSE(isEqual(Item("abc"), Item("ab")).log());
  call("SET"_f, _SET_EXACT, false);
  EXPECT_TRUE(isEqual(Item("abc"), Item("ab")).log());
  call("SET"_f, _SET_DECIMALS, 4);
  EXPECT_EQ((Item(1) / Item(3)).decimals(), 4);
  call("SET"_f, _SET_FIXED, true);
  // Both switches show here: FIXED gives the whole number decimals, and ten places, the point and
  // four decimals make 15 characters.
  EXPECT_EQ(call("STR"_f, 2).str(), "         2.0000");
}

TEST(Set, CenturyLivesInTheDateFormat) {
  SettingsGuard guard;
  Item eve = Item::date(2460310);  // 31 December 2023
  // The answer is the state before the call, so switching the century on answers false and
  // switching it off answers true.
  EXPECT_FALSE(call("__SETCENTURY"_f).log());
  EXPECT_FALSE(call("__SETCENTURY"_f, true).log());
  EXPECT_EQ(settings().dateFormat, "mm/dd/yyyy");
  EXPECT_EQ(call("DTOC"_f, eve).str(), "12/31/2023");
  EXPECT_TRUE(call("__SETCENTURY"_f, "OFF").log());
  EXPECT_EQ(settings().dateFormat, "mm/dd/yy");
  call("SET"_f, _SET_DATEFORMAT, "DD.MM.YYYY");
  EXPECT_TRUE(century());
  // Only the year letters change, and they keep their case.
  EXPECT_TRUE(setCentury(false));
  EXPECT_EQ(settings().dateFormat, "DD.MM.YY");
  EXPECT_FALSE(setCentury(true));
  EXPECT_EQ(settings().dateFormat, "DD.MM.YYYY");
  call("SET"_f, _SET_DATEFORMAT, "dd/mm");
  EXPECT_FALSE(setCentury(true));  // a format without a year stays as it is
  EXPECT_EQ(settings().dateFormat, "dd/mm");
}

}  // namespace
