// Palette bitmaps: a bitmap of a BMP file or a bitmap resource with the
// palette of its colour table, handed to xBase code as {hBitmap, hPalette}.
#include <windows.h>

#include "bitmaps.h"
#include "gdi.h"
#include "palette_registry.h"
#include "resource_module.h"

using namespace cz;
using namespace cz::win;

namespace {

// The palette made by the latest BitmapFromDib, 0 when it made none.
HPALETTE lastPalette = nullptr;

Item pair(HBITMAP hBmp, HPALETTE hPal) { return Item::array({handleItem(hBmp), handleItem(hPal)}); }

// The pair of a packed DIB in memory, {0, 0} when it holds none.
Item pairOfDib(HDC hDC, const unsigned char* dib, std::size_t size) {
  lastPalette = nullptr;
  HBITMAP hBmp = dib ? BitmapFromDib(hDC, dib, size) : nullptr;
  return pair(hBmp, hBmp ? lastPalette : nullptr);
}

}  // namespace

namespace cz::win {

HPALETTE PaletteFromDib(const unsigned char* dib, std::size_t size) {
  auto layout = dib ? checkPackedDib(dib, size) : std::nullopt;
  return layout && layout->colours > 16 ? TablePalette(dib, *layout) : nullptr;
}

HBITMAP BitmapFromDib(HDC hDC, const unsigned char* dib, std::size_t size) {
  auto layout = dib ? checkPackedDib(dib, size) : std::nullopt;
  if (!layout) return nullptr;
  HDC dc = hDC ? hDC : GetDC(nullptr);
  HPALETTE hPal = PaletteFromDib(dib, size), old = nullptr;
  if (hPal) {
    old = SelectPalette(dc, hPal, FALSE);
    RealizePalette(dc);
  }
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
  HBITMAP hBmp = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib + layout->bitsOffset(), info,
                                DIB_RGB_COLORS);
  trackResource(hBmp, "BMP");
  if (hPal) {
    SelectPalette(dc, old, TRUE);
    RealizePalette(dc);
  }
  if (!hDC) ReleaseDC(nullptr, dc);
  lastPalette = hPal;
  return hBmp;
}

}  // namespace cz::win

// PALBMPREAD(hDC or 0, cFile): {hBitmap, hPalette}, {0, 0} when the file
// cannot be read.
CZ_FUNCTION(PALBMPREAD) {
  HGLOBAL block = f[2].isString() ? DibReadFile(f[2].c_str()) : nullptr;
  auto* dib = block ? static_cast<const unsigned char*>(GlobalLock(block)) : nullptr;
  Item answer = pairOfDib(handle<HDC>(f[1]), dib, dib ? GlobalSize(block) : 0);
  if (dib) GlobalUnlock(block);
  if (block) GlobalFree(block);
  return answer;
}

// PALBMPLOAD(cName or nId): from the resource module; {0, 0} when missing.
CZ_FUNCTION(PALBMPLOAD) {
  HMODULE module = GetResourceModule();
  const char* name = f[1].isNumeric() ? MAKEINTRESOURCEA(f[1].nl() & 0xFFFF) : f[1].c_str();
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* dib = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  return pairOfDib(nullptr, dib, dib ? SizeofResource(module, found) : 0);
}

// PALBMPFREE(hBitmap, hPalette): deletes the pair; a registered bitmap's
// record goes with it, so that no window keeps a deleted palette.
CZ_FUNCTION(PALBMPFREE) {
  HGDIOBJ bitmap = handle<HGDIOBJ>(f[1]), palette = handle<HGDIOBJ>(f[2]);
  PaletteRegistryRelease(static_cast<HBITMAP>(bitmap));
  for (HGDIOBJ h : {bitmap, palette})
    if (h && GetObjectType(h)) {
      untrackResource(h);
      DeleteObject(h);
    }
  return Item();
}

// BLOCKWORDAT2(hMem): the unsigned 16-bit value at byte 2 of the block, 16
// for the handle 0 or a block too small.
CZ_FUNCTION(BLOCKWORDAT2) {
  HGLOBAL h = handle<HGLOBAL>(f[1]);
  if (!h || GlobalSize(h) < 4) return 16;
  const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
  if (!p) return 16;
  int value = p[2] | p[3] << 8;
  GlobalUnlock(h);
  return value;
}
