// Scroll-bar natives: range, position and page of a window's own bar
// (SB_HORZ, SB_VERT) or of a scroll-bar control (SB_CTL).  Positions and
// ranges travel whole, never cut to 16 bits.
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// The bar argument: SB_HORZ, SB_VERT or SB_CTL; anything else reads as none.
bool barOf(const Item& v, int& bar) {
  bar = v.ni();
  return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL;
}

int clampToInt(double v) {
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return int(v);
}

}  // namespace

// SETSCROLLRANGE(hWnd, nBar, nMin, nMax, lRedraw): the range with a page of
// 1; a bar whose range needs no scrolling shows disabled.
CZ_NATIVE_ENTERS_WINDOWS(SETSCROLLRANGE) {
  int bar;
  if (!barOf(f[2], bar)) return 0;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  si.nMin = clampToInt(f[3].num());
  si.nMax = clampToInt(f[4].num());
  si.nPage = 1;
  return SetScrollInfo(handle(f[1]), bar, &si, f[5].log());
}

// SETSCROLLPOS(hWnd, nBar, nPos, lRedraw): the previous position.
CZ_NATIVE_ENTERS_WINDOWS(SETSCROLLPOS) {
  int bar;
  if (!barOf(f[2], bar)) return 0;
  return SetScrollPos(handle(f[1]), bar, clampToInt(f[3].num()), f[4].log());
}

// GETSCROLLRANGE(hWnd, nBar): {nMin, nMax}.
CZ_FUNCTION(GETSCROLLRANGE) {
  int bar, nMin = 0, nMax = 0;
  if (barOf(f[2], bar)) GetScrollRange(handle(f[1]), bar, &nMin, &nMax);
  return Item::array({Item(nMin), Item(nMax)});
}

// GETSCROLLPOS(hWnd, nBar, [lTrack]): the position; with lTrack the thumb's
// position while it is dragged.
CZ_FUNCTION(GETSCROLLPOS) {
  int bar;
  if (!barOf(f[2], bar)) return 0;
  bool track = f[3].log();
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = UINT(track ? SIF_TRACKPOS : SIF_POS);
  if (!GetScrollInfo(handle(f[1]), bar, &si)) return 0;
  return track ? si.nTrackPos : si.nPos;
}

// SETSCROLLINFO(hWnd, nBar, nPage, lRedraw): the page size, through the
// entry point looked up by name; .F. when it is missing or fails.
CZ_NATIVE_ENTERS_WINDOWS(SETSCROLLINFO) {
  using SetScrollInfoFn = int(WINAPI*)(HWND, int, LPCSCROLLINFO, BOOL);
  HMODULE user32 = GetModuleHandleA("USER32");
  auto setInfo = user32 ? reinterpret_cast<SetScrollInfoFn>(
                              reinterpret_cast<void*>(GetProcAddress(user32, "SetScrollInfo")))
                        : nullptr;
  int bar;
  if (!setInfo || !barOf(f[2], bar)) return false;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  double page = f[3].num();
  si.nPage = page > 0 ? UINT(clampToInt(page)) : 0;
  return setInfo(handle(f[1]), bar, &si, f[4].log()) != 0;
}
