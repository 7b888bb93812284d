// TCursor: a mouse cursor chosen by a predefined name, loaded from the
// resource module, or made from a bitmap's colours.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TCursor, HBObject, hCursor, lPredef);

// New's parameters by name; a member left out is NIL.
struct TCursorNew {
  Item cResName = {}, cPredef = {};
};

// TCursor::New({.cPredef = "HAND"}).
struct TCursor {
  static Item New(const TCursorNew& args = {}, const Class& cls = TCursorClass());
};

}  // namespace cz
