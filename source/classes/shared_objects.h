// What the caches of shared graphics objects (fonts, brushes) have in common:
// comparing the attributes that key them and dropping an ended object.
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

// Removes obj from the cache array, closing the gap; nothing when absent.
inline void dropFromCache(const Item& cache, const Item& obj) {
  for (std::size_t i = 1; i <= cache.len(); ++i) {
    if (!cache[i].sameAs(obj)) continue;
    call("ADEL"_f, cache, Item(std::int64_t(i)));
    cache.resize(cache.len() - 1);
    return;
  }
}

// A numeric handle as a logical test: set and not 0.
inline bool hasHandle(const Item& h) { return h.isNumeric() && h.num() != 0; }

}  // namespace cz
