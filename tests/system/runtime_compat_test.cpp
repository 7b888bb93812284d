// The compatibility layer: the parameters of the active calls, memory
// figures, the unknown-message error, messages by name, clones, libraries and
// the fixed answers of 16-bit Windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "error_capture.h"
#include "call_cases.h"

using namespace cz;
using cz::test::ErrorCapture;
using cz::test::expectCalls;

// Checks functions that look at the running program: the parameters of active calls, memory in
// use, messages by name, kinship, clones, library loading and a set of fixed answers. The
// call-level tests use a probe that gathers its readings into one array, because they are only
// valid while the probe and its caller are still active. The object tests use three small classes,
// where the child inherits what it answers and the third is related only through the root.
// Expected errors are caught by an ErrorCapture, which also supplies the failed call's result.
CZ_DATA(TSendTarget, HBObject, nBumps, aItems);
CZ_DATA(TSendChild, TSendTarget);
CZ_DATA(TUnrelated, HBObject);

CZ_CLASS(TSendTarget, HBObject)
{
    c.numeric({TSendTargetData::nBumps});
    c.init(TSendTargetData::aItems, Item::array({1, 2}));
    c.method("Speak", [](const Item&) { return "hi"; });
    c.method("Sum", [](const Item&, const Item& a, const Item& b) { return a + b; });
    c.method("Bump", [](const Item& self, const Item& by) {
        self[TSendTargetData::nBumps] = self[TSendTargetData::nBumps] + by;
        // Answering self lets sends be chained; ASEND ignores it and answers NIL.
        return self;
    });
}
CZ_CLASS(TSendChild, TSendTarget) {}
CZ_CLASS(TUnrelated, HBObject) {}

namespace {

// PROBE(...) looks at the levels above it, as PROCNAME counts them.
CZ_FUNCTION(TEST_PROBE)
{
    // The test reads these by position, so a new reading belongs at the end. Level 0 is this probe
    // and level 1 the function that called it.
    return Item::array({call("PARAMCOUNT"_f, 0), call("PARAMCOUNT"_f, 1), call("GETPARAM"_f, 0, 1),
                        call("GETPARAM"_f, 1, 1), call("GETPARAM"_f, 1, 3), call("GETPARAM"_f, 1, 4),
                        call("LOCALCOUNT"_f, 1), call("GETLOCAL"_f, 1, 1), call("HB_DBG_VMPARLLIST"_f, 1),
                        call("HB_DBG_VMSTKLCOUNT"_f, 1), call("HB_DBG_VMVARLGET"_f, 1, 2), call("NSTATICS"_f)});
}

CZ_FUNCTION(TEST_PROBECALLER)
{
    // Passes one argument of its own while its caller gave it three, so a reading from the wrong
    // level shows as a wrong count.
    return call("TEST_PROBE"_f, "probe's own");
}

TEST(RuntimeCompat, ParametersOfTheCallersLevels)
{
    Item seen = call("TEST_PROBECALLER"_f, "x", 2, "z");
    // Stops here if the array is short, as the lines below index up to 12.
    ASSERT_EQ(seen.len(), 12u);
    EXPECT_EQ(seen[1].i64(), 1);                 // PARAMCOUNT(0): the probe's own
    EXPECT_EQ(seen[2].i64(), 3);                 // PARAMCOUNT(1): its caller's
    EXPECT_EQ(seen[3].str(), "probe's own");     // GETPARAM(0, 1)
    EXPECT_EQ(seen[4].str(), "x");               // GETPARAM(1, 1)
    EXPECT_EQ(seen[5].str(), "z");               // GETPARAM(1, 3)
    EXPECT_TRUE(seen[6].isNil());                // beyond the parameters
    EXPECT_EQ(seen[7].i64(), 0);                 // C++ locals are not seen
    EXPECT_TRUE(seen[8].isNil());
    ASSERT_EQ(seen[9].len(), 3u);                // HB_DBG_VMPARLLIST(1)
    EXPECT_EQ(seen[9][2].i64(), 2);
    // The three parameters alone make up this count, since no locals are seen.
    EXPECT_EQ(seen[10].i64(), 3);                // HB_DBG_VMSTKLCOUNT(1)
    EXPECT_EQ(seen[11].i64(), 2);                // HB_DBG_VMVARLGET(1, 2)
    EXPECT_EQ(seen[12].i64(), 0);                // no statics the debugger sees
}

TEST(RuntimeCompat, LevelsCountBlocksAndMethodsToo)
{
    Item b = cz::block([](const Item&) { return call("PARAMCOUNT"_f, 1); });
    // The block is level 0, the EVAL that runs it level 1.
    EXPECT_EQ(call("EVAL"_f, b, "one").i64(), 2);
}

TEST(RuntimeCompat, MemoryInUseAndItsHighestValue)
{
    const std::int64_t before = call("MEMUSED"_f).i64();
    EXPECT_GT(before, 0);
    // 64 << 20 is 67,108,864 bytes, enough to stand out from the other memory changes of the
    // process.
    constexpr std::int64_t size = 64 << 20;
    std::int64_t during = 0;
    {
        // Filling the block writes to its pages, so the memory is really in use when it is
        // measured. The inner scope frees it before the later readings.
        std::vector<char> block(size, 'x');
        during = call("MEMUSED"_f).i64();
        // Read after MEMUSED, so the highest value must already include that reading.
        EXPECT_GE(call("MEMMAX"_f).i64(), during);
    }
    // Half the block, 33,554,432 bytes, is enough to pass, because other memory may be given back
    // meanwhile.
    EXPECT_GE(during - before, size / 2);
    EXPECT_LT(call("MEMUSED"_f).i64(), during);
    // The highest value does not fall when the block is freed.
    EXPECT_GE(call("MEMMAX"_f).i64(), during);
    EXPECT_EQ(call("MEMORY"_f, 0).i64(), 0);
}

TEST(RuntimeCompat, TheErrorOfAnUnknownMessage)
{
    using E = ErrorData;
    // The class and the message are joined with a colon to make the operation, and 1004 is kept as
    // the subcode.
    Item e = call("_GENERROR"_f, 1004, "TWINDOW", "NOSUCH");
    EXPECT_EQ(e[E::SubSystem].str(), "BASE");
    EXPECT_EQ(e[E::SubCode].i64(), 1004);
    EXPECT_EQ(e[E::Severity].i64(), 2);
    EXPECT_EQ(e[E::Description].str(), "Message not found");
    EXPECT_EQ(e[E::Operation].str(), "TWINDOW:NOSUCH");

    ErrorCapture errors("answered");
    EXPECT_EQ(call("_CLSSETERROR"_f, e).str(), "answered");
    ASSERT_EQ(errors.count(), 1u);
    // The error raised is the very object passed in, not a copy of it.
    EXPECT_TRUE(errors.error().sameAs(e));
}

TEST(RuntimeCompat, MessagesByName)
{
    Item target = TSendTargetClass().instance();
    expectCalls({
        {"OSEND", {target, "Speak()"}, "hi"},
        {"OSEND", {target, "Speak"}, "hi"},
        {"OSEND", {target, "Sum()", 2, 3}, 5},
        {"OSEND", {target, "nBumps"}, 0},
    });
    ErrorCapture errors("none");
    EXPECT_EQ(call("OSEND"_f, target, "Sum(1)").str(), "none");  // only "()" is dropped
    ASSERT_EQ(errors.count(), 1u);
    // The name is looked up whole, with the argument text still in it, and reported in capitals.
    EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "SUM(1)");
}

