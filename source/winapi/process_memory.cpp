// MEMORY(nKind): the run time's memory figures, from the process's committed
// private memory: 1001 in use now, 1002 the highest use so far (bytes); 0
// for any other kind.
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32
#include <windows.h>
#include <psapi.h>

#include <algorithm>

#include "corvane/runtime.h"

namespace cz::win {

CZ_FUNCTION(MEMORY) {
  // Wine reports the current figure as the peak, so the highest value read
  // here counts as well.
  static SIZE_T highestSeen = 0;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  int kind = f[1].ni();
  if ((kind != 1001 && kind != 1002) ||
      !GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
    return 0;
  highestSeen = std::max({highestSeen, counters.PagefileUsage, counters.PeakPagefileUsage});
  return std::int64_t(kind == 1001 ? counters.PagefileUsage : highestSeen);
}

}  // namespace cz::win
