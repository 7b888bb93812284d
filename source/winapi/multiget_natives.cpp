// The natives of the multi-line get: one line of an edit control, and the
// replacement of its selection.
#include <algorithm>

#include "native.h"

using namespace cz;
using namespace cz::win;

// MGETLINE(hWnd, nLine): line nLine (1-based) of an edit control, at most
// 255 characters; "" outside the text.
CZ_NATIVE_ENTERS_WINDOWS(MGETLINE) {
  HWND hWnd = handle(f[1]);
  long line = f[2].nl();
  if (!IsWindow(hWnd) || line < 1) return "";
  if (line > SendMessageA(hWnd, EM_GETLINECOUNT, 0, 0)) return "";
  char buffer[256] = {};
  *reinterpret_cast<WORD*>(buffer) = 255;  // the most characters copied
  LRESULT copied =
      SendMessageA(hWnd, EM_GETLINE, WPARAM(line - 1), reinterpret_cast<LPARAM>(buffer));
  return Item(std::string_view(buffer, std::size_t(std::clamp<LRESULT>(copied, 0, 255))));
}

// MGETREPLACE(hWnd, cText): the selection replaced by cText, which can be
// undone.
CZ_NATIVE_ENTERS_WINDOWS(MGETREPLACE) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return 0;
  return Item(
      std::int64_t(SendMessageA(hWnd, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(f[2].c_str()))));
}
