// What the drawing benchmarks draw into: a 32-bit top-down DIB section in a
// memory DC, for the length of the run.
#pragma once

#include <windows.h>

#include <cstdint>

#include "corvane/runtime.h"

class Canvas {
 public:
  Canvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, dib_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(dib_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // The DC as the number natives take.
  cz::Item item() const {
    return cz::Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(dc_)));
  }

 private:
  HBITMAP dib_;
  HDC dc_;
  HGDIOBJ old_;
};
