/*
 * Checks the text functions of the run time: trimming, cutting, searching, replacing, padding,
 * character tests, memo lines and numbers packed into bytes. Nearly all cases are rows handed to
 * expectCalls, or to expectErrors where a wrong type must raise an error. Many rows probe the
 * edges: positions of zero, below zero or past the end, empty texts, and texts with zero bytes
 * inside, which the functions must treat as ordinary characters.
 */
#include <gtest/gtest.h>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

// Takes the length explicitly, since a literal turned into text on its own would stop at its first
// zero byte.
Item bytes(const char* s, std::size_t n) { return Item(std::string_view(s, n)); }

TEST(RtlStrings, TrimAndCase) {
  // The two sides differ: tabs and line ends come off the left, but only blanks come off the
  // right. UPPER leaves the byte \xE9 alone and goes on past the zero byte.
  expectCalls({
      {"ALLTRIM", {"  ab  "}, "ab"},
      {"ALLTRIM", {"\t ab \t"}, "ab \t"},  // only blanks come off the right
      {"ALLTRIM", {"   "}, ""},
      {"ALLTRIM", {""}, ""},
      {"LTRIM", {"\r\n x "}, "x "},
      {"RTRIM", {" x  "}, " x"},
      {"RTRIM", {"x\t"}, "x\t"},
      {"TRIM", {"x  "}, "x"},
      {"UPPER", {bytes("ab\0\xE9z", 5)}, bytes("AB\0\xE9Z", 5)},
      {"LOWER", {"AbC1"}, "abc1"},
  });
}

TEST(RtlStrings, SubstringsAndSearch) {
  // SUBSTR counts a negative start from the end, so -3 in "hello" begins at the first l. A start
  // of 0, or one before the beginning such as -10, means the first character, and a negative
  // length gives nothing. RIGHT and RAT answer "" and 0 for a wrong type, where LEFT and AT raise
  // errors.
  expectCalls({
      {"SUBSTR", {"hello", 2}, "ello"},
      {"SUBSTR", {"hello", 2, 3}, "ell"},
      {"SUBSTR", {"hello", 0, 2}, "he"},
      {"SUBSTR", {"hello", -3}, "llo"},
      {"SUBSTR", {"hello", -3, 2}, "ll"},
      {"SUBSTR", {"hello", -10, 2}, "he"},
      {"SUBSTR", {"hello", 6}, ""},
      {"SUBSTR", {"hello", 5, 10}, "o"},
      {"SUBSTR", {"hello", 2, -1}, ""},
      {"SUBSTR", {"hello", 2, 0}, ""},
      {"SUBSTR", {"", 1}, ""},
      {"SUBSTR", {bytes("a\0b\0c", 5), 2, 3}, bytes("\0b\0", 3)},
      {"LEFT", {"hello", 2}, "he"},
      {"LEFT", {"hello", 10}, "hello"},
      {"LEFT", {"hello", -1}, ""},
      {"RIGHT", {"hello", 2}, "lo"},
      {"RIGHT", {"hello", 10}, "hello"},
      {"RIGHT", {"hello", 0}, ""},
      {"RIGHT", {5, 2}, ""},
      {"AT", {"l", "hello"}, 3},
      {"AT", {"lo", "hello"}, 4},
      {"AT", {"", "hello"}, 0},
      {"AT", {"x", "hello"}, 0},
      {"AT", {bytes("\0", 1), bytes("a\0b", 3)}, 2},
      {"RAT", {"l", "hello"}, 4},
      {"RAT", {"", "hello"}, 0},
      {"RAT", {1, "x"}, 0},
  });
}

