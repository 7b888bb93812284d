/*
 * Runs the file functions of the run time against real files: reading, writing and seeking by
 * handle, whole files in one call, existence by name or pattern, erasing, and directory listings.
 * Each test makes a TempDir, whose constructor prepares an empty directory and whose destructor
 * removes it with whatever was left inside. What was written is checked through contentsOf, which
 * reads with the standard library and so does not depend on the functions being tested. Failures
 * are expected as plain answers such as -1, 0 or false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "corvane/dates.h"
#include "corvane/runtime.h"

using namespace cz;
namespace fs = std::filesystem;

namespace {

// A fresh directory for one test, removed afterwards. The name holds the test's name and a random
// number: tests run side by side in processes of their own, whose addresses may well be equal.
struct TempDir {
  fs::path path;
  TempDir() {
    // current_test_info() is null when no test is running, so a TempDir has to be made inside a
    // test's body.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path = fs::temp_directory_path() /
           ("corvane_rtl_" + test + "_" + std::to_string(std::random_device()()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // With an error_code remove_all reports a failure without throwing, which a destructor must
    // not do. A directory that cannot be removed is simply left.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// Binary mode keeps line ends and the \x1A mark as they are on Windows. A file that cannot be
// opened reads as empty.
std::string contentsOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RtlFiles, LowLevelFilesByHandle) {
  TempDir dir;
  std::string name = dir.file("log.txt");
  Item h = call("FCREATE"_f, name);
  ASSERT_GE(h.i64(), 0);
  // The length is given because a plain literal would end at the zero byte. FWRITE must count and
  // write all 11 bytes.
  EXPECT_EQ(call("FWRITE"_f, h, std::string("hello\0world", 11)).i64(), 11);
  // The third argument caps the write: two of the six characters, which makes 13 bytes in the
  // file.
  EXPECT_EQ(call("FWRITE"_f, h, "abcdef", 2).i64(), 2);
  EXPECT_TRUE(call("FCLOSE"_f, h).log());
  EXPECT_EQ(contentsOf(name), std::string("hello\0worldab", 13));

  h = call("FOPEN"_f, name, 2);
  ASSERT_GE(h.i64(), 0);
  // Origin 2 counts from the end, so this answers the file's size and leaves the position there
  // for the next write to append.
  EXPECT_EQ(call("FSEEK"_f, h, 0, 2).i64(), 13);
  EXPECT_EQ(call("FWRITE"_f, h, "!").i64(), 1);
  EXPECT_EQ(call("FSEEK"_f, h, 6).i64(), 6);
  Item buffer = std::string(4, '.');
  EXPECT_EQ(call("FREAD"_f, h, ref(buffer), 10).i64(), 4);  // no more than the buffer holds
  EXPECT_EQ(buffer.str(), "worl");
  // Origin 1 counts from the current position. The read of four bytes from 6 ended at 10, so -2
  // leads to 8.
  EXPECT_EQ(call("FSEEK"_f, h, -2, 1).i64(), 8);
  buffer = std::string(10, '.');
  // The file is 14 bytes long after the "!", so six are left from position 8. They replace the
  // front of the buffer, and the four dots behind them stay.
  EXPECT_EQ(call("FREAD"_f, h, ref(buffer), 10).i64(), 6);
  EXPECT_EQ(buffer.str(), "rldab!....");
  EXPECT_EQ(call("FREAD"_f, h, ref(buffer), 10).i64(), 0);  // at the end
  EXPECT_TRUE(call("FCLOSE"_f, h).log());
  // A handle that is already closed gives false.
  EXPECT_FALSE(call("FCLOSE"_f, h).log());

  EXPECT_EQ(call("FOPEN"_f, dir.file("missing.txt")).i64(), -1);
  EXPECT_EQ(call("FSEEK"_f, -1, 0).i64(), -1);
  EXPECT_EQ(call("FWRITE"_f, -1, "x").i64(), 0);
}

TEST(RtlFiles, ReadOnlyHandlesDoNotWrite) {
  TempDir dir;
  std::string name = dir.file("ro.txt");
  // The temporary stream closes at the end of the statement, so the data is in the file before
  // FOPEN runs.
  std::ofstream(name) << "data";
  Item h = call("FOPEN"_f, name, 0);
  ASSERT_GE(h.i64(), 0);
  // The handle was opened with mode 0, for reading. The refused write shows as 0 bytes written.
  EXPECT_EQ(call("FWRITE"_f, h, "x").i64(), 0);
  call("FCLOSE"_f, h);
  EXPECT_EQ(contentsOf(name), "data");
}

#ifdef _WIN32
TEST(RtlFiles, SharingModesAndDevices) {
  TempDir dir;
  std::string name = dir.file("shared.txt");
  std::ofstream(name) << "x";
  // The mode is an access (0 read, 1 write, 2 both) plus a sharing part: 16 shuts out other
  // openers, 32 keeps them from writing, 64 allows them everything.
  Item exclusive = call("FOPEN"_f, name, 2 + 16);
  ASSERT_GE(exclusive.i64(), 0);
  EXPECT_EQ(call("FOPEN"_f, name, 0).i64(), -1);  // a sharing violation
  call("FCLOSE"_f, exclusive);
  Item denyWrite = call("FOPEN"_f, name, 0 + 32);
  ASSERT_GE(denyWrite.i64(), 0);
  Item reader = call("FOPEN"_f, name, 0 + 64);
  EXPECT_GE(reader.i64(), 0);
  // Refused because denyWrite is still open: this call asks to write, while the reader above asked
  // only to read. The handles must therefore stay open until after this check.
  EXPECT_EQ(call("FOPEN"_f, name, 1 + 64).i64(), -1);
  call("FCLOSE"_f, reader);
  call("FCLOSE"_f, denyWrite);
  EXPECT_TRUE(call("FILE"_f, "C:\\NUL").log());  // how drives are probed
}
#endif

TEST(RtlFiles, WholeFiles) {
  TempDir dir;
  std::string name = dir.file("Error.log");
  // The length of 17 covers the zero byte and what follows it, which must survive both writing and
  // reading.
  std::string text("report\r\nwith\0zero", 17);
  EXPECT_TRUE(call("MEMOWRIT"_f, name, text).log());
  EXPECT_EQ(contentsOf(name), text + "\x1A");  // the end-of-file mark
  // MEMOREAD takes off the mark that MEMOWRIT put at the end, so the text comes back as it was
  // given.
  EXPECT_EQ(call("MEMOREAD"_f, name).str(), text);
  EXPECT_TRUE(call("MEMOWRIT"_f, name, "short").log());  // replaces the file
  EXPECT_EQ(contentsOf(name), "short\x1A");
  // False as the third argument leaves the end mark out.
  EXPECT_TRUE(call("MEMOWRIT"_f, name, "raw", false).log());
  EXPECT_EQ(contentsOf(name), "raw");
  // A missing file reads as empty text, so the answer alone does not tell it from an empty file.
  EXPECT_EQ(call("MEMOREAD"_f, dir.file("none.txt")).str(), "");
  EXPECT_FALSE(call("MEMOWRIT"_f, dir.file("no/such/dir.txt"), "x").log());
  EXPECT_FALSE(call("MEMOWRIT"_f, name, 5).log());
}

TEST(RtlFiles, ExistenceAndErasing) {
  TempDir dir;
  std::string a = dir.file("rep1.txt");
  std::ofstream(a) << "1";
  fs::create_directory(dir.path / "sub");
  EXPECT_TRUE(call("FILE"_f, a).log());
  EXPECT_FALSE(call("FILE"_f, dir.file("rep2.txt")).log());
  EXPECT_FALSE(call("FILE"_f, dir.file("sub")).log());  // a directory is no file
  // Wildcards work in the name and in the extension, and one matching file is enough.
  EXPECT_TRUE(call("FILE"_f, dir.file("rep*.txt")).log());
  EXPECT_TRUE(call("FILE"_f, dir.file("rep?.*")).log());
  EXPECT_FALSE(call("FILE"_f, dir.file("x*.txt")).log());
  EXPECT_FALSE(call("FILE"_f, "").log());
  EXPECT_EQ(call("FERASE"_f, a).i64(), 0);
  EXPECT_FALSE(call("FILE"_f, a).log());
  // The file is already gone, so a second erase answers -1 where the first gave 0.
  EXPECT_EQ(call("FERASE"_f, a).i64(), -1);
}

TEST(RtlFiles, Directory) {
  TempDir dir;
  std::ofstream(dir.file("one.txt")) << "12345";
  // Opening the stream creates the file even though nothing is written to it.
  std::ofstream(dir.file("two.dat")) << "";
  fs::create_directory(dir.path / "folder");

  Item all = call("DIRECTORY"_f, dir.file("*.*"));
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= all.len(); ++i) names.push_back(all[i][1].str());
  // The order of a listing is not relied on, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.dat"}));  // no directories

  Item txt = call("DIRECTORY"_f, dir.file("*.txt"));
  ASSERT_EQ(txt.len(), 1u);
  Item entry = txt[1];
  ASSERT_EQ(entry.len(), 5u);
  EXPECT_EQ(entry[1].str(), "one.txt");
  EXPECT_EQ(entry[2].i64(), 5);
  EXPECT_TRUE(entry[3].isDate());
  // One day of difference is allowed, as midnight may pass between writing the file and asking for
  // today's date.
  EXPECT_LE(std::abs(entry[3].julian() - today()), 1);
  EXPECT_EQ(entry[4].len(), 8u);
  EXPECT_EQ(entry[5].sv().find('D'), std::string_view::npos);

  // "D" adds directories to the files. The loop looks for the one entry it needs, since the
  // listing holds others as well.
  Item withDirs = call("DIRECTORY"_f, dir.file("*"), "D");
  bool sawFolder = false;
  for (std::size_t i = 1; i <= withDirs.len(); ++i)
    if (withDirs[i][1].str() == "folder") {
      sawFolder = true;
      EXPECT_EQ(withDirs[i][5].str(), "D");
    }
  EXPECT_TRUE(sawFolder);

  // The folder itself, as LISDIR asks for it.
  Item self = call("DIRECTORY"_f, dir.file("folder"), "DHS");
  ASSERT_EQ(self.len(), 1u);
  EXPECT_EQ(self[1][5].str(), "D");

  EXPECT_EQ(call("DIRECTORY"_f, dir.file("nothing*")).len(), 0u);
  // A directory that does not exist gives an empty array, just like a pattern without matches.
  EXPECT_EQ(call("DIRECTORY"_f, dir.file("no/such/*")).len(), 0u);
}

}  // namespace
