// gdi32's metafile entries under the names programs call them by, with raw
// addresses and buffers checked against what the entry reads or writes.
#include "native.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace cz;
using namespace cz::win;

// GETMETAFBE(hMF, nSize, pBuffer): the Windows metafile's bits into the
// memory at pBuffer (nSize bytes writable there), or its size for pBuffer 0.
CZ_NATIVE_ENTERS_WINDOWS(GETMETAFBE) {
  UINT size = UINT(f[2].nl());
  void* buffer = handle<void*>(f[3]);
  if (buffer && (f[2].nl() <= 0 || !accessibleMemory(buffer, size, true))) return 0;
  return Item(std::int64_t(GetMetaFileBitsEx(handle<HMETAFILE>(f[1]), buffer ? size : 0, buffer)));
}

// SETWINMFB(nSize, pBits, hDCRef, [cMetaFilePict]): an enhanced metafile
// from nSize bytes of Windows-metafile bits at pBits.
CZ_NATIVE_ENTERS_WINDOWS(SETWINMFB) {
  UINT size = UINT(f[1].nl());
  const void* bits = handle<const void*>(f[2]);
  if (!bits || f[1].nl() <= 0 || !accessibleMemory(bits, size)) return 0;
  std::string_view pict = f[4].sv();
  const auto* mfp = pict.size() >= sizeof(METAFILEPICT)
                        ? reinterpret_cast<const METAFILEPICT*>(pict.data())
                        : nullptr;
  return handleItem(
      SetWinMetaFileBits(size, static_cast<const BYTE*>(bits), handle<HDC>(f[3]), mfp));
}

// PLAYEMF(hDC, hEMF, cRect): played into the RECT whose 16 bytes the text
// holds.
CZ_NATIVE_ENTERS_WINDOWS(PLAYEMF) {
  std::string_view rect = f[3].sv();
  if (rect.size() < sizeof(RECT)) return false;
  RECT target;
  std::memcpy(&target, rect.data(), sizeof target);
  return PlayEnhMetaFile(handle<HDC>(f[1]), handle<HENHMETAFILE>(f[2]), &target) != 0;
}

CZ_FUNCTION(DELETEEMF) { return DeleteEnhMetaFile(handle<HENHMETAFILE>(f[1])) != 0; }

// GETEMFHEADER(hEMF, nSize, @cBuffer): at most nSize bytes of the header,
// and never more than the buffer holds, into the buffer; answers the bytes
// copied (the header's size for nSize 0).
CZ_FUNCTION(GETEMFHEADER) {
  HENHMETAFILE emf = handle<HENHMETAFILE>(f[1]);
  long wanted = f[2].nl();
  if (wanted <= 0) return Item(std::int64_t(GetEnhMetaFileHeader(emf, 0, nullptr)));
  std::string buffer = f[3].isString() ? f[3].str() : std::string();
  UINT size = UINT(std::min<std::size_t>(std::size_t(wanted), buffer.size()));
  if (size == 0) return 0;
  UINT copied = GetEnhMetaFileHeader(emf, size, reinterpret_cast<ENHMETAHEADER*>(buffer.data()));
  if (copied) f.store(3, Item(std::move(buffer)));
  return Item(std::int64_t(copied));
}
