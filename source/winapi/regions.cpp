// Region natives: the elliptic regions are reported to the resource tracker
// with "REGION"; rounded-rectangle regions are not.
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

Item trackedRegion(HRGN h) {
  trackResource(h, "REGION");
  return handleItem(h);
}

}  // namespace

// CREATEROUNDRECTRGN(aRect, nWidth, nHeight): from (nLeft, nTop) to
// (nRight - nLeft, nBottom - nTop + 1).
CZ_FUNCTION(CREATEROUNDRECTRGN) {
  RECT r = rectOf(f[1]);
  return handleItem(
      CreateRoundRectRgn(r.left, r.top, r.right - r.left, r.bottom - r.top + 1, f[2].ni(), f[3].ni()));
}

CZ_FUNCTION(CREATEELLIPTICRGNINDIRECT) {
  RECT r = rectOf(f[1]);
  return trackedRegion(CreateEllipticRgnIndirect(&r));
}

CZ_FUNCTION(CREATEELLIPTICRGN) {
  return trackedRegion(CreateEllipticRgn(f[1].ni(), f[2].ni(), f[3].ni(), f[4].ni()));
}

// Windows owns the region once it takes it, so the tracker no longer lists it.
CZ_FUNCTION(SETWINDOWRGN) {
  HRGN hRgn = handle<HRGN>(f[2]);
  int taken = SetWindowRgn(handle(f[1]), hRgn, TRUE);
  if (taken && hRgn) untrackResource(hRgn);
  return taken;
}
