// The reversible text cipher.
#include <gtest/gtest.h>

#include <string>

#include "call_cases.h"

using namespace cz;
using cz::test::expectCalls;

namespace {

// Byte values run from 0 to 255 and then start again, so 256 bytes hold each value once and 600
// bytes end on 87.
std::string allBytes(size_t length) {
  std::string s(length, '\0');
  for (size_t i = 0; i < length; ++i) s[i] = char(i % 256);
  return s;
}

// Positions count from 0. For "AB" with key "k", 'A' gives 41 xor 2 = 43, unrotated, then xor 6B =
// 28; 'B' gives 42 xor 2 = 40, rotated once to 80, then xor 6B = EB, all in hex. The three zero
// bytes under "ab" show the key starting over at the third.
TEST(Cipher, KnownBytes) {
  // Each byte: XOR the length mod 256, rotate left by position mod 8, XOR the key's byte.
  expectCalls({
      {"ENCRYPT", {"A"}, "@"},
      {"ENCRYPT", {"AB"}, "\x43\x80"},
      {"ENCRYPT", {"AB", "k"}, "\x28\xEB"},
      {"ENCRYPT", {std::string(3, '\x01')}, "\x02\x04\x08"},
      {"ENCRYPT", {std::string(9, '\x01')}, "\x08\x10\x20\x40\x80\x01\x02\x04\x08"},
      {"ENCRYPT", {std::string(3, '\0'), "ab"}, "\x62\x64\x6D"},
      {"ENCRYPT", {""}, ""},
      {"DECRYPT", {"\x28\xEB", "k"}, "AB"},
      {"DECRYPT", {"\x02\x04\x08"}, std::string(3, '\x01')},
  });
}

TEST(Cipher, DecryptUndoesEncryptForEveryByteAndKey) {
  const std::vector<Item> keys = {
      Item(),   Item("k"), Item("a longer secret"), Item(std::string("\0\xFF", 2)),
      Item(""), Item(42)};
  // A length of 256 is 0 mod 256, leaving only rotation and key to change the text; 600 brings in
  // 88.
  for (size_t length : {256u, 600u}) {
    const std::string text = allBytes(length);
    for (const Item& key : keys) {
      SCOPED_TRACE(std::to_string(length) + " bytes, key " + cz::test::shown(key));
      Item secret = call("ENCRYPT"_f, text, key);
      ASSERT_EQ(secret.len(), length);
      EXPECT_NE(secret.str(), text);
      EXPECT_EQ(call("DECRYPT"_f, secret, key).str(), text);
    }
  }
}

TEST(Cipher, AnEmptyOrNonTextKeyIsNoKey) {
  const std::string text = allBytes(300);
  const std::string keyless = call("ENCRYPT"_f, text).str();
  EXPECT_EQ(call("ENCRYPT"_f, text, "").str(), keyless);
  EXPECT_EQ(call("ENCRYPT"_f, text, 7).str(), keyless);
  EXPECT_NE(call("ENCRYPT"_f, text, "k").str(), keyless);
}

// With no key and equal positions, only the length differs: 'a' becomes 67 hex for six bytes, 66
// for seven.
TEST(Cipher, TheLengthEntersTheCipher) {
  std::string shorter = call("ENCRYPT"_f, "abcdef").str();
  std::string longer = call("ENCRYPT"_f, "abcdefg").str();
  EXPECT_NE(shorter, longer.substr(0, 6));
}

}  // namespace
