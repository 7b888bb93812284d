/*
 * Converts dates between Julian day numbers, calendar fields, eight-digit stamps and formatted
 * text, and offers the results as run-time library functions. Day number 0 stands for the empty
 * date: the parsers return it for input that names no real day, and the formatters show it as
 * blanks. formatRuns splits the format for formatDate, dateMask, parseDate and formatTime, so they
 * agree on what a field is. dtoc and ctod read the current settings on each call, while the clock
 * functions take their moment from now().
 */
#include "corvane/dates.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "corvane/settings.h"
#include "arguments.h"

namespace cz {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// A run of one field letter in a date or time format.
struct FormatRun {
  char letter;         // lower case: d, m, y (dates) or h, m, s, f (times)
  std::size_t length;  // letters in the run
};

// Splits a format into runs of the given letters and the text between them
// (a run with letter 0 is copied literally).
std::vector<std::pair<FormatRun, std::string_view>> formatRuns(std::string_view format,
                                                               std::string_view letters) {
  // The views point into `format`, whose text must outlive the returned runs. With letters "dmy",
  // "dd/mm/yy" gives a d run of 2, "/", an m run of 2, "/", and a y run of 2.
  std::vector<std::pair<FormatRun, std::string_view>> runs;
  for (std::size_t i = 0; i < format.size();) {
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 can
    // be.
    char c = char(std::tolower(static_cast<unsigned char>(format[i])));
    std::size_t j = i + 1;
    if (letters.find(c) != std::string_view::npos) {
      while (j < format.size() && std::tolower(static_cast<unsigned char>(format[j])) == c) ++j;
      runs.push_back({{c, j - i}, format.substr(i, j - i)});
    } else {
      while (j < format.size() &&
             letters.find(char(std::tolower(static_cast<unsigned char>(format[j])))) ==
                 std::string_view::npos)
        ++j;
      runs.push_back({{0, j - i}, format.substr(i, j - i)});
    }
    i = j;
  }
  return runs;
}

// Only a year run of four or more letters is four wide; "d", "ddd" and "yyy" all give two digits.
std::size_t dateFieldWidth(const FormatRun& run) {
  return run.letter == 'y' && run.length >= 4 ? 4 : 2;
}

std::string zeroPadded(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  // Keeps the low digits of a value that is too wide: 1999 at width 2 becomes "99". Values must
  // not be negative, as a sign would count as a digit.
  return digits.substr(digits.size() - width);
}

const char* const monthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const dayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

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
  std::int64_t a = std::int64_t(julian) + 32044;
  // Undoes julianFromYMD by peeling off centuries (146097 days in 400 years), years (1461 days in
  // four) and March-based months (153 days in five). Day 2451545 gives b = 67, d = 99, e = 306 and
  // m = 10, hence 1 January 2000. The order is fixed, since each step works on the remainder of
  // the one before.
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
  // The range check also keeps the text at eight digits, well within buf.
  if (d.year < 1 || d.year > 9999) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  return buf;
}

std::int32_t stampToDate(std::string_view stamp) {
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

// 1 is Sunday and 7 Saturday, matching the order of dayNames; 0 means no date. Day 2451545 leaves
// remainder 6 and so gives 7.
int dayOfWeek(std::int32_t julian) {
  return julian > 0 ? int((std::int64_t(julian) + 1) % 7) + 1 : 0;
}

std::string formatDate(std::int32_t julian, std::string_view format) {
  YearMonthDay d = ymdFromJulian(julian);
  bool empty = d.year < 1 || d.year > 9999;  // also what date arithmetic took off the calendar
  std::string text;
  for (const auto& [run, part] : formatRuns(format, "dmy")) {
    if (!run.letter) {
      text += part;
      continue;
    }
    std::size_t width = dateFieldWidth(run);
    // Blanks keep the field's width, so an empty date lines up with a filled one: "  /  /  " for
    // "dd/mm/yy".
    if (empty) {
      text.append(width, ' ');
      continue;
    }
    long value = run.letter == 'd' ? d.day : run.letter == 'm' ? d.month : d.year;
    text += zeroPadded(value, width);
  }
  return text;
}

// Uses the same field widths as formatDate, so the mask fits its output: "dd/mm/yyyy" becomes
// "99/99/9999".
std::string dateMask(std::string_view format) {
  std::string mask;
  for (const auto& [run, part] : formatRuns(format, "dmy"))
    mask += run.letter ? std::string(dateFieldWidth(run), '9') : std::string(part);
  return mask;
}

std::int32_t parseDate(std::string_view text, std::string_view format, int epoch) {
  int day = 0, month = 0, year = 0;
  bool seen[3] = {false, false, false};
  std::size_t pos = 0;
  for (const auto& [run, part] : formatRuns(format, "dmy")) {
    // Separators in the text need not match those of the format; whatever is not a digit before a
    // field is skipped.
    if (!run.letter) continue;
    int field = run.letter == 'd' ? 0 : run.letter == 'm' ? 1 : 2;
    // A repeated field takes no digits from the text; its first run decides the value.
    if (seen[field]) continue;
    seen[field] = true;
    while (pos < text.size() && !std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    std::size_t available = 0;
    while (pos + available < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[pos + available])))
      ++available;
    if (available == 0) return 0;
    std::size_t take = std::min(available, dateFieldWidth(run));
    // A short year run still accepts a year written out, so "1999" under "yy" is read whole. With
    // five or more digits in a row the fields are taken as packed, and the year gets only two.
    if (field == 2 && run.length < 4 && (available == 3 || available == 4)) take = available;
    int value = 0;
    for (std::size_t i = 0; i < take; ++i) value = value * 10 + (text[pos + i] - '0');
    pos += take;
    if (field == 0)
      day = value;
    else if (field == 1)
      month = value;
    else if (take <= 2) {
      // Places a one- or two-digit year in the hundred years that start at epoch: with epoch 1950,
      // 50 becomes 1950, while 49 first gives 1949 and moves on to 2049.
      year = epoch / 100 * 100 + value;
      if (year < epoch) year += 100;
    } else {
      year = value;
    }
  }
  // A format that lacks day, month or year cannot yield a date.
  if (!seen[0] || !seen[1] || !seen[2]) return 0;
  return julianFromYMD(year, month, day);
}

