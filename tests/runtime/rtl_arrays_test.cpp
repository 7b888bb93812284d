/*
 * Checks the array functions of the run time: making, resizing, shifting, filling, copying,
 * cloning, searching, walking and sorting. The tests use call() directly or hand tables of rows to
 * expectCalls and expectErrors, and read flat arrays back as text through contents(), which makes
 * NIL slots visible. An array item refers to shared elements, so sameAs is used to tell whether a
 * function answered the array it was given or a new one. Several tests pass blocks that shrink the
 * array while it is being walked or sorted, which the functions have to survive.
 */
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

// The elements of a flat array as text, NIL shown as "-": {1, NIL, "a"} -> "1 - a".
std::string contents(const Item& a) {
  std::string out;
  for (std::size_t i = 1; i <= a.len(); ++i) {
    if (i > 1) out += ' ';
    const Item& e = a[i];
    out += e.isNil() ? "-" : e.isString() ? e.str() : std::to_string(e.i64());
  }
  return out;
}

// Answers a new array on each call, so a case can change its own without touching the next one's.
Item numbers(std::initializer_list<int> values) {
  Item a = Item::array();
  for (int v : values) a.push(v);
  return a;
}

TEST(RtlArrays, BuildGrowAndShrink) {
  Item grid = call("ARRAY"_f, 2, 3);
  ASSERT_EQ(grid.len(), 2u);
  EXPECT_EQ(grid[1].len(), 3u);
  // The rows must be separate arrays. If they shared one, a store into the first row would show up
  // in the second.
  EXPECT_FALSE(grid[1].sameAs(grid[2]));
  EXPECT_TRUE(grid[2][3].isNil());
  EXPECT_EQ(call("ARRAY"_f, 0).len(), 0u);

  Item a = numbers({1, 2, 3});
  // AADD answers the value it added and not the array.
  EXPECT_EQ(call("AADD"_f, a, 4).i64(), 4);
  EXPECT_EQ(contents(a), "1 2 3 4");
  EXPECT_TRUE(call("ASIZE"_f, a, 2).sameAs(a));
  EXPECT_EQ(contents(a), "1 2");
  // Slots gained by growing hold NIL. The 3 and 4 cut off just before do not come back.
  call("ASIZE"_f, a, 4);
  EXPECT_EQ(contents(a), "1 2 - -");
  // A negative size counts as zero and raises no error, unlike a negative dimension given to
  // ARRAY.
  call("ASIZE"_f, a, -1);
  EXPECT_EQ(a.len(), 0u);
}

TEST(RtlArrays, DeleteInsertFillCopy) {
  // ADEL and AINS keep the length: ADEL moves the later elements down and leaves NIL in the last
  // slot, AINS moves them up and drops the last one. A position outside the array changes nothing.
  // AFILL takes a start and a count, and a missing or negative count runs to the end, so a start
  // of 2 with -1 gives "1 0 0 0".
  struct Case {
    const char* what;
    Item (*run)(const Item& a);
    const char* after;
  } cases[] = {
      {"ADEL 2", [](const Item& a) { return call("ADEL"_f, a, 2); }, "1 3 4 -"},
      {"ADEL 4", [](const Item& a) { return call("ADEL"_f, a, 4); }, "1 2 3 -"},
      {"ADEL 0", [](const Item& a) { return call("ADEL"_f, a, 0); }, "1 2 3 4"},
      {"ADEL 5", [](const Item& a) { return call("ADEL"_f, a, 5); }, "1 2 3 4"},
      {"AINS 2", [](const Item& a) { return call("AINS"_f, a, 2); }, "1 - 2 3"},
      {"AINS 9", [](const Item& a) { return call("AINS"_f, a, 9); }, "1 2 3 4"},
      {"AFILL", [](const Item& a) { return call("AFILL"_f, a, 0); }, "0 0 0 0"},
      {"AFILL 3", [](const Item& a) { return call("AFILL"_f, a, 0, 3); }, "1 2 0 0"},
      {"AFILL 2 1", [](const Item& a) { return call("AFILL"_f, a, 0, 2, 1); }, "1 0 3 4"},
      {"AFILL 5", [](const Item& a) { return call("AFILL"_f, a, 0, 5); }, "1 2 3 4"},
      {"AFILL 2 -1", [](const Item& a) { return call("AFILL"_f, a, 0, 2, -1); }, "1 0 0 0"},
  };
  for (const Case& c : cases) {
    Item a = numbers({1, 2, 3, 4});
    Item r = c.run(a);
    // The array is changed in place and answered, even when the position was out of range.
    EXPECT_TRUE(r.sameAs(a)) << c.what;
    EXPECT_EQ(contents(a), c.after) << c.what;
  }
  Item from = numbers({1, 2, 3, 4});
  Item to = numbers({9, 9, 9});
  // The copy stops at the end of the target and does not grow it: of four elements three fit.
  EXPECT_TRUE(call("ACOPY"_f, from, to).sameAs(to));
  EXPECT_EQ(contents(to), "1 2 3");
  to = numbers({9, 9, 9});
  // Start 3, count 5, target position 2: only the elements 3 and 4 remain to be copied, and they
  // fill slots 2 and 3.
  call("ACOPY"_f, from, to, 3, 5, 2);
  EXPECT_EQ(contents(to), "9 3 4");
  to = numbers({9, 9, 9});
  // A target position past the end copies nothing.
  call("ACOPY"_f, from, to, 1, 1, 7);
  EXPECT_EQ(contents(to), "9 9 9");
}

