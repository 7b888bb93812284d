// Icon natives: extracting an icon from a file, drawing and destroying it.
#include "native.h"

#include <shellapi.h>

#include <cstdint>
#include <cstring>

using namespace cz;
using namespace cz::win;

namespace {

// An icon file (its header 0, 1) whose directory promises images that are
// not all inside it: the system would read past its end.
bool brokenIconFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  WORD header[3] = {};
  DWORD got = 0;
  bool broken = false;
  if (GetFileSizeEx(file, &size) && ReadFile(file, header, sizeof header, &got, nullptr) &&
      got == sizeof header && header[0] == 0 && header[1] == 1) {
    broken = header[2] == 0;
    for (WORD i = 0; i < header[2] && !broken; ++i) {
      BYTE entry[16];
      broken = !ReadFile(file, entry, sizeof entry, &got, nullptr) || got != sizeof entry;
      if (broken) break;
      DWORD bytes, offset;
      memcpy(&bytes, entry + 8, 4);
      memcpy(&offset, entry + 12, 4);
      broken = bytes < sizeof(BITMAPINFOHEADER) ||
               std::uint64_t(offset) + bytes > std::uint64_t(size.QuadPart);
    }
  }
  CloseHandle(file);
  return broken;
}

}  // namespace

// EXTRACTICON(cFile, nIndex): 0 when the file has no such icon, or is an
// icon file cut short.
CZ_FUNCTION(EXTRACTICON) {
  if (brokenIconFile(f[1].c_str())) return 0;
  HICON h = ExtractIconA(appInstance(), f[1].c_str(), UINT(f[2].nl()));
  return reinterpret_cast<std::uintptr_t>(h) == 1 ? Item(0) : handleItem(h);
}

// DRAWICON(hDC, nRow, nCol, hIcon)
CZ_FUNCTION(DRAWICON) {
  return DrawIcon(handle<HDC>(f[1]), f[3].ni(), f[2].ni(), handle<HICON>(f[4])) != 0;
}

CZ_FUNCTION(DESTROYICON) { return DestroyIcon(handle<HICON>(f[1])) != 0; }

// LOADICON(hInst, cName | nId): hInst 0 loads a system icon.
CZ_FUNCTION(LOADICON) {
  const char* name = f[2].isNumeric() ? MAKEINTRESOURCEA(WORD(f[2].nl())) : f[2].c_str();
  return handleItem(LoadIconA(handle<HINSTANCE>(f[1]), name));
}

// NICONCOUNT(cFile): the number of icons in the file.
CZ_FUNCTION(NICONCOUNT) {
  return std::int64_t(
      reinterpret_cast<std::uintptr_t>(ExtractIconA(appInstance(), f[1].c_str(), UINT(-1))));
}

