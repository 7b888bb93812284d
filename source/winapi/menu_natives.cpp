// The menu natives: handles, items and tracking.  A handle that is 0,
// destroyed or no menu answers 0, .F. or "" without reaching Windows.
#include <cstring>
#include <string>
#include <unordered_set>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

HMENU menuOf(const Item& v) { return handle<HMENU>(v); }
bool live(HMENU h) { return h && IsMenu(h); }
UINT flagsOf(const Item& v) { return static_cast<UINT>(v.nl()); }

// An owner-drawn item keeps its content as item data, which Windows does not
// copy: such texts live here for the rest of the process, one copy each.
const char* keptText(std::string_view text) {
  static std::unordered_set<std::string> texts;
  return texts.emplace(text).first->c_str();
}

// The content argument of APPENDMENU, INSERTMENU and MODIFYMENU: a text, or
// the number of a bitmap handle or of owner-drawn item data.  A number given
// for a text item would be read as an address: it stands for no text.
LPCSTR contentOf(const Item& v, UINT flags) {
  if (v.isString()) return (flags & MF_OWNERDRAW) ? keptText(v.sv()) : v.c_str();
  if (flags & (MF_BITMAP | MF_OWNERDRAW))
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(v.nl()));
  return (flags & MF_SEPARATOR) ? nullptr : "";
}

// Owner-drawn items keep their text for GETMENUSTRING as well.
void keepOwnerDrawnText(HMENU h, UINT item, UINT flags, const Item& content) {
  if (!(flags & MF_OWNERDRAW) || !content.isString()) return;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char*>(content.c_str());
  SetMenuItemInfoA(h, item, (flags & MF_BYPOSITION) != 0, &info);
}

}  // namespace

CZ_FUNCTION(CREATEMENU) { return handleItem(CreateMenu()); }

CZ_FUNCTION(CREATEPOPUPMENU) { return handleItem(CreatePopupMenu()); }

CZ_FUNCTION(DESTROYMENU) {
  HMENU h = menuOf(f[1]);
  return live(h) && DestroyMenu(h) != 0;
}

// LOADMENU(hInst, cName | nId): a number is a resource id (its low 16 bits).
CZ_FUNCTION(LOADMENU) {
  HINSTANCE inst = handle<HINSTANCE>(f[1]);
  if (f[2].isString()) return handleItem(LoadMenuA(inst, f[2].c_str()));
  if (!f[2].isNumeric()) return 0;
  return handleItem(LoadMenuA(inst, MAKEINTRESOURCEA(f[2].nl() & 0xFFFF)));
}

CZ_FUNCTION(GETSYSTEMMENU) {
  HWND wnd = handle(f[1]);
  if (!IsWindow(wnd)) return 0;
  return handleItem(GetSystemMenu(wnd, f[2].log()));
}

// SETMENU(hWnd, hMenu): hMenu 0 takes the bar away.
CZ_NATIVE_ENTERS_WINDOWS(SETMENU) {
  HWND wnd = handle(f[1]);
  HMENU h = menuOf(f[2]);
  if (!IsWindow(wnd) || (h && !IsMenu(h))) return false;
  return SetMenu(wnd, h) != 0;
}

CZ_NATIVE_ENTERS_WINDOWS(DRAWMENUBAR) {
  HWND wnd = handle(f[1]);
  if (IsWindow(wnd)) DrawMenuBar(wnd);
  return Item();
}

CZ_FUNCTION(ISMENU) { return live(menuOf(f[1])); }

CZ_FUNCTION(GETMITEMCOUNT) {
  HMENU h = menuOf(f[1]);
  return live(h) ? GetMenuItemCount(h) : 0;
}

// GETMITEMID(hMenu, nPos): the command id at the 0-based position; -1 for
// an item that opens a sub-menu, 0 for a bad handle.
CZ_FUNCTION(GETMITEMID) {
  HMENU h = menuOf(f[1]);
  return live(h) ? Item(static_cast<std::int64_t>(static_cast<int>(GetMenuItemID(h, f[2].nl()))))
                 : Item(0);
}

CZ_FUNCTION(GETSUBMENU) {
  HMENU h = menuOf(f[1]);
  return live(h) ? handleItem(GetSubMenu(h, f[2].nl())) : Item(0);
}

