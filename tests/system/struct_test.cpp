// TStruct: packed members, the conversions of each type code, member access
// by name and its errors, and structures read by a DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "call_cases.h"
#include "corvane/dll_call.h"
#include "corvane/gc.h"
#include "corvane/runtime.h"
#include "corvane/struct.h"
#include "error_capture.h"
#include "gui_test.h"

using namespace cz;
using S = TStructData;

namespace cz {
// Checks how TStruct packs typed members into one byte buffer, converts values on the way in and
// out, and answers members by name. AddMember fixes a member's place, a message with a leading "_"
// writes it, and the plain name reads it. The tests compare the buffer byte by byte, and two
// functions in calltarget.dll read it as C structures to confirm the layout from outside. Errors
// and message boxes are caught by helpers, so the failing cases run unattended.
CZ_DLL_FUNCTION(SYST_READPACKED, {.dll = "calltarget.dll",
                                  .entry = "ReadPacked",
                                  .result = CT_LPSTR,
                                  .args = {CT_LPSTR}});
CZ_DLL_FUNCTION(SYST_READNAMED, {.dll = "calltarget.dll",
                                 .entry = "ReadNamed",
                                 .result = CT_LPSTR,
                                 .args = {CT_LPSTR}});
}  // namespace cz

namespace {

// Adds the members in list order, which sets their offsets. It passes no length, so it suits only
// types that have a size of their own.
Item structOf(std::initializer_list<std::pair<const char*, int>> members) {
  Item s = TStruct::New();
  for (auto [name, type] : members) s.send("AddMember"_m, name, type);
  return s;
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  // The cast keeps the low byte, so values such as 0xFE can be written as plain numbers.
  for (int v : values) out += char(v);
  return out;
}

TEST(TStruct, MembersLieOneAfterTheOther) {
  Item s = structOf({{"p", CT_CHAR}, {"Q", CT_INT}, {"r", CT_SHORT}});
  // No padding is added: 1 + 4 + 2 = 7 bytes, which puts the members at offsets 0, 1 and 5.
  EXPECT_EQ(s.send("SizeOf"_m).i64(), 7);
  const Item& members = s[S::aMembers];
  ASSERT_EQ(members.len(), 3u);
  const char* names[] = {"P", "Q", "R"};
  const int offsets[] = {0, 1, 5};
  // The member array counts from 1 and the expected lists from 0. In each entry, element 1 is the
  // name in capitals and element 4 the offset.
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(members[i][1].str(), names[i - 1]);
    EXPECT_EQ(members[i][4].i64(), offsets[i - 1]);
  }
  // 300 is 1 * 256 + 44, stored low byte first from offset 1. The neighbours stay zero.
  s.send("_q"_m, 300);
  EXPECT_EQ(s[S::cBuffer].str(), bytes({0, 44, 1, 0, 0, 0, 0}));
  s.send("_R"_m, -2);
  s.send("_P"_m, "AB");  // the first character's byte
  EXPECT_EQ(s[S::cBuffer].str(), bytes({'A', 44, 1, 0, 0, 0xFE, 0xFF}));
  EXPECT_EQ(s.send("q"_m).i64(), 300);
  EXPECT_EQ(s.send("r"_m).i64(), -2);
  EXPECT_EQ(s.send("P"_m).i64(), 'A');
  // A DLL reads the bytes as the packed C structure.
  EXPECT_EQ(call("SYST_READPACKED"_f, s[S::cBuffer]).str(), "65 300 -2");
}

