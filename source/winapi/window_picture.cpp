// Pictures of a window: its client area stretched onto a device context,
// a bitmap of the whole window, and PrintWindow.
#include "window_picture.h"

#include <cmath>
#include <utility>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// A stretched picture's largest side: beyond it a scale is taken for a
// mistake and nothing is drawn.
constexpr double kMostPixels = 1 << 20;

// A memory device context holding a new bitmap compatible with `like`, of
// width x height; the bitmap stays when the context goes unless kept.
class MemoryPicture {
 public:
  MemoryPicture(HDC like, int width, int height)
      : dc_(CreateCompatibleDC(like)), bitmap_(CreateCompatibleBitmap(like, width, height)) {
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryPicture() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  MemoryPicture(const MemoryPicture&) = delete;
  MemoryPicture& operator=(const MemoryPicture&) = delete;

  bool ok() const { return old_ != nullptr; }
  HDC dc() const { return dc_; }
  // The bitmap, out of the context, for the caller to delete.
  HBITMAP release() {
    SelectObject(dc_, old_);
    old_ = nullptr;
    return std::exchange(bitmap_, nullptr);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

namespace cz {

bool CallPrintWindow(HWND hWnd, HDC hDC, UINT flags) {
  HMODULE user32 = LoadLibraryA("user32.dll");
  if (!user32) return false;
  using PrintWindowFn = BOOL(WINAPI*)(HWND, HDC, UINT);
  auto print = reinterpret_cast<PrintWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "PrintWindow")));
  bool printed = print && print(hWnd, hDC, flags);
  FreeLibrary(user32);
  return printed;
}

}  // namespace cz

// WNDPRINT(hWnd, hDC, nX, nY, nScale): the client area, nScale times its
// size (1 when 0 or missing), at (nX, nY) of hDC.
CZ_FUNCTION(WNDPRINT) {
  HWND hWnd = handle(f[1]);
  HDC target = handle<HDC>(f[2]);
  if (!IsWindow(hWnd) || !target) return Item();
  double scale = f[5].num() == 0 ? 1 : f[5].num();
  RECT rc{};
  GetClientRect(hWnd, &rc);
  int width = rc.right, height = rc.bottom;
  double scaledWidth = width * scale, scaledHeight = height * scale;
  if (width <= 0 || height <= 0 || !(std::fabs(scaledWidth) <= kMostPixels) ||
      !(std::fabs(scaledHeight) <= kMostPixels))
    return Item();
  HDC windowDC = GetDC(hWnd);
  if (!windowDC) return Item();
  {
    MemoryPicture picture(windowDC, width, height);
    if (picture.ok()) {
      BitBlt(picture.dc(), 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
      StretchBlt(target, int(f[3].nl()), int(f[4].nl()), int(std::lround(scaledWidth)),
                 int(std::lround(scaledHeight)), picture.dc(), 0, 0, width, height, SRCCOPY);
    }
  }
  ReleaseDC(hWnd, windowDC);
  return Item();
}

// WNDBITMAP(hWnd) -> hBitmap of the whole window, frame and caption
// included; the caller deletes it.  0 for no window.
CZ_FUNCTION(WNDBITMAP) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return 0;
  RECT rc{};
  GetWindowRect(hWnd, &rc);
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  if (width <= 0 || height <= 0) return 0;
  HDC windowDC = GetWindowDC(hWnd);
  if (!windowDC) return 0;
  HBITMAP bitmap = nullptr;
  {
    MemoryPicture picture(windowDC, width, height);
    if (picture.ok()) {
      BitBlt(picture.dc(), 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
      bitmap = picture.release();
    }
  }
  ReleaseDC(hWnd, windowDC);
  return handleItem(bitmap);
}

// PRINTWINDOW(hWnd, hDC, nFlags) -> lPrinted
CZ_NATIVE_ENTERS_WINDOWS(PRINTWINDOW) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  if (!IsWindow(hWnd) || !hDC) return false;
  return CallPrintWindow(hWnd, hDC, UINT(f[3].nl()));
}
