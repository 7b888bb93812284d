// Object and array records read and written byte by byte, every refusal with
// the offset it names, and source literals read back by the rules of xBase
// string literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/xbase_literals.h"
#include "portable/object_records.h"

namespace rec = cz::records;
using cz::test::readXbaseText;

namespace {

// Builds text from byte values, zeros included. A string literal turned into std::string would end
// at its first zero byte.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

// The result is used without a test, so the text must fit the two length bytes: 65535 at most.
std::string simple(char type, const std::string& text) { return *rec::simpleRecord(type, text); }

// {1, "ab", .T.}, as ASAVE writes it.
const std::string kThree = "A" + bytes({17, 0, 3, 0}) + "N" + bytes({1, 0}) + "1" + "C" +
                           bytes({2, 0}) + "ab" + "L" + bytes({3, 0}) + ".T.";

// An object record of class TFONT with one entry lBold = .T.
std::string fontRecord() {
  // The record starts with the letter, two length bytes, two bytes of name length and the five
  // letters of TFONT. Its entries therefore begin at offset 10, which the tests below rely on.
  return *rec::objectRecord("TFONT", {{"lBold", simple('L', ".T.")}});
}

TEST(ObjectRecords, WritesTheArrayRecordOfThreeValues) {
  std::optional<std::string> written =
      rec::arrayRecord({simple('N', "1"), simple('C', "ab"), simple('L', ".T.")});
  ASSERT_TRUE(written);
  // The length 17 is made of two bytes for the count and the elements of 4, 5 and 6 bytes, each
  // being three bytes of letter and length plus its text.
  EXPECT_EQ(*written, kThree);

  rec::Read<rec::Value> read = rec::readArrayRecord(kThree);
  ASSERT_TRUE(read) << read.error.message();
  ASSERT_EQ(read.value->elements.size(), 3u);
  EXPECT_EQ(read.value->elements[0].type, 'N');
  EXPECT_EQ(read.value->elements[0].text, "1");
  EXPECT_EQ(read.value->elements[1].text, "ab");
  EXPECT_EQ(read.value->elements[2].text, ".T.");
}

TEST(ObjectRecords, LengthsAreUnsignedUpToTheirTwoBytes) {
  // Up to 32767 the bytes are those of a signed 16-bit number; beyond it
  // the same two bytes read as unsigned, up to 65535.
  for (std::size_t n : {0u, 300u, 32767u, 32768u, 40000u, 65530u, 65535u}) {
    std::string text(n, 'x');
    std::string record = simple('C', text);
    // The casts keep bytes from 128 up from turning negative. For 40000, which is 9C40 in hex, the
    // bytes are 40 and 9C, lowest first.
    EXPECT_EQ(std::uint8_t(record[1]) | std::uint8_t(record[2]) << 8, int(n));
    // An array needs five bytes besides the text: two for its count and three for the element's
    // letter and length. A text of 65530 just fits, while 65535 fits alone but not inside an
    // array.
    if (n + 5 > rec::kMaxLength) {
      EXPECT_FALSE(rec::arrayRecord({record})) << n;
      continue;
    }
    rec::Read<rec::Value> read = rec::readArrayRecord(*rec::arrayRecord({record}));
    ASSERT_TRUE(read) << n << ": " << read.error.message();
    EXPECT_EQ(read.value->elements[0].text, text);
  }
  EXPECT_FALSE(rec::simpleRecord('C', std::string(65536, 'x')));
  // Two halves that fit alone do not fit together: no record, never a cut one.
  std::string half = simple('C', std::string(40000, 'y'));
  // Each half takes 40003 bytes, so together they pass the limit that the outer length can state.
  EXPECT_FALSE(rec::arrayRecord({half, half}));
  EXPECT_FALSE(rec::objectRecord("TWINDOW", {{"Cargo", half}, {"cTitle", half}}));
}

TEST(ObjectRecords, NestedRecordsReadAndWriteBackTheSameBytes) {
  std::string inner = *rec::arrayRecord({simple('N', "1")});
  // Three kinds of element side by side: an array, an object and a plain value. The reader has to
  // find where each one ends to reach the next.
  std::string nested = *rec::arrayRecord({inner, fontRecord(), simple('D', "03/04/1905")});
  rec::Read<rec::Value> read = rec::readArrayRecord(nested);
  ASSERT_TRUE(read) << read.error.message();
  const rec::Value& v = *read.value;
  ASSERT_EQ(v.elements.size(), 3u);
  EXPECT_EQ(v.elements[0].type, 'A');
  EXPECT_EQ(v.elements[0].elements[0].text, "1");
  EXPECT_EQ(v.elements[1].className, "TFONT");
  ASSERT_EQ(v.elements[1].entries.size(), 1u);
  EXPECT_EQ(v.elements[1].entries[0].name, "lBold");
  // Comparing the bytes also covers lengths and counts, which the value tree does not hold and the
  // writer works out again.
  EXPECT_EQ(rec::writeValue(v), nested);

  // The object body (from its class-name length) and the entries alone.
  std::string font = fontRecord();
  // The body starts after the letter and the two length bytes, so three bytes are skipped.
  rec::Read<rec::Value> object = rec::readObjectBody(font.substr(3));
  ASSERT_TRUE(object) << object.error.message();
  EXPECT_EQ(rec::writeValue(*object.value), font);
  // Skips the whole head: three bytes, two of name length and the five of the name.
  rec::Read<std::vector<rec::Entry>> entries = rec::readEntries(font.substr(3 + 2 + 5));
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries.value->at(0).value.text, ".T.");
  EXPECT_EQ(*rec::entriesPart({{"lBold", simple('L', ".T.")}}), font.substr(10));

