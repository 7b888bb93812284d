// Argument errors of the run-time library functions: EG_ARG (or another
// generic code) with the function's subcode, the function's name as the
// operation and its arguments; the error block's answer is the result.
#pragma once

#include "corvane/errors.h"
#include "corvane/frame.h"

namespace cz {

inline Item argumentError(const Frame& f, int subCode, int genCode = EG_ARG) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = f.symbol() ? f.symbol()->name : std::string();
  e.args = Item::array();
  for (const Item& p : f.params()) e.args.push(p.deref());
  return raiseSubstitute(std::move(e));
}

}  // namespace cz
