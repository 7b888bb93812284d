// Natives over numbers as 32-bit values: signed words and bytes of message
// parameters, bitwise logic, hexadecimal forms, and raw memory access for
// structures handed to DLL functions.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "corvane/runtime.h"
#include "native.h"

namespace cz::win {
namespace {

std::uint32_t bits(const Item& n) { return std::uint32_t(n.nl()); }

template <class Op>
Item fold(const Frame& f, std::uint32_t start, Op op) {
  std::uint32_t acc = start;
  for (const Item& p : f.params()) acc = op(acc, bits(p.deref()));
  return std::int32_t(acc);
}

std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*lX", digits, static_cast<unsigned long>(value));
  return text;
}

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
    DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (!(protect & (write ? writable : readable)) || (info.Protect & PAGE_GUARD)) return false;
    at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    if (at == 0) break;  // the region reached the top of the address space
  }
  return true;
}

CZ_FUNCTION(NLOWORD) { return std::int16_t(bits(f[1]) & 0xFFFF); }
CZ_FUNCTION(NHIWORD) { return std::int16_t(bits(f[1]) >> 16); }
CZ_FUNCTION(NLOBYTE) { return int(bits(f[1]) & 0xFF); }
CZ_FUNCTION(NHIBYTE) { return int((bits(f[1]) >> 8) & 0xFF); }

CZ_FUNCTION(NMAKELONG) {
  return std::int32_t((bits(f[2]) << 16) | (bits(f[1]) & 0xFFFF));
}

CZ_FUNCTION(NMAKELANGID) {
  return std::int32_t(((bits(f[2]) & 0xFFFF) << 10) | (bits(f[1]) & 0xFFFF));
}

CZ_FUNCTION(NOR) {
  return fold(f, 0, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}
CZ_FUNCTION(NAND) {
  return fold(f, 0xFFFFFFFFu, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}
CZ_FUNCTION(NXOR) {
  return fold(f, 0, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}
CZ_FUNCTION(NNOT) { return std::int32_t(~bits(f[1])); }

CZ_FUNCTION(LAND) { return (bits(f[1]) & bits(f[2])) != 0; }
CZ_FUNCTION(LXOR) { return (bits(f[1]) ^ bits(f[2])) != 0; }

CZ_FUNCTION(NTOINT) { return f[1].nl(); }

CZ_FUNCTION(WORDTOHEX) { return hex(bits(f[1]) & 0xFFFF, 4); }
CZ_FUNCTION(LONGTOHEX) { return hex(bits(f[1]), 8); }

// Raw memory at addresses given as numbers.  Address 0 reads as 0 and is
// never written.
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
  auto* base = handle<unsigned char*>(f[2]);
  if (!base) return f.pcount() >= 3 ? Item() : Item(0);
  unsigned char* at = base + (std::int64_t(f[1].nl()) - 1);
  if (!accessibleMemory(at, 1, f.pcount() >= 3)) return f.pcount() >= 3 ? Item() : Item(0);
  if (f.pcount() >= 3) {
    *at = static_cast<unsigned char>(bits(f[3]));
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
