// Device-context mapping: the mapping mode, origins as points {nX, nY} and
// extents as sizes {cx, cy}.  A failed call answers {0, 0}.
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

Item pair(bool ok, long a, long b) {
  return ok ? Item::array({int(a), int(b)}) : Item::array({0, 0});
}

// What a Set...Ex call of the DC and two numbers leaves as the previous value.
template <class T>
Item previousOf(BOOL(WINAPI* set)(HDC, int, int, T*), const Frame& f) {
  T previous{};
  bool ok = set(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), &previous) != 0;
  if constexpr (std::is_same_v<T, SIZE>)
    return pair(ok, previous.cx, previous.cy);
  else
    return pair(ok, previous.x, previous.y);
}

}  // namespace

CZ_FUNCTION(SETMAPMODE) { return SetMapMode(handle<HDC>(f[1]), f[2].ni()); }

CZ_FUNCTION(GETMAPMODE) { return GetMapMode(handle<HDC>(f[1])); }

// SETWINDOWORG(hDC, nX, nY) -> the previous origin {nX, nY}
CZ_FUNCTION(SETWINDOWORG) { return previousOf<POINT>(SetWindowOrgEx, f); }

CZ_FUNCTION(SETVIEWORG) { return previousOf<POINT>(SetViewportOrgEx, f); }

// SETWINDOWEXT(hDC, nX, nY) -> the previous extents {cx, cy}
CZ_FUNCTION(SETWINDOWEXT) { return previousOf<SIZE>(SetWindowExtEx, f); }

CZ_FUNCTION(SETVIEWPORTEXT) { return previousOf<SIZE>(SetViewportExtEx, f); }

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
