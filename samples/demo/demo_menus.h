// The demo's menus: a bar of File, Edit and Help from the standard menus
// with the demo's own View between them, a right-click popup kept for the
// window's life, "About" on the system menu, and View's switch between the
// classic and the 2007 look.
#pragma once

#include "corvane/classes.h"

namespace demo {

// The method that the standard menus send and a TWindow lacks (Open): for
// the demo window's class list.  File, Print is TWindow's own: the window's
// drawing on a page of the default printer.
void addMenuMethods(cz::ClassBuilder& c);

// Puts the menus on the demo's window, whose ResetCounters, nKeys and nClicks
// View's reset item uses.
void addMenus(const cz::Item& wnd);

// The window's background blue or grey, the menus' ticks with it.
void setBackground(const cz::Item& wnd, bool toBlue);

// Ends the popup that the window kept.
void endMenus(const cz::Item& wnd);

}  // namespace demo