TEST(RtlArrays, CloneAndTail) {
  Item inner = numbers({1});
  Item a = Item::array({inner, "x"});
  Item copy = call("ACLONE"_f, a);
  EXPECT_FALSE(copy.sameAs(a));
  // The clone goes into nested arrays, so changing copy[1] would leave inner as it was.
  EXPECT_FALSE(copy[1].sameAs(inner));
  EXPECT_EQ(copy[1][1].i64(), 1);
  // What is not an array gives NIL and raises no error, for ACLONE and ATAIL alike.
  EXPECT_TRUE(call("ACLONE"_f, "text").isNil());
  EXPECT_EQ(call("ATAIL"_f, a).str(), "x");
  EXPECT_TRUE(call("ATAIL"_f, Item::array()).isNil());
  EXPECT_TRUE(call("ATAIL"_f, 5).isNil());
}

TEST(RtlArrays, Scan) {
  Item a = Item::array({"BORLAND", "NULL", 5, 2.5, Item::date(100), true, Item(), "abc"});
  // The answer is a position counted from the start of the array, even when the search begins
  // later, and 0 when nothing matches. The optional numbers are start and count: from 1 over 7
  // elements the search ends just before "abc" in slot 8. Elements of other types are passed over
  // without an error.
  expectCalls({
      {"ASCAN", {a, "NULL"}, 2},
      {"ASCAN", {a, "BOR"}, 1},  // `=`: the first that begins with the text
      {"ASCAN", {a, ""}, 1},     // the empty text matches any text
      {"ASCAN", {a, 5.0}, 3},
      {"ASCAN", {a, 2.5}, 4},
      {"ASCAN", {a, Item::date(100)}, 5},
      {"ASCAN", {a, true}, 6},
      {"ASCAN", {a, Item()}, 7},
      {"ASCAN", {a, "zzz"}, 0},
      {"ASCAN", {a, "abc", 3}, 8},
      {"ASCAN", {a, "NULL", 3}, 0},
      {"ASCAN", {a, "abc", 1, 7}, 0},
      {"ASCAN", {a, "NULL", 9}, 0},
      {"ASCAN", {5, 5}, 0},
  });
  Item hits = Item::array();
  // The block gets the element and its position, and the first true answer ends the search. 5 is
  // not below 3 but 2.5 is, so hits stops at 4. Testing isNumeric first keeps num() away from the
  // texts.
  Item found = call("ASCAN"_f, a, block(with(hits), [](Item& hits, const Item& e, const Item& i) {
                      hits.push(i);
                      return e.isNumeric() && e.num() < 3;
                    }));
  EXPECT_EQ(found.i64(), 4);
  EXPECT_EQ(contents(hits), "1 2 3 4");
  Item exactly = Item::array({"abcd", "ab"});
  // The settings outlive this test, so they are put back below. With exact set, "ab" no longer
  // matches the beginning of "abcd"; otherwise the answer would be 1.
  Settings saved = settings();
  settings().exact = true;
  EXPECT_EQ(call("ASCAN"_f, exactly, "ab").i64(), 2);
  settings() = saved;
}

