// TPreview, the print preview of a recorded TPrinter job: its DATA in
// declaration order.  RPREVIEW(oPrinter) opens one; RPREVUSERBTNS([bBlock])
// keeps the application's block for extra bar buttons.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TPreview, HBObject, oWnd, oBar, oFont, oImageList, oDevice, oHand, oCursor, oMeta1, oMeta2,
        oSay, oFactor, oPage, oTwoPages, oZoom, oMenuZoom, oMenuTwoPages, oMenuUnZoom, oMenuOnePage,
        cResFile, aFactor, nPage, nZFactor, lTwoPages, lZoom, lExit, cPageNum, hOldRes, hNewRes);

}  // namespace cz
