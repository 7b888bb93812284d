// The program's running time, counted from the start time that INITTIME$
// takes before MAIN runs.
#pragma once

#include <cstdint>
#include <string>

namespace cz {

// Seconds from a start {day, seconds since midnight} to now, across any
// number of midnights; 0 for a start later than now.
double secondsFromStart(std::int32_t startJulian, double startSeconds);

// "H hours M mins S secs " for a number of seconds (whole ones counted).
std::string runningTimeText(double seconds);

}  // namespace cz
