// The natives of design mode: the XOR frame of a control being moved or
// resized, and the placing of the eight handles round a control.
#include "corvane/startup.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

bool hasFullCaption(HWND hWnd) {
  return (GetWindowLongA(hWnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

bool isDialog(HWND hWnd) {
  char cls[16] = {};
  GetClassNameA(hWnd, cls, sizeof cls);
  return lstrcmpA(cls, "#32770") == 0;
}

// The window the frame is drawn in: up from the control's parent to a dialog
// or a top-level window; `captions` counts the windows on the way, both ends
// included, that have a full caption.
HWND drawingWindow(HWND control, int& captions) {
  HWND w = GetParent(control);
  captions = 0;
  if (!w) return nullptr;
  if (hasFullCaption(w)) ++captions;
  while (GetParent(w) && !isDialog(w)) {
    w = GetParent(w);
    if (hasFullCaption(w)) ++captions;
  }
  return w;
}

// Moves the edges that handle `grip` names to the screen point p.
void moveEdges(RECT& rc, int grip, POINT p) {
  switch (grip) {
    case 1: rc.top = p.y, rc.left = p.x; break;
    case 2: rc.top = p.y; break;
    case 3: rc.top = p.y, rc.right = p.x; break;
    case 4: rc.right = p.x; break;
    case 5: rc.bottom = p.y, rc.right = p.x; break;
    case 6: rc.bottom = p.y; break;
    case 7: rc.bottom = p.y, rc.left = p.x; break;
    case 8: rc.left = p.x; break;
    default: break;
  }
}

}  // namespace

// CTRLDRAWFOCUS(hCtl, [nDRow, nDCol, nRow, nCol, nGrip]): the XOR frame of a
// control moved by (nDRow, nDCol), or resized by handle nGrip to (nRow, nCol)
// in its client coordinates.  Drawn twice at the same place it is gone.
CZ_FUNCTION(CTRLDRAWFOCUS) {
  HWND control = handle(f[1]);
  if (!IsWindow(control)) return Item();
  int n = 0;
  HWND target = drawingWindow(control, n);
  if (!target) return Item();
  long dRow = f[2].nl(), dCol = f[3].nl();
  int grip = f[6].ni();
  RECT rc{};
  GetWindowRect(control, &rc);
  if (grip != 0 && (dRow != 0 || dCol != 0)) {
    POINT p{f[5].nl(), f[4].nl()};
    ClientToScreen(control, &p);
    moveEdges(rc, grip, p);
  } else {
    OffsetRect(&rc, dCol, dRow);
  }
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  ScreenToClient(target, &corners[0]);
  ScreenToClient(target, &corners[1]);
  int cxFrame = GetSystemMetrics(SM_CXFRAME), cyFrame = GetSystemMetrics(SM_CYFRAME);
  int cyCaption = GetSystemMetrics(SM_CYCAPTION);
  bool nested = n > 1;
  RECT frame{n * cxFrame + corners[0].x - (nested ? 5 : 0),
             n * (cyCaption + cyFrame) + corners[0].y - (nested ? 7 : 0),
             corners[1].x + 8 - (nested ? 1 : 0), n * cyCaption + corners[1].y + 8 - n};

  HDC dc = GetWindowDC(target);
  if (!dc) return Item();
  int oldMix = SetROP2(dc, R2_XORPEN);
  HBRUSH grey = CreateSolidBrush(RGB(0x7F, 0x7F, 0x7F));
  HRGN region = CreateRectRgn(frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2);
  FrameRgn(dc, region, grey, 2, 2);
  SetROP2(dc, oldMix);
  DeleteObject(region);
  DeleteObject(grey);
  ReleaseDC(target, dc);
  return Item();
}

// DOTSADJUST(hCtl, hDot1, ..., hDot8): the eight 5 x 5 handles round the
// control, 1 top left clockwise to 8 left.
CZ_NATIVE_ENTERS_WINDOWS(DOTSADJUST) {
  HWND control = handle(f[1]);
  if (!IsWindow(control)) return Item();
  RECT rc{};
  GetWindowRect(control, &rc);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const POINT places[8] = {{-3, -2},       {w / 2 - 2, -2},    {w - 3, -2}, {w - 3, h / 2 - 2},
                           {w - 3, h - 3}, {w / 2 - 2, h - 3}, {-3, h - 3}, {-3, h / 2 - 2}};
  for (int i = 0; i < 8; ++i) {
    HWND dot = handle(f[i + 2]);
    if (!IsWindow(dot)) continue;
    POINT p = places[i];
    ClientToScreen(control, &p);
    ScreenToClient(GetParent(dot), &p);
    SetWindowPos(dot, HWND_TOP, p.x, p.y, 5, 5, SWP_NOACTIVATE);
    RedrawWindow(dot, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return Item();
}
