// Packed DIBs: BMP files read into and written from moveable global-memory
// blocks, DIBs drawn, turned into palettes and made from bitmaps.  Every
// block is checked before GDI or a file sees its bytes.
#include <cstring>
#include <optional>

#include "../portable/dib_layout.h"
#include "bitmaps.h"
#include "gdi.h"
#include "global_memory.h"

using namespace cz;
using namespace cz::win;

namespace {

// A locked block and the DIB it holds (no layout when it holds none).
class LockedDib {
 public:
  // GlobalSize gives the check the real size of the block, so a header that claims more data than
  // the block holds yields no layout. A null handle or a failed lock leaves both the bytes and the
  // layout empty.
  explicit LockedDib(HGLOBAL h)
      : h_(h), bytes_(h ? static_cast<unsigned char*>(GlobalLock(h)) : nullptr) {
    if (bytes_) layout_ = checkPackedDib(bytes_, GlobalSize(h));
  }
  // Unlocks only what the constructor locked, so each successful GlobalLock is matched once.
  ~LockedDib() {
    if (bytes_) GlobalUnlock(h_);
  }
  // A copy would unlock the same block a second time, so copying is ruled out.
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;

  const unsigned char* bytes() const { return bytes_; }
  const std::optional<DibLayout>& layout() const { return layout_; }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes_); }
  // Reads the layout without testing it: call this only after layout() has proved non-empty.
  const unsigned char* bits() const { return bytes_ + layout_->bitsOffset(); }

 private:
  HGLOBAL h_;
  unsigned char* bytes_;
  std::optional<DibLayout> layout_;
};

void put32(unsigned char* at, std::uint32_t v) {
  // Lowest byte first, whatever the alignment of the target: 1078 (0x436) becomes 36 04 00 00. The
  // header fields at offsets 2, 6 and 10 need this, as they are not all aligned to 4 bytes.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The 14-byte file header in front of a DIB of that layout.
void fileHeader(unsigned char (&header)[kBmpFileHeaderSize], const DibLayout& d) {
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, std::uint32_t(kBmpFileHeaderSize + d.dibSize()));
  put32(header + 6, 0);
  // Offset of the rows from the start of the file. With a 40-byte header and 256 four-byte colours
  // the rows start at 40 + 1024 = 1064 in the DIB, so at 1078 in the file.
  put32(header + 10, std::uint32_t(kBmpFileHeaderSize + d.bitsOffset()));
}

// Colour-table entries of an info header of that bit count.
std::size_t tableSizeOf(const BITMAPINFOHEADER& h) {
  // An explicit count wins; otherwise depths up to 8 bits have a full table and deeper ones none.
  // So 8 bits give 256 entries or 1024 bytes, and 24 bits give 0.
  std::size_t n = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 ? (1u << h.biBitCount) : 0;
  // The three colour masks are DWORDs, the same size as an RGBQUAD, so they count as three more
  // entries (12 bytes).
  if (h.biCompression == BI_BITFIELDS) n += 3;
  return n * sizeof(RGBQUAD);
}

}  // namespace

namespace cz::win {

HGLOBAL DibReadFile(const char* file) {
  std::string bytes;
  if (!readWholeFile(file, bytes)) return nullptr;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Nothing is allocated until the file has passed the check, and the copies below rely on the
  // offsets and sizes it answers.
  auto d = checkBmpFile(p, bytes.size());
  if (!d) return nullptr;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, d->dibSize());
  auto* dib = h ? static_cast<unsigned char*>(GlobalLock(h)) : nullptr;
  if (!dib) {
    if (h) GlobalFree(h);
    return nullptr;
  }
  // The header and colour table follow the file header directly, but the rows are taken from where
  // the file says they start. Bytes lying between the table and the rows are dropped, so the block
  // is packed and its rows begin at bitsOffset().
  std::memcpy(dib, p + kBmpFileHeaderSize, d->bitsOffset());
  std::memcpy(dib + d->bitsOffset(), p + d->rowsAt, d->imageSize);
  GlobalUnlock(h);
  return h;
}

bool DibWriteFile(const char* file, HGLOBAL hDib) {
  LockedDib dib(hDib);
  // Tested before the file is opened, since CREATE_ALWAYS would empty an existing file even when
  // there is no DIB to write.
  if (!dib.layout()) return false;
  const DibLayout& d = *dib.layout();
  HANDLE out =
      CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  unsigned char header[kBmpFileHeaderSize];
  fileHeader(header, d);
  DWORD wrote = 0, wroteDib = 0;
  // Each write must also report its full length. The DIB's own size is written, not the block's,
  // because GlobalAlloc may round a block up.
  bool ok = WriteFile(out, header, sizeof header, &wrote, nullptr) && wrote == sizeof header &&
            WriteFile(out, dib.bytes(), DWORD(d.dibSize()), &wroteDib, nullptr) &&
            wroteDib == d.dibSize();
  CloseHandle(out);
  return ok;
}

