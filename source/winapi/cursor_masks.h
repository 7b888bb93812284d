// The library's five built-in 32 x 32 monochrome cursors.
#pragma once

#include <windows.h>

#include <array>

namespace cz::win {

enum class BuiltInCursor { Hand, Catch, Stop, Drag, OpenHand };

// AND and XOR masks, 4 bytes a row, top row first, most significant bit
// leftmost: AND 1 XOR 0 transparent, AND 0 XOR 0 black, AND 0 XOR 1 white.
struct CursorMasks {
  int hotX, hotY;
  std::array<unsigned char, 128> andMask, xorMask;
};

const CursorMasks& builtInCursorMasks(BuiltInCursor which);

// The built-in cursor, made with CreateCursor on its first request and
// reported to the resource tracker with "CUR" then; kept for the life of the
// process.  The hand is the system's own hand where there is one.
HCURSOR builtInCursor(BuiltInCursor which);

}  // namespace cz::win
