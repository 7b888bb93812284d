// TControl in design mode: moving and resizing with the mouse on a grid, the
// eight handles round the focused control, the XOR frame during a drag; and
// the mouse methods that also carry the drag and drop of a control with a
// drag cursor.  SETGRIDSIZE and GETGRIDSIZE set and read the grid.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "corvane/cursor.h"
#include "corvane/messages.h"
#include "control_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using control::designing;
using control::hasFocus;

namespace {

// The module's state, one for the process.
struct Grid {
  long colStep = 8, rowStep = 8;
} grid;
struct Press {
  long row = 0, col = 0;
} press;  // where the current move or resize started
bool dragAndDrop = false;

long snapDown(long value, long step) {
  long q = value / step;
  if (value % step != 0 && value < 0) --q;
  return q * step;
}

// Mouse coordinates arrive as unsigned 16-bit values.
long signed16(const Item& v) {
  long n = v.nl() & 0xFFFF;
  return n >= 32768 ? n - 65536 : n;
}

Item& classData(const char* name) { return TControlClass().classData(name); }
Item& dots() { return classData("aDots"); }
Item& nPoint() { return classData("nPoint"); }

void storePoint(long row, long col) { nPoint() = call("NMAKELONG"_f, row, col); }
long pointRow() { return call("NLOWORD"_f, nPoint()).nl(); }
long pointCol() { return call("NHIWORD"_f, nPoint()).nl(); }

bool haveDots() { return dots().isArray() && dots().len() == 8; }

// The frame at the last snapped point: drawing it twice at the same place
// takes it away again.
void drawFrameAtPoint(const Item& self) {
  long row = pointRow(), col = pointCol();
  call("CTRLDRAWFOCUS"_f, self[W::hWnd], row - press.row, col - press.col, row, col,
       self[C::nMResize]);
}

// Starts a move or resize at (row, col) in the control's client coordinates.
void startCapture(const Item& self, long row, long col) {
  row = snapDown(row, grid.rowStep), col = snapDown(col, grid.colStep);
  storePoint(row, col);
  press = {row, col};
  call("CTRLDRAWFOCUS"_f, self[W::hWnd]);
  call("SETCAPTURE"_f, self[W::hWnd]);
  self[C::lCaptured] = true;
}

void showCursorOf(const Item& holder, int cursorIndex) {
  const Item& cursor = holder[cursorIndex];
  if (cursor.isObject()) call("WSETCURSOR"_f, cursor.send("hCursor"_m));
}

// Handle n's click block: MResize on the focused control of parent.
Item handleClickBlock(const Item& parent, int n, const Item& dot, bool hideFirst) {
  return block(
      with(parent, Item(n), dot, Item(hideFirst)),
      [](Item& parent, Item& n, Item& dot, Item& hideFirst, const Item& nRow, const Item& nCol) {
        const Item& focused = parent[W::oCtlFocus];
        if (!focused.isObject()) return Item();
        if (hideFirst.log()) focused.send("HideDots"_m);
        return focused.send("MResize"_m, n, nRow, nCol, dot);
      });
}

// The window under a screen point, when it belongs to this process.
Item ownWindowAt(const Item& screenPoint) {
  Item hWnd = call("WINDOWFROMPOINT"_f, screenPoint[2], screenPoint[1]);
  DWORD process = 0;
  GetWindowThreadProcessId(reinterpret_cast<HWND>(std::uintptr_t(hWnd.nl() & 0xFFFFFFFF)),
                           &process);
  return hasHandle(hWnd) && process == GetCurrentProcessId() ? hWnd : Item();
}

Item screenPointOf(const Item& self, long row, long col) {
  Item p = Item::array({Item(row), Item(col)});
  call("CLIENTTOSCREEN"_f, self[W::hWnd], p);
  return p;
}

// The resize that handle `grip` asks for, to (r, c) in the parent's client
// coordinates.  An edge dragged past the opposite one stops one grid step
// short of it.
void applyResize(const Item& self, int grip, long r, long c) {
  long top = self.send("nTop"_m).nl(), left = self.send("nLeft"_m).nl();
  long width = self.send("nWidth"_m).nl(), height = self.send("nHeight"_m).nl();
  long bottom = top + height, right = left + width;
  bool movesTop = grip == 1 || grip == 2 || grip == 3;
  bool movesBottom = grip == 5 || grip == 6 || grip == 7;
  bool movesLeft = grip == 1 || grip == 7 || grip == 8;
  bool movesRight = grip == 3 || grip == 4 || grip == 5;
  if (movesTop) top = std::min(r, bottom - grid.rowStep), height = bottom - top;
  if (movesBottom) height = std::max(r - top, grid.rowStep);
  if (movesLeft) left = std::min(c, right - grid.colStep), width = right - left;
  if (movesRight) width = std::max(c - left, grid.colStep);
  if (grip == 4 || grip == 5 || grip == 6)
    self.send("SetSize"_m, width, height, true);
  else
    self.send("Move"_m, top, left, width, height, true);
}

// The release of a captured move or resize.
void finishCapture(const Item& self) {
  call("RELEASECAPTURE"_f);
  self[C::lCaptured] = false;
  drawFrameAtPoint(self);
  int grip = self[C::nMResize].ni();
  long row = pointRow(), col = pointCol();
  if (grip == 0) {
    self.send("Move"_m, self.send("nTop"_m) + Item(row - press.row),
              self.send("nLeft"_m) + Item(col - press.col), self.send("nWidth"_m),
              self.send("nHeight"_m), true);
  } else {
    Item p = screenPointOf(self, row, col);
    call("SCREENTOCLIENT"_f, call("GETPARENT"_f, self[W::hWnd]), p);
    applyResize(self, grip, snapDown(p[1].nl(), grid.rowStep), snapDown(p[2].nl(), grid.colStep));
    nPoint() = Item();
  }
  if (self.send("nAlign"_m).num() != 0) self[W::oWnd].send("ReSize"_m);
  if (haveDots()) self.send("ShowDots"_m);
  self[C::nMResize] = 0;
}

}  // namespace

