// TTimer: a window timer whose ticks reach its owner window as WM_TIMER.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TTimer, HBObject, bAction, lActive, nId, nInterval, hWndOwner, Cargo);

// New's parameters by name; a member left out is NIL, as an argument left out.
struct TTimerNew {
  Item nInterval = {}, bAction = {}, oWnd = {};
};

// TTimer::New({.nInterval = 1000, .bAction = b, .oWnd = wnd}); cls makes an
// object of a class derived from TTimer.
struct TTimer {
  static Item New(const TTimerNew& args = {}, const Class& cls = TTimerClass());
};

}  // namespace cz
