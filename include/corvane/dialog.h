// TDialog, the dialog box of the object layer (a window run by the dialog
// manager, from a resource or from a template built in memory), and
// TDlgFind, the system's Find dialog as a TDialog: their DATA in
// declaration order and their class functions.
#pragma once

#include "corvane/window.h"

namespace cz {

CZ_DATA(TDialog, TWindow, cResName, cResData, hResources, lCentered, lModal, lModify, bStart,
        lHelpIcon, lResize16, lTransparent, bNcActivate);
CZ_DATA(TDlgFind, TDialog);

// New's parameters by name; a member left out is NIL, as an argument left out
// (so the default of New applies).  Coordinates are text rows and columns
// unless lPixel is .T. or a width or height is given.
struct TDialogNew {
  Item nTop = {}, nLeft = {}, nBottom = {}, nRight = {}, cCaption = {}, cResName = {},
       hResources = {}, lVbx = {}, nStyle = {}, nClrText = {}, nClrPane = {}, oBrush = {},
       oWnd = {}, lPixel = {}, oIcon = {}, oFont = {}, nHelpId = {}, nWidth = {}, nHeight = {},
       lTransparent = {};
};

// Activate's parameters by name.
struct TDialogActivate {
  Item bLClicked = {}, bMoved = {}, bPainted = {}, lCentered = {}, bValid = {}, lModal = {},
       bInit = {}, bRClicked = {}, bWhen = {}, lResize16 = {};
};

// TDialog::New({.cCaption = "Customer", .cResName = "CUSTOMER"});
// TDialog::Activate(dlg, {.lCentered = true}) runs it.
struct TDialog {
  static Item New(const TDialogNew& args = {}, const Class& cls = TDialogClass());
  static Item Activate(const Item& dialog, const TDialogActivate& args = {});
};

}  // namespace cz
