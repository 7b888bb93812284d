// The GDI object bridge through real device contexts: DCs made with and
// without device-mode bytes, saved and restored states, mapping extents,
// BitBlt's argument order, DIB bits from memory, double-buffered painting
// from a parent's pixels and saved window areas, read back as pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "plain_window.h"

using namespace cz;
using cz::test::DibCanvas;
using graphics::fillWindow;
using graphics::handleOf;
using graphics::itemOf;
using graphics::plainWindow;

namespace {

// The name is looked up at run time and the arguments go as a plain list, so a shorter list stands
// for omitted parameters. The tests use this to reach defaults, as in `SETWINDOWEXT` called with
// `{}`.
Item native(const char* name, std::vector<Item> args) { return callByName(name, args); }

// Item arrays count from 1, so the loop runs from 1 through `len()`. An empty array gives an empty
// vector, which then differs from an expected {0, 0}.
std::vector<long> numbers(const Item& a) {
  std::vector<long> v;
  for (std::size_t i = 1; i <= a.len(); ++i) v.push_back(a[i].nl());
  return v;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

TEST(BridgeDCs, CreateDCTakesDeviceModeBytesWhenTheyHoldWhatTheyDeclare) {
  // `dmSize` has to be set before `EnumDisplaySettingsA`, which uses it to know which structure it
  // fills. The braces leave `dmDriverExtra` at zero, so the structure alone is the full declared
  // length.
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  // The length is passed explicitly because the structure holds zero bytes, and a string built
  // from the pointer alone would stop at the first of them.
  const std::string bytes(reinterpret_cast<const char*>(&mode), sizeof mode);
  Item plain = native("CREATEDC", {"DISPLAY", Item(), Item()});
  Item withMode = native("CREATEDC", {"DISPLAY", Item(), Item(), bytes});
  ASSERT_NE(plain.nl(), 0);
  ASSERT_NE(withMode.nl(), 0);
  // The depth is compared with that of the plain DC and not with a constant, so the test holds on
  // whatever display it runs on.
  EXPECT_EQ(native("GETDEVICECAPS", {withMode, BITSPIXEL}).nl(),
            native("GETDEVICECAPS", {plain, BITSPIXEL}).nl());
  EXPECT_EQ(GetObjectType(handleOf<HDC>(withMode)), DWORD(OBJ_DC));
  // Shorter than the structure's own size, or than its declared driver data.
  DEVMODEA extra = mode;
  // Declares 64 bytes of driver data behind the structure, while the string built below still ends
  // at `sizeof extra`. The declared total is therefore 64 bytes more than what is passed.
  extra.dmDriverExtra = 64;
  // 20 bytes end inside the 32-byte device name, before the `dmSize` field, so the declared size
  // itself is missing. The second string holds that field but is one byte short of it.
  for (const std::string& bad : {bytes.substr(0, 20), bytes.substr(0, mode.dmSize - 1u),
                                 std::string(reinterpret_cast<const char*>(&extra), sizeof extra)})
    EXPECT_EQ(native("CREATEDC", {"DISPLAY", Item(), Item(), bad}).nl(), 0) << bad.size();
  // Names longer than a path make no DC either.
  EXPECT_EQ(native("CREATEDC", {std::string(70000, 'x'), Item(), Item()}).nl(), 0);
  // 300 characters exceed MAX_PATH (260). The first argument was tried above, so this covers the
  // limit on the second one.
  EXPECT_EQ(native("CREATEDC", {"DISPLAY", std::string(300, 'd'), Item()}).nl(), 0);
  for (const Item& dc : {plain, withMode}) EXPECT_TRUE(native("DELETEDC", {dc}).log());
  EXPECT_FALSE(native("DELETEDC", {plain}).log()) << "already deleted";
}

// RESTOREDC goes back to the state saved last, one state a call.
TEST(BridgeDCs, SavedStatesComeBackInReverseOrder) {
  // With 0 as the model, GDI makes a memory DC that matches the screen. It starts in MM_TEXT with
  // nothing saved, which the expected numbers below rely on.
  Item dc = native("CREATECOMPATIBLEDC", {0});
  EXPECT_EQ(native("GETMAPMODE", {dc}).nl(), MM_TEXT);
  // `SAVEDC` answers the depth of the saved stack, so 1 here and 2 for the next save. `SETMAPMODE`
  // answers the mode it replaces, which shows at each step what was in force.
  EXPECT_EQ(native("SAVEDC", {dc}).nl(), 1);
  EXPECT_EQ(native("SETMAPMODE", {dc, MM_LOMETRIC}).nl(), MM_TEXT);
  EXPECT_EQ(native("SAVEDC", {dc}).nl(), 2);
  EXPECT_EQ(native("SETMAPMODE", {dc, MM_HIMETRIC}).nl(), MM_LOMETRIC);
  // Saved so far are MM_TEXT (1) and MM_LOMETRIC (2), with MM_HIMETRIC current. The first restore
  // brings back LOMETRIC and drops state 2, the second brings back TEXT and empties the stack.
  EXPECT_TRUE(native("RESTOREDC", {dc}).log());
  EXPECT_EQ(native("GETMAPMODE", {dc}).nl(), MM_LOMETRIC);
  EXPECT_TRUE(native("RESTOREDC", {dc}).log());
  EXPECT_EQ(native("GETMAPMODE", {dc}).nl(), MM_TEXT);
  EXPECT_FALSE(native("RESTOREDC", {dc}).log()) << "nothing saved";
  EXPECT_TRUE(native("DELETEDC", {dc}).log());
  // A deleted DC has nothing to save, and 0 is the failure answer because successful saves count
  // from 1.
  EXPECT_EQ(native("SAVEDC", {dc}).nl(), 0);
}

TEST(BridgeMapping, ExtentsAndOriginsAnswerThePreviousOnesOrZeroes) {
  DibCanvas canvas(40, 40);
  Item dc = itemOf(canvas.dc());
  // GDI ignores new extents in the fixed mapping modes, so this must come before the calls below.
  // In MM_ANISOTROPIC they are kept exactly as given, and a DC fresh from MM_TEXT still has
  // extents of 1 x 1.
  native("SETMAPMODE", {dc, MM_ANISOTROPIC});
  EXPECT_EQ(numbers(native("SETWINDOWEXT", {dc, 100, 50})), (std::vector<long>{1, 1}));
  EXPECT_EQ(numbers(native("SETWINDOWEXT", {dc, 30, 20})), (std::vector<long>{100, 50}));
  EXPECT_EQ(numbers(native("SETVIEWPORTEXT", {dc, 60, 80})), (std::vector<long>{1, 1}));
  EXPECT_EQ(numbers(native("SETVIEWPORTEXT", {dc, 7, 9})), (std::vector<long>{60, 80}));
  EXPECT_EQ(numbers(native("SETVIEWORG", {dc, 5, 6})), (std::vector<long>{0, 0}));
  EXPECT_EQ(numbers(native("SETVIEWORG", {dc, 1, 2})), (std::vector<long>{5, 6}));
  // The natives' answers show the previous values, so the last window extent set is read from GDI
  // itself: 30 x 20.
  SIZE ext{};
  GetWindowExtEx(canvas.dc(), &ext);
  EXPECT_EQ(ext.cx, 30);
  EXPECT_EQ(ext.cy, 20);
  // No DC: every one answers {0, 0}.
  for (const char* fn : {"SETWINDOWEXT", "SETVIEWPORTEXT", "SETVIEWORG", "SETWINDOWORG"}) {
    // Both a zero DC and an empty argument list must still give an array of two numbers, so that
    // script code can index the answer without a test.
    Item none = native(fn, {0, 3, 4});
    EXPECT_EQ(numbers(none), (std::vector<long>{0, 0})) << fn;
    EXPECT_EQ(numbers(native(fn, {})), (std::vector<long>{0, 0})) << fn;
  }
  // Back to one unit per pixel, as the anisotropic extents would scale later drawing on this DC.
  SetMapMode(canvas.dc(), MM_TEXT);
}

TEST(BridgeCopies, BitBltTakesDestinationSizeSourceThenRop) {
  DibCanvas source(16, 16, kWhite), target(16, 16, kWhite);
  // Red follows the column and green the row, up to 15 * 16 = 240, so no two pixels are alike. A
  // copy shifted by one pixel, or with x and y exchanged, then fails.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(source.dc(), x, y, RGB(x * 16, y * 16, 128));
  // The arguments are x 5, y 3, width 4, height 2, then the source point (1, 2). The numbers are
  // chosen so that exchanging width and height, or the two points, changes the result.
  EXPECT_TRUE(
      native("BITBLT", {itemOf(target.dc()), 5, 3, 4, 2, itemOf(source.dc()), 1, 2, int(SRCCOPY)})
          .log());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The copy covers columns 5 to 8 and rows 3 to 4. Target (5, 3) comes from source (1, 2),
      // hence the differences of 4 in x and 1 in y used below.
      bool inside = x >= 5 && x < 9 && y >= 3 && y < 5;
      EXPECT_EQ(target.at(x, y), inside ? source.at(x - 4, y - 1) : 0xFFFFFFu) << x << "," << y;
    }
  // The rop is used: NOTSRCCOPY inverts.
  native("BITBLT", {itemOf(target.dc()), 0, 0, 1, 1, itemOf(source.dc()), 0, 0, int(NOTSRCCOPY)});
  // Source (0, 0) is 0x000080, so its inverse is 0xFFFF7F. The mask drops the top byte, which the
  // inversion also sets.
  EXPECT_EQ(target.at(0, 0), ~source.at(0, 0) & 0xFFFFFFu);
  EXPECT_FALSE(native("BITBLT", {0, 0, 0, 1, 1, itemOf(source.dc()), 0, 0, int(SRCCOPY)}).log());
}

// A 2 x 2 32-bit DIB passed by address, and addresses that may not be read.
TEST(BridgeCopies, DibBitsComeFromTheAddressesGiven) {
  // A header without a colour table is enough, since 32-bit BI_RGB pixels carry their colours
  // themselves. The height of -2 makes the rows top-down, so `bits[0]` and `bits[1]` are the upper
  // row.
  struct {
    BITMAPINFOHEADER header;
  } info{{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}};
  const std::uint32_t bits[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  DibCanvas canvas(8, 8, kWhite);
  Item dc = itemOf(canvas.dc());
  // Draws the 2 x 2 image at (3, 4), with only the two addresses and the number of rows varying.
  // The answer is the count of rows set, so 0 means that the call was refused.
  auto set = [&](Item pBits, Item pInfo, int lines) {
    return native("SETDIBITSTODEVICE",
                  {dc, 3, 4, 2, 2, 0, 0, 0, lines, pBits, pInfo, int(DIB_RGB_COLORS)})
        .nl();
  };
  EXPECT_EQ(set(itemOf(bits), itemOf(&info), 2), 2);
  EXPECT_EQ(canvas.at(3, 4), 0xFF0000u);
  EXPECT_EQ(canvas.at(4, 4), 0x00FF00u);
  EXPECT_EQ(canvas.at(3, 5), 0x0000FFu);
  EXPECT_EQ(canvas.at(4, 5), 0x123456u);
  EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFu);

  // The last 8 bytes of a committed page, followed by one that is not.
  auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE, PAGE_NOACCESS));
  // Two pages are reserved but only the first is committed, so any read from byte 4096 on faults.
  // The native has to find that out before GDI reads the memory.
  ASSERT_NE(VirtualAlloc(pages, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
  // 8 bytes are exactly one row of two 4-byte pixels. Two rows need 16 bytes and would run 8 bytes
  // into the uncommitted page.
  char* tail = pages + 4096 - 8;
  std::memcpy(tail, bits, 8);
  // Wipes the image drawn by the successful call, so that the white pixel checked below proves the
  // refused calls drew nothing.
  canvas.fill(RECT{0, 0, 8, 8}, kWhite);
  EXPECT_EQ(set(itemOf(tail), itemOf(&info), 2), 0) << "the second row lies past the page";
  EXPECT_EQ(set(itemOf(bits), itemOf(pages + 4096), 2), 0) << "the header may not be read";
  EXPECT_EQ(set(itemOf(bits), 0, 2), 0);
  EXPECT_EQ(canvas.at(3, 4), 0xFFFFFFu) << "nothing drawn";
  EXPECT_EQ(set(itemOf(tail), itemOf(&info), 1), 1) << "one row fits";
  // Sizes whose table or rows would not fit in 32 bits.
  auto huge = info;
  // 0xFFFFFFFF entries of 4 bytes plus the 40-byte header would wrap to 36 in 32-bit arithmetic,
  // which looks like a small readable block.
  huge.header.biClrUsed = 0xFFFFFFFF;
  EXPECT_EQ(set(itemOf(bits), itemOf(&huge), 2), 0);
  huge = info;
  // A row is 32767 * 4 = 131068 bytes, and 32767 of them make 4,294,705,156, more than a signed
  // 32-bit count holds and far beyond the 16 bytes of `bits`.
  huge.header.biWidth = 0x7FFF;
  EXPECT_EQ(set(itemOf(bits), itemOf(&huge), 0x7FFF), 0);
  // MEM_RELEASE requires a size of 0 and gives back the whole reservation, including the page that
  // was not committed.
  VirtualFree(pages, 0, MEM_RELEASE);
}

// The structure starts zeroed, so a handle that is no bitmap yields 0 x 0 and fails the size
// checks instead of showing stray values.
SIZE bitmapSize(const Item& h) {
  BITMAP bm{};
  GetObjectA(handleOf<HBITMAP>(h), sizeof bm, &bm);
  return {bm.bmWidth, bm.bmHeight};
}

TEST(BridgeDoubleBuffer, ParentCopyIsOnePixelLargerAndStartsAtTheParentsOrigin) {
  HWND parent = plainWindow(nullptr, 10, 10, 120, 100);
  HWND child = plainWindow(parent, 40, 30, 30, 20);
  fillWindow(parent, RECT{0, 0, 120, 100}, kBlue);
  // The red patch sits in the parent's top left corner, far from the child at (40, 30). A copy of
  // the pixels behind the child would be all blue, so red at (0, 0) proves where the copy starts.
  fillWindow(parent, RECT{0, 0, 3, 2}, kRed);
  HDC childDC = GetDC(child);
  // The answer ties the drawing session together: element 1 is the window, 3 the memory DC and 4
  // the bitmap selected into it. The same array is later handed to `CZDISPEND`, which needs it
  // whole.
  Item disp = native("DISPBEGINPARENT", {itemOf(child), itemOf(childDC)});
  ASSERT_EQ(disp.len(), 5u);
  EXPECT_EQ(disp[1].nl(), itemOf(child).nl());
  SIZE size = bitmapSize(disp[4]);
  EXPECT_EQ(size.cx, 31);
  EXPECT_EQ(size.cy, 21);
  HDC memDC = handleOf<HDC>(disp[3]);
  EXPECT_EQ(GetCurrentObject(memDC, OBJ_BITMAP), handleOf<HGDIOBJ>(disp[4]));
  // The patch covers columns 0-2 and rows 0-1, so (2, 1) is its last red pixel and (3, 1) is
  // already blue. (30, 20) lies in the additional column and row, which must be filled too.
  cz::test::Pixels start = cz::test::captureDC(memDC, 31, 21);
  EXPECT_EQ(start.at(0, 0), 0xFF0000u);
  EXPECT_EQ(start.at(2, 1), 0xFF0000u);
  EXPECT_EQ(start.at(3, 1), 0x0000FFu);
  EXPECT_EQ(start.at(30, 20), 0x0000FFu);
  // CZDISPEND puts the copy on the child and frees the memory DC.
  EXPECT_EQ(native("CZDISPEND", {disp}).nl(), itemOf(childDC).nl());
  // `GetObjectType` answers 0 for a handle that is no longer valid, so these two lines show that
  // both the memory DC and its bitmap are gone.
  EXPECT_EQ(GetObjectType(memDC), 0u);
  EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(disp[4])), 0u);
  cz::test::Pixels shown = cz::test::captureDC(childDC, 30, 20);
  EXPECT_EQ(shown.at(0, 0), 0xFF0000u);
  EXPECT_EQ(shown.at(10, 10), 0x0000FFu);
  // The child's DC came from `GetDC` in this test and survives `CZDISPEND`, so it is released
  // here, before the window goes. Destroying the parent also destroys the child.
  ReleaseDC(child, childDC);
  DestroyWindow(parent);
}

