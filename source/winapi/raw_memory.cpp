// Raw memory at addresses given as numbers, for structures handed to DLL
// functions.  Address 0 reads as 0 and is never written; an address that
// does not hold readable (or writable) memory answers the same.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "corvane/runtime.h"
#include "native.h"

namespace cz::win {
namespace {

// The length of the zero-ended text at p, or false when it runs into memory
// that may not be read.
bool textLength(const char* p, std::size_t& n) {
  for (n = 0;; ++n) {
    if ((reinterpret_cast<std::uintptr_t>(p + n) & 0xFFF) == 0 || n == 0)
      if (!accessibleMemory(p + n, 1)) return false;
    if (!p[n]) return true;
  }
}

}  // namespace

bool accessibleMemory(const void* p, std::size_t n, bool write) {
  auto at = reinterpret_cast<std::uintptr_t>(p);
  std::uintptr_t end = at + n;
  if (end < at) return false;  // runs past the top of the address space
  while (at < end) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) ||
        info.State != MEM_COMMIT)
      return false;
    DWORD protect = info.Protect & 0xFF;
    DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                     PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (!(protect & (write ? writable : readable)) || (info.Protect & PAGE_GUARD)) return false;
    at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    if (at == 0) break;  // the region reached the top of the address space
  }
  return true;
}

CZ_FUNCTION(PEEKWORD) {
  auto* at = handle<const unsigned char*>(f[1]);
  if (!at || !accessibleMemory(at, 2)) return 0;
  std::uint16_t word;
  std::memcpy(&word, at, sizeof word);
  return int(word);
}

// MEMBYTE(nIndex, nAddress, [nValue]): the byte at nAddress + nIndex - 1, or
// with nValue, writes it there.
CZ_FUNCTION(MEMBYTE) {
  bool writing = f.pcount() >= 3;
  auto* base = handle<unsigned char*>(f[2]);
  if (!base) return writing ? Item() : Item(0);
  unsigned char* at = base + (std::int64_t(f[1].nl()) - 1);
  if (!accessibleMemory(at, 1, writing)) return writing ? Item() : Item(0);
  if (writing) {
    *at = static_cast<unsigned char>(f[3].nl());
    return Item();
  }
  return int(*at);
}

// MEMCOPYTEXT(nFrom, nTo): copies over the zero-terminated text at nTo as
// many bytes as it has; answers nFrom advanced by that count.
CZ_FUNCTION(MEMCOPYTEXT) {
  auto* from = handle<const char*>(f[1]);
  auto* to = handle<char*>(f[2]);
  std::size_t n;
  if (!from || !to || !textLength(to, n) || !accessibleMemory(from, n) ||
      !accessibleMemory(to, n, true))
    return f[1].nl();
  std::memcpy(to, from, n);
  return handleItem(from + n);
}

}  // namespace cz::win
