// The library's reversible text cipher: each byte is mixed with the text's
// length, rotated by its position and, with a key, mixed with the key.
#include <cstdint>
#include <string>

#include "corvane/runtime.h"

namespace cz::win {
namespace {

enum class Direction { Encipher, Decipher };

std::uint8_t rotateLeft(std::uint8_t b, unsigned n) {
  n %= 8;
  return n ? std::uint8_t((b << n) | (b >> (8 - n))) : b;
}

std::uint8_t rotateRight(std::uint8_t b, unsigned n) { return rotateLeft(b, 8 - n % 8); }

// A key given as the empty text counts as no key: there are no key bytes to
// go round.
std::string cipher(const Item& text, const Item& key, Direction d) {
  std::string out = text.str();
  std::string_view k = key.sv();
  const std::uint8_t m = std::uint8_t(out.size() % 256);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint8_t keyByte = k.empty() ? 0 : std::uint8_t(k[i % k.size()]);
    auto b = std::uint8_t(out[i]);
    if (d == Direction::Encipher)
      b = std::uint8_t(rotateLeft(std::uint8_t(b ^ m), unsigned(i % 8)) ^ keyByte);
    else
      b = std::uint8_t(rotateRight(std::uint8_t(b ^ keyByte), unsigned(i % 8)) ^ m);
    out[i] = char(b);
  }
  return out;
}

}  // namespace

CZ_FUNCTION(ENCRYPT) { return cipher(f[1], f[2], Direction::Encipher); }
CZ_FUNCTION(DECRYPT) { return cipher(f[1], f[2], Direction::Decipher); }

}  // namespace cz::win
