// The demo's "Customer" form: gets with pictures, a spinner, validation and
// a password, a country combo box that searches as it is typed into, a
// sorted list of cities and a notes field; after OK its values are shown in
// the main window.
#pragma once

#include "corvane/runtime.h"

namespace demo {

// The say that shows the last customer, made empty on the main window.
void beginCustomer(const cz::Item& wnd);
void showCustomer(const cz::Item& wnd);
void endCustomer();

}  // namespace demo
