// The BMP and packed-DIB check: bytes in, layout or nothing out.
#include "dib_layout.h"

#include <climits>

namespace cz {
namespace {

// Turns the header bytes of a bitmap into a layout whose header, colour table and pixel rows have
// been bounds-checked against the given size, or into nothing at the first test that fails. The
// BMP check only handles the file header and passes the rest to the packed-DIB check, which reads
// the fields, then tests depth and dimensions, then sizes the table and finally the rows. Later
// steps rely on the earlier tests, so their order matters. Multi-byte fields are assembled byte by
// byte, low byte first, so the data needs no alignment.
std::uint32_t u32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool knownHeaderSize(std::uint32_t size) {
  for (std::uint32_t known : {12u, 40u, 52u, 56u, 108u, 124u})
    if (size == known) return true;
  return false;
}

bool validDepth(const DibLayout& d) {
  switch (d.compression) {
    case 0:  // BI_RGB
      if (d.core())
        return d.bitCount == 1 || d.bitCount == 4 || d.bitCount == 8 || d.bitCount == 24;
      return d.bitCount == 1 || d.bitCount == 4 || d.bitCount == 8 || d.bitCount == 16 ||
             d.bitCount == 24 || d.bitCount == 32;
    case 1: return d.bitCount == 8;                       // BI_RLE8
    case 2: return d.bitCount == 4;                       // BI_RLE4
    case 3: return d.bitCount == 16 || d.bitCount == 32;  // BI_BITFIELDS
    default: return false;
  }
}

}  // namespace

std::optional<DibLayout> checkPackedDib(const unsigned char* dib, std::size_t size,
                                        std::size_t rowsAt) {
  if (!dib || size < 4) return std::nullopt;
  DibLayout d;
  d.headerSize = u32(dib);
  // Once the whole header is known to fit, the fixed-offset reads below stay inside the data: they
  // end at byte 12 for a core header and byte 36 otherwise.
  if (!knownHeaderSize(d.headerSize) || d.headerSize > size) return std::nullopt;
  std::uint16_t planes;
  std::uint32_t clrUsed = 0, sizeImage = 0;
  if (d.core()) {
    d.width = u16(dib + 4);
    d.height = u16(dib + 6);
    planes = u16(dib + 8);
    d.bitCount = u16(dib + 10);
    d.entrySize = 3;
  } else {
    d.width = std::int32_t(u32(dib + 4));
    d.height = std::int32_t(u32(dib + 8));
    planes = u16(dib + 12);
    d.bitCount = u16(dib + 14);
    d.compression = u32(dib + 16);
    sizeImage = u32(dib + 20);
    clrUsed = u32(dib + 32);
    d.entrySize = 4;
    // Only the 40-byte header has its three 4-byte masks after it; the longer ones hold them
    // inside.
    if (d.compression == 3 && d.headerSize == 40) d.masksSize = 12;
  }
  if (planes != 1 || !validDepth(d)) return std::nullopt;
  if (d.width <= 0 || d.height == 0 || d.height == INT_MIN) return std::nullopt;
  // Compressed rows run bottom-up only.
  if (d.compression == 1 || d.compression == 2) {
    if (d.height < 0) return std::nullopt;
  }

  if (d.bitCount <= 8) {
    std::uint32_t most = 1u << d.bitCount;
    if (clrUsed > most) return std::nullopt;
    // A count of 0 means a full table: 8 bits per pixel gives 256 entries, 1024 bytes at 4 bytes
    // each.
    d.colours = clrUsed ? clrUsed : most;
  } else {
    // A table of more than 2^bpp entries can never be needed; the bounds
    // check below keeps any smaller one inside the data.
    if (d.bitCount < 32 && clrUsed > (1u << d.bitCount)) return std::nullopt;
    d.colours = clrUsed;
  }
  // The offset is tested first so that the subtraction cannot wrap.
  if (d.tableOffset() > size || d.tableSize() > size - d.tableOffset()) return std::nullopt;

  std::uint64_t rows = d.height < 0 ? -std::int64_t(d.height) : std::int64_t(d.height);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes.
  std::uint64_t rowBytes = (std::uint64_t(d.width) * d.bitCount + 31) / 32 * 4;
  if (rowBytes > size) return std::nullopt;  // keeps the product below in range
  std::uint64_t image =
      d.compression == 1 || d.compression == 2 ? std::uint64_t(sizeImage) : rowBytes * rows;
  // Compressed data has only the header's size field to go by, so a 0 there is refused.
  if (image == 0) return std::nullopt;
  std::size_t start = rowsAt == kRowsAfterTable ? d.bitsOffset() : rowsAt;
  // Rows may follow a gap after the table but may not overlap it.
  if (start < d.bitsOffset() || start > size || image > size - start) return std::nullopt;
  d.imageSize = std::size_t(image);
  d.rowsAt = start;
  return d;
}

std::optional<DibLayout> checkBmpFile(const unsigned char* file, std::size_t size) {
  if (!file || size < kBmpFileHeaderSize) return std::nullopt;
  std::uint32_t offset = u32(file + 10);
  if (offset < kBmpFileHeaderSize || offset > size) return std::nullopt;
  auto d = checkPackedDib(file + kBmpFileHeaderSize, size - kBmpFileHeaderSize,
                          offset - kBmpFileHeaderSize);
  // Counts from the file's start again: offset 54 was checked as 40. The layout's other offsets
  // still count from the DIB header.
  if (d) d->rowsAt = offset;
  return d;
}

}  // namespace cz
