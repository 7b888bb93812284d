/*
 * Checks what the call stack reports about itself: names, source lines, source files and argument
 * counts of the active levels, and how levels disappear after a break or a failed call. Small
 * registered functions and the methods of a test class query the stack from inside a call and hand
 * the answers back as arrays, which the tests compare with fixed values. Levels are numbered from
 * 0, the routine that asks, upwards through its callers. The line test also shares two globals
 * that the called functions fill, so it reads them after the call.
 */
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;

CZ_DATA(TFrames, HBObject);

namespace {

Item procNames(int levels) {
  Item names = Item::array();
  // This plain C++ helper adds no level of its own: called from TEST_INNER, level 0 is
  // "TEST_INNER" itself. Levels beyond the outermost one yield "", which the tests use to show
  // where the stack ends.
  for (int i = 0; i < levels; ++i) names.push(call("PROCNAME"_f, i));
  return names;
}

std::vector<std::string> strings(const Item& a) {
  std::vector<std::string> v;
  for (std::size_t i = 1; i <= a.len(); ++i) v.push_back(a[i].str());
  return v;
}

CZ_FUNCTION(TEST_INNER) { return procNames(3); }
CZ_FUNCTION(TEST_OUTER) { return call("TEST_INNER"_f); }

CZ_FUNCTION(TEST_PCOUNT) { return Item::array({f.pcount(), call("PCOUNT"_f)}); }

// Expected lines, stored at run time as __LINE__ - 1. In both functions below, the assignment must
// stay directly under the call it measures; even a comment between the two would shift the number.
unsigned innerLine = 0, outerLine = 0;
CZ_FUNCTION(TEST_LINES) {
  Item here = call("PROCLINE"_f, 0);
  innerLine = __LINE__ - 1;  // the line of the call above
  return Item::array({here, call("PROCLINE"_f, 1), call("PROCLINE"_f, 2)});
}
CZ_FUNCTION(TEST_LINESCALLER) {
  Item lines = call("TEST_LINES"_f);
  outerLine = __LINE__ - 1;
  return lines;
}

CZ_FUNCTION(TEST_FILES) { return Item::array({call("PROCFILE"_f, 0), call("PROCFILE"_f, 1)}); }
CZ_FUNCTION(TEST_FILESCALLER) { return call("TEST_FILES"_f); }
CZ_FUNCTION(TEST_FILESBYNAME) { return callByName("TEST_FILES", {}); }

// The debugger view of the caller's parameters, one level up.
CZ_FUNCTION(TEST_PEEK) {
  // Level 1 is whoever called TEST_PEEK; the last request asks for that caller's parameter 2.
  return Item::array({call("__DBGVMSTKLCOUNT"_f, 1), call("__DBGVMPARLLIST"_f, 1),
                      call("__DBGVMVARLGET"_f, 1, 2)});
}
CZ_FUNCTION(TEST_PEEKED) { return call("TEST_PEEK"_f); }

}  // namespace

CZ_CLASS(TFrames, HBObject) {
  c.method("Who", [](const Item&) { return procNames(2); });
  c.method("WhoInBlock", [](const Item&) {
    Item b = block([] { return procNames(3); });
    return call("EVAL"_f, b);
  });
  c.method("WhoInSentBlock", [](const Item&) {
    Item b = block([] { return procNames(2); });
    return b.send("Eval"_m);
  });
}

