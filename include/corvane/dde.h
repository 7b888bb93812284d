// TDde: the client of a DDE conversation with a server in another program,
// by service and topic; it sends execute commands and waits for their
// acknowledgement.
#pragma once

#include "corvane/classes.h"

namespace cz {

// nTimeout: the seconds Execute waits for an acknowledgement (5).
CZ_DATA(TDde, HBObject, nService, nTopic, nItem, bAction, bEnd, oWndServer, lActive, nTimeout);

// New's parameters by name; a member left out is NIL, as an argument left out.
struct TDdeNew {
  Item cService = {}, cTopic = {}, cItem = {}, bAction = {}, bEnd = {};
};

// TDde::New({.cService = "Editor", .cTopic = "System"}); cls makes an object
// of a class derived from TDde.
struct TDde {
  static Item New(const TDdeNew& args = {}, const Class& cls = TDdeClass());
};

}  // namespace cz
