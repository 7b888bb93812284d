// Bitmaps for xBase code: BMP files, bitmap resources, BMP files held in
// strings and the built-in images.  Every bitmap made here is reported to the
// resource tracker with "BMP".
#include <algorithm>
#include <cstdint>

#include "../portable/dib_layout.h"
#include "bitmaps.h"
#include "library_images.h"
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace cz::win {

bool readWholeFile(const char* file, std::string& bytes) {
  HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.assign(std::size_t(size.QuadPart), '\0');
    DWORD got = 0;
    ok = bytes.empty() ||
         (ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size());
  }
  CloseHandle(h);
  return ok;
}

HBITMAP BitmapFromBmpImage(HDC hDC, const std::string& image) {
  HBITMAP hBmp = nullptr;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  if (auto layout = checkBmpFile(bytes, image.size())) {
    HDC dc = hDC ? hDC : GetDC(nullptr);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + kBmpFileHeaderSize);
    hBmp = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bytes + layout->rowsAt, info,
                          DIB_RGB_COLORS);
    if (!hDC) ReleaseDC(nullptr, dc);
  }
  trackResource(hBmp, "BMP");
  return hBmp;
}

bool bitmapOf(HBITMAP h, BITMAP& bm) {
  return h && GetObjectType(h) == OBJ_BITMAP && GetObjectA(h, sizeof bm, &bm) != 0;
}

HBITMAP MenuCheckBitmap(HDC hDC) { return BitmapFromBmpImage(hDC, menuCheckImage()); }

}  // namespace cz::win

// READBITMAP(hDC, cFile): no palette is selected.
CZ_FUNCTION(READBITMAP) {
  std::string file;
  if (!f[2].isString() || !readWholeFile(f[2].c_str(), file)) file.clear();
  return handleItem(BitmapFromBmpImage(handle<HDC>(f[1]), file));
}

CZ_FUNCTION(CREATEMEMBITMAP) {
  return handleItem(BitmapFromBmpImage(handle<HDC>(f[1]), f[2].isString() ? f[2].str() : ""));
}

// LOADBITMAP(hInst, cName or nId)
CZ_FUNCTION(LOADBITMAP) {
  HINSTANCE hInst = handle<HINSTANCE>(f[1]);
  HBITMAP h = f[2].isNumeric() ? LoadBitmapA(hInst, MAKEINTRESOURCEA(f[2].nl() & 0xFFFF))
                               : LoadBitmapA(hInst, f[2].c_str());
  trackResource(h, "BMP");
  return handleItem(h);
}

CZ_FUNCTION(CZBRUSHES) {
  int n = int(f[1].nl() & 0xFFFF);
  if (n < 1 || n > 4) return 0;
  return handleItem(BitmapFromBmpImage(nullptr, brushPatternImage(n)));
}

CZ_FUNCTION(CZBITMAP) { return handleItem(BitmapFromBmpImage(handle<HDC>(f[1]), emblemImage())); }

CZ_FUNCTION(MSGBAR2007) { return handleItem(BitmapFromBmpImage(handle<HDC>(f[1]), msgBarImage())); }

CZ_FUNCTION(TREEGLYPHBITMAPS) {
  HDC hDC = handle<HDC>(f[1]);
  Item glyphs = Item::array();
  for (int n = 1; n <= 7; ++n) glyphs.push(handleItem(BitmapFromBmpImage(hDC, treeGlyphImage(n))));
  return glyphs;
}

CZ_FUNCTION(NBMPWIDTH) {
  BITMAP bm{};
  return bitmapOf(handle<HBITMAP>(f[1]), bm) ? int(bm.bmWidth) : 0;
}

CZ_FUNCTION(NBMPHEIGHT) {
  BITMAP bm{};
  return bitmapOf(handle<HBITMAP>(f[1]), bm) ? int(bm.bmHeight) : 0;
}

// Not reported: its bits come from the external image library.
// CREATEDIBITMAP(hDC, nHeader, nInit, nBits, nInfo, nUsage): the structures
// and rows are addresses a program hands over; each must hold what the call
// reads, or the answer is 0.
CZ_FUNCTION(CREATEDIBITMAP) {
  auto* header = structureAt<const BITMAPINFOHEADER>(f[2]);
  auto* info = structureAt<const BITMAPINFOHEADER>(f[5]);
  const void* bits = handle<const void*>(f[4]);
  DWORD init = DWORD(f[3].nl());
  if ((f[2].nl() && !header) || (f[5].nl() && !info)) return 0;
  if (init & CBM_INIT) {
    if (!info || !bits || info->biSize < sizeof(BITMAPINFOHEADER) ||
        !accessibleMemory(info, info->biSize))
      return 0;
    const BITMAPINFOHEADER& h = *info;
    std::uint64_t rows = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
    std::uint64_t rowBytes =
        (std::uint64_t(std::max<LONG>(h.biWidth, 0)) * h.biBitCount + 31) / 32 * 4;
    bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    std::uint64_t image = rle ? h.biSizeImage : rowBytes * rows;
    std::uint64_t colours = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
    std::uint64_t table =
        h.biSize + (h.biCompression == BI_BITFIELDS && h.biSize == 40 ? 12 : 0) + colours * 4;
    if (image > SIZE_MAX || table > SIZE_MAX || !accessibleMemory(info, std::size_t(table)) ||
        !accessibleMemory(bits, std::size_t(image)))
      return 0;
  }
  return handleItem(CreateDIBitmap(handle<HDC>(f[1]), header, init, bits,
                                   reinterpret_cast<const BITMAPINFO*>(info), UINT(f[6].nl())));
}

// .T. when a 32-bit bitmap on a 32-bit screen has a pixel whose alpha byte is
// not 0; a bitmap of fewer bits has no alpha.
CZ_FUNCTION(HASALPHA) {
  HDC screen = GetDC(GetDesktopWindow());
  int screenBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(GetDesktopWindow(), screen);
  HBITMAP hBmp = handle<HBITMAP>(f[1]);
  BITMAP bm{};
  if (screenBits < 32 || !bitmapOf(hBmp, bm) || bm.bmBitsPixel * bm.bmPlanes < 32) return false;
  HGLOBAL hDib = DibFromBitmap(hBmp, BI_RGB, 0, handle<HPALETTE>(f[2]));
  if (!hDib) return false;
  bool alpha = false;
  if (auto* p = static_cast<const unsigned char*>(GlobalLock(hDib))) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    const unsigned char* bits = p + header->biSize;
    for (DWORD i = 0; i + 3 < header->biSizeImage && !alpha; i += 4) alpha = bits[i + 3] != 0;
    GlobalUnlock(hDib);
  }
  GlobalFree(hDib);
  return alpha;
}
