// The window guard, seen from outside: this program runs its own child suite, whose first test
// fails with windows open, and the next test of the same run finds none of them.
#include "window_guard.h"

#include <gtest/gtest.h>

#include <string>

using cz::test::programWindows;

namespace {

HWND newTopLevel(HWND owner = nullptr) {
  return CreateWindowExA(0, "STATIC", "guarded", WS_POPUP, 0, 0, 50, 20, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

bool listed(HWND hwnd) {
  for (HWND h : programWindows())
    if (h == hwnd) return true;
  return false;
}

// Run only by the child process (DISABLED_ keeps them out of the ordinary run).
class WindowGuardChild : public ::testing::Test {
 protected:
  // Made before any of the suite's tests starts: no test's to destroy.
  static void SetUpTestSuite() { kept = newTopLevel(); }
  static void TearDownTestSuite() { DestroyWindow(kept); }
  static inline HWND kept = nullptr;
  static inline HWND left[3] = {};
};

TEST_F(WindowGuardChild, DISABLED_FailsWithItsWindowsOpen) {
  left[0] = newTopLevel();
  left[1] = newTopLevel(left[0]);  // owned by the first
  left[2] = newTopLevel();
  for (HWND h : left) ASSERT_TRUE(listed(h));
  FAIL() << "failing on purpose, windows open";
}

TEST_F(WindowGuardChild, DISABLED_FindsNoneOfThemLeft) {
  for (HWND h : left) EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_TRUE(listed(kept));
}

// Runs this program with the given arguments; answers its exit code and standard output.
std::pair<DWORD, std::string> runSelf(const std::string& arguments) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + std::string(path) + "\" " + arguments;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return {DWORD(-1), ""};
  }
  CloseHandle(writeEnd);
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
    output.append(buffer, got);
  CloseHandle(readEnd);
  WaitForSingleObject(pi.hProcess, 30000);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return {code, output};
}

TEST(WindowGuard, AFailedTestLeavesNoWindowsToTheNext) {
  auto [code, output] =
      runSelf("--gtest_also_run_disabled_tests --gtest_filter=WindowGuardChild.*");
  SCOPED_TRACE(output);
  EXPECT_NE(code, 0u);
  EXPECT_NE(output.find("[  FAILED  ] WindowGuardChild.DISABLED_FailsWithItsWindowsOpen"),
            std::string::npos);
  EXPECT_NE(output.find("[       OK ] WindowGuardChild.DISABLED_FindsNoneOfThemLeft"),
            std::string::npos);
}

TEST(WindowGuard, ListsThisProgramsWindowsOnly) {
  HWND mine = newTopLevel();
  EXPECT_TRUE(listed(mine));
  DestroyWindow(mine);
  EXPECT_FALSE(listed(mine));
  // Windows of the system's own instance (as the input method's are) are never the guard's.
  HWND system = CreateWindowExA(0, "STATIC", "system", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA("user32.dll"), nullptr);
  ASSERT_NE(system, nullptr);
  EXPECT_FALSE(listed(system));
  DestroyWindow(system);
}

}  // namespace
