// Calls, sends and block evaluations with a handful of numeric arguments and
// a numeric answer allocate nothing.  This program replaces the global
// operator new, which counts while a case runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

#include "corvane/runtime.h"

namespace {
// Switched on only around the measured runs, so that allocations by the test framework and the
// setup stay out of the count. Neither variable is atomic: a case must not allocate from a second
// thread.
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may answer null, which would be taken for exhausted memory and throw, so a size of 0
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the scalar form, so an array allocation is counted too, and once.
void* operator new[](std::size_t size) { return operator new(size); }
// All forms of delete must use free, since the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace cz;

CZ_DATA(TAllocProbe, HBObject, nBase);
CZ_DATA(TAllocChild, TAllocProbe);

CZ_CLASS(TAllocProbe, HBObject) {
  c.init(TAllocProbeData::nBase, 10);
  c.method("Add", [](const Item& self, const Item& a, const Item& b) {
    return self[TAllocProbeData::nBase] + a + b;
  });
  c.method("Twice", [](const Item& self) { return self[TAllocProbeData::nBase] * 2; });
  c.op("+",
       [](const Item& self, const Item& other) { return self[TAllocProbeData::nBase] + other; });
  c.method("Line", [](const Item&) { return call("PROCLINE"_f, 0); });
}

CZ_CLASS(TAllocChild, TAllocProbe) {
  c.method("Add", [](const Item& self, const Item& a, const Item& b) {
    // With nBase 10 and arguments 1 and 2 the parent's Add gives 13, and the 1 added here makes
    // 14, which shows that both methods ran.
    return sendSuper(TAllocChildClass(), self, "Add"_m, a, b) + 1;
  });
}

namespace {

// The sum of the numeric parameters and PCOUNT, so that every argument counts.
CZ_FUNCTION(ALLOC_SUM) {
  // Starts from the argument count: 1 to 5 give 5 + 15 = 20, and two halves give 2 + 1 = 3.
  Item sum = f.pcount();
  for (int i = 1; i <= f.pcount(); ++i) sum = sum + f[i];
  return sum;
}

CZ_FUNCTION(ALLOC_BUMP) {
  // The store reaches the caller's variable when it was passed with ref: 4 becomes 5, the answer
  // is 50, and the case adds the changed 5 to get 55.
  f.store(1, f[1] + 1);
  return f[1] * 10;
}

struct Case {
  const char* what;
  std::function<Item()> run;
  double expected;
};

TEST(CallAllocations, NumericCallsSendsAndBlocksAllocateNothing) {
  Item probe = TAllocProbeClass().instance();
  Item child = TAllocChildClass().instance();
  Item n = 4, four = 4, half = 0.5;
  Var shared(100);
  Item plain = block([](const Item& a, const Item& b) { return a - b; });
  Item counter = block(with(shared), [](Item& total, const Item& step) {
    total = total + step;
    return total;
  });
  Item wide = block([](Frame& f) { return f[1] + f[2] + f[3] + f[4] + f[5] + f.pcount(); });

  const Case cases[] = {
      {"call, no argument", [&] { return call("ALLOC_SUM"_f); }, 0},
      {"call, one argument", [&] { return call("ALLOC_SUM"_f, 1); }, 2},
      {"call, five arguments", [&] { return call("ALLOC_SUM"_f, 1, 2, 3, 4, 5); }, 20},
      {"call, by reference",
       [&] {
         // Set anew because the case runs four times and each run changes n; the same holds for
         // shared below.
         n = 4;
         return call("ALLOC_BUMP"_f, ref(n)) + n;
       },
       55},
      {"call, double argument", [&] { return call("ALLOC_SUM"_f, half, half); }, 3},
      {"PROCLINE from a method", [&] { return (probe.send("Line"_m) > Item(0)).log() ? 1 : 0; }, 1},
      {"send, method", [&] { return probe.send("Add"_m, 1, 2); }, 13},
      {"send, Super", [&] { return child.send("Add"_m, 1, 2); }, 14},
      {"send, no argument", [&] { return probe.send("Twice"_m); }, 20},
      {"send, DATA read", [&] { return probe.send("nBase"_m); }, 10},
      {"send, DATA write", [&] { return probe.send("_nBase"_m, 10); }, 10},
      {"operator method", [&] { return probe + four; }, 14},
      {"block, two arguments", [&] { return plain.eval(7, 2); }, 5},
      {"block, five arguments", [&] { return wide.eval(1, 2, 3, 4, 5); }, 20},
      {"block, shared variable",
       [&] {
         *shared = 100;
         return counter.eval(four);
       },
       104},
      {"block sent Eval", [&] { return plain.send("Eval"_m, 9, four); }, 5},
      {"EVAL()", [&] { return call("EVAL"_f, plain, 3, 1); }, 2},
      {"integer and double arithmetic", [&] { return (four * four - 6) / 4 + half; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This run is outside the count.
    EXPECT_DOUBLE_EQ(c.run().num(), c.expected);  // once, for whatever is built on first use
    allocations = 0;
    counting = true;
    // Declared before the loop, so that assigning over an earlier answer is measured as well.
    Item answer;
    for (int i = 0; i < 3; ++i) answer = c.run();
    // Counting ends before the checks, whose failure messages may allocate.
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_DOUBLE_EQ(answer.num(), c.expected);
  }
}

// The probe itself counts: a case that does allocate is seen.
TEST(CallAllocations, TheCountSeesAnAllocation) {
  Item made;
  allocations = 0;
  counting = true;
  made = Item::array(3);
  counting = false;
  EXPECT_GT(allocations, 0);
  EXPECT_EQ(made.len(), 3u);
}

}  // namespace