TEST(RtlArrays, EvalSeesElementsAndPositions) {
  Item a = numbers({10, 20, 30, 40});
  Item seen = Item::array();
  // Start 2 and count 2 visit 20 and 30. The block is given positions in the whole array, hence 20
  // + 2 and 30 + 3.
  Item r = call("AEVAL"_f, a,
                block(with(seen), [](Item& seen, const Item& e,
                                     const Item& i) { seen.push(e.i64() + i.i64()); }),
                2, 2);
  EXPECT_TRUE(r.sameAs(a));
  EXPECT_EQ(contents(seen), "22 33");
  // A block that shrinks the array ends the walk without reading past it.
  Item count = Item::array();
  call("AEVAL"_f, a, block(with(a, count), [](Item& a, Item& count, const Item&) {
         count.push(1);
         a.resize(1);
       }));
  EXPECT_EQ(count.len(), 1u);
}

TEST(RtlArrays, Sort) {
  Item a = Item::array({"pear", 3, Item(), "apple", true, 1.5, Item::date(5), false, "Zebra"});
  call("ASORT"_f, a);
  std::string order;
  for (std::size_t i = 1; i <= a.len(); ++i) order += a[i].valType();
  // Mixed types sort by type first: NIL, logicals, numbers, dates, then text. Within a type false
  // precedes true, and text goes by character code, which puts "Zebra" before "apple".
  EXPECT_EQ(order, "ULLNNDCCC");
  EXPECT_FALSE(a[2].log());
  EXPECT_DOUBLE_EQ(a[4].num(), 1.5);
  EXPECT_EQ(a[7].str(), "Zebra");
  EXPECT_EQ(a[9].str(), "pear");

  Item b = numbers({5, 3, 9, 1, 7});
  // Sorts three elements from the second on: 3 9 1 becomes 1 3 9, while the 5 and the 7 at the
  // ends stay.
  call("ASORT"_f, b, 2, 3);
  EXPECT_EQ(contents(b), "5 1 3 9 7");
  // NIL for start and count stands for the whole array. The block answers whether x goes before y,
  // so > sorts downwards.
  call("ASORT"_f, b, Item(), Item(), block([](const Item& x, const Item& y) { return x > y; }));
  EXPECT_EQ(contents(b), "9 7 5 3 1");

  // Equal keys keep their order; a block that answers nonsense cannot
  // break the sort, nor can one that empties the array meanwhile.
  Item pairs = Item::array();
  // The first number is the key, with just three values so that many are equal. The second is the
  // original place, which must still rise among equal keys.
  for (int i = 0; i < 40; ++i) pairs.push(Item::array({i % 3, i}));
  call("ASORT"_f, pairs, Item(), Item(),
       block([](const Item& x, const Item& y) { return x[1].i64() < y[1].i64(); }));
  for (std::size_t i = 2; i <= pairs.len(); ++i) {
    EXPECT_LE(pairs[i - 1][1].i64(), pairs[i][1].i64());
    if (pairs[i - 1][1].i64() == pairs[i][1].i64()) {
      EXPECT_LT(pairs[i - 1][2].i64(), pairs[i][2].i64());
    }
  }
  Item many = Item::array();
  for (int i = 0; i < 100; ++i) many.push(i);
  // Saying that each element goes before the other is no valid order, and std::sort has undefined
  // behaviour with such a comparison. Only the length is checked, since no order can be expected.
  call("ASORT"_f, many, Item(), Item(), block([](const Item&, const Item&) { return true; }));
  EXPECT_EQ(many.len(), 100u);
  call("ASORT"_f, many, Item(), Item(), block(with(many), [](Item& many, const Item&, const Item&) {
         many.resize(0);
         return false;
       }));
  // The array stays empty: the sort must not write its elements back into the array the block has
  // cleared.
  EXPECT_EQ(many.len(), 0u);
}

TEST(RtlArrays, WrongArguments) {
  expectErrors({
      {"AADD", {5, 1}, 1123},
      {"ASIZE", {Item::array(), "x"}, 2023},
      {"AEVAL", {Item::array(), 5}, 2017},
      {"ARRAY", {-1}, 1131, EG_BOUND},
      {"ARRAY", {2, "x"}, 1131, EG_BOUND},
  });
  // These functions answer NIL when the first argument is not an array, where AADD above raises an
  // error.
  expectCalls({
      {"ADEL", {5, 1}, Item()},
      {"AINS", {"x", 1}, Item()},
      {"AFILL", {5, 1}, Item()},
      {"ASORT", {5}, Item()},
      {"ACOPY", {5, Item::array()}, Item()},
  });
}

}  // namespace
