// The program's start time and the running time that the message bar's
// read-out and the error report show.
#include "running_time.h"

#include "corvane/runtime.h"

namespace cz {
namespace {

constexpr double kDay = 86400;

struct StartTime {
  bool taken = false;
  std::int32_t julian = 0;
  double seconds = 0;
} start;

struct ClockReading {
  std::int32_t julian;
  double seconds;
};

// Today's date and the seconds since midnight of that same day: a midnight
// passing between the two readings is read again.
ClockReading readClock() {
  std::int32_t julian = call("DATE"_f).julian();
  double seconds = call("SECONDS"_f).num();
  std::int32_t again = call("DATE"_f).julian();
  if (again != julian) return {again, call("SECONDS"_f).num()};
  return {julian, seconds};
}

void takeStartTime() {
  auto now = readClock();
  start.julian = now.julian;
  start.seconds = now.seconds;
  start.taken = true;
}

}  // namespace

double secondsFromStart(std::int32_t startJulian, double startSeconds) {
  auto clock = readClock();
  std::int32_t days = clock.julian - startJulian;
  double now = clock.seconds;
  double seconds = 0;
  if (days == 0)
    seconds = now - startSeconds;
  else if (days > 0)
    seconds = (kDay - startSeconds) + (days - 1) * kDay + now;
  // A clock set back since the start counts as no time at all.
  return seconds < 0 ? 0 : seconds;
}

std::string runningTimeText(double seconds) {
  auto whole = static_cast<std::int64_t>(seconds);
  std::int64_t hours = whole / 3600, minutes = (whole - hours * 3600) / 60;
  std::int64_t secs = whole - hours * 3600 - minutes * 60;
  return std::to_string(hours) + " hours " + std::to_string(minutes) + " mins " +
         std::to_string(secs) + " secs ";
}

CZ_INIT_PROCEDURE(INITTIME$) {
  takeStartTime();
  return Item();
}

// TIMEFROMSTART(): the running time as text; a program whose INIT
// procedures did not run starts counting at its first call.
CZ_FUNCTION(TIMEFROMSTART) {
  if (!start.taken) takeStartTime();
  return runningTimeText(secondsFromStart(start.julian, start.seconds));
}

}  // namespace cz
