// Visual styles: UxTheme bound at run time, the themed answer computed once,
// and the themed pieces that controls and bars paint.
#pragma once

#include "native.h"

namespace cz::win {

// Loads UXTHEME.DLL and its entry points on the first call only.
void LoadThemeApi();
// True when visual styles apply to the program; computed once.
bool IsAppThemedCore();

// The themed size grip of a message bar: the client rectangle's right 20
// pixels, 1 shorter at the bottom.
void DrawStatusGripper(HWND hWnd, HDC hDC);
// The themed grip of a button bar: a 10-pixel strip at the left edge of a
// bar wider than tall, else at its top.
void DrawRebarGripper(HWND hWnd, bool horizontal, HDC hDC);

}  // namespace cz::win
