// TControl, the base class of every control window, and TButton, the push
// button: their DATA in declaration order and their class functions.
#pragma once

#include "corvane/window.h"

namespace cz {

CZ_DATA(TControl, TWindow, bSetGet, bChange, bDragBegin, lCaptured, lDrag, lMouseDown, lUpdate,
        l3DLook, nLastRow, nLastCol, nMResize, nDlgCode, oJump, l97Look, bSysKeyDown, nClientBevel,
        lTransparent);

CZ_DATA(TButton, TControl, bAction, lDefault, lProcessing);

// New's parameters by name; a member left out is NIL, as an argument left
// out (so the default of New applies).  Coordinates are text rows and
// columns (18 and 6 pixels) unless lPixel is .T.
struct TButtonNew {
  Item nRow = {}, nCol = {}, cCaption = {}, oWnd = {}, bAction = {}, nWidth = {}, nHeight = {},
       nHelpId = {}, oFont = {}, lDefault = {}, lPixel = {}, lDesign = {}, cMsg = {}, lUpdate = {},
       bWhen = {}, bValid = {}, lCancel = {};
};

struct TButtonReDefine {
  Item nId = {}, bAction = {}, oWnd = {}, nHelpId = {}, cMsg = {}, lUpdate = {}, bWhen = {},
       bValid = {}, cCaption = {}, lCancel = {};
};

// TButton::New({.nRow = 2, .nCol = 3, .cCaption = "&OK", .oWnd = wnd});
// TButton::ReDefine({.nId = 1, .oWnd = dialog}) binds a resource item.
struct TButton {
  static Item New(const TButtonNew& args = {}, const Class& cls = TButtonClass());
  static Item ReDefine(const TButtonReDefine& args = {}, const Class& cls = TButtonClass());
};

}  // namespace cz
