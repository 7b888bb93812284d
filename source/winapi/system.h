// The processor clock that GETCPUSPEED reports for a measured one.
#pragma once

namespace cz {

// The nominal clock in MHz nearest to a measured one: steps of 50/3 MHz
// (166, 266, ... but 667), 75, or below 50 the measurement rounded.
int nominalCpuSpeed(float measuredMHz);

}  // namespace cz
