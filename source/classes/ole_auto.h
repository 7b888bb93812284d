// The run time's OLE automation client, TOleAuto: an IDispatch object whose
// unknown messages become calls of its methods and properties.
#pragma once

#include "corvane/runtime.h"

namespace cz {

// hObj: the IDispatch pointer; cClassName: the ProgID it was made from.
CZ_DATA(TOleAuto, HBObject, hObj, cClassName);

// New's parameter by name: a ProgID, another TOleAuto or an interface pointer.
struct TOleAutoNew {
  Item xObject = {};
};

// TOleAuto::New({.xObject = "Scripting.Dictionary"})
struct TOleAuto {
  static Item New(const TOleAutoNew& args, const Class& cls = TOleAutoClass());
};

// Releases the automation object that a TOleAuto holds; it holds none after.
void releaseOleObject(const Item& ole);

}  // namespace cz
