// Icons and image lists through comctl32: TImageList's images drawn back by
// ImageList_Draw, the bitmaps it owns ended once, lists read from a BMP
// strip; the icon natives, and an icon drawn in its selected look.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/image_list.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;
using L = TImageListData;

namespace cz {

// A bitmap object as an image list takes it: its handle, and how many
// times it was ended.
CZ_DATA(TTestBitmap, HBObject, hBitmap, nEnded);
CZ_CLASS(TTestBitmap, HBObject) {
  c.numeric({TTestBitmapData::nEnded});
  c.method("End", [](const Item& self) {
    self[TTestBitmapData::nEnded] = self[TTestBitmapData::nEnded].i64() + 1;
  });
}

}  // namespace cz

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit top-down bitmap of `width` x 16, filled by colourAt(x, y).
template <class Colour>
HBITMAP makeBitmap(int width, Colour colourAt) {
  std::vector<std::uint32_t> bits(std::size_t(width) * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x) bits[y * width + x] = cz::test::rgbOf(colourAt(x, y));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HBITMAP h = CreateDIBitmap(screen, &bi.bmiHeader, CBM_INIT, bits.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return h;
}

// Red, with a magenta top-left pixel.
COLORREF redCornered(int x, int y) { return x == 0 && y == 0 ? kMagenta : RGB(255, 0, 0); }

Item bitmapObject(HBITMAP h) {
  Item b = TTestBitmapClass().instance();
  b[TTestBitmapData::hBitmap] = itemOf(h);
  return b;
}

// Image `index` drawn transparently over blue; answers the canvas.
std::uint32_t drawnAt(const Item& list, int index, int x, int y) {
  DibCanvas canvas(16, 16, RGB(0, 0, 255));
  ImageList_Draw(handleOf<HIMAGELIST>(list[L::hImageList]), index, canvas.dc(), 0, 0,
                 ILD_TRANSPARENT);
  return canvas.at(x, y);
}

TEST(ImageList, AddAndAddMaskedDrawTheirImages) {
  Item list = TImageList::New();
  ASSERT_NE(list[L::hImageList].i64(), 0);
  Item plain = bitmapObject(makeBitmap(16, redCornered));
  Item masked = bitmapObject(makeBitmap(16, redCornered));
  EXPECT_EQ(list.send("Add"_m, plain).i64(), 0);
  EXPECT_EQ(list.send("AddMasked"_m, masked, std::int64_t(kMagenta)).i64(), 1);
  EXPECT_EQ(ImageList_GetImageCount(handleOf<HIMAGELIST>(list[L::hImageList])), 2);
  // Add stores its mask too, NIL included.
  const Item& kept = list[L::aBitmaps];
  ASSERT_EQ(kept.len(), 3u);
  EXPECT_TRUE(same(kept[1], plain));
  EXPECT_TRUE(kept[2].isNil());
  EXPECT_TRUE(same(kept[3], masked));
  EXPECT_EQ(drawnAt(list, 0, 5, 5), 0xFF0000u);
  EXPECT_EQ(drawnAt(list, 1, 5, 5), 0xFF0000u);
  EXPECT_EQ(drawnAt(list, 1, 0, 0), 0x0000FFu);  // the mask colour shows the pane

  EXPECT_EQ(list.send("SetBkColor"_m, 0x00FF00).i64(), std::int64_t(CLR_NONE));
  EXPECT_EQ(list.send("SetBkColor"_m, CLR_NONE).i64(), 0x00FF00);

  list.send("End"_m);
  EXPECT_EQ(plain[TTestBitmapData::nEnded].i64(), 1);
  EXPECT_EQ(masked[TTestBitmapData::nEnded].i64(), 1);
  EXPECT_EQ(list[L::hImageList].i64(), 0);
  EXPECT_EQ(list[L::aBitmaps].len(), 0u);
  list.send("End"_m);  // a second End ends nothing again
  EXPECT_EQ(plain[TTestBitmapData::nEnded].i64(), 1);
  DeleteObject(handleOf<HBITMAP>(plain[TTestBitmapData::hBitmap]));
  DeleteObject(handleOf<HBITMAP>(masked[TTestBitmapData::hBitmap]));
}

// A 24-bit BMP file of `width` x 16 pixels, bottom-up.
void writeBmp(const std::string& file, int width, COLORREF (*colourAt)(int, int)) {
  const int stride = (width * 3 + 3) & ~3;
  std::string pixels(std::size_t(stride) * 16, '\0');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = colourAt(x, 15 - y);
      char* p = &pixels[std::size_t(y) * stride + x * 3];
      p[0] = char(GetBValue(c)), p[1] = char(GetGValue(c)), p[2] = char(GetRValue(c));
    }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = 16;
  info.biPlanes = 1;
  info.biBitCount = 24;
  BITMAPFILEHEADER head{0x4D42, DWORD(sizeof head + sizeof info + pixels.size()), 0, 0,
                        DWORD(sizeof head + sizeof info)};
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out << pixels;
}