  // Unknown type letters are kept as they are and skipped by the reader's users.
  rec::Read<rec::Value> other = rec::readArrayRecord(*rec::arrayRecord({simple('B', "{|| ... }")}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other.value->elements[0].type, 'B');
}

TEST(ObjectRecords, EveryRecordCutShortIsRefused) {
  std::string nested = *rec::arrayRecord({*rec::arrayRecord({simple('N', "12")}), fontRecord()});
  // Tries each shorter prefix, the empty one included, so a cut falls once inside or after each
  // field of the nested records.
  for (std::size_t n = 0; n < nested.size(); ++n) {
    rec::Read<rec::Value> read = rec::readArrayRecord(nested.substr(0, n));
    EXPECT_FALSE(read) << "cut at " << n;
    // The reported offset must lie within the bytes that were given, or just at their end.
    EXPECT_LE(read.error.offset, n);
  }
  std::string entries = fontRecord().substr(10);
  for (std::size_t n = 0; n < entries.size(); ++n)
    EXPECT_FALSE(rec::readEntries(entries.substr(0, n))) << "cut at " << n;
}

TEST(ObjectRecords, InconsistentRecordsAreRefusedWithTheOffsetAtFault) {
  struct Case {
    const char* name;
    std::string record;
    std::size_t offset;
    const char* says;
  };
  // The outer array takes offsets 0 to 4 and the element's letter 5, so its length field is at 6.
  // It says 9 where two bytes follow.
  std::string elementPastEnd = "A" + bytes({7, 0, 1, 0}) + "C" + bytes({9, 0}) + "ab";
  // Nine elements are claimed where three bytes follow the count. The count's own offset, 3, is
  // reported before an element is read.
  std::string countAbove = "A" + bytes({5, 0, 9, 0}) + "N" + bytes({0, 0});
  // The length is honest, but the one element ends three bytes early, so the fault is put on the
  // array's length at offset 1.
  std::string notFilled = "A" + bytes({9, 0, 1, 0}) + "N" + bytes({1, 0}) + "1" + "xyz";
  std::string arrayPastEnd = "A" + bytes({200, 0, 0, 0});
  std::string nestedPastEnd = "A" + bytes({5, 0, 1, 0}) + "A" + bytes({40, 0});
  // The name length at offset 8 says 90. The reported offset is 10, where the name itself would
  // begin.
  std::string classPastEnd = "A" + bytes({7, 0, 1, 0}) + "O" + bytes({2, 0, 90, 0});
  const Case cases[] = {
      {"element length past the end", elementPastEnd, 6, "past the end"},
      {"count above the entries", countAbove, 3, "above the entries"},
      {"entries short of the length", notFilled, 1, "not filled"},
      {"array length past the end", arrayPastEnd, 1, "past the end"},
      {"nested length past the end", nestedPastEnd, 6, "past the end"},
      {"class name past the end", classPastEnd, 10, "past the end"},
      {"not an array", "N" + bytes({1, 0}) + "1", 0, "not an array"},
  };
  for (const Case& c : cases) {
    rec::Read<rec::Value> read = rec::readArrayRecord(c.record);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error.offset, c.offset) << c.name << ": " << read.error.message();
    EXPECT_NE(read.error.message().find(c.says), std::string::npos) << read.error.message();
    EXPECT_NE(read.error.message().find("offset " + std::to_string(c.offset)), std::string::npos);
  }
  // The entries part starts with its count: three entries are claimed, and the three bytes left
  // are one name length and its letter.
  rec::Read<std::vector<rec::Entry>> entries = rec::readEntries(bytes({3, 0, 1, 0}) + "x");
  ASSERT_FALSE(entries);
  EXPECT_NE(entries.error.what.find("above the entries"), std::string::npos);
}