std::string dtoc(std::int32_t julian) { return formatDate(julian, settings().dateFormat); }

std::int32_t ctod(std::string_view text) {
  return parseDate(text, settings().dateFormat, settings().epoch);
}

std::string formatTime(std::int64_t milliseconds, std::string_view format) {
  std::int64_t seconds = milliseconds / 1000;
  std::string text;
  for (const auto& [run, part] : formatRuns(format, "hmsf")) {
    switch (run.letter) {
      // Hours wrap at 24, so a full day of milliseconds shows as 00.
      case 'h': text += zeroPadded(long(seconds / 3600 % 24), 2); break;
      case 'm': text += zeroPadded(long(seconds / 60 % 60), 2); break;
      case 's': text += zeroPadded(long(seconds % 60), 2); break;
      case 'f': {
        std::string fraction = zeroPadded(long(milliseconds % 1000), 3);
        // Cuts or extends on the right, as fits a fraction: 7 ms is "007", which "ff" shortens to
        // "00" and "ffff" extends to "0070".
        fraction.resize(run.length, '0');
        text += fraction;
        break;
      }
      default: text += part;
    }
  }
  return text;
}

LocalTime localTime(std::time_t moment) {
  std::tm tm{};
#ifdef _WIN32
  // The Windows function takes the result first, the reverse of localtime_r.
  localtime_s(&tm, &moment);
#else
  localtime_r(&moment, &tm);
#endif
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return {julianFromYMD(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
          (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000LL};
}

namespace {

LocalTime now() {
  auto clock = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                clock - std::chrono::system_clock::from_time_t(seconds))
                .count();
  LocalTime t = localTime(seconds);
  // to_time_t may round instead of truncating, which can make the remainder negative; such a
  // remainder is dropped.
  if (ms > 0 && ms < 1000) t.milliseconds += ms;
  return t;
}

}  // namespace

std::int32_t today() { return now().julian; }

double secondsOfDay() { return now().milliseconds / 1000.0; }

std::string timeOfDay() { return formatTime(now().milliseconds, "hh:mm:ss"); }

// ---------------------------------------------------------------------------
// The date functions.

CZ_FUNCTION(DATE) { return Item::date(today()); }

CZ_FUNCTION(TIME) { return timeOfDay(); }

CZ_FUNCTION(SECONDS) { return Item::number(secondsOfDay(), 0, 2); }

CZ_FUNCTION(DTOC) {
  if (!f[1].isDate()) return argumentError(f, 1118);
  return dtoc(f[1].julian());
}

CZ_FUNCTION(CTOD) {
  if (!f[1].isString()) return argumentError(f, 1119);
  return Item::date(ctod(f[1].sv()));
}

CZ_FUNCTION(DTOS) {
  if (!f[1].isDate()) return argumentError(f, 1120);
  return dateToStamp(f[1].julian());
}

// Raises no argument error of its own, unlike CTOD; a text that is no valid stamp gives the empty
// date.
CZ_FUNCTION(STOD) { return Item::date(stampToDate(f[1].sv())); }

CZ_FUNCTION(YEAR) {
  if (!f[1].isDate()) return argumentError(f, 1112);
  return Item::integer(ymdFromJulian(f[1].julian()).year, 5);
}

CZ_FUNCTION(MONTH) {
  if (!f[1].isDate()) return argumentError(f, 1113);
  return Item::integer(ymdFromJulian(f[1].julian()).month, 3);
}

CZ_FUNCTION(DAY) {
  if (!f[1].isDate()) return argumentError(f, 1114);
  return Item::integer(ymdFromJulian(f[1].julian()).day, 3);
}

CZ_FUNCTION(DOW) {
  if (!f[1].isDate()) return argumentError(f, 1115);
  return Item::integer(dayOfWeek(f[1].julian()), 3);
}

CZ_FUNCTION(CMONTH) {
  if (!f[1].isDate()) return argumentError(f, 1116);
  int month = ymdFromJulian(f[1].julian()).month;
  // Month 0, from an empty date, must not reach the table, where it would index before the first
  // name.
  return month ? monthNames[month - 1] : "";
}

CZ_FUNCTION(CDOW) {
  if (!f[1].isDate()) return argumentError(f, 1117);
  int day = dayOfWeek(f[1].julian());
  return day ? dayNames[day - 1] : "";
}

// HB_TTOC(dDate, [cDateFormat], [cTimeFormat]): a date as a time stamp at
// midnight; an empty format leaves its part out.
CZ_FUNCTION(HB_TTOC) {
  if (!f[1].isDate()) return argumentError(f, 1120);
  // Only an argument that is not a string falls back to the settings; an empty string counts as a
  // given format.
  std::string dateFormat = f[2].isString() ? f[2].str() : settings().dateFormat;
  std::string timeFormat = f[3].isString() ? f[3].str() : settings().timeFormat;
  std::string text = formatDate(f[1].julian(), dateFormat);
  std::string time = formatTime(0, timeFormat);
  // An empty date still yields blanks, so `text` is empty only when its format is.
  if (!text.empty() && !time.empty()) text += ' ';
  return text + time;
}

}  // namespace cz
