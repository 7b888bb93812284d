// TIcon: a 32 x 32 icon in a control window of its own class ("TICON"), or
// without a parent window object an icon holder without a window.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TIcon, TControl, cIcoFile, cResName, hIcon);

// Rows and columns are text units (14 and 8 pixels); fractions give pixels.
struct TIconNew {
  Item nRow = {}, nCol = {}, cResName = {}, cIcoFile = {}, lBorder = {}, bLClicked = {}, oWnd = {},
       lUpdate = {}, bWhen = {}, nClrFore = {}, nClrBack = {};
};

struct TIconReDefine {
  Item nId = {}, cResName = {}, cIcoFile = {}, bLClicked = {}, lUpdate = {}, oWnd = {}, bWhen = {};
};

struct TIcon {
  static Item New(const TIconNew& args = {}, const Class& cls = TIconClass());
  static Item ReDefine(const TIconReDefine& args = {}, const Class& cls = TIconClass());
};

}  // namespace cz
