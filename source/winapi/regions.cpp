// Region natives: the elliptic regions are reported to the resource tracker
// with "REGION"; rounded-rectangle regions are not.
#include <cstdlib>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

Item trackedRegion(HRGN h) {
  trackResource(h, "REGION");
  return handleItem(h);
}

// Rounded and elliptic regions are built a row at a time: one taller or
// wider than any screen (Wine takes minutes over 26 million rows) is made
// as no region.
bool drawableSize(const RECT& r) {
  constexpr long kMaxSide = 65535;
  return std::labs(long(r.right) - r.left) <= kMaxSide &&
         std::labs(long(r.bottom) - r.top) <= kMaxSide;
}

}  // namespace

// CREATEROUNDRECTRGN(aRect, nWidth, nHeight): from (nLeft, nTop) to
// (nRight - nLeft, nBottom - nTop + 1).
CZ_FUNCTION(CREATEROUNDRECTRGN) {
  RECT r = rectOf(f[1]);
  if (!drawableSize({0, 0, r.right - r.left, r.bottom - r.top})) return handleItem(nullptr);
  return handleItem(CreateRoundRectRgn(r.left, r.top, r.right - r.left, r.bottom - r.top + 1,
                                       f[2].ni(), f[3].ni()));
}

CZ_FUNCTION(CREATEELLIPTICRGNINDIRECT) {
  RECT r = rectOf(f[1]);
  return trackedRegion(drawableSize(r) ? CreateEllipticRgnIndirect(&r) : nullptr);
}

CZ_FUNCTION(CREATEELLIPTICRGN) {
  RECT r{f[1].ni(), f[2].ni(), f[3].ni(), f[4].ni()};
  return trackedRegion(drawableSize(r) ? CreateEllipticRgnIndirect(&r) : nullptr);
}

// Windows owns the region once it takes it, so the tracker no longer lists it.
CZ_FUNCTION(SETWINDOWRGN) {
  HRGN hRgn = handle<HRGN>(f[2]);
  int taken = SetWindowRgn(handle(f[1]), hRgn, TRUE);
  if (taken && hRgn) untrackResource(hRgn);
  return taken;
}
