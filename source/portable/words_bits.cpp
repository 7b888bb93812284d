// Natives over numbers as 32-bit values: signed words and bytes of message
// parameters, bitwise logic, hexadecimal forms, and raw memory access for
// structures handed to DLL functions.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "corvane/runtime.h"

namespace cz::win {
namespace {

std::uint32_t bits(const Item& n) { return std::uint32_t(n.nl()); }

// An address given as a number (0, and anything not a number, is none), and
// an address answered as one.
template <class P>
P address(const Item& n) {
  return reinterpret_cast<P>(static_cast<std::uintptr_t>(n.i64()));
}
Item addressItem(const void* p) {
  return Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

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

}  // namespace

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
  auto* at = address<const unsigned char*>(f[1]);
  if (!at) return 0;
  std::uint16_t word;
  std::memcpy(&word, at, sizeof word);
  return int(word);
}

// MEMBYTE(nIndex, nAddress, [nValue]): the byte at nAddress + nIndex - 1, or
// with nValue, writes it there.
CZ_FUNCTION(MEMBYTE) {
  auto* base = address<unsigned char*>(f[2]);
  if (!base) return f.pcount() >= 3 ? Item() : Item(0);
  unsigned char* at = base + (f[1].nl() - 1);
  if (f.pcount() >= 3) {
    *at = static_cast<unsigned char>(bits(f[3]));
    return Item();
  }
  return int(*at);
}

// MEMCOPYTEXT(nFrom, nTo): copies over the zero-terminated text at nTo as
// many bytes as it has; answers nFrom advanced by that count.
CZ_FUNCTION(MEMCOPYTEXT) {
  auto* from = address<const char*>(f[1]);
  auto* to = address<char*>(f[2]);
  if (!from || !to) return f[1].nl();
  std::size_t n = std::strlen(to);
  std::memcpy(to, from, n);
  return addressItem(from + n);
}

}  // namespace cz::win
