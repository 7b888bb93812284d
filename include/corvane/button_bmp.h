// TButtonBmp: a push button with a bitmap painted over the system face, at a
// place chosen by a keyword (TEXTLEFT, TEXTRIGHT, TEXTTOP, TEXTBOTTOM, or
// centred).
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TButtonBmp, TButton, hBitmap, cBitmap, cPosText, lHasAlpha, bAlphaLevel, hAlphaLevel);

// TButtonBmp::New({.nRow = 1, .oWnd = wnd}, "open.bmp", "textleft"): TButton's
// parameters, then the bitmap (a file, else a resource) and the keyword, in
// any case.
struct TButtonBmp {
  static Item New(const TButtonNew& args, const Item& cBitmap, const Item& cPosText = {},
                  const Class& cls = TButtonBmpClass());
  static Item ReDefine(const TButtonReDefine& args, const Item& cBitmap, const Item& cPosText = {},
                       const Item& cToolTip = {}, const Class& cls = TButtonBmpClass());
};

}  // namespace cz
