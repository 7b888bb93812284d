// 32-bit work images (work_images.h).
#include "work_images.h"

namespace cz::win {

HBITMAP Dib32(int width, int height, std::uint32_t*& bits) {
  bits = nullptr;
  // Sides are checked before any GDI call, so a bitmap of 0 columns or 65536 rows gives null with
  // bits already cleared.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* p = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
  // The pixels belong to the bitmap: bits is valid only until the caller deletes the handle.
  bits = h ? static_cast<std::uint32_t*>(p) : nullptr;
  return h;
}

namespace {

// Copies width x height from (x, y) of a DC into a new work image.
HBITMAP copyInto(HDC from, int x, int y, int width, int height, std::uint32_t*& bits) {
  HBITMAP work = Dib32(width, height, bits);
  if (!work) return nullptr;
  HDC to = CreateCompatibleDC(from);
  HGDIOBJ old = SelectObject(to, work);
  BitBlt(to, 0, 0, width, height, from, x, y, SRCCOPY);
  // GDI may still hold the BitBlt in its batch. The caller reads bits directly, so the flush has
  // to come before the return.
  GdiFlush();
  SelectObject(to, old);
  DeleteDC(to);
  return work;
}

}  // namespace

HBITMAP WorkImageOf(HBITMAP hBmp, const BITMAP& bm, std::uint32_t*& bits) {
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(from, hBmp);
  // Null from copyInto still runs the cleanup below.
  HBITMAP work = copyInto(from, 0, 0, bm.bmWidth, bm.bmHeight, bits);
  SelectObject(from, old);
  DeleteDC(from);
  ReleaseDC(nullptr, screen);
  return work;
}

HBITMAP WorkImageOfDC(HDC hDC, int x, int y, int width, int height, std::uint32_t*& bits) {
  // A null hDC leaves bits as the caller had it.
  return hDC ? copyInto(hDC, x, y, width, height, bits) : nullptr;
}

void DrawWorkImage(HDC hDC, int x, int y, HBITMAP image, int width, int height) {
  HDC from = CreateCompatibleDC(hDC);
  HGDIOBJ old = SelectObject(from, image);
  BitBlt(hDC, x, y, width, height, from, 0, 0, SRCCOPY);
  // The image is deselected before its DC goes, leaving it free to be selected elsewhere or
  // deleted.
  SelectObject(from, old);
  DeleteDC(from);
}

}  // namespace cz::win
