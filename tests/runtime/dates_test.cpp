/*
 * Checks the conversions between calendar dates, day numbers, eight-character stamps and formatted
 * text, then the functions that offer them to programs. A date is one day number, with 0 as the
 * empty date, and text or numbers that form no valid date become 0 rather than an error. The first
 * tests pass format and epoch explicitly, while the function tests depend on the current settings,
 * which one of them changes through SET. A time is a count of milliseconds since midnight.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "corvane/set.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

TEST(Dates, JulianDaysAndStamps) {
  struct Case {
    int y, m, d;
    std::int32_t julian;
    const char* stamp;
  } cases[] = {
      {2000, 1, 1, 2451545, "20000101"},   {1970, 1, 1, 2440588, "19700101"},
      {2000, 2, 29, 2451604, "20000229"},  {1, 1, 1, 1721426, "00010101"},
      {9999, 12, 31, 5373484, "99991231"},
  };
  // Each row is taken in both directions, so an error in one conversion cannot be hidden by an
  // equal one in its inverse.
  for (const Case& c : cases) {
    EXPECT_EQ(julianFromYMD(c.y, c.m, c.d), c.julian) << c.stamp;
    YearMonthDay back = ymdFromJulian(c.julian);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
    EXPECT_EQ(dateToStamp(c.julian), c.stamp);
    EXPECT_EQ(stampToDate(c.stamp), c.julian);
  }
}

TEST(Dates, InvalidDatesAreEmpty) {
  // The rows cover a century year that is no leap year, month 13, April 31, year 0 and day 0.
  for (auto [y, m, d] :
       {std::tuple{1900, 2, 29}, {2023, 13, 1}, {2023, 4, 31}, {0, 1, 1}, {2023, 1, 0}})
    EXPECT_EQ(julianFromYMD(y, m, d), 0) << y << "-" << m << "-" << d;
  EXPECT_EQ(dateToStamp(0), "        ");
  // A stamp must be eight digits forming a real date: "2023041" has seven characters, and
  // "20230431" names April 31.
  for (const char* s : {"        ", "2023041", "20230431", "2023-4-1", "abcdefgh"})
    EXPECT_EQ(stampToDate(s), 0) << s;
}

std::int32_t jd(int y, int m, int d) { return julianFromYMD(y, m, d); }

TEST(Dates, FormatsUnderDateFormats) {
  struct Case {
    std::int32_t julian;
    const char* format;
    const char* text;
    const char* mask;
  } cases[] = {
      {jd(2023, 12, 31), "mm/dd/yy", "12/31/23", "99/99/99"},
      {jd(2023, 12, 31), "dd/mm/yyyy", "31/12/2023", "99/99/9999"},
      {jd(2023, 12, 31), "yyyy.mm.dd", "2023.12.31", "9999.99.99"},
      {jd(2023, 12, 31), "DD-MM-YY", "31-12-23", "99-99-99"},
      {jd(2023, 1, 2), "yyyymmdd", "20230102", "99999999"},
      {jd(2023, 1, 2), "d/m/y", "02/01/23", "99/99/99"},
      {jd(5, 1, 2), "dd/mm/yyyy", "02/01/0005", "99/99/9999"},
      {0, "mm/dd/yy", "  /  /  ", "99/99/99"},
      {0, "dd.mm.yyyy", "  .  .    ", "99.99.9999"},
      {jd(9999, 12, 31) + 1, "dd.mm.yyyy", "  .  .    ", "99.99.9999"},
      {-5, "mm/dd/yy", "  /  /  ", "99/99/99"},
  };
  // A one-letter part still gives two digits, so d/m/y shows "02/01/23". Day numbers below 1 or
  // after 9999-12-31 show blanks between the separators, while the mask depends on the format
  // alone.
  for (const Case& c : cases) {
    EXPECT_EQ(formatDate(c.julian, c.format), c.text) << c.format;
    EXPECT_EQ(dateMask(c.format), c.mask) << c.format;
  }
}

TEST(Dates, ParsesUnderDateFormatsAndEpochs) {
  struct Case {
    const char* text;
    const char* format;
    // A two-digit year falls in the hundred years that start at the epoch: under 1950, 49 becomes
    // 2049 and 50 becomes 1950. Four digits are taken as written.
    int epoch;
    std::int32_t julian;
  } cases[] = {
      {"12/31/23", "mm/dd/yy", 1900, jd(1923, 12, 31)},
      {"12/31/23", "mm/dd/yy", 1950, jd(2023, 12, 31)},
      {"12/31/49", "mm/dd/yy", 1950, jd(2049, 12, 31)},
      {"12/31/50", "mm/dd/yy", 1950, jd(1950, 12, 31)},
      {"12/31/2023", "mm/dd/yy", 1900, jd(2023, 12, 31)},  // four digits under yy
      {"31.12.2023", "dd.mm.yyyy", 1900, jd(2023, 12, 31)},
      {"31.12.23", "dd.mm.yyyy", 1980, jd(2023, 12, 31)},
      {"1/2/03", "mm/dd/yy", 1950, jd(2003, 1, 2)},
      {"12-31-23", "mm/dd/yy", 1900, jd(1923, 12, 31)},  // any separator
      {"20231231", "yyyymmdd", 1900, jd(2023, 12, 31)},
      {"231231", "yymmdd", 2000, jd(2023, 12, 31)},
      {"2023.12.31", "yyyy.mm.dd", 1900, jd(2023, 12, 31)},
      {"  /  /  ", "mm/dd/yy", 1900, 0},
      {"", "mm/dd/yy", 1900, 0},
      {"02/30/23", "mm/dd/yy", 1900, 0},
      {"13/01/23", "mm/dd/yy", 1900, 0},
      {"12/31", "mm/dd/yy", 1900, 0},
      {"ab/cd/ef", "mm/dd/yy", 1900, 0},
      {"12/31/23", "hh:mm", 1900, 0},  // a format without a date
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseDate(c.text, c.format, c.epoch), c.julian) << c.text << " " << c.format;
  // Two-digit years survive the round trip only because the dates lie between 1950 and 2049, the
  // window of this epoch.
  for (const char* format : {"mm/dd/yy", "dd.mm.yyyy", "yyyy-mm-dd", "yymmdd"})
    for (std::int32_t j : {jd(1999, 2, 28), jd(2000, 2, 29), jd(2049, 12, 31)})
      EXPECT_EQ(parseDate(formatDate(j, format), format, 1950), j) << format;
}

TEST(Dates, DateFunctionsFollowSetDateAndEpoch) {
  SettingsGuard guard;
  Item eve = Item::date(jd(2023, 12, 31));
  // These rows rely on the settings before the SET calls below: mm/dd/yy, and an epoch that reads
  // year 23 as 1923.
  expectCalls({
      {"DTOC", {eve}, "12/31/23"},
      {"CTOD", {"12/31/23"}, Item::date(jd(1923, 12, 31))},
      {"DTOS", {eve}, "20231231"},
      {"DTOS", {Item::date(0)}, "        "},
      {"STOD", {"20231231"}, eve},
      {"STOD", {"garbage!"}, Item::date(0)},
      {"STOD", {5}, Item::date(0)},
      {"YEAR", {eve}, 2023},
      {"MONTH", {eve}, 12},
      {"DAY", {eve}, 31},
      {"DOW", {Item::date(jd(2000, 1, 1))}, 7},
      {"DOW", {Item::date(jd(2023, 12, 31))}, 1},
      {"CDOW", {Item::date(jd(2000, 1, 1))}, "Saturday"},
      {"CMONTH", {eve}, "December"},
      {"YEAR", {Item::date(0)}, 0},
      {"DOW", {Item::date(0)}, 0},
      {"CMONTH", {Item::date(0)}, ""},
      {"CDOW", {Item::date(0)}, ""},
  });
  call("SET"_f, _SET_DATEFORMAT, "dd.mm.yyyy");
  call("SET"_f, _SET_EPOCH, 1950);
  expectCalls({
      {"DTOC", {eve}, "31.12.2023"},
      {"CTOD", {"31.12.23"}, eve},
      {"CTOD", {"31.12.49"}, Item::date(jd(2049, 12, 31))},
      {"DTOC", {Item::date(0)}, "  .  .    "},
  });
  EXPECT_EQ(call("YEAR"_f, eve).width(), 5);
  // DAY answers a number of width 3, which STR uses, so 31 gets one leading blank.
  EXPECT_EQ(call("STR"_f, call("DAY"_f, eve)).str(), " 31");
}

TEST(Dates, TimesAndTheClock) {
  // This is 45296789 milliseconds. Shorter fractions are cut, not rounded: 789 shows as 78 under
  // "ff".
  std::int64_t t = ((12 * 60 + 34) * 60 + 56) * 1000LL + 789;
  EXPECT_EQ(formatTime(t, "hh:mm:ss.fff"), "12:34:56.789");
  EXPECT_EQ(formatTime(t, "hh:mm"), "12:34");
  EXPECT_EQ(formatTime(t, "hh:mm:ss.ff"), "12:34:56.78");
  EXPECT_EQ(formatTime(0, "HH-MM-SS"), "00-00-00");

  Item eve = Item::date(jd(2023, 12, 31));
  // NIL or a missing format means the current one, but an empty string leaves that half out,
  // together with the blank between date and time.
  expectCalls({
      {"HB_TTOC", {eve}, "12/31/23 00:00:00.000"},
      {"HB_TTOC", {eve, "", "hh:mm:ss"}, "00:00:00"},
      {"HB_TTOC", {eve, "dd.mm.yyyy", ""}, "31.12.2023"},
  });

  std::time_t moment = 1700000000;
  // The C library's answer is the reference, so the check holds in whatever time zone the test
  // runs.
  std::tm expected = *std::localtime(&moment);
  LocalTime lt = localTime(moment);
  EXPECT_EQ(lt.julian, jd(expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday));
  EXPECT_EQ(lt.milliseconds,
            ((expected.tm_hour * 60 + expected.tm_min) * 60 + expected.tm_sec) * 1000LL);

  Item date = call("DATE"_f);
  EXPECT_TRUE(date.isDate());
  // Midnight may pass between the two readings, so a difference of one day is accepted.
  EXPECT_LE(std::abs(date.julian() - today()), 1);
  std::string time = call("TIME"_f).str();
  EXPECT_TRUE(std::regex_match(time, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << time;
  Item seconds = call("SECONDS"_f);
  EXPECT_GE(seconds.num(), 0.0);
  EXPECT_LT(seconds.num(), 86400.0);
  EXPECT_EQ(seconds.decimals(), 2);
}

TEST(Dates, WrongTypesRaiseArgumentErrors) {
  // Each row passes a value of a type the function does not take, with the number of the resulting
  // error. DTOS and HB_TTOC share 1120.
  expectErrors({
      {"DTOC", {"x"}, 1118},
      {"CTOD", {1}, 1119},
      {"DTOS", {1}, 1120},
      {"YEAR", {"x"}, 1112},
      {"MONTH", {Item()}, 1113},
      {"DAY", {1}, 1114},
      {"DOW", {1}, 1115},
      {"CMONTH", {1}, 1116},
      {"CDOW", {1}, 1117},
      {"HB_TTOC", {"x"}, 1120},
  });
}

}  // namespace
