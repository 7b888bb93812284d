// TIni and the profile natives on real INI files: the name rule, Get by the
// default's kind with the default written back, sections, deletions, long
// values and lists, names that a file cannot hold, WIN.INI, and files that
// Python's configparser writes and reads.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "call_cases.h"
#include "corvane/ini.h"
#include "corvane/runtime.h"
#include "test_files.h"

using namespace cz;
using cz::test::readFile;
using cz::test::Scratch;
using cz::test::shown;

namespace {

// An entry as Windows itself reads it; "<missing>" when it is not there.
std::string rawEntry(const std::string& file, const char* section, const char* entry) {
  // A value of more than 255 characters would come back cut. An entry that is there but empty
  // gives "", which keeps it apart from a missing one.
  char buffer[256];
  GetPrivateProfileStringA(section, entry, "<missing>", buffer, sizeof buffer, file.c_str());
  return buffer;
}

// STOD takes the digits as YYYYMMDD: 2000, 1, 1 becomes "20000101". The year therefore needs all
// four digits.
Item date(int y, int m, int d) { return call("STOD"_f, std::to_string(y * 10000 + m * 100 + d)); }

TEST(TIni, ANameWithoutADotGetsIni) {
  struct Case {
    Item name;
    const char* file;
  } cases[] = {{"settings", "settings.ini"}, {"app.cfg", "app.cfg"}, {"", ""}, {Item(), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.name));
    Item ini = TIni::New({.cIniFile = c.name});
    EXPECT_EQ(ini[TIniData::cIniFile].str(), c.file);
    // Writing defaults back is on from the start, so tests that must leave a file alone switch it
    // off themselves.
    EXPECT_TRUE(ini[TIniData::lAutoSet].log());
  }
}

