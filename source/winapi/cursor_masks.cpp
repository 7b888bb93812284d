// The pictures of the built-in cursors, drawn as text: ' ' transparent,
// 'X' black, '.' white; rows shorter than 32 and missing rows are
// transparent.
#include "cursor_masks.h"

#include <string_view>
#include <vector>

#include "gdi.h"

namespace cz::win {
namespace {

// A cursor drawn as text, one string per pixel row from the top down. The string views point at
// literals, so the text outlives the picture.
struct Picture {
  // Column and row of the hot spot, counted from 0 at the top left of the drawing.
  int hotX, hotY;
  std::vector<std::string_view> rows;
};

const Picture kHand = {
    6,
    0,
    {
        "      XX",           "     X..X",          "     X..X",          "     X..X",
        "     X..X",          "     X..XXX",        "     X..X..XXX",     "     X..X..X..XX",
        "     X..X..X..X.X",  "  XX X..X..X..X..X", " X..XX........X..X", " X...X...........X",
        "  X..............X", "  X..............X", "   X.............X", "   X............X",
        "    X...........X",  "    X..........X",   "     X.........X",   "     X.........X",
        "     XXXXXXXXXXX",
    }};

// The eight empty rows push the drawing down so that the hot spot, the middle of the 32 x 32
// square, falls inside it; removing them would shift the picture against its hot spot.
const Picture kCatch = {16,
                        16,
                        {
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "           XX XX XX",
                            "          X..X..X..XX",
                            "          X........X.X",
                            "        XXX..........X",
                            "       X..X..........X",
                            "       X.............X",
                            "        X............X",
                            "        X............X",
                            "         X...........X",
                            "         X..........X",
                            "          X.........X",
                            "          XXXXXXXXXXX",
                            "          X.........X",
                            "          X.........X",
                            "          XXXXXXXXXXX",
                        }};

// The spaces inside the ring let the screen show through. The hot spot itself lies on a
// transparent pixel, left of the top edge.
const Picture kStop = {
    6,
    0,
    {
        "        ........",         "      ..XXXXXXXX..",       "     .XXXXXXXXXXXX.",
        "    .XXXX......XXXX.",     "   .XXX..      ..XXX.",    "  .XXX.         .XXXX.",
        "  .XX.         .XXXXX.",   " .XXX.        .XXXX.XX.",  " .XX.        .XXXX. .XX.",
        " .XX.       .XXXX.  .XX.", " .XX.      .XXXX.   .XX.", " .XX.     .XXXX.    .XX.",
        " .XX.    .XXXX.     .XX.", " .XX.   .XXXX.      .XX.", " .XX.  .XXXX.       .XX.",
        "  .XX..XXXX.       .XX.",  "  .XXXXXXX.       .XXX.",  "  .XXXXX.        .XXX.",
        "   .XXX..      ..XXX.",    "    .XXXX......XXXX.",     "     .XXXXXXXXXXXX.",
        "      ..XXXXXXXX..",       "        ........",
    }};

// The hot spot is the arrow's tip. The empty strings between the lower rows are part of the
// picture: they space out the dotted box.
const Picture kDrag = {6,
                       0,
                       {
                           "      X",           "      XX",
                           "      X.X",         "      X..X",
                           "      X...X",       "      X....X",
                           "      X.....X",     "      X......X",
                           "      X.......X",   "      X........X",
                           "      X.....XXXXX", "      X..X..X",
                           "      X.X X..X",    "      XX  X..X",
                           "      X    X..X",   "           X..X",
                           "            XX",    "",
                           "      X X X X X X", "",
                           "      X         X", "",
                           "      X         X", "",
                           "      X         X", "",
                           "      X X X X X X",
                       }};

// The hot spot is the white pixel just inside the left edge of row 13.
const Picture kOpenHand = {6,
                           13,
                           {
                               "",
                               "          XX",
                               "       XX X..XXX",
                               "      X..XX..X..X",
                               "      X..XX..X..X X",
                               "       X..X..X..XX.X",
                               "       X..X..X..X..X",
                               "   XX   X.......X..X",
                               "  X..X  X..........X",
                               "  X...X X.........X",
                               "   X...XX.........X",
                               "    X.............X",
                               "     X............X",
                               "     X...........X",
                               "      X..........X",
                               "       X........X",
                               "       X........X",
                               "       XXXXXXXXXX",
                           }};

// Turns a drawing into the two bit masks Windows combines with the screen: AND 1 with XOR 0 keeps
// the screen, AND 0 with XOR 0 gives black, AND 0 with XOR 1 gives white.
CursorMasks masksOf(const Picture& p) {
  CursorMasks m{p.hotX, p.hotY, {}, {}};
  // Everything starts transparent, so short and missing rows need no further work.
  m.andMask.fill(0xFF);
  // The limits of 32 clip a larger drawing and keep the byte index at 127 or below.
  for (std::size_t y = 0; y < p.rows.size() && y < 32; ++y)
    for (std::size_t x = 0; x < p.rows[y].size() && x < 32; ++x) {
      char c = p.rows[y][x];
      if (c == ' ') continue;
      // Four bytes make a row, and the highest bit is the leftmost pixel. In the second row of
      // kHand, "     X..X", column 6 is white: byte 4, bit 0x02. That row ends as AND F8 7F and
      // XOR 03 00 in its first two bytes.
      std::size_t byte = y * 4 + x / 8;
      unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
      m.andMask[byte] = static_cast<unsigned char>(m.andMask[byte] & ~bit);
      // Any character other than a space or '.' comes out black, as its XOR bit stays 0.
      if (c == '.') m.xorMask[byte] |= bit;
    }
  return m;
}

}  // namespace

// The masks are built once, on the first call, and the reference stays valid afterwards. The
// enumerator's value is the index, so the array must keep the enumeration's order.
const CursorMasks& builtInCursorMasks(BuiltInCursor which) {
  static const CursorMasks masks[] = {masksOf(kHand), masksOf(kCatch), masksOf(kStop),
                                      masksOf(kDrag), masksOf(kOpenHand)};
  return masks[static_cast<int>(which)];
}

// Each cursor is made on first request and the same handle is returned from then on, so a caller
// must not destroy it. A failed creation leaves the slot null, and the next call tries again.
HCURSOR builtInCursor(BuiltInCursor which) {
  static HCURSOR slots[5] = {};
  HCURSOR& slot = slots[static_cast<int>(which)];
  if (slot) return slot;
  // The system's own hand is preferred; kHand is drawn only when that cannot be loaded. The loaded
  // cursor is shared and not ours to destroy, so only a created one is reported to the tracker.
  if (which == BuiltInCursor::Hand) slot = LoadCursorA(nullptr, IDC_HAND);
  if (!slot) {
    const CursorMasks& m = builtInCursorMasks(which);
    slot = CreateCursor(appInstance(), m.hotX, m.hotY, 32, 32, m.andMask.data(), m.xorMask.data());
    trackResource(reinterpret_cast<HGDIOBJ>(slot), "CUR");
  }
  return slot;
}

}  // namespace cz::win
