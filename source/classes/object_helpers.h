// Small helpers of the object-layer modules, in the manner of the xBase
// they stand for.
#pragma once

#include <string>

#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {

// `v != NIL`
inline bool isSet(const Item& v) { return !v.isNil(); }

// A parameter's default: `DEFAULT v TO def`.
inline Item orDefault(const Item& v, Item def) { return v.isNil() ? def : v; }

// EMPTY(v)
inline bool empty(const Item& v) { return call("EMPTY"_f, v).log(); }

}  // namespace cz
