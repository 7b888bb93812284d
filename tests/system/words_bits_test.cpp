// Signed words and bytes, bitwise logic, hexadecimal forms and raw memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "call_cases.h"

using namespace cz;
using cz::test::expectCalls;
using cz::test::pointerItem;

namespace {

// Checks the low-level number and memory natives against fixed answers. Arithmetic, bit logic and
// hexadecimal forms go through expectCalls tables, where numbers are treated as 32-bit patterns.
// The memory tests pass addresses of local buffers and then look at the buffers themselves, to see
// what was written and what was left alone.
TEST(WordsAndBits, WordsAndBytesOfThirtyTwoBitNumbers) {
  // Words come back signed, so 65535 gives -1 and 32768 gives -32768, but bytes do not: the low
  // byte of -1 is 255. Numbers above 2147483647 wrap, so 4294967295 is -1. NMAKELONG keeps 16 bits
  // of each half: 0x12345 and 1 give 0x2345 + 0x10000 = 0x12345. NMAKELANGID is 9 + 1 * 1024 =
  // 0x409.
  expectCalls({
      {"NLOWORD", {65535}, -1},
      {"NLOWORD", {32767}, 32767},
      {"NLOWORD", {32768}, -32768},
      {"NLOWORD", {0x12345678}, 0x5678},
      {"NLOWORD", {-1}, -1},
      {"NLOWORD", {4294967295.0}, -1},
      {"NHIWORD", {65536}, 1},
      {"NHIWORD", {0x7FFF0000}, 32767},
      {"NHIWORD", {2147483648.0}, -32768},
      {"NHIWORD", {4294901760.0}, -1},
      {"NHIWORD", {-65536}, -1},
      {"NHIWORD", {65535}, 0},
      {"NLOBYTE", {0x1234}, 0x34},
      {"NLOBYTE", {-1}, 255},
      {"NHIBYTE", {0x1234}, 0x12},
      {"NHIBYTE", {-1}, 255},
      {"NMAKELONG", {1, 2}, 131073},
      {"NMAKELONG", {-1, 0}, 65535},
      {"NMAKELONG", {0, -1}, -65536},
      {"NMAKELONG", {0xFFFF, 0x7FFF}, 2147483647},
      {"NMAKELONG", {0, 0x8000}, -2147483647 - 1},
      {"NMAKELONG", {0x12345, 1}, 0x12345},
      {"NMAKELANGID", {9, 1}, 0x409},
      {"NTOINT", {4294967295.0}, -1},
      {"NTOINT", {3.9}, 3},
  });
}

TEST(WordsAndBits, BitwiseLogicOverAnyNumberOfArguments) {
  // NAND and NOR are plain "and" and "or", not negated: 7 and 14 give 6. With no arguments each
  // gives the value that changes nothing, -1 for "and", 0 for the others. LAND asks whether any
  // bit is shared: 4 and 2 share none.
  expectCalls({
      {"NOR", {}, 0},
      {"NOR", {1, 2, 4}, 7},
      {"NOR", {0x10000, 1}, 0x10001},
      {"NAND", {}, -1},
      {"NAND", {7, 14}, 6},
      {"NAND", {0xFF, 0x0F, 0x3C}, 0x0C},
      {"NXOR", {}, 0},
      {"NXOR", {5, 3}, 6},
      {"NXOR", {1, 1, 1}, 1},
      {"NNOT", {0}, -1},
      {"NNOT", {-1}, 0},
      {"NNOT", {0x0F0F0F0F}, int32_t(0xF0F0F0F0)},
      {"LAND", {6, 2}, true},
      {"LAND", {4, 2}, false},
      {"LXOR", {5, 5}, false},
      {"LXOR", {5, 4}, true},
  });
}

TEST(WordsAndBits, HexadecimalDigitsOfWordsAndLongs) {
  expectCalls({
      {"WORDTOHEX", {0x1234ABCD}, "ABCD"},
      {"WORDTOHEX", {10}, "000A"},
      {"LONGTOHEX", {0x1234ABCD}, "1234ABCD"},
      {"LONGTOHEX", {255}, "000000FF"},
      {"LONGTOHEX", {-1}, "FFFFFFFF"},
  });
}

TEST(WordsAndBits, RawMemoryAtAnAddress) {
  unsigned char bytes[4] = {0x34, 0x12, 0xCD, 0xAB};
  // The low byte comes first in memory, so 0x34, 0x12 reads as 0x1234.
  EXPECT_EQ(call("PEEKWORD"_f, pointerItem(bytes)).i64(), 0x1234);
  EXPECT_EQ(call("PEEKWORD"_f, pointerItem(bytes + 2)).i64(), 0xABCD);
  // MEMBYTE counts from 1, so 2 is bytes[1]. With a third argument it writes instead, keeping the
  // low 8 bits: 0x1FF stores 0xFF.
  EXPECT_EQ(call("MEMBYTE"_f, 2, pointerItem(bytes)).i64(), 0x12);
  EXPECT_TRUE(call("MEMBYTE"_f, 3, pointerItem(bytes), 0x1FF).isNil());
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xAB);
  // Address 0 is never read or written.
  EXPECT_EQ(call("PEEKWORD"_f, 0).i64(), 0);
  EXPECT_EQ(call("MEMBYTE"_f, 1, 0).i64(), 0);

  char target[] = "xxxx";
  const char* source = "abcdefg";
  // The length of the text already in the target sets how much is copied, here 4 bytes, and the
  // answer is the source address after them.
  Item next = call("MEMCOPYTEXT"_f, pointerItem(source), pointerItem(target));
  EXPECT_STREQ(target, "abcd");
  EXPECT_EQ(next.i64(), pointerItem(source + 4).i64());
}

TEST(WordsAndBits, StrPtrIsTheAddressOfTheTextsBytes) {
  Item text("some text");
  auto* p = reinterpret_cast<const char*>(std::uintptr_t(call("STRPTR"_f, text).i64()));
  EXPECT_EQ(p, text.c_str());
  // Ten bytes are the nine of the text and its terminating zero.
  EXPECT_EQ(std::memcmp(p, "some text", 10), 0);
}

}  // namespace