TEST(ObjectRecords, NestingStopsAtAFixedDepth) {
  // An empty array already counts as depth 1, so the loop wraps it one time less than `depth`.
  auto nestedArrays = [](int depth) {
    std::string record = *rec::arrayRecord({});
    for (int i = 1; i < depth; ++i) record = *rec::arrayRecord({record});
    return record;
  };
  EXPECT_TRUE(rec::readArrayRecord(nestedArrays(rec::kMaxDepth)));
  rec::Read<rec::Value> deep = rec::readArrayRecord(nestedArrays(rec::kMaxDepth + 1));
  ASSERT_FALSE(deep);
  EXPECT_NE(deep.error.what.find("nesting deeper than 32"), std::string::npos);
  // Objects inside arrays count the same way.
  std::string object = fontRecord();
  // The loop adds 32 arrays around the object; the object itself is the level that goes past the
  // limit.
  for (int i = 1; i <= rec::kMaxDepth; ++i) object = *rec::arrayRecord({object});
  EXPECT_FALSE(rec::readArrayRecord(object));
}

TEST(SourceLiterals, ReadBackAsTheSameTextWithEveryQuoteKind) {
  const std::string texts[] = {
      "",
      "Plain title",
      "it's",
      "say \"hi\"",
      "both ' and \"",
      "all three ' \" ]",
      "]'\"]'\"",
      "line one\r\nline two",
      "\r\n",
      std::string("nul\0and\x1a\x7f", 9),
      "[bracketed] \"quoted\" 'single'\r\n\xe9t\xe9",
  };
  for (const std::string& t : texts) {
    // The preferred delimiter may change how the source looks, but never the text it stands for.
    for (char preferred : {'"', '\''}) {
      std::string source = rec::xbaseLiteral(t, preferred);
      EXPECT_EQ(readXbaseText(source), t) << source;
      // The source may hold no control characters: CR, LF and the like have to be written as Chr()
      // calls. The cast matters for bytes such as E9, which are negative in a signed char.
      for (char c : source) EXPECT_GE(static_cast<unsigned char>(c), 32) << source;
    }
  }
  // A text its preferred delimiter can hold is one literal in it, as before.
  EXPECT_EQ(rec::xbaseLiteral("Arial", '\''), "'Arial'");
  EXPECT_EQ(rec::xbaseLiteral("it's"), "\"it's\"");
  // The preference gives way when the text contains that very quote.
  EXPECT_EQ(rec::xbaseLiteral("it's", '\''), "\"it's\"");
  EXPECT_EQ(rec::xbaseLiteral("a\r\nb"), "\"a\" + Chr( 13 ) + Chr( 10 ) + \"b\"");
}

TEST(SourceLiterals, IdentifiersAreNamesOfMethodsAndVariables) {
  struct Case {
    const char* name;
    bool identifier;
  };
  const Case cases[] = {{"MyClick", true},     {"_x1", true},       {"oWnd", true},
                        {"", false},           {"1abc", false},     {"a b", false},
                        {"Quit()", false},     {"a:b", false},      {"x;y", false},
                        {"\xe9t\xe9", false}};
  for (const Case& c : cases) EXPECT_EQ(rec::isIdentifier(c.name), c.identifier) << c.name;
  // 63 characters is the longest name accepted; the next line goes one over.
  EXPECT_TRUE(rec::isIdentifier(std::string(63, 'a')));
  EXPECT_FALSE(rec::isIdentifier(std::string(64, 'a')));
}

}  // namespace
