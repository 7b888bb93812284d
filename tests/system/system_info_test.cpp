// Windows and the display: version names, the system font, screen facts,
// the top-level windows' titles, the task-manager switch, the processor
// clock, drives and directories.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "function/system_info.h"
#include "gui_test.h"
#include "winapi/system.h"

using namespace cz;

namespace {

// Compares what the system natives report with direct Win32 calls made in the same test, so many
// of the expected values come from the machine the test runs on. Fixed tables are used where a
// result depends on its arguments alone, as for version names and nominal clocks. TaskWindows puts
// top-level windows into a known Z order before the task list is read. Tests that change the
// current directory or the task-manager policy put things back with statements at their end. Paths
// are compared through lower, since Windows ignores case in them.
std::string lower(std::string s) {
  for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(WindowsVersion, NamesOfVersions) {
  // The platform counts as much as the numbers: 4.0 is "NT" on platform 2, "95" on platform 1 and
  // has no name on platform 0. Versions 6.2, 6.3 and 10.0 are expected to give an empty name, not
  // the nearest known one.
  struct Case {
    int major, minor, platform;
    const char* name;
  } cases[] = {
      {6, 1, 2, "7"},   {6, 0, 2, "Vista"}, {5, 2, 2, "Server 2003"},
      {5, 1, 2, "XP"},  {5, 0, 2, "2000"},  {4, 0, 2, "NT"},
      {3, 51, 2, "NT"}, {6, 2, 2, ""},      {6, 3, 2, ""},
      {10, 0, 2, ""},   {5, 3, 2, ""},      {4, 90, 1, "ME"},
      {4, 10, 1, "98"}, {4, 0, 1, "95"},    {4, 3, 1, ""},
      {3, 10, 1, ""},   {4, 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windowsVersionName(c.major, c.minor, c.platform), c.name)
        << c.major << "." << c.minor << " platform " << c.platform;
}

TEST(WindowsVersion, TheRunningWindows) {
  OSVERSIONINFOA v{};
  // GetVersionExA tells from this field which structure it was given, and fails when it is not
  // set.
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExA(&v));
  std::string name =
      windowsVersionName(int(v.dwMajorVersion), int(v.dwMinorVersion), int(v.dwPlatformId));
  EXPECT_EQ(call("CWINVERSION"_f).str(), name);
  EXPECT_EQ(name, "7");  // what Wine reports by default
  EXPECT_TRUE(call("ISWIN7"_f).log());
  for (const char* other : {"ISWINVISTA", "ISWINXP", "ISWIN2000"})
    EXPECT_FALSE(callByName(other, {}).log()) << other;
  EXPECT_EQ(call("GETSYSFONT"_f).str(), "Ms Sans Serif");
}

TEST(Display, FactsOfTheScreen) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // The colour depth is bits per pixel times planes, and COLORSQTY is two to that power. A depth
  // of 32 gives 4294967296, too large for 32 bits, so the comparison is made in 64.
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  // The base is 96 dots per inch. At 120 LARGEFONTS is .T. and DISPFONTPERSIZE is 120 / 96 = 1.25;
  // at 96 they are .F. and 1.0.
  EXPECT_EQ(call("LARGEFONTS"_f).log(), dpi == 120);
  EXPECT_DOUBLE_EQ(call("DISPFONTPERSIZE"_f).num(), dpi / 96.0);
  EXPECT_EQ(call("COLORSQTY"_f).i64(), std::int64_t(std::pow(2.0, bits)));
  EXPECT_GE(call("COLORSQTY"_f).i64(), 65536);

  Item width, height;
  // The size comes back twice, as an array of width and height and through the two arguments
  // passed by reference.
  Item size = call("SCRRESOLUTION"_f, ref(width), ref(height));
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(size.len(), 2u);
  EXPECT_TRUE(same(size[1], screenWidth));
  EXPECT_TRUE(same(size[2], screenHeight));
  EXPECT_TRUE(same(width, screenWidth));
  EXPECT_TRUE(same(height, screenHeight));
  EXPECT_EQ(call("SCRRESOLUTION"_f).len(), 2u);  // the arguments are optional
}

// Top-level windows of the test, in a Z order of its choosing.
class TaskWindows {
 public:
  // The titles are given from front to back, and there must be at least one, because windows_[0]
  // is used without a check.
  explicit TaskWindows(const std::vector<const char*>& titles) {
    HWND above = HWND_TOP;
    for (const char* title : titles) {
      HWND h = CreateWindowExA(0, "STATIC", title, WS_POPUP, 10, 10, 50, 20, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
      // SetWindowPos puts h directly behind the window named in its second argument, so passing
      // the previous window each time makes the Z order follow the list.
      SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      above = h;
      windows_.push_back(h);
    }
    // Only the first window becomes visible; the others are made without WS_VISIBLE and are never
    // shown, yet GETTASKS is expected to list them.
    ShowWindow(windows_[0], SW_SHOW);
    SetActiveWindow(windows_[0]);
    // Raised once more after activation, so that it is in front of the others when the list is
    // read.
    SetWindowPos(windows_[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    cz::test::pumpPending();
  }
  // DestroyWindow works only on the thread that created the window, so the object has to end on
  // the thread that made it.
  ~TaskWindows() {
    for (HWND h : windows_) DestroyWindow(h);
  }
  HWND first() const { return windows_[0]; }

 private:
  std::vector<HWND> windows_;
};

TEST(Tasks, TitlesInZOrderWithoutRepeats) {
  // "Alpha" is dropped because it begins "Alpha Beta", seen earlier. "Zeta Two" stays because it
  // is longer than the earlier "Zeta", and the last "Zeta" is dropped as a repeat.
  TaskWindows windows({"CorvaneTask Alpha Beta", "CorvaneTask Alpha", "CorvaneTask Zeta",
                       "CorvaneTask Zeta Two", "CorvaneTask Zeta"});
  ASSERT_EQ(GetActiveWindow(), windows.first());
  Item tasks = call("GETTASKS"_f);
  std::vector<std::string> ours;
  // Items of an array count from 1. The prefix filters out the windows of other programs, which
  // the list may also hold.
  for (std::size_t i = 1; i <= tasks.len(); ++i)
    if (tasks[i].sv().starts_with("CorvaneTask")) ours.push_back(tasks[i].str());
  // A title that begins an earlier one is left out; a longer one is not.
  std::vector<std::string> expected = {"CorvaneTask Alpha Beta", "CorvaneTask Zeta",
                                       "CorvaneTask Zeta Two"};
  EXPECT_EQ(ours, expected);
}

TEST(Tasks, TaskManagerSwitch) {
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  // Reads the policy from the registry without the native under test. It gives -1 when the key
  // does not open and -2 when the value is missing or is not a four-byte DWORD, so neither can
  // pass for a stored 0 or 1.
  auto disabled = [&]() -> long {
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return -1;
    DWORD value = 0, type = 0, size = sizeof value;
    LONG r = RegQueryValueExA(h, "DisableTaskMgr", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                              &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS && type == REG_DWORD && size == 4 ? long(value) : -2;
  };
  EXPECT_TRUE(call("SETTASKMANAGER"_f, false).isNil());
  // The value says "disabled", the reverse of the argument: .F. stores 1, and .T. stores 0 instead
  // of deleting the value.
  EXPECT_EQ(disabled(), 1);
  call("SETTASKMANAGER"_f, true);
  EXPECT_EQ(disabled(), 0);
  RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "DisableTaskMgr");
}

TEST(Processor, NominalClocks) {
  // A measured clock moves to a nominal one close by: 2394.7 becomes 2400 and 99.9 becomes 100.
  // Rounding alone does not explain the table, since 66.9 gives 66 and 45.0 goes up to 50.
  struct Case {
    float measured;
    int nominal;
  } cases[] = {
      {2394.7f, 2400}, {66.9f, 66},     {166.4f, 166}, {266.6f, 266}, {866.7f, 866},
      {667.0f, 667},   {333.3f, 333},   {75.3f, 75},   {40.2f, 40},   {99.9f, 100},
      {1000.1f, 1000}, {3000.0f, 3000}, {45.0f, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(nominalCpuSpeed(c.measured), c.nominal) << c.measured;
  EXPECT_GT(call("GETCPUSPEED"_f).i64(), 50);
}

TEST(Drives, DriveNatives) {
  EXPECT_EQ(call("GETLOGICALDRIVES"_f).i64(), std::int64_t(GetLogicalDrives()));
  EXPECT_TRUE(same(call("GETDRIVETYPE"_f, "C:\\"), int(DRIVE_FIXED)));
  EXPECT_TRUE(same(call("GETDRIVETYPE"_f, "Q:\\nowhere\\"), int(GetDriveTypeA("Q:\\nowhere\\"))));
  EXPECT_FALSE(call("ISCDROM"_f, "C:\\").log());
  EXPECT_FALSE(call("ISDISKETTE"_f, "C:\\").log());
  // Without an argument the answer is that of GetDriveTypeA(nullptr), which looks at the root of
  // the current directory.
  EXPECT_EQ(call("ISCDROM"_f).log(), GetDriveTypeA(nullptr) == DRIVE_CDROM);
  EXPECT_EQ(call("ISDISKETTE"_f).log(), GetDriveTypeA(nullptr) == DRIVE_REMOVABLE);
}

TEST(Directories, WindowsSystemModuleAndCurrent) {
  char buffer[MAX_PATH];
  GetWindowsDirectoryA(buffer, MAX_PATH);
  EXPECT_EQ(call("GETWINDIR"_f).str(), buffer);
  EXPECT_EQ(lower(buffer), "c:\\windows");
  GetSystemDirectoryA(buffer, MAX_PATH);
  EXPECT_EQ(call("GETSYSDIR"_f).str(), buffer);

  EXPECT_TRUE(lower(call("GETMODULEFILENAME"_f, 0).str()).ends_with("\\system_tests.exe"));
  Item kernel = Item(std::int64_t(reinterpret_cast<std::uintptr_t>(GetModuleHandleA("kernel32"))));
  EXPECT_TRUE(lower(call("GETMODULEFILENAME"_f, kernel).str()).ends_with("\\kernel32.dll"));

  // The count returned leaves out the terminating zero, so it is the exact length of the text.
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  std::string previous(buffer, n);
  EXPECT_TRUE(call("SETCURDIR"_f, "C:\\windows\\system32").isNil());
  EXPECT_EQ(lower(call("CURDIRNODRIVE"_f).str()), "windows\\system32");
  call("SETCURDIR"_f, "C:\\");
  // In the root nothing is left once the drive and its backslash are taken off.
  EXPECT_EQ(call("CURDIRNODRIVE"_f).str(), "");
  // A directory longer than 64 bytes comes back whole.
  std::string deep = previous + "\\sys_a_directory_whose_name_takes_the_path_past_sixty_four_bytes";
  CreateDirectoryA(deep.c_str(), nullptr);
  call("SETCURDIR"_f, deep);
  EXPECT_EQ(call("CURDIRNODRIVE"_f).str(), deep.substr(3));
  // Windows does not remove a directory that is some process's current one, so the test steps out
  // of it first.
  call("SETCURDIR"_f, previous);
  RemoveDirectoryA(deep.c_str());
  GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_EQ(std::string(buffer), previous);
}

TEST(Desktop, Wallpaper) {
  EXPECT_FALSE(call("SETWALLPAPER"_f).log());
  // A 1 x 1 picture of 24 bits.
  const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                               0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                               0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};
  char dir[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, dir);
  std::string file = std::string(dir) + "\\sys_wallpaper.bmp";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, bmp, sizeof bmp, &written, nullptr);
  // The handle was opened without sharing, so nobody else could open the picture until it is
  // closed.
  CloseHandle(h);
  EXPECT_TRUE(call("SETWALLPAPER"_f, file).log());
  char current[MAX_PATH] = "";
  SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, current, 0);
  EXPECT_EQ(lower(current), lower(file));
  EXPECT_TRUE(call("SETWALLPAPER"_f, "").log());
  DeleteFileA(file.c_str());
}

}  // namespace