bool DibDrawCore(HDC hDC, HGLOBAL hDib, int x, int y, HPALETTE hPal, int width, int height,
                 DWORD rop) {
  LockedDib dib(hDib);
  if (!dib.layout()) return false;
  const DibLayout& d = *dib.layout();
  x &= 0xFFFF, y &= 0xFFFF, width &= 0xFFFF, height &= 0xFFFF;
  // The palette has to be selected and realized before the drawing calls, which map the DIB's
  // colours through it.
  HPALETTE oldPal = hPal ? SelectPalette(hDC, hPal, FALSE) : nullptr;
  if (hPal) RealizePalette(hDC);
  // A negative height marks a top-down DIB; the drawing calls take a positive count of rows, so
  // -200 becomes 200.
  int rows = d.height < 0 ? -d.height : d.height;
  // Stretches only when both sizes are given. If either is 0 the DIB is drawn at its own size by
  // SetDIBitsToDevice, which takes no raster operation, so rop has no effect there.
  if (width && height)
    StretchDIBits(hDC, x, y, width, height, 0, 0, d.width, rows, dib.bits(), dib.info(),
                  DIB_RGB_COLORS, rop == DWORD(-1) ? SRCCOPY : rop);
  else
    SetDIBitsToDevice(hDC, x, y, DWORD(d.width), DWORD(rows), 0, 0, 0, UINT(rows), dib.bits(),
                      dib.info(), DIB_RGB_COLORS);
  if (hPal) {
    // The caller's DC gets its former palette back, as a background palette, so that hPal is no
    // longer selected and can be deleted.
    SelectPalette(hDC, oldPal, TRUE);
    RealizePalette(hDC);
  }
  return true;
}

HGLOBAL DibFromBitmap(HBITMAP hBmp, DWORD compression, WORD bitCount, HPALETTE hPal) {
  BITMAP bm{};
  if (!bitmapOf(hBmp, bm)) return nullptr;
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = bm.bmWidth;
  bi.biHeight = bm.bmHeight;
  bi.biPlanes = 1;
  // A bit count of 0 asks for the bitmap's own depth, planes times bits per pixel.
  bi.biBitCount = bitCount ? bitCount : WORD(bm.bmPlanes * bm.bmBitsPixel);
  bi.biCompression = compression;

  HDC dc = GetDC(nullptr);
  HPALETTE pal = hPal ? hPal : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HPALETTE oldPal = SelectPalette(dc, pal, FALSE);
  RealizePalette(dc);

  // The first block holds just the header and colour table, zeroed by GHND; the rows are added
  // once their size is known.
  HGLOBAL h = GlobalAlloc(GHND, bi.biSize + tableSizeOf(bi));
  HGLOBAL result = nullptr;
  if (auto* p = h ? static_cast<unsigned char*>(GlobalLock(h)) : nullptr) {
    std::memcpy(p, &bi, sizeof bi);
    // Without a buffer for the rows GetDIBits only fills in the header, biSizeImage included. The
    // header is then copied back to bi, since the sizes below are worked out from it.
    GetDIBits(dc, hBmp, 0, UINT(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO*>(p),
              DIB_RGB_COLORS);
    std::memcpy(&bi, p, sizeof bi);
    GlobalUnlock(h);
    // When no size was filled in, it is computed with rows padded to 4 bytes: 10 pixels of 24 bits
    // are 240 bits, (240 + 31) / 32 = 8 DWORDs, so 32 bytes a row.
    if (bi.biSizeImage == 0)
      bi.biSizeImage = DWORD((bi.biBitCount * bi.biWidth + 31) / 32 * 4 * bi.biHeight);
    const std::size_t bitsAt = bi.biSize + tableSizeOf(bi);
    // The block was unlocked first so that it can move. If growing fails, the old block is still
    // valid and h still names it, so the cleanup below frees it.
    if (HGLOBAL grown = GlobalReAlloc(h, bitsAt + bi.biSizeImage, GMEM_MOVEABLE)) {
      h = grown;
      auto* q = static_cast<unsigned char*>(GlobalLock(h));
      if (q && GetDIBits(dc, hBmp, 0, UINT(bm.bmHeight), q + bitsAt,
                         reinterpret_cast<BITMAPINFO*>(q), DIB_RGB_COLORS))
        result = h;
      if (q) GlobalUnlock(h);
    }
  }
  // Reached with a block but no result when a lock, the growth or the second GetDIBits failed; on
  // success the caller owns the block.
  if (h && !result) GlobalFree(h);
  SelectPalette(dc, oldPal, FALSE);
  ReleaseDC(nullptr, dc);
  return result;
}

}  // namespace cz::win

