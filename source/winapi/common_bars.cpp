// The common-control bars: the tool bar window and its buttons, the text of
// its tooltips, the rebar and its bands, and the common controls' start-up.
#include "native.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace cz;
using namespace cz::win;

namespace {

HWND toolBarOf(const Item& v) {
  HWND hWnd = handle(v);
  return IsWindow(hWnd) ? hWnd : nullptr;
}

// A button (or a separator) of the given style; a text is added to the
// control's string pool first, passed with the two zeros that end the pool.
void addButton(HWND toolBar, int command, int bitmap, BYTE style, const Item& text) {
  TBBUTTON button{};
  button.iBitmap = bitmap;
  button.idCommand = command;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = style;
  if (text.isString()) {
    std::string pool = text.str();
    pool.append(2, '\0');
    button.iString = SendMessageA(toolBar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(pool.data()));
  }
  SendMessageA(toolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
}

// At most 79 characters of text and a zero into an 80-character field.
template <class Char>
void fillTipText(Char (&field)[80], const std::string& text) {
  if constexpr (sizeof(Char) == 1) {
    std::size_t n = std::min<std::size_t>(text.size(), 79);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
  } else {
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), int(text.size()), wide.data(), n);
    std::size_t kept = std::min<std::size_t>(wide.size(), 79);
    std::wmemcpy(field, wide.data(), kept);
    field[kept] = 0;
  }
}

// The record of a tooltip's request for its text, shown from szText: the
// text's address is szText's own (the controls read no text from a null
// address, and without an instance no string resource either).
template <class DispInfo>
void answerTip(DispInfo* info, const std::string& text) {
  fillTipText(info->szText, text);
  info->lpszText = info->szText;
  info->hinst = nullptr;
  info->uFlags = 0;
}

}  // namespace

// INITCOMMONCONTROLS(): once per process.
CZ_FUNCTION(INITCOMMONCONTROLS) {
  static bool done = false;
  if (!done) InitCommonControls();
  done = true;
  return Item();
}

// INITCOMMONCONTROLSEX(nClasses) -> lDone
CZ_FUNCTION(INITCOMMONCONTROLSEX) {
  INITCOMMONCONTROLSEX classes{sizeof classes, DWORD(f[1].nl())};
  return InitCommonControlsEx(&classes) != 0;
}

// CREATETLBAR(hParent, nId, nBtnWidth, nBtnHeight) -> hToolBar (0 when it
// cannot be made).  Made with TBSTYLE_TOOLTIPS: the control makes its tooltip
// only while it is created, not when the style is added later.
CZ_NATIVE_ENTERS_WINDOWS(CREATETLBAR) {
  HWND toolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0, 0,
                                 handle(f[1]), handle<HMENU>(f[2]), appInstance(), nullptr);
  if (!toolBar) return 0;
  SendMessageA(toolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageA(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(f[3].ni(), f[4].ni()));
  return handleItem(toolBar);
}

// TBADDBUTTON(hToolBar, nCommand, nBitmap, [cText])
CZ_NATIVE_ENTERS_WINDOWS(TBADDBUTTON) {
  if (HWND toolBar = toolBarOf(f[1])) {
    addButton(toolBar, f[2].ni(), f[3].ni() - 1, BTNS_BUTTON, f[4]);
    SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
  }
  return Item();
}

// TBADDMENU(hToolBar, nCommand, nBitmap, [cText]): a drop-down button.
CZ_NATIVE_ENTERS_WINDOWS(TBADDMENU) {
  if (HWND toolBar = toolBarOf(f[1]))
    addButton(toolBar, f[2].ni(), f[3].ni() - 1, BTNS_DROPDOWN, f[4]);
  return Item();
}

// TBADDSEPARATOR(hToolBar)
CZ_NATIVE_ENTERS_WINDOWS(TBADDSEPARATOR) {
  if (HWND toolBar = toolBarOf(f[1])) {
    addButton(toolBar, 0, 0, BTNS_SEP, Item());
    SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
  }
  return Item();
}