TEST(RtlStrings, ReplaceStuffAndRepeat) {
  // The last two numbers of STRTRAN are the first occurrence to replace and how many: 1 and 2 turn
  // "a,b,c,d" into "a;b;c,d". Matches do not overlap, so "aaa" holds "aa" once. STUFF treats a
  // position of 0 as the front, and one below zero or past the end as the end. A negative count
  // deletes the whole rest, so "abcdef" with 2 and -1 becomes "ax".
  expectCalls({
      {"STRTRAN", {"a,b,c", ","}, "abc"},
      {"STRTRAN", {"a,b,c", ",", ";"}, "a;b;c"},
      {"STRTRAN", {"a,b,c", ",", ";", 2}, "a,b;c"},
      {"STRTRAN", {"a,b,c,d", ",", ";", 1, 2}, "a;b;c,d"},
      {"STRTRAN", {"aaa", "aa", "b"}, "ba"},
      {"STRTRAN", {"abc", "", "x"}, "abc"},
      {"STRTRAN", {"abc", "b", "x", 1, 0}, "abc"},
      {"STRTRAN", {"abc", "b", "x", 0}, "abc"},
      {"STUFF", {"abcdef", 2, 3, "xyz"}, "axyzef"},
      {"STUFF", {"abc", 0, 0, "x"}, "xabc"},
      {"STUFF", {"abc", 10, 0, "x"}, "abcx"},
      {"STUFF", {"abc", -1, 0, "x"}, "abcx"},
      {"STUFF", {"abcdef", 2, -1, "x"}, "ax"},
      {"STUFF", {"abcdef", 2, 100, ""}, "a"},
      {"STUFF", {"abc", 1, 1}, "bc"},
      {"STUFF", {1, 1, 1, "x"}, ""},
      {"REPLICATE", {"ab", 3}, "ababab"},
      {"REPLICATE", {"ab", 0}, ""},
      {"REPLICATE", {"ab", -2}, ""},
      {"REPLICATE", {bytes("\0", 1), 2}, bytes("\0\0", 2)},
      {"SPACE", {3}, "   "},
      {"SPACE", {0}, ""},
      {"SPACE", {-1}, ""},
  });
}

TEST(RtlStrings, Padding) {
  Item date = Item::date(julianFromYMD(2023, 12, 31));
  // Text that is too long loses its right end even with PADL. PADC puts the odd fill character on
  // the right: "ab" in 5 has one before and two after. Just the first character of the fill is
  // used, and an empty fill means blanks. Numbers and dates are turned into text first, while NIL
  // gives an empty text and not blanks.
  expectCalls({
      {"PADR", {"ab", 4}, "ab  "},
      {"PADR", {"abcdef", 3}, "abc"},
      {"PADL", {"ab", 4, "*"}, "**ab"},
      {"PADL", {"abcdef", 3}, "abc"},
      {"PADC", {"ab", 5, "-+"}, "-ab--"},
      {"PADC", {"ab", 6}, "  ab  "},
      {"PADR", {12, 4}, "12  "},
      {"PADL", {1.5, 6}, "  1.50"},
      {"PADR", {date, 10}, "12/31/23  "},
      {"PADR", {Item(), 3}, ""},
      {"PADR", {"ab", 0}, ""},
      {"PADR", {"ab", 3, ""}, "ab "},
  });
}

TEST(RtlStrings, CharactersAndTests) {
  // CHR keeps the low byte of its number: 322 gives 66, which is "B", and -1 gives 255. The tests
  // look at the first character alone, and answer false for an empty text or for a number.
  expectCalls({
      {"CHR", {65}, "A"},
      {"CHR", {256 + 66}, "B"},
      {"CHR", {-1}, "\xFF"},
      {"CHR", {0}, bytes("\0", 1)},
      {"ASC", {"A"}, 65},
      {"ASC", {""}, 0},
      {"ASC", {"\xFF"}, 255},
      {"ISDIGIT", {"1a"}, true},
      {"ISDIGIT", {"a1"}, false},
      {"ISDIGIT", {""}, false},
      {"ISDIGIT", {1}, false},
      {"ISALPHA", {"z1"}, true},
      {"ISALPHA", {"_"}, false},
      {"ISUPPER", {"Ab"}, true},
      {"ISLOWER", {"Ab"}, false},
      {"ISLOWER", {"b"}, true},
  });
}

TEST(RtlStrings, Empty) {
  // Text is empty when it holds nothing but blanks, tabs and line ends; a zero byte counts as
  // content. An array is judged by its length, so one that holds a single NIL is not empty.
  expectCalls({
      {"EMPTY", {Item()}, true},
      {"EMPTY", {""}, true},
      {"EMPTY", {" \t\r\n"}, true},
      {"EMPTY", {bytes("\0", 1)}, false},
      {"EMPTY", {"a"}, false},
      {"EMPTY", {0}, true},
      {"EMPTY", {0.0}, true},
      {"EMPTY", {-1}, false},
      {"EMPTY", {Item::date(0)}, true},
      {"EMPTY", {Item::date(2451545)}, false},
      {"EMPTY", {false}, true},
      {"EMPTY", {true}, false},
      {"EMPTY", {Item::array()}, true},
      {"EMPTY", {Item::array({Item()})}, false},
      {"EMPTY", {block([] {})}, false},
      {"EMPTY", {Item::pointer(nullptr)}, true},
  });
}

