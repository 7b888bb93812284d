// Owner-drawn items of list and combo boxes (a bitmap left of the text),
// and reading a list box's item texts and multiple selection.
#include "bitmap_drawing.h"
#include "native.h"

#include <algorithm>
#include <vector>

using namespace cz;
using namespace cz::win;

namespace {

// LBXMEASURE(pMeasureItem, nHeight): the items' height into the structure.
Item measureItem(Frame& f) {
  if (auto* item = structureAt<MEASUREITEMSTRUCT>(f[1])) item->itemHeight = UINT(f[2].nl());
  return true;
}

// Element n of an array, NIL past its end or when it is no array.
const Item& element(const Item& array, std::size_t n) {
  static const Item none;
  return array.isArray() && n >= 1 && n <= array.len() ? array[n] : none;
}

void drawItemContent(const DRAWITEMSTRUCT& d, const Item& aBitmaps, const Item& aItems,
                     int bmpWidth, const Item& bDrawItem) {
  HDC hDC = d.hDC;
  const RECT& r = d.rcItem;
  const bool focused = d.itemState & ODS_FOCUS, selected = d.itemState & ODS_SELECTED;
  if (focused) DrawFocusRect(hDC, &r);
  COLORREF oldText = 0, oldBack = 0;
  if (selected) {
    oldText = SetTextColor(hDC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    oldBack = SetBkColor(hDC, GetSysColor(COLOR_HIGHLIGHT));
  }
  const std::size_t number = std::size_t(d.itemID) + 1;
  const Item& text = element(aItems, number);
  std::string_view shown = text.isString() ? text.sv() : std::string_view();
  TEXTMETRICA tm{};
  GetTextMetricsA(hDC, &tm);
  int y = r.top + (r.bottom - r.top) / 2 - tm.tmHeight / 2;
  ExtTextOutA(hDC, bmpWidth + r.left + 3, y, ETO_OPAQUE | ETO_CLIPPED, &r, shown.data(),
              UINT(shown.size()), nullptr);
  std::size_t pick = number;
  if (bDrawItem.isBlock())
    pick = std::size_t(bDrawItem.eval(Item(std::int64_t(number))).nl() & 0xFFFF);
  if (HBITMAP bmp = handle<HBITMAP>(element(aBitmaps, pick)))
    if (GetObjectType(bmp) == OBJ_BITMAP) drawMaskedCore(hDC, bmp, r.top, r.left);
  if (selected) {
    SetTextColor(hDC, oldText);
    SetBkColor(hDC, oldBack);
  }
  if (focused) DrawFocusRect(hDC, &r);
}

}  // namespace

CZ_FUNCTION(LBXMEASURE) { return measureItem(f); }
// The same, under the name some programs call.
CZ_FUNCTION(LBXMEASUREITEM) { return measureItem(f); }

// LBXDRAWITEM(pDrawItem, aBitmaps, aItems, nBmpWidth, [bDrawItem]): one
// item, its text at the bitmap's width + 3, the bitmap with the colour of its
// top-left pixel transparent; bDrawItem, given the item number, picks the
// bitmap.
CZ_NATIVE_ENTERS_WINDOWS(LBXDRAWITEM) {
  const auto* d = structureAt<const DRAWITEMSTRUCT>(f[1]);
  if (!d) return true;
  if (d->itemID == UINT(-1)) {
    DrawFocusRect(d->hDC, &d->rcItem);
    return true;
  }
  switch (d->itemAction) {
    case ODA_DRAWENTIRE:
    case ODA_SELECT: drawItemContent(*d, f[2], f[3], int(f[4].nl()), f[5]); break;
    case ODA_FOCUS: {
      // A combo box item in a standard dialog ("#32770") gets no focus
      // rectangle here.
      char cls[64] = "";
      GetClassNameA(GetParent(d->hwndItem), cls, sizeof cls);
      if (d->CtlType == ODT_LISTBOX || cls[5] != '0') DrawFocusRect(d->hDC, &d->rcItem);
      break;
    }
    default: break;
  }
  return true;
}

// LBXGETITEM(hWnd, n): the text of item n, "" when there is none.
CZ_NATIVE_ENTERS_WINDOWS(LBXGETITEM) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return "";
  WPARAM index = WPARAM(f[2].nl() - 1);
  LRESULT length = SendMessageA(hWnd, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR || length < 0) return "";
  std::string text(std::size_t(length) + 1, '\0');
  LRESULT got = SendMessageA(hWnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  if (got == LB_ERR || got < 0) return "";
  text.resize(std::min<std::size_t>(std::size_t(got), std::size_t(length)));
  return Item(std::move(text));
}

// LBXGETSELITEMS(hWnd): the 1-based numbers of the selected items of a
// multiple-selection list box, {} when none is.
CZ_NATIVE_ENTERS_WINDOWS(LBXGETSELITEMS) {
  Item numbers = Item::array();
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return numbers;
  LRESULT count = SendMessageA(hWnd, LB_GETSELCOUNT, 0, 0) & 0xFFFF;
  if (count <= 0 || count == (LB_ERR & 0xFFFF)) return numbers;
  std::vector<int> selected(static_cast<std::size_t>(count));
  LRESULT got =
      SendMessageA(hWnd, LB_GETSELITEMS, WPARAM(count), reinterpret_cast<LPARAM>(selected.data()));
  for (LRESULT i = 0; i < got && i < count; ++i) numbers.push(Item(std::int64_t(selected[i]) + 1));
  return numbers;
}
