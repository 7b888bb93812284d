// Pixel copies between device contexts: BitBlt, DIB bits set into a DC,
// double-buffered painting and saved areas of a window.
#include <cstdint>
#include <cstdlib>

#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

// Whether the BITMAPINFO and the pixel rows that SetDIBitsToDevice would read
// for `lines` scan lines are memory that may be read.
bool readableDib(const BITMAPINFO* info, const void* bits, DWORD lines, UINT colourUse) {
  if (!accessibleMemory(info, sizeof(DWORD))) return false;
  DWORD headerSize = info->bmiHeader.biSize;
  if (headerSize != sizeof(BITMAPCOREHEADER) &&
      (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > sizeof(BITMAPV5HEADER)))
    return false;
  if (!accessibleMemory(info, headerSize)) return false;
  long width, bitCount;
  DWORD compression = BI_RGB, used = 0, imageSize = 0;
  if (headerSize == sizeof(BITMAPCOREHEADER)) {
    const auto& core = reinterpret_cast<const BITMAPCOREINFO*>(info)->bmciHeader;
    width = core.bcWidth;
    bitCount = core.bcBitCount;
  } else {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    width = std::labs(h.biWidth);
    bitCount = h.biBitCount;
    compression = h.biCompression;
    used = h.biClrUsed;
    imageSize = h.biSizeImage;
  }
  if (bitCount > 32 || width > 0x7FFF || lines > 0x7FFF || used > 256) return false;
  std::size_t entries = bitCount <= 8 ? (used ? used : 1u << bitCount) : used;
  std::size_t entrySize = colourUse == DIB_PAL_COLORS              ? sizeof(WORD)
                          : headerSize == sizeof(BITMAPCOREHEADER) ? sizeof(RGBTRIPLE)
                                                                   : sizeof(RGBQUAD);
  std::size_t masks =
      headerSize == sizeof(BITMAPINFOHEADER) && compression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
  if (!accessibleMemory(info, headerSize + masks + entries * entrySize)) return false;
  std::uint64_t stride = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
  std::uint64_t rows =
      compression == BI_RGB || compression == BI_BITFIELDS ? stride * lines : imageSize;
  return rows == 0 || (rows <= 0x7FFFFFFF && accessibleMemory(bits, std::size_t(rows)));
}

// A memory DC compatible with hDC holding a new compatible bitmap of the
// size given: {hMemDC, hBitmap, hOldBitmap}.
struct MemoryCanvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

MemoryCanvas memoryCanvas(HDC hDC, int width, int height) {
  HDC dc = CreateCompatibleDC(hDC);
  HBITMAP bitmap = CreateCompatibleBitmap(hDC, width, height);
  return {dc, bitmap, SelectObject(dc, bitmap)};
}

Item dispContext(HWND hWnd, HDC hDC, const MemoryCanvas& m) {
  return Item::array({handleItem(hWnd), handleItem(hDC), handleItem(m.dc), handleItem(m.bitmap),
                      handleItem(m.old)});
}

SIZE clientSize(HWND hWnd) {
  RECT rc{};
  GetClientRect(hWnd, &rc);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

// The DC of a window's whole area, or the DC given in place of a window;
// released at the end when it was taken here.
class AreaDC {
 public:
  explicit AreaDC(const Item& windowOrDC) {
    HWND hWnd = handle(windowOrDC);
    if (IsWindow(hWnd)) {
      hWnd_ = hWnd;
      hDC_ = GetWindowDC(hWnd);
    } else {
      hDC_ = handle<HDC>(windowOrDC);
    }
  }
  ~AreaDC() {
    if (hWnd_) ReleaseDC(hWnd_, hDC_);
  }
  AreaDC(const AreaDC&) = delete;
  AreaDC& operator=(const AreaDC&) = delete;
  operator HDC() const { return hDC_; }

  // The area {nTop, nLeft, nBottom, nRight} from the arguments from `first`
  // on, else the window's rectangle from its own origin.
  RECT area(const Frame& f, int first) const {
    if (f.pcount() >= first + 3)
      return RECT{f[first + 1].ni(), f[first].ni(), f[first + 3].ni(), f[first + 2].ni()};
    RECT rc{};
    HWND owner = hWnd_ ? hWnd_ : WindowFromDC(hDC_);
    if (owner && GetWindowRect(owner, &rc)) OffsetRect(&rc, -rc.left, -rc.top);
    return rc;
  }

 private:
  HWND hWnd_ = nullptr;
  HDC hDC_ = nullptr;
};

// The inclusive extent of an area.
SIZE inclusiveSize(const RECT& r) { return {r.right - r.left + 1, r.bottom - r.top + 1}; }

}  // namespace

