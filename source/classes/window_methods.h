// TWindow:HandleEvent, whose body is the native dispatcher of
// winapi/dispatch.cpp; the class's list in window.cpp registers it.  Every
// other body is declared by its line in that list.
#pragma once

#include "corvane/runtime.h"
#include "corvane/window.h"

// HandleEvent(nMsg, nWParam, nLParam)
cz::Item TWindow_HandleEvent(cz::Frame& f);