TEST(TIni, GetReadsByTheKindOfTheDefault) {
  Scratch dir("ini_kinds");
  const std::string file = dir.path("kinds.ini");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // TIni reads it.
  std::ofstream(file) << "[K]\r\nN=42\r\nC=some text\r\nD=12/25/26\r\nL1=.t.\r\nL2=yes\r\n"
                         "Neg=-7\r\n";
  Item ini = TIni::New({.cIniFile = file});
  // The kind of uDefault decides how the text is converted, and uVar decides only when uDefault is
  // nil: N=42 gives the number 42 either way. A two-digit year falls in the 1900s, so 12/25/26 is
  // expected as 1926.
  struct Case {
    const char* entry;
    Item uDefault, uVar, expected;
  } cases[] = {
      {"N", 0, Item(), 42},
      {"Neg", 0, Item(), -7},
      {"C", "", Item(), "some text"},
      {"D", date(2000, 1, 1), Item(), date(1926, 12, 25)},
      {"L1", false, Item(), true},
      {"L2", true, Item(), false},  // only ".T." in any letter case is true
      {"N", Item(), 5, 42},         // the variable's kind when there is no default
      {"Missing", 5, Item(), 5},
      {"MissingText", "fallback", Item(), "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Item got = ini.send("Get"_m, "K", c.entry, c.uDefault, c.uVar);
    // The kind is checked apart from the value, so that the text "42" cannot pass for the number
    // 42.
    EXPECT_STREQ(got.valType(), c.expected.valType());
    EXPECT_TRUE(same(got, c.expected)) << shown(got);
  }
  // Defaults that were used are written back; values read are not.
  EXPECT_EQ(rawEntry(file, "K", "Missing"), "5");
  EXPECT_EQ(rawEntry(file, "K", "MissingText"), "fallback");
  EXPECT_EQ(rawEntry(file, "K", "C"), "some text");
}

TEST(TIni, AutoSetOffWritesNothing) {
  Scratch dir("ini_autoset");
  const std::string file = dir.path("a.ini");
  Item ini = TIni::New({.cIniFile = file});
  ini[TIniData::lAutoSet] = false;
  EXPECT_EQ(ini.send("Get"_m, "S", "E", 9).i64(), 9);
  // With lAutoSet off the default is still returned, but the file is not even created.
  EXPECT_FALSE(std::filesystem::exists(file));
  // The flag counts at the time of each Get: the same object and the same call now create the file
  // with E=9.
  ini[TIniData::lAutoSet] = true;
  EXPECT_EQ(ini.send("Get"_m, "S", "E", 9).i64(), 9);
  EXPECT_EQ(rawEntry(file, "S", "E"), "9");
}

TEST(TIni, SetWritesEachKindAsText) {
  Scratch dir("ini_set");
  const std::string file = dir.path("set.ini");
  Item ini = TIni::New({.cIniFile = file});
  // A nil is written as an entry with an empty value. It does not delete the entry, or rawEntry
  // would answer "<missing>".
  struct Case {
    const char* entry;
    Item value;
    const char* text;
  } cases[] = {{"N", 12, "12"},
               {"F", call("VAL"_f, "2.5"), "2.5"},
               {"C", "abc", "abc"},
               {"L", true, ".T."},
               {"Nil", Item(), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Set answers nil whether or not it wrote, so the result has to be read from the file.
    EXPECT_TRUE(ini.send("Set"_m, "S", c.entry, c.value).isNil());
    EXPECT_EQ(rawEntry(file, "S", c.entry), c.text);
  }
  // Read back by kind, the same values.
  EXPECT_EQ(ini.send("Get"_m, "S", "N", 0).i64(), 12);
  EXPECT_TRUE(ini.send("Get"_m, "S", "L", false).log());
}

TEST(TIni, SectionsInFileOrderAndDeletions) {
  Scratch dir("ini_sections");
  const std::string file = dir.path("s.ini");
  Item ini = TIni::New({.cIniFile = file});
  EXPECT_EQ(ini.send("Sections"_m).len(), 0u);  // a missing file
  // B stands before A, so a sorted list would fail the checks below.
  std::ofstream(file) << "[B]\r\nx=1\r\ny=2\r\n[A]\r\nz=3\r\n";
  Item sections = ini.send("Sections"_m);
  ASSERT_EQ(sections.len(), 2u);
  // Items of an array count from 1.
  EXPECT_EQ(sections[1].str(), "B");
  EXPECT_EQ(sections[2].str(), "A");

  EXPECT_TRUE(ini.send("DelEntry"_m, "B", "x").log());
  EXPECT_EQ(rawEntry(file, "B", "x"), "<missing>");
  EXPECT_EQ(rawEntry(file, "B", "y"), "2");
  // The section still holds y at this point, so this also shows that a section goes together with
  // its remaining entries.
  EXPECT_TRUE(ini.send("DelSection"_m, "B").log());
  sections = ini.send("Sections"_m);
  ASSERT_EQ(sections.len(), 1u);
  EXPECT_EQ(sections[1].str(), "A");
}

TEST(TIni, LongValuesAndListsComeBackWhole) {
  Scratch dir("ini_long");
  const std::string file = dir.path("long.ini");
  const std::string value(5000, 'v');
  std::string content = "[Long]\r\nValue=" + value + "\r\n";
  // Adding 1000 gives every name four digits and so the same length: "Section1000" is 11
  // characters, 12 with its zero, and 700 of them take 8,400 bytes.
  for (int i = 0; i < 700; ++i) content += "[Section" + std::to_string(1000 + i) + "]\r\nk=1\r\n";
  std::ofstream(file) << content;
  Item ini = TIni::New({.cIniFile = file});
  EXPECT_EQ(ini.send("Get"_m, "Long", "Value", "").str(), value);
  Item sections = ini.send("Sections"_m);  // about 8,400 bytes of names
  ASSERT_EQ(sections.len(), 701u);
  // "Long" is the first of the 701 sections, so the last one has i = 699 and is named Section1699.
  EXPECT_EQ(sections[701].str(), "Section1699");
  // A non-text entry lists the section's entry names, zero-separated.
  std::ofstream(file) << "[E]\r\na=1\r\nb=2\r\n";
  // The length 4 is given because the text holds zeros: without it the string would end after "a".
  // The zero after the last name belongs to the result.
  EXPECT_EQ(call("GETPVPROFSTRING"_f, "E", Item(), "", file).str(), std::string("a\0b\0", 4));
}

TEST(TIni, NamesAFileCannotHoldAreNotWritten) {
  Scratch dir("ini_names");
  const std::string file = dir.path("n.ini");
  std::ofstream(file) << "[S]\r\nkept=1\r\n";
  const std::string before = readFile(file);
  // Each of these would be read back as something else. "a=b" would become entry a with the value
  // "b=1", a "]" would end the section name early, and a line break would start a new line, in the
  // last case a whole new section.
  struct Case {
    const char* section;
    const char* entry;
    const char* value;
  } cases[] = {{"S", "a=b", "1"},
               {"S]x", "e", "1"},
               {"S\r\nT", "e", "1"},
               {"S", "e\nf", "1"},
               {"S", "e", "1\r\n[Injected]\r\nk=2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "|" + c.entry + "|" + c.value);
    EXPECT_FALSE(call("WRITEPPROSTRING"_f, c.section, c.entry, c.value, file).log());
  }
  // The whole file is compared, so a partial write would show as well as a complete one.
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(TIni::New({.cIniFile = file}).send("Sections"_m).len(), 1u);
}

TEST(TIni, AFileNameTooLongForWindowsReadsDefaultsAndWritesNothing) {
  Item ini = TIni::New({.cIniFile = std::string(70000, 'x') + ".ini"});
  // Off, so that the Get calls below test reading alone and do not try to write their defaults.
  ini[TIniData::lAutoSet] = false;
  EXPECT_EQ(ini.send("Get"_m, "S", "E", 4).i64(), 4);
  EXPECT_EQ(ini.send("Get"_m, "S", "E", "d").str(), "d");
  EXPECT_EQ(ini.send("Sections"_m).len(), 0u);
  // The name is taken back from the object, so the native gets the same overlong name that the
  // methods use.
  EXPECT_FALSE(call("WRITEPPROSTRING"_f, "S", "E", "v", ini[TIniData::cIniFile]).log());
  EXPECT_FALSE(ini.send("DelSection"_m, "S").log());
}

TEST(TIni, WithoutANameItIsWinIni) {
  Item ini = TIni::New();
  // WIN.INI is shared by all programs of the user, so the test keeps to a section of its own and
  // deletes it at the end.
  ini.send("Set"_m, "CorvaneIniTest", "Entry", "from the test");
  char buffer[64];
  // The profile calls without a file name read WIN.INI, which shows where Set has written.
  GetProfileStringA("CorvaneIniTest", "Entry", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "from the test");
  EXPECT_EQ(ini.send("Get"_m, "CorvaneIniTest", "Entry", "").str(), "from the test");
  // The entry is missing, so the default 3 is returned and written back. GetProfileIntA then finds
  // 3 and not its own default 0.
  EXPECT_EQ(ini.send("Get"_m, "CorvaneIniTest", "Number", 3).i64(), 3);
  EXPECT_EQ(GetProfileIntA("CorvaneIniTest", "Number", 0), 3);
  EXPECT_TRUE(ini.send("DelSection"_m, "CorvaneIniTest").log());
  GetProfileStringA("CorvaneIniTest", "Entry", "<gone>", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "<gone>");
}

// The other side of ini_cross_check.py: the file it wrote is read here, and
// the file written here is read there.
TEST(TIni, FilesOfAnotherWriterAndReader) {
  // Both files are looked for in the working directory, so the two sides must run in the same one,
  // and the Python file must be there first.
  const std::string python = (std::filesystem::current_path() / "python_written.ini").string();
  ASSERT_TRUE(std::filesystem::exists(python));
  Item theirs = TIni::New({.cIniFile = python});
  // Reading must not change the other writer's file, even if an entry were missing from it.
  theirs[TIniData::lAutoSet] = false;
  EXPECT_EQ(theirs.send("Get"_m, "Window", "Top", 0).i64(), 120);
  // Only the first "=" of the line separates name and value; the one in the title is part of the
  // value.
  EXPECT_EQ(theirs.send("Get"_m, "Window", "Title", "").str(), "Sales = 2026");
  EXPECT_TRUE(theirs.send("Get"_m, "Window", "Shown", false).log());
  EXPECT_EQ(theirs.send("Get"_m, "Recent", "File1", "").str(), "C:\\data\\one.dbf");
  EXPECT_EQ(theirs.send("Get"_m, "Recent", "Count", 0).i64(), -3);
  Item sections = theirs.send("Sections"_m);
  ASSERT_EQ(sections.len(), 2u);
  EXPECT_EQ(sections[2].str(), "Recent");

  const std::string mine = (std::filesystem::current_path() / "tini_written.ini").string();
  // A file left by an earlier run would satisfy the check at the end without anything being
  // written now. The new file is not removed, because the other side still has to read it.
  std::filesystem::remove(mine);
  Item ini = TIni::New({.cIniFile = mine});
  ini.send("Set"_m, "Main", "Left", 42);
  ini.send("Set"_m, "Main", "Name", "Corvane");
  ini.send("Set"_m, "Main", "Since", date(2026, 12, 25));
  ini.send("Set"_m, "Main", "Ready", true);
  ini.send("Set"_m, "Main", "Ratio", call("VAL"_f, "1.5"));  // one decimal, as typed
  ini.send("Set"_m, "Empty", "Nothing", "");
  EXPECT_TRUE(std::filesystem::exists(mine));
}

}  // namespace
