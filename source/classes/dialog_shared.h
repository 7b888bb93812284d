// What TDialog's module shares with the dialogs derived from it.
#pragma once

#include "corvane/dialog.h"

namespace cz::dialog {

// The DATA that every dialog starts with, whichever constructor made it.
void setDefaults(const Item& self);

}  // namespace cz::dialog
