// Window timers, the natives of TTimer, and the tick count.
#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(SETTIMER) {
  return Item(static_cast<std::int64_t>(
      SetTimer(handle(f[1]), wparam(f[2]), static_cast<UINT>(f[3].nl()), handle<TIMERPROC>(f[4]))));
}

CZ_FUNCTION(KILLTIMER) { return KillTimer(handle(f[1]), wparam(f[2])) != 0; }

CZ_FUNCTION(GETTICKCOUNT) { return Item(static_cast<std::int64_t>(GetTickCount())); }
