// The palette registry on real windows and palettes: the foreground record,
// the palette-messages flag, and which windows repaint when the system
// palette changes.
#include <gtest/gtest.h>
#include <windows.h>

#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "winapi/palette_registry.h"

using namespace cz;
using graphics::itemOf;

namespace {

HPALETTE newPalette(BYTE red) {
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[1];
  } lp{};
  lp.head.palVersion = 0x300;
  lp.head.palNumEntries = 2;
  lp.head.palPalEntry[0] = {red, 0, 0, 0};
  lp.more[0] = {0, red, 0, 0};
  return CreatePalette(&lp.head);
}

HWND newWindow(int x) {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, x, 0, 50, 50, nullptr, nullptr,
                         nullptr, nullptr);
}

bool needsPaint(HWND h) {
  RECT r{};
  return GetUpdateRect(h, &r, FALSE) != 0;
}

void paintAll(std::initializer_list<HWND> windows) {
  for (HWND h : windows) ValidateRect(h, nullptr);
}

TEST(PaletteRegistry, ForegroundRecordFlagAndRepaints) {
  HWND a = newWindow(0), b = newWindow(60), outsider = newWindow(120);
  HPALETTE pa = newPalette(10), pb = newPalette(20);
  HDC screen = GetDC(nullptr);
  HBITMAP ba = CreateCompatibleBitmap(screen, 4, 4), bb = CreateCompatibleBitmap(screen, 4, 4),
          bare = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  cz::test::pumpPending();

  // Before any palette bitmap: no foreground, nothing to realize.
  EXPECT_TRUE(call("SETFOREBMP"_f, itemOf(ba), itemOf(pa)).isNil());
  EXPECT_EQ(call("QRYNEWPALEVENT"_f).ni(), 0);

  call("PALBMPNEW"_f, itemOf(a), itemOf(ba), itemOf(pa));
  call("PALBMPNEW"_f, itemOf(b), itemOf(bb), itemOf(pb));
  call("PALBMPNEW"_f, 0, itemOf(bare), 0);  // no window: never the foreground
  Item fore = call("SETFOREBMP"_f, itemOf(bb), itemOf(pb));
  ASSERT_TRUE(fore.isArray());
  EXPECT_EQ(fore[1].nl(), itemOf(bb).nl()) << "the last one with a window and a palette";
  EXPECT_EQ(fore[2].nl(), itemOf(pb).nl());
  fore = call("SETFOREBMP"_f, itemOf(bare), 0);
  EXPECT_EQ(fore[1].nl(), itemOf(bb).nl()) << "a bitmap without window or palette stays back";

  // Activation realizes the foreground palette in its window.
  paintAll({a, b});
  int mapped = call("QRYNEWPALEVENT"_f).ni();
  EXPECT_NE(mapped, int(GDI_ERROR));
  EXPECT_TRUE(needsPaint(b));
  EXPECT_FALSE(needsPaint(a));

  // A window of the registry changed the palette: the others repaint, the
  // foreground window does not.
  paintAll({a, b});
  EXPECT_EQ(call("PALCHGEVENT"_f, itemOf(a)).ni(), 0);
  EXPECT_TRUE(needsPaint(a));
  EXPECT_FALSE(needsPaint(b));

  // A window outside the registry took the palette: every window repaints.
  paintAll({a, b});
  call("PALCHGEVENT"_f, itemOf(outsider));
  EXPECT_TRUE(needsPaint(a));
  EXPECT_TRUE(needsPaint(b));
  paintAll({a, b});
  call("PALCHGEVENT"_f, itemOf(a));
  EXPECT_TRUE(needsPaint(b)) << "the flag stays clear until the next activation";

  // Switching the foreground bitmap repaints its window once the program
  // has palette messages.
  call("QRYNEWPALEVENT"_f);
  paintAll({a, b});
  fore = call("SETFOREBMP"_f, itemOf(ba), itemOf(pa));
  EXPECT_EQ(fore[1].nl(), itemOf(ba).nl());
  EXPECT_TRUE(needsPaint(a));
  EXPECT_FALSE(needsPaint(b));

  // Registering the same bitmap again overwrites its record.
  call("PALBMPNEW"_f, itemOf(b), itemOf(ba), itemOf(pa));
  paintAll({a, b});
  call("QRYNEWPALEVENT"_f);
  EXPECT_TRUE(needsPaint(b));
  EXPECT_FALSE(needsPaint(a));

  for (HWND h : {a, b, outsider}) DestroyWindow(h);
  for (HGDIOBJ o : {HGDIOBJ(pa), HGDIOBJ(pb), HGDIOBJ(ba), HGDIOBJ(bb), HGDIOBJ(bare)})
    DeleteObject(o);
}