// TBSETTEXT(hToolBar, nCommand, cText): the button of that command id, which
// stays the same however separators and deletions move the buttons.
CZ_NATIVE_ENTERS_WINDOWS(TBSETTEXT) {
  HWND toolBar = toolBarOf(f[1]);
  if (!toolBar) return Item();
  std::string text = f[3].isString() ? f[3].str() : std::string();
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT;
  info.pszText = text.data();
  info.cchText = int(text.size());
  SendMessageA(toolBar, TB_SETBUTTONINFOA, WPARAM(f[2].ni()), reinterpret_cast<LPARAM>(&info));
  return Item();
}

// TBENABLEBUTTON(hToolBar, nCommand, lEnable) -> lDone
CZ_NATIVE_ENTERS_WINDOWS(TBENABLEBUTTON) {
  HWND toolBar = toolBarOf(f[1]);
  if (!toolBar) return false;
  return SendMessageA(toolBar, TB_ENABLEBUTTON, WPARAM(f[2].ni()), MAKELPARAM(f[3].log(), 0)) != 0;
}

// TBGETRECT(hToolBar, pNMToolBar, hWndParent) -> {nLeft, nBottom, nItem}:
// the button of the notification's item in the parent's client coordinates;
// {0, 0, nItem} for a command the tool bar lacks.
CZ_NATIVE_ENTERS_WINDOWS(TBGETRECT) {
  const auto* note = structureAt<const NMTOOLBARA>(f[2]);
  if (!note) return Item::array({0, 0, 0});
  HWND toolBar = toolBarOf(f[1]);
  RECT r{};
  if (toolBar &&
      SendMessageA(toolBar, TB_GETRECT, WPARAM(note->iItem), reinterpret_cast<LPARAM>(&r)))
    MapWindowPoints(toolBar, handle(f[3]), reinterpret_cast<POINT*>(&r), 2);
  else
    r = RECT{};
  return Item::array({Item(r.left), Item(r.bottom), Item(note->iItem)});
}

// TTNSETTEXT(pNMTTDispInfo, cText): the text a tooltip asked for, into the
// record of the request's kind: TTN_GETDISPINFOA (-520) with its 80-byte
// field, TTN_GETDISPINFOW (-530) with its 80 wide characters.  At most 79
// characters are kept; any other record is left alone.
CZ_FUNCTION(TTNSETTEXT) {
  const auto* header = structureAt<const NMHDR>(f[1]);
  if (!header) return Item();
  std::string text = f[2].isString() ? f[2].str() : std::string();
  if (header->code == TTN_GETDISPINFOA) {
    if (auto* info = structureAt<NMTTDISPINFOA>(f[1])) answerTip(info, text);
  } else if (header->code == TTN_GETDISPINFOW) {
    if (auto* info = structureAt<NMTTDISPINFOW>(f[1])) answerTip(info, text);
  }
  return Item();
}

// SETREBARINFO(hReBar)
CZ_NATIVE_ENTERS_WINDOWS(SETREBARINFO) {
  HWND reBar = toolBarOf(f[1]);
  if (!reBar) return Item();
  REBARINFO info{};
  info.cbSize = sizeof info;
  SendMessageA(reBar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  return Item();
}

// RBINSERTBAND(hReBar, hChild, cText): a band at the end holding the child
// at its size.
CZ_NATIVE_ENTERS_WINDOWS(RBINSERTBAND) {
  HWND reBar = toolBarOf(f[1]), child = handle(f[2]);
  if (!reBar || !IsWindow(child)) return Item();
  std::string text = f[3].isString() ? f[3].str() : std::string();
  RECT r{};
  GetWindowRect(child, &r);
  REBARBANDINFOA band{};
  band.cbSize = REBARBANDINFOA_V3_SIZE;  // 80 bytes
  band.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
  band.fStyle = RBBS_CHILDEDGE;
  band.lpText = text.data();
  band.hwndChild = child;
  band.cxMinChild = UINT(r.right - r.left);
  band.cyMinChild = UINT(r.bottom - r.top);
  band.cx = UINT(r.right - r.left);
  SendMessageA(reBar, RB_INSERTBANDA, WPARAM(-1), reinterpret_cast<LPARAM>(&band));
  return Item();
}
