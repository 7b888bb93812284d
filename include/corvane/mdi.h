// The multiple-document interface: TMdiFrame, the main window that holds a
// TMdiClient (the system's "MDICLIENT"), which holds the document windows,
// TMdiChild.  Their DATA in declaration order and their class functions.
#pragma once

#include "corvane/window.h"

namespace cz {

CZ_DATA(TMdiFrame, TWindow, oWndActive, oWndClient, oMenuStart, nMenuInfo, bOnOpen);
CZ_DATA(TMdiClient, TWindow, aWnd);
CZ_DATA(TMdiChild, TWindow, oWndClient, oControl, lKeepMenu, nMenuInfo, bPostEnd);

// New's parameters by name; a member left out is NIL, as an argument left out
// (so the default of New applies).  Coordinates are text rows and columns
// unless lPixel is .T.; a coordinate left out lets the system choose.
struct TMdiFrameNew {
  Item nTop = {}, nLeft = {}, nBottom = {}, nRight = {}, cTitle = {}, nStyle = {}, oMenu = {},
       oBrush = {}, oIcon = {}, nClrFore = {}, nClrBack = {}, lVScroll = {}, lHScroll = {},
       nMenuInfo = {}, x15 = {}, oWnd = {}, lPixel = {};
};

struct TMdiChildNew {
  Item nTop = {}, nLeft = {}, nBottom = {}, nRight = {}, cTitle = {}, nStyle = {}, oMenu = {},
       oWnd = {}, oIcon = {}, lVScroll = {}, nClrFore = {}, nClrBack = {}, oCursor = {},
       oBrush = {}, lPixel = {}, lHScroll = {}, nHelpId = {}, cBorder = {}, lSysMenu = {},
       lCaption = {}, lMin = {}, lMax = {}, nMenuInfo = {};
};

// TMdiFrame::New({.cTitle = "Viewer"}); TMdiChild::New({.cTitle = "a.txt"})
// opens a document window in the last frame made.
struct TMdiFrame {
  static Item New(const TMdiFrameNew& args = {}, const Class& cls = TMdiFrameClass());
  // The last frame made (GETWNDFRAME); code that makes a frame for a moment
  // gives the previous one back through it.
  static Item& Last();
};

struct TMdiChild {
  static Item New(const TMdiChildNew& args = {}, const Class& cls = TMdiChildClass());
};

}  // namespace cz