TEST(PaletteRegistry, RecordsWhoseWindowOrPaletteIsGoneAreSkipped) {
  HWND a = newWindow(0), b = newWindow(60), outsider = newWindow(120);
  HPALETTE pa = newPalette(10), pb = newPalette(20);
  HDC screen = GetDC(nullptr);
  HBITMAP ba = CreateCompatibleBitmap(screen, 4, 4), bb = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  call("PALBMPNEW"_f, itemOf(a), itemOf(ba), itemOf(pa));
  call("PALBMPNEW"_f, itemOf(b), itemOf(bb), itemOf(pb));
  call("QRYNEWPALEVENT"_f);
  cz::test::pumpPending();

  DeleteObject(pa);  // a's palette is gone: a is no longer repainted for it
  paintAll({a, b});
  call("PALCHGEVENT"_f, itemOf(outsider));
  EXPECT_FALSE(needsPaint(a));
  EXPECT_TRUE(needsPaint(b));
  // ... nor made the foreground one.
  Item fore = call("SETFOREBMP"_f, itemOf(ba), itemOf(pa));
  EXPECT_EQ(fore[1].nl(), itemOf(bb).nl());

  DestroyWindow(b);  // the foreground window is gone: nothing to realize
  EXPECT_EQ(call("QRYNEWPALEVENT"_f).ni(), 0);
  DestroyWindow(a);
  DestroyWindow(outsider);
  DeleteObject(pb);
  DeleteObject(ba);
  DeleteObject(bb);
}

TEST(PaletteRegistry, ReleaseAndClearDeleteWhatTheRecordsHold) {
  HWND a = newWindow(0);
  HPALETTE pa = newPalette(10), pb = newPalette(20);
  HDC screen = GetDC(nullptr);
  HBITMAP ba = CreateCompatibleBitmap(screen, 4, 4), bb = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  call("PALBMPNEW"_f, 0, itemOf(ba), itemOf(pa));
  call("PALBMPNEW"_f, itemOf(a), itemOf(bb), itemOf(pb));
  EXPECT_EQ(cz::win::PaletteRegistryRelease(bb), 2u);
  EXPECT_EQ(GetObjectType(bb), 0u);
  EXPECT_EQ(GetObjectType(pb), 0u);
  EXPECT_TRUE(call("SETFOREBMP"_f, itemOf(ba), itemOf(pa)).isNil()) << "no foreground left";
  EXPECT_EQ(cz::win::PaletteRegistryRelease(bb), 0u) << "its slot holds no bitmap now";

  cz::win::PaletteRegistryClear();
  EXPECT_EQ(GetObjectType(ba), 0u);
  EXPECT_EQ(GetObjectType(pa), 0u);
  // A new registry on the next use.
  screen = GetDC(nullptr);
  HBITMAP bc = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  HPALETTE pc = newPalette(30);
  call("PALBMPNEW"_f, itemOf(a), itemOf(bc), itemOf(pc));
  Item fore = call("SETFOREBMP"_f, itemOf(bc), itemOf(pc));
  ASSERT_TRUE(fore.isArray());
  EXPECT_EQ(fore[1].nl(), itemOf(bc).nl());
  cz::win::PaletteRegistryClear();
  DestroyWindow(a);
}

}  // namespace
