/*
 * Checks the GETENV, VERSION and SETKEY calls by name through call(). The SETKEY test is one
 * running sequence on key 121: each answer depends on the calls before it, and the last steps
 * leave the key without a block.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "corvane/runtime.h"

using namespace cz;

namespace {

TEST(RtlSystem, EnvironmentVariables) {
#ifdef _WIN32
  _putenv("CORVANE_RTL_TEST=C:\\temp\\");
#else
  setenv("CORVANE_RTL_TEST", "C:\\temp\\", 1);
#endif
  EXPECT_EQ(call("GETENV"_f, "CORVANE_RTL_TEST").str(), "C:\\temp\\");
  EXPECT_EQ(call("GETENV"_f, "CORVANE_RTL_UNSET").str(), "");
  EXPECT_EQ(call("GETENV"_f, "CORVANE_RTL_UNSET", "fallback").str(), "fallback");
  // A name that is a number, or an empty one, answers the empty text.
  EXPECT_EQ(call("GETENV"_f, 5).str(), "");
  EXPECT_EQ(call("GETENV"_f, "").str(), "");
}

TEST(RtlSystem, VersionNamesTheRunTime) {
  std::string v = call("VERSION"_f).str();
  EXPECT_EQ(v.rfind("Corvane", 0), 0u) << v;
}

TEST(RtlSystem, KeyBlocks) {
  Item f10 = block([] { return "F10"; });
  Item other = block([] { return "other"; });
  EXPECT_TRUE(call("SETKEY"_f, 121).isNil());
  EXPECT_TRUE(call("SETKEY"_f, 121, f10).isNil());  // answers the previous block
  EXPECT_TRUE(call("SETKEY"_f, 121).sameAs(f10));
  EXPECT_EQ(call("SETKEY"_f, 121).eval().str(), "F10");
  // Storing a new block hands back the one it replaces, so a caller can keep f10 and put it back
  // later.
  EXPECT_TRUE(call("SETKEY"_f, 121, other).sameAs(f10));
  EXPECT_TRUE(call("SETKEY"_f, 121, "not a block").sameAs(other));  // ignored
  EXPECT_TRUE(call("SETKEY"_f, 65).isNil());                        // one block per key
  EXPECT_TRUE(call("SETKEY"_f, 121, Item()).sameAs(other));         // NIL removes it
  EXPECT_TRUE(call("SETKEY"_f, 121).isNil());
  EXPECT_TRUE(call("SETKEY"_f, "x", f10).isNil());
}

}  // namespace
