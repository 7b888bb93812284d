// A program that says whether visual styles apply to it.  Without
// arguments its exit code is 1 when ISAPPTHEMED() is .T., 0 when not; with
// an expected answer ("0" or "1") it ends with 0 when the answer is that.
#include <string>

#include "corvane/runtime.h"

using namespace cz;

CZ_FUNCTION(MAIN) {
  const int themed = call("ISAPPTHEMED"_f).log() ? 1 : 0;
  const bool expecting = f[1].isString() && !f[1].sv().empty();
  call("ERRORLEVEL"_f, expecting ? (std::to_string(themed) == f[1].str() ? 0 : 1) : themed);
  return Item();
}