TEST(RtlStrings, MemoLines) {
  const char* fox = "the quick brown fox";
  // Lines break between words where they can: "ab cd ef" at width 4 makes three lines. With
  // wrapping turned off by the last argument it is cut every four characters, into "ab c" and "d
  // ef". A line end at the very end starts no further line. MEMOLINE fills a line with blanks to
  // the width, but gives "" for a line number that does not exist. With a tab size of 4 the b in
  // "a\tb" lands in the fifth column.
  expectCalls({
      {"MLCOUNT", {"", 10}, 0},
      {"MLCOUNT", {"abc", 10}, 1},
      {"MLCOUNT", {"abc\r\ndef", 10}, 2},
      {"MLCOUNT", {"abc\r\n", 10}, 1},
      {"MLCOUNT", {"abc\r\n\r\ndef", 10}, 3},
      {"MLCOUNT", {"abc\ndef", 10}, 2},
      {"MLCOUNT", {fox, 10}, 2},
      {"MLCOUNT", {"abcdefghijkl", 5}, 3},  // a long word is cut at the width
      {"MLCOUNT", {"abcde\r\nfg", 5}, 2},   // a full line then CR LF is one line
      {"MLCOUNT", {"ab cd ef", 4}, 3},
      {"MLCOUNT", {std::string(300, 'x'), 254}, 2},
      {"MEMOLINE", {fox, 10, 1}, "the quick "},
      {"MEMOLINE", {fox, 10, 2}, "brown fox "},
      {"MEMOLINE", {fox, 10, 3}, ""},
      {"MEMOLINE", {fox, 10, 0}, ""},
      {"MEMOLINE", {"ab cd ef", 4, 2}, "cd  "},
      {"MEMOLINE", {"ab cd ef", 4, 2, 4, false}, "d ef"},
      {"MEMOLINE", {"a\tb", 10, 1, 4}, "a   b     "},
      {"MEMOLINE", {"line one\r\nline two", 254, 2}, "line two" + std::string(246, ' ')},
  });
}

TEST(RtlStrings, BinaryNumbers) {
  // The low byte comes first. I2BIN keeps 16 bits, so 65541 is stored as 5, and bytes missing from
  // a short text read as zero. The smallest 32-bit number is written as -2147483647 - 1 because
  // 2147483648 does not fit in an int.
  expectCalls({
      {"I2BIN", {1}, bytes("\x01\x00", 2)},
      {"I2BIN", {-2}, "\xFE\xFF"},
      {"I2BIN", {65536 + 5}, bytes("\x05\x00", 2)},
      {"L2BIN", {0x12345678}, "\x78\x56\x34\x12"},
      {"L2BIN", {-1}, "\xFF\xFF\xFF\xFF"},
      {"BIN2I", {"\xFF\xFF"}, -1},
      {"BIN2I", {"\x01"}, 1},
      {"BIN2I", {""}, 0},
      {"BIN2L", {"\x78\x56\x34\x12"}, 305419896},
      {"BIN2L", {bytes("\x00\x00\x00\x80", 4)}, -2147483647 - 1},
  });
  EXPECT_EQ(call("BIN2L"_f, call("L2BIN"_f, -5)).i64(), -5);
  // 32767 is the largest number that two signed bytes can hold, so it must come back with its sign
  // unchanged.
  EXPECT_EQ(call("BIN2I"_f, call("I2BIN"_f, 32767)).i64(), 32767);
}

TEST(RtlStrings, WrongTypesRaiseArgumentErrors) {
  // A missing argument raises the same error as one of the wrong type, as SUBSTR shows with "a"
  // alone. REPLICATE of "ab" by 3e9 has correct types but asks for too long a text, so it gets the
  // overflow code.
  expectErrors({
      {"ALLTRIM", {5}, 2022},
      {"LTRIM", {Item()}, 1101},
      {"RTRIM", {1}, 1100},
      {"TRIM", {Item::array()}, 1100},
      {"UPPER", {1}, 1102},
      {"LOWER", {true}, 1103},
      {"SUBSTR", {1, 1}, 1110},
      {"SUBSTR", {"a"}, 1110},
      {"SUBSTR", {"a", 1, "x"}, 1110},
      {"LEFT", {"a"}, 1124},
      {"AT", {1, "a"}, 1108},
      {"STRTRAN", {1, "a"}, 1126},
      {"REPLICATE", {"a", "b"}, 1106},
      {"REPLICATE", {"ab", 3e9}, 1234, EG_STROVERFLOW},
      {"SPACE", {"a"}, 1105},
      {"CHR", {"a"}, 1104},
      {"ASC", {65}, 1107},
  });
}

}  // namespace
