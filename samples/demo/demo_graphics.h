// The demo's graphics panel: a "BRICKS" panel in a sunken box holding the
// program's logo, a caption set upright beside it, and a link under it that
// shows the hand cursor; F2 saves the panel as "demo_panel.bmp".
#pragma once

#include "corvane/runtime.h"

namespace demo {

// Where the panel stands in the window's client area, its box included.
constexpr int kPanelTop = 70, kPanelLeft = 340, kPanelSize = 101;
// The link's area under the panel.
constexpr int kLinkTop = 180, kLinkLeft = 340, kLinkBottom = 198, kLinkRight = 440;

// Makes the brush, fonts, logo and cursor and adds the panel to the
// window's painting, keys and mouse moves (after its own blocks are set).
void beginGraphics(const cz::Item& wnd);
// Releases what beginGraphics made.
void endGraphics();

}  // namespace demo
