// What the bitmap button's modules and the button bar's share.
#pragma once

#include "control_shared.h"
#include "corvane/btnbar.h"

namespace cz::btnbar {

// The position of a layout text in {"TOP", "LEFT", "BOTTOM", "RIGHT"}; 0
// for any other text.
Item layoutNumber(const Item& cLayout);

// An NRGB colour and a gradient band {nFraction, nClrFrom, nClrTo}.
Item colour(int r, int g, int b);
Item band(double fraction, Item from, Item to);

// The bitmap button's default gradient block (lMouseOver).
Item defaultButtonGradient();

// Opens the button's popup below its left edge on its host window;
// testParentClass applies the bar test of ShowPopup.
void openPopup(const Item& self, bool testParentClass);

// The bar's side as a number: 1 top, 2 left, 3 right, 4 bottom, 5 floating.
inline long modeOf(const Item& bar) { return bar[TBarData::nMode].nl(); }

// A classic 3-D bar (d3 of the layout formulas).
inline bool classic3D(const Item& bar) {
  return bar[TBarData::l3D].log() && !bar[TBarData::l2007].log();
}

}  // namespace cz::btnbar
