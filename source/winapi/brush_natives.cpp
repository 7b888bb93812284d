// Brush natives; every brush made here is reported to the resource tracker.
#include "gdi.h"

using namespace cz;
using namespace cz::win;

namespace {

Item tracked(HBRUSH h) {
  trackResource(h, "BRUSH");
  return handleItem(h);
}

}  // namespace

CZ_FUNCTION(CREATESOLIDBRUSH) { return tracked(CreateSolidBrush(colourOr(f[1], 0))); }

CZ_FUNCTION(CREATEHATCHBRUSH) { return tracked(CreateHatchBrush(f[1].ni(), colourOr(f[2], 0))); }

// The bitmap stays the caller's.
CZ_FUNCTION(CREATEPATTERNBRUSH) { return tracked(CreatePatternBrush(handle<HBITMAP>(f[1]))); }
