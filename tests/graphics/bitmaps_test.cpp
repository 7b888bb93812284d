// BMP files and packed DIBs through real GDI: every reader against
// ImageMagick's decoding of each depth and header kind, DIBREAD -> DIBWRITE
// byte for byte, DIBPALETTE against the file's table, malformed files, and the
// resource tracker's entries.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"

using namespace cz;
using namespace bitmaps;
using graphics::handleOf;
using graphics::itemOf;
using graphics::listed;
using graphics::readFile;
using graphics::trackerListing;

namespace {

// The names carry no extension: checkReaders adds .bmp and decodedRgb adds .rgb.
std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  std::stringstream all(BMP_FIXTURES);
  for (std::string name; std::getline(all, name, ',');) names.push_back(name);
  return names;
}

// Overwrites four bytes in place, low byte first. The string must already reach past at + 3, as
// the index is not checked.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

std::vector<std::uint32_t> pixelsOfBitmap(const Item& h, const BmpFacts& facts) {
  return bitmapPixels(handleOf<HBITMAP>(h), facts.width, facts.height);
}

// Every reader of the file <name>.bmp against the decoding `want`; writes
// written_<name>.bmp and frombitmap_<name>.bmp for the ImageMagick step.
void checkReaders(const std::string& name, const std::vector<std::uint32_t>& want) {
  const std::string file = name + ".bmp";
  const std::string bytes = readFile(file.c_str());
  // 26 bytes are the 14 of the file header and the 12 of the shortest info header, which factsOf
  // reads. A failed ASSERT leaves only this function, so the caller's loop goes on with the next
  // fixture.
  ASSERT_GT(bytes.size(), 26u) << "fixture missing";
  const BmpFacts facts = factsOf(bytes);
  ASSERT_EQ(want.size(), std::size_t(facts.width * facts.height));

  Item fromFile = native("READBITMAP", {0, file});
  ASSERT_NE(fromFile.nl(), 0);
  EXPECT_EQ(native("NBMPWIDTH", {fromFile}).ni(), facts.width);
  EXPECT_EQ(native("NBMPHEIGHT", {fromFile}).ni(), facts.height);
  EXPECT_EQ(pixelsOfBitmap(fromFile, facts), want) << "READBITMAP";

  // Gets the bytes of the whole file, file header included, and must give the same pixels as
  // reading from disk.
  Item fromString = native("CREATEMEMBITMAP", {0, bytes});
  ASSERT_NE(fromString.nl(), 0);
  EXPECT_EQ(pixelsOfBitmap(fromString, facts), want) << "CREATEMEMBITMAP";

  // Read while both bitmaps are alive. The listing at the end of the function must no longer hold
  // them.
  const std::string listing = trackerListing();
  EXPECT_TRUE(listed(listing, "BMP", fromFile));
  EXPECT_TRUE(listed(listing, "BMP", fromString));

  // DIBDRAW at row 1, column 2 of a white surface.
  Item hDib = native("DIBREAD", {file});
  ASSERT_NE(hDib.nl(), 0);
  EXPECT_EQ(native("DIBWIDTH", {hDib}).ni(), facts.width);
  EXPECT_EQ(native("DIBHEIGHT", {hDib}).ni(), facts.height);
  // Three columns and two rows larger than the DIB, which leaves a white margin on each side when
  // it is drawn at column 2, row 1.
  cz::test::DibCanvas surface(facts.width + 3, facts.height + 2, 0xFFFFFF);
  EXPECT_TRUE(native("DIBDRAW", {itemOf(surface.dc()), hDib, 0, 1, 2}).log());
  std::vector<std::uint32_t> drawn;
  for (int y = 0; y < facts.height; ++y)
    for (int x = 0; x < facts.width; ++x) drawn.push_back(surface.at(x + 2, y + 1));
  EXPECT_EQ(drawn, want) << "DIBDRAW";
  EXPECT_EQ(surface.at(1, 1), 0xFFFFFFu) << "left of the DIB untouched";
  EXPECT_EQ(surface.at(2, 0), 0xFFFFFFu) << "above the DIB untouched";

  // Read and written back: the very same bytes.
  const std::string written = "written_" + name + ".bmp";
  // An ASSERT, because the comparison below would otherwise read a missing file or one left by an
  // earlier run.
  ASSERT_TRUE(native("DIBWRITE", {written, hDib}).log());
  EXPECT_TRUE(readFile(written.c_str()) == bytes) << "DIBREAD -> DIBWRITE changed the file";

  Item hPal = native("DIBPALETTE", {hDib});
  if (facts.bitCount <= 8) {
    ASSERT_NE(hPal.nl(), 0);
    // One entry more than the table, so that a palette that is too long gives a count that differs
    // instead of being cut to the expected size.
    std::vector<PALETTEENTRY> entries(facts.table.size() + 1);
    UINT n = GetPaletteEntries(handleOf<HPALETTE>(hPal), 0, UINT(entries.size()), entries.data());
    ASSERT_EQ(n, facts.table.size());
    for (UINT i = 0; i < n; ++i)
      EXPECT_EQ(std::uint32_t(entries[i].peRed) << 16 | entries[i].peGreen << 8 | entries[i].peBlue,
                facts.table[i])
          << "entry " << i;
    EXPECT_TRUE(listed(trackerListing(), "PAL", hPal));
    EXPECT_TRUE(native("DELETEOBJECT", {hPal}).log());
  } else {
    // Files above 8 bits a pixel must answer 0 here, so there is no palette to delete.
    EXPECT_EQ(hPal.nl(), 0) << "no colour table, no palette";
  }

  // A DIB of the device bitmap, written at the screen's depth.
  Item fromBitmap = native("DIBFROMBITMAP", {fromFile});
  ASSERT_NE(fromBitmap.nl(), 0);
  const std::string again = "frombitmap_" + name + ".bmp";
  ASSERT_TRUE(native("DIBWRITE", {again, fromBitmap}).log());
  const std::string againBytes = readFile(again.c_str());
  // The file is checked by its header fields: the size at offset 2 is that of the whole file, and
  // the pixels begin at 54, right after a 14-byte and a 40-byte header with nothing between.
  EXPECT_EQ(againBytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(againBytes, 2), againBytes.size());
  EXPECT_EQ(u32(againBytes, 10), 14u + 40u);
  // Compared by pixels and not by bytes, since the depth is the screen's and not the fixture's.
  Item reread = native("READBITMAP", {0, again});
  EXPECT_EQ(pixelsOfBitmap(reread, facts), want) << "DIBFROMBITMAP";

  // The bitmaps are GDI objects and go through DELETEOBJECT, while the two DIBs are global memory
  // blocks and need GLOBALFREE.
  for (const Item& h : {fromFile, fromString, reread})
    EXPECT_TRUE(native("DELETEOBJECT", {h}).log());
  for (const Item& h : {hDib, fromBitmap}) EXPECT_TRUE(native("GLOBALFREE", {h}).log());
  const std::string after = trackerListing();
  EXPECT_FALSE(listed(after, "BMP", fromFile));
  EXPECT_FALSE(listed(after, "BMP", fromString));
}

