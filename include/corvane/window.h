// TWindow, the base window class of the object layer: its DATA in declaration
// order (TWindowData::hWnd ...) and its class function.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TWindow, HBObject, hWnd, nOldProc, bInit, bMoved, bLClicked, bLButtonUp, bKeyDown, bPainted,
        bMButtonDown, bMButtonUp, bRClicked, bRButtonUp, bMouseWheel, bResized, bLDblClick, bWhen,
        bValid, bKeyChar, bMMoved, bGotFocus, bLostFocus, bDropFiles, bDdeInit, bDdeExecute,
        bCommNotify, bMenuSelect, bZip, bUnZip, bDropOver, bOnExit, bCopy, bCut, bFind, bPaste,
        bPrint, bUnDo, bReDo, bDelete, bSelectAll, bFindNext, bReplace, bProperties, cCaption, cPS,
        cVarName, nPaintCount, cMsg, cToolTip, Cargo, hDC, nId, lActive, lCancel, lFocused,
        lVisible, lDesign, lVbx, lValidating, lBalloon, nTop, nLeft, nBottom, nRight, nStyle,
        nExStyle, nChrHeight, nChrWidth, nLastKey, nClrPane, nClrText, bClrGrad, nResult, nHelpId,
        hCtlFocus, aControls, aMinMaxInfo, oBar, oBrush, oCursor, oFont, oIcon, oMenu, oSysMenu,
        oPopup, oMsgBar, oWnd, oVScroll, oHScroll, oDragCursor, oCtlFocus, oTop, oLeft, oBottom,
        oRight, oClient, bSocket, bTaskBar, bEraseBkGnd, OnClick, OnMouseMove, OnKeyDown, OnMove,
        OnPaint, OnResize, nPosition);

// New's parameters by name; a member left out is NIL, as an argument left out
// (so the default of New applies).  Coordinates are text rows and columns
// unless lPixel is .T.
struct TWindowNew {
  Item nTop = {}, nLeft = {}, nBottom = {}, nRight = {}, cTitle = {}, nStyle = {}, oMenu = {},
       oBrush = {}, oIcon = {}, oWnd = {}, lVScroll = {}, lHScroll = {}, nClrFore = {},
       nClrBack = {}, oCursor = {}, cBorder = {}, lSysMenu = {}, lCaption = {}, lMin = {},
       lMax = {}, lPixel = {};
};

// TWindow::New({.nTop = 4, .nLeft = 10, .cTitle = "Demo"}); cls makes a
// window of a class derived from TWindow.
struct TWindow {
  static Item New(const TWindowNew& args = {}, const Class& cls = TWindowClass());
};

}  // namespace cz
