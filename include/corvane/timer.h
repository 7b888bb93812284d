// TTimer: a window timer whose ticks reach its owner window as WM_TIMER.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TTimer, HBObject, bAction, lActive, nId, nInterval, hWndOwner, Cargo);

}  // namespace cz
