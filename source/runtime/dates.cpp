/*
 * Turns calendar dates into Julian day numbers and back, and into eight-digit year-month-day
 * stamps. Day number 0 carries "no date": julianFromYMD and stampToDate return it for input that
 * names no real day, and dateToStamp writes eight blanks for it.
 */
#include "corvane/dates.h"

#include <cstdio>

namespace cz {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; julianFromYMD tests the month before it calls
// this.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::int32_t julianFromYMD(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return 0;
  // Gregorian calendar to Julian day number.
  int a = (14 - month) / 12;
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

YearMonthDay ymdFromJulian(std::int32_t julian) {
  if (julian <= 0) return {};
  // Widened first, because 4 * a would overflow 32 bits for large day numbers.
  std::int64_t a = std::int64_t(julian) + 32044;
  std::int64_t b = (4 * a + 3) / 146097;
  std::int64_t c = a - 146097 * b / 4;
  std::int64_t d = (4 * c + 3) / 1461;
  std::int64_t e = c - 1461 * d / 4;
  std::int64_t m = (5 * e + 2) / 153;
  YearMonthDay r;
  r.day = int(e - (153 * m + 2) / 5 + 1);
  r.month = int(m + 3 - 12 * (m / 10));
  r.year = int(100 * b + d - 4800 + m / 10);
  return r;
}

std::string dateToStamp(std::int32_t julian) {
  YearMonthDay d = ymdFromJulian(julian);
  if (d.year < 1 || d.year > 9999) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  return buf;
}

std::int32_t stampToDate(std::string_view stamp) {
  // Characters past the eighth are ignored; a blank stamp fails the digit test and gives 0.
  if (stamp.size() < 8) return 0;
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t pos = 0;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < widths[p]; ++i, ++pos) {
      char ch = stamp[pos];
      if (ch < '0' || ch > '9') return 0;
      parts[p] = parts[p] * 10 + (ch - '0');
    }
  return julianFromYMD(parts[0], parts[1], parts[2]);
}

}  // namespace cz
