/*
 * Tests the runtime's error handling: the fields of an error object, the exchange of error blocks,
 * the retry, default and substitute answers, and the way a break unwinds nested sequences. Tests
 * put a handler in place, through ErrorCapture or setErrorBlock, provoke an error, then check both
 * the result and what the handler received. The current error block outlives a single call, so
 * tests that set it directly put the earlier one back.
 */
#include <gtest/gtest.h>

#include "corvane/runtime.h"
#include "error_capture.h"

using namespace cz;
using cz::test::ErrorCapture;

namespace {

// An operation that fails until it has been retried `f[1]` times; answers
// "done" on success and "default" when the handler took the default.
CZ_FUNCTION(TEST_FLAKYOPEN) {
  int failures = f[1].ni();
  ErrorInfo info;
  info.genCode = EG_OPEN;
  info.subCode = 1001;
  info.operation = "flaky";
  info.osCode = 32;
  // Retry is allowed unless the caller passes a logical that says otherwise.
  info.canRetry = f[2].isLogical() ? f[2].log() : true;
  info.canDefault = true;
  Item err = retryableError(info);
  // The check comes before the raise, so 0 failures raise nothing. With 2 failures, attempts 0 and
  // 1 raise the same error object and attempt 2 returns "done".
  for (int attempt = 0;; ++attempt) {
    if (attempt >= failures) return "done";
    if (!raiseRetry(err)) return "default";
  }
}

TEST(Errors, NewErrorObjectDefaults) {
  Item e = call("ERRORNEW"_f);
  EXPECT_EQ(e.send("ClassName"_m).str(), "ERROR");
  struct Case {
    const char* member;
    Item expected;
  } cases[] = {
      {"genCode", 0},      {"osCode", 0},       {"subCode", 0},        {"severity", 2},
      {"tries", 0},        {"canRetry", false}, {"canDefault", false}, {"canSubstitute", false},
      {"description", ""}, {"operation", ""},   {"subSystem", ""},     {"fileName", ""},
      {"args", Item()},    {"cargo", Item()},
  };
  for (const Case& c : cases) {
    Item v = sendByName(e, c.member, {});
    EXPECT_STREQ(v.valType(), c.expected.valType()) << c.member;
    EXPECT_TRUE(same(v, c.expected)) << c.member;
  }
  e.send("_cargo"_m, "mine");
  EXPECT_EQ(e.send("CARGO"_m).str(), "mine");
}

TEST(Errors, ErrorBlockAnswersThePreviousBlock) {
  Item first = block([](const Item&) { return 0; });
  Item mine = block([](const Item&) { return 1; });
  // Kept for the last line; the EXPECT checks between them don't end the test on failure, so the
  // restore is still reached.
  Item saved = setErrorBlock(first);
  EXPECT_TRUE(call("ERRORBLOCK"_f, mine).sameAs(first));
  EXPECT_TRUE(call("ERRORBLOCK"_f).sameAs(mine));  // no argument: no change
  EXPECT_TRUE(call("ERRORBLOCK"_f, "not a block").sameAs(mine));
  EXPECT_TRUE(errorBlock().sameAs(mine));
  setErrorBlock(saved);
}

TEST(Errors, RetryAndDefaultAnswers) {
  // An answer of true asks for a retry and false for the default. In the third row the answer is
  // true but canRetry is false, so one raise ends in "default".
  struct Case {
    const char* name;
    int failures;
    bool canRetry;
    Item answer;
    const char* result;
    std::size_t raised;
  } cases[] = {
      {"retry until it works", 2, true, true, "done", 2},
      {"default at once", 2, true, false, "default", 1},
      {"retry refused when not allowed", 2, false, true, "default", 1},
      {"no failure, no error", 0, true, true, "done", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so the count covers that row alone.
    ErrorCapture errors(c.answer);
    EXPECT_EQ(call("TEST_FLAKYOPEN"_f, c.failures, c.canRetry).str(), c.result);
    EXPECT_EQ(errors.count(), c.raised);
    if (c.raised) {
      Item last = errors.error(c.raised);
      EXPECT_EQ(last[ErrorData::Tries].ni(), int(c.raised));  // the same object, counted
      EXPECT_EQ(last[ErrorData::OsCode].ni(), 32);
      EXPECT_EQ(last[ErrorData::Description].str(), "Open error");
    }
  }
}

TEST(Errors, BreakLeavesTheInnermostSequence) {
  std::vector<std::string> seen;
  sequence(
      [&] {
        sequence(
            [&] {
              // The break leaves from inside a called function, so the push after it must not run.
              call("BREAK"_f, "inner");
              seen.push_back("not here");
            },
            [&](const Item& v) { seen.push_back("recovered " + v.str()); });
        seen.push_back("after inner");
        // The inner sequence has already ended here, so this break goes to the outer handler.
        breakWith(Item("outer"));
      },
      [&](const Item& v) { seen.push_back("recovered " + v.str()); });
  std::vector<std::string> expected = {"recovered inner", "after inner", "recovered outer"};
  EXPECT_EQ(seen, expected);
}

TEST(Errors, ErrorBlockThatBreaksHandsTheErrorToRecover) {
  Item previous = setErrorBlock(block([](const Item& e) { breakWith(e); }));
  Frame* before = currentFrame();
  Item caught;
  sequence(
      [&] {
        callByName("NO_SUCH_FUNCTION", std::vector<Item>{1, "a"});
      },
      [&](const Item& e) { caught = e; });
  // Restored before the ASSERT below, which would leave the test at once on failure.
  setErrorBlock(previous);
  EXPECT_EQ(currentFrame(), before);  // every frame on the way was popped
  ASSERT_TRUE(caught.isObject());
  EXPECT_EQ(caught[ErrorData::GenCode].ni(), EG_NOFUNC);
  EXPECT_EQ(caught[ErrorData::SubCode].ni(), 1001);
  EXPECT_EQ(caught[ErrorData::Operation].str(), "NO_SUCH_FUNCTION");
  EXPECT_EQ(caught[ErrorData::Args].len(), 2u);
}

TEST(Errors, UndefinedFunctionAnswersTheSubstitute) {
  // 99 is the handler's answer, and it becomes the result of the missing function's call.
  ErrorCapture errors(99);
  EXPECT_EQ(callByName("ALSO_MISSING", {}).i64(), 99);
  EXPECT_TRUE(errors.error()[ErrorData::CanSubstitute].log());
  EXPECT_EQ(errors.error()[ErrorData::Description].str(), "Undefined function");
}

TEST(Errors, DescribesAnError) {
  ErrorInfo info;
  info.genCode = EG_NOMETHOD;
  info.subCode = 1004;
  info.operation = "FLY";
  // No subsystem was set above, so BASE is a default.
  EXPECT_EQ(describeError(makeError(info)), "Error BASE/1004  No exported method: FLY");
}

}  // namespace
