// The layout of a device-independent bitmap held in memory, and the one check
// that every BMP and packed-DIB reader makes before it hands bytes to GDI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace cz {

constexpr std::size_t kRowsAfterTable = SIZE_MAX;

struct DibLayout {
  std::uint32_t headerSize = 0;  // 12 for a core header, 40 or more otherwise
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for top-down rows
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;  // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3
  std::uint32_t colours = 0;      // colour-table entries
  std::uint32_t entrySize = 0;    // 3 for a core header, else 4
  std::size_t masksSize = 0;      // the bit-field masks after a 40-byte header
  std::size_t imageSize = 0;      // bytes of pixel data
  std::size_t rowsAt = 0;         // where the rows start in the bytes checked

  bool core() const { return headerSize == 12; }
  // The colour table starts right after the header and its masks.
  std::size_t tableOffset() const { return headerSize + masksSize; }
  std::size_t tableSize() const { return std::size_t(colours) * entrySize; }
  // Offset of the pixel rows in a packed DIB with nothing between table and rows.
  std::size_t bitsOffset() const { return tableOffset() + tableSize(); }
  std::size_t dibSize() const { return bitsOffset() + imageSize; }
};

// Checks a packed DIB (header, masks, colour table, then pixel rows) of `size`
// bytes whose rows start `rowsAt` bytes into it (by default right after the
// table).
// Answers its layout when the header size is known, planes is 1, the bit count
// and compression go together, width and height are not 0, the table holds at
// most 2^bpp entries, and header, table and rows all lie inside the bytes;
// nothing otherwise.
std::optional<DibLayout> checkPackedDib(const unsigned char* dib, std::size_t size,
                                        std::size_t rowsAt = kRowsAfterTable);

// The same check for a whole BMP file (14-byte file header, then the packed
// DIB, with the rows at the file header's offset field).  The signature and
// the file-size field are not consulted.
std::optional<DibLayout> checkBmpFile(const unsigned char* file, std::size_t size);

constexpr std::size_t kBmpFileHeaderSize = 14;

}  // namespace cz
