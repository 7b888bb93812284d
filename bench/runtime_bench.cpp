// The run time's costs, measured side by side in one run: integer arithmetic
// on items against the same arithmetic on int64_t, and (natively, where Lua
// 5.4 is embedded) a send, a block evaluation and a function call against
// Lua's method call, closure call and function call doing the same work.
// Every side leaves its loop's own cost out.
#include <cstdio>

#include "best_time.h"
#include "corvane/runtime.h"
#if CORVANE_BENCH_LUA
#include "lua_peer.h"
#endif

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

[[gnu::noipa]] std::int64_t plainAdd(std::int64_t a, std::int64_t b) { return 1 + a + b; }
[[gnu::noipa]] Item itemAdd(const Item& a, const Item& b) { return Item(1) + a + b; }

const int calls = 200000;

template <class Body>
double workNs(Body&& body) {
  static const double loopNs = bestNsPer([] { return std::int64_t(4); }, calls, 4);
  return bestNsPer(body, calls, 4) - loopNs;
}

}  // namespace

int main() {
  Item obj = TBenchClass().instance();
  Item blk = block([](const Item& a, const Item& b) { return Item(1) + a + b; });
  Item one = 1, two = 2;
  std::int64_t a = 1, b = 2;
  std::vector<Item> args = {one, two};

  double plain = workNs([&] { return plainAdd(a, b); });
  double items = workNs([&] { return itemAdd(one, two).i64(); });
  double send = workNs([&] { return obj.send("Add"_m, one, two).i64(); });
  double eval = workNs([&] { return blk.eval(one, two).i64(); });
  double cached = workNs([&] { return call("BENCH_ADD"_f, one, two).i64(); });
  double byName = workNs([&] { return callByName("BENCH_ADD", args).i64(); });

  reportRatio("item arithmetic, 1 + a + b", items, "int64_t, not inlined", plain, 4);
#if CORVANE_BENCH_LUA
  LuaPeer lua;
  reportRatio("message send", send, "Lua method call o:Add(a, b)",
              lua.nsPer("obj:Add(one, two)", calls, 4), 0.5);
  reportRatio("block evaluation", eval, "Lua closure call f(a, b)",
              lua.nsPer("blk(one, two)", calls, 4), 0.5);
  reportRatio("function call, symbol cached", cached, "Lua function call F(a, b)",
              lua.nsPer("BENCH_ADD(one, two)", calls, 4), 0.5);
#else
  std::printf("message send %.1f ns, block evaluation %.1f ns, cached function call %.1f ns "
              "(their Lua peer runs in the native benchmark)\n",
              send, eval, cached);
#endif
  std::printf("function call by name: %.1f ns\n", byName);
  return 0;
}
