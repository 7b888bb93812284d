// The running time: seconds from a start across midnights, its text, and
// the start taken before MAIN in a real program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "corvane/runtime.h"
#include "function/running_time.h"
#include "test_files.h"

using namespace cz;

namespace {

TEST(RunningTime, SecondsFromStartAcrossMidnights) {
  std::int32_t today = call("DATE"_f).julian();
  double before = call("SECONDS"_f).num();
  if (before < 20 || before > 86380) GTEST_SKIP() << "too close to midnight";

  // Each answer lies between the clock's readings before and after it,
  // shifted by what the start adds (to within the sums' rounding).
  double after = before;
  auto expectBetween = [&](double s, double shift) {
    after = call("SECONDS"_f).num();
    EXPECT_GE(s, before + shift - 1e-6);
    EXPECT_LE(s, after + shift + 1e-6);
  };
  // Started 10 s ago today.
  expectBetween(secondsFromStart(today, before - 10), 10 - before);
  // Started yesterday at 23:59:00: 60 s before midnight, then today's seconds.
  expectBetween(secondsFromStart(today - 1, 86340), 60);
  // Started three days ago at midnight: two whole days between.
  expectBetween(secondsFromStart(today - 3, 0), 86400 + 2 * 86400);

  // A start in the future, tomorrow or later today (a clock set back): no time.
  EXPECT_EQ(secondsFromStart(today + 1, 0), 0);
  EXPECT_EQ(secondsFromStart(today, after + 10), 0);
}

TEST(RunningTime, TextOfHoursMinutesAndSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {3725, "1 hours 2 mins 5 secs "},
      {120, "0 hours 2 mins 0 secs "},  // 23:59:00 to 00:01:00
      {0, "0 hours 0 mins 0 secs "},
      {3599.99, "0 hours 59 mins 59 secs "},
      {90061.5, "25 hours 1 mins 1 secs "},
  };
  for (const auto& c : cases) EXPECT_EQ(runningTimeText(c.seconds), c.text) << c.seconds;
}

// A program whose INIT procedures did not run (this one) counts from the
// first call.
TEST(RunningTime, UnsetStartIsTakenByTheFirstCall) {
  EXPECT_EQ(call("TIMEFROMSTART"_f).str(), "0 hours 0 mins 0 secs ");
}

// A real program takes its start before MAIN: 1.2 s in MAIN shows 1 second.
TEST(RunningTime, ProgramCountsFromItsStart) {
  const std::string out = "sys_child_uptime.txt";
  DeleteFileA(out.c_str());
  EXPECT_EQ(call("RUNANDWAIT"_f, "sys_child.exe uptime " + out).ni(), 0);
  EXPECT_EQ(cz::test::readFile(out), "0 hours 0 mins 1 secs ");
  DeleteFileA(out.c_str());
}

}  // namespace
