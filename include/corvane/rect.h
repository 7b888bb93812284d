// TRect: a rectangle in pixels, edges counted inclusively.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TRect, HBObject, nTop, nLeft, nBottom, nRight);

// New's parameters by name; a member left out is NIL.
struct TRectNew {
  Item nTop = {}, nLeft = {}, nBottom = {}, nRight = {};
};

// TRect::New({.nTop = 0, .nLeft = 0, .nBottom = 9, .nRight = 19})
struct TRect {
  static Item New(const TRectNew& args = {}, const Class& cls = TRectClass());
  // From an array {nTop, nLeft, nBottom, nRight}, as GETCLIENTRECT answers.
  static Item FromArray(const Item& rect);
};

}  // namespace cz
