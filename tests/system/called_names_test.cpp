// The bridge to the natives: every name that code calls through "NAME"_f is
// defined by some module, or is one that later work still has to define.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "corvane/runtime.h"
#include "corvane/text.h"

using namespace cz;

namespace {

// Called by the object layer, defined by no module yet.  Whoever defines one
// removes it here; a name that is neither defined nor listed (a misspelt
// call) fails the test.
const std::set<std::string> kAwaitedNatives = {
    // Bitmaps and images.
    // The application's own entry, which the start-up calls.
    "MAIN",
};

TEST(CalledNames, EveryCalledNativeIsDefinedOrAwaited) {
  std::set<std::string> undefined;
  for (std::string_view name : calledNames()) {
    // A registration interns its name, so a name never interned is undefined.
    const Symbol* sym = findSymbol(name);
    if (!sym || !sym->fn) undefined.insert(upperCase(name));
  }
  std::string unknown, nowDefined;
  for (const std::string& name : undefined)
    if (!kAwaitedNatives.count(name)) unknown += " " + name;
  for (const std::string& name : kAwaitedNatives)
    if (!undefined.count(name)) nowDefined += " " + name;
  EXPECT_EQ(unknown, "") << "called but defined nowhere";
  EXPECT_EQ(nowDefined, "") << "defined now: remove from the awaited list";
}

}  // namespace
