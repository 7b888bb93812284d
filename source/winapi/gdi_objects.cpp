// The GDI object bridge: deleting and selecting objects, stock objects,
// device contexts, device capabilities and double-buffered painting; and
// the native side of the resource tracker.
#include "gdi.h"

namespace cz::win {

void trackResource(HGDIOBJ h, const char* type) {
  callByName("CZADDRESOURCE",
             std::vector<Item>{Item(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(h))),
                               Item(type)});
}

void untrackResource(HGDIOBJ h) {
  callByName(
      "CZDELRESOURCE",
      std::vector<Item>{Item(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(h)))});
}

}  // namespace cz::win

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(DELETEOBJECT) {
  HGDIOBJ h = handle<HGDIOBJ>(f[1]);
  if (!h) return false;
  untrackResource(h);
  if (!GetObjectType(h)) return false;
  return DeleteObject(h) != 0;
}

CZ_FUNCTION(SELECTOBJECT) {
  return handleItem(SelectObject(handle<HDC>(f[1]), handle<HGDIOBJ>(f[2])));
}

CZ_FUNCTION(GETSTOCKOBJECT) { return handleItem(GetStockObject(f[1].ni())); }

CZ_FUNCTION(GETDC) { return handleItem(GetDC(handle(f[1]))); }

CZ_FUNCTION(RELEASEDC) { return ReleaseDC(handle(f[1]), handle<HDC>(f[2])) != 0; }

CZ_FUNCTION(GETDEVICECAPS) { return GetDeviceCaps(handle<HDC>(f[1]), f[2].ni()); }

// {hWnd, hDC, hMemDC, hBitmap, hOldBitmap}: a memory DC with a bitmap of
// the client area's size; its pixels are the caller's to paint.
CZ_FUNCTION(CZDISPBEGIN) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  RECT rc{};
  GetClientRect(hWnd, &rc);
  HDC hMemDC = CreateCompatibleDC(hDC);
  HBITMAP hBitmap = CreateCompatibleBitmap(hDC, rc.right - rc.left, rc.bottom - rc.top);
  HGDIOBJ hOld = SelectObject(hMemDC, hBitmap);
  return Item::array({handleItem(hWnd), handleItem(hDC), handleItem(hMemDC), handleItem(hBitmap),
                      handleItem(hOld)});
}

// Copies the memory bitmap to the window's DC and frees it; answers that DC.
CZ_FUNCTION(CZDISPEND) {
  const Item& disp = f[1];
  HDC hDC = handle<HDC>(element(disp, 2));
  HDC hMemDC = handle<HDC>(element(disp, 3));
  RECT rc{};
  GetClientRect(handle(element(disp, 1)), &rc);
  BitBlt(hDC, 0, 0, rc.right - rc.left, rc.bottom - rc.top, hMemDC, 0, 0, SRCCOPY);
  SelectObject(hMemDC, handle<HGDIOBJ>(element(disp, 5)));
  DeleteObject(handle<HGDIOBJ>(element(disp, 4)));
  DeleteDC(hMemDC);
  return element(disp, 2);
}
