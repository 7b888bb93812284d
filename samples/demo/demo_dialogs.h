// The demo's dialogs: "About" from the demo's resources, modal, and a
// modeless tool dialog built in memory whose buttons recolour the window.
#pragma once

#include "corvane/runtime.h"

namespace demo {

void showAbout(const cz::Item& wnd);
void showTools(const cz::Item& wnd);

}  // namespace demo
