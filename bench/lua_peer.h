// Lua 5.4, embedded, as the peer of the run-time benchmark: the same work,
// written in Lua, timed in the same process and run.
#pragma once

#include <cstdint>

struct lua_State;

class LuaPeer {
 public:
  LuaPeer();
  ~LuaPeer();
  LuaPeer(const LuaPeer&) = delete;
  LuaPeer& operator=(const LuaPeer&) = delete;

  // Nanoseconds per evaluation of a Lua expression that answers `each`, as
  // the body of a numeric for loop of n that adds the answers up: one round,
  // the loop's own cost included.
  double roundNsPer(const char* expression, int n, std::int64_t each);

 private:
  lua_State* L_;
};
