// TPen: a Windows pen of a style, width and colour; pens are not shared.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TPen, HBObject, hPen, nStyle, nWidth, nColor, oDevice);

// New's parameters by name; a member left out takes its default (style 0,
// width 1, colour 0, no device).
struct TPenNew {
  Item nStyle = {}, nWidth = {}, nColor = {}, oDevice = {};
};

// TPen::New({.nWidth = 2, .nColor = colour})
struct TPen {
  static Item New(const TPenNew& args = {}, const Class& cls = TPenClass());
};

}  // namespace cz
