// TBitmap scrolling: the offsets nX (rows) and nY (columns) of an image
// larger than the control, moved by lines, pages, to the top or bottom, by
// keys and by the window's scroll bars, and the controls placed on the image
// moved by exactly what the image moved.  The offsets stay between minus
// what the image has beyond the client area and 0.
#include <windows.h>

#include <algorithm>
#include <array>

#include "bitmap_shared.h"
#include "corvane/symbol.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using B = TBitmapData;

namespace {

using namespace cz::bitmap_control;

Item scrollBar(const Item& self, bool vertical) {
  const Item& bar = self[vertical ? W::oVScroll : W::oHScroll];
  return bar.isObject() ? bar : Item();
}

template <class... A>
void tellBar(const Item& self, bool vertical, Site msg, A&&... args) {
  Item bar = scrollBar(self, vertical);
  if (isSet(bar)) bar.send(msg, std::forward<A>(args)...);
}

struct ClientSize {
  long width, height;
};
ClientSize clientSize(const Item& self) {
  Item rect = call("GETCLIENTRECT"_f, self[W::hWnd]);
  return {rect[4].nl() - rect[2].nl(), rect[3].nl() - rect[1].nl()};
}

// How far the image reaches past the client area: nothing when stretched.
long extraRows(const Item& self) {
  if (self[B::lStretch].log()) return 0;
  return std::max(0L, imageHeight(self) - clientSize(self).height);
}
long extraCols(const Item& self) {
  if (self[B::lStretch].log()) return 0;
  return std::max(0L, imageWidth(self) - clientSize(self).width);
}

long step(const Item& self, int index) { return orDefault(self[index], 1).nl(); }

// The bar position of an offset, in steps.
long barPosition(const Item& self, int offset, int stepIndex) {
  long s = std::max(1L, step(self, stepIndex));
  return -self[offset].nl() / s;
}

// Moves the image to the offsets, kept in range; a move repaints and takes
// the controls on the image with it.
void moveTo(const Item& self, long row, long col, bool reverse) {
  self[B::nOldX] = orDefault(self[B::nX], 0);
  self[B::nOldY] = orDefault(self[B::nY], 0);
  self[B::nX] = std::clamp(row, -extraRows(self), 0L);
  self[B::nY] = std::clamp(col, -extraCols(self), 0L);
  if (self[B::nX].nl() != self[B::nOldX].nl() || self[B::nY].nl() != self[B::nOldY].nl())
    self.send("Refresh"_m, false);
  self.send("AdjControls"_m, reverse);
}

long offset(const Item& self, int index) { return orDefault(self[index], 0).nl(); }

// The bar range of an extent: 0 to 0 when nothing is beyond the client area.
void setRange(const Item& self, bool vertical, long extra, int stepIndex) {
  long s = std::max(1L, step(self, stepIndex));
  tellBar(self, vertical, "SetRange"_m, 0, Item(std::int64_t(extra / s)));
}

// One way of scrolling: the bar, the offset it moves and its step.
struct Axis {
  bool vertical;
  int offset, step;
};
constexpr Axis kRows{true, B::nX, B::nVStep}, kCols{false, B::nY, B::nHStep};

long extraOf(const Item& self, const Axis& axis) {
  return axis.vertical ? extraRows(self) : extraCols(self);
}

void moveAlong(const Item& self, const Axis& axis, long to, bool reverse) {
  if (axis.vertical)
    moveTo(self, to, offset(self, B::nY), reverse);
  else
    moveTo(self, offset(self, B::nX), to, reverse);
}

// One step towards the image's start (+1) or end (-1).
Item lineMove(const Item& self, const Axis& axis, int direction) {
  tellBar(self, axis.vertical, direction < 0 ? "GoDown"_m : "GoUp"_m);
  moveAlong(self, axis, offset(self, axis.offset) + direction * step(self, axis.step),
            direction > 0 || !axis.vertical);
  return Item();
}

Item pageMove(const Item& self, const Axis& axis, int direction) {
  ClientSize client = clientSize(self);
  long page = axis.vertical ? client.height : client.width;
  moveAlong(self, axis, offset(self, axis.offset) + direction * page, false);
  tellBar(self, axis.vertical, "SetPos"_m, barPosition(self, axis.offset, axis.step));
  return Item();
}

// A scroll bar's code: line and page moves by the methods given (back and
// forward lines, back and forward pages), the start and the end directly.
Item barCode(const Item& self, const Axis& axis, long code, std::array<Site, 4> moves) {
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN: self.send(moves[std::size_t(code)]); return 0;
    case SB_TOP:
    case SB_BOTTOM: {
      bool top = code == SB_TOP;
      moveAlong(self, axis, top ? 0 : -extraOf(self, axis), top);
      tellBar(self, axis.vertical, top ? "GoTop"_m : "GoBottom"_m);
      return 0;
    }
    default: return Item();
  }
}

}  // namespace

