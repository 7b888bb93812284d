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
  // the body of a numeric for loop that adds the answers up, best of 15
  // rounds of n.  The loop's own cost (the same loop adding a constant) is
  // left out.
  double nsPer(const char* expression, int n, std::int64_t each);

private:
  double loopNsPer(const char* expression, int n, std::int64_t each);
  lua_State* L_;
};
