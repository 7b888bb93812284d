// TBitmap, the bitmap control (plain, stretched, zoomed, transparent or
// alpha-blended, scrolling with the controls placed on it), and TImage, the
// bitmap control that reads and writes image files through the external
// image library: their DATA in declaration order and their class functions.
// The control's transparency is TControl's lTransparent.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TBitmap, TControl, nX, nY, nOldX, nOldY, hBitmap, hPalette, cBmpFile, cResName, lScroll,
        lStretch, aHotAreas, nVStep, nHStep, nZoom, lHasAlpha, bAlphaLevel, hAlphaLevel);

CZ_DATA(TImage, TBitmap, nProgress, nFormat);

// New's parameters by name (the fourteenth, which New does not read, has
// none); a member left out is NIL, as an argument left out (so the default
// of New applies).  Coordinates are text rows and
// columns (14 and 8 pixels) unless lPixel is .T.
struct TBitmapNew {
  Item nRow = {}, nCol = {}, nWidth = {}, nHeight = {}, cResName = {}, cBmpFile = {},
       lNoBorder = {}, oWnd = {}, bLClicked = {}, bRClicked = {}, lScroll = {}, lStretch = {},
       oCursor = {}, lUpdate = {}, bWhen = {}, lPixel = {}, bValid = {}, lDesign = {};
};

struct TBitmapReDefine {
  Item nId = {}, cResName = {}, cBmpFile = {}, oWnd = {}, bLClicked = {}, bRClicked = {},
       lScroll = {}, lStretch = {}, oCursor = {}, lUpdate = {}, bWhen = {}, bValid = {},
       lTransparent = {};
};

// TBitmap::New({.nRow = 10, .nCol = 10, .cBmpFile = "photo.bmp", .oWnd = wnd, .lPixel = true});
// TBitmap::Define("", "photo.bmp") holds a bitmap without a window.
struct TBitmap {
  static Item New(const TBitmapNew& args = {}, const Class& cls = TBitmapClass());
  static Item ReDefine(const TBitmapReDefine& args = {}, const Class& cls = TBitmapClass());
  static Item Define(const Item& cResName, const Item& cBmpFile, const Item& oWnd = {},
                     const Class& cls = TBitmapClass());
};

struct TImage {
  static Item New(const TBitmapNew& args = {}) { return TBitmap::New(args, TImageClass()); }
  static Item Define(const Item& cResName, const Item& cBmpFile, const Item& oWnd = {}) {
    return TBitmap::Define(cResName, cBmpFile, oWnd, TImageClass());
  }
};

}  // namespace cz
