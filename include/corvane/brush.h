// TBrush: a shared Windows brush and the description it was made from.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TBrush, HBObject, hBrush, hBitmap, nBmpFormat, nCount, cStyle, nRGBColor, cBmpFile, cBmpRes,
        lSystem, Cargo);

// New's parameters by name; a member left out is NIL.  hBitmap: a bitmap the
// brush takes over.
struct TBrushNew {
  Item cStyle = {}, nRGBColor = {}, cBmpFile = {}, cBmpRes = {}, hBitmap = {};
};

// TBrush::New({.nRGBColor = colour}): the shared brush of that description.
struct TBrush {
  static Item New(const TBrushNew& args = {}, const Class& cls = TBrushClass());
};

}  // namespace cz
