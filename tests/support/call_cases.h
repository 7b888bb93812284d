// Tables of calls by name: a function, its arguments and the value it must answer (compared with
// `==` and by type).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corvane/runtime.h"

namespace cz::test {

// A handle or an address as the number that natives take.
inline Item pointerItem(const void* p) {
  return Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

struct CallCase {
  const char* fn;
  std::vector<Item> args;
  Item expected;
};

// A value as a failure message shows it.
inline std::string shown(const Item& v) {
  if (v.isString()) return "\"" + v.str() + "\"";
  if (v.isNumeric()) return std::to_string(v.num());
  if (v.isLogical()) return v.log() ? ".T." : ".F.";
  if (v.isDate()) return "date " + std::to_string(v.julian());
  return v.valType();
}

inline void expectCalls(const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    std::string trace = c.fn;
    for (const Item& a : c.args) trace += " " + shown(a);
    SCOPED_TRACE(trace);
    Item result = callByName(c.fn, c.args);
    EXPECT_STREQ(result.valType(), c.expected.valType()) << shown(result);
    EXPECT_TRUE(same(result, c.expected)) << shown(result) << " instead of " << shown(c.expected);
  }
}

}  // namespace cz::test
