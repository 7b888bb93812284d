// Context help of windows, menus and menu items: one climb shared by their
// HelpTopic methods.
#pragma once

#include "corvane/runtime.h"

namespace cz {

// Shows the help of `start`: its own help id, else the first help id up its
// owners (an item's menu, a menu's window, a window's parent when that is
// neither a dialog, a plain window nor a folder or its pages), else the help
// index.  Runs once at a time: a call while it runs does nothing.
void showContextHelp(const Item& start);

}  // namespace cz
