// Files and drives: file-name parts, new and temporary names, file facts,
// directories, the tree search, drives and the declared KERNEL32 file calls,
// on real files in a scratch directory.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "test_files.h"

using namespace cz;
namespace fs = std::filesystem;
using cz::test::Scratch;

namespace {

// Calls run-time functions by name and checks their answers against fixed tables, against what
// Windows itself reports, or against files in a scratch directory. A test that needs files makes
// its own Scratch under a separate name and writes the files before the calls that look at them.
// Answers come back as Items, read through str, i64, log or julian or compared with same; array
// Items are indexed from 1. The drive and free-space tests read the real machine and need a drive
// C:.
TEST(FileNames, PartsOfAName) {
  struct Case {
    const char* function;
    const char* file;
    const char* expected;
  } cases[] = {
      {"CFILEDISC", "c:\\dir\\file.txt", "C:"},
      {"CFILEDISC", "file.txt", ""},
      {"CFILEDISC", "c", ""},
      {"CFILEPATH", "c:\\dir\\file.txt", "C:\\DIR\\"},
      {"CFILEPATH", "c:file.txt", "C:\\"},
      {"CFILEPATH", "file.txt", ""},
      {"CFILEPATH", "\\\\srv\\share\\a.b", "\\\\SRV\\SHARE\\"},
      {"CFILENOPATH", "c:\\dir\\file.txt", "FILE.TXT"},
      {"CFILENOPATH", "c:\\dir\\", "\\DIR\\"},
      {"CFILENOPATH", "c:file.txt", "FILE.TXT"},
      {"CFILENOPATH", "dir\\", "DIR\\"},
      {"CFILENOPATH", "file.txt", "FILE.TXT"},
      {"CFILENAME", "d:\\x\\y\\name.prg", "NAME.PRG"},
      {"CFILEMASK", "c:\\dir\\*.prg", "*.PRG"},
      {"CFILEMASK", "c:\\dir\\a?.txt", "A?.TXT"},
      {"CFILEMASK", "c:\\dir\\a.txt", ""},
      {"CFILENOEXT", "c:\\dir\\a.b.c", "A"},
      {"CFILENOEXT", "c:\\dir\\name", "NAME"},
      {"CFILENOEXT", "  name.txt  ", "NAME"},
      {"CFILEEXT", "c:\\dir\\a.b.c", "C"},
      {"CFILEEXT", "c:\\dir\\name.", ""},
      {"CFILEEXT", "name", ""},
      {"CFILEEXT", "c:\\dir.x\\name", ""},
      {"CFILEEXT", "file.txt  ", "TXT"},
      {"CFILESUBDIR", "c:\\dir\\sub\\", "C:\\DIR\\"},
      {"CFILESUBDIR", "c:\\dir\\sub", "C:\\DIR\\"},
      {"CFILESUBDIR", "c:\\dir", "C:\\"},
  };
  // Expected parts are in upper case although the names go in in lower case. CFILEEXT takes what
  // follows the last dot of the last component: a.b.c gives C, while the dot in c:\dir.x\name
  // belongs to the directory and gives nothing. CFILENOEXT cuts at the first dot instead, so a.b.c
  // gives A and not A.B.
  for (const Case& c : cases)
    EXPECT_EQ(callByName(c.function, std::vector<Item>{c.file}).str(), c.expected)
        << c.function << "(" << c.file << ")";
}

TEST(FileNames, NewFileNamesCountOnPastAThousand) {
  Scratch s("sys_newnames");
  std::string root = s.path("rep");
  EXPECT_EQ(call("CNEWFILENAME"_f, root, "txt").str(), root + "1.txt");
  s.write("rep1.txt");
  s.write("rep2.txt");
  EXPECT_EQ(call("CNEWFILENAME"_f, root, "txt").str(), root + "3.txt");
  // Numbers are filled without a gap, so the next free one is always one past the highest. With 1
  // to 9 taken the answer needs a second digit.
  for (int i = 3; i <= 9; ++i) s.write("rep" + std::to_string(i) + ".txt");
  EXPECT_EQ(call("CNEWFILENAME"_f, root, "txt").str(), root + "10.txt");
  for (int i = 10; i <= 999; ++i) s.write("rep" + std::to_string(i) + ".txt");
  // With 1 to 999 taken, a search limited to three digits would find no free name here.
  std::string thousand = call("CNEWFILENAME"_f, root, "txt").str();
  EXPECT_EQ(thousand, root + "1000.txt");
  s.write("rep1000.txt");
  EXPECT_EQ(call("CNEWFILENAME"_f, root, "txt").str(), root + "1001.txt");
}

TEST(FileNames, TemporaryNamesAreNewEachTime) {
  Scratch s("sys_tempnames");
  std::string dir = s.path() + "\\";
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(call("CTEMPFILE"_f, dir, "emf").str());
  for (const std::string& name : names) {
    // There must be at least one digit between the directory and the four characters of ".emf".
    // The assertion also keeps the subtractions below from wrapping around on a short name.
    ASSERT_GT(name.size(), dir.size() + 4) << name;
    EXPECT_EQ(name.substr(0, dir.size()), dir);
    EXPECT_EQ(name.substr(name.size() - 4), ".emf");
    std::string digits = name.substr(dir.size(), name.size() - dir.size() - 4);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    EXPECT_FALSE(fs::exists(name));  // only named, not made
  }
  // No file was made under these names, so the difference cannot come from finding an earlier name
  // on the disk.
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);

