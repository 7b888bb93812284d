// Names of older run times and of 16-bit Windows: memory figures, libraries
// loaded by their 32-bit names, and functions that now answer fixed values.
#include "corvane/runtime.h"

namespace cz {

CZ_FUNCTION(MEMUSED) { return call("MEMORY"_f, 1001); }
CZ_FUNCTION(MEMMAX) { return call("MEMORY"_f, 1002); }

CZ_FUNCTION(LOADLIB32) { return call("LOADLIBRARY"_f, f[1]); }
CZ_FUNCTION(FREELIB32) { return call("FREELIBRARY"_f, f[1]); }

CZ_FUNCTION(NTXPOS) { return 0; }
CZ_FUNCTION(NINITDSSIZE) { return 0; }
CZ_FUNCTION(NSYMPSIZE) { return 0; }
CZ_FUNCTION(NSTACKSIZE) { return 0; }
CZ_FUNCTION(NHEAPSIZE) { return 0; }
CZ_FUNCTION(VBXCLASSNAME) { return ""; }
CZ_FUNCTION(ULOADOBJECT) { return Item(); }
CZ_FUNCTION(VBXEVENT) { return Item(); }
CZ_FUNCTION(LOADVBX) { return Item(); }
CZ_FUNCTION(TVBCONTROL) { return Item(); }
CZ_FUNCTION(WINDOWSFIX) { return Item(); }
CZ_FUNCTION(SETMULTIPLE) { return Item(); }

}  // namespace cz
