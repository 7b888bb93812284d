// The BMP and packed-DIB check: whatever it accepts, the header, masks,
// colour table and rows it reports lie inside the bytes, so a reader that
// trusts the layout reads nothing outside them.
#include <cstddef>
#include <cstdint>

#include "../../source/portable/dib_layout.h"
#include "support/fuzz_input.h"

namespace {

// Reads every byte of [at, at + n), so the sanitizer sees a region that
// lies outside the input.
unsigned touch(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t n) {
  cz::fuzz::check(at <= size && n <= size - at, "a reported region lies outside the bytes");
  unsigned sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += data[at + i];
  return sum;
}

void checkLayout(const std::uint8_t* dib, std::size_t size, const cz::DibLayout& d) {
  cz::fuzz::check(d.width > 0 && d.height != 0, "an empty bitmap accepted");
  cz::fuzz::check(d.bitCount > 8 || d.colours <= (1u << d.bitCount), "more colours than bits");
  touch(dib, size, 0, d.headerSize);
  touch(dib, size, d.tableOffset(), d.tableSize());
  touch(dib, size, d.rowsAt, d.imageSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto file = cz::checkBmpFile(data, size)) {
    const std::uint8_t* dib = data + cz::kBmpFileHeaderSize;
    std::size_t dibSize = size - cz::kBmpFileHeaderSize;
    cz::DibLayout d = *file;
    cz::fuzz::check(d.rowsAt >= cz::kBmpFileHeaderSize, "rows inside the file header");
    d.rowsAt -= cz::kBmpFileHeaderSize;
    checkLayout(dib, dibSize, d);
  }
  if (auto packed = cz::checkPackedDib(data, size)) checkLayout(data, size, *packed);
  return 0;
}
