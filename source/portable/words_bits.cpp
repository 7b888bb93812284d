// Natives over numbers as 32-bit values: signed words and bytes of message
// parameters, bitwise logic and hexadecimal forms.
#include <cstdint>
#include <cstdio>
#include <string>

#include "corvane/runtime.h"

namespace cz::win {
namespace {

// Unsigned, so the right shifts in the callers bring in zeros and not copies of the sign bit.
std::uint32_t bits(const Item& n) { return std::uint32_t(n.nl()); }

// With no parameters the answer is `start`, which must therefore be neutral for op: 0 for or and
// xor, all ones for and. NAND() thus gives -1.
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

// The int16_t conversion makes the word signed: 40000 comes back as -25536.
CZ_FUNCTION(NLOWORD) { return std::int16_t(bits(f[1]) & 0xFFFF); }
CZ_FUNCTION(NHIWORD) { return std::int16_t(bits(f[1]) >> 16); }
CZ_FUNCTION(NLOBYTE) { return int(bits(f[1]) & 0xFF); }
CZ_FUNCTION(NHIBYTE) { return int((bits(f[1]) >> 8) & 0xFF); }

// The low word is masked so that a negative one cannot spill into the high word: low -1 with high
// 1 gives 0x1FFFF.
CZ_FUNCTION(NMAKELONG) { return std::int32_t((bits(f[2]) << 16) | (bits(f[1]) & 0xFFFF)); }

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

// A bit test, not a test of two truths: 1 and 2 share no bit, so the answer is false.
CZ_FUNCTION(LAND) { return (bits(f[1]) & bits(f[2])) != 0; }
CZ_FUNCTION(LXOR) { return (bits(f[1]) ^ bits(f[2])) != 0; }

CZ_FUNCTION(NTOINT) { return f[1].nl(); }

CZ_FUNCTION(WORDTOHEX) { return hex(bits(f[1]) & 0xFFFF, 4); }
CZ_FUNCTION(LONGTOHEX) { return hex(bits(f[1]), 8); }

}  // namespace cz::win
