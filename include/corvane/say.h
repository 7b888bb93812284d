// TSay: a text taken from a block, formatted through an optional picture,
// in a control of the system class "STATIC".
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TSay, TControl, l3D, cPicture, bGet, lWantClick, lAdjust);

// Rows are 15 pixels (plus 2) and columns 6 unless lPixel is .T.
struct TSayNew {
  Item nRow = {}, nCol = {}, bText = {}, oWnd = {}, cPicture = {}, oFont = {}, lCentered = {},
       lRight = {}, lBorder = {}, lPixel = {}, nClrText = {}, nClrBack = {}, nWidth = {},
       nHeight = {}, lDesign = {}, lUpdate = {}, lShaded = {}, lBox = {}, lRaised = {},
       lAdjust = {}, lTransparent = {};
};

struct TSayReDefine {
  Item nId = {}, bText = {}, oWnd = {}, cPicture = {}, nClrText = {}, nClrBack = {}, lUpdate = {},
       oFont = {}, lTransparent = {}, lAdjust = {};
};

struct TSay {
  static Item New(const TSayNew& args = {}, const Class& cls = TSayClass());
  static Item ReDefine(const TSayReDefine& args = {}, const Class& cls = TSayClass());
};

}  // namespace cz
