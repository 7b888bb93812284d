// Line readers over the run time's file handles.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "corvane/runtime.h"

using namespace cz;

namespace {

// Reads small files through the run time's own handles and checks the text and, in places, the
// position left behind. TextFile writes in binary mode, so CR and LF stay as given, and removes
// the file at the end of its scope. A Handle is declared after its TextFile and so is closed
// before the removal.
class TextFile {
 public:
  TextFile(const char* name, const std::string& bytes) : name_(name) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  ~TextFile() { std::remove(name_); }
  const char* name() const { return name_; }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
};

struct Handle {
  explicit Handle(const char* name) : h(call("FOPEN"_f, name, 0)) {}
  ~Handle() { call("FCLOSE"_f, h); }
  // Seeking 0 bytes from the current position moves nothing and answers where the handle stands.
  std::int64_t position() const { return call("FSEEK"_f, h, 0, 1).i64(); }
  Item h;
};

TEST(LineReaders, ReadLineKeepsTheLineEndAndLeavesThePositionAfterIt) {
  TextFile file("lines_crlf.txt", "first\r\nsecond\r\n\r\nlast");
  Handle in(file.name());
  ASSERT_GE(in.h.i64(), 0);
  struct Step {
    std::string line;
    bool read;
    std::int64_t position;
  } steps[] = {
      {"first\r\n", true, 7}, {"second\r\n", true, 15}, {"\r\n", true, 17},
      {"last", true, 21},     {"", false, 21},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    // The last step shows that a read at the end of the file also empties the variable.
    Item line = "unchanged";
    EXPECT_EQ(call("FREADLINE"_f, in.h, ref(line)).log(), s.read);
    EXPECT_EQ(line.str(), s.line);
    EXPECT_EQ(in.position(), s.position);
  }
}

TEST(LineReaders, ReadLineReadsAtMostNMaxBytes) {
  TextFile file("lines_max.txt", "abcdef\r\ngh");
  Handle in(file.name());
  Item line;
  EXPECT_TRUE(call("FREADLINE"_f, in.h, ref(line), 3).log());
  EXPECT_EQ(line.str(), "abc");
  EXPECT_TRUE(call("FREADLINE"_f, in.h, ref(line), 65536 + 10).log());  // 16 bits: 10
  EXPECT_EQ(line.str(), "def\r\n");
  EXPECT_EQ(in.position(), 8);
}

TEST(LineReaders, ReadLnStopsAtCrAndSkipsTheByteAfterIt) {
  TextFile file("lines_cr.txt", "first\r\nsecond\r\n\r\nlast");
  Handle in(file.name());
  for (const char* expected : {"first", "second", "", "last", ""}) {
    SCOPED_TRACE(expected);
    // Every answer ends in a zero byte, even the one at the end of the file.
    EXPECT_EQ(call("FREADLN"_f, in.h).str(), std::string(expected) + '\0');
  }
}

TEST(LineReaders, LongLinesAreCutAtTheReadersLimits) {
  TextFile file("lines_long.txt", std::string(1000, 'x') + "\r\nend");
  Handle in(file.name());
  // No CR was reached within 499 bytes, so nothing is skipped; the extra 1 is the zero byte.
  EXPECT_EQ(call("FREADLN"_f, in.h).len(), 499u + 1);
  EXPECT_EQ(in.position(), 499);
  EXPECT_EQ(call("FLINECOUNT"_f, file.name()).i64(), 5);  // 299, 299, 299, 103, "end"
}

TEST(LineReaders, LineCount) {
  struct Case {
    std::string bytes;
    std::int64_t lines;
  } cases[] = {
      {"", 0},        {"one", 1}, {"one\r\n", 1}, {"one\r\ntwo", 2}, {"one\r\ntwo\r\n\r\n", 3},
      {"a\rb\rc", 2},  // the byte after each CR is skipped
  };
  // In "a\rb\rc" the b is skipped, the next CR ends an empty second line, and c is skipped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TextFile file("lines_count.txt", c.bytes);
    EXPECT_EQ(call("FLINECOUNT"_f, file.name()).i64(), c.lines);
  }
  EXPECT_EQ(call("FLINECOUNT"_f, "no_such_file.txt").i64(), 0);
}

}  // namespace
