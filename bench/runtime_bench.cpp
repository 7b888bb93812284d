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

// One round of body, for bestRoundsInTurn.
template <class Body>
auto round(Body& body) {
  return [&body] { return roundNsPer(body, calls, 4); };
}

}  // namespace

int main() {
  Item obj = TBenchClass().instance();
  Item blk = block([](const Item& a, const Item& b) { return Item(1) + a + b; });
  Item one = 1, two = 2;
  std::int64_t a = 1, b = 2;
  std::vector<Item> args = {one, two};

  // Every measurement takes its rounds in turn with its peer's and with the
  // loop that adds a constant, whose cost is then left out of both.
  auto loop = [] { return std::int64_t(4); };
  auto plain = [&] { return plainAdd(a, b); };
  auto items = [&] { return itemAdd(one, two).i64(); };
  auto arithmetic = bestRoundsInTurn(round(plain), round(items), round(loop));
  reportRatio("item arithmetic, 1 + a + b", arithmetic[1] - arithmetic[2], "int64_t, not inlined",
              arithmetic[0] - arithmetic[2], 4);

  auto send = [&] { return obj.send("Add"_m, one, two).i64(); };
  auto eval = [&] { return blk.eval(one, two).i64(); };
  auto cached = [&] { return call("BENCH_ADD"_f, one, two).i64(); };
#if CORVANE_BENCH_LUA
  LuaPeer lua;
  auto compare = [&](const char* what, auto body, const char* peer, const char* expression) {
    auto inLua = [&lua](const char* e) {
      return [&lua, e] { return lua.roundNsPer(e, calls, 4); };
    };
    auto ns = bestRoundsInTurn(round(body), round(loop), inLua(expression), inLua("four"));
    reportRatio(what, ns[0] - ns[1], peer, ns[2] - ns[3], 0.5);
  };
  compare("message send", send, "Lua method call o:Add(a, b)", "obj:Add(one, two)");
  compare("block evaluation", eval, "Lua closure call f(a, b)", "blk(one, two)");
  compare("function call, symbol cached", cached, "Lua function call F(a, b)",
          "BENCH_ADD(one, two)");
#else
  auto ns = bestRoundsInTurn(round(send), round(eval), round(cached), round(loop));
  std::printf(
      "message send %.1f ns, block evaluation %.1f ns, cached function call %.1f ns "
      "(their Lua peer runs in the native benchmark)\n",
      ns[0] - ns[3], ns[1] - ns[3], ns[2] - ns[3]);
#endif
  auto byName = [&] { return callByName("BENCH_ADD", args).i64(); };
  auto named = bestRoundsInTurn(round(byName), round(loop));
  std::printf("function call by name: %.1f ns\n", named[0] - named[1]);
  return 0;
}
