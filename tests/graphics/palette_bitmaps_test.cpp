// Palette bitmaps from BMP files and bitmap resources: the pair
// {hBitmap, hPalette} by depth and header, the palette's entries against the
// file's colour table, the resource module, and their tracker entries.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"

using namespace cz;
using namespace bitmaps;
using graphics::handleOf;
using graphics::readFile;

namespace {

std::vector<std::uint32_t> paletteEntries(HPALETTE h) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(h, 0, 0, nullptr));
  GetPaletteEntries(h, 0, UINT(entries.size()), entries.data());
  std::vector<std::uint32_t> rgb;
  for (const PALETTEENTRY& e : entries)
    rgb.push_back(std::uint32_t(e.peRed) << 16 | std::uint32_t(e.peGreen) << 8 | e.peBlue);
  return rgb;
}

void freePair(const Item& pair) {
  for (std::size_t i : {1u, 2u})
    if (pair[i].nl()) EXPECT_TRUE(native("DELETEOBJECT", {pair[i]}).log());
}

// {hBitmap, 0} up to 16 colours, {hBitmap, hPalette} above, its entries
// those of the file's table; the bitmap holds the file's pixels.
void expectPairOf(const Item& pair, const std::string& fixture) {
  SCOPED_TRACE(fixture);
  const BmpFacts facts = factsOf(readFile((fixture + ".bmp").c_str()));
  ASSERT_TRUE(pair.isArray());
  ASSERT_NE(pair[1].nl(), 0);
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(pair[1]), facts.width, facts.height),
            decodedRgb(fixture));
  EXPECT_EQ(timesListed("BMP", pair[1]), 1);
  if (facts.table.size() <= 16) {
    EXPECT_EQ(pair[2].nl(), 0);
    return;
  }
  ASSERT_NE(pair[2].nl(), 0);
  EXPECT_EQ(paletteEntries(handleOf<HPALETTE>(pair[2])), facts.table);
  EXPECT_EQ(timesListed("PAL", pair[2]), 1);
}

TEST(PaletteBitmaps, ReadFromFilesByDepthAndHeader) {
  for (const char* fixture : {"d4_h40", "d8_h40", "d8_h124", "d24_h40", "d24_h124"}) {
    Item pair = native("PALBMPREAD", {0, std::string(fixture) + ".bmp"});
    expectPairOf(pair, fixture);
    freePair(pair);
  }
  Item none = native("PALBMPREAD", {0, "no_such_file.bmp"});
  ASSERT_TRUE(none.isArray());
  EXPECT_EQ(none[1].nl(), 0);
  EXPECT_EQ(none[2].nl(), 0);
}

TEST(PaletteBitmaps, LoadedFromTheResourceModule) {
  Item logo = native("PALBMPLOAD", {"LOGO"});
  expectPairOf(logo, "d8_h40");
  freePair(logo);
  Item byId = native("PALBMPLOAD", {7});
  expectPairOf(byId, "d24_h40");
  freePair(byId);
  Item missing = native("PALBMPLOAD", {"NO_SUCH_BITMAP"});
  EXPECT_EQ(missing[1].nl(), 0);
  EXPECT_EQ(missing[2].nl(), 0);
  // Another resource module has a LOGO of its own.
  ASSERT_NE(native("SETRESOURCES", {"graphres.dll"}).nl(), 0);
  Item theirs = native("PALBMPLOAD", {"LOGO"});
  expectPairOf(theirs, "d4_h40");
  freePair(theirs);
  native("FREERESOURCES", {});
}

TEST(PaletteBitmaps, BlockWordAt2) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  p[2] = 0x34, p[3] = 0x12;
  GlobalUnlock(h);
  EXPECT_EQ(native("BLOCKWORDAT2", {graphics::itemOf(h)}).nl(), 0x1234);
  EXPECT_EQ(native("BLOCKWORDAT2", {0}).nl(), 16);
  GlobalFree(h);
}

}  // namespace
