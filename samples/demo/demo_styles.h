// The demo's styles strip under its text and panel: a gradient header whose
// statics show the gradient behind their text, the logo drawn transparent
// on two panes of different colours, and a bitmap button face that shows
// pressed while the left mouse button is down on it.
#pragma once

#include "corvane/runtime.h"

namespace demo {

// Where the strip stands in the window's client area.
constexpr int kHeaderTop = 206, kHeaderHeight = 40;
constexpr int kLogoPaneTop = 256, kLogoPaneSize = 60, kLogoPaneLeft[2] = {20, 100};
constexpr int kFaceTop = 264, kFaceLeft = 190, kFaceWidth = 120, kFaceHeight = 44;
// The header's gradient from its left to its right end, and the two panes.
constexpr unsigned kHeaderFrom = 0x00804010, kHeaderTo = 0x00F0C060;  // COLORREF
constexpr unsigned kLogoPaneColour[2] = {0x00F5E8E1, 0x00306030};     // COLORREF

// Makes the header, its statics and the face as child windows of the
// window, and adds the logo panes to its painting (after its own blocks).
void beginStyles(const cz::Item& wnd);
// Releases what beginStyles made.
void endStyles();

}  // namespace demo
