// TBitmap scrolling: the offsets nX (rows) and nY (columns) of an image
// larger than the control, moved by lines, pages, to the top or bottom, by
// keys and by the window's scroll bars, and the controls placed on the image
// moved by exactly what the image moved.  The offsets stay between minus
// what the image has beyond the client area and 0.
#include <windows.h>

#include <algorithm>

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

void moveRows(const Item& self, long by, bool reverse) {
  moveTo(self, offset(self, B::nX) + by, offset(self, B::nY), reverse);
}
void moveCols(const Item& self, long by, bool reverse) {
  moveTo(self, offset(self, B::nX), offset(self, B::nY) + by, reverse);
}

// The bar range of an extent: 0 to 0 when nothing is beyond the client area.
void setRange(const Item& self, bool vertical, long extra, int stepIndex) {
  long s = std::max(1L, step(self, stepIndex));
  tellBar(self, vertical, "SetRange"_m, 0, Item(std::int64_t(extra / s)));
}

}  // namespace

namespace cz::bitmap_control {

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

// ScrollUp(): the image moves up one step (the lower part comes into view).
Item TBitmap_ScrollUp(Frame& f) {
  tellBar(f.self(), true, "GoDown"_m);
  moveRows(f.self(), -step(f.self(), B::nVStep), false);
  return Item();
}

Item TBitmap_ScrollDown(Frame& f) {
  tellBar(f.self(), true, "GoUp"_m);
  moveRows(f.self(), step(f.self(), B::nVStep), true);
  return Item();
}

Item TBitmap_ScrollLeft(Frame& f) {
  tellBar(f.self(), false, "GoDown"_m);
  moveCols(f.self(), -step(f.self(), B::nHStep), true);
  return Item();
}

Item TBitmap_ScrollRight(Frame& f) {
  tellBar(f.self(), false, "GoUp"_m);
  moveCols(f.self(), step(f.self(), B::nHStep), true);
  return Item();
}

// A page is the client area's height or width.
Item TBitmap_PageUp(Frame& f) {
  const Item& self = f.self();
  moveRows(self, clientSize(self).height, false);
  tellBar(self, true, "SetPos"_m, barPosition(self, B::nX, B::nVStep));
  return Item();
}

Item TBitmap_PageDown(Frame& f) {
  const Item& self = f.self();
  moveRows(self, -clientSize(self).height, false);
  tellBar(self, true, "SetPos"_m, barPosition(self, B::nX, B::nVStep));
  return Item();
}

Item TBitmap_PageLeft(Frame& f) {
  const Item& self = f.self();
  moveCols(self, clientSize(self).width, false);
  tellBar(self, false, "SetPos"_m, barPosition(self, B::nY, B::nHStep));
  return Item();
}

Item TBitmap_PageRight(Frame& f) {
  const Item& self = f.self();
  moveCols(self, -clientSize(self).width, false);
  tellBar(self, false, "SetPos"_m, barPosition(self, B::nY, B::nHStep));
  return Item();
}

// VScroll(nWParam) and HScroll(nWParam): the bar's line, page, top and
// bottom codes; 0 for those, NIL for the others.
Item TBitmap_VScroll(Frame& f) {
  const Item& self = f.self();
  switch (f[1].nl() & 0xFFFF) {
    case SB_LINEUP: self.send("ScrollDown"_m); return 0;
    case SB_LINEDOWN: self.send("ScrollUp"_m); return 0;
    case SB_PAGEUP: self.send("PageUp"_m); return 0;
    case SB_PAGEDOWN: self.send("PageDown"_m); return 0;
    case SB_TOP:
      moveTo(self, 0, offset(self, B::nY), true);
      tellBar(self, true, "GoTop"_m);
      return 0;
    case SB_BOTTOM:
      moveTo(self, -extraRows(self), offset(self, B::nY), false);
      tellBar(self, true, "GoBottom"_m);
      return 0;
    default: return Item();
  }
}

Item TBitmap_HScroll(Frame& f) {
  const Item& self = f.self();
  switch (f[1].nl() & 0xFFFF) {
    case SB_LINEUP: self.send("ScrollRight"_m); return 0;
    case SB_LINEDOWN: self.send("ScrollLeft"_m); return 0;
    case SB_PAGEUP: self.send("PageLeft"_m); return 0;
    case SB_PAGEDOWN: self.send("PageRight"_m); return 0;
    case SB_TOP:
      moveTo(self, offset(self, B::nX), 0, true);
      tellBar(self, false, "GoTop"_m);
      return 0;
    case SB_BOTTOM:
      moveTo(self, offset(self, B::nX), -extraCols(self), false);
      tellBar(self, false, "GoBottom"_m);
      return 0;
    default: return Item();
  }
}

}  // namespace cz