namespace cz::bitmap_control {

void scrollToOrigin(const Item& self) { moveTo(self, 0, 0, true); }

Item windowScrollBar(const Item& self, bool vertical) {
  const Symbol* cls = findSymbol("TSCROLLBAR");
  if (!cls || !cls->fn) return Item();
  Item none;
  return callByName("TSCROLLBAR", {})
      .send("WinNew"_m, none, none, none, vertical, self, none, none, none, none, none, none, none,
            none, false, none, none);
}

}  // namespace cz::bitmap_control

namespace cz {

// ScrollAdjust(): the bars' ranges for the image and the client area, and
// the offsets brought back into range.
Item TBitmap_ScrollAdjust(Frame& f) {
  const Item& self = f.self();
  if (!self[B::lScroll].log() || !hasHandle(self[B::hBitmap])) return Item();
  moveTo(self, offset(self, B::nX), offset(self, B::nY), false);
  setRange(self, true, extraRows(self), B::nVStep);
  setRange(self, false, extraCols(self), B::nHStep);
  tellBar(self, true, "SetPos"_m, barPosition(self, B::nX, B::nVStep));
  tellBar(self, false, "SetPos"_m, barPosition(self, B::nY, B::nHStep));
  return Item();
}

// AdjControls([lReverse]): the controls on the image moved by what the image
// moved since the last adjustment, first to last or last to first.
Item TBitmap_AdjControls(Frame& f) {
  const Item& self = f.self();
  long rows = offset(self, B::nX) - orDefault(self[B::nOldX], 0).nl();
  long cols = offset(self, B::nY) - orDefault(self[B::nOldY], 0).nl();
  self[B::nOldX] = offset(self, B::nX);
  self[B::nOldY] = offset(self, B::nY);
  const Item& controls = self[W::aControls];
  if ((rows == 0 && cols == 0) || !controls.isArray()) return Item();
  std::size_t n = controls.len();
  for (std::size_t i = 1; i <= n; ++i) {
    Item child = controls[f[1].log() ? n + 1 - i : i];
    if (!child.isObject() || !hasHandle(child[W::hWnd])) continue;
    if (rows) child.send("_nTop"_m, child.send("nTop"_m) + Item(std::int64_t(rows)));
    if (cols) child.send("_nLeft"_m, child.send("nLeft"_m) + Item(std::int64_t(cols)));
  }
  return Item();
}

Item TBitmap_KeyDown(Frame& f) {
  const Item& self = f.self();
  if (self[B::lScroll].log()) {
    switch (f[1].nl()) {
      case VK_UP: self.send("ScrollDown"_m); return 0;
      case VK_DOWN: self.send("ScrollUp"_m); return 0;
      case VK_PRIOR: self.send("PageUp"_m); return 0;
      case VK_NEXT: self.send("PageDown"_m); return 0;
    }
  }
  return sendSuper(TBitmapClass(), self, "KeyDown"_m, f[1], f[2]);
}

// ScrollUp() and ScrollLeft(): the image moves up or left one step (its
// lower or right part comes into view); ScrollDown and ScrollRight back.
Item TBitmap_ScrollUp(Frame& f) { return lineMove(f.self(), kRows, -1); }
Item TBitmap_ScrollDown(Frame& f) { return lineMove(f.self(), kRows, 1); }
Item TBitmap_ScrollLeft(Frame& f) { return lineMove(f.self(), kCols, -1); }
Item TBitmap_ScrollRight(Frame& f) { return lineMove(f.self(), kCols, 1); }

// A page is the client area's height or width.
Item TBitmap_PageUp(Frame& f) { return pageMove(f.self(), kRows, 1); }
Item TBitmap_PageDown(Frame& f) { return pageMove(f.self(), kRows, -1); }
Item TBitmap_PageLeft(Frame& f) { return pageMove(f.self(), kCols, 1); }
Item TBitmap_PageRight(Frame& f) { return pageMove(f.self(), kCols, -1); }

// VScroll(nWParam) and HScroll(nWParam): the bar's line, page, top and
// bottom codes; 0 for those, NIL for the others.
Item TBitmap_VScroll(Frame& f) {
  return barCode(f.self(), kRows, f[1].nl() & 0xFFFF,
                 {"ScrollDown"_m, "ScrollUp"_m, "PageUp"_m, "PageDown"_m});
}

Item TBitmap_HScroll(Frame& f) {
  return barCode(f.self(), kCols, f[1].nl() & 0xFFFF,
                 {"ScrollRight"_m, "ScrollLeft"_m, "PageLeft"_m, "PageRight"_m});
}

}  // namespace cz
