// Random and hexadecimal numbers, the time zone, pixel padding.
#include <gtest/gtest.h>

#include <windows.h>

#include "call_cases.h"

using namespace cz;
using cz::test::expectCalls;

namespace {

// Checks number and text functions against fixed tables where the answer is known, and against
// values taken from the system where it is not. The time zone test changes the machine's own
// registry value and puts it back at its end. The padding tests work in the width of drawn text,
// not in characters, so they derive their targets from width() and do not assume a font.
TEST(NumberFunctions, Hexadecimal) {
  // -1 shows as its 32-bit pattern, yet 4294967296 keeps its ninth digit, so larger values are not
  // cut to 32 bits.
  expectCalls({
      {"NHEX", {"ff"}, 255},
      {"NHEX", {"FF"}, 255},
      {"NHEX", {"1234ABCD"}, 0x1234ABCD},
      {"NHEX", {""}, 0},
      {"NHEX", {"G"}, 16},  // not rejected: its code less 55
      {"DECTOHEX", {255}, "FF"},
      {"DECTOHEX", {0}, "0"},
      {"DECTOHEX", {0x1234ABCD}, "1234ABCD"},
      {"DECTOHEX", {4294967296LL}, "100000000"},
      {"DECTOHEX", {-1}, "FFFFFFFF"},
      {"HEXVAL", {0}, "0"},
      {"HEXVAL", {9}, "9"},
      {"HEXVAL", {10}, "A"},
      {"HEXVAL", {15}, "F"},
  });
}

TEST(NumberFunctions, RandomNumbersStayInTheirRange) {
  for (Item range : {Item(), Item(10), Item(1), Item(0)}) {
    SCOPED_TRACE(cz::test::shown(range));
    // The argument is the highest value allowed, itself included; with no argument that is 65535.
    // An argument of 0 leaves 0 as the only answer.
    const std::int64_t top = range.isNil() ? 65535 : range.i64();
    for (int i = 0; i < 200; ++i) {
      Item r = range.isNil() ? call("NRANDOM"_f) : call("NRANDOM"_f, range);
      ASSERT_TRUE(r.isInteger());
      ASSERT_GE(r.i64(), 0);
      ASSERT_LE(r.i64(), top);
    }
  }
  EXPECT_EQ(call("NRANDOM"_f, -1).i64(), 0);  // nothing to divide by
}

TEST(NumberFunctions, TimeZoneFromTheRegistrysBias) {
  // The registry's value, set here: minutes to add to local time for UTC.
  HKEY key;
  // Writing under this key needs elevated rights. The assertion ends the test before anything has
  // been changed.
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation",
                    0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key),
      ERROR_SUCCESS);
  DWORD saved = 0, size = sizeof saved, type = 0;
  // Remembers whether the value existed, so the end either restores it or leaves it deleted.
  const bool had = RegQueryValueExA(key, "Bias", nullptr, &type, reinterpret_cast<BYTE*>(&saved),
                                    &size) == ERROR_SUCCESS;
  // The hours are minus the bias over 60, rounded: 300 gives -5, and -330 gives 5.5, which becomes
  // 6.
  struct Case {
    LONG bias;
    std::int64_t hours;
  } cases[] = {{0, 0}, {-120, 2}, {300, -5}, {-330, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bias);
    RegSetValueExA(key, "Bias", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.bias),
                   sizeof c.bias);
    // EXPECT, not ASSERT: a mismatch must not return before the saved bias is restored.
    EXPECT_EQ(call("TIMEZONE"_f).i64(), c.hours);
  }
  // No Bias at all: no hours to add.
  RegDeleteValueA(key, "Bias");
  EXPECT_EQ(call("TIMEZONE"_f).i64(), 0);
  if (had)
    RegSetValueExA(key, "Bias", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
  RegCloseKey(key);
}

std::int64_t width(const std::string& text) { return call("GETTEXTWIDTH"_f, 0, text).i64(); }

TEST(PixelPadding, FillsUntilTheTextIsWideEnough) {
  // Three dots end one unit short of the target, so a fourth is needed and the result has 2 + 4 =
  // 6 characters.
  const std::int64_t target = width("ab") + 3 * width(".") + 1;
  for (const char* fn : {"XPADR", "XPADL"}) {
    SCOPED_TRACE(fn);
    std::string padded = callByName(fn, std::vector<Item>{"ab", target, "."}).str();
    EXPECT_GE(width(padded), target);
    EXPECT_EQ(padded.size(), 2u + 4);
    EXPECT_EQ(std::string(fn) == "XPADR" ? padded.substr(0, 2) : padded.substr(4), "ab");
    EXPECT_EQ(callByName(fn, std::vector<Item>{"ab", target}).str().find_first_not_of(" ab"),
              std::string::npos);
    // A fill that adds no width leaves the text as it is.
    EXPECT_EQ(callByName(fn, std::vector<Item>{"ab", 10000, ""}).str(), "ab");
  }
}

TEST(PixelPadding, CentresTheTrimmedText) {
  const std::string text = " ab ";
  const std::int64_t extra = 6 * width("-");
  // The length counts the untrimmed text: 4 characters plus 6 dashes make 10. Only "ab" is centred
  // in it, which leaves 8 dashes to share out.
  const std::int64_t n = std::int64_t(text.size()) + extra / width("-");
  EXPECT_EQ(call("XPADC"_f, text, width(text) + extra, "-").str(),
            call("PADC"_f, "ab", n, "-").str());
  EXPECT_EQ(call("XPADC"_f, text, width(text) - 1, "-").str(), "ab");  // already wider
  EXPECT_EQ(call("XPADC"_f, 5, 0).str(), "");
  EXPECT_EQ(call("GETFREESYSTEMRESOURCES"_f).i64(), 90);
}

}  // namespace