TEST(RuntimeCompat, SendToEveryElement)
{
    Item a = TSendTargetClass().instance(), b = TSendChildClass().instance();
    EXPECT_TRUE(call("ASEND"_f, Item::array({a, b}), "Bump()", 3).isNil());
    EXPECT_TRUE(call("ASEND"_f, Item::array({a}), "Bump", 4).isNil());
    // The child in the first array runs the inherited Bump and ends at 3, while a is also in the
    // second array and ends at 7.
    EXPECT_EQ(a[TSendTargetData::nBumps].i64(), 7);
    EXPECT_EQ(b[TSendTargetData::nBumps].i64(), 3);
    ErrorCapture errors;
    EXPECT_TRUE(call("ASEND"_f, Item(), "Bump", 1).isNil());
    EXPECT_EQ(errors.count(), 0u);
}

TEST(RuntimeCompat, ChildLevel)
{
    Item parent = TSendTargetClass().instance(), child = TSendChildClass().instance();
    Item other = TUnrelatedClass().instance();
    // Kinship runs one way: a child counts as its parent's kind but not the reverse, and sharing
    // only the root gives 0.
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

TEST(RuntimeCompat, CloneOfAnObject)
{
    Item original = TSendTargetClass().instance();
    original[TSendTargetData::nBumps] = 5;
    Item copy = call("OCLONE"_f, original);
    ASSERT_TRUE(copy.isObject());
    EXPECT_FALSE(copy.sameAs(original));
    EXPECT_EQ(copy.className(), "TSENDTARGET");
    EXPECT_EQ(copy[TSendTargetData::nBumps].i64(), 5);
    // The array inside the object is cloned as well, so the write below stays in the copy.
    EXPECT_FALSE(copy[TSendTargetData::aItems].sameAs(original[TSendTargetData::aItems]));
    copy[TSendTargetData::aItems][1] = 99;
    EXPECT_EQ(original[TSendTargetData::aItems][1].i64(), 1);
    EXPECT_EQ(copy.send("Speak"_m).str(), "hi");
    // A value that is not an object cannot be cloned and gives NIL.
    EXPECT_TRUE(call("OCLONE"_f, 5).isNil());
}

TEST(RuntimeCompat, LibrariesLoadAndFree)
{
    Item module = call("LOADLIB32"_f, "shell32.dll");
    // The answer is the plain module handle as a number, the same one Windows reports for the
    // loaded library.
    EXPECT_EQ(std::uintptr_t(module.i64()), reinterpret_cast<std::uintptr_t>(GetModuleHandleA("shell32.dll")));
    EXPECT_TRUE(call("FREELIB32"_f, module).log());
    // A library that cannot be loaded gives 0 and no error.
    EXPECT_EQ(call("LOADLIB32"_f, "no_such_library.dll").i64(), 0);
}

TEST(RuntimeCompat, FixedAnswersOfOlderRunTimes)
{
    std::vector<cz::test::CallCase> cases;
    // These functions answer the same whatever they are given, so one pair of arbitrary arguments
    // serves for each name.
    for (const char* zero : {"NTXPOS", "NINITDSSIZE", "NSYMPSIZE", "NSTACKSIZE", "NHEAPSIZE"})
        cases.push_back({zero, {1, "x"}, 0});
    cases.push_back({"VBXCLASSNAME", {"x"}, ""});
    for (const char* nil : {"ULOADOBJECT", "VBXEVENT", "LOADVBX", "TVBCONTROL", "WINDOWSFIX", "SETMULTIPLE"})
        cases.push_back({nil, {1, "x"}, Item()});
    expectCalls(cases);
}

} // namespace