// A short or foreign DispContext ends without touching memory it lacks.
TEST(BridgeDoubleBuffer, ShortDispContextsAnswerNoDC) {
  // Two elements end before the memory DC and bitmap at 3 and 4, the empty array has none, and 7
  // is no array at all. Each must answer 0.
  for (const Item& disp : {Item::array({0, 0}), Item::array(), Item(7)})
    EXPECT_EQ(native("CZDISPEND", {disp}).nl(), 0);
}

TEST(BridgeAreas, SavedAreaIncludesItsLastRowAndColumnAndComesBack) {
  DibCanvas canvas(20, 20, kWhite);
  Item dc = itemOf(canvas.dc());
  canvas.fill(RECT{2, 3, 7, 9}, kRed);  // columns 2-6, rows 3-8
  // The coordinates are top 3, left 2, bottom 8, right 6, with both ends included: 6 - 2 + 1 = 5
  // columns and 8 - 3 + 1 = 6 rows, just the red block.
  Item saved = native("SAVEWINDOWAREA", {dc, 3, 2, 8, 6});
  ASSERT_NE(saved.nl(), 0);
  SIZE size = bitmapSize(saved);
  EXPECT_EQ(size.cx, 5);
  EXPECT_EQ(size.cy, 6);
  canvas.fill(RECT{0, 0, 20, 20}, kWhite);
  // Restores to another place, rows 10-15 and columns 12-16, again 6 by 5. A restore that reused
  // the saved position would fail the pixel loop.
  EXPECT_TRUE(native("RESTOREWINDOWAREA", {dc, saved, 10, 12, 15, 16}).log());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 12 && x <= 16 && y >= 10 && y <= 15;
      EXPECT_EQ(canvas.at(x, y), inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
  EXPECT_TRUE(native("DELETEOBJECT", {saved}).log());
  // A handle that is no bitmap, or one already deleted.
  EXPECT_FALSE(native("RESTOREWINDOWAREA", {dc, saved, 0, 0, 3, 3}).log());
  // A live GDI handle of the wrong kind, the DC itself, is passed where the bitmap belongs.
  EXPECT_FALSE(native("RESTOREWINDOWAREA", {dc, dc, 0, 0, 3, 3}).log());
  EXPECT_FALSE(native("RESTOREWINDOWAREA", {dc, 0}).log());
  EXPECT_EQ(native("SAVEWINDOWAREA", {0, 0, 0, 3, 3}).nl(), 0);
}

// Without coordinates a window's whole rectangle from its own origin.
TEST(BridgeAreas, AWindowsWholeAreaByDefault) {
  HWND hwnd = plainWindow(nullptr, 20, 20, 50, 40);
  RECT client{};
  GetClientRect(hwnd, &client);
  fillWindow(hwnd, client, kRed);
  Item saved = native("SAVEWINDOWAREA", {itemOf(hwnd)});
  ASSERT_NE(saved.nl(), 0);
  SIZE size = bitmapSize(saved);
  // The default right and bottom are the window's width and height, and both are included: 0
  // through 50 is 51 columns, 0 through 40 is 41 rows.
  EXPECT_EQ(size.cx, 51);
  EXPECT_EQ(size.cy, 41);
  fillWindow(hwnd, client, kWhite);
  // A window handle serves here where the test above passed a DC, and the omitted coordinates
  // select the same default area as in the save.
  EXPECT_TRUE(native("RESTOREWINDOWAREA", {itemOf(hwnd), saved}).log());
  cz::test::Pixels back = cz::test::captureClient(hwnd);
  EXPECT_EQ(back.at(0, 0), 0xFF0000u);
  EXPECT_EQ(back.at(49, 39), 0xFF0000u);
  EXPECT_TRUE(native("DELETEOBJECT", {saved}).log());
  DestroyWindow(hwnd);
}

TEST(BridgeObjects, StockPensObjectTestsAndWindowDCs) {
  DibCanvas canvas(4, 4);
  Item dc = itemOf(canvas.dc());
  // Selecting a pen answers the one it replaces. A new DC holds the black stock pen, so the first
  // call answers black and the next one white.
  Item black = native("SELECTWHITEPEN", {dc});
  EXPECT_EQ(handleOf<HGDIOBJ>(black), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(WHITE_PEN));
  EXPECT_EQ(handleOf<HGDIOBJ>(native("SELECTBLACKPEN", {dc})), GetStockObject(WHITE_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));

  Item brush = native("CREATESOLIDBRUSH", {5});
  EXPECT_TRUE(native("ISGDIOBJECT", {brush}).log());
  EXPECT_TRUE(native("ISGDIOBJECT", {dc}).log());
  EXPECT_TRUE(native("DELETEOBJECT", {brush}).log());
  // The brush was deleted just above, so its handle is stale. 0 and an arbitrary number complete
  // the values that name no object.
  for (const Item& h : {brush, Item(0), Item(0x7ff0)})
    EXPECT_FALSE(native("ISGDIOBJECT", {h}).log());
  EXPECT_EQ(native("SELECTOBJECT", {dc, brush}).nl(), 0) << "deleted";

  HWND hwnd = plainWindow(nullptr, 0, 0, 30, 30);
  // A window DC has to be released, and that must happen before `DestroyWindow` makes the window
  // handle invalid.
  Item windowDC = native("GETWINDOWDC", {itemOf(hwnd)});
  EXPECT_EQ(WindowFromDC(handleOf<HDC>(windowDC)), hwnd);
  EXPECT_TRUE(native("RELEASEDC", {itemOf(hwnd), windowDC}).log());
  DestroyWindow(hwnd);

  EXPECT_EQ(native("GETSYSMETRICS", {SM_CXSCREEN}).nl(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(native("GETSYSMETRICS", {SM_CYCAPTION}).nl(), GetSystemMetrics(SM_CYCAPTION));
  // user32's own count (Wine's is a stub), through the entry point found by name.
  for (DWORD flags : {GR_GDIOBJECTS, GR_USEROBJECTS})
    EXPECT_EQ(native("GETGUIRESOURCES", {int(flags)}).nl(),
              long(GetGuiResources(GetCurrentProcess(), flags)));
}

}  // namespace
