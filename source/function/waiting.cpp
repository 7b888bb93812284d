// The waiting functions: WAITSECONDS keeps the processor busy for a time,
// STOPUNTIL handles messages until a condition holds.
#include "waiting.h"

#include "corvane/runtime.h"

namespace cz {
namespace {

std::uint32_t tickCount() { return std::uint32_t(call("GETTICKCOUNT"_f).i64()); }

}  // namespace

// WAITSECONDS([nSeconds = 1]): dispatches nothing meanwhile.
CZ_FUNCTION(WAITSECONDS) {
  double wait = f[1].isNil() ? 1000.0 : f[1].num() * 1000.0;
  std::uint32_t start = tickCount();
  while (ticksElapsed(start, tickCount()) < wait) {
  }
  return Item();
}

// STOPUNTIL(bCondition): the condition is asked first.  Anything but a
// block raises EVAL's error once instead of waiting for ever.
CZ_FUNCTION(STOPUNTIL) {
  if (!f[1].isBlock()) return call("EVAL"_f, f[1]);
  while (!call("EVAL"_f, f[1]).log()) {
    call("WAITMESSAGE"_f);
    call("SYSREFRESH"_f);
  }
  return Item();
}

}  // namespace cz