CZ_FUNCTION(GETMENUSTATE) {
  HMENU h = menuOf(f[1]);
  if (!live(h)) return 0;
  UINT state = GetMenuState(h, flagsOf(f[2]), flagsOf(f[3]));
  return state == UINT(-1) ? Item(0) : Item(static_cast<std::int64_t>(state));
}

// GETMENUSTRING(hMenu, nItem, nFlags): at most 199 characters, "" when none.
CZ_FUNCTION(GETMENUSTRING) {
  HMENU h = menuOf(f[1]);
  if (!live(h)) return "";
  char text[200] = {};
  int n = GetMenuStringA(h, flagsOf(f[2]), text, sizeof text, flagsOf(f[3]));
  if (n <= 0) return "";
  return std::string(text, std::min<std::size_t>(std::size_t(n), std::strlen(text)));
}

CZ_FUNCTION(APPENDMENU) {
  HMENU h = menuOf(f[1]);
  UINT flags = flagsOf(f[2]);
  if (!live(h) || !AppendMenuA(h, flags, wparam(f[3]), contentOf(f[4], flags))) return false;
  keepOwnerDrawnText(h, GetMenuItemCount(h) - 1, flags | MF_BYPOSITION, f[4]);
  return true;
}

CZ_FUNCTION(INSERTMENU) {
  HMENU h = menuOf(f[1]);
  UINT flags = flagsOf(f[3]);
  if (!live(h)) return false;
  int before = GetMenuItemCount(h);
  if (!InsertMenuA(h, flagsOf(f[2]), flags, wparam(f[4]), contentOf(f[5], flags))) return false;
  // The new item stands where the anchor stood; by command, look it up by its
  // own id (a sub-menu's by its handle) instead.
  if (flags & MF_BYPOSITION) {
    UINT pos = flagsOf(f[2]) < UINT(before) ? flagsOf(f[2]) : UINT(before);
    keepOwnerDrawnText(h, pos, flags, f[5]);
  } else {
    keepOwnerDrawnText(h, flagsOf(f[4]), flags, f[5]);
  }
  return true;
}

CZ_FUNCTION(MODIFYMENU) {
  HMENU h = menuOf(f[1]);
  UINT flags = flagsOf(f[3]);
  if (!live(h) || !ModifyMenuA(h, flagsOf(f[2]), flags, wparam(f[4]), contentOf(f[5], flags)))
    return false;
  keepOwnerDrawnText(h, flagsOf(f[2]), flags, f[5]);
  return true;
}

CZ_FUNCTION(REMOVEMENU) {
  HMENU h = menuOf(f[1]);
  return live(h) && RemoveMenu(h, flagsOf(f[2]), flagsOf(f[3])) != 0;
}

CZ_FUNCTION(ENABLEMENUITEM) {
  HMENU h = menuOf(f[1]);
  return live(h) && EnableMenuItem(h, flagsOf(f[2]), flagsOf(f[3])) != -1;
}

CZ_FUNCTION(CHECKMENUITEM) {
  HMENU h = menuOf(f[1]);
  return live(h) && CheckMenuItem(h, flagsOf(f[2]), flagsOf(f[3])) != DWORD(-1);
}

CZ_NATIVE_ENTERS_WINDOWS(HILITEMENUITEM) {
  HMENU h = menuOf(f[2]);
  return live(h) && HiliteMenuItem(handle(f[1]), h, flagsOf(f[3]), flagsOf(f[4])) != 0;
}

// TRACKPOPUP(hMenu, nFlags, nRow, nCol, nReserved, hWnd): screen coordinates.
CZ_NATIVE_ENTERS_WINDOWS(TRACKPOPUP) {
  HMENU h = menuOf(f[1]);
  if (!live(h)) return false;
  return TrackPopupMenu(h, flagsOf(f[2]), f[4].nl(), f[3].nl(), f[5].nl(), handle(f[6]), nullptr) !=
         0;
}

CZ_NATIVE_ENTERS_WINDOWS(TRACKPOPUPEX) {
  HMENU h = menuOf(f[1]);
  if (!live(h)) return false;
  return TrackPopupMenuEx(h, flagsOf(f[2]), f[4].nl(), f[3].nl(), handle(f[5]), nullptr) != 0;
}

CZ_FUNCTION(WINDOWMENU) { return handleItem(GetMenu(handle(f[1]))); }
