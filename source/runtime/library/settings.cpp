// The SET switches: SET(nSwitch [, xValue]) and __SETCENTURY.
#include "corvane/settings.h"

#include <cctype>
#include <utility>

#include "corvane/set.h"
#include "arguments.h"

namespace cz {

Settings& settings() {
  static Settings s;
  return s;
}

namespace {

// The first run of y (either case) in the date format: its start and length.
std::pair<std::size_t, std::size_t> yearRun(const std::string& format) {
  std::size_t start = format.find_first_of("yY");
  if (start == std::string::npos) return {start, 0};
  std::size_t end = format.find_first_not_of("yY", start);
  if (end == std::string::npos) end = format.size();
  return {start, end - start};
}

bool isWord(const Item& v, const char* word) {
  std::string_view s = v.sv();
  std::size_t n = 0;
  for (; word[n]; ++n)
    if (n >= s.size() || std::toupper(static_cast<unsigned char>(s[n])) != word[n]) return false;
  return n == s.size();
}

// A logical switch takes a logical or the text "ON" or "OFF"; anything else
// leaves it as it is.
void assignLogical(bool& target, const Item& v) {
  if (v.isLogical())
    target = v.log();
  else if (isWord(v, "ON"))
    target = true;
  else if (isWord(v, "OFF"))
    target = false;
}

Item logicalSwitch(const Frame& f, bool& target) {
  Item old = target;
  if (f.pcount() >= 2) assignLogical(target, f[2]);
  return old;
}

// A numeric switch takes a number from 0 to `highest`; another number is an
// argument error and leaves it unchanged.
Item numericSwitch(const Frame& f, int& target, int highest) {
  Item old = target;
  if (f.pcount() >= 2 && f[2].isNumeric()) {
    std::int64_t v = f[2].i64();
    if (v < 0 || v > highest)
      argumentError(f, 2020);
    else
      target = int(v);
  }
  return old;
}

Item textSwitch(const Frame& f, std::string& target) {
  Item old = target;
  if (f.pcount() >= 2 && f[2].isString()) target = f[2].str();
  return old;
}

}  // namespace

bool century() { return yearRun(settings().dateFormat).second >= 4; }

bool setCentury(bool on) {
  bool was = century();
  std::string& format = settings().dateFormat;
  auto [start, length] = yearRun(format);
  if (start != std::string::npos && on != was)
    format.replace(start, length, on ? 4 : 2, format[start]);
  return was;
}

// SET(nSwitch, [xValue]) answers the switch's value and, given xValue, sets
// it.  Switches this run time does not keep answer NIL.
CZ_FUNCTION(SET) {
  Settings& s = settings();
  switch (f[1].ni()) {
    case _SET_EXACT: return logicalSwitch(f, s.exact);
    case _SET_FIXED: return logicalSwitch(f, s.fixed);
    case _SET_DECIMALS: return numericSwitch(f, s.decimals, 255);
    case _SET_DATEFORMAT: return textSwitch(f, s.dateFormat);
    case _SET_EPOCH: return numericSwitch(f, s.epoch, 9999);
    case _SET_BELL: return logicalSwitch(f, s.bell);
    case _SET_CONFIRM: return logicalSwitch(f, s.confirm);
    case _SET_INSERT: return logicalSwitch(f, s.insert);
    case _SET_TIMEFORMAT: return textSwitch(f, s.timeFormat);
    default: return Item();
  }
}

// __SETCENTURY([lOnOff | cOnOff]): answers the century setting and, given
// a value, sets it.
CZ_FUNCTION(__SETCENTURY) {
  bool was = century();
  bool on = was;
  if (f.pcount() >= 1) assignLogical(on, f[1]);
  setCentury(on);
  return was;
}

}  // namespace cz
