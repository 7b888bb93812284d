// TClipBoard: text, bitmaps and enhanced metafiles on the Windows clipboard.
// The clipboard is open only inside one method call.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TClipBoard, HBObject, nFormat, oWnd);

// New's parameters by name; a member left out is NIL, as an argument left out.
struct TClipBoardNew {
  Item nFormat = {}, oWnd = {};
};

// TClipBoard::New() for text, owned by the main window (or the default
// parent window when there is no main window).
struct TClipBoard {
  static Item New(const TClipBoardNew& args = {}, const Class& cls = TClipBoardClass());
};

}  // namespace cz