TEST(TStruct, EachTypeCodeConvertsItsValues) {
  // Numbers too large for the type keep their low bytes: 300 in one byte leaves 300 - 256 = 44.
  // CT_BOOL takes two bytes and reduces values to 0 or 1. Text is cut or filled with blanks to the
  // member's length, and the blanks are gone when it is read.
  struct Case {
    int type;
    int len;  // 0: the type's own
    Item value;
    std::string stored;
    Item read;
  } cases[] = {
      {CT_BYTE, 0, 65, bytes({65}), 65},
      {CT_BYTE, 0, 300, bytes({44}), 44},
      {CT_CHAR, 0, "", bytes({0}), 0},
      {CT_CHAR, 0, true, bytes({1}), 1},
      {CT_CHAR, 0, Item(), bytes({0}), 0},
      {CT_LONG, 0, -1, bytes({255, 255, 255, 255}), -1},
      {CT_INT, 0, false, bytes({0, 0, 0, 0}), 0},
      {CT_INT, 0, Item(), bytes({0, 0, 0, 0}), 0},
      {CT_SHORT, 0, 258, bytes({2, 1}), 258},
      {CT_SHORT, 0, true, bytes({1, 0}), 1},
      {CT_SHORT, 0, "AB", bytes({'A', 'B'}), 'A' + 256 * 'B'},
      {CT_BOOL, 0, 7, bytes({1, 0}), true},
      {CT_BOOL, 0, "", bytes({0, 0}), false},
      {CT_BOOL, 0, "x", bytes({1, 0}), true},
      {CT_BOOL, 0, Item(), bytes({0, 0}), false},
      {CT_STRING, 5, 42, "42   ", "42"},
      {CT_STRING, 5, "abcdefg", "abcde", "abcde"},
      {CT_STRING, 3, Item(), "   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + cz::test::shown(c.value));
    Item s = TStruct::New();
    s.send("AddMember"_m, "m", c.type, c.len ? Item(c.len) : Item());
    // SetMember answers the bytes it stored. With a single member they are also the whole buffer.
    EXPECT_EQ(s.send("SetMember"_m, 1, c.value).str(), c.stored);
    EXPECT_EQ(s[S::cBuffer].str(), c.stored);
    Item got = s.send("GetMember"_m, 1);
    EXPECT_TRUE(same(got, c.read)) << cz::test::shown(got);
  }
}

TEST(TStruct, APointerMemberKeepsItsTextAlive) {
  // Text put into a CT_INT member is stored as its address, so the structure must keep the text
  // itself alive too.
  Item s = structOf({{"cName", CT_INT}, {"n", CT_INT}});
  {
    // Built at run time so that it is not a literal, which would stay valid anyway. The inner
    // scope drops the test's own reference to it.
    Item text = std::string("a name built at run time");
    s.send("_cName"_m, text);
  }
  collectGarbage();
  Item longer = std::string(100, 'x');  // may take the freed memory
  s.send("_n"_m, 7);
  EXPECT_EQ(call("SYST_READNAMED"_f, s[S::cBuffer]).str(), "'a name built at run time' 7");
  // Zero stores a null pointer in place of the text's address.
  s.send("_cName"_m, 0);
  EXPECT_EQ(call("SYST_READNAMED"_f, s[S::cBuffer]).str(), "null 7");
}

TEST(TStruct, UnknownMembersRaiseTheClassError) {
  Item s = structOf({{"a", CT_INT}});
  cz::test::ErrorCapture errors;
  EXPECT_TRUE(s.send("zz"_m).isNil());
  EXPECT_TRUE(s.send("_zz"_m, 1).isNil());
  ASSERT_EQ(errors.count(), 2u);
  // Reading an unknown member gives subcode 1004 and assigning to one gives 1005.
  EXPECT_EQ(errors.error(1)[ErrorData::SubCode].i64(), 1004);
  EXPECT_EQ(errors.error(2)[ErrorData::SubCode].i64(), 1005);
  EXPECT_NE(errors.error(1)[ErrorData::Operation].str().find("ZZ"), std::string::npos);
  EXPECT_EQ(s[S::cBuffer].str(), bytes({0, 0, 0, 0}));
}

TEST(TStruct, ALengthIsNeededWhereTheTypeHasNone) {
  Item s = TStruct::New();
  cz::test::ErrorCapture errors;
  s.send("AddMember"_m, "c", CT_STRING);
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::GenCode].i64(), 1);
  // The member was refused entirely: neither the size nor the member list changed.
  EXPECT_EQ(s.send("SizeOf"_m).i64(), 0);
  EXPECT_EQ(s[S::aMembers].len(), 0u);
}

TEST(TStruct, ConversionsNotBuiltSayTheirMessage) {
  // Presses OK in the message boxes, which would otherwise hold up the test, and keeps their
  // texts.
  cz::test::DialogAnswerer answerer(IDOK);
  Item s = TStruct::New();
  s.send("AddMember"_m, "p", CT_LPSTR);
  s.send("AddMember"_m, "d", CT_DOUBLE, 8);
  s.send("_p"_m, 5);  // stored as a long
  EXPECT_EQ(s[S::cBuffer].str().substr(0, 4), bytes({5, 0, 0, 0}));
  EXPECT_TRUE(s.send("p"_m).isNil());
  EXPECT_TRUE(s.send("_d"_m, 1.5).isNil());
  EXPECT_EQ(s[S::cBuffer].str().substr(4), std::string(8, '\0'));
  EXPECT_TRUE(s.send("GetMember"_m, 9).isNil());  // no such index: nothing read
  std::vector<cz::test::DialogAnswerer::Answer> answers = answerer.answers();
  // Reading p and writing d showed one message each. Writing p worked, and index 9 was turned away
  // without a message.
  ASSERT_EQ(answers.size(), 2u);
  for (const auto& a : answers)
    EXPECT_NE(a.text.find("Member type conversion not implemented yet!"), std::string::npos);
}

TEST(TStruct, ThisStructHoldsTheOneBeingDeclared) {
  Item s = TStruct::New();
  EXPECT_TRUE(same(call("THISSTRUCT"_f, s), s));
  // Without an argument the function answers the structure set before, so the member is added to
  // s.
  call("THISSTRUCT"_f).send("AddMember"_m, "nValue", CT_INT);
  EXPECT_EQ(s.send("SizeOf"_m).i64(), 4);
  // An explicit NIL clears the structure held, unlike a call with no argument, which only reads
  // it.
  EXPECT_TRUE(call("THISSTRUCT"_f, Item()).isNil());
  EXPECT_TRUE(call("THISSTRUCT"_f).isNil());
}

}  // namespace
