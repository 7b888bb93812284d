// Small helpers of the object-layer modules, in the manner of the xBase
// they stand for.
#pragma once

#include <string>

#include "corvane/runtime.h"

namespace cz {

// `v != NIL`
inline bool isSet(const Item& v) { return !v.isNil(); }

// A parameter's default: `DEFAULT v TO def`.
inline Item orDefault(const Item& v, Item def) { return v.isNil() ? def : v; }

// EMPTY(v)
inline bool empty(const Item& v) { return call("EMPTY"_f, v).log(); }

// UPPER(s) of an 8-bit text.
inline std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace cz
