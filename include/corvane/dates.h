// Calendar arithmetic for date items, which hold a Julian day number
// (0 is the empty date), and dates and times as text.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace cz {

struct YearMonthDay {
  int year = 0, month = 0, day = 0;  // all 0 for the empty date
};

// 0 when the date does not exist (month 13, 30 February, year 0 ...).
std::int32_t julianFromYMD(int year, int month, int day);
YearMonthDay ymdFromJulian(std::int32_t julian);
// 1 for Sunday to 7 for Saturday; 0 for the empty date (DOW).
int dayOfWeek(std::int32_t julian);

// "YYYYMMDD", or eight blanks for the empty date (DTOS).
std::string dateToStamp(std::int32_t julian);
// The inverse (STOD); 0 for blanks or anything that is not a valid date.
std::int32_t stampToDate(std::string_view stamp);

// A date under a date format: each run of d, m or y (either case) is the
// day, the month or the year (two digits; four for "yyyy"), anything else is
// copied.  The empty date shows blanks in the places of the digits.
std::string formatDate(std::int32_t julian, std::string_view format);
// The template of a date under a date format (Get pictures): 9 in the
// places of the digits, the rest of the format copied ("99/99/99").
std::string dateMask(std::string_view format);
// The inverse of formatDate: the day, month and year are read in the order
// of the format, each a group of digits (at most as many as the format gives
// it, a year of three or four digits also under "yy") separated by anything
// else; a year of one or two digits falls in the hundred years from `epoch`.
// 0 when the text holds no valid date.
std::int32_t parseDate(std::string_view text, std::string_view format, int epoch);
// The same under SET DATE FORMAT and SET EPOCH (DTOC, CTOD).
std::string dtoc(std::int32_t julian);
std::int32_t ctod(std::string_view text);

// A time of day (milliseconds since midnight) under a time format: runs of
// h, m, s are hours, minutes and seconds in two digits, a run of f that many
// digits of the fraction of a second; anything else is copied.
std::string formatTime(std::int64_t milliseconds, std::string_view format);

// A moment of the system clock (seconds since 1970) on the local calendar:
// its date and the milliseconds since that day's midnight.
struct LocalTime {
  std::int32_t julian = 0;
  std::int64_t milliseconds = 0;
};
LocalTime localTime(std::time_t moment);

// The local clock: today's date, seconds since midnight (SECONDS, with
// fractions) and the time of day as "hh:mm:ss" (TIME).
std::int32_t today();
double secondsOfDay();
std::string timeOfDay();

}  // namespace cz
