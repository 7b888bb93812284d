// LOGFILE's lines read back byte for byte (the date and time checked for
// their form), and LOGSTACK's "stack.txt" from nested calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "test_files.h"

using namespace cz;
using cz::test::readFile;

namespace {

// The lines of a log, each without its "date time: " prefix, whose form is
// checked: DTOC(DATE()), a blank, hh:mm:ss, ": ".  Every line ends in CR LF.
std::vector<std::string> logBodies(const std::string& log) {
  std::string date = call("DTOC"_f, call("DATE"_f)).str();
  std::vector<std::string> bodies;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "unterminated line";
    if (end == std::string::npos) break;
    std::string line = log.substr(at, end - at);
    at = end + 2;
    std::size_t prefix = date.size() + 11;  // " hh:mm:ss: "
    EXPECT_GE(line.size(), prefix) << line;
    if (line.size() < prefix) continue;
    EXPECT_EQ(line.substr(0, date.size()), date) << line;
    std::string time = line.substr(date.size(), 11);
    for (std::size_t i : {1, 2, 4, 5, 7, 8}) EXPECT_TRUE(isdigit(time[i])) << line;
    EXPECT_EQ(time[0], ' ');
    EXPECT_EQ(time[3], ':');
    EXPECT_EQ(time[6], ':');
    EXPECT_EQ(time.substr(9), ": ");
    bodies.push_back(line.substr(prefix));
  }
  return bodies;
}

std::string text(const Item& v) { return call("CVALTOCHAR"_f, v).str(); }

TEST(LogFile, AppendsOneLinePerCall) {
  const std::string log = "sys_logfile.txt";
  DeleteFileA(log.c_str());
  Item today = call("DATE"_f);
  EXPECT_TRUE(call("LOGFILE"_f, log, Item::array({"abc", 12, true, today})).isNil());
  call("LOGFILE"_f, log, Item::array());
  call("LOGFILE"_f, log, Item::array({std::string("caf\xE9 \x01", 6)}));
  std::vector<std::string> expected = {
      "abc\t" + text(12) + "\t" + text(true) + "\t" + text(today) + "\t",
      "",
      std::string("caf\xE9 \x01\t", 7),
  };
  EXPECT_EQ(logBodies(readFile(log)), expected);
  // The empty array's line ends in ": " CR LF.
  std::string whole = readFile(log);
  EXPECT_NE(whole.find(": \r\n"), std::string::npos);
  DeleteFileA(log.c_str());
}

TEST(LogFile, AFileThatCannotBeOpenedIsSkipped) {
  // Held open by the test without sharing: LOGFILE's open fails.
  const std::string log = "sys_locked_log.txt";
  std::ofstream(log, std::ios::binary) << "before\r\n";
  HANDLE held = CreateFileA(log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(call("LOGFILE"_f, log, Item::array({"lost"})).isNil());
  CloseHandle(held);
  EXPECT_EQ(readFile(log), "before\r\n");
  DeleteFileA(log.c_str());

  CreateDirectoryA("sys_log_dir", nullptr);
  EXPECT_TRUE(call("LOGFILE"_f, "sys_log_dir", Item::array({"lost"})).isNil());
  EXPECT_EQ(GetFileAttributesA("sys_log_dir"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  RemoveDirectoryA("sys_log_dir");
}

}  // namespace

// Two levels of calls above LOGSTACK.
CZ_FUNCTION(SYST_LOGINNER) { return call("LOGSTACK"_f); }
CZ_FUNCTION(SYST_LOGOUTER) { return call("SYST_LOGINNER"_f, "deep", 7); }

namespace {

TEST(LogStack, WritesEveryLevelWithItsParameters) {
  DeleteFileA("stack.txt");
  EXPECT_TRUE(call("SYST_LOGOUTER"_f, "top").isNil());
  std::vector<std::string> expected = {
      "\t",
      "LogStack() called\t",
      "=================\t",
      "SYST_LOGINNER\tdeep\t" + text(7) + "\t",
      "SYST_LOGOUTER\ttop\t",
  };
  EXPECT_EQ(logBodies(readFile("stack.txt")), expected);
  DeleteFileA("stack.txt");
}

}  // namespace
