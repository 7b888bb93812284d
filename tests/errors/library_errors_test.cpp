// The library's own errors: the Error objects of _CZGENERROR as they reach
// the current error block, and __LOWMEMERROR.
#include <gtest/gtest.h>

#include "error_capture.h"
#include "corvane/runtime.h"

using namespace cz;
using cz::test::ErrorCapture;

namespace {

using E = ErrorData;

// Runs rows 1 to 6 through the same path: build the object, evaluate the current block with it,
// then compare what the block received with the row. Only row 4 has severity 1, a subsystem other
// than "Corvane" and a default allowed.
TEST(LibraryErrors, EachErrorReachesTheBlockWithTheFieldsOfItsRow) {
  struct Case {
    int n;
    const char* description;
    int severity;
    const char* subSystem;
    int subCode;
    bool canDefault;
  } cases[] = {
      {1, "Non defined Id", 3, "Corvane", 1, false},
      {2, "Duplicated Id", 3, "Corvane", 2, false},
      {3, "Cannot create Dialog Box", 3, "Corvane", 3, false},
      {4, "Memory Low", 1, "BASE", 5300, true},
      {5, "GPF occurred", 3, "Corvane", 5, false},
      {6, "Cannot create window or control", 3, "Corvane", 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // A new capture for each row keeps the count at one, and its false is the answer checked
    // below.
    ErrorCapture errors(false);
    // STR pads to six characters, so row 1 gives 101 as "   101" and the operation "No:    101".
    const std::string operation = "No: " + call("STR"_f, 100 + c.n, 6).str();
    // The library's way of raising its errors: the current block evaluated with the object.
    Item answer = call("ERRORBLOCK"_f).send("Eval"_m, call("_CZGENERROR"_f, c.n, operation));
    EXPECT_TRUE(answer.isLogical() && !answer.log());
    // Stops here if nothing was captured, since the checks below read the captured object.
    ASSERT_EQ(errors.count(), 1u);
    Item e = errors.error();
    EXPECT_EQ(e.className(), "ERROR");
    EXPECT_EQ(e[E::Description].str(), c.description);
    EXPECT_EQ(e[E::Severity].i64(), c.severity);
    EXPECT_EQ(e[E::SubSystem].str(), c.subSystem);
    EXPECT_EQ(e[E::SubCode].i64(), c.subCode);
    EXPECT_EQ(e[E::CanDefault].log(), c.canDefault);
    EXPECT_EQ(e[E::Operation].str(), operation);
    // Left as a new Error object has them.
    EXPECT_EQ(e[E::GenCode].i64(), 0);
    EXPECT_EQ(e[E::OsCode].i64(), 0);
    EXPECT_FALSE(e[E::CanRetry].log());
  }
}

TEST(LibraryErrors, WithoutAnOperationTheOperationIsNil) {
  Item e = call("_CZGENERROR"_f, 6);
  ASSERT_TRUE(e.isObject());
  EXPECT_TRUE(e[E::Operation].isNil());
}

// Valid numbers run from 1 to 6, so 0 and 7 lie just outside; the text "1" is not converted to a
// number.
TEST(LibraryErrors, NumbersOutsideTheTableBuildNothing) {
  for (Item n : {Item(0), Item(7), Item(-1), Item("1"), Item()})
    EXPECT_TRUE(call("_CZGENERROR"_f, n).isNil()) << n.valType();
}

// A text answer can't be mistaken for a plain true or false, so it shows that the block's own
// answer comes back.
TEST(LibraryErrors, LowMemoryAnswersWhatTheBlockAnswers) {
  ErrorCapture errors("carry on");
  EXPECT_EQ(call("__LOWMEMERROR"_f).str(), "carry on");
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[E::Description].str(), "Memory Low");
  EXPECT_EQ(errors.error()[E::SubCode].i64(), 5300);
  EXPECT_TRUE(errors.error()[E::Operation].isNil());
}

// The capture answers a text, so that answer coming back as a result would fail the nil check.
TEST(LibraryErrors, TheEmptyProceduresOfTheErrorModuleAnswerNil) {
  ErrorCapture errors("not there");
  for (const char* name : {"ERRORLINK", "HB_GTSYS", "CZ_GT"})
    EXPECT_TRUE(callByName(name, {}).isNil()) << name;
}

}  // namespace
