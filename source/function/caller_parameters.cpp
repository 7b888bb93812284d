// The parameters and locals of the active calls, under the names that the
// debugger helpers of older run times gave them.
//
// Call-stack levels count as PROCNAME counts them in the caller.  Each
// function adds 1 for the call level it introduces itself and hands the
// level down through the run time, so every step is a real call.
#include "corvane/runtime.h"

namespace cz {

CZ_FUNCTION(HB_DBG_VMSTKLCOUNT) { return call("__DBGVMSTKLCOUNT"_f, f[1].i64() + 1); }
CZ_FUNCTION(HB_DBG_VMPARLLIST) { return call("__DBGVMPARLLIST"_f, f[1].i64() + 1); }
CZ_FUNCTION(HB_DBG_VMVARLGET) { return call("__DBGVMVARLGET"_f, f[1].i64() + 1, f[2]); }
CZ_FUNCTION(HB_DBG_VMVARSLEN) { return call("__DBGVMVARSLEN"_f); }

CZ_FUNCTION(PARAMCOUNT) { return std::int64_t(call("HB_DBG_VMPARLLIST"_f, f[1].i64() + 1).len()); }

// GETPARAM(nLevel, nIndex): NIL for a parameter that the level did not get.
CZ_FUNCTION(GETPARAM) {
  Item params = call("HB_DBG_VMPARLLIST"_f, f[1].i64() + 1);
  std::int64_t index = f[2].i64();
  return index >= 1 && std::uint64_t(index) <= params.len() ? params[std::size_t(index)] : Item();
}

CZ_FUNCTION(LOCALCOUNT) {
  Item level = f[1].i64() + 1;
  return call("HB_DBG_VMSTKLCOUNT"_f, level) - call("PARAMCOUNT"_f, level);
}

CZ_FUNCTION(GETLOCAL) {
  Item level = f[1].i64() + 1;
  return call("HB_DBG_VMVARLGET"_f, level, call("PARAMCOUNT"_f, level) + f[2]);
}

CZ_FUNCTION(NSTATICS) { return call("HB_DBG_VMVARSLEN"_f); }

}  // namespace cz