// Two 16 x 16 images side by side: red, then green; magenta top-left corners.
COLORREF strip(int x, int y) {
  if (x % 16 == 0 && y == 0) return kMagenta;
  return x < 16 ? RGB(255, 0, 0) : RGB(0, 255, 0);
}

TEST(ImageList, ReadBitmapLoadsAStripOrNothing) {
  const std::string file = (std::filesystem::current_path() / "image_strip.bmp").string();
  writeBmp(file, 32, strip);
  Item list = TImageList::New();
  Item kept = bitmapObject(makeBitmap(16, redCornered));
  list.send("Add"_m, kept);
  const Item first = list[L::hImageList];
  list.send("ReadBitmap"_m, file);
  ASSERT_NE(list[L::hImageList].i64(), 0);
  EXPECT_NE(list[L::hImageList].i64(), first.i64());
  EXPECT_EQ(ImageList_GetImageCount(handleOf<HIMAGELIST>(list[L::hImageList])), 2);
  EXPECT_EQ(drawnAt(list, 1, 8, 8), 0x00FF00u);
  EXPECT_EQ(drawnAt(list, 1, 0, 0), 0x0000FFu);  // magenta is the default mask colour
  EXPECT_EQ(drawnAt(list, 0, 8, 8), 0xFF0000u);
  EXPECT_EQ(list[L::aBitmaps].len(), 2u);  // kept

  for (Item missing : {Item("no_such_strip.bmp"), Item()}) {
    list.send("ReadBitmap"_m, missing);
    EXPECT_EQ(list[L::hImageList].i64(), 0);
  }
  list.send("End"_m);
  EXPECT_EQ(kept[TTestBitmapData::nEnded].i64(), 1);
  DeleteObject(handleOf<HBITMAP>(kept[TTestBitmapData::hBitmap]));
  std::filesystem::remove(file);
}

TEST(ImageListNatives, RefusedImagesAndMissingLists) {
  EXPECT_EQ(call("ILADD"_f, 0, 0, 0).i64(), -1);
  EXPECT_EQ(call("ILADDMASKED"_f, 0, 0, 0).i64(), -1);
  EXPECT_EQ(call("ILADDICON"_f, 0, 0).i64(), -1);
  EXPECT_FALSE(call("ILDESTROY"_f, 0).log());
  Item list = call("ILCREATE"_f, 16, 16);
  EXPECT_EQ(call("ILADD"_f, list, 0, 0).i64(), -1);  // no bitmap
  EXPECT_TRUE(call("ILDESTROY"_f, list).log());
}

TEST(IconNatives, LoadCountAndDraw) {
  Item icon = call("LOADICON"_f, 0, 32512);  // IDI_APPLICATION
  ASSERT_NE(icon.i64(), 0);
  EXPECT_EQ(call("LOADICON"_f, 0, "NO_SUCH_ICON").i64(), 0);
  EXPECT_GT(call("NICONCOUNT"_f, "shell32.dll").i64(), 0);
  EXPECT_EQ(call("NICONCOUNT"_f, "no_such_file.ico").i64(), 0);
  Item list = call("ILCREATE"_f, 32, 32);
  EXPECT_EQ(call("ILADDICON"_f, list, icon).i64(), 0);
  call("ILDESTROY"_f, list);
}

TEST(IconNatives, DrawIconSelectedTintsTheOpaquePixels) {
  // White, opaque on the left half only.
  std::vector<std::uint8_t> andBits(32 * 4, 0);
  for (int row = 0; row < 32; ++row) andBits[row * 4 + 2] = andBits[row * 4 + 3] = 0xFF;
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, andBits.data());
  std::vector<std::uint32_t> white(32 * 32, 0);  // black where transparent
  for (int i = 0; i < 32 * 32; ++i)
    if (i % 32 < 16) white[i] = 0xFFFFFF;
  HBITMAP colour = CreateBitmap(32, 32, 1, 32, white.data());
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  DibCanvas canvas(40, 40, RGB(10, 200, 30));
  EXPECT_TRUE(call("DRAWICONSELECTED"_f, itemOf(canvas.dc()), 4, 2, itemOf(icon)).log());
  EXPECT_EQ(canvas.at(2 + 3, 4 + 3), 0x7F7FBFu);   // (127, 127, 191)
  EXPECT_EQ(canvas.at(2 + 20, 4 + 3), 0x0AC81Eu);  // transparent: the pane
  EXPECT_EQ(canvas.at(1, 3), 0x0AC81Eu);           // outside the icon
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(colour);
}

}  // namespace
