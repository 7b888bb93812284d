// Tables of calls by name and the values they must answer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/runtime.h"

namespace cz::test {

struct CallCase {
    const char* fn;
    std::vector<Item> args;
    Item expected;  // compared with == and by type
};

inline std::string shown(const Item& v)
{
    return std::string(v.valType()) + " " + call("VALTOCHAR"_f, v).str();
}

inline void expectCalls(const std::vector<CallCase>& cases)
{
    for (const CallCase& c : cases) {
        std::string trace = c.fn;
        for (const Item& a : c.args)
            trace += " " + shown(a);
        SCOPED_TRACE(trace);
        Item result = callByName(c.fn, c.args);
        EXPECT_STREQ(result.valType(), c.expected.valType()) << shown(result);
        EXPECT_TRUE(same(result, c.expected)) << shown(result) << " instead of " << shown(c.expected);
    }
}

} // namespace cz::test
