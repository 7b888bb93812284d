// Brush and pen natives; every brush made here is reported to the resource
// tracker, pens are not.
#include "bitmaps.h"
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

Item tracked(HBRUSH h) {
  trackResource(h, "BRUSH");
  return handleItem(h);
}

// A size argument that is NIL or 0.
bool emptySize(const Item& v) { return !v.isNumeric() || v.num() == 0; }

}  // namespace

CZ_FUNCTION(CREATESOLIDBRUSH) { return tracked(CreateSolidBrush(colourOr(f[1], 0))); }

CZ_FUNCTION(CREATEHATCHBRUSH) { return tracked(CreateHatchBrush(f[1].ni(), colourOr(f[2], 0))); }

// The bitmap stays the caller's.
CZ_FUNCTION(CREATEPATTERNBRUSH) { return tracked(CreatePatternBrush(handle<HBITMAP>(f[1]))); }

CZ_FUNCTION(CREATEPEN) { return handleItem(CreatePen(f[1].ni(), f[2].ni(), colourOr(f[3], 0))); }

CZ_FUNCTION(SETBRUSHORGEX) {
  return SetBrushOrgEx(handle<HDC>(f[1]), f[2].ni(), f[3].ni(), nullptr) != 0;
}

// RESIZEBITMAP(hBitmap, [nWidth], [nHeight], [nMode]): a new bitmap of the
// size that the mode fits; hBitmap is kept.  Mode 0 (the default without a
// size) keeps the size, 1 (the default with one) takes the size given, 3
// fits the bitmap inside the box and 2 fills the box, both keeping the
// aspect ratio.
CZ_FUNCTION(RESIZEBITMAP) {
  BITMAP bm{};
  if (!bitmapOf(handle<HBITMAP>(f[1]), bm)) return 0;
  double w0 = bm.bmWidth, h0 = bm.bmHeight;
  double width = f[2].num(), height = f[3].num();
  long mode = emptySize(f[2]) && emptySize(f[3]) ? 0 : f[4].isNil() ? 1 : f[4].nl();
  if (mode == 0) {
    width = w0;
    height = h0;
  } else if (mode != 1) {
    bool narrower = width / w0 < height / h0, wider = width / w0 > height / h0;
    if ((mode == 3 && narrower) || (mode == 2 && wider))
      height = h0 * width / w0;
    else
      width = w0 * height / h0;
  }
  return call("RESIZEIMG"_f, f[1], Item(std::int64_t(width)), Item(std::int64_t(height)));
}
