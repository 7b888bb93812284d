// Device-context origins, as points {nX, nY}.
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// Writes x and y into the first two elements of aPoint.
void storePoint(const Item& aPoint, const POINT& p) {
  if (!aPoint.isArray()) return;
  if (aPoint.len() < 2) aPoint.resize(2);
  aPoint[1] = int(p.x);
  aPoint[2] = int(p.y);
}

}  // namespace

// SETWINDOWORG(hDC, nX, nY) -> the previous origin {nX, nY}
CZ_FUNCTION(SETWINDOWORG) {
  POINT previous{};
  SetWindowOrgEx(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), &previous);
  return Item::array({int(previous.x), int(previous.y)});
}

CZ_FUNCTION(GETWINDOWORG) {
  POINT p{};
  bool ok = GetWindowOrgEx(handle<HDC>(f[1]), &p) != 0;
  storePoint(f[2], p);
  return ok;
}

CZ_FUNCTION(GETVIEWPORTORG) {
  POINT p{};
  bool ok = GetViewportOrgEx(handle<HDC>(f[1]), &p) != 0;
  storePoint(f[2], p);
  return ok;
}