TEST(BmpReaders, EveryReaderMatchesImageMagicksDecoding) {
  for (const std::string& name : fixtureNames()) {
    SCOPED_TRACE(name);
    checkReaders(name, decodedRgb(name));
  }
}

// ImageMagick writes no 40-byte header with bit fields; this one carries the
// 124-byte file's masks and rows after a 40-byte header.
TEST(BmpReaders, FortyByteHeaderWithBitFieldMasks) {
  const std::string v5 = readFile("d16_h124.bmp");
  // 138 = 14 + 124, the two headers of the source file. The pieces cut out below lie within them.
  ASSERT_GT(v5.size(), 138u);
  // Three pieces: the file header with the first 40 bytes of the info header, the three 4-byte
  // colour masks that follow them, and the rows from the offset stored at byte 10.
  std::string file = v5.substr(0, 14 + 40) + v5.substr(14 + 40, 12) + v5.substr(u32(v5, 10));
  // The copied headers still describe the longer file, so the file size, the start of the pixels
  // (14 + 40 + 12 = 66) and the header size are set anew.
  put32(file, 2, std::uint32_t(file.size()));
  put32(file, 10, 14 + 40 + 12);
  put32(file, 14, 40);
  FILE* out = std::fopen("d16_h40.bmp", "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  // The rows and masks are the same as in the source file, so its decoding is the expected result
  // here too.
  checkReaders("d16_h40", decodedRgb("d16_h124"));
}

// A well-formed 8-bit file spoilt in one field at a time.
TEST(BmpReaders, MalformedFilesGiveZeroFromEveryReader) {
  const std::string good = readFile("d8_h40.bmp");
  // 1078 = 14 + 40 + 256 * 4: the headers and a full colour table. More than that means there are
  // pixel rows, from which the last case takes a byte.
  ASSERT_GT(good.size(), 1078u);
  struct Case {
    const char* name;
    std::function<void(std::string&)> spoil;
  };
  // The offsets are those of a 40-byte header in a file: 10 start of the pixels, 14 header size,
  // 18 width, 22 height, 28 bits a pixel, 46 colours used. 0x80000000 is the one height whose sign
  // can't be turned round in 32 bits.
  const Case cases[] = {
      {"empty", [](std::string& s) { s.clear(); }},
      {"under 14 bytes", [](std::string& s) { s.resize(10); }},
      {"under 54 bytes", [](std::string& s) { s.resize(50); }},
      {"offset past the end", [](std::string& s) { put32(s, 10, std::uint32_t(s.size()) + 4); }},
      {"header size 0", [](std::string& s) { put32(s, 14, 0); }},
      {"header size too large", [](std::string& s) { put32(s, 14, 0x10000); }},
      {"width 0", [](std::string& s) { put32(s, 18, 0); }},
      {"height INT_MIN", [](std::string& s) { put32(s, 22, 0x80000000u); }},
      {"bpp 7", [](std::string& s) { s[28] = 7; }},
      {"colours used 0xFFFFFFFF", [](std::string& s) { put32(s, 46, 0xFFFFFFFFu); }},
      {"rows one byte short", [](std::string& s) { s.pop_back(); }},
  };
  // Entries only: the listing also holds the time it was written.
  const std::vector<std::string> before = graphics::trackerEntries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the good file again, so only one thing is wrong at a time.
    std::string bad = good;
    c.spoil(bad);
    const char* file = "malformed.bmp";
    FILE* out = std::fopen(file, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bad.data(), 1, bad.size(), out);
    std::fclose(out);
    // The same bytes go through the file readers and, as a string, through CREATEMEMBITMAP.
    EXPECT_EQ(native("READBITMAP", {0, file}).nl(), 0);
    EXPECT_EQ(native("CREATEMEMBITMAP", {0, bad}).nl(), 0);
    EXPECT_EQ(native("DIBREAD", {file}).nl(), 0);
    std::remove(file);
  }
  EXPECT_EQ(native("READBITMAP", {0, "no such file.bmp"}).nl(), 0);
  EXPECT_EQ(native("DIBREAD", {"no such file.bmp"}).nl(), 0);
  // Compares the listing from before the loop with the one after it, so a failed read that left a
  // live entry behind would show.
  EXPECT_EQ(graphics::trackerEntries(), before)
      << "failed creations are listed as 0, which CHECKRES skips";
}

