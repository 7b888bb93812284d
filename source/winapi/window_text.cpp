// Window text, text extents, resource strings and class names.
#include <string>

#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_NATIVE_ENTERS_WINDOWS(GETWINDOWTEXT) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return "";
  std::string text(std::size_t(GetWindowTextLengthA(hWnd)) + 1, '\0');
  int length = GetWindowTextA(hWnd, text.data(), int(text.size()));
  text.resize(std::size_t(length > 0 ? length : 0));
  return text;
}

CZ_NATIVE_ENTERS_WINDOWS(SETWINDOWTEXT) {
  HWND hWnd = handle(f[1]);
  if (IsWindow(hWnd)) {
    SetWindowTextA(hWnd, f[2].c_str());
  }
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(GETWINTXTLENGHT) {
  int length = GetWindowTextLengthA(handle(f[1]));
  return length;
}

// GETTEXTWIDTH(hDC, cText, [hFont]): the text's width in pixels; with hDC 0,
// on the active window's device context.
CZ_FUNCTION(GETTEXTWIDTH) {
  HDC hDC = handle<HDC>(f[1]);
  HWND active = nullptr;
  if (!hDC) {
    active = GetActiveWindow();
    hDC = GetDC(active);
  }
  HFONT font = handle<HFONT>(f[3]);
  HGDIOBJ previous = font ? SelectObject(hDC, font) : nullptr;
  std::string_view text = f[2].sv();
  SIZE size{};
  GetTextExtentPoint32A(hDC, text.data(), int(text.size()), &size);
  if (font) SelectObject(hDC, previous);
  if (!handle<HDC>(f[1])) ReleaseDC(active, hDC);
  return int(size.cx);
}

// GETTEXTHEIGHT(hWnd, [hDC]): the height of the font selected in the DC.
CZ_FUNCTION(GETTEXTHEIGHT) {
  HWND hWnd = handle(f[1]);
  if (!hWnd) hWnd = GetActiveWindow();
  HDC hDC = f.pcount() >= 2 ? handle<HDC>(f[2]) : nullptr;
  bool own = !hDC;
  if (own) hDC = GetDC(hWnd);
  TEXTMETRICA tm{};
  GetTextMetricsA(hDC, &tm);
  if (own) ReleaseDC(hWnd, hDC);
  return int(tm.tmHeight);
}

// LOADSTRING(hInst, nId): at most 248 characters.
CZ_FUNCTION(LOADSTRING) {
  char buffer[249];
  int length = LoadStringA(handle<HINSTANCE>(f[1]), static_cast<UINT>(f[2].nl()), buffer,
                           int(sizeof buffer));
  return std::string_view(buffer, std::size_t(length > 0 ? length : 0));
}

CZ_FUNCTION(GETCLASSNAME) {
  char buffer[49];
  int length = GetClassNameA(handle(f[1]), buffer, int(sizeof buffer));
  return std::string_view(buffer, std::size_t(length > 0 ? length : 0));
}
