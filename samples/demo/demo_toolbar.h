// The demo's tool row: a button bar with New, Open and Save, a Print button
// whose arrow drops a menu and a Bold toggle; a right click moves it, and
// its layout goes to the INI file beside the program.
#pragma once

#include "corvane/runtime.h"

namespace demo {

void addToolBar(const cz::Item& wnd);

}  // namespace demo
