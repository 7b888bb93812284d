// TFont: a shared Windows font and the attributes it was made from.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TFont, HBObject, cFaceName, hFont, hFontOld, lBold, lItalic, lUnderline,
        lStrikeOut, nInpHeight, nInpWidth, nEscapement, nOrientation, nWeight,
        nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchFamily, nCount,
        lDestroy, lNew);

}  // namespace cz
