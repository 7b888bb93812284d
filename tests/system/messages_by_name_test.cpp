// Messages by name, the unknown-message error, kinship and clones.
#include <gtest/gtest.h>

#include "error_capture.h"
#include "call_cases.h"

using namespace cz;
using cz::test::ErrorCapture;
using cz::test::expectCalls;

// Checks messages sent by a text name, the unknown-message error, class kinship and cloning, using
// three small classes. TSendTarget holds a counter and an array, TSendChild adds nothing and so
// shows what is inherited, and TUnrelated shares only the root class. The tests build their own
// instances, so a counter bumped in one test is not seen in another. Where an error is expected,
// an ErrorCapture takes it, and the text given to its constructor becomes the result of the failed
// call.
CZ_DATA(TSendTarget, HBObject, nBumps, aItems);
CZ_DATA(TSendChild, TSendTarget);
CZ_DATA(TUnrelated, HBObject);

CZ_CLASS(TSendTarget, HBObject) {
  // Gives the counter its starting 0, the left operand of Bump's first addition.
  c.numeric({TSendTargetData::nBumps});
  c.init(TSendTargetData::aItems, Item::array({1, 2}));
  c.method("Speak", [](const Item&) { return "hi"; });
  c.method("Sum", [](const Item&, const Item& a, const Item& b) { return a + b; });
  c.method("Bump", [](const Item& self, const Item& by) {
    self[TSendTargetData::nBumps] = self[TSendTargetData::nBumps] + by;
    return self;
  });
}
CZ_CLASS(TSendChild, TSendTarget) {}
CZ_CLASS(TUnrelated, HBObject) {}

namespace {

TEST(MessagesByName, TheErrorOfAnUnknownMessage) {
  using E = ErrorData;
  Item e = call("_GENERROR"_f, 1004, "TWINDOW", "NOSUCH");
  EXPECT_EQ(e[E::SubSystem].str(), "BASE");
  EXPECT_EQ(e[E::SubCode].i64(), 1004);
  EXPECT_EQ(e[E::Severity].i64(), 2);
  EXPECT_EQ(e[E::Description].str(), "Message not found");
  EXPECT_EQ(e[E::Operation].str(), "TWINDOW:NOSUCH");

  ErrorCapture errors("answered");
  EXPECT_EQ(call("_CLSSETERROR"_f, e).str(), "answered");
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_TRUE(errors.error().sameAs(e));
}

TEST(MessagesByName, OSendDropsTheEmptyParentheses) {
  Item target = TSendTargetClass().instance();
  expectCalls({
      {"OSEND", {target, "Speak()"}, "hi"},
      {"OSEND", {target, "Speak"}, "hi"},
      {"OSEND", {target, "Sum()", 2, 3}, 5},
      {"OSEND", {target, "nBumps"}, 0},
  });
  // Created after the sends that must succeed, so the count of 1 belongs to "Sum(1)" alone.
  ErrorCapture errors("none");
  EXPECT_EQ(call("OSEND"_f, target, "Sum(1)").str(), "none");  // only "()" is dropped
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "SUM(1)");
}

TEST(MessagesByName, SendToEveryElement) {
  Item a = TSendTargetClass().instance(), b = TSendChildClass().instance();
  EXPECT_TRUE(call("ASEND"_f, Item::array({a, b}), "Bump()", 3).isNil());
  EXPECT_TRUE(call("ASEND"_f, Item::array({a}), "Bump", 4).isNil());
  // Both rounds reach a, 3 + 4 = 7, and only the first reaches b. The objects in the array are
  // changed themselves, not copies of them.
  EXPECT_EQ(a[TSendTargetData::nBumps].i64(), 7);
  EXPECT_EQ(b[TSendTargetData::nBumps].i64(), 3);
  ErrorCapture errors;
  // NIL in place of the array sends nothing and raises nothing.
  EXPECT_TRUE(call("ASEND"_f, Item(), "Bump", 1).isNil());
  EXPECT_EQ(errors.count(), 0u);
}

TEST(MessagesByName, ChildLevel) {
  Item parent = TSendTargetClass().instance(), child = TSendChildClass().instance();
  Item other = TUnrelatedClass().instance();
  // The answer is 1 for the same class or a descendant, so swapping child and parent gives 0. The
  // second argument may be an object or a class name in either case.
  expectCalls({
      {"CHILDLEVEL", {parent, parent}, 1},
      {"CHILDLEVEL", {child, parent}, 1},
      {"CHILDLEVEL", {parent, child}, 0},
      {"CHILDLEVEL", {parent, other}, 0},
      {"CHILDLEVEL", {parent, "tsendtarget"}, 1},
      {"CHILDLEVEL", {child, "TSENDTARGET"}, 1},
      {"CHILDLEVEL", {parent, "TUNRELATED"}, 0},
  });
}

TEST(MessagesByName, CloneOfAnObject) {
  Item original = TSendTargetClass().instance();
  original[TSendTargetData::nBumps] = 5;
  Item copy = call("OCLONE"_f, original);
  ASSERT_TRUE(copy.isObject());
  EXPECT_FALSE(copy.sameAs(original));
  EXPECT_EQ(copy.className(), "TSENDTARGET");
  EXPECT_EQ(copy[TSendTargetData::nBumps].i64(), 5);
  EXPECT_FALSE(copy[TSendTargetData::aItems].sameAs(original[TSendTargetData::aItems]));
  // Writing through the copy shows that the nested array was cloned too; a shared one would turn
  // the original's 1 into 99.
  copy[TSendTargetData::aItems][1] = 99;
  EXPECT_EQ(original[TSendTargetData::aItems][1].i64(), 1);
  EXPECT_EQ(copy.send("Speak"_m).str(), "hi");
  EXPECT_TRUE(call("OCLONE"_f, 5).isNil());
}

}  // namespace
