// The parameters of a call from one position on, for handing them on to a
// send or another call.
#pragma once

#include <vector>

#include "corvane/runtime.h"

namespace cz {

inline std::vector<Item> argumentsFrom(const Frame& f, int first) {
  std::vector<Item> args;
  for (int n = first; n <= f.pcount(); ++n) args.push_back(f[n]);
  return args;
}

}  // namespace cz
