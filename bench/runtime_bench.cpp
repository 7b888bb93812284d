// The cost of the run time's ways of calling code, as ratios to a direct C++
// call doing the same work, measured side by side in one run.
#include <cstdio>
#include <functional>

#include "best_time.h"
#include "corvane/runtime.h"

using namespace cz;

CZ_DATA(TBench, HBObject, nBase);

CZ_CLASS(TBench, HBObject) {
  c.init(TBenchData::nBase, 1);
  c.method("Add", [](const Item& self, const Item& a, const Item& b) {
    return self[TBenchData::nBase] + a + b;
  });
}

CZ_FUNCTION(BENCH_ADD) { return Item(1) + f[1] + f[2]; }

namespace {

[[gnu::noinline]] Item directAdd(const Item& a, const Item& b) { return Item(1) + a + b; }

}  // namespace

int main() {
  const int calls = 200000;
  Item obj = TBenchClass().instance();
  Item blk = block([](const Item& a, const Item& b) { return Item(1) + a + b; });
  Item one = 1, two = 2;
  std::vector<Item> args = {one, two};
  volatile std::int64_t sink = 0;

  double direct = bestNsPer([&] { sink = sink + directAdd(one, two).i64(); }, calls);
  struct Row {
    const char* what;
    std::function<void()> body;
  } rows[] = {
      {"message send", [&] { sink = sink + obj.send("Add"_m, one, two).i64(); }},
      {"block evaluation", [&] { sink = sink + blk.eval(one, two).i64(); }},
      {"function call, symbol cached", [&] { sink = sink + call("BENCH_ADD"_f, one, two).i64(); }},
      {"function call by name", [&] { sink = sink + callByName("BENCH_ADD", args).i64(); }},
  };
  std::printf("direct C++ call: %.1f ns\n", direct);
  for (const Row& r : rows) {
    double ns = bestNsPer(r.body, calls);
    std::printf("%-30s %7.1f ns  %5.2f x direct\n", r.what, ns, ns / direct);
  }
  return sink == 0 ? 1 : 0;
}