TEST(DibWrite, WritesTheDibsOwnSizeAndFailsWithoutADib) {
  const std::string bytes = readFile("d24_h40.bmp");
  Item hDib = native("DIBREAD", {"d24_h40.bmp"});
  ASSERT_NE(hDib.nl(), 0);
  // The block holds the file without its 14-byte file header.
  EXPECT_EQ(native("GLOBALSIZE", {hDib}).nl(), long(bytes.size() - 14)) << "block sized to the DIB";
  // A block grown past its DIB still writes only the DIB.
  Item grown = native("GLOBALREALLOC", {hDib, long(bytes.size() + 100), GMEM_MOVEABLE});
  // From here on only grown is used, because a reallocation with GMEM_MOVEABLE may move the block.
  // It is now 114 bytes larger than the DIB, and these must not get into the file.
  ASSERT_NE(grown.nl(), 0);
  ASSERT_TRUE(native("DIBWRITE", {"grown.bmp", grown}).log());
  EXPECT_TRUE(readFile("grown.bmp") == bytes);
  std::remove("grown.bmp");

  EXPECT_FALSE(native("DIBWRITE", {"nowhere\\at all\\x.bmp", grown}).log()) << "no such folder";
  EXPECT_FALSE(native("DIBWRITE", {"zero.bmp", 0}).log());
  // The host's /dev/full opens for writing but takes no byte: every write
  // comes up short.
  HANDLE full = CreateFileA("Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // The open must succeed, so that the failure of DIBWRITE further down comes from the write and
  // not from the open.
  ASSERT_NE(full, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  // Checks the device itself first: if it took these two bytes, the DIBWRITE check below would say
  // nothing about short writes.
  EXPECT_FALSE(WriteFile(full, "BM", 2, &wrote, nullptr) && wrote == 2);
  CloseHandle(full);
  EXPECT_FALSE(native("DIBWRITE", {"Z:\\dev\\full", grown}).log()) << "a short write";
  // GHND gives a zeroed block, so the header size at its start is 0 and none of the DIB natives
  // can find a DIB in it.
  Item junk = native("GLOBALALLOC", {GHND, 16});
  EXPECT_FALSE(native("DIBWRITE", {"junk.bmp", junk}).log()) << "a block that holds no DIB";
  // The block must be turned down before the file is created, so no junk.bmp is left behind.
  EXPECT_EQ(GetFileAttributesA("junk.bmp"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(native("DIBPALETTE", {junk}).nl(), 0);
  EXPECT_EQ(native("DIBWIDTH", {junk}).nl(), 0);
  // A DC of 0 answers nil, while a good DC with a block that holds no DIB answers false, as
  // checked below.
  EXPECT_TRUE(native("DIBDRAW", {0, grown}).isNil());
  cz::test::DibCanvas surface(4, 4);
  EXPECT_FALSE(native("DIBDRAW", {itemOf(surface.dc()), junk}).log());
  native("GLOBALFREE", {junk});
  native("GLOBALFREE", {grown});
}

TEST(DibDraw, StretchesToTheGivenSize) {
  Item hDib = native("DIBREAD", {"d4_h40.bmp"});
  const std::vector<std::uint32_t> want = decodedRgb("d4_h40");
  cz::test::DibCanvas surface(20, 12, 0xFFFFFF);
  // The last two arguments are the target's width and height, twice those of the 7 x 5 fixture.
  EXPECT_TRUE(native("DIBDRAW", {itemOf(surface.dc()), hDib, 0, 0, 0, 14, 10}).log());
  // Each source pixel fills a 2 x 2 cell: the target pixel (13,9) comes from want[4 * 7 + 6] =
  // want[34], the last of 35. An ASSERT stops at the first wrong pixel instead of reporting up to
  // 140.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x)
      ASSERT_EQ(surface.at(x, y), want[(y / 2) * 7 + x / 2]) << x << "," << y;
  EXPECT_EQ(surface.at(14, 0), 0xFFFFFFu);
  native("GLOBALFREE", {hDib});
}

TEST(BitmapResources, LoadBitmapByNameAndNumber) {
  Item module = itemOf(GetModuleHandleA(nullptr));
  // The resource LOGO holds the same picture as d8_h40.bmp and number 7 the same as d24_h40.bmp,
  // so sizes and expected pixels are taken from those files.
  const BmpFacts logo = factsOf(readFile("d8_h40.bmp"));
  const BmpFacts seven = factsOf(readFile("d24_h40.bmp"));
  Item byName = native("LOADBITMAP", {module, "LOGO"});
  Item byNumber = native("LOADBITMAP", {module, 7});
  // 65543 is 0x10007, whose low 16 bits are 7.
  Item byWideNumber = native("LOADBITMAP", {module, 65536 + 7});
  EXPECT_EQ(pixelsOfBitmap(byName, logo), decodedRgb("d8_h40"));
  EXPECT_EQ(pixelsOfBitmap(byNumber, seven), decodedRgb("d24_h40"));
  EXPECT_EQ(pixelsOfBitmap(byWideNumber, seven), decodedRgb("d24_h40")) << "low 16 bits";
  EXPECT_EQ(native("LOADBITMAP", {module, "NOSUCH"}).nl(), 0);
  const std::string listing = trackerListing();
  // Number 7 is loaded twice, and each load is listed and deleted on its own.
  for (const Item& h : {byName, byNumber, byWideNumber}) {
    EXPECT_TRUE(listed(listing, "BMP", h));
    EXPECT_TRUE(native("DELETEOBJECT", {h}).log());
  }
}

TEST(BitmapHandles, WrongOrDeletedHandlesAnswerZero) {
  // A live GDI object of the wrong kind. It was made without a native, so the test deletes it
  // directly at the end.
  Item brush = itemOf(CreateSolidBrush(RGB(1, 2, 3)));
  Item deleted = native("CZBRUSHES", {1});
  native("DELETEOBJECT", {deleted});
  // No handle, a handle of another kind and a deleted one must give the same empty answers: 0,
  // false or an empty string.
  for (const Item& h : {Item(0), brush, deleted}) {
    EXPECT_EQ(native("NBMPWIDTH", {h}).nl(), 0);
    EXPECT_EQ(native("NBMPHEIGHT", {h}).nl(), 0);
    EXPECT_EQ(native("DIBFROMBITMAP", {h}).nl(), 0);
    EXPECT_FALSE(native("HASALPHA", {h}).log());
    EXPECT_EQ(native("BMPIMAGEFROMBITMAP", {h}).str(), "");
  }
  DeleteObject(handleOf<HBRUSH>(brush));
}

// A top-down DIB section of that depth whose every byte is `fill`.
HBITMAP dibSection(int bitCount, unsigned char fill) {
  BITMAPINFO info{};
  // The height of -3 makes the rows run top down. The section is 4 pixels wide.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, WORD(bitCount), BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows are padded to whole 32-bit words: at 24 bits (4 * 24 + 31) / 32 * 4 = 12 bytes, at 16
  // bits 8 bytes, times 3 rows. The count must not pass the section's memory.
  std::memset(bits, fill, std::size_t((4 * bitCount + 31) / 32 * 4 * 3));
  return h;
}

TEST(BitmapAlpha, OnlyThirtyTwoBitPixelsCarryAlpha) {
  HDC screen = GetDC(nullptr);
  const bool screen32 = GetDeviceCaps(screen, BITSPIXEL) >= 32;
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(screen32) << "the test display has 32 bits a pixel";
  struct Case {
    int bitCount;
    unsigned char fill;
    bool alpha;
  };
  // The 32-bit section filled with zeros has an alpha of 0 throughout and counts as having none.
  // The 24-bit one has the same fill as the first case but must answer false, so it is the depth
  // that decides there.
  const Case cases[] = {{32, 0x80, true}, {32, 0x00, false}, {24, 0x80, false}, {16, 0xFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    HBITMAP h = dibSection(c.bitCount, c.fill);
    EXPECT_EQ(native("HASALPHA", {itemOf(h)}).log(), c.alpha);
    DeleteObject(h);
  }
}

TEST(BitmapImages, BmpImageAndReadFileGlobalHoldTheWholeFile) {
  const std::string bytes = readFile("d8_h124.bmp");
  Item hBmp = native("READBITMAP", {0, "d8_h124.bmp"});
  std::string image = native("BMPIMAGEFROMBITMAP", {hBmp}).str();
  // 54 bytes are the two headers, 14 + 40. The checks below read the size field at offset 2.
  ASSERT_GE(image.size(), 54u);
  EXPECT_EQ(image.substr(0, 2), "BM");
  EXPECT_EQ(u32(image, 2), image.size());
  // The image is made from the bitmap and not from the file, so it is compared by reading it back
  // and looking at the pixels.
  Item copy = native("CREATEMEMBITMAP", {0, image});
  const BmpFacts facts = factsOf(bytes);
  EXPECT_EQ(pixelsOfBitmap(copy, facts), decodedRgb("d8_h124"));
  native("DELETEOBJECT", {hBmp});
  native("DELETEOBJECT", {copy});

  Item address = native("READFILEGLOBAL", {"d8_h124.bmp"});
  ASSERT_NE(address.nl(), 0);
  // The native answers an address and not a handle, so the bytes can be read directly.
  const char* p = handleOf<const char*>(address);
  EXPECT_TRUE(std::string(p, bytes.size()) == bytes);
  // The block belongs to the caller. GlobalHandle finds the handle for the address, and the lock
  // is given back before the block is freed.
  HGLOBAL block = GlobalHandle(p);
  GlobalUnlock(block);
  GlobalFree(block);
  EXPECT_EQ(native("READFILEGLOBAL", {"no such file"}).nl(), 0);
}

}  // namespace

namespace {

TEST(BitmapResources, FromTheResourceDllThatSetResourcesChose) {
  // This DLL has a LOGO of its own, with the pixels of d4_h40.bmp. The program's LOGO matches
  // d8_h40.bmp, so the pixels tell which module was asked.
  ASSERT_NE(native("SETRESOURCES", {"graphres.dll"}).nl(), 0);
  Item logo = native("LOADBITMAP", {native("GETRESOURCES", {}), "LOGO"});
  EXPECT_EQ(pixelsOfBitmap(logo, factsOf(readFile("d4_h40.bmp"))), decodedRgb("d4_h40"));
  EXPECT_TRUE(native("DELETEOBJECT", {logo}).log());
  // Puts the program's own module back, as the next line checks. Without it the choice of the DLL
  // would last beyond this test.
  native("FREERESOURCES", {});
  EXPECT_EQ(native("GETRESOURCES", {}).nl(), itemOf(GetModuleHandleA(nullptr)).nl());
}

TEST(BitmapHandles, CreateDibitmapPassesItsArgumentsThrough) {
  BITMAPINFO info{};
  // A positive height means bottom up, which makes no difference with a single row. The top byte
  // of each 32-bit pixel is not used with BI_RGB.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const std::uint32_t bits[2] = {0x00123456, 0x00ABCDEF};
  HDC screen = GetDC(nullptr);
  // Entries only: the listing also holds the time it was written.
  const std::vector<std::string> before = graphics::trackerEntries();
  Item h = native("CREATEDIBITMAP", {itemOf(screen), itemOf(&info.bmiHeader), CBM_INIT,
                                     itemOf(bits), itemOf(&info), DIB_RGB_COLORS});
  // CBM_INIT has copied the pixels into the bitmap by now, so neither the DC nor the local array
  // is needed any more.
  ReleaseDC(nullptr, screen);
  ASSERT_NE(h.nl(), 0);
  EXPECT_EQ(bitmapPixels(handleOf<HBITMAP>(h), 2, 1),
            (std::vector<std::uint32_t>{0x123456, 0xABCDEF}));
  EXPECT_EQ(graphics::trackerEntries(), before) << "not reported";
  // The tracker does not know this bitmap, so it is deleted directly and not through DELETEOBJECT.
  DeleteObject(handleOf<HBITMAP>(h));
}

}  // namespace
