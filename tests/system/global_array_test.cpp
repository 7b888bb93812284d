// GlobalArray: records in one moveable block through many additions, the
// Insert and Delete moves as a table, and blocks or positions it must not
// write into.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "winapi/global_array.h"

using namespace cz::win;

namespace {

struct Record {
  std::uint32_t a, b, c;
};

// The records' first fields, in order.
std::vector<std::uint32_t> firsts(HGLOBAL h) {
  std::vector<std::uint32_t> out;
  for (unsigned i = 1; i <= GlobalArrayCount(h); ++i) {
    Record r{};
    GlobalArrayGet(h, i, &r);
    out.push_back(r.a);
  }
  return out;
}

HGLOBAL arrayOf(std::initializer_list<std::uint32_t> values) {
  HGLOBAL h = GlobalArrayNew(sizeof(Record), 0);
  for (std::uint32_t v : values) {
    Record r{v, v * 10, v * 100};
    GlobalArrayAdd(h, &r);
  }
  return h;
}

TEST(GlobalArray, ManyAdditionsKeepTheirRecords) {
  HGLOBAL h = GlobalArrayNew(sizeof(Record), 8);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalArrayCount(h), 8u);
  for (unsigned n = 1; n <= 500; ++n) {
    Record r{n, n + 1, n + 2};
    ASSERT_EQ(GlobalArrayAdd(h, &r), 8 + n);
    Record back{};
    GlobalArrayGet(h, 8 + n, &back);
    ASSERT_EQ(back.c, n + 2);
  }
  Record first{};
  GlobalArrayGet(h, 1, &first);
  EXPECT_EQ(first.a, 0u);  // the initial records are zero
  Record sample{};
  GlobalArrayGet(h, 8 + 250, &sample);
  EXPECT_EQ(sample.b, 251u);
  // The record area holds at most 65535 bytes: with the growth rule (count
  // plus its remainder by the step of 10) 5460 records of 12 bytes, not 5461.
  EXPECT_EQ(GlobalArraySetCount(h, 5460), 5460u);
  EXPECT_EQ(GlobalArraySetCount(h, 5461), 0u);
  EXPECT_EQ(GlobalArrayCount(h), 5460u);
  GlobalArrayFree(h);
}

TEST(GlobalArray, InsertAndDeleteMoveTheOthers) {
  struct Case {
    const char* what;
    bool insert;
    unsigned position;
    unsigned answer;
    std::vector<std::uint32_t> after;
  } cases[] = {
      {"insert first", true, 1, 4, {9, 1, 2, 3}},
      {"insert in the middle", true, 2, 4, {1, 9, 2, 3}},
      {"insert at the end", true, 4, 4, {1, 2, 3, 9}},
      {"insert at 0", true, 0, 0, {1, 2, 3}},
      {"insert past the end", true, 5, 0, {1, 2, 3}},
      {"delete first", false, 1, 2, {2, 3}},
      {"delete in the middle", false, 2, 2, {1, 3}},
      {"delete the last", false, 3, 2, {1, 2}},
      {"delete at 0", false, 0, 0, {1, 2, 3}},
      {"delete past the end", false, 4, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HGLOBAL h = arrayOf({1, 2, 3});
    Record r{9, 90, 900};
    unsigned answer =
        c.insert ? GlobalArrayInsert(h, c.position, &r) : GlobalArrayDelete(h, c.position);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(firsts(h), c.after);
    GlobalArrayFree(h);
  }
  HGLOBAL empty = GlobalArrayNew(sizeof(Record), 0);
  EXPECT_EQ(GlobalArrayDelete(empty, 1), 0u);
  GlobalArrayFree(empty);
}

TEST(GlobalArray, NoHandleOrAForeignBlockIsLeftAlone) {
  Record r{7, 7, 7}, back{1, 1, 1};
  EXPECT_EQ(GlobalArrayCount(nullptr), 0u);
  EXPECT_EQ(GlobalArrayAdd(nullptr, &r), 0u);
  EXPECT_EQ(GlobalArrayInsert(nullptr, 1, &r), 0u);
  EXPECT_EQ(GlobalArrayDelete(nullptr, 1), 0u);
  GlobalArraySet(nullptr, 1, &r);
  GlobalArrayGet(nullptr, 1, &back);
  EXPECT_EQ(back.a, 1u);
  EXPECT_EQ(GlobalArrayLock(nullptr), nullptr);
  GlobalArrayUnlock(nullptr);
  GlobalArrayFree(nullptr);

  // A block of someone else's: its bytes stay as they were.
  HGLOBAL foreign = GlobalAlloc(GMEM_MOVEABLE, 16);
  auto* bytes = static_cast<std::uint8_t*>(GlobalLock(foreign));
  const std::uint8_t pattern[16] = {0xFF, 0xFF, 1, 0, 5, 0, 40, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(bytes, pattern, sizeof pattern);
  GlobalUnlock(foreign);
  GlobalArraySet(foreign, 1, &r);
  EXPECT_EQ(GlobalArrayAdd(foreign, &r), 0u);
  EXPECT_EQ(GlobalArrayCount(foreign), 0u);
  bytes = static_cast<std::uint8_t*>(GlobalLock(foreign));
  EXPECT_EQ(std::memcmp(bytes, pattern, sizeof pattern), 0);
  GlobalUnlock(foreign);
  GlobalFree(foreign);

  // Positions outside the records write and read nothing.
  HGLOBAL h = arrayOf({1, 2});
  GlobalArraySet(h, 0, &r);
  GlobalArraySet(h, 3, &r);
  GlobalArrayGet(h, 3, &back);
  EXPECT_EQ(back.a, 1u);
  EXPECT_EQ(firsts(h), (std::vector<std::uint32_t>{1, 2}));
  // Free releases locks still held.
  GlobalArrayLock(h);
  GlobalArrayLock(h);
  GlobalArrayFree(h);
  EXPECT_EQ(GlobalSize(h), 0u);
}

}  // namespace
