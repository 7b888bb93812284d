// The BMP files built into the library: brush patterns, the emblem, the 2007
// menu check and message-bar background, and the tree glyphs.
#pragma once

#include <string>

namespace cz::win {

// Brush pattern n, 1 to 4 (BORLAND, BRICKS, TILED, TABS): 8 x 8, 4 bpp.
const std::string& brushPatternImage(int n);
// The library emblem: 32 x 32, 8 bpp.
const std::string& emblemImage();
// The 2007 menu check: 20 x 20, 24 bpp.
const std::string& menuCheckImage();
// The 2007 message-bar background: 26 x 23, 24 bpp.
const std::string& msgBarImage();
// Tree glyph n, 1 to 7: 16 x 16, 4 bpp.
const std::string& treeGlyphImage(int n);

}  // namespace cz::win