namespace {

constexpr int kIconSide = 32;

// The icon's mask: 0 where it is opaque, 1 where it is transparent (drawn on
// white and on black, the two combined with XOR).
HBITMAP iconMask(HDC screen, HICON icon) {
  HDC dc = CreateCompatibleDC(screen), other = CreateCompatibleDC(screen);
  HBITMAP mask = CreateBitmap(kIconSide, kIconSide, 1, 1, nullptr);
  HBITMAP onBlack = CreateBitmap(kIconSide, kIconSide, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(dc, mask), oldOther = SelectObject(other, onBlack);
  PatBlt(dc, 0, 0, kIconSide, kIconSide, WHITENESS);
  PatBlt(other, 0, 0, kIconSide, kIconSide, BLACKNESS);
  DrawIcon(dc, 0, 0, icon);
  DrawIcon(other, 0, 0, icon);
  BitBlt(dc, 0, 0, kIconSide, kIconSide, other, 0, 0, SRCINVERT);
  SelectObject(dc, oldMask);
  SelectObject(other, oldOther);
  DeleteObject(onBlack);
  DeleteDC(other);
  DeleteDC(dc);
  return mask;
}

// True colour: every opaque pixel of the icon drawn over the DC becomes
// (red / 2, green / 2, blue / 2 + 64).
void drawSelectedTrueColour(HDC hdc, int x, int y, HICON icon, HBITMAP mask) {
  HDC work = CreateCompatibleDC(hdc);
  HBITMAP area = CreateCompatibleBitmap(hdc, kIconSide, kIconSide);
  HGDIOBJ old = SelectObject(work, area);
  BitBlt(work, 0, 0, kIconSide, kIconSide, hdc, x, y, SRCCOPY);
  DrawIcon(work, 0, 0, icon);
  SelectObject(work, old);

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kIconSide;
  bi.bmiHeader.biHeight = -kIconSide;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::uint32_t pixels[kIconSide * kIconSide];
  GetDIBits(work, area, 0, kIconSide, pixels, &bi, DIB_RGB_COLORS);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } mono{bi.bmiHeader, {}};
  mono.header.biBitCount = 1;
  std::uint32_t maskRows[kIconSide];  // 32 bits a row
  GetDIBits(work, mask, 0, kIconSide, maskRows, reinterpret_cast<BITMAPINFO*>(&mono),
            DIB_RGB_COLORS);
  for (int row = 0; row < kIconSide; ++row) {
    const auto* bits = reinterpret_cast<const std::uint8_t*>(&maskRows[row]);
    for (int col = 0; col < kIconSide; ++col) {
      if (bits[col / 8] & (0x80 >> (col % 8))) continue;  // transparent
      std::uint32_t& p = pixels[row * kIconSide + col];
      std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      p = (r / 2) << 16 | (g / 2) << 8 | (b / 2 + 64);
    }
  }
  SetDIBits(work, area, 0, kIconSide, pixels, &bi, DIB_RGB_COLORS);
  old = SelectObject(work, area);
  BitBlt(hdc, x, y, kIconSide, kIconSide, work, 0, 0, SRCCOPY);
  SelectObject(work, old);
  DeleteObject(area);
  DeleteDC(work);
}

// A palette screen: every other opaque pixel of the icon turns blue.
void drawSelectedDithered(HDC hdc, int x, int y, HICON icon, HBITMAP mask) {
  const WORD checker[8] = {85, 170, 85, 170, 85, 170, 85, 170};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
  HBRUSH checkerBrush = CreatePatternBrush(pattern);
  HDC work = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(work, mask);
  HGDIOBJ oldBrush = SelectObject(work, checkerBrush);
  BitBlt(work, 0, 0, kIconSide, kIconSide, work, 0, 0, 16515210);  // the checker ORed in
  DrawIcon(hdc, x, y, icon);
  // The brush where the mask is 0; the mask's bits read as black and white.
  HBRUSH blue = CreateSolidBrush(12582912);
  HGDIOBJ oldTarget = SelectObject(hdc, blue);
  COLORREF text = SetTextColor(hdc, RGB(0, 0, 0)), back = SetBkColor(hdc, RGB(255, 255, 255));
  BitBlt(hdc, x, y, kIconSide, kIconSide, work, 0, 0, 12060490);
  SetTextColor(hdc, text);
  SetBkColor(hdc, back);
  SelectObject(hdc, oldTarget);
  SelectObject(work, oldBrush);
  SelectObject(work, old);
  DeleteObject(blue);
  DeleteDC(work);
  DeleteObject(checkerBrush);
  DeleteObject(pattern);
}

}  // namespace

// DRAWICONSELECTED(hDC, nRow, nCol, hIcon): a 32 x 32 icon in a selected look.
CZ_FUNCTION(DRAWICONSELECTED) {
  HDC hdc = handle<HDC>(f[1]);
  HICON icon = handle<HICON>(f[4]);
  const int x = f[3].ni(), y = f[2].ni();
  HBITMAP mask = iconMask(hdc, icon);
  if (GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES) > 8)
    drawSelectedTrueColour(hdc, x, y, icon, mask);
  else
    drawSelectedDithered(hdc, x, y, icon, mask);
  DeleteObject(mask);
  return true;
}
