// A reader of xBase source made of string literals and Chr( n ), for tests
// that check that a text written as source reads back the same.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace cz::test {

// Reads xBase source made of string literals ("...", '...', [...]) and
// Chr( n ) joined by "+", as the compiler does: no escapes inside a literal,
// which ends at the first closing delimiter.  Fails the test on anything else.
inline std::string readXbaseText(const std::string& source) {
  std::string text;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < source.size() && source[i] == ' ') ++i;
  };
  for (bool first = true;; first = false) {
    skipBlanks();
    if (!first) {
      if (i == source.size()) return text;
      if (source[i] != '+') {
        ADD_FAILURE() << "expected + at " << i << " in " << source;
        return text;
      }
      ++i;
      skipBlanks();
    }
    if (i >= source.size()) {
      ADD_FAILURE() << "source ends after +: " << source;
      return text;
    }
    char open = source[i];
    if (open == '"' || open == '\'' || open == '[') {
      char close = open == '[' ? ']' : open;
      std::size_t end = source.find(close, i + 1);
      if (end == std::string::npos) {
        ADD_FAILURE() << "unclosed literal in " << source;
        return text;
      }
      std::string part = source.substr(i + 1, end - i - 1);
      for (char c : part)
        if (static_cast<unsigned char>(c) < 32) ADD_FAILURE() << "control character in a literal";
      text += part;
      i = end + 1;
    } else if (source.compare(i, 5, "Chr( ") == 0) {
      std::size_t end = source.find(" )", i);
      text += char(std::stoi(source.substr(i + 5, end - i - 5)));
      i = end + 2;
    } else {
      ADD_FAILURE() << "unexpected text at " << i << " in " << source;
      return text;
    }
  }
}

}  // namespace cz::test