namespace {

TEST(Frames, ProcNameCountsFunctionsMethodsAndBlocks) {
  EXPECT_EQ(strings(call("TEST_OUTER"_f)),
            (std::vector<std::string>{"TEST_INNER", "TEST_OUTER", ""}));
  Item o = callByName("TFRAMES", {});
  EXPECT_EQ(strings(o.send("Who"_m)), (std::vector<std::string>{"TFRAMES:WHO", ""}));
  // EVAL() is a level of its own; a block sent Eval is not.
  EXPECT_EQ(strings(o.send("WhoInBlock"_m)),
            (std::vector<std::string>{"(b)TFRAMES:WHOINBLOCK", "EVAL", "TFRAMES:WHOINBLOCK"}));
  EXPECT_EQ(strings(o.send("WhoInSentBlock"_m)),
            (std::vector<std::string>{"(b)TFRAMES:WHOINSENTBLOCK", "TFRAMES:WHOINSENTBLOCK"}));
}

TEST(Frames, PCountCountsNilArguments) {
  struct Case {
    std::function<Item()> callIt;
    int expected;
  } cases[] = {
      {[] { return call("TEST_PCOUNT"_f); }, 0},
      {[] { return call("TEST_PCOUNT"_f, Item()); }, 1},
      {[] { return call("TEST_PCOUNT"_f, Item(), Item(), Item()); }, 3},
  };
  // The count comes from two places, the frame and PCOUNT(), and both must agree. A NIL passed
  // explicitly counts, so three empty Items give 3, not 0.
  for (const Case& c : cases) {
    Item r = c.callIt();
    EXPECT_EQ(r[1].ni(), c.expected);
    EXPECT_EQ(r[2].ni(), c.expected);
  }
}

TEST(Frames, ProcLineReportsTheCallingLines) {
  Item lines = call("TEST_LINESCALLER"_f);
  EXPECT_EQ(lines[1].ni(), int(innerLine));
  EXPECT_EQ(lines[2].ni(), int(outerLine));
  EXPECT_EQ(lines[3].ni(), 0);  // no level there
}

// The base name of the source file of each calling line; "" for a level
// that no source line called (a name held in a string, or none at all).
TEST(Frames, ProcFileNamesTheCallingSourceFile) {
  EXPECT_EQ(strings(call("TEST_FILESCALLER"_f)),
            (std::vector<std::string>{"frames_test.cpp", "frames_test.cpp"}));
  EXPECT_EQ(strings(call("TEST_FILESBYNAME"_f)), (std::vector<std::string>{"frames_test.cpp", ""}));
  EXPECT_EQ(call("PROCFILE"_f, 5).str(), "");
}

TEST(Frames, DebuggerStackFunctions) {
  Item seen = call("TEST_PEEKED"_f);  // TEST_PEEKED has no parameters
  EXPECT_EQ(seen[1].ni(), 0);
  EXPECT_EQ(seen[2].len(), 0u);

  // Level 1 from TEST_PEEK is its caller, here TEST_PEEKED2 with arguments.
  static const Registrar reg("TEST_PEEKED2", [](Frame&) { return call("TEST_PEEK"_f); });
  Item peeked = call("TEST_PEEKED2"_f, "a", 2, Item());
  EXPECT_EQ(peeked[1].ni(), 3);
  ASSERT_EQ(peeked[2].len(), 3u);
  EXPECT_EQ(peeked[2][1].str(), "a");
  EXPECT_EQ(peeked[3].ni(), 2);
}

TEST(Frames, FramesUnwindWithBreak) {
  Frame* before = currentFrame();
  static const Registrar reg("TEST_DEEPBREAK", [](Frame& f) -> Item {
    // Starting from 5, the function calls itself down to 0, so six of its levels are open when the
    // break is raised. The break's value tells whether a current frame still existed at that
    // depth.
    if (f[1].ni() == 0) breakWith(Item(currentFrame() != nullptr));
    return call("TEST_DEEPBREAK"_f, f[1].ni() - 1);
  });
  Item inside;
  sequence([] { call("TEST_DEEPBREAK"_f, 5); }, [&](const Item& v) { inside = v; });
  EXPECT_TRUE(inside.log());
  EXPECT_EQ(currentFrame(), before);
}

// A call that finds nothing to run raises its error with the arguments it was
// given; the error block's answer is the call's result, and no frame is left.
TEST(Frames, CallsOfNothingRaiseTheirErrors) {
  struct Case {
    const char* what;
    std::function<Item()> run;
    int genCode;
    int subCode;
    const char* operation;
    std::vector<std::int64_t> args;
  } cases[] = {
      {"undefined function",
       [] { return call(intern("NO_SUCH_FUNCTION"), 1, 2); },
       EG_NOFUNC,
       1001,
       "NO_SUCH_FUNCTION",
       {1, 2}},
      {"EVAL of a number", [] { return call("EVAL"_f, 5, 6); }, EG_NOMETHOD, 1004, "EVAL", {5, 6}},
      {"a number evaluated", [] { return Item(7).eval(8); }, EG_NOMETHOD, 1004, "EVAL", {7, 8}},
  };
  Frame* before = currentFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture per case keeps the count at 1. Its argument is the answer given to the
    // failed call, which is why run() must return "instead".
    cz::test::ErrorCapture errors("instead");
    EXPECT_EQ(c.run().str(), "instead");
    EXPECT_EQ(currentFrame(), before);
    ASSERT_EQ(errors.count(), 1u);
    Item e = errors.error();
    EXPECT_EQ(e[ErrorData::GenCode].ni(), c.genCode);
    EXPECT_EQ(e[ErrorData::SubCode].ni(), c.subCode);
    EXPECT_EQ(e[ErrorData::Operation].str(), c.operation);
    Item args = e[ErrorData::Args];
    // The sizes must match before the loop indexes both lists: the Item array counts from 1, the
    // vector from 0. For the evaluated number the receiver comes first, so 7 and 8 are expected.
    ASSERT_EQ(args.len(), c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(args[i + 1].i64(), c.args[i]);
  }
}

}  // namespace
