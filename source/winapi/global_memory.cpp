// Global memory and global atoms for xBase code: allocation with the tracked
// table, locking, texts in blocks, sizes, and the atom natives.
#include "global_memory.h"

#include <cstring>
#include <string>

#include "native.h"

namespace cz {

HandleTable& TrackedGlobalTable() {
  static HandleTable table;
  return table;
}

HGLOBAL TrackGlobalHandle(HGLOBAL h) {
  if (h) TrackedGlobalTable().add(std::uint32_t(reinterpret_cast<std::uintptr_t>(h)));
  return h;
}

void UntrackGlobalHandle(HGLOBAL h) {
  HandleTable& table = TrackedGlobalTable();
  if (h && table.exists()) table.remove(std::uint32_t(reinterpret_cast<std::uintptr_t>(h)));
}

HGLOBAL AllocGlobalMem(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags & 0xFFFF, bytes); }

HGLOBAL FreeGlobalMem(HGLOBAL h) { return GlobalFree(h); }

std::string GlobalText(HGLOBAL h) {
  SIZE_T size = h ? GlobalSize(h) : 0;
  std::string text;
  if (const char* p = size ? static_cast<const char*>(GlobalLock(h)) : nullptr) {
    text.assign(p, strnlen(p, size));
    GlobalUnlock(h);
  }
  return text;
}

// GLOBALALLOC(nFlags, nBytes)
CZ_FUNCTION(GLOBALALLOC) {
  SIZE_T bytes = SIZE_T(std::uint32_t(f[2].nl()));
  return win::handleItem(TrackGlobalHandle(AllocGlobalMem(UINT(f[1].nl()), bytes)));
}

CZ_FUNCTION(GLOBALFREE) {
  HGLOBAL h = win::handle<HGLOBAL>(f[1]);
  if (!h) return false;
  bool freed = FreeGlobalMem(h) == nullptr;
  UntrackGlobalHandle(h);
  return freed;
}

CZ_FUNCTION(GLOBALLOCK) { return win::handleItem(GlobalLock(win::handle<HGLOBAL>(f[1]))); }

CZ_FUNCTION(GLOBALUNLOCK) { return int(GlobalUnlock(win::handle<HGLOBAL>(f[1]))); }

CZ_FUNCTION(GLOBALCOMPACT) { return std::int64_t(GlobalCompact(DWORD(f[1].nl()))); }

CZ_FUNCTION(GLOBALSIZE) {
  HGLOBAL h = win::handle<HGLOBAL>(f[1]);
  return h ? std::int64_t(GlobalSize(h)) : 0;
}

// GLOBALREALLOC(hMem, nBytes, nFlags); the tracked table is not updated.
CZ_FUNCTION(GLOBALREALLOC) {
  return win::handleItem(
      GlobalReAlloc(win::handle<HGLOBAL>(f[1]), SIZE_T(std::uint32_t(f[2].nl())), UINT(f[3].nl())));
}

// The text and its terminating zero at the start of the block, cut to what
// the block holds.
CZ_FUNCTION(GLOBALSETTEXT) {
  HGLOBAL h = win::handle<HGLOBAL>(f[1]);
  SIZE_T size = h ? GlobalSize(h) : 0;
  if (char* p = size ? static_cast<char*>(GlobalLock(h)) : nullptr) {
    std::string_view text = f[2].sv();
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(p, text.data(), n);
    p[n] = '\0';
    GlobalUnlock(h);
  }
  return Item();
}

// The zero-terminated text at the start of the block, never read past it.
CZ_FUNCTION(GLOBALGETTEXT) { return GlobalText(win::handle<HGLOBAL>(f[1])); }

CZ_FUNCTION(GLOBALFREESPACE) { return 1048576; }

// The total physical memory in bytes, all of it above 4 GB as well.
CZ_FUNCTION(NEXTMEM) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? std::int64_t(status.ullTotalPhys) : 0;
}

CZ_FUNCTION(GLOBALADDATOM) { return int(GlobalAddAtomA(f[1].c_str())); }

CZ_FUNCTION(GLOBALGETATOMNAME) {
  char buffer[256];
  UINT n = GlobalGetAtomNameA(ATOM(f[1].nl()), buffer, 255);
  return std::string(buffer, n);
}

CZ_FUNCTION(GLOBALDELATOM) { return int(GlobalDeleteAtom(ATOM(f[1].nl()))); }

}  // namespace cz
