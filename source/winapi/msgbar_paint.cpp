// The message bar's painters: its text area with the raised frame and the
// sunken inset, and the size grip at its right end, classic or themed.
#include "gdi.h"
#include "themes.h"

#include <algorithm>
#include <string_view>

using namespace cz;
using namespace cz::win;

namespace {

// The DC handed in, or the window's own for the call.
class BarDC {
 public:
  BarDC(HWND hWnd, HDC given) : hWnd_(hWnd), hDC_(given ? given : GetDC(hWnd)), own_(!given) {}
  ~BarDC() {
    if (own_) ReleaseDC(hWnd_, hDC_);
  }
  BarDC(const BarDC&) = delete;
  BarDC& operator=(const BarDC&) = delete;
  operator HDC() const { return hDC_; }

 private:
  HWND hWnd_;
  HDC hDC_;
  bool own_;
};

bool parentIsZoomed(HWND hWnd) {
  HWND parent = GetParent(hWnd);
  return parent && IsZoomed(parent);
}

void line(HDC hDC, int x1, int y1, int x2, int y2) {
  MoveToEx(hDC, x1, y1, nullptr);
  LineTo(hDC, x2, y2);
}

// Three pairs of shadow lines with a highlight line beside each, in the
// bottom right corner; nothing but the fill while the parent is maximised.
void DrawSizeGrip(HWND hWnd, COLORREF pane, HDC hDC) {
  if (parentIsZoomed(hWnd)) return;
  RECT client{};
  GetClientRect(hWnd, &client);
  int x = std::uint16_t(client.right - 2), y = std::uint16_t(client.bottom - 1);
  fillSolid(hDC, RECT{x - 11, y - 12, client.right, client.bottom}, pane);
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  {
    SelectionScope pen(hDC, shadow);
    for (int d = 0; d <= 8; d += 4) {
      line(hDC, x, y - 3 - d, x - 3 - d, y);
      line(hDC, x, y - 2 - d, x - 2 - d, y);
    }
  }
  {
    SelectionScope pen(hDC, light);
    for (int d = 0; d <= 8; d += 4) line(hDC, x, y - 4 - d, x - 4 - d, y);
  }
  DeleteObject(shadow);
  DeleteObject(light);
}

}  // namespace

// MSGPAINT(hWnd, cMsg, cMsgDef, lBox, lCentered, nItemsLeft, [nClrText],
// [nClrPane], hFont, lInset, hDC): the text (or the default text) in the
// area left of the items, with the bar's frame when lBox.
CZ_FUNCTION(MSGPAINT) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return Item();
  BarDC hDC(hWnd, handle<HDC>(f[11]));
  RECT client{};
  GetClientRect(hWnd, &client);
  int itemsLeft = f[6].ni();
  RECT text{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
  if (itemsLeft != 0) text.right = itemsLeft - 11;
  text.right = std::max(text.right, text.left);

  std::string_view shown = f[2].isString() && !f[2].sv().empty() ? f[2].sv()
                           : f[3].isString()                     ? f[3].sv()
                                                                 : std::string_view();
  {
    SelectionScope font(hDC, handle<HFONT>(f[9]));
    COLORREF oldText = SetTextColor(hDC, colourOr(f[7], 0));
    COLORREF oldBack = SetBkColor(hDC, colourOr(f[8], GetSysColor(COLOR_BTNFACE)));
    ExtTextOutA(hDC, text.left, text.top, ETO_OPAQUE | ETO_CLIPPED, &text, "", 0, nullptr);
    DrawTextA(hDC, shown.data(), int(shown.size()), &text,
              DT_NOPREFIX | (f[5].log() ? DT_CENTER : 0));
    SetTextColor(hDC, oldText);
    SetBkColor(hDC, oldBack);
  }
  if (f[4].log()) {
    int width = client.right - client.left;
    boxRaisedRect(hDC, RECT{0, 0, width - 1, client.bottom - 1});
    if (f[10].log()) {
      int right = itemsLeft != 0 ? std::max(itemsLeft - 9, 3) : width - 4;
      boxSunken(hDC, RECT{3, 3, right, client.bottom - 4});
    }
  }
  return Item();
}

// MSGPAINT3L(hWnd, [nClrPane], hDC): the size grip, themed when visual styles
// apply and the parent is not maximised.
CZ_FUNCTION(MSGPAINT3L) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return Item();
  BarDC hDC(hWnd, handle<HDC>(f[3]));
  if (IsAppThemedCore() && !parentIsZoomed(hWnd))
    DrawStatusGripper(hWnd, hDC);
  else
    DrawSizeGrip(hWnd, colourOr(f[2], GetSysColor(COLOR_BTNFACE)), hDC);
  return Item();
}
