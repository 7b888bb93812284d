// Tables of run-time library calls: the values they must answer, the errors
// they must raise, and the SET switches they change.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_cases.h"
#include "corvane/runtime.h"
#include "error_capture.h"

namespace cz::test {

// Restores the SET switches that a test changes.
struct SettingsGuard {
  Settings saved = settings();
  ~SettingsGuard() { settings() = saved; }
};

// Calls that must raise the argument error `subCode` (generic code
// genCode), whose substitute becomes the answer.
struct ErrorCase {
  const char* fn;
  std::vector<Item> args;
  int subCode;
  int genCode = EG_ARG;
};

inline void expectErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    ErrorCapture errors(Item("substitute"));
    Item r = callByName(c.fn, c.args);
    ASSERT_EQ(errors.count(), 1u) << c.fn;
    Item e = errors.error(1);
    EXPECT_EQ(e[ErrorData::GenCode].ni(), c.genCode) << c.fn;
    EXPECT_EQ(e[ErrorData::SubCode].ni(), c.subCode) << c.fn;
    EXPECT_EQ(e[ErrorData::Operation].str(), c.fn);
    EXPECT_EQ(e[ErrorData::Args].len(), c.args.size()) << c.fn;
    EXPECT_TRUE(e[ErrorData::CanSubstitute].log()) << c.fn;
    EXPECT_EQ(r.str(), "substitute") << c.fn;
  }
}

}  // namespace cz::test
