// The environment and the run time's own name: GETENV, VERSION.
#include <cstdlib>

#include "corvane/frame.h"

namespace cz {

// GETENV(cName, [cDefault]): the value of an environment variable; cDefault
// (or the empty text) when it is not set.
CZ_FUNCTION(GETENV) {
  const char* value = f[1].isString() && f[1].len() ? std::getenv(f[1].c_str()) : nullptr;
  if (value) return value;
  return f[2].isString() ? f[2] : Item("");
}

CZ_FUNCTION(VERSION) {
#ifdef __VERSION__
  return std::string("Corvane C++ run time (GCC ") + __VERSION__ + ")";
#else
  return "Corvane C++ run time";
#endif
}

}  // namespace cz
