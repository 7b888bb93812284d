// Windows metafiles (WMF) and enhanced metafiles (EMF): recording, opening,
// playing, converting and deleting; placeable metafile files.  Handles
// cross as numbers; metafiles are not tracked.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// The placeable header of a metafile file, as stored (22 bytes).
#pragma pack(push, 1)
struct PlaceableHeader {
  std::uint32_t key;
  std::uint16_t handle;
  std::int16_t left, top, right, bottom;
  std::uint16_t inch;
  std::uint32_t reserved;
  std::uint16_t checksum;
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22);
static_assert(sizeof(METAHEADER) == 18);

// A Windows metafile made from the bytes of a standard metafile.
HMETAFILE metafileFromBits(const void* bits, std::size_t size) {
  return SetMetaFileBitsEx(UINT(size), static_cast<const BYTE*>(bits));
}

// The placeable file's header and its metafile's bytes, every size checked
// against the file: the metafile's length comes from the 32-bit size of its
// header (in 16-bit words) and must fit in the file after the placeable
// header.  False for a file that is short, truncated or inconsistent.
bool readPlaceable(const std::string& name, PlaceableHeader& header, std::vector<char>& bits) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff fileSize = in.tellg();
  in.seekg(0);
  METAHEADER meta{};
  if (fileSize < std::streamoff(sizeof header + sizeof meta)) return false;
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  in.read(reinterpret_cast<char*>(&meta), sizeof meta);
  std::uint64_t bytes = std::uint64_t(meta.mtSize) * 2;
  if (bytes < sizeof meta || bytes > std::uint64_t(fileSize) - sizeof header) return false;
  bits.resize(std::size_t(bytes));
  in.seekg(sizeof header);
  return bool(in.read(bits.data(), std::streamsize(bytes)));
}

// A metafile's bits through a size query and a fill.
template <class Query>
std::vector<BYTE> bitsOf(Query query) {
  UINT size = query(0, nullptr);
  std::vector<BYTE> bits(size);
  if (size == 0 || query(size, bits.data()) != size) bits.clear();
  return bits;
}

void metafileAlert(HWND owner, const char* format, const std::string& title, UINT icon,
                   const char* more = "") {
  char text[128];
  wsprintfA(text, format, int(GetLastError()));
  std::string message = std::string(text) + more;
  MessageBoxA(owner, message.c_str(), title.c_str(), MB_OK | icon);
}

// MetafileFromGlobal: a Windows metafile of all of the block's bytes; the
// block stays the caller's.
HMETAFILE metafileFromGlobal(HGLOBAL memory) {
  const void* bits = memory ? GlobalLock(memory) : nullptr;
  if (!bits) return nullptr;
  HMETAFILE mf = metafileFromBits(bits, GlobalSize(memory));
  GlobalUnlock(memory);
  return mf;
}

}  // namespace

CZ_FUNCTION(CREATEMETAFILE) {
  std::string name = f[1].str();
  return handleItem(CreateMetaFileA(f[1].isString() ? name.c_str() : nullptr));
}

CZ_FUNCTION(CLOSEMETAFILE) { return handleItem(CloseMetaFile(handle<HDC>(f[1]))); }

CZ_FUNCTION(DELETEMETAFILE) { return DeleteMetaFile(handle<HMETAFILE>(f[1])) ? 1 : 0; }

CZ_FUNCTION(GETMETAFILE) { return handleItem(GetMetaFileA(f[1].str().c_str())); }

CZ_FUNCTION(PLAYMETAFILE) { return PlayMetaFile(handle<HDC>(f[1]), handle<HMETAFILE>(f[2])) != 0; }

// GETPMETAFILE(cFile, [aHeader]): the metafile of a placeable file, or -1;
// a five-element array receives {nTop, nLeft, nBottom, nRight, nInch}.
CZ_FUNCTION(GETPMETAFILE) {
  PlaceableHeader header{};
  std::vector<char> bits;
  if (!readPlaceable(f[1].str(), header, bits)) return -1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bits.size());
  void* p = memory ? GlobalLock(memory) : nullptr;
  if (!p) {
    if (memory) GlobalFree(memory);
    return -1;
  }
  std::memcpy(p, bits.data(), bits.size());
  GlobalUnlock(memory);
  HMETAFILE mf = metafileFromGlobal(memory);
  GlobalFree(memory);
  if (!mf) return -1;
  const Item& a = f[2];
  if (f.pcount() >= 2 && a.isArray() && a.len() == 5) {
    a[1] = header.top;
    a[2] = header.left;
    a[3] = header.bottom;
    a[4] = header.right;
    a[5] = header.inch;
  }
  return handleItem(mf);
}