  // The extension may also bring its own dot.
  std::string dotted = call("CTEMPFILE"_f, dir, ".tmp").str();
  EXPECT_EQ(dotted.substr(dotted.size() - 4), ".tmp");
  std::string bare = call("CTEMPFILE"_f).str();
  // Without arguments there is no directory and no extension, so the dot comes last and only
  // digits stand before it.
  EXPECT_EQ(bare.back(), '.');
  EXPECT_EQ(bare.substr(0, bare.size() - 1).find_first_not_of("0123456789"), std::string::npos);
}

TEST(FileFacts, SizeDateAndTime) {
  Scratch s("sys_facts");
  s.write("data.bin", 1234);
  std::string file = s.path("data.bin");
  EXPECT_TRUE(same(call("FSIZE"_f, file), 1234));
  // The path matches a single file, so its entry is number 1. Elements 3 and 4 hold the date and
  // time that FDATE and FTIME must agree with.
  Item entry = call("DIRECTORY"_f, file)[1];
  EXPECT_TRUE(same(call("FDATE"_f, file), entry[3]));
  // The file has just been written, so its date is today's.
  EXPECT_EQ(call("FDATE"_f, file).julian(), call("DATE"_f).julian());
  std::string time = call("FTIME"_f, file).str();
  EXPECT_EQ(time, entry[4].str());
  // The length of hh:mm:ss is asserted first because positions 2 and 5 are read next.
  ASSERT_EQ(time.size(), 8u);
  EXPECT_TRUE(time[2] == ':' && time[5] == ':') << time;

  // No entry: a missing file, or a directory, which DIRECTORY lists only on request.
  for (const std::string& none : {s.path("missing.bin"), s.path()}) {
    SCOPED_TRACE(none);
    EXPECT_TRUE(same(call("FSIZE"_f, none), 0));
    // The answer is still of date type, an empty date with day number 0, and not nil.
    EXPECT_TRUE(call("FDATE"_f, none).isDate());
    EXPECT_EQ(call("FDATE"_f, none).julian(), 0);
    EXPECT_EQ(call("FTIME"_f, none).str(), "");
  }
}

TEST(FileFacts, IsDirectory) {
  Scratch s("sys_lisdir");
  s.write("file.txt");
  // Writing the inner file also makes the directory "sub", which a case below relies on.
  s.write("sub\\inner.txt");
  struct Case {
    std::string path;
    bool isDir;
  } cases[] = {
      {s.path(), true},      {s.path() + "\\", true},     {s.path() + "/", true},
      {s.path("sub"), true}, {s.path("file.txt"), false}, {s.path("missing"), false},
      {s.path("*"), false},  // more than one entry
  };
  for (const Case& c : cases) EXPECT_EQ(call("LISDIR"_f, c.path).log(), c.isDir) << c.path;
}

