#include <gtest/gtest.h>

#include "corvane/dates.h"

using namespace cz;

namespace {

TEST(Dates, JulianDaysAndStamps) {
  struct Case {
    int y, m, d;
    std::int32_t julian;
    const char* stamp;
  } cases[] = {
      {2000, 1, 1, 2451545, "20000101"}, {1970, 1, 1, 2440588, "19700101"},
      {2000, 2, 29, 2451604, "20000229"}, {1, 1, 1, 1721426, "00010101"},
      {9999, 12, 31, 5373484, "99991231"},
  };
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
  for (auto [y, m, d] : {std::tuple{1900, 2, 29}, {2023, 13, 1}, {2023, 4, 31}, {0, 1, 1}, {2023, 1, 0}})
    EXPECT_EQ(julianFromYMD(y, m, d), 0) << y << "-" << m << "-" << d;
  EXPECT_EQ(dateToStamp(0), "        ");
  for (const char* s : {"        ", "2023041", "20230431", "2023-4-1", "abcdefgh"})
    EXPECT_EQ(stampToDate(s), 0) << s;
}

}  // namespace
