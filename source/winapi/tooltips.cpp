// The tooltip control of a window: one tool covering the window's client
// area, shown by comctl32 as the mouse rests over it.
#include "native.h"

#include <commctrl.h>

#include <string>

using namespace cz;
using namespace cz::win;

namespace {

// The drop shadow exists from Windows XP (5.1) on.
bool hasDropShadow() {
  DWORD version = GetVersion();
  unsigned major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
  return major > 5 || (major == 5 && minor >= 1);
}

}  // namespace

// CREATETOOLTIP(hWnd, cText, lBalloon) -> hToolTip (0 when hWnd is no window)
CZ_NATIVE_ENTERS_WINDOWS(CREATETOOLTIP) {
  HWND owner = handle(f[1]);
  if (!owner || !IsWindow(owner)) return 0;
  DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX;
  if (f[3].isLogical() && f[3].log()) style |= TTS_BALLOON;
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, appInstance(), nullptr);
  if (!tip) return 0;
  if (hasDropShadow())
    SetClassLongA(tip, GCL_STYLE, LONG(GetClassLongA(tip, GCL_STYLE) | CS_DROPSHADOW));

  std::string text = f[2].isString() ? f[2].str() : std::string();
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;  // 44 bytes
  tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
  tool.hwnd = owner;
  tool.uId = 0;
  GetClientRect(owner, &tool.rect);
  tool.hinst = appInstance();
  tool.lpszText = text.data();  // the control keeps a copy
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
  SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 120);
  return handleItem(tip);
}
