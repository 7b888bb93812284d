// Starting programs: WINEXEC and RUNANDWAIT with the tests' own child
// program and cmd, ISINSTANCERUNNING across two processes, SLEEPMS.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;

namespace {

// Starts real child processes and judges them by exit code, by the marker files they leave and by
// a name shared between processes. A marker is deleted before the start, so finding it later
// proves that this run's child wrote it. The child program is named without a path, so it must be
// where Windows looks for programs.
bool exists(const std::string& file) {
  return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Programs, RunAndWaitAnswersTheExitCode) {
  const std::string mark = "sys_child_waited.txt";
  DeleteFileA(mark.c_str());
  // The last argument is the exit code the child is to return. Finding the marker at once shows
  // the call waited for the child to end.
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "sys_child.exe mark " + mark + " 7"), 7));
  EXPECT_TRUE(exists(mark));
  DeleteFileA(mark.c_str());
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "cmd /c exit 3", SW_HIDE), 3));
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "corvane_no_such_program.exe"), -1));
}

TEST(Programs, RunAndWaitDispatchesWhileItWaits) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  cz::test::MessageRecorder recorder(window);
  constexpr UINT ping = WM_APP + 17;
  // Posted before the wait and not pumped by the test, so the recorder can count it only if
  // RUNANDWAIT dispatches messages itself.
  PostMessageA(window, ping, 1, 2);
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "sys_child.exe mark sys_child_ping.txt 0"), 0));
  EXPECT_EQ(recorder.count(ping), 1);
  DeleteFileA("sys_child_ping.txt");
}

TEST(Programs, WinExecStartsWithoutWaiting) {
  const std::string mark = "sys_child_started.txt";
  DeleteFileA(mark.c_str());
  // WinExec's convention: a result above 31 means the program started, and anything up to 31 is an
  // error.
  EXPECT_GT(call("WINEXEC"_f, "sys_child.exe mark " + mark + " 0").i64(), 31);
  EXPECT_TRUE(cz::test::pumpUntil([&] { return exists(mark); }, 20000));
  Sleep(200);  // let the child close the file
  DeleteFileA(mark.c_str());
  EXPECT_LE(call("WINEXEC"_f, "corvane_no_such_program.exe", SW_HIDE).i64(), 31);
}

TEST(Programs, InstanceRunningAcrossProcesses) {
  // The first call finds no such name and leaves it taken, so the second answers true even within
  // the same process. The child then exits with 1 for this name and 0 for one nobody holds.
  EXPECT_FALSE(call("ISINSTANCERUNNING"_f, "CorvaneSysTestInstance").log());
  EXPECT_TRUE(call("ISINSTANCERUNNING"_f, "CorvaneSysTestInstance").log());
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "sys_child.exe mutex CorvaneSysTestInstance"), 1));
  EXPECT_TRUE(same(call("RUNANDWAIT"_f, "sys_child.exe mutex CorvaneSysTestOther"), 0));
}

TEST(Programs, SleepWaits) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  EXPECT_TRUE(call("SLEEPMS"_f, 80).isNil());
  QueryPerformanceCounter(&end);
  // Accepts 60 ms for the 80 asked, as timer steps can end a sleep a little early.
  EXPECT_GE(double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart), 0.06);
}

}  // namespace
