// DDECOMMAND and DDEGETCOMMAND on real global memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "corvane/runtime.h"

using namespace cz;

namespace {

// The natives pass a global handle as a plain number, so it goes through uintptr_t to have pointer
// width before the cast.
HGLOBAL blockOf(const Item& h) { return HGLOBAL(std::uintptr_t(h.nl())); }

// Adds no zero of its own, so a block can end without one. The caller frees it, and bytes must not
// be empty, since a moveable block of size zero cannot be locked.
HGLOBAL blockWith(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

TEST(DdeNatives, CommandBlockHoldsTheWholeTextAndAZero) {
  for (const std::string& text : {std::string(), std::string("[open(\"a.txt\")]"),
                                  std::string("a\0b", 3), std::string(70000, 'x')}) {
    Item h = call("DDECOMMAND"_f, text);
    HGLOBAL block = blockOf(h);
    ASSERT_NE(block, nullptr) << text.size();
    EXPECT_EQ(GlobalSize(block), text.size() + 1);
    EXPECT_EQ(GlobalFlags(block) & GMEM_DDESHARE, UINT(GMEM_DDESHARE));
    const char* p = static_cast<const char*>(GlobalLock(block));
    // Compared by length, so the zero inside "a\0b" does not end the check: 3 bytes plus the added
    // zero make 4.
    EXPECT_EQ(std::string(p, text.size() + 1), text + '\0') << text.size();
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

TEST(DdeNatives, GetCommandStopsAtTheZeroOrTheBlocksEnd) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {{std::string("abc\0def", 7), "abc"}, {"wxyz", "wxyz"}, {std::string(1, '\0'), ""}};
  // "wxyz" fills its 4 bytes without a zero, so there the block's size has to end the text.
  for (const Case& c : cases) {
    HGLOBAL block = blockWith(c.bytes);
    EXPECT_EQ(call("DDEGETCOMMAND"_f, std::int64_t(std::uintptr_t(block))).str(), c.text);
    // Unlocked again.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(block);
  }
  EXPECT_EQ(call("DDEGETCOMMAND"_f, 0).str(), "");
}

}  // namespace
