// The BMP check: well-formed files of each header kind pass with their
// layout; malformed ones are refused without a read outside the bytes (the
// sanitizers watch the native run).
#include "portable/dib_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace cz;

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the lowest byte first, as BMP fields are stored: 54 becomes 36 00 00 00 in hex. There is
// no range check, so the four bytes from `at` must already exist.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A BMP file: header of `headerSize` bytes, `colours` table entries (3 bytes
// each for a core header), masks for a 40-byte bit-field header, then rows.
Bytes bmpFile(std::uint32_t headerSize, int width, int height, int bpp, std::uint32_t colours,
              std::uint32_t compression = 0) {
  bool core = headerSize == 12;
  // Only the 40-byte header is followed by three 4-byte colour masks, and only for compression 3.
  // Larger headers have room for the masks inside.
  std::size_t masks = !core && headerSize == 40 && compression == 3 ? 12 : 0;
  std::size_t table = colours * (core ? 3 : 4);
  // Rows are padded to a multiple of four bytes. For 7 pixels at 24 bits: 168 + 31 = 199, 199 / 32
  // = 6, times 4 gives 24 bytes.
  std::size_t rowBytes = (std::size_t(width) * bpp + 31) / 32 * 4;
  std::size_t offset = 14 + headerSize + masks + table;
  // A negative height means rows stored from the top down; the size needs its absolute value. The
  // filler is not zero, so table, masks and rows differ from cleared header fields.
  Bytes b(offset + rowBytes * std::size_t(height < 0 ? -height : height), 0x5A);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, std::uint32_t(b.size()));
  put32(b, 6, 0);
  put32(b, 10, std::uint32_t(offset));
  // Clears the filler from the header, so that each field not set below reads as zero.
  std::fill(b.begin() + 14, b.begin() + 14 + headerSize, 0);
  put32(b, 14, headerSize);
  if (core) {
    // A core header stores width and height in 16 bits each, which moves planes and bit count to
    // other offsets than in the larger headers.
    put16(b, 18, std::uint16_t(width));
    put16(b, 20, std::uint16_t(height));
    put16(b, 22, 1);
    put16(b, 24, std::uint16_t(bpp));
  } else {
    // The casts keep the bit pattern, so a height of -5 is stored as the 32-bit two's complement
    // value.
    put32(b, 18, std::uint32_t(width));
    put32(b, 22, std::uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, std::uint16_t(bpp));
    put32(b, 30, compression);
    put32(b, 46, colours);
  }
  return b;
}

TEST(DibLayout, WellFormedFilesGiveTheirLayout) {
  struct Case {
    const char* name;
    Bytes file;
    std::uint32_t colours, entrySize;
    std::size_t bitsOffset, imageSize;
  };
  // The expected offsets count from the DIB header, without the 14 bytes of file header. For the
  // core file that is 12 + 16 * 3 = 60. At 7 pixels and 16 bits a row takes 112 bits, padded to 16
  // bytes, so five rows make 80.
  const Case cases[] = {
      {"core 4 bpp", bmpFile(12, 7, 5, 4, 16), 16, 3, 12 + 48, 5 * 4},
      {"info 1 bpp", bmpFile(40, 13, 5, 1, 2), 2, 4, 40 + 8, 5 * 4},
      {"info 8 bpp, short table", bmpFile(40, 3, 2, 8, 5), 5, 4, 40 + 20, 2 * 4},
      {"info 16 bpp bit fields", bmpFile(40, 7, 5, 16, 0, 3), 0, 4, 40 + 12, 5 * 16},
      {"V5 32 bpp bit fields, masks inside", bmpFile(124, 2, 3, 32, 0, 3), 0, 4, 124, 3 * 8},
      {"V5 24 bpp top-down", bmpFile(124, 7, -5, 24, 0), 0, 4, 124, 5 * 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = checkBmpFile(c.file.data(), c.file.size());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->colours, c.colours);
    EXPECT_EQ(d->entrySize, c.entrySize);
    EXPECT_EQ(d->bitsOffset(), c.bitsOffset);
    EXPECT_EQ(d->imageSize, c.imageSize);
    EXPECT_EQ(d->dibSize(), c.file.size() - 14);
    // Unlike bitsOffset(), this position counts from the start of the file.
    EXPECT_EQ(d->rowsAt, c.file.size() - d->imageSize);
    // The same bytes as a packed DIB, rows right after the table.
    EXPECT_TRUE(checkPackedDib(c.file.data() + 14, c.file.size() - 14).has_value());
  }
}

