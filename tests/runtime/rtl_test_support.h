// Tables of run-time library calls: a function name, its arguments and the
// value it must answer (compared with `==` and by type).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "error_capture.h"

namespace cz::test {

// Restores the SET switches that a test changes.
struct SettingsGuard {
  Settings saved = settings();
  ~SettingsGuard() { settings() = saved; }
};

struct CallCase {
  const char* fn;
  std::vector<Item> args;
  Item expected;
};

inline std::string shown(const Item& v) {
  if (v.isString()) return "\"" + v.str() + "\"";
  if (v.isNumeric()) return std::to_string(v.num());
  if (v.isLogical()) return v.log() ? ".T." : ".F.";
  if (v.isDate()) return "date " + std::to_string(v.julian());
  return v.valType();
}

inline void expectCalls(const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    std::string what = c.fn;
    for (const Item& a : c.args) what += " " + shown(a);
    Item r = callByName(c.fn, c.args);
    EXPECT_STREQ(r.valType(), c.expected.valType()) << what;
    EXPECT_TRUE(same(r, c.expected)) << what << " answered " << shown(r);
  }
}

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