namespace cz {

Item TControl_LButtonDown(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2];
  const Item& parent = self[W::oWnd];
  if (parent.isObject()) parent[W::nLastKey] = 1002;
  self[C::lMouseDown] = true;
  self[C::nLastRow] = nRow;
  self[C::nLastCol] = nCol;
  if (!designing(self))
    return sendAncestor(TWindowClass(), self, "LButtonDown"_m, nRow, nCol, f[3]);
  self.send("HideDots"_m);
  call("CURSORCATCH"_f);
  if (!self[C::lCaptured].log()) startCapture(self, signed16(nRow), signed16(nCol));
  return 0;
}

Item TControl_MouseMove(Frame& f) {
  const Item& self = f.self();
  long row = signed16(f[1]), col = signed16(f[2]);
  const Item& nKeyFlags = f[3];
  Item nRow = row, nCol = col;
  if (designing(self) && self[C::lCaptured].log()) {
    if (self[C::nMResize].num() == 0) call("CURSORCATCH"_f);
    if (std::labs(row - pointRow()) >= grid.rowStep ||
        std::labs(col - pointCol()) >= grid.colStep) {
      drawFrameAtPoint(self);
      storePoint(snapDown(row, grid.rowStep), snapDown(col, grid.colStep));
      drawFrameAtPoint(self);
    }
    return 0;
  }
  if (designing(self)) {
    showCursorOf(self, W::oCursor);
    return sendAncestor(TWindowClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
  }
  const Item& dragCursor = self[W::oDragCursor];
  bool farEnough =
      std::labs(row - self[C::nLastRow].nl()) > 5 || std::labs(col - self[C::nLastCol].nl()) > 5;
  if (self[C::lMouseDown].log() && farEnough && dragCursor.isObject()) {
    if (!dragAndDrop) {
      self.send("DragBegin"_m, nRow, nCol, nKeyFlags);
      showCursorOf(self, W::oDragCursor);
      return 0;
    }
    if (self[W::bMMoved].isBlock()) self[W::bMMoved].eval(nRow, nCol, nKeyFlags, true);
    Item screen = screenPointOf(self, row, col);
    Item hOver = call("WINDOWFROMPOINT"_f, screen[2], screen[1]);
    Item over = call("OWNDFROMHWND"_f, hOver);
    if (sameHandle(hOver, self[W::hWnd]) || (over.isObject() && isSet(over[W::bDropOver])))
      showCursorOf(self, W::oDragCursor);
    else
      call("CURSORNO"_f);
    return 0;
  }
  return sendAncestor(TWindowClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
}

Item TControl_LButtonUp(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  self[C::lMouseDown] = false;
  if (dragAndDrop) {
    dragAndDrop = false;
    call("RELEASECAPTURE"_f);
    long row = signed16(nRow), col = signed16(nCol);
    Item target = ownWindowAt(screenPointOf(self, row, col));
    if (isSet(target))
      call("SENDMESSAGE"_f, target, UM_DROPOVER, nKeyFlags, call("NMAKELONG"_f, row, col));
    return Item();
  }
  if (!designing(self))
    return sendAncestor(TWindowClass(), self, "LButtonUp"_m, nRow, nCol, nKeyFlags);
  if (self[C::lCaptured].log()) finishCapture(self);
  if (!hasFocus(self)) call("SETFOCUS"_f, self[W::hWnd]);
  return 0;
}

Item TControl_LDblClick(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  if (!designing(self))
    return sendAncestor(TWindowClass(), self, "LDblClick"_m, nRow, nCol, nKeyFlags);
  if (self[W::bLDblClick].isBlock()) self[W::bLDblClick].eval(nRow, nCol, nKeyFlags);
  return self.send("LButtonUp"_m, nRow, nCol, nKeyFlags);
}

Item TControl_Move(Frame& f) {
  const Item& self = f.self();
  sendAncestor(TWindowClass(), self, "Move"_m, f[1], f[2], f[3], f[4], f[5]);
  if (designing(self) && haveDots() && hasFocus(self)) self.send("ShowDots"_m);
  return Item();
}

Item TControl_DragBegin(Frame& f) {
  const Item& self = f.self();
  if (!dragAndDrop) {
    dragAndDrop = true;
    call("SETCAPTURE"_f, self[W::hWnd]);
  }
  evalIfSet(self[C::bDragBegin], f[1], f[2], f[3], self);
  return Item();
}

// CheckDots(): a design control snapped to the grid, and the handles made
// once for the process.
Item TControl_CheckDots(Frame& f) {
  const Item& self = f.self();
  if (!designing(self)) return Item();
  long top = self.send("nTop"_m).nl(), left = self.send("nLeft"_m).nl();
  long width = self.send("nWidth"_m).nl(), height = self.send("nHeight"_m).nl();
  // A control smaller than a step keeps one step, so that it stays in sight.
  self.send("Move"_m, snapDown(top, grid.rowStep), snapDown(left, grid.colStep),
            std::max(snapDown(width, grid.colStep), grid.colStep),
            std::max(snapDown(height, grid.rowStep), grid.rowStep));
  const Item& parent = self[W::oWnd];
  if (!parent.isObject() || (haveDots() && hasHandle(dots()[1][W::hWnd]))) return Item();
  Item nwse = TCursor::New({.cPredef = "SIZENWSE"}), nesw = TCursor::New({.cPredef = "SIZENESW"});
  Item ns = TCursor::New({.cPredef = "SIZENS"}), we = TCursor::New({.cPredef = "SIZEWE"});
  const Item cursors[8] = {nwse, ns, nesw, we, nwse, ns, nesw, we};
  // The handles are windows of the library's own: the default parent stays
  // the window it was.
  Item defaultParent = call("GETWNDDEFAULT"_f);
  Item handles = Item::array();
  for (int n = 1; n <= 8; ++n) {
    Item dot = TWindow::New({.nTop = 0,
                             .nLeft = 0,
                             .nBottom = 2,
                             .nRight = 2,
                             .nStyle = std::int64_t(WS_CHILD | WS_CLIPSIBLINGS),
                             .oWnd = parent,
                             .nClrFore = "N/N",
                             .oCursor = cursors[n - 1],
                             .lPixel = true});
    dot.send("Hide"_m);
    dot[W::bLClicked] = handleClickBlock(parent, n, dot, true);
    handles.push(dot);
  }
  dots() = handles;
  call("SETWNDDEFAULT"_f, defaultParent);
  return Item();
}

// ShowDots(): the handles round this control, moved to its parent first
// when another window holds them.
Item TControl_ShowDots(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  if (!haveDots() || !parent.isObject()) return Item();
  const Item& handles = dots();
  if (!handles[1][W::oWnd].sameAs(parent)) {
    for (std::size_t n = 1; n <= 8; ++n) {
      const Item& dot = handles[n];
      dot.send("Hide"_m);
      dot[W::bLClicked] = handleClickBlock(parent, int(n), dot, false);
      dot[W::oWnd] = parent;
      call("SETPARENT"_f, dot[W::hWnd], parent[W::hWnd]);
    }
  }
  call("DOTSADJUST"_f, self[W::hWnd], handles[1][W::hWnd], handles[2][W::hWnd], handles[3][W::hWnd],
       handles[4][W::hWnd], handles[5][W::hWnd], handles[6][W::hWnd], handles[7][W::hWnd],
       handles[8][W::hWnd]);
  for (std::size_t n = 1; n <= 8; ++n) handles[n].send("Show"_m);
  return Item();
}

Item TControl_HideDots(Frame&) {
  if (!haveDots()) return Item();
  for (std::size_t n = 1; n <= 8; ++n) dots()[n].send("Hide"_m);
  call("SYSREFRESH"_f);
  return Item();
}

// MResize(nGrip, nRow, nCol, oDot): a resize from handle nGrip, pressed at
// (nRow, nCol) in the handle.
Item TControl_MResize(Frame& f) {
  const Item& self = f.self();
  const Item& dot = f[4];
  Item p = Item::array({f[2] + dot.send("nHeight"_m), f[3] + dot.send("nWidth"_m)});
  showCursorOf(dot, W::oCursor);
  call("CLIENTTOSCREEN"_f, dot[W::hWnd], p);
  call("SCREENTOCLIENT"_f, self[W::hWnd], p);
  long row = snapDown(p[1].nl(), grid.rowStep), col = snapDown(p[2].nl(), grid.colStep);
  self[C::nLastRow] = row;
  self[C::nLastCol] = col;
  self[C::nMResize] = f[1];
  startCapture(self, row, col);
  return Item();
}

Item TControl_Inspect(Frame& f) {
  if (!same(f[1], "nAlign")) return Item();
  return Item::array({"None", "Top", "Left", "Bottom", "Right", "Client"});
}

}  // namespace cz

// SETGRIDSIZE(nColStep, nRowStep): a step that is not a positive number
// leaves that step as it was.
CZ_FUNCTION(SETGRIDSIZE) {
  if (f[1].isNumeric() && f[1].nl() > 0) grid.colStep = f[1].nl();
  if (f[2].isNumeric() && f[2].nl() > 0) grid.rowStep = f[2].nl();
  return Item();
}

CZ_FUNCTION(GETGRIDSIZE) { return Item::array({Item(grid.colStep), Item(grid.rowStep)}); }
