// Tokens and words of texts, case and code pages, character counts and tests.
#include <gtest/gtest.h>

#include <windows.h>

#include "call_cases.h"
#include "winapi/text_tokens.h"

using namespace cz;
using cz::test::expectCalls;

namespace {

// Checks the text natives, mostly with tables of name, arguments and expected answer that
// expectCalls runs. Tokens are also tested below the native, through win::nextToken, where start
// and length can be seen. CSTRWORD is called in sequences instead, because each call goes on from
// the position the last one left in its by-reference argument.
TEST(TextNatives, Tokens) {
  // Blanks separate in runs, so token 2 of "one  two" is "two"; commas do not, so token 2 of
  // "one,,two" is empty and "two" is token 3. Separators at the start are skipped for both kinds,
  // and token number 0 is read as 1.
  expectCalls({
      {"STRTOKEN", {"one  two", 2}, "two"},
      {"STRTOKEN", {"  one two", 1}, "one"},
      {"STRTOKEN", {"one two", 0}, "one"},
      {"STRTOKEN", {"one,,two", 2, ","}, ""},
      {"STRTOKEN", {"one,,two", 3, ","}, "two"},
      {"STRTOKEN", {",one,two", 1, ","}, "one"},
      {"STRTOKEN", {"a b c", 4}, ""},
      {"STRTOKEN", {"a;b", 2, ";x"}, "b"},
      {"STRTOKEN", {"a b", 2, ""}, "b"},    // a separator of 0 is a blank
      {"STRTOKEN", {"a,b c", 2, 44}, "c"},  // a separator that is not text: a blank
      {"STRTOKEN", {"one,", 2, ","}, ""},
  });
}

TEST(TextNatives, NextTokenGivesStartAndLength) {
  struct Case {
    const char* text;
    long n;
    char sep;
    size_t start, length;
  } cases[] = {
      {"  ab  cd", 2, ' ', 6, 2},
      {"ab,,cd", 2, ',', 3, 0},
      {"ab,,cd", 3, ',', 4, 2},
      {"ab cd", 1, '\0', 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    win::TokenSpan t = win::nextToken(c.text, c.n, c.sep);
    EXPECT_EQ(t.start, c.start);
    EXPECT_EQ(t.length, c.length);
  }
  EXPECT_EQ(win::nextToken("ab", 3, ' ').length, 0u);  // fewer tokens than asked
  EXPECT_TRUE(win::charInSet('\n', "\r\n"));
  EXPECT_FALSE(win::charInSet('x', "\r\n"));
  // The zero that ends the set does not count as one of its characters.
  EXPECT_FALSE(win::charInSet('\0', "abc"));
  std::string longSet(300, 'a');
  longSet[280] = 'z';
  EXPECT_FALSE(win::charInSet('z', longSet.c_str()));  // beyond the first 255
}

TEST(TextNatives, WordsOfACaptionWithTwoLines) {
  Item caption("First line\r\nSecond");
  Item pos = 0;
  std::vector<std::pair<std::string, int>> words;
  for (int i = 0; i < 5; ++i) {
    // A word runs up to the next separator, and a separator at the position is a word of its own.
    // The 18 characters give positions 10, 11 and 12; the last word leaves 19, one past the
    // length, and a further call answers an empty text and stays there.
    Item word = call("CSTRWORD"_f, caption, ref(pos), "\r\n");
    words.emplace_back(word.str(), pos.ni());
  }
  EXPECT_EQ(words, (std::vector<std::pair<std::string, int>>{
                       {"First line", 10}, {"\r", 11}, {"\n", 12}, {"Second", 19}, {"", 19}}));
}

TEST(TextNatives, WordsAndRunsOfBlanks) {
  Item text("ab  cd");
  Item pos = 2;
  // A run of blanks is a word of its own even when the separator is a comma: from 2 it covers two
  // characters and leaves 4.
  EXPECT_EQ(call("CSTRWORD"_f, text, ref(pos), ",").str(), "  ");
  EXPECT_EQ(pos.ni(), 4);
  EXPECT_EQ(call("CSTRWORD"_f, text, ref(pos), ",").str(), "cd");
  EXPECT_EQ(pos.ni(), 7);
  // A position below 0 gives no word and jumps to the end mark, 6 + 1 = 7.
  pos = -3;
  EXPECT_EQ(call("CSTRWORD"_f, text, ref(pos), ",").str(), "");
  EXPECT_EQ(pos.ni(), 7);
}

TEST(TextNatives, CaseAndCharacterTests) {
  // The upper and lower tests look at the first character, and one without case passes: "1" as
  // upper, "-" as lower. CHARCOUNT counts the first character of its second argument, so "nx"
  // finds the two n's of "banana".
  expectCalls({
      {"CHARUPPER", {"abc xyz 1"}, "ABC XYZ 1"},
      {"CHARUPPER", {97}, "A"},
      {"ANSIUPPER", {"mixed Case"}, "MIXED CASE"},
      {"ANSILOWER", {"MIXED Case"}, "mixed case"},
      {"ISCHARUPPER", {"Ab"}, true},
      {"ISCHARUPPER", {"aB"}, false},
      {"ISCHARUPPER", {"1"}, true},
      {"ISCHARLOWER", {"aB"}, true},
      {"ISCHARLOWER", {"Ab"}, false},
      {"ISCHARLOWER", {"-"}, true},
      {"STRCAPFIRST", {"hELLO wORLD"}, "Hello world"},
      {"STRCAPFIRST", {"1ABC"}, "1abc"},
      {"CHARCOUNT", {"banana", "nx"}, 2},
      {"CHARCOUNT", {"banana", "a"}, 3},
      {"CHARCOUNT", {std::string("a\0b\0", 4), ""}, 2},
      {"STRCHAR", {"abc", 2}, "b"},
      {"STRCHAR", {"abc", 4}, ""},
      {"STRCHAR", {"abc", 0}, ""},
      {"HASANSICHARS", {"plain"}, false},
      {"HASANSICHARS", {"caf\xE9"}, true},
      {"HASANSICHARS", {"\x80"}, true},
      {"HASANSICHARS", {"\xDF"}, false},
      {"HASOEMCHARS", {"\x81"}, true},
      {"HASOEMCHARS", {"\xA8"}, true},
      {"HASOEMCHARS", {"\xA9\x80"}, false},
  });
}

TEST(TextNatives, CodePageConversion) {
  // The system's own tables, both ways: same length, and back again for
  // the characters that both code pages have.
  std::string oem = "Caf\x82 \x9C 12";  // é and £ in the OEM code page 437 / 850
  Item ansi = call("OEMTOANSI"_f, oem);
  EXPECT_EQ(ansi.len(), oem.size());
  // Exact bytes are compared only under these two code pages, since others may place the
  // characters elsewhere.
  if (GetOEMCP() == 437 && GetACP() == 1252) {
    EXPECT_EQ(ansi.str(), "Caf\xE9 \xA3 12");
  }
  EXPECT_EQ(call("ANSITOOEM"_f, ansi).str(), oem);
  EXPECT_EQ(call("OEMTOANSI"_f).str(), "");
  EXPECT_EQ(call("OEMTOANSI"_f, 5).str(), "");
}

}  // namespace