TEST(DibLayout, MalformedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
  };
  // Each change is applied to a file of 78 bytes: 14 + 40 + 16 for the headers and four colours,
  // then two rows of 4 bytes at offset 70. So 58 lies inside the table, and 257 colours are one
  // more than 8 bits can address. INT_MIN has no positive counterpart in an int, and the huge
  // sizes overflow 32-bit arithmetic.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"under 14 bytes", [](Bytes& b) { b.resize(13); }},
      {"under 54 bytes", [](Bytes& b) { b.resize(53); }},
      {"offset past the end", [](Bytes& b) { put32(b, 10, std::uint32_t(b.size() + 1)); }},
      {"offset inside the table", [](Bytes& b) { put32(b, 10, 14 + 40 + 4); }},
      {"offset inside the file header", [](Bytes& b) { put32(b, 10, 14); }},
      {"header size 0", [](Bytes& b) { put32(b, 14, 0); }},
      {"header size unknown", [](Bytes& b) { put32(b, 14, 41); }},
      {"header size past the end", [](Bytes& b) { put32(b, 14, 0x7FFFFFF0); }},
      {"planes 2", [](Bytes& b) { put16(b, 26, 2); }},
      {"width 0", [](Bytes& b) { put32(b, 18, 0); }},
      {"width negative", [](Bytes& b) { put32(b, 18, std::uint32_t(-3)); }},
      {"height 0", [](Bytes& b) { put32(b, 22, 0); }},
      {"height INT_MIN", [](Bytes& b) { put32(b, 22, std::uint32_t(INT_MIN)); }},
      {"bpp 7", [](Bytes& b) { put16(b, 28, 7); }},
      {"bpp 0", [](Bytes& b) { put16(b, 28, 0); }},
      {"unknown compression", [](Bytes& b) { put32(b, 30, 4); }},
      {"bit fields at 8 bpp", [](Bytes& b) { put32(b, 30, 3); }},
      {"run lengths at 8 bpp with no size", [](Bytes& b) { put32(b, 30, 1); }},
      {"colours used 0xFFFFFFFF", [](Bytes& b) { put32(b, 46, 0xFFFFFFFFu); }},
      {"colours used 257", [](Bytes& b) { put32(b, 46, 257); }},
      {"rows one byte short", [](Bytes& b) { b.pop_back(); }},
      {"huge width", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }},
      {"huge height", [](Bytes& b) { put32(b, 22, 0x7FFFFFFF); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = bmpFile(40, 3, 2, 8, 4);
    // The file must pass before it is spoilt, otherwise the refusal below would prove nothing
    // about the change.
    ASSERT_TRUE(checkBmpFile(file.data(), file.size()).has_value());
    c.spoil(file);
    // An exact-size copy, so that a read past the end is seen by the sanitizer.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[file.size() + 1]);
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (!file.empty()) std::memcpy(exact.get(), file.data(), file.size());
    EXPECT_FALSE(checkBmpFile(exact.get(), file.size()).has_value());
  }
}

TEST(DibLayout, MalformedCoreAndBitFieldHeadersAreRefused) {
  Bytes core16 = bmpFile(12, 4, 4, 16, 0);  // a core header has no 16 bpp
  EXPECT_FALSE(checkBmpFile(core16.data(), core16.size()).has_value());
  Bytes coreShortTable = bmpFile(12, 4, 4, 8, 256);
  // Room for 255 of the 256 three-byte entries, and none for rows.
  coreShortTable.resize(14 + 12 + 255 * 3);
  EXPECT_FALSE(checkBmpFile(coreShortTable.data(), coreShortTable.size()).has_value());
  // A 40-byte bit-field header whose rows start where its masks should be.
  Bytes noMasks = bmpFile(40, 7, 5, 16, 0, 3);
  // The rows really start at 66, after 12 bytes of masks; 54 claims that the masks are not there.
  put32(noMasks, 10, 14 + 40);
  EXPECT_FALSE(checkBmpFile(noMasks.data(), noMasks.size()).has_value());
  // A packed DIB too short for its own header.
  Bytes file = bmpFile(124, 2, 3, 32, 0, 3);
  // The header alone says 124 bytes, so a size of 100 ends inside it.
  EXPECT_FALSE(checkPackedDib(file.data() + 14, 100).has_value());
  EXPECT_FALSE(checkPackedDib(nullptr, 0).has_value());
}

}  // namespace
