// TBrush: a shared Windows brush and the description it was made from.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TBrush, HBObject, hBrush, hBitmap, nBmpFormat, nCount, cStyle, nRGBColor,
        cBmpFile, cBmpRes, lSystem, Cargo);

}  // namespace cz
