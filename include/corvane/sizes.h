// The one limit on sizes: the length of a text, the number of elements of an
// array (all its dimensions together), a width or a number of decimals.
//
// Every size that a caller hands the run-time library is read through
// readSize, so the same limit holds for every function: a size beyond it
// raises the function's error (string overflow for texts, bound error for
// arrays) instead of asking the system for memory that a 32-bit program
// does not have.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "corvane/item.h"

namespace cz {

// 16 MiB characters, or 16 Mi elements of an array.
inline constexpr std::uint64_t kMaxSize = std::uint64_t(1) << 24;

// Whether a computed size (a product, a sum of sizes) is within the limit.
inline bool withinSizeLimit(std::uint64_t n) { return n <= kMaxSize; }

// Reads a size argument: a number below 0 (or not a number) is 0.  False
// when it asks for more than kMaxSize (NaN and infinities included).
inline bool readSize(const Item& n, std::size_t& size) {
  size = 0;
  if (n.isDouble()) {
    double d = n.num();
    if (std::isnan(d)) return false;
    if (d <= 0) return true;
    if (d > double(kMaxSize)) return false;
  }
  std::int64_t v = n.i64();
  if (v <= 0) return true;
  if (!withinSizeLimit(std::uint64_t(v))) return false;
  size = std::size_t(v);
  return true;
}

}  // namespace cz
