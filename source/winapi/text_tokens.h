// Tokens and character sets of texts, shared by the text natives and the
// menu painters.
#pragma once

#include <cstddef>
#include <string_view>

namespace cz::win {

struct TokenSpan {
  std::size_t start = 0;
  std::size_t length = 0;  // 0 also when there are fewer tokens than asked
};

// The n-th token of text (n of 0 or 1 is the first).  A blank separator (or
// 0) merges runs of blanks and skips leading ones; any other separator gives
// empty tokens between doubled separators, and one at the very start is
// skipped.
TokenSpan nextToken(std::string_view text, long n, char separator);

// True when c occurs in the zero-terminated set; at most 255 characters of
// the set are examined.
bool charInSet(char c, const char* set);

}  // namespace cz::win
