// Owner-drawn menu items: measuring, the classic and the 2007 painters, the
// embossed look of disabled items, and the accessors of the structures that
// come with WM_MEASUREITEM and WM_DRAWITEM.  A structure address of 0 is
// never read: those calls answer NIL.
#include <string>
#include <string_view>

#include "bitmap_drawing.h"
#include "bitmaps.h"
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// The system's check-mark bitmap (OBM_CHECK).
constexpr WORD kSystemCheck = 32760;

// The 2007 check mark, made once with the first item's DC and kept for the
// life of the process, and whether Windows reported major version 6 then.
HBITMAP check2007 = nullptr;
bool version6 = false;

// The type flags of a menu item addressed by command id; 0 when unreadable.
UINT itemType(HMENU hMenu, UINT id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  return GetMenuItemInfoA(hMenu, id, FALSE, &info) ? info.fType : 0;
}

bool isMenuItemBitmap(const DRAWITEMSTRUCT& dis) {
  return itemType(reinterpret_cast<HMENU>(dis.hwndItem), dis.itemID) & MFT_BITMAP;
}

// The prompt and its shortcut: the text before the first TAB and the text
// after it up to the next TAB.
struct Prompt {
  std::string_view text;
  bool hasTab;
  std::string_view before, after;
};

Prompt promptOf(std::string_view text) {
  std::size_t tab = text.find('\t');
  if (tab == std::string_view::npos) return {text, false, {}, {}};
  std::string_view rest = text.substr(tab + 1);
  return {text, true, text.substr(0, tab), rest.substr(0, rest.find('\t'))};
}

void drawPart(HDC hDC, std::string_view s, RECT r, UINT format) {
  DrawTextA(hDC, s.data(), static_cast<int>(s.size()), &r, format);
}

// A prompt with a TAB: the left part at the left, the shortcut right-aligned
// 21 pixels before the right edge.
void drawSplit(HDC hDC, const Prompt& p, RECT r) {
  r.right -= 21;
  drawPart(hDC, p.before, r, 0);
  drawPart(hDC, p.after, r, DT_RIGHT);
}

// The action test both painters make: 1 or 2 paint, 4 answers .F., anything
// else NIL.
bool paints(const DRAWITEMSTRUCT& dis, Item& answer) {
  if (dis.itemAction == ODA_DRAWENTIRE || dis.itemAction == ODA_SELECT) return true;
  answer = dis.itemAction == ODA_FOCUS ? Item(false) : Item();
  return false;
}

}  // namespace

namespace cz::win {

// The engraved look: every pixel that is neither face nor highlight colour
// becomes shadow, with a highlight copy one pixel right and down.
void drawEmbossed(HDC hDC, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HBITMAP mono = CreateBitmap(w, h, 1, 1, nullptr);
  if (!mono) return;
  HDC mem = CreateCompatibleDC(hDC);
  HGDIOBJ oldBitmap = SelectObject(mem, mono);
  HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));

  COLORREF oldBack = SetBkColor(hDC, GetSysColor(COLOR_BTNFACE));
  BitBlt(mem, 0, 0, w, h, hDC, r.left, r.top, SRCCOPY);
  SetBkColor(hDC, GetSysColor(COLOR_BTNHIGHLIGHT));
  BitBlt(mem, 0, 0, w, h, hDC, r.left, r.top, SRCPAINT);
  BitBlt(mem, 0, 0, w, h, nullptr, 0, 0, DSTINVERT);

  // The mask's 1 bits must read as white: white background, black text.
  SetBkColor(hDC, RGB(255, 255, 255));
  COLORREF oldText = SetTextColor(hDC, RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(hDC, light);
  BitBlt(hDC, r.left + 1, r.top + 1, w, h, mem, 0, 0, 0xE20746);
  SelectObject(hDC, dark);
  BitBlt(hDC, r.left, r.top, w, h, mem, 0, 0, 0xE20746);

  SelectObject(hDC, oldBrush);
  SetTextColor(hDC, oldText);
  SetBkColor(hDC, oldBack);
  SelectObject(mem, oldBitmap);
  DeleteObject(mono);
  DeleteObject(light);
  DeleteObject(dark);
  DeleteDC(mem);
}

}  // namespace cz::win