// READPMETAFILE(cFile): the same file read without the header array.
CZ_FUNCTION(READPMETAFILE) {
  PlaceableHeader header{};
  std::vector<char> bits;
  if (!readPlaceable(f[1].str(), header, bits)) return 0;
  return handleItem(metafileFromBits(bits.data(), bits.size()));
}

// CREATEENHMETAFILE(hDCRef, cFile, cDescription): recording over the
// reference device's printable area; NIL and a message box on failure.
CZ_NATIVE_ENTERS_WINDOWS(CREATEENHMETAFILE) {
  HDC ref = handle<HDC>(f[1]);
  std::string file = f[2].str();
  std::string description = f[3].str();
  RECT frame{0, 0, GetDeviceCaps(ref, HORZSIZE) * 100, GetDeviceCaps(ref, VERTSIZE) * 100};
  HDC hDC = CreateEnhMetaFileA(ref, file.c_str(), &frame,
                               f[3].isString() ? description.c_str() : nullptr);
  if (hDC) return handleItem(hDC);
  metafileAlert(nullptr, "Error (%d) creating enhanced metafile", file, 0);
  return Item();
}

CZ_FUNCTION(CLOSEENHMETAFILE) { return handleItem(CloseEnhMetaFile(handle<HDC>(f[1]))); }

// DELETEENHMETAFILE(hEMF, [cTitle]): the handle only; the file stays.
CZ_NATIVE_ENTERS_WINDOWS(DELETEENHMETAFILE) {
  if (DeleteEnhMetaFile(handle<HENHMETAFILE>(f[1]))) return true;
  metafileAlert(nullptr, "Error (%d) deleting enhanced metafile", f[2].str(), MB_ICONWARNING,
                "\n\nError description");
  return false;
}

CZ_FUNCTION(GETENHMETAFILE) { return handleItem(GetEnhMetaFileA(f[1].str().c_str())); }

// PLAYENHMETAFILE(hDC, hEMF, [hWnd], [lPrinter], [nExtraX], [nExtraY]):
// stretched onto the printable area, widened by the extras, or onto the
// window's client area.
CZ_FUNCTION(PLAYENHMETAFILE) {
  HDC hDC = handle<HDC>(f[1]);
  RECT target{};
  if (f[4].log()) {
    target.right = GetDeviceCaps(hDC, HORZRES) + f[5].nl();
    target.bottom = GetDeviceCaps(hDC, VERTRES) + f[6].nl();
  } else {
    GetClientRect(handle(f[3]), &target);
  }
  return PlayEnhMetaFile(hDC, handle<HENHMETAFILE>(f[2]), &target) != 0;
}

// WMF2EMF(hMF, hDCRef): 0 when the metafile has no bits.
CZ_FUNCTION(WMF2EMF) {
  HMETAFILE mf = handle<HMETAFILE>(f[1]);
  std::vector<BYTE> bits =
      bitsOf([mf](UINT size, BYTE* out) { return GetMetaFileBitsEx(mf, size, out); });
  if (bits.empty()) return 0;
  return handleItem(SetWinMetaFileBits(UINT(bits.size()), bits.data(), handle<HDC>(f[2]), nullptr));
}

// EMF2WMF(hEMF, hDCRef): the Windows-metafile form in MM_TEXT.
CZ_FUNCTION(EMF2WMF) {
  HENHMETAFILE emf = handle<HENHMETAFILE>(f[1]);
  HDC ref = handle<HDC>(f[2]);
  std::vector<BYTE> bits = bitsOf([emf, ref](UINT size, BYTE* out) {
    return GetWinMetaFileBits(emf, size, out, MM_TEXT, ref);
  });
  if (bits.empty()) return 0;
  return handleItem(metafileFromBits(bits.data(), bits.size()));
}
