// Memory figures, libraries by their 32-bit names and the fixed answers of
// 16-bit Windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "call_cases.h"

using namespace cz;
using cz::test::expectCalls;

namespace {

// Compares memory figures around a large allocation, a library handle with the one Windows
// reports, and a list of functions with a fixed 0, empty text or default Item.
TEST(LegacyAnswers, MemoryInUseAndItsHighestValue) {
  const std::int64_t before = call("MEMUSED"_f).i64();
  EXPECT_GT(before, 0);
  constexpr std::int64_t size = 64 << 20;
  std::int64_t during = 0;
  {
    // Filling the block touches its pages, so they count as memory in use; the inner scope frees
    // it before the later figures.
    std::vector<char> block(size, 'x');
    during = call("MEMUSED"_f).i64();
    EXPECT_GE(call("MEMMAX"_f).i64(), during);
  }
  // Half the size leaves room for other memory changing meanwhile.
  EXPECT_GE(during - before, size / 2);
  EXPECT_LT(call("MEMUSED"_f).i64(), during);
  EXPECT_GE(call("MEMMAX"_f).i64(), during);
  EXPECT_EQ(call("MEMORY"_f, 0).i64(), 0);
}

TEST(LegacyAnswers, LibrariesLoadAndFree) {
  Item module = call("LOADLIB32"_f, "shell32.dll");
  // The handles are compared before FREELIB32 gives up the reference.
  EXPECT_EQ(std::uintptr_t(module.i64()),
            reinterpret_cast<std::uintptr_t>(GetModuleHandleA("shell32.dll")));
  EXPECT_TRUE(call("FREELIB32"_f, module).log());
  EXPECT_EQ(call("LOADLIB32"_f, "no_such_library.dll").i64(), 0);
}

TEST(LegacyAnswers, FixedAnswersOfOlderRunTimes) {
  std::vector<cz::test::CallCase> cases;
  for (const char* zero : {"NTXPOS", "NINITDSSIZE", "NSYMPSIZE", "NSTACKSIZE", "NHEAPSIZE"})
    cases.push_back({zero, {1, "x"}, 0});
  cases.push_back({"VBXCLASSNAME", {"x"}, ""});
  for (const char* nil :
       {"ULOADOBJECT", "VBXEVENT", "LOADVBX", "TVBCONTROL", "WINDOWSFIX", "SETMULTIPLE"})
    cases.push_back({nil, {1, "x"}, Item()});
  expectCalls(cases);
}

}  // namespace