TEST(FileFacts, FindFileSearchesFiveLevelsDown) {
  Scratch s("sys_afind");
  // The root counts as the first level: a\b\c\d\x.txt lies on the fifth and is found, while the
  // copy in e lies on the sixth and is not. The file written as X.TXT must match too and is
  // expected back as x.txt. The last two names must not match.
  for (const char* f : {"x.txt", "a\\X.TXT", "a\\b\\x.txt", "a\\b\\c\\d\\x.txt",
                        "a\\b\\c\\d\\e\\x.txt", "other\\y.txt", "x.txt.bak"})
    s.write(f);
  std::string root = s.path();
  Item found = call("AFINDFILE"_f, "x.txt", root);
  ASSERT_TRUE(found.isArray());
  std::vector<std::string> paths;
  for (std::size_t i = 1; i <= found.len(); ++i) paths.push_back(found[i].str());
  // Sorting makes the comparison independent of the order of the search; the expected list is
  // therefore written in sorted order.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> expected = {root + "\\a\\b\\c\\d\\x.txt", root + "\\a\\b\\x.txt",
                                       root + "\\a\\x.txt", root + "\\x.txt"};
  EXPECT_EQ(paths, expected);

  // Into a given array, which comes back.
  Item given = Item::array({"kept"});
  Item answer = call("AFINDFILE"_f, "y.txt", root, given);
  EXPECT_TRUE(answer.sameAs(given));
  // The element already there stays first and the file found is added behind it. The length is
  // asserted before element 2 is read.
  ASSERT_EQ(given.len(), 2u);
  EXPECT_EQ(given[2].str(), root + "\\other\\y.txt");
}

TEST(Drives, DiskettesAndTheRest) {
  // Bit 0 stands for A:, so a letter d is tested below at bit d - 'A', for example bit 2 for C:.
  DWORD mask = GetLogicalDrives();
  // Joins the drive letters into one string and checks on the way that each entry is a letter and
  // a colon.
  auto letters = [](const Item& drives) {
    std::string s;
    for (std::size_t i = 1; i <= drives.len(); ++i) {
      EXPECT_EQ(drives[i].len(), 2u);
      EXPECT_EQ(drives[i].sv()[1], ':');
      s += drives[i].sv()[0];
    }
    return s;
  };
  std::string diskettes = letters(call("ADRIVES"_f, 1));
  std::string others = letters(call("ADRIVES"_f, 2));
  // An empty list passes as well, so a machine without diskette drives is fine.
  EXPECT_EQ(diskettes.find_first_not_of("AB"), std::string::npos) << diskettes;
  EXPECT_NE(others.find('C'), std::string::npos) << others;
  for (char d : others) {
    EXPECT_GE(d, 'C');
    EXPECT_TRUE(mask & (1u << (d - 'A'))) << d;
  }
  // Without an argument both groups come back, the diskettes first.
  EXPECT_EQ(letters(call("ADRIVES"_f)), diskettes + others);
}

TEST(DeclaredFileCalls, FreeSpaceMoveAndRemove) {
  ULARGE_INTEGER user, total, free;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &user, &total, &free));
  Item a = 0, b = 0, c = 0;
  // The counts come back through the references in the order of the Win32 call: bytes available to
  // the caller, total bytes, all free bytes.
  EXPECT_TRUE(call("GETDISKFREESPACEEX"_f, "C:\\", ref(a), ref(b), ref(c)).log());
  // Whole 64-bit counts; the free ones may move a little meanwhile.
  EXPECT_EQ(b.i64(), std::int64_t(total.QuadPart));
  // Other programs may write between the two calls, so a difference of up to 64 MB is accepted.
  EXPECT_NEAR(double(a.i64()), double(user.QuadPart), 64.0 * 1024 * 1024);
  EXPECT_NEAR(double(c.i64()), double(free.QuadPart), 64.0 * 1024 * 1024);
  Item none = 0;
  EXPECT_FALSE(
      call("GETDISKFREESPACEEX"_f, "Q:\\nowhere\\", ref(none), ref(none), ref(none)).log());

  Scratch s("sys_movefile");
  s.write("from.txt", 7);
  // MOVEFILE answers the number 1 or 0, unlike REMOVEDIR below, whose answer is read as a logical.
  EXPECT_TRUE(same(call("MOVEFILE"_f, s.path("from.txt"), s.path("to.txt")), 1));
  EXPECT_FALSE(fs::exists(s.path("from.txt")));
  EXPECT_EQ(fs::file_size(s.path("to.txt")), 7u);
  // The first move took the source away, so the same source now fails.
  EXPECT_TRUE(same(call("MOVEFILE"_f, s.path("from.txt"), s.path("again.txt")), 0));

  fs::create_directory(s.path("empty"));
  EXPECT_TRUE(call("REMOVEDIR"_f, s.path("empty")).log());
  EXPECT_FALSE(fs::exists(s.path("empty")));
  EXPECT_FALSE(call("REMOVEDIR"_f, s.path("empty")).log());
}

}  // namespace
