// A transparent PALBMPDRAW of a 24 x 24 face (its corner colour drawn as the
// back colour, through a copy of the bitmap) against the same mask blits
// written raw on the bitmap itself, side by side in one run.  Goal: at most
// 1.5x.
#include <windows.h>

#include <cstdio>

#include "best_time.h"
#include "canvas.h"
#include "corvane/runtime.h"

using namespace cz;

namespace {

constexpr int kSide = 24;
constexpr COLORREF kBack = RGB(200, 210, 220);

// The corner colour replaced by the back colour in the bitmap's own DC with
// two masks, then the face copied to the target: what the transparent draw
// did before it worked on a copy.
void rawTransparentDraw(HDC target, HBITMAP face) {
  HDC image = CreateCompatibleDC(target), result = CreateCompatibleDC(target);
  HDC mask = CreateCompatibleDC(target), inverse = CreateCompatibleDC(target);
  HBITMAP resultBmp = CreateCompatibleBitmap(target, kSide, kSide);
  HBITMAP maskBmp = CreateBitmap(kSide, kSide, 1, 1, nullptr);
  HBITMAP inverseBmp = CreateBitmap(kSide, kSide, 1, 1, nullptr);
  HBRUSH brush = CreateSolidBrush(kBack);
  HGDIOBJ o1 = SelectObject(image, face), o2 = SelectObject(result, resultBmp);
  HGDIOBJ o3 = SelectObject(mask, maskBmp), o4 = SelectObject(inverse, inverseBmp);
  HGDIOBJ o5 = SelectObject(result, brush);
  COLORREF corner = GetPixel(image, 0, 0);
  COLORREF back = SetBkColor(image, corner);
  BitBlt(mask, 0, 0, kSide, kSide, image, 0, 0, SRCCOPY);
  SetBkColor(image, back);
  BitBlt(inverse, 0, 0, kSide, kSide, mask, 0, 0, NOTSRCCOPY);
  PatBlt(result, 0, 0, kSide, kSide, PATCOPY);
  BitBlt(result, 0, 0, kSide, kSide, mask, 0, 0, SRCAND);
  BitBlt(image, 0, 0, kSide, kSide, inverse, 0, 0, SRCAND);
  BitBlt(result, 0, 0, kSide, kSide, image, 0, 0, SRCPAINT);
  BitBlt(image, 0, 0, kSide, kSide, result, 0, 0, SRCCOPY);
  BitBlt(target, 10, 10, kSide, kSide, image, 0, 0, SRCCOPY);
  SelectObject(result, o5);
  SelectObject(image, o1), SelectObject(result, o2), SelectObject(mask, o3),
      SelectObject(inverse, o4);
  DeleteObject(brush), DeleteObject(resultBmp), DeleteObject(maskBmp), DeleteObject(inverseBmp);
  DeleteDC(image), DeleteDC(result), DeleteDC(mask), DeleteDC(inverse);
}

}  // namespace

int main() {
  Canvas canvas(64, 64);
  HDC dc = canvas.dc();
  HBITMAP face = CreateCompatibleBitmap(dc, kSide, kSide);
  HBITMAP rawFace = CreateCompatibleBitmap(dc, kSide, kSide);
  for (HBITMAP h : {face, rawFace}) {
    HDC paint = CreateCompatibleDC(dc);
    HGDIOBJ was = SelectObject(paint, h);
    RECT all{0, 0, kSide, kSide}, middle{6, 6, 18, 18};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(paint, &all, magenta);
    FillRect(paint, &middle, blue);
    DeleteObject(magenta), DeleteObject(blue);
    SelectObject(paint, was);
    DeleteDC(paint);
  }

  const Item hDC = canvas.item();
  const Item hFace(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(face)));
  auto library = [&] {
    call("PALBMPDRAW"_f, hDC, 10, 10, hFace, 0, 0, 0, 0, true, std::int64_t(kBack));
    return std::int64_t(1);
  };
  auto raw = [&] {
    rawTransparentDraw(dc, rawFace);
    return std::int64_t(1);
  };

  auto [lib, plain] = bestNsPerInTurn(library, raw, 2000, 1);
  std::printf("a transparent %d x %d face:\n", kSide, kSide);
  reportRatio("PALBMPDRAW, transparent", lib, "the same mask blits on the bitmap", plain, 1.5);

  DeleteObject(face), DeleteObject(rawFace);
  return 0;
}
