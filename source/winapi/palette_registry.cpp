// The palette registry: which window shows which palette bitmap, so that the
// foreground palette is realized when one of the program's windows is
// activated (WM_QUERYNEWPALETTE) and the windows are repainted when another
// window changes the system palette (WM_PALETTECHANGED).
#include "palette_registry.h"

#include "gdi.h"
#include "global_array.h"

using namespace cz;
using namespace cz::win;

namespace {

struct PaletteRecord {
  HWND hWnd;
  HPALETTE hPalette;
  HBITMAP hBitmap;
};
static_assert(sizeof(PaletteRecord) == 12);

struct Registry {
  HGLOBAL records = nullptr;   // created by the first PALBMPNEW
  PaletteRecord foreground{};  // a copy of one record ...
  unsigned position = 0;       // ... and its position; 0: none
  bool paletteMessages = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The position of the first record for which test(record) holds; 0 when none.
template <class Test>
unsigned findRecord(Test test) {
  return GlobalArrayForEach(
      registry().records,
      [](void* record, void* context) {
        return (*static_cast<Test*>(context))(*static_cast<PaletteRecord*>(record));
      },
      &test);
}

// Records outlive their windows and palettes: one whose window is gone or
// whose palette was deleted is skipped.
bool live(const PaletteRecord& p) {
  return p.hWnd && IsWindow(p.hWnd) && p.hPalette && GetObjectType(p.hPalette) == OBJ_PAL;
}

}  // namespace

namespace cz::win {

bool IsForegroundPalette(HPALETTE hPalette) {
  const Registry& r = registry();
  return r.paletteMessages && r.position != 0 && hPalette == r.foreground.hPalette;
}

}  // namespace cz::win

namespace {

int realizeWindowPalette(HWND hWnd, HPALETTE hPalette) {
  if (!hWnd || !hPalette) return 0;
  HDC hDC = GetDC(hWnd);
  HPALETTE old = SelectPalette(hDC, hPalette, !IsForegroundPalette(hPalette));
  UINT mapped = RealizePalette(hDC);
  if (mapped != GDI_ERROR) InvalidateRect(hWnd, nullptr, FALSE);
  SelectPalette(hDC, old, TRUE);
  ReleaseDC(hWnd, hDC);
  return int(mapped);
}

}  // namespace

// PALBMPNEW(hWnd or 0, hBitmap, hPalette or 0): registers a palette bitmap;
// one with a window and a palette becomes the foreground one.
CZ_FUNCTION(PALBMPNEW) {
  Registry& r = registry();
  if (!r.records) r.records = GlobalArrayNew(sizeof(PaletteRecord), 8);
  PaletteRecord record{handle(f[1]), handle<HPALETTE>(f[3]), handle<HBITMAP>(f[2])};
  if (!record.hBitmap) return Item();
  unsigned position =
      findRecord([&](const PaletteRecord& p) { return p.hBitmap == record.hBitmap; });
  if (!position) position = findRecord([](const PaletteRecord& p) { return !p.hBitmap; });
  if (position)
    GlobalArraySet(r.records, position, &record);
  else
    position = GlobalArrayAdd(r.records, &record);
  if (position && record.hWnd && record.hPalette) {
    r.foreground = record;
    r.position = position;
  }
  return Item();
}

// SETFOREBMP(hBitmap, hPalette): makes a registered bitmap with a window and
// a palette the foreground one; answers the foreground pair, NIL when there
// was none.
CZ_FUNCTION(SETFOREBMP) {
  Registry& r = registry();
  HBITMAP hBitmap = handle<HBITMAP>(f[1]);
  HPALETTE hPalette = handle<HPALETTE>(f[2]);
  bool hadForeground = r.position != 0;
  auto pair = [](const PaletteRecord& p) {
    return Item::array({handleItem(p.hBitmap), handleItem(p.hPalette)});
  };
  if (hadForeground && r.foreground.hBitmap == hBitmap && r.foreground.hPalette == hPalette)
    return pair(r.foreground);
  unsigned position = findRecord([&](const PaletteRecord& p) { return p.hBitmap == hBitmap; });
  if (position) {
    PaletteRecord record{};
    GlobalArrayGet(r.records, position, &record);
    if (live(record)) {
      r.foreground = record;
      r.position = position;
      if (r.paletteMessages) InvalidateRect(record.hWnd, nullptr, FALSE);
    }
  }
  return hadForeground ? pair(r.foreground) : Item();
}

CZ_FUNCTION(QRYNEWPALEVENT) {
  Registry& r = registry();
  r.paletteMessages = true;
  if (!r.position || !live(r.foreground)) return 0;
  return realizeWindowPalette(r.foreground.hWnd, r.foreground.hPalette);
}

// PALCHGEVENT(hWndChanger): a window outside the registry took the system
// palette; windows whose palette is not the foreground one repaint.
CZ_FUNCTION(PALCHGEVENT) {
  Registry& r = registry();
  HWND changer = handle(f[1]);
  if (r.paletteMessages && !findRecord([&](const PaletteRecord& p) { return p.hWnd == changer; }))
    r.paletteMessages = false;
  findRecord([](const PaletteRecord& p) {
    if (live(p) && !IsForegroundPalette(p.hPalette)) InvalidateRect(p.hWnd, nullptr, FALSE);
    return false;
  });
  return 0;
}

// REALIZEWNDPALETTE(hWnd, hPal): RealizePalette's answer, 0 when either
// handle is 0.
CZ_FUNCTION(REALIZEWNDPALETTE) {
  return realizeWindowPalette(handle(f[1]), handle<HPALETTE>(f[2]));
}

namespace cz::win {

namespace {

// Deletes the record's palette and bitmap (each handle that is deleted is
// taken off the tracker and becomes 0) and forgets its window.
void release(unsigned position) {
  Registry& r = registry();
  PaletteRecord p{};
  GlobalArrayGet(r.records, position, &p);
  p.hWnd = nullptr;
  if (p.hPalette && DeleteObject(p.hPalette)) {
    untrackResource(p.hPalette);
    p.hPalette = nullptr;
  }
  if (p.hBitmap && DeleteObject(p.hBitmap)) {
    untrackResource(p.hBitmap);
    p.hBitmap = nullptr;
  }
  GlobalArraySet(r.records, position, &p);
  if (r.position == position) {
    r.foreground = {};
    r.position = 0;
  }
}

}  // namespace

unsigned PaletteRegistryRelease(HBITMAP hBitmap) {
  if (!hBitmap) return 0;
  unsigned position = findRecord([&](const PaletteRecord& p) { return p.hBitmap == hBitmap; });
  if (position) release(position);
  return position;
}

void PaletteRegistryClear() {
  Registry& r = registry();
  for (unsigned i = 1, n = GlobalArrayCount(r.records); i <= n; ++i) release(i);
  GlobalArrayFree(r.records);
  r = Registry{};
}

}  // namespace cz::win