// MENUDRAWITEM(pDrawItem, cText, hMenuBar, hBitmap, [hWnd]): the classic look
// in system colours.  The image box and the highlight are placed from the
// item's left edge, so items of a second column look as those of the first.
CZ_FUNCTION(MENUDRAWITEM) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  if (!dis) return Item();
  const Prompt prompt = promptOf(f[2].sv());
  HBITMAP bitmap = handle<HBITMAP>(f[4]);
  Item answer;
  if (!paints(*dis, answer)) return answer;

  HDC hDC = dis->hDC;
  const RECT item = dis->rcItem;
  const LONG L = item.left, T = item.top, R = item.right, B = item.bottom;
  const bool selected = dis->itemState & ODS_SELECTED;
  const bool grayed = dis->itemState & ODS_GRAYED;
  const bool checked = dis->itemState & ODS_CHECKED;

  fillSolid(hDC, item, GetSysColor(COLOR_MENU));
  if (selected && !grayed) {
    SetBkColor(hDC, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(hDC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    fillSolid(hDC, RECT{L + 19, T, R, B}, GetSysColor(COLOR_HIGHLIGHT));
    if (!checked) {
      if (bitmap)
        boxRaisedRect(hDC, RECT{L, T, L + 17, B - 1});
      else
        fillSolid(hDC, RECT{L, T, L + 19, B}, GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  if (checked) {
    HBITMAP mark = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kSystemCheck));
    if (selected)
      drawMaskedCore(hDC, mark, T + 1, L + 1);
    else
      drawMaskedDithered(hDC, mark, T + 1, L + 1);
    DeleteObject(mark);
  }
  if (bitmap) {
    if (checked && !selected)
      drawMaskedDithered(hDC, bitmap, T + 1, L + 1);
    else
      drawMaskedCore(hDC, bitmap, T + 1, L + 1);
  }

  RECT text{L + 21, T + 2, R, B};
  if (prompt.hasTab)
    drawSplit(hDC, prompt, text);
  else
    DrawTextA(hDC, f[2].c_str(), -1, &text, 0);
  if (grayed) drawEmbossed(hDC, item);
  return true;
}

// MENUDRAW2007(pDrawItem, cText, hMenuBar, hBitmap, hWnd): the 2007 look.  An
// item of the bar hMenuBar paints the bar's background; the last one carries
// it on to the edge of hWnd's client area.
CZ_FUNCTION(MENUDRAW2007) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  if (!dis) return Item();
  const Prompt prompt = promptOf(f[2].sv());
  HBITMAP bitmap = handle<HBITMAP>(f[4]);
  HDC hDC = dis->hDC;
  if (!check2007) {
    check2007 = MenuCheckBitmap(hDC);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    version6 = GetVersionExA(&version) && version.dwMajorVersion == 6;
  }
  Item answer;
  if (!paints(*dis, answer)) return answer;

  const LONG L = dis->rcItem.left, T = dis->rcItem.top, R = dis->rcItem.right,
             B = dis->rcItem.bottom;
  HMENU menuBar = handle<HMENU>(f[3]);
  const bool bar = menuBar && menuBar == reinterpret_cast<HMENU>(dis->hwndItem);
  const bool selected = dis->itemState & ODS_SELECTED;
  const bool grayed = dis->itemState & ODS_GRAYED;
  const bool checked = dis->itemState & ODS_CHECKED;

  if (bar && !selected) {
    LONG right = R;
    switch (GetPixel(hDC, R + 2, T)) {
      case 0xFFFEFE:
      case 0xFFFFFF:
      case 0xFFF8FF:
      case 0xF0F0EF:
      case 0xFFFEF5: break;
      default: {
        RECT client{};
        GetClientRect(handle(f[5]), &client);
        right = client.right + 3 + (version6 ? 5 : 0);
      }
    }
    gradientBands(hDC, RECT{L, T, right, T + 8}, 0xFFFEFE, 0xF5EAE5, true);
    gradientBands(hDC, RECT{L, T + 9, right, B}, 0xEDDBD4, 0xF6E6E1, true);
    fillSolid(hDC, RECT{L, B - 1, right, B}, 0xCCBCB6);
    fillSolid(hDC, RECT{L, B, right, B + 1}, version6 ? 0xF0F0F0 : 0xFFFFFF);
  }
  if (selected && !grayed) {
    const LONG M = T + (B - T) / 2;
    gradientBands(hDC, RECT{L, T, R, M}, 0xFBFFFF, 0xB4EBFF, true);
    gradientBands(hDC, RECT{L, M + 1, R, B - 1}, 0x54D7FF, 0xA2E9FF, true);
    boxColored(hDC, RECT{L, T, R - 1, B - 1}, 0x9BCFDD);
  }
  if (!bar && !selected) {
    fillSolid(hDC, RECT{L, T, L + 24, B}, 0xEEEEE9);
    fillSolid(hDC, RECT{L + 24, T, L + 25, B}, 0xC5C5C5);
    fillSolid(hDC, RECT{L + 25, T, R, B}, 0xFAFAFA);
  }
  if (checked) drawMaskedCore(hDC, check2007, T, L + 1);
  if (bitmap) {
    if (!checked)
      drawMaskedCore(hDC, bitmap, T + 2, L + 4);
    else if (!selected)
      drawMaskedDithered(hDC, bitmap, T + 1, L + 1);
    else
      drawMaskedCore(hDC, bitmap, T + 1, L + 1);
  }

  RECT text{bar ? L : L + 33, T + 2, R, B};
  const UINT format = bar ? DT_CENTER : 0;
  SetBkMode(hDC, TRANSPARENT);
  if (grayed) SetTextColor(hDC, 0xC0C0C0);
  if (prompt.hasTab)
    drawSplit(hDC, prompt, text);
  else if (!prompt.text.empty())
    DrawTextA(hDC, f[2].c_str(), -1, &text, format);
  else if (!bar && !isMenuItemBitmap(*dis))
    fillSolid(hDC, RECT{L + 33, T + 5, R, T + 6}, 0xC5C5C5);
  return true;
}

// MENUMEASUREITEM(pMeasureItem, nWidth, lSeparator)
CZ_FUNCTION(MENUMEASUREITEM) {
  if (auto* mis = structureAt<MEASUREITEMSTRUCT>(f[1])) {
    mis->itemWidth = static_cast<UINT>(f[2].nl());
    mis->itemHeight = f[3].log() ? 10 : GetSystemMetrics(SM_CYMENU);
  }
  return Item();
}

// MITEMS2007(hMenu): makes the menu's own items owner-drawn, each holding the
// menu's handle as its item data; items already owner-drawn stay as they are.
CZ_FUNCTION(MITEMS2007) {
  HMENU hMenu = handle<HMENU>(f[1]);
  for (int pos = 0; pos < GetMenuItemCount(hMenu); ++pos) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoA(hMenu, pos, TRUE, &info) || (info.fType & MFT_OWNERDRAW)) continue;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    info.fType |= MFT_OWNERDRAW;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(hMenu);
    SetMenuItemInfoA(hMenu, pos, TRUE, &info);
  }
  return Item();
}

