// Natives over texts: tokens and words, case and code-page conversion,
// character counts and tests.
#include <windows.h>

#include <string>

#include "corvane/runtime.h"
#include "native.h"
#include "text_tokens.h"

namespace cz::win {

TokenSpan nextToken(std::string_view text, long n, char separator) {
  if (separator == '\0') separator = ' ';
  std::size_t pos = 0;
  for (long count = 1;; ++count) {
    if (separator == ' ') {
      while (pos < text.size() && text[pos] == ' ') ++pos;
    } else if (pos < text.size() && text[pos] == separator) {
      ++pos;
    }
    std::size_t start = pos;
    while (pos < text.size() && text[pos] != separator) ++pos;
    if (count >= n) return {start, pos - start};
    if (pos >= text.size()) return {start, 0};
  }
}

bool charInSet(char c, const char* set) {
  for (int i = 0; i < 255 && set[i] != '\0'; ++i)
    if (set[i] == c) return true;
  return false;
}

namespace {

enum class Case { Upper, Lower };

std::string withCase(std::string text, Case c) {
  if (!text.empty()) {
    if (c == Case::Upper)
      CharUpperBuffA(text.data(), DWORD(text.size()));
    else
      CharLowerBuffA(text.data(), DWORD(text.size()));
  }
  return text;
}

// The first character of a text, '\0' for the empty one.
char firstChar(const Item& text) { return text.c_str()[0]; }

bool firstUnchangedBy(const Item& text, Case c) {
  char first = firstChar(text);
  return withCase(std::string(1, first), c)[0] == first;
}

bool anyByte(std::string_view text, bool (*test)(unsigned char)) {
  for (char c : text)
    if (test(static_cast<unsigned char>(c))) return true;
  return false;
}

}  // namespace

// STRTOKEN(cText, nToken, [cSep]): the separator is the first character of
// cSep when a text is given, else a blank.
CZ_FUNCTION(STRTOKEN) {
  std::string_view text = f[1].sv();
  char separator = f[3].isString() ? firstChar(f[3]) : ' ';
  TokenSpan t = nextToken(text, f[2].nl(), separator);
  return text.substr(t.start, t.length);
}

// CSTRWORD(cText, @nPos, cSeparators): the word at the 0-based offset nPos:
// a run of blanks, a separator on its own, or the characters up to the next
// separator (nPos then stays on it) or to the end (nPos then passes the end).
CZ_FUNCTION(CSTRWORD) {
  std::string_view text = f[1].sv();
  const char* separators = f[3].c_str();
  std::int64_t at = f[2].i64();
  auto answer = [&](std::size_t from, std::size_t to, std::int64_t next) {
    f.store(2, next);
    return Item(text.substr(from, to - from));
  };
  std::int64_t pastEnd = std::int64_t(text.size()) + 1;
  if (at < 0 || std::uint64_t(at) >= text.size()) return answer(0, 0, pastEnd);
  std::size_t pos = std::size_t(at), end = pos;
  if (text[pos] == ' ') {
    while (end < text.size() && text[end] == ' ') ++end;
    return answer(pos, end, std::int64_t(end));
  }
  while (end < text.size() && !charInSet(text[end], separators)) ++end;
  if (end == pos) return answer(pos, pos + 1, std::int64_t(pos) + 1);
  return answer(pos, end, end < text.size() ? std::int64_t(end) : pastEnd);
}

// STRPTR(cText): the address of the text's bytes.
CZ_FUNCTION(STRPTR) { return handleItem(f[1].c_str()); }

// CHARUPPER(cText | nChar): a number is a character code.
CZ_FUNCTION(CHARUPPER) {
  std::string text = f[1].isNumeric() ? std::string(1, char(f[1].nl())) : f[1].str();
  return withCase(std::move(text), Case::Upper);
}

CZ_FUNCTION(ANSIUPPER) { return withCase(f[1].str(), Case::Upper); }
CZ_FUNCTION(ANSILOWER) { return withCase(f[1].str(), Case::Lower); }

CZ_FUNCTION(ISCHARUPPER) { return firstUnchangedBy(f[1], Case::Upper); }
CZ_FUNCTION(ISCHARLOWER) { return firstUnchangedBy(f[1], Case::Lower); }

CZ_FUNCTION(OEMTOANSI) {
  std::string text = f[1].str();
  if (!text.empty()) OemToCharBuffA(text.data(), text.data(), DWORD(text.size()));
  return text;
}

CZ_FUNCTION(ANSITOOEM) {
  std::string text = f[1].str();
  if (!text.empty()) CharToOemBuffA(text.data(), text.data(), DWORD(text.size()));
  return text;
}

// STRCAPFIRST(cText): the first character upper-cased when it is a to z,
// every later A to Z lower-cased.
CZ_FUNCTION(STRCAPFIRST) {
  std::string text = f[1].str();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (i == 0 && c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    else if (i > 0 && c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  return text;
}

// CHARCOUNT(cText, cChar): how often the first character of cChar occurs.
CZ_FUNCTION(CHARCOUNT) {
  char wanted = firstChar(f[2]);
  std::int64_t count = 0;
  for (char c : f[1].sv()) count += c == wanted;
  return count;
}

// STRCHAR(cText, nPos): the character at the 1-based position; the empty
// text for a position outside the text.
CZ_FUNCTION(STRCHAR) {
  std::string_view text = f[1].sv();
  std::int64_t pos = f[2].i64();
  if (pos < 1 || std::uint64_t(pos) > text.size()) return "";
  return text.substr(std::size_t(pos - 1), 1);
}

CZ_FUNCTION(HASANSICHARS) {
  return anyByte(f[1].sv(), [](unsigned char c) { return c > 223 || c == 128; });
}

CZ_FUNCTION(HASOEMCHARS) {
  return anyByte(f[1].sv(), [](unsigned char c) { return c >= 129 && c <= 168; });
}

}  // namespace cz::win
