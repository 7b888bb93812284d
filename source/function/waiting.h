// Waiting on the tick count, which wraps after 49.7 days.
#pragma once

#include <cstdint>

namespace cz {

// Milliseconds from tick `start` to tick `now`, across a wrap of the count.
inline std::uint32_t ticksElapsed(std::uint32_t start, std::uint32_t now) { return now - start; }

}  // namespace cz
