// The parameters and locals of the active calls, level by level.
#include <gtest/gtest.h>

#include "corvane/runtime.h"

using namespace cz;

namespace {

// PROBE(...) looks at the levels above it, as PROCNAME counts them.
CZ_FUNCTION(TEST_PROBE) {
  return Item::array({call("PARAMCOUNT"_f, 0), call("PARAMCOUNT"_f, 1), call("GETPARAM"_f, 0, 1),
                      call("GETPARAM"_f, 1, 1), call("GETPARAM"_f, 1, 3), call("GETPARAM"_f, 1, 4),
                      call("LOCALCOUNT"_f, 1), call("GETLOCAL"_f, 1, 1),
                      call("HB_DBG_VMPARLLIST"_f, 1), call("HB_DBG_VMSTKLCOUNT"_f, 1),
                      call("HB_DBG_VMVARLGET"_f, 1, 2), call("NSTATICS"_f)});
}

CZ_FUNCTION(TEST_PROBECALLER) { return call("TEST_PROBE"_f, "probe's own"); }

TEST(CallerParameters, ParametersOfTheCallersLevels) {
  Item seen = call("TEST_PROBECALLER"_f, "x", 2, "z");
  ASSERT_EQ(seen.len(), 12u);
  EXPECT_EQ(seen[1].i64(), 1);              // PARAMCOUNT(0): the probe's own
  EXPECT_EQ(seen[2].i64(), 3);              // PARAMCOUNT(1): its caller's
  EXPECT_EQ(seen[3].str(), "probe's own");  // GETPARAM(0, 1)
  EXPECT_EQ(seen[4].str(), "x");            // GETPARAM(1, 1)
  EXPECT_EQ(seen[5].str(), "z");            // GETPARAM(1, 3)
  EXPECT_TRUE(seen[6].isNil());             // beyond the parameters
  EXPECT_EQ(seen[7].i64(), 0);              // C++ locals are not seen
  EXPECT_TRUE(seen[8].isNil());
  ASSERT_EQ(seen[9].len(), 3u);  // HB_DBG_VMPARLLIST(1)
  EXPECT_EQ(seen[9][2].i64(), 2);
  EXPECT_EQ(seen[10].i64(), 3);  // HB_DBG_VMSTKLCOUNT(1)
  EXPECT_EQ(seen[11].i64(), 2);  // HB_DBG_VMVARLGET(1, 2)
  EXPECT_EQ(seen[12].i64(), 0);  // no statics the debugger sees
}

TEST(CallerParameters, LevelsCountBlocksAndMethodsToo) {
  Item b = cz::block([](const Item&) { return call("PARAMCOUNT"_f, 1); });
  // The block is level 0, the EVAL that runs it level 1.
  EXPECT_EQ(call("EVAL"_f, b, "one").i64(), 2);
}

}  // namespace