// The block, 0 too, goes into the tracked global-memory table.
CZ_FUNCTION(DIBREAD) { return handleItem(TrackGlobalHandle(DibReadFile(f[1].c_str()))); }

CZ_FUNCTION(DIBWRITE) {
  return f[1].isString() && DibWriteFile(f[1].c_str(), handle<HGLOBAL>(f[2]));
}

// DIBDRAW(hDC, hDib, hPal, nRow, nCol, nWidth, nHeight, nRop)
CZ_FUNCTION(DIBDRAW) {
  HDC hDC = handle<HDC>(f[1]);
  HGLOBAL hDib = handle<HGLOBAL>(f[2]);
  if (!hDC || !hDib) return Item();
  // A raster operation of 0 is turned into -1, which DibDrawCore reads as SRCCOPY.
  DWORD rop = f[8].nl() ? DWORD(f[8].nl()) : DWORD(-1);
  // Rows and columns change places here: nCol is passed as x and nRow as y.
  return DibDrawCore(hDC, hDib, int(f[5].nl()), int(f[4].nl()), handle<HPALETTE>(f[3]),
                     int(f[6].nl()), int(f[7].nl()), rop);
}

namespace cz::win {

HPALETTE TablePalette(const unsigned char* dib, const DibLayout& d) {
  // LOGPALETTE already contains one entry, so the block has one to spare and is large enough even
  // for an empty table.
  std::vector<unsigned char> block(sizeof(LOGPALETTE) + d.colours * sizeof(PALETTEENTRY), 0);
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = WORD(d.colours);
  const unsigned char* table = dib + d.tableOffset();
  for (std::uint32_t i = 0; i < d.colours; ++i) {
    const unsigned char* entry = table + i * d.entrySize;
    // A DIB colour is stored blue, green, red, while a palette entry starts with red, hence the
    // reversed indexes. Stepping by entrySize serves tables of different entry widths.
    log->palPalEntry[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
  }
  HPALETTE hPal = CreatePalette(log);
  trackResource(hPal, "PAL");
  return hPal;
}

}  // namespace cz::win

// A palette of the DIB's colour table, which starts right after its header
// (and a 40-byte header's bit-field masks); reported with "PAL".
CZ_FUNCTION(DIBPALETTE) {
  LockedDib dib(handle<HGLOBAL>(f[1]));
  // A DIB without a colour table answers 0, as does a block that holds no DIB.
  if (!dib.layout() || dib.layout()->colours == 0) return 0;
  return handleItem(TablePalette(dib.bytes(), *dib.layout()));
}

// DIBFROMBITMAP(hBmp, [hPal]): at the bitmap's own depth, uncompressed.
CZ_FUNCTION(DIBFROMBITMAP) {
  return handleItem(DibFromBitmap(handle<HBITMAP>(f[1]), BI_RGB, 0, handle<HPALETTE>(f[2])));
}

CZ_FUNCTION(DIBWIDTH) {
  LockedDib dib(handle<HGLOBAL>(f[1]));
  // Only the low 16 bits are answered: a width of 70000 comes back as 4464.
  return dib.layout() ? int(dib.layout()->width & 0xFFFF) : 0;
}

CZ_FUNCTION(DIBHEIGHT) {
  LockedDib dib(handle<HGLOBAL>(f[1]));
  return dib.layout() ? int(dib.layout()->height & 0xFFFF) : 0;
}

// A whole BMP file of the bitmap as a string; "" when it cannot be converted.
CZ_FUNCTION(BMPIMAGEFROMBITMAP) {
  HGLOBAL hDib = DibFromBitmap(handle<HBITMAP>(f[1]), BI_RGB, 0, nullptr);
  std::string image;
  {
    // The inner scope ends the lock before GlobalFree below, which must not be given a locked
    // block.
    LockedDib dib(hDib);
    if (dib.layout()) {
      unsigned char header[kBmpFileHeaderSize];
      fileHeader(header, *dib.layout());
      image.assign(reinterpret_cast<const char*>(header), sizeof header);
      image.append(reinterpret_cast<const char*>(dib.bytes()), dib.layout()->dibSize());
    }
  }
  if (hDib) GlobalFree(hDib);
  return image;
}

// The address of a locked block holding the whole file; the block stays
// locked and belongs to the caller.
CZ_FUNCTION(READFILEGLOBAL) {
  std::string bytes;
  if (!f[1].isString() || !readWholeFile(f[1].c_str(), bytes)) return 0;
  // At least one byte, because a moveable block of size 0 is created discarded and cannot be
  // locked; an empty file thus still gives an address.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  void* p = h ? GlobalLock(h) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    return 0;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  // Only the address is handed out. The caller can get the handle back with GlobalHandle, which it
  // needs to unlock and free the block.
  return handleItem(p);
}
