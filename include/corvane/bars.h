// The common-control bars: TStatusBar ("msctls_statusbar32", parts and a
// clock), TToolBar ("ToolbarWindow32", image-list buttons with tooltips,
// help lines and drop-down menus) and TReBar ("ReBarWindow32", bands holding
// other controls).  Their DATA in declaration order and their class
// functions.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TStatusBar, TControl, cMsgDef, oTimer, nPartTime);
CZ_DATA(TToolBar, TControl, nBtnWidth, nBtnHeight, aButtons, oImageList, lTTBalloon);
CZ_DATA(TReBar, TControl);

// A tool bar button's record in aButtons: its position is the button's
// command id and image number.
enum ToolButton { kBtnAction = 1, kBtnToolTip, kBtnMsg, kBtnMenu, kBtnWhen };

// New's parameters by name; a member left out is NIL, as an argument left
// out (so the default of New applies).
struct TStatusBarNew {
  Item oWnd = {}, cMsg = {}, aParts = {}, aPrompts = {}, lClock = {};
};
struct TToolBarNew {
  Item oWnd = {}, nBtnWidth = {}, nBtnHeight = {}, oImageList = {}, lTTBalloon = {};
};

// TStatusBar::New({.oWnd = wnd, .aParts = parts, .lClock = true});
// TToolBar::New({.oWnd = wnd, .nBtnWidth = 16, .nBtnHeight = 16, .oImageList = images});
// TReBar::New(wnd).
struct TStatusBar {
  static Item New(const TStatusBarNew& args = {}, const Class& cls = TStatusBarClass());
};
struct TToolBar {
  static Item New(const TToolBarNew& args = {}, const Class& cls = TToolBarClass());
};
struct TReBar {
  static Item New(const Item& oWnd = {}, const Class& cls = TReBarClass());
};

}  // namespace cz
