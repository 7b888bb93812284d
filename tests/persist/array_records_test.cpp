// ASAVE, AREAD and OREAD: the array records of every kind of value, byte by
// byte where the layout matters, and the refusal of records that are cut,
// inconsistent or name a class the library does not store.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "corvane/settings.h"
#include "error_capture.h"
#include "persist_support.h"

using cz::test::ErrorCapture;
using namespace persist_test;

namespace {

Item date(const char* yyyymmdd) { return call("STOD"_f, yyyymmdd); }

// Each row goes through ASAVE and back through AREAD, and describe() compares the two values. SET
// CENTURY is off during the run, yet the date row expects four-digit years in the record. The
// earlier setting is put back at the end.
TEST(ArrayRecords, EachKindOfValueReadsBackTheSame) {
  bool century = setCentury(false);
  struct Case {
    const char* name;
    Item array;
    // Left empty, as in the last row, the bytes are not compared and only the round trip counts.
    std::string bytes;  // the record, when its layout is checked
  };
  // An array's length covers its two-byte count and its elements, but not the tag or the length
  // itself. In the first row that is 2 + 4 + 5 + 6 = 17. In the second the inner array gives 2 + 4
  // = 6, so the outer one is 2 + (3 + 6) = 11.
  const Case cases[] = {
      {"three simple values", Item::array({1, "ab", true}),
       "A" + n2(17) + n2(3) + value('N', "1") + value('C', "ab") + value('L', ".T.")},
      {"an array in an array", Item::array({Item::array({1})}),
       "A" + n2(11) + n2(1) + "A" + n2(6) + n2(1) + value('N', "1")},
      {"dates in two centuries under SET CENTURY OFF",
       Item::array({date("19050304"), date("20311231"), Item::date(0)}),
       "A" + n2(2 + 13 + 13 + 13) + n2(3) + value('D', "03/04/1905") +
           value('D', "12/31/2031") + value('D', "  /  /    ")},
      {"40000 bytes of text", Item::array({std::string(40000, 'q')}),
       "A" + n2(2 + 3 + 40000) + n2(1) + "C" + n2(40000) + std::string(40000, 'q')},
      {"mixed values and an empty array",
       Item::array({Item::number(1.5, 4, 1), -7, "x", false, Item(), Item::array()}), ""},
  };
  for (const Case& c : cases) {
    Item record = call("ASAVE"_f, c.array);
    ASSERT_TRUE(record.isString()) << c.name;
    if (!c.bytes.empty()) EXPECT_EQ(record.str(), c.bytes) << c.name;
    Item back = call("AREAD"_f, record);
    EXPECT_EQ(describe(back), describe(c.array)) << c.name;
  }
  setCentury(century);
}

TEST(ArrayRecords, AnArrayTooLongForItsLengthIsAnErrorNotACutRecord) {
  ErrorCapture errors;
  // Each string would fit a record of its own. Together they need 2 + 2 * 40003 = 80008 bytes,
  // which a two-byte length cannot hold.
  Item half = std::string(40000, 'h');
  Item record = call("ASAVE"_f, Item::array({half, half}));
  EXPECT_FALSE(record.isString());
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "ASAVE");
  EXPECT_NE(errors.error()[ErrorData::Description].str().find("65535"), std::string::npos);
}

TEST(ArrayRecords, AnArrayHoldingItselfIsOneErrorAtTheReadersDepth) {
  Item loop = Item::array({1});
  // Element 2 is now the array itself, so a walk through it would never end without the depth
  // limit.
  loop.push(loop);
  for (const char* function : {"ASAVE", "ATOTEXT"}) {
    ErrorCapture errors;
    Item args[] = {loop, "aLoop", 0};
    EXPECT_TRUE(callByName(function, args).isNil()) << function;
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_NE(errors.error()[ErrorData::Description].str().find("nesting deeper than 32"),
              std::string::npos);
  }
  loop.erase(2);  // for the collector's sake
}

TEST(ArrayRecords, CraftedRecordsAreRefusedBeforeAnythingIsMade) {
  // A file that a record naming a function instead of a class would erase.
  const char* victim = "victim.txt";
  ASSERT_TRUE(call("MEMOWRIT"_f, victim, "keep").log());
  std::string deep = "A" + n2(2) + n2(0);
  // Each turn wraps the record in a one-element array and adds five bytes: 5, 10, 15 and so on.
  // The lengths stay right at all 41 levels, so only the depth is left to refuse.
  for (int i = 0; i < 40; ++i) deep = "A" + n2(deep.size() + 2) + n2(1) + deep;
  struct Case {
    const char* name;
    Site function;
    std::string record;
    const char* says;
  };
  // Offsets count from the tag at 0, so an array's length is at 1, its count at 3 and its first
  // element's length at 6. The first row declares 17 bytes where 6 follow. AREAD is given the tag
  // and length, while the OREAD records start at the class name.
  const Case cases[] = {
      {"cut short", "AREAD"_f, ("A" + n2(17) + n2(3) + value('N', "1")), "past the end at offset 1"},
      {"element past the end", "AREAD"_f, "A" + n2(5) + n2(1) + "C" + n2(9), "past the end at offset 6"},
      {"count above the entries", "AREAD"_f, "A" + n2(5) + n2(70) + "N" + n2(0),
       "above the entries at offset 3"},
      {"nesting too deep", "AREAD"_f, deep, "nesting deeper than 32"},
      {"a function for a class", "OREAD"_f,
       n2(6) + "FERASE" + entries({{"cName", value('C', victim)}}), "\"FERASE\""},
      {"a class that is not stored", "OREAD"_f, n2(8) + "TOLEAUTO" + entries({}), "\"TOLEAUTO\""},
      {"an object inside an array", "AREAD"_f,
       "A" + n2(2 + 3 + 10) + n2(1) + "O" + n2(10) + n2(6) + "FERASE" + n2(0), "\"FERASE\""},
      {"a member the class does not store", "OREAD"_f,
       n2(5) + "TFONT" + entries({{"hFont", value('N', "1")}}), "\"hFont\""},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row keeps one row's error out of the next row's count.
    ErrorCapture errors;
    Item answer = call(c.function, c.record);
    EXPECT_TRUE(answer.isNil()) << c.name;
    ASSERT_EQ(errors.count(), 1u) << c.name;
    std::string description = errors.error()[ErrorData::Description].str();
    EXPECT_NE(description.find(c.says), std::string::npos) << c.name << ": " << description;
    EXPECT_EQ(errors.error()[ErrorData::SubSystem].str(), "Corvane");
  }
  // The file must outlast the loop, which shows that no row naming FERASE had it run.
  EXPECT_TRUE(call("FILE"_f, victim).log());
  std::remove(victim);
}

}  // namespace
