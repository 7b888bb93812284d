// DBUFFEREND: ends a double-buffered paint whose memory DC the caller holds.
#include "corvane/runtime.h"

namespace cz {

CZ_FUNCTION(DBUFFEREND) {
  const Item& disp = f[2];
  disp[3] = f[1];
  call("CZDISPEND"_f, disp);
  return Item();
}

}  // namespace cz
