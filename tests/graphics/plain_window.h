// Windows of a class that paints nothing itself, for tests that draw into
// them and read the pixels back.
#pragma once

#include <windows.h>

#include "gui_test.h"

namespace graphics {

// A window that keeps what a test drew: a popup, or a child of parent.
inline HWND plainWindow(HWND parent, int x, int y, int w, int h) {
  static const char* cls = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CzPlainWindow";
    RegisterClassA(&wc);
    return "CzPlainWindow";
  }();
  DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
  HWND hwnd = CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(hwnd);
  cz::test::pumpPending();
  return hwnd;
}

inline void fillWindow(HWND hwnd, RECT r, COLORREF colour) {
  HDC dc = GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

}  // namespace graphics
