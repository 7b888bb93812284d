// The DLL call bridge against calltarget.dll: call templates, calls of 0 to
// 21 arguments of mixed types, results of every type code, by-reference
// cells, caller-pops calls, and declared DLL functions with their load alert.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "corvane/dll_call.h"
#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;

namespace {

constexpr const char* target = "calltarget.dll";

// calltarget.dll loaded for the length of a test.
struct TargetDll {
  // Takes one reference on the DLL and the destructor gives it back, so later tests can check that
  // it is no longer loaded. The load may fail, so tests that need the module assert it first.
  TargetDll() : module(LoadLibraryA(target)) {}
  ~TargetDll() { FreeLibrary(module); }
  // Going through the unsigned pointer type keeps a handle with its top bit set from becoming
  // negative.
  Item handle() const { return Item(std::int64_t(reinterpret_cast<std::uintptr_t>(module))); }
  HMODULE module;
};

// GETPROCADD(hModule, xName, lCalleePops, nResult, codes...)
Item procTemplate(const Item& module, const Item& name, bool calleePops, int result,
                  const std::vector<int>& codes = {}) {
  std::vector<Item> args = {module, name, calleePops, result};
  for (int c : codes) args.push_back(c);
  return callByName("GETPROCADD", args);
}

// CZCALLDLL(cTemplate, args...)
Item callDll(const Item& tmpl, std::vector<Item> args = {}) {
  args.insert(args.begin(), tmpl);
  return callByName("CZCALLDLL", args);
}

// Puts the address together from the first four bytes, lowest first. The template must have at
// least four, as nothing is checked here.
std::uint32_t entryOf(const Item& tmpl) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(tmpl.sv()[i])) << (8 * i);
  return v;
}

// An unknown name gives a null address and so 0, the same value a template holds for a missing
// entry.
std::uint32_t addressOf(HMODULE module, const char* name) {
  return std::uint32_t(reinterpret_cast<std::uintptr_t>(GetProcAddress(module, name)));
}

