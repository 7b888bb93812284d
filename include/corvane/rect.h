// TRect: a rectangle in pixels, edges counted inclusively.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TRect, HBObject, nTop, nLeft, nBottom, nRight);

}  // namespace cz
