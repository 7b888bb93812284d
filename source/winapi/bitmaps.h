// Bitmaps from BMP files held in memory, and packed DIBs (a BMP file without
// its 14-byte file header, in one moveable global-memory block).
#pragma once

#include <string>

#include "../portable/dib_layout.h"
#include "native.h"

namespace cz::win {

// A device-dependent bitmap of the BMP file image's pixels, made on hDC (the
// screen when 0) and reported to the resource tracker with "BMP"; 0 (still
// reported) when the image fails the BMP check or GDI fails.
HBITMAP BitmapFromBmpImage(HDC hDC, const std::string& image);

// The 2007 menu check image as a bitmap; the caller keeps it.
HBITMAP MenuCheckBitmap(HDC hDC);

// Draws the packed DIB at (x, y), stretched to width x height when both are
// not 0; rop -1 means SRCCOPY.  False when the block cannot be locked or does
// not hold a DIB.
bool DibDrawCore(HDC hDC, HGLOBAL hDib, int x, int y, HPALETTE hPal, int width, int height,
                 DWORD rop);

// A packed DIB of the BMP file, sized to the DIB itself; 0 when the file
// cannot be read or fails the BMP check.
HGLOBAL DibReadFile(const char* file);

// Writes the packed DIB as a BMP file; false when the block holds no DIB or
// the file cannot be written whole.
bool DibWriteFile(const char* file, HGLOBAL hDib);

// A packed DIB of the bitmap with a 40-byte header; bitCount 0 takes the
// bitmap's own depth, hPal 0 the default palette.  0 on failure.
HGLOBAL DibFromBitmap(HBITMAP hBmp, DWORD compression, WORD bitCount, HPALETTE hPal);

// A palette of the checked DIB's colour table (which starts right after its
// header and masks); reported with "PAL".
HPALETTE TablePalette(const unsigned char* dib, const DibLayout& layout);

// A bitmap of the packed DIB at `dib` (`size` bytes), made on hDC (the
// screen when 0) with the DIB's own palette selected when it has more than
// 16 colours; reported with "BMP".  0 for a DIB that fails the check.  The
// palette it made (or 0) becomes the last palette.
HBITMAP BitmapFromDib(HDC hDC, const unsigned char* dib, std::size_t size);
// The palette of a DIB with more than 16 colours, else 0.
HPALETTE PaletteFromDib(const unsigned char* dib, std::size_t size);

// The BITMAP of a handle that is a bitmap; false for 0 or any other object.
bool bitmapOf(HBITMAP h, BITMAP& bm);

// The whole contents of a file; false when it cannot be opened or read.
bool readWholeFile(const char* file, std::string& bytes);

}  // namespace cz::win