// BITBLT(hDCDest, nX, nY, nWidth, nHeight, hDCSrc, nXSrc, nYSrc, nRop)
CZ_FUNCTION(BITBLT) {
  return BitBlt(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), f[4].ni(), f[5].ni(), handle<HDC>(f[6]),
                f[7].ni(), f[8].ni(), static_cast<DWORD>(f[9].nl())) != 0;
}

// SETDIBITSTODEVICE(hDC, nXDest, nYDest, nWidth, nHeight, nXSrc, nYSrc,
// nStartScan, nLines, pBits, pBitmapInfo, nColorUse): 0 when the structure
// or the rows it describes are not readable memory.
CZ_FUNCTION(SETDIBITSTODEVICE) {
  auto* info = handle<const BITMAPINFO*>(f[11]);
  auto* bits = handle<const void*>(f[10]);
  UINT lines = static_cast<UINT>(f[9].nl()), colourUse = static_cast<UINT>(f[12].nl());
  if (!readableDib(info, bits, lines, colourUse)) return 0;
  return SetDIBitsToDevice(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), DWORD(f[4].nl()),
                           DWORD(f[5].nl()), f[6].ni(), f[7].ni(), UINT(f[8].nl()), lines, bits,
                           info, colourUse);
}

// {hWnd, hDC, hMemDC, hBitmap, hOldBitmap}: a memory DC with a bitmap of
// the client area's size; its pixels are the caller's to paint.
CZ_FUNCTION(CZDISPBEGIN) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  SIZE size = clientSize(hWnd);
  return dispContext(hWnd, hDC, memoryCanvas(hDC, size.cx, size.cy));
}

// As CZDISPBEGIN with a bitmap one pixel wider and taller that starts as a
// copy of the parent's client area from its origin.
CZ_FUNCTION(DISPBEGINPARENT) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  SIZE size = clientSize(hWnd);
  MemoryCanvas canvas = memoryCanvas(hDC, size.cx + 1, size.cy + 1);
  HWND parent = GetParent(hWnd);
  HDC parentDC = GetDC(parent);
  BitBlt(canvas.dc, 0, 0, size.cx + 1, size.cy + 1, parentDC, 0, 0, SRCCOPY);
  ReleaseDC(parent, parentDC);
  return dispContext(hWnd, hDC, canvas);
}

// Copies the memory bitmap to the window's DC and frees it; answers that DC.
CZ_FUNCTION(CZDISPEND) {
  const Item& disp = f[1];
  HDC hDC = handle<HDC>(element(disp, 2));
  HDC hMemDC = handle<HDC>(element(disp, 3));
  SIZE size = clientSize(handle(element(disp, 1)));
  BitBlt(hDC, 0, 0, size.cx, size.cy, hMemDC, 0, 0, SRCCOPY);
  SelectObject(hMemDC, handle<HGDIOBJ>(element(disp, 5)));
  DeleteObject(handle<HGDIOBJ>(element(disp, 4)));
  DeleteDC(hMemDC);
  return handleItem(hDC);
}

// SAVEWINDOWAREA(hWnd or hDC, [nTop, nLeft, nBottom, nRight]) -> hBitmap
// holding the area, its last row and column included.
CZ_FUNCTION(SAVEWINDOWAREA) {
  AreaDC dc(f[1]);
  RECT r = dc.area(f, 2);
  SIZE size = inclusiveSize(r);
  if (!dc || size.cx <= 0 || size.cy <= 0) return 0;
  MemoryCanvas canvas = memoryCanvas(dc, size.cx, size.cy);
  BitBlt(canvas.dc, 0, 0, size.cx, size.cy, dc, r.left, r.top, SRCCOPY);
  SelectObject(canvas.dc, canvas.old);
  DeleteDC(canvas.dc);
  return handleItem(canvas.bitmap);
}

// RESTOREWINDOWAREA(hWnd or hDC, hBitmap, [nTop, nLeft, nBottom, nRight])
CZ_FUNCTION(RESTOREWINDOWAREA) {
  HBITMAP bitmap = handle<HBITMAP>(f[2]);
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return false;
  AreaDC dc(f[1]);
  RECT r = dc.area(f, 3);
  SIZE size = inclusiveSize(r);
  if (!dc || size.cx <= 0 || size.cy <= 0) return false;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  bool done = old && BitBlt(dc, r.left, r.top, size.cx, size.cy, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  return done;
}
