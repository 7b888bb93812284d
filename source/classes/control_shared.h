// What the modules of TControl and of the control classes share.
#pragma once

#include "corvane/control.h"
#include "object_helpers.h"

namespace cz::control {

// The control's window has the focus.
inline bool hasFocus(const Item& self) {
  return sameHandle(call("GETFOCUS"_f), self[TWindowData::hWnd]);
}

// The control is in design mode.
inline bool designing(const Item& self) { return self[TControlData::lDrag].log(); }

}  // namespace cz::control
