// TFont: a shared Windows font and the attributes it was made from.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TFont, HBObject, cFaceName, hFont, hFontOld, lBold, lItalic, lUnderline, lStrikeOut,
        nInpHeight, nInpWidth, nEscapement, nOrientation, nWeight, nCharSet, nOutPrecision,
        nClipPrecision, nQuality, nPitchFamily, nCount, lDestroy, lNew);

// New's parameters by name; a member left out is NIL.  lFromUser asks the
// font dialog; oDevice scales the height to the device's vertical pixels.
struct TFontNew {
  Item cFaceName = {}, nWidth = {}, nHeight = {}, lFromUser = {}, lBold = {}, nEscapement = {},
       nOrientation = {}, nWeight = {}, lItalic = {}, lUnderline = {}, lStrikeOut = {},
       nCharSet = {}, nOutPrecision = {}, nClipPrecision = {}, nQuality = {}, oDevice = {},
       nPitchFamily = {};
};

// TFont::New({.cFaceName = "Arial", .nHeight = -12}): the shared font of
// those attributes.
struct TFont {
  static Item New(const TFontNew& args = {}, const Class& cls = TFontClass());
};

}  // namespace cz
