// Input beyond what the run time holds: sizes past the one limit, dates
// moved off their range, a memo file whose header lies, exceptions of the
// standard library, and a Get left with no place to edit.
#include <filesystem>
#include <functional>
#include <fstream>
#include <new>
#include <stdexcept>

#include "corvane/get.h"
#include "corvane/sizes.h"
#include "rtl_test_support.h"

using namespace cz;
using namespace cz::test;

namespace {

// Widened to 64 bits before the addition, so the sum cannot wrap in a narrower type. It is the
// smallest size that has to be refused.
const std::int64_t kBeyond = std::int64_t(kMaxSize) + 1;

TEST(Limits, SizesBeyondTheLimitRaiseTheirError) {
  // Sizes come both as 64-bit integers and as doubles, since a caller may pass either. 4294967306
  // is 2^32 + 10, so a size cut to 32 bits would pass as a harmless 10. REPLICATE is given a count
  // that is itself in range: two characters times kMaxSize / 2 + 1 is what goes past the limit. In
  // the same way 4096 * 4096 * 2 makes 33554432 elements, though no single dimension is large.
  expectErrors({
      {"SPACE", {kBeyond}, 1233, EG_STROVERFLOW},
      {"SPACE", {1e300}, 1233, EG_STROVERFLOW},
      {"PADR", {"a", 3e9}, 1125, EG_STROVERFLOW},
      {"PADL", {"a", kBeyond}, 1125, EG_STROVERFLOW},
      {"PADC", {"a", std::int64_t(4294967306)}, 1125, EG_STROVERFLOW},
      {"REPLICATE", {"ab", std::int64_t(kMaxSize / 2 + 1)}, 1234, EG_STROVERFLOW},
      {"ARRAY", {kBeyond}, 1131, EG_BOUND},
      {"ARRAY", {4096, 4096, 2}, 1131, EG_BOUND},  // together past the limit
      {"ASIZE", {Item::array(), kBeyond}, 2023, EG_BOUND},
      {"STR", {1, kBeyond}, 1099, EG_STROVERFLOW},
      {"STR", {1, 10, kBeyond}, 1099, EG_STROVERFLOW},
      // Wraps to 10 when read as 32 bits: the width asked is still too wide.
      {"STR", {1, std::int64_t(4294967306)}, 1099, EG_STROVERFLOW},
      {"STRZERO", {1, 1e10}, 9999, EG_STROVERFLOW},
      {"ROUND", {1.5, 3e9}, 1094, EG_NUMOVERFLOW},
      {"ROUND", {1.5, -3e9}, 1094, EG_NUMOVERFLOW},
  });
}

// The limit itself is still a legal size: kMaxSize is held here, while kBeyond, one more, raises
// an error in the test above.
TEST(Limits, SizesUpToTheLimitAreHeld) {
  EXPECT_EQ(call("SPACE"_f, std::int64_t(kMaxSize)).len(), kMaxSize);
  EXPECT_EQ(call("PADR"_f, "ab", std::int64_t(kMaxSize)).len(), kMaxSize);
  EXPECT_EQ(call("ARRAY"_f, 1000, 1000)[1000].len(), 1000u);
  EXPECT_EQ(call("STR"_f, 1, 300).len(), 300u);
  // Decimals past every digit a double has leave the number as it is.
  EXPECT_EQ(call("ROUND"_f, 1.25, 1000000).num(), 1.25);
}

TEST(Limits, DatesMovedOffTheirRangeRaiseNumericOverflow) {
  Item last = Item::date(INT32_MAX), first = Item::date(1);
  // The operations are wrapped in lambdas so that the arithmetic runs later, inside the loop, once
  // an ErrorCapture is there to take the error. INT64_MIN is among the operands because its
  // negation does not fit in 64 bits, so a subtraction done as adding the negated number would go
  // wrong.
  struct {
    const char* name;
    std::function<Item()> op;
  } cases[] = {
      {"past the end", [&] { return last + 1; }},
      {"billions on", [&] { return first + 3e9; }},
      {"number first", [&] { return Item(3e9) + first; }},
      {"billions back", [&] { return first - 3e9; }},
      {"back by a negative", [&] { return last - Item(std::int64_t(INT64_MIN)); }},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so the count starts from zero. Its argument is the value the failed
    // operation answers with, checked through r below.
    ErrorCapture errors(Item("substitute"));
    Item r = c.op();
    // An ASSERT, because the next line reads the captured error and there has to be one.
    ASSERT_EQ(errors.count(), 1u) << c.name;
    EXPECT_EQ(errors.error()[ErrorData::GenCode].ni(), EG_NUMOVERFLOW) << c.name;
    EXPECT_EQ(r.str(), "substitute") << c.name;
  }
  // Moves that stay within the range, up to its last day, must raise nothing.
  ErrorCapture none;
  EXPECT_EQ((last - 1).julian(), INT32_MAX - 1);
  EXPECT_EQ((first + 5).julian(), 6);
  // The day of the week at the very end of the range.
  EXPECT_EQ(call("DOW"_f, last).ni(), int((std::int64_t(INT32_MAX) + 1) % 7) + 1);
  EXPECT_EQ(none.count(), 0u);
}

// A native that throws what the standard library throws.
template <class E>
Item throwing(Frame&) {
  // std::bad_alloc has no constructor that takes a message, so it needs a branch of its own. With
  // if constexpr the other branch is dropped for that type and does not have to compile.
  if constexpr (std::is_same_v<E, std::bad_alloc>)
    throw std::bad_alloc();
  else
    throw E("thrown");
}

TEST(Limits, StandardLibraryExceptionsBecomeRunTimeErrors) {
  // length_error and out_of_range both derive from std::logic_error, yet must give different
  // codes, so a handler for the common base must not come before theirs.
  struct {
    const char* name;
    NativeFn fn;
    int genCode;
  } cases[] = {
      {"CZTEST_BADALLOC", &throwing<std::bad_alloc>, EG_MEM},
      {"CZTEST_LENGTH", &throwing<std::length_error>, EG_STROVERFLOW},
      {"CZTEST_RANGE", &throwing<std::out_of_range>, EG_BOUND},
      {"CZTEST_RUNTIME", &throwing<std::runtime_error>, EG_ARG},
  };
  for (const auto& c : cases) {
    registerFunction(c.name, c.fn);
    ErrorCapture errors(Item("substitute"));
    // Two arguments, so that the check on ErrorData::Args can tell that the failing call's own
    // arguments went into the error.
    std::vector<Item> args{1, "two"};
    Item r = callByName(c.name, args);
    ASSERT_EQ(errors.count(), 1u) << c.name;
    Item e = errors.error();
    EXPECT_EQ(e[ErrorData::GenCode].ni(), c.genCode) << c.name;
    EXPECT_EQ(e[ErrorData::Operation].str(), c.name);
    EXPECT_EQ(e[ErrorData::Args].len(), 2u) << c.name;
    EXPECT_EQ(r.str(), "substitute") << c.name;
  }
}

std::uintmax_t sizeOf(const std::filesystem::path& p) { return std::filesystem::file_size(p); }

TEST(Limits, AMemoHeaderNamingAFarBlockWritesAtTheEndOfTheFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "corvane-limits";
  fs::create_directories(dir);
  std::string table = (dir / "memo.dbf").string(), memo = (dir / "memo.dbt").string();
  Item fields = Item::array({Item::array({"NOTES", "M", 10, 0})});
  ASSERT_TRUE(call("DBCREATE"_f, table, fields).log());
  {
    // Opening with in as well as out keeps the bytes DBCREATE wrote, where out alone would
    // truncate the file. The inner scope closes the stream, so the changed header is on disk
    // before DBUSEAREA opens the table.
    std::fstream f(memo, std::ios::binary | std::ios::in | std::ios::out);
    f.write("\xff\xff\xff\x7f", 4);  // next free block 2^31 - 1
  }
  ASSERT_TRUE(call("DBUSEAREA"_f, true, Item(), table, Item(), false, false).log());
  ErrorCapture errors;
  call("DBAPPEND"_f);
  call("FIELDPUT"_f, 1, "a short memo");
  EXPECT_EQ(call("FIELDGET"_f, 1).str(), "a short memo");
  // Closed before the file is measured, so that the size takes in what was written.
  call("DBCLOSEAREA"_f);
  EXPECT_EQ(errors.count(), 0u);
  // 1024 bytes. Had the header been believed, the memo would have landed 2147483647 * 512 bytes
  // in, leaving a file of about a terabyte.
  EXPECT_EQ(sizeOf(memo), 2 * 512u);  // the header and one block
  fs::remove_all(dir);
}

TEST(Limits, AGetWithNoPlaceToEditKeepsItsCursorInsideTheBuffer) {
  Var var(Item("abcdef"));
  // One block serves for reading and writing: called with an argument it stores it in the
  // variable, called with none it just answers the current value.
  Item setGet = block(with(var), [](Item& v, Frame& f) -> Item {
    if (f.pcount() > 0) v = f[1];
    return v;
  });
  Item get = call("GET"_f).send("New"_m, 0, 0, setGet, "xVar", Item());
  get.send("SetFocus"_m);
  get.send("End"_m);
  // The cursor has to stand at 6 first, since that is past the end of the two-character buffer the
  // next picture makes.
  ASSERT_EQ(get.send("Pos"_m).ni(), 6);
  get.send("_Picture"_m, "--");  // a template of literals only
  // Both messages set the buffer up again and so must place the cursor anew. 0 is the answer when
  // no position can be edited.
  for (Site msg : {Site("Reset"_m), Site("Undo"_m)}) {
    get.send(msg);
    EXPECT_EQ(get.send("Buffer"_m).str(), "--") << msg.sym.name;
    EXPECT_EQ(get.send("Pos"_m).ni(), 0) << msg.sym.name;
  }
}

}  // namespace
