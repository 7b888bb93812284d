/*
 * Times Lua expressions inside an embedded interpreter. The constructor runs the prelude once, and
 * its globals stay in the one state that the rounds share. A Lua error or a wrong sum ends the
 * process with status 2.
 */
#include "lua_peer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "best_time.h"

namespace {

// The peers of the run-time benchmark's class, function and block.
const char* const prelude = R"(
Bench = {}
Bench.__index = Bench
function Bench.new() return setmetatable({nBase = 1}, Bench) end
function Bench:Add(a, b) return self.nBase + a + b end
function BENCH_ADD(a, b) return 1 + a + b end
obj = Bench.new()
blk = function(a, b) return 1 + a + b end
)";

[[noreturn]] void luaFailed(lua_State* L) {
  std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
  std::exit(2);
}

}  // namespace

LuaPeer::LuaPeer() : L_(luaL_newstate()) {
  luaL_openlibs(L_);
  if (luaL_dostring(L_, prelude) != LUA_OK) luaFailed(L_);
}

LuaPeer::~LuaPeer() { lua_close(L_); }

double LuaPeer::roundNsPer(const char* expression, int n, std::int64_t each) {
  // Locals, as the C++ side holds its operands in local items.
  std::string chunk = std::string("local n, obj, blk, one, two, four = ...\n") +
                      "local s = 0\nfor i = 1, n do s = s + " + expression + " end\nreturn s\n";
  // Compiling happens before the clock starts, so only the run is timed.
  if (luaL_loadstring(L_, chunk.c_str()) != LUA_OK) luaFailed(L_);
  // Pushed in the order the chunk unpacks its `...`; the 6 given to lua_pcall must match.
  lua_pushinteger(L_, n);
  lua_getglobal(L_, "obj");
  lua_getglobal(L_, "blk");
  lua_pushinteger(L_, 1);
  lua_pushinteger(L_, 2);
  lua_pushinteger(L_, 4);
  auto start = std::chrono::steady_clock::now();
  if (lua_pcall(L_, 6, 1, 0) != LUA_OK) luaFailed(L_);
  std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  int ok = 0;
  lua_Integer sum = lua_tointegerx(L_, -1, &ok);
  // The expression "four" with n = 200000 must give 800000; ok is 0 if the sum has no integer
  // value.
  if (!ok || sum != each * n) {
    std::fprintf(stderr, "lua: %s added up to %lld, not %lld\n", expression, (long long)sum,
                 (long long)(each * n));
    std::exit(2);
  }
  // Without this pop each round would leave its sum on the shared stack.
  lua_pop(L_, 1);
  return took.count() / n;
}