TEST(CallTemplate, LayoutCountsAndCuts) {
  TargetDll dll;
  ASSERT_NE(dll.module, nullptr);
  std::vector<int> twentyOne, twentyThree;
  // The codes run from 0 to 12 and start again, so each position can be checked for its own value.
  for (int i = 0; i < 21; ++i) twentyOne.push_back(i % 13);
  twentyThree = twentyOne;
  twentyThree.insert(twentyThree.end(), {9, 9});

  // A template is 4 bytes of address, then one byte each for callee-pops, result code and argument
  // count, then the codes and two zero bytes: 9 bytes plus one for each code. Codes keep their low
  // 8 bits, so 263 becomes 7 and 256 + 8 becomes 8. An unknown entry still gives a full template,
  // with address 0.
  struct Case {
    const char* what;
    Item name;
    bool calleePops;
    int result;
    std::vector<int> codes;
    std::uint32_t entry;
    std::string tail;  // the bytes after the entry address
  } cases[] = {
      {"no arguments",
       "Answer0",
       true,
       7,
       {},
       addressOf(dll.module, "Answer0"),
       std::string("\x01\x07\x00\x00\x00", 5)},
      {"caller pops, codes cut to 8 bits",
       "Mixed5",
       false,
       256 + 8,
       {263, 9, 11, 10, 5},
       addressOf(dll.module, "Mixed5"),
       std::string("\x00\x08\x05\x07\x09\x0b\x0a\x05\x00\x00", 10)},
      {"missing entry", "NoSuchEntry", true, 5, {7}, 0, std::string("\x01\x05\x01\x07\x00\x00", 6)},
      {"by ordinal",
       7,
       true,
       7,
       {},
       addressOf(dll.module, "Answer0"),
       std::string("\x01\x07\x00\x00\x00", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item t = procTemplate(dll.handle(), c.name, c.calleePops, c.result, c.codes);
    ASSERT_TRUE(t.isString());
    EXPECT_EQ(t.len(), 9 + c.codes.size());
    EXPECT_EQ(entryOf(t), c.entry);
    EXPECT_EQ(t.sv().substr(4), c.tail);
  }
  // Had the name lookup failed, both sides of the address comparisons above could be 0 and still
  // match.
  EXPECT_NE(addressOf(dll.module, "Answer0"), 0u);

  // 21 codes fill the template to 30 bytes; more are not taken.
  for (const auto& codes : {twentyOne, twentyThree}) {
    Item t = procTemplate(dll.handle(), "Mixed21", true, 8, codes);
    ASSERT_EQ(t.len(), 30u);
    EXPECT_EQ(std::uint8_t(t.sv()[6]), 21);
    // Both lists are compared with the first 21 codes, so the two extra ones must be dropped
    // without moving the others.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(std::uint8_t(t.sv()[7 + i]), twentyOne[i]);
    EXPECT_EQ(t.sv().substr(28), std::string(2, '\0'));
  }
}

TEST(CallThroughTemplate, ZeroOneFiveAndTwentyOneArguments) {
  TargetDll dll;
  ASSERT_NE(dll.module, nullptr);
  EXPECT_TRUE(same(callDll(procTemplate(dll.handle(), "Answer0", true, 7)), 42));
  EXPECT_TRUE(same(callDll(procTemplate(dll.handle(), "Negate1", true, 7, {7}), {1234}), -1234));

  Item out = 5;
  Item five = procTemplate(dll.handle(), "Mixed5", true, 8, {7, 9, 11, 10, 5});
  // The text shows the value the function received, 5, and the check below shows that it was
  // raised by 1000 in the caller's variable.
  EXPECT_EQ(callDll(five, {7, "abc", 2.5, ref(out), true}).str(), "7 'abc' 2.5 5 1");
  EXPECT_TRUE(same(out, 1005));
  // Missing and mistyped arguments push 0 or a null address; only .T. is 1.
  out = 9;
  // In order: nothing gives 0, a number for a text gives a null address, a text for a double gives
  // 0, the reference still works, and the number 1 does not count as true for a logical.
  EXPECT_EQ(callDll(five, {Item(), 12, "x", ref(out), 1}).str(), "0 null 0 9 0");

  std::vector<int> codes;
  std::vector<Item> args;
  // Sized once and never grown, so the references taken in the loop stay valid for the call.
  std::vector<Item> refs = {1, 2, 3, 4};
  for (int round = 0; round < 4; ++round) {
    // Four rounds of five codes and the last one below make 21. Doubles take 8 bytes and the
    // others 4, so a wrong size or order would shift everything behind it.
    codes.insert(codes.end(), {12, 8, 11, 10, 5});
    args.insert(args.end(), {-100 * (round + 1), "t" + std::to_string(round), round + 0.25,
                             ref(refs[round]), round % 2 == 0});
  }
  codes.push_back(7);
  args.push_back(2147483647);
  Item all = callDll(procTemplate(dll.handle(), "Mixed21", true, 8, codes), args);
  EXPECT_EQ(all.str(),
            "-100 't0' 0.25 1 1 -200 't1' 1.25 2 0 -300 't2' 2.25 3 1 -400 't3' 3.25 4 0 "
            "2147483647");
  // Each variable comes back as ten times its value plus its position from 0: 10, 21, 32 and 43. A
  // cell mixed up with another would show at once.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(same(refs[i], (i + 1) * 10 + i)) << i;
}

TEST(CallThroughTemplate, ResultOfEveryTypeCode) {
  TargetDll dll;
  ASSERT_NE(dll.module, nullptr);
  // The same 32 set bits read as -1 under the signed codes, 4294967295 under code 10, true under
  // 5, and NIL under 0, 6 and 13.
  struct Case {
    const char* entry;
    int code;
    std::vector<int> argCodes;
    std::vector<Item> args;
    Item expected;
  } cases[] = {
      {"AllBits", 0, {}, {}, Item()},
      {"AllBits", 1, {}, {}, -1},
      {"AllBits", 3, {}, {}, -1},
      {"AllBits", 5, {}, {}, true},
      {"AllBits", 6, {}, {}, Item()},
      {"AllBits", 7, {}, {}, -1},
      {"AllBits", 10, {}, {}, std::int64_t(4294967295)},
      {"AllBits", 12, {}, {}, -1},
      {"AllBits", 13, {}, {}, Item()},
      {"Answer0", 2, {}, {}, 42},
      {"Answer0", 4, {}, {}, 42},
      {"Greeting", 8, {}, {}, "hello from the DLL"},
      {"Greeting", 9, {}, {}, "hello from the DLL"},
      {"NullText", 8, {}, {}, ""},
      {"HalfOf", 11, {11}, {5.0}, 2.5},
      {"Negate1", 5, {7}, {0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " as " + std::to_string(c.code));
    Item result = callDll(procTemplate(dll.handle(), c.entry, true, c.code, c.argCodes), c.args);
    // The type is compared separately, so a number in place of a logical is noticed. For an
    // expected NIL this is the whole check.
    EXPECT_STREQ(result.valType(), c.expected.valType());
    if (!c.expected.isNil()) {
      EXPECT_TRUE(same(result, c.expected)) << result.num();
    }
  }
}

TEST(CallThroughTemplate, ByReferenceArgumentsComeBackWhole) {
  TargetDll dll;
  ASSERT_NE(dll.module, nullptr);
  // A DWORD cell holding 0 receives the 32 bits written into it; signed cells
  // keep their sign.
  struct Case {
    const char* entry;
    int code;
    Item expected;
  } cells[] = {
      {"Write32", 10, std::int64_t(0xDEADBEEF)},
      {"WriteSigned", 7, -5},
      {"WriteSigned", 12, -5},
  };
  for (const Case& c : cells) {
    SCOPED_TRACE(c.entry);
    Item v = 0;
    // Result code 0 makes the call answer NIL, so only the variable shows what the function did.
    EXPECT_TRUE(callDll(procTemplate(dll.handle(), c.entry, true, 0, {c.code}), {ref(v)}).isNil());
    EXPECT_TRUE(same(v, c.expected)) << v.num();
  }

  // Eight bytes written through each cell arrive whole, none spilling into
  // the next argument's.
  Item a = 0, b = 0, c = 0;
  // Each expected value is larger than 32 bits can hold. If only the low half came back, the last
  // would read 1 instead of 0x100000001.
  EXPECT_TRUE(callDll(procTemplate(dll.handle(), "Write64", true, 5, {10, 10, 10}),
                      {ref(a), ref(b), ref(c)})
                  .log());
  EXPECT_EQ(a.i64(), 5000000000);
  EXPECT_EQ(b.i64(), 0x123456789);
  EXPECT_EQ(c.i64(), 0x100000001);

  // A text passed by reference receives what the function wrote into it;
  // passed by value it stays as it was.
  Item fill = procTemplate(dll.handle(), "FillText", true, 7, {9, 7});
  Item buffer = "..........";
  // The function answers 6, the length of "filled". The variable keeps its 10 characters and only
  // the first six change.
  EXPECT_TRUE(same(callDll(fill, {ref(buffer), 10}), 6));
  EXPECT_EQ(buffer.str(), "filled....");
  Item kept = "..........";
  EXPECT_TRUE(same(callDll(fill, {kept, 10}), 6));
  EXPECT_EQ(kept.str(), "..........");

  // Other codes take the value of a by-reference argument and write nothing.
  Item n = 21;
  // Code 4 passes the value 21 and not the variable's address, so the function can negate it but
  // the variable keeps its 21.
  EXPECT_TRUE(same(callDll(procTemplate(dll.handle(), "Negate1", true, 7, {4}), {ref(n)}), -21));
  EXPECT_TRUE(same(n, 21));
}

TEST(CallThroughTemplate, CallerPopsAndStaysBalanced) {
  TargetDll dll;
  ASSERT_NE(dll.module, nullptr);
  // The arguments take 4 + 8 + 4 = 16 bytes, which the bridge must remove itself because the
  // function leaves them on the stack.
  Item mixed = procTemplate(dll.handle(), "CdeclMixed", false, 8, {7, 11, 9});
  EXPECT_EQ(callDll(mixed, {3, 1.5, "z"}).str(), "3 1.5 'z'");
  Item sum = procTemplate(dll.handle(), "CdeclSum", false, 7, {7, 7, 7});
  // Three arguments take 12 bytes, so a call that left them behind would lose 24000 bytes over the
  // loop. The last check then uses the earlier template again, to show that mixed types still work
  // afterwards.
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(same(callDll(sum, {i, 2 * i, -1}), 3 * i - 1)) << i;
  EXPECT_EQ(callDll(mixed, {-8, -0.5, "after"}).str(), "-8 -0.5 'after'");
}

TEST(CallThroughTemplate, NothingIsCalledWithoutAnEntry) {
  TargetDll dll;
  EXPECT_TRUE(callDll(procTemplate(dll.handle(), "NoSuchEntry", true, 7)).isNil());
  EXPECT_TRUE(callDll(procTemplate(0, "Answer0", true, 7)).isNil());
  // A template cut short is not read past its end.
  Item whole = procTemplate(dll.handle(), "Negate1", true, 7, {7});
  // The lengths stop at nothing, inside the address, and right behind the count. In the last case
  // the count says 1 but the code it promises is gone.
  for (std::size_t n : {0, 3, 7})
    EXPECT_TRUE(callDll(Item(whole.sv().substr(0, n)), {1}).isNil()) << n;
}

TEST(DllNatives, LibrariesAddressesAndThunks) {
  Item h = call("LOADLIBRARY"_f, target);
  ASSERT_GT(h.i64(), 32);
  // GetModuleHandleA takes no reference, so the single FREELIBRARY below is enough to unload the
  // DLL.
  HMODULE module = GetModuleHandleA(target);
  EXPECT_EQ(h.i64(), std::int64_t(reinterpret_cast<std::uintptr_t>(module)));
  EXPECT_EQ(call("GETPROCADDRESS"_f, h, "Greeting").i64(), addressOf(module, "Greeting"));
  EXPECT_EQ(call("GETPROCADDRESS"_f, h, "NoSuchEntry").i64(), 0);
  EXPECT_TRUE(call("FREELIBRARY"_f, h).log());
  EXPECT_EQ(GetModuleHandleA(target), nullptr);
  EXPECT_EQ(call("LOADLIBRARY"_f, "corvane_no_such.dll").i64(), 0);
  EXPECT_FALSE(call("FREELIBRARY"_f, 0).log());

  // The low 16 bits stay and the upper 16 are all set. The result is a signed number, so 5 becomes
  // -65531.
  EXPECT_TRUE(same(call("HIWORDONES"_f, 5), std::int32_t(0xFFFF0005u)));
  EXPECT_TRUE(same(call("HIWORDONES"_f, 0x12345678), std::int32_t(0xFFFF5678u)));

  // The generic-thunk entry points do not exist in a 32-bit process.
  EXPECT_TRUE(same(call("THUNKLOADLIB"_f, target), 0));
  EXPECT_FALSE(call("THUNKFREELIB"_f, 1).log());
  EXPECT_TRUE(same(call("THUNKVDMPOINTER"_f, 4096), 0));
  EXPECT_TRUE(same(callByName("THUNKPROCADD", std::vector<Item>{1, "Answer0", true, 7}), 0));
  Item tmpl = procTemplate(0, "Answer0", true, 7);
  EXPECT_TRUE(call("THUNKCALLDLL"_f, tmpl).isNil());
}

// Declared DLL functions of the tests.
Item targetModule() {
  // Looks the handle up at each call without taking a reference, so the test that loaded the DLL
  // remains its owner. If it is not loaded, the result is 0.
  return Item(std::int64_t(reinterpret_cast<std::uintptr_t>(GetModuleHandleA(target))));
}
Item noModule() { return Item(0); }

}  // namespace

// Declared with a DLL name, so the function loads the DLL for the call and frees it afterwards.
// The fourth parameter is a variable that the DLL writes into.
CZ_DLL_FUNCTION(SYST_MIXED5, {.dll = "calltarget.dll",
                              .entry = "Mixed5",
                              .result = CT_STRING,
                              .args = {CT_LONG, CT_LPSTR, CT_DOUBLE, byRef(CT_DWORD), CT_BOOL}});
CZ_DLL_FUNCTION(SYST_WRITE64, {.dll = "calltarget.dll",
                               .entry = "Write64",
                               .result = CT_BOOL,
                               .args = {byRef(CT_DWORD), byRef(CT_DWORD), byRef(CT_DWORD)}});
// The entry leaves its arguments on the stack, so the declaration has to say that the callee does
// not pop them.
CZ_DLL_FUNCTION(SYST_CDECLSUM, {.dll = "calltarget.dll",
                                .entry = "CdeclSum",
                                .result = CT_LONG,
                                .args = {CT_LONG, CT_LONG, CT_LONG},
                                .calleePops = false});
// Here a function supplies the handle in place of a DLL name, so the module is used as it is and
// not freed after the call.
CZ_DLL_FUNCTION(SYST_KEPTANSWER, {.module = targetModule, .entry = "Answer0", .result = CT_LONG});
CZ_DLL_FUNCTION(SYST_NOMODULE, {.module = noModule, .entry = "Answer0", .result = CT_LONG});
CZ_DLL_FUNCTION(SYST_MISSINGDLL, {.dll = "corvane_no_such.dll",
                                  .entry = "Anything",
                                  .result = CT_LONG,
                                  .args = {CT_LONG}});

namespace {

TEST(DllFunction, LoadsCallsAndFreesItsDll) {
  // The module must be absent at the start. Otherwise the later checks for a null handle could not
  // show that each call frees what it loads.
  ASSERT_EQ(GetModuleHandleA(target), nullptr);
  Item out = 5;
  EXPECT_EQ(call("SYST_MIXED5"_f, 7, "abc", 2.5, ref(out), true).str(), "7 'abc' 2.5 5 1");
  EXPECT_TRUE(same(out, 1005));
  EXPECT_EQ(GetModuleHandleA(target), nullptr);

  // A by-reference parameter given by value still passes a variable, whose
  // value the caller does not see.
  Item byValue = 8;
  EXPECT_EQ(call("SYST_MIXED5"_f, 1, "v", 0.5, byValue, false).str(), "1 'v' 0.5 8 0");
  EXPECT_TRUE(same(byValue, 8));

  Item a = 0, b = 0, c = 0;
  EXPECT_TRUE(call("SYST_WRITE64"_f, ref(a), ref(b), ref(c)).log());
  EXPECT_EQ(a.i64(), 5000000000);
  EXPECT_EQ(b.i64(), 0x123456789);
  EXPECT_EQ(c.i64(), 0x100000001);
  // Each argument fills a different decimal place, so the sum shows that all three arrived.
  EXPECT_TRUE(same(call("SYST_CDECLSUM"_f, 1, 20, 300), 321));
  EXPECT_EQ(GetModuleHandleA(target), nullptr);
}

TEST(DllFunction, AModuleGivenByHandleIsKept) {
  HMODULE module = LoadLibraryA(target);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(same(call("SYST_KEPTANSWER"_f), 42));
  // The second call would fail if the first had released the module that the test owns.
  EXPECT_TRUE(same(call("SYST_KEPTANSWER"_f), 42));
  EXPECT_EQ(GetModuleHandleA(target), module);
  FreeLibrary(module);
  EXPECT_EQ(GetModuleHandleA(target), nullptr);  // loaded once: by the test
}

TEST(DllFunction, AModuleThatCannotBeLoadedAlertsAtEveryCall) {
  // The alert waits for a button, so the answerer must be running before the first call.
  cz::test::DialogAnswerer answerer(IDOK);
  EXPECT_TRUE(call("SYST_MISSINGDLL"_f, 1).isNil());
  EXPECT_TRUE(call("SYST_MISSINGDLL"_f, 2).isNil());
  EXPECT_TRUE(call("SYST_NOMODULE"_f).isNil());
  std::vector<cz::test::DialogAnswerer::Answer> answers = answerer.answers();
  // One alert for each call: the second try with the same DLL alerts again, so a failed load is
  // not remembered.
  ASSERT_EQ(answers.size(), 3u);
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(answers[i].text.find("Error code: 0 loading corvane_no_such.dll"), std::string::npos)
        << answers[i].text;
  // A numeric module shows in its STR form.
  std::string expected = "Error code: 0 loading " + call("STR"_f, 0).str();
  EXPECT_NE(answers[2].text.find(expected), std::string::npos) << answers[2].text;
}

}  // namespace
