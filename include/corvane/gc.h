// The cycle collector over arrays, objects, blocks and cells.
#pragma once

#include <cstddef>

namespace cz {

// Frees every container that only other unreachable containers refer to
// (HB_GCALL); answers how many were freed.
std::size_t collectGarbage();
// The number of containers alive now.
std::size_t liveContainers();

}  // namespace cz
