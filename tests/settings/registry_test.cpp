// TReg32 and the registry natives on the registry of the test prefix, under
// HKEY_CURRENT_USER\Software\CorvaneTests: open and create, values of each
// kind cross-checked with Wine's own reg.exe and the Win32 calls, long and
// short values, binary values, closed keys, and the read-only fallback.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "call_cases.h"
#include "corvane/reg32.h"
#include "corvane/runtime.h"

using namespace cz;
using R = TReg32Data;
using cz::test::shown;

namespace {

// HKEY_CURRENT_USER, 0x80000001, as a positive number. It is above the range of a signed 32-bit
// integer, hence the 64-bit type.
constexpr std::int64_t kCurrentUser = 2147483649;
constexpr const char* kRoot = "Software\\CorvaneTests";

// The test's key, made empty before and removed after.
class TestKey {
 public:
  TestKey() {
    // Clears what an interrupted run may have left. The result is ignored, as the key is normally
    // not there.
    RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    RegCreateKeyA(HKEY_CURRENT_USER, kRoot, &key_);
  }
  ~TestKey() {
    // The handle is closed before the tree it belongs to is deleted.
    RegCloseKey(key_);
    RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
  }
  HKEY key() const { return key_; }
  // Stores exactly the bytes given, zeros included. A caller that wants a terminated text adds the
  // zero itself.
  void set(const char* name, DWORD type, const std::string& bytes) const {
    RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   DWORD(bytes.size()));
  }
  // The value's type and bytes as Windows holds them.
  std::pair<DWORD, std::string> raw(const char* name) const {
    DWORD type = 0, size = 0;
    // The first call only asks for the size, the second fetches the bytes. A missing value gives
    // type 0 and no bytes, which the tests below use as the sign that nothing was written.
    if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    std::string bytes(size, '\0');
    RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    return {type, bytes};
  }

 private:
  HKEY key_ = nullptr;
};

// New opens a key but does not create it, so a TestKey must exist before this is called.
Item openTestKey() { return TReg32::New({.nKey = kCurrentUser, .cRegKey = kRoot}); }

// What Wine's reg.exe prints for one value.
std::string regQuery(const char* name) {
  // The name goes into the command unquoted, so it must not contain spaces.
  std::string command = std::string("reg.exe query HKCU\\") + kRoot + " /v " + name;
  std::string out;
  // If the command cannot be started the output stays empty, and the search for the expected line
  // then fails.
  if (FILE* p = _popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) out += line;
    _pclose(p);
  }
  return out;
}

