// The SET switches that the run-time core itself reads.
#pragma once

namespace cz {

struct Settings {
  int decimals = 2;    // SET DECIMALS: decimals of computed numbers
  bool exact = false;  // SET EXACT: `=` compares strings exactly
};

Settings& settings();

}  // namespace cz