CZ_FUNCTION(GETMEAITEM) {
  auto* mis = structureAt<MEASUREITEMSTRUCT>(f[1]);
  return mis ? Item(static_cast<std::int64_t>(mis->itemID)) : Item();
}

CZ_FUNCTION(GETDRAWITEM) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  return dis ? Item(static_cast<std::int64_t>(dis->itemID)) : Item();
}

CZ_FUNCTION(GETDRAWMENU) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  return dis ? handleItem(dis->hwndItem) : Item();
}

// Both structures begin with CtlType.
CZ_FUNCTION(ISMENUITEM) {
  auto* ctlType = structureAt<const UINT>(f[1]);
  return ctlType ? Item(*ctlType == ODT_MENU) : Item();
}

CZ_FUNCTION(ISSEPARATOR) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  if (!dis) return Item();
  return (itemType(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID) & MFT_SEPARATOR) != 0;
}

// While measuring Windows names no menu: the item data that MITEMS2007 set
// does.
CZ_FUNCTION(ISMISEPARATOR) {
  auto* mis = structureAt<MEASUREITEMSTRUCT>(f[1]);
  if (!mis) return Item();
  if (!mis->itemData) return false;
  return (itemType(reinterpret_cast<HMENU>(mis->itemData), mis->itemID) & MFT_SEPARATOR) != 0;
}

// MISTEXT(pDrawItem): the item's text, at most 99 characters.
CZ_FUNCTION(MISTEXT) {
  auto* dis = structureAt<DRAWITEMSTRUCT>(f[1]);
  if (!dis) return Item();
  char buffer[101] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = buffer;
  info.cch = 100;
  if (!GetMenuItemInfoA(reinterpret_cast<HMENU>(dis->hwndItem), dis->itemID, FALSE, &info))
    return Item("");
  return Item(std::string_view(buffer, strnlen(buffer, 99)));
}
