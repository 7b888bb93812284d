// The SET switches of the run time (SET(), set.h) and the state they hold.
#pragma once

#include <string>

namespace cz {

struct Settings {
  bool exact = false;                       // SET EXACT: `=` compares strings exactly
  bool fixed = false;                       // SET FIXED: numbers show SET DECIMALS decimals
  int decimals = 2;                         // SET DECIMALS: decimals of computed numbers
  std::string dateFormat = "mm/dd/yy";      // SET DATE FORMAT (SET CENTURY is its "yyyy")
  int epoch = 1900;                         // SET EPOCH: first year of two-digit years
  bool bell = false;                        // SET BELL
  bool confirm = false;                     // SET CONFIRM
  bool insert = false;                      // SET INSERT (ReadInsert)
  std::string timeFormat = "hh:mm:ss.fff";  // SET TIME FORMAT
};

Settings& settings();

// SET CENTURY: whether the date format shows four-digit years.
bool century();
// Switches the date format between "yy" and "yyyy"; answers the previous state.
bool setCentury(bool on);

}  // namespace cz