TEST(TReg32, NewAndCreateOpenTheKey) {
  TestKey key;
  Item reg = openTestKey();
  EXPECT_EQ(reg[R::nError].i64(), 0);
  EXPECT_NE(reg[R::nHandle].i64(), 0);
  EXPECT_EQ(reg[R::cRegKey].str(), kRoot);
  EXPECT_FALSE(reg[R::lError].log());
  reg.send("Close"_m);

  // New leaves a key that does not exist alone: the handle stays 0 and nError holds the Windows
  // code.
  Item missing = TReg32::New({.nKey = kCurrentUser, .cRegKey = "Software\\CorvaneTests\\No"});
  EXPECT_EQ(missing[R::nError].i64(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing[R::nHandle].i64(), 0);

  Item made = TReg32::Create({.nKey = kCurrentUser, .cRegKey = "Software\\CorvaneTests\\Sub"});
  EXPECT_EQ(made[R::nError].i64(), 0);
  made.send("Set"_m, "v", 1);
  made.send("Close"_m);
  HKEY sub;
  // The Win32 call confirms that Create really made the key, independently of what the object
  // reports.
  ASSERT_EQ(RegOpenKeyExA(key.key(), "Sub", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
  Item parent = openTestKey();
  // Delete takes the name of a subkey of the open key and answers a Windows error code, 0 for
  // success.
  EXPECT_EQ(parent.send("Delete"_m, "Sub").i64(), 0);
  parent.send("Close"_m);
  EXPECT_NE(RegOpenKeyExA(key.key(), "Sub", 0, KEY_READ, &sub), ERROR_SUCCESS);
}

TEST(TReg32, ValuesOfEachKindRoundTrip) {
  TestKey key;
  Item reg = openTestKey();
  // Numbers are stored as four bytes, lowest first: 300 is 0x12c, so 2c 01 00 00. Strings that
  // contain zeros are given with their length, since they would otherwise stop at the first one.
  // "Zero" has the default 5 to show that a stored 0 is not taken for a missing value.
  struct Case {
    const char* name;
    Item value, uDefault;
    DWORD type;
    std::string bytes;
    const char* regLine;  // as reg.exe shows it
  } cases[] = {
      {"Zero", 0, 5, REG_DWORD, std::string(4, '\0'), "REG_DWORD    0x0"},
      {"Big", 300, 0, REG_DWORD, std::string("\x2c\x01\0\0", 4), "REG_DWORD    0x12c"},
      {"Negative", -2, 0, REG_DWORD, "\xfe\xff\xff\xff", "REG_DWORD    0xfffffffe"},
      {"Text", "hello", "", REG_SZ, std::string("hello\0", 6), "REG_SZ    hello"},
      {"Flag", true, false, REG_SZ, std::string(".T.\0", 4), "REG_SZ    .T."},
      {"Day", call("STOD"_f, "20261225"), call("STOD"_f, "20000101"), REG_SZ,
       std::string("12/25/26\0", 9), "REG_SZ    12/25/26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg.send("Set"_m, c.name, c.value);
    EXPECT_EQ(reg[R::nError].i64(), 0);
    auto [type, bytes] = key.raw(c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(bytes, c.bytes);  // texts with their terminating zero
    EXPECT_NE(regQuery(c.name).find(c.regLine), std::string::npos) << regQuery(c.name);
    Item got = reg.send("Get"_m, c.name, c.uDefault);
    // The text 12/25/26 does not keep the century, so the date written as 2026 comes back as 1926
    // and cannot be compared with c.value.
    if (c.value.isDate())
      EXPECT_EQ(got.julian(), call("STOD"_f, "19261225").julian());  // SET EPOCH 1900
    else
      EXPECT_TRUE(same(got, c.value)) << shown(got);
  }
  reg.send("Close"_m);
}

TEST(TReg32, MissingShortAndLongValues) {
  TestKey key;
  const std::string longText(3000, 't');
  key.set("Long", REG_SZ, longText + '\0');
  key.set("Old", REG_SZ, "no zero");  // written by a program that left it out
  // Lowest byte first, so these two bytes are the number 0x1234.
  key.set("Two", REG_BINARY, "\x34\x12");
  key.set("Bytes", REG_BINARY, std::string("\0\x01\xff", 3));
  Item reg = openTestKey();
  // The default's kind matters for a missing value: a number comes back as the default 7, a text
  // comes back empty and not as "default".
  EXPECT_EQ(reg.send("Get"_m, "NoSuchNumber", 7).i64(), 7);
  EXPECT_EQ(reg.send("Get"_m, "NoSuchText", "default").str(), "");
  EXPECT_NE(reg[R::nError].i64(), 0);
  EXPECT_EQ(reg.send("Get"_m, "Long", "").str(), longText);
  EXPECT_EQ(reg.send("Get"_m, "Old", "").str(), "no zero");
  // A number read from a 2-byte value takes its two bytes, nothing beyond.
  EXPECT_EQ(reg.send("Get"_m, "Two", 0).i64(), 0x1234);
  EXPECT_EQ(reg.send("GetBinary"_m, "Bytes").str(), std::string("\0\x01\xff", 3));
  // Nil, and not an empty text, marks a missing binary value.
  EXPECT_TRUE(reg.send("GetBinary"_m, "NoSuchValue").isNil());
  reg.send("Close"_m);
}

TEST(TReg32, AClosedOrSkippedKeyReadsAndWritesNothing) {
  TestKey key;
  key.set("N", REG_DWORD, std::string("\x09\0\0\0", 4));
  Item reg = openTestKey();
  reg.send("Close"_m);
  EXPECT_EQ(reg[R::nHandle].i64(), 0);
  // The registry holds 9, so getting the default 1 proves that nothing was read through the closed
  // key.
  EXPECT_EQ(reg.send("Get"_m, "N", 1).i64(), 1);
  EXPECT_NE(reg[R::nError].i64(), 0);
  reg.send("Set"_m, "Written", 5);
  EXPECT_NE(reg[R::nError].i64(), 0);

  // The object is made without running New, so that lError can be set before New sees it. With the
  // flag set, the calls that follow leave the registry alone: N gives its default and "Skipped" is
  // not written.
  Item skipped = TReg32Class().instance();
  skipped[R::lError] = true;
  skipped.send("New"_m, kCurrentUser, kRoot);
  skipped.send("Set"_m, "Skipped", 5);
  EXPECT_EQ(skipped.send("Get"_m, "N", 1).i64(), 1);
  // The test key's own handle is still open, so these look past the closed and skipped objects at
  // what is really stored.
  EXPECT_EQ(key.raw("Written").first, 0u);
  EXPECT_EQ(key.raw("Skipped").first, 0u);
  skipped[R::lError] = false;
  skipped.send("Close"_m);
}

// REGOPENKEYEX refusing full access, as Windows does for a key that only
// allows reading: New opens it for reading.
NativeFn realOpen = nullptr;
Item refusingFullAccess(Frame& f) {
  // Only the access mask 63 is refused; other requests go on to the real function. realOpen must
  // therefore be set before this one is installed.
  if (f[3].i64() == 63) return std::int64_t(ERROR_ACCESS_DENIED);
  return realOpen(f);
}

TEST(TReg32, AKeyThatOnlyAllowsReadingIsOpenedForReading) {
  TestKey key;
  key.set("N", REG_DWORD, std::string("\x05\0\0\0", 4));
  Symbol* open = findSymbol("REGOPENKEYEX");
  ASSERT_TRUE(open && open->fn);
  realOpen = open->fn;
  // The symbol's function is replaced for the one call below and put back right after it, before
  // the first check. A failing ASSERT in between would leave the test with the replacement still
  // in place for later tests.
  open->fn = refusingFullAccess;
  Item reg = openTestKey();
  open->fn = realOpen;
  // The refusal of the first attempt must not remain in nError once the second has succeeded.
  EXPECT_EQ(reg[R::nError].i64(), 0);
  ASSERT_NE(reg[R::nHandle].i64(), 0);
  EXPECT_EQ(reg.send("Get"_m, "N", 0).i64(), 5);
  reg.send("Set"_m, "N", 6);  // read access only
  EXPECT_EQ(reg[R::nError].i64(), ERROR_ACCESS_DENIED);
  reg.send("Close"_m);
}

TEST(RegistryNatives, EnumerationAndTheDefaultValue) {
  TestKey key;
  HKEY sub;
  RegCreateKeyA(key.key(), "Child", &sub);
  RegCloseKey(sub);
  // Without a subkey name this sets the key's unnamed default value. The 11 is the length of the
  // text without its zero.
  RegSetValueA(key.key(), nullptr, REG_SZ, "the default", 11);
  key.set("Word", REG_DWORD, std::string("\x07\0\0\0", 4));
  // The natives take handles as numbers, so the HKEY is converted through an integer of pointer
  // size.
  const Item hKey = std::int64_t(reinterpret_cast<std::uintptr_t>(key.key()));

  Item name, data;
  EXPECT_EQ(call("REGENUMKEY"_f, hKey, 0, ref(name)).i64(), 0);
  EXPECT_EQ(name.str(), "Child");
  // Indexes start at 0 and there is one subkey, so 1 is already past the end.
  EXPECT_EQ(call("REGENUMKEY"_f, hKey, 1, ref(name)).i64(), ERROR_NO_MORE_ITEMS);

  bool sawWord = false, sawDefault = false;
  // Runs until the native answers an error. The values are recognised by name, as the registry
  // promises no order for them.
  for (int i = 0; call("REGENUMVALUE"_f, hKey, i, ref(name), ref(data)).i64() == 0; ++i) {
    if (name.str() == "Word") sawWord = same(data, 7);
    if (name.str().empty()) sawDefault = data.str() == "the default";
  }
  EXPECT_TRUE(sawWord);
  EXPECT_TRUE(sawDefault);

  Item value;
  EXPECT_EQ(call("REGQUERYVALUE"_f, hKey, "", ref(value)).i64(), 0);
  // Here the terminating zero is part of the result, 11 characters and the zero making 12, while
  // the enumeration above gave the same text without it.
  EXPECT_EQ(value.str(), std::string("the default\0", 12));
  Item opened = 0;
  EXPECT_EQ(call("REGOPENKEY"_f, hKey, "Child", ref(opened)).i64(), 0);
  EXPECT_EQ(call("REGCLOSEKEY"_f, opened).i64(), 0);
  // Handles 0 and values that are not data answer an error, write nothing.
  EXPECT_NE(call("REGCLOSEKEY"_f, 0).i64(), 0);
  // Nil data gives a nil answer, and a number offered as binary data gives an error code. Both
  // calls use the name "x", so the one check after them covers both.
  EXPECT_TRUE(call("REGSETVALUEEX"_f, hKey, "x", REG_SZ, Item(), 4).isNil());
  EXPECT_EQ(call("REGSETVALUEEX"_f, hKey, "x", REG_BINARY, 4096, 4).i64(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key.raw("x").first, 0u);
  // A size beyond the text writes the text and its zero only.
  EXPECT_EQ(call("REGSETVALUEEX"_f, hKey, "short", REG_SZ, "ab", 1000).i64(), 0);
  // The size of 1000 is cut to the three bytes that "ab" and its zero take.
  EXPECT_EQ(key.raw("short").second, std::string("ab\0", 3));
}

}  // namespace
