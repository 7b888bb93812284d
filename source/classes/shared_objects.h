// What the caches of shared graphics objects (fonts, brushes) have in common:
// comparing the attributes that key them.
#pragma once

#include "corvane/runtime.h"

namespace cz {

// `==` between two attributes; values of different kinds are never equal
// (NIL equals only NIL), numbers compare by value.
inline bool sameAttribute(const Item& a, const Item& b) {
  if (a.isNumeric() && b.isNumeric()) return a.num() == b.num();
  if (a.type() != b.type()) return false;
  return same(a, b);
}

}  // namespace cz
