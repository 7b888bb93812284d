// Global memory, the tracked table, the handle table beneath both registries,
// and global atoms, all on the real Win32 calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "winapi/global_memory.h"

using namespace cz;

namespace {

HGLOBAL handleOf(const Item& h) { return reinterpret_cast<HGLOBAL>(std::uintptr_t(h.i64())); }
std::uint32_t value(const Item& h) { return std::uint32_t(h.i64()); }

bool tracked(const Item& h) {
  HandleTable& table = TrackedGlobalTable();
  return table.search(value(h)) < table.capacity();
}

TEST(HandleTable, SlotsFreeSlotsAndGrowth) {
  HandleTable table;
  EXPECT_FALSE(table.exists());
  EXPECT_EQ(table.search(5), 0u);
  table.remove(5);  // nothing to remove from

  // Values go to the first free slot; a value present stays where it is.
  struct Step {
    char op;  // a: add, r: remove
    std::uint32_t value;
    std::size_t slot;  // answered by add
  } steps[] = {
      {'a', 11, 0}, {'a', 22, 1}, {'a', 33, 2}, {'a', 22, 1},
      {'r', 22, 0}, {'a', 44, 1}, {'a', 55, 3}, {'r', 99, 0},
  };
  for (const Step& s : steps) {
    if (s.op == 'a')
      EXPECT_EQ(table.add(s.value), s.slot) << s.value;
    else
      table.remove(s.value);
  }
  EXPECT_EQ(table.capacity(), 16u);
  EXPECT_EQ(table.search(22), 16u);
  EXPECT_EQ(table.search(44), 1u);

  // The seventeenth value grows the block by 16 zeroed entries.
  for (std::uint32_t v = 100; v < 111; ++v) table.add(v);
  EXPECT_EQ(table.search(0), 15u);
  EXPECT_EQ(table.add(111), 15u);
  EXPECT_EQ(table.capacity(), 16u);
  EXPECT_EQ(table.add(112), 16u);
  EXPECT_EQ(table.capacity(), 32u);
  for (std::size_t i = 17; i < 32; ++i) EXPECT_EQ(table.at(i), 0u) << i;
  EXPECT_TRUE(table.growTo(40));
  EXPECT_GE(table.capacity(), 40u);

  std::vector<std::uint32_t> released;
  table.releaseAll([&](std::uint32_t v) { released.push_back(v); });
  std::vector<std::uint32_t> expected = {11, 44, 33, 55};
  for (std::uint32_t v = 100; v <= 112; ++v) expected.push_back(v);
  EXPECT_EQ(released, expected);
  EXPECT_FALSE(table.exists());
  EXPECT_EQ(table.capacity(), 0u);
}

TEST(GlobalMemory, AllocLockTextAndFree) {
  Item h = call("GLOBALALLOC"_f, GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(h.i64(), 0);
  EXPECT_TRUE(tracked(h));
  EXPECT_GE(call("GLOBALSIZE"_f, h).i64(), 100);
  EXPECT_TRUE(same(call("GLOBALSIZE"_f, 0), 0));

  // Lock counts: non-zero while the block stays locked.
  Item address = call("GLOBALLOCK"_f, h);
  ASSERT_NE(address.i64(), 0);
  EXPECT_EQ(call("GLOBALLOCK"_f, h).i64(), address.i64());
  EXPECT_NE(call("GLOBALUNLOCK"_f, h).i64(), 0);
  EXPECT_TRUE(same(call("GLOBALUNLOCK"_f, h), 0));

  EXPECT_TRUE(call("GLOBALSETTEXT"_f, h, "hello").isNil());
  EXPECT_EQ(call("GLOBALGETTEXT"_f, h).str(), "hello");
  EXPECT_EQ(std::memcmp(GlobalLock(handleOf(h)), "hello", 6), 0);
  GlobalUnlock(handleOf(h));

  Item grown = call("GLOBALREALLOC"_f, h, 300, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(grown.i64(), 0);
  EXPECT_GE(call("GLOBALSIZE"_f, grown).i64(), 300);
  EXPECT_EQ(call("GLOBALGETTEXT"_f, grown).str(), "hello");

  EXPECT_TRUE(call("GLOBALFREE"_f, grown).log());
  EXPECT_FALSE(tracked(h));
  EXPECT_FALSE(call("GLOBALFREE"_f, 0).log());
}

TEST(GlobalMemory, TextsStayInsideTheBlock) {
  Item h = call("GLOBALALLOC"_f, GMEM_MOVEABLE, 4);
  ASSERT_NE(h.i64(), 0);
  auto size = std::size_t(call("GLOBALSIZE"_f, h).i64());
  ASSERT_GE(size, 4u);
  std::string longText(size + 20, 'q');
  call("GLOBALSETTEXT"_f, h, longText);
  EXPECT_EQ(call("GLOBALGETTEXT"_f, h).str(), longText.substr(0, size - 1));

  // A block without a zero byte answers its bytes and nothing beyond.
  std::memset(GlobalLock(handleOf(h)), 'z', size);
  GlobalUnlock(handleOf(h));
  EXPECT_EQ(call("GLOBALGETTEXT"_f, h).str(), std::string(size, 'z'));
  EXPECT_TRUE(call("GLOBALFREE"_f, h).log());
}

TEST(GlobalMemory, TrackedTableReusesFreedSlots) {
  Item first = call("GLOBALALLOC"_f, GMEM_MOVEABLE, 16);
  ASSERT_NE(first.i64(), 0);
  std::size_t slot = TrackedGlobalTable().search(value(first));
  EXPECT_TRUE(call("GLOBALFREE"_f, first).log());
  EXPECT_EQ(TrackedGlobalTable().search(value(first)), TrackedGlobalTable().capacity());
  Item second = call("GLOBALALLOC"_f, GMEM_MOVEABLE, 16);
  ASSERT_NE(second.i64(), 0);
  EXPECT_LE(TrackedGlobalTable().search(value(second)), slot);

  // A failed allocation answers 0 and takes no slot.
  std::size_t capacity = TrackedGlobalTable().capacity();
  EXPECT_TRUE(same(call("GLOBALALLOC"_f, GMEM_MOVEABLE, std::int64_t(0xFFFFFF00)), 0));
  EXPECT_EQ(TrackedGlobalTable().capacity(), capacity);
  // The flags are cut to 16 bits: a high bit does not spoil the allocation.
  Item cut = call("GLOBALALLOC"_f, 0x10000 | GMEM_MOVEABLE, 8);
  EXPECT_NE(cut.i64(), 0);
  EXPECT_TRUE(call("GLOBALFREE"_f, cut).log());
  EXPECT_TRUE(call("GLOBALFREE"_f, second).log());
}

TEST(GlobalMemory, Constants) {
  EXPECT_TRUE(same(call("GLOBALFREESPACE"_f), 1048576));
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(call("NEXTMEM"_f).i64(), std::int64_t(status.ullTotalPhys));
  EXPECT_GT(call("NEXTMEM"_f).i64(), 0);
  EXPECT_TRUE(call("GLOBALCOMPACT"_f, 0).isNumeric());
}

TEST(GlobalAtoms, ReferencesNamesAndFailures) {
  const std::string name = "CorvaneAtomTest";
  Item atom = call("GLOBALADDATOM"_f, name);
  ASSERT_GE(atom.i64(), 0xC000);
  EXPECT_TRUE(same(call("GLOBALADDATOM"_f, "corvaneatomtest"), atom));  // a second reference
  EXPECT_EQ(call("GLOBALGETATOMNAME"_f, atom).str(), name);
  EXPECT_TRUE(same(call("GLOBALDELATOM"_f, atom), 0));
  EXPECT_EQ(GlobalFindAtomA(name.c_str()), atom.i64());
  EXPECT_TRUE(same(call("GLOBALDELATOM"_f, atom), 0));
  EXPECT_EQ(GlobalFindAtomA(name.c_str()), 0);
  EXPECT_TRUE(same(call("GLOBALDELATOM"_f, atom), atom));  // failure answers the atom
  EXPECT_EQ(call("GLOBALGETATOMNAME"_f, atom).str(), "");
  EXPECT_TRUE(same(call("GLOBALADDATOM"_f, ""), 0));

  // The longest name that the 255-byte limit lets through.
  std::string longName(254, 'L');
  Item big = call("GLOBALADDATOM"_f, longName);
  ASSERT_NE(big.i64(), 0);
  EXPECT_EQ(call("GLOBALGETATOMNAME"_f, big).str(), longName);
  call("GLOBALDELATOM"_f, big);
}

}  // namespace
