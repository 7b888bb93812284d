// The demo's menus, driven in the running demo by real keys as a user would:
// View's background items, the kept right-click popup, Edit's Copy through
// the clipboard, the switch to the 2007 look seen on the bar, the error
// handler's question answered with Retry, and "About" on the system menu.
#include <gtest/gtest.h>
#include <windows.h>

#include <process.h>

#include <cstdio>
#include <string>

#include "gui_test.h"
#include "menu_support.h"
#include "test_files.h"

using cz::test::captureClient;
using cz::test::captureDC;
using cz::test::Pixels;
using cz::test::pumpUntil;
using menutest::chord;
using menutest::pressKeys;

namespace {

constexpr int kRow = 120, kCol = 300;  // a point of the demo's bare background
constexpr uint32_t kBlue = 0x204080, kGrey = 0x606060;

bool menuShows() {
  HWND popup = FindWindowA("#32768", nullptr);
  return popup && IsWindowVisible(popup);
}

// Opens a menu with the first keys, then chooses with the next ones once it
// shows; true when the menu showed and closed again.
bool choose(std::initializer_list<WORD> opening, std::initializer_list<WORD> choice) {
  if (opening.size()) chord(opening);
  if (!pumpUntil(menuShows, 3000)) return false;
  Sleep(50);
  pressKeys(choice);
  return pumpUntil([] { return !menuShows(); }, 3000);
}

uint32_t background(HWND demo) {
  pumpUntil([] { return false; }, 200);
  return captureClient(demo).at(kCol, kRow);
}

// The menu bar's strip of the window, as the window's DC shows it.
Pixels menuBar(HWND demo) {
  RECT window{};
  GetWindowRect(demo, &window);
  POINT client{0, 0};
  ClientToScreen(demo, &client);
  HDC dc = GetWindowDC(demo);
  Pixels all = captureDC(dc, window.right - window.left, client.y - window.top);
  ReleaseDC(demo, dc);
  Pixels bar;
  const int left = client.x - window.left, height = GetSystemMetrics(SM_CYMENU);
  RECT area{};
  GetClientRect(demo, &area);
  bar.width = area.right;
  bar.height = height;
  for (int y = all.height - height; y < all.height; ++y)
    for (int x = left; x < left + bar.width; ++x) bar.bgra.push_back(all.at(x, y));
  return bar;
}

// Whether the bar's first item shows the 2007 bar gradient's top and
// bottom colours.
bool bar2007(HWND demo) {
  pumpUntil([] { return false; }, 200);
  Pixels bar = menuBar(demo);
  bool top = false, bottom = false;
  for (int y = 0; y < bar.height; ++y) {
    top = top || bar.at(2, y) == 0xFEFEFF;
    bottom = bottom || bar.at(2, y) == 0xB6BCCC;
  }
  return top && bottom;
}

std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// A visible dialog box of the demo's process; null while there is none.
struct DialogSearch {
  DWORD process;
  HWND found = nullptr;

  static BOOL CALLBACK visit(HWND h, LPARAM self) {
    auto* s = reinterpret_cast<DialogSearch*>(self);
    char cls[16] = {};
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    GetClassNameA(h, cls, sizeof cls);
    if (owner != s->process || std::string(cls) != "#32770" || !IsWindowVisible(h)) return TRUE;
    s->found = h;
    return FALSE;
  }
};

HWND dialogOf(DWORD process) {
  DialogSearch search{process};
  EnumWindows(DialogSearch::visit, LPARAM(&search));
  return search.found;
}

TEST(DemoMenus, RealKeysWorkTheBarThePopupAndTheSystemMenu) {
  intptr_t process = -1;
  HWND demo = cz::test::startProgramWindow(DEMO_APP, "TDEMOWINDOW", process);
  ASSERT_NE(process, -1);
  ASSERT_TRUE(demo);
  SetForegroundWindow(demo);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo; }, 2000));
  DWORD demoProcess = 0;
  GetWindowThreadProcessId(demo, &demoProcess);
  ASSERT_NE(GetMenu(demo), nullptr);
  EXPECT_EQ(background(demo), kBlue);

  // View, Grey background: the letter reaches the owner-drawn item through
  // the window's MenuChar.
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'G'}));
  EXPECT_EQ(background(demo), kGrey);

  // The right-click popup, kept between its runs: blue again, then a click's
  // circle reset from it.
  PostMessageA(demo, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kCol, kRow));
  ASSERT_TRUE(choose({}, {'B'}));
  EXPECT_EQ(background(demo), kBlue);
  PostMessageA(demo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kCol, kRow));
  EXPECT_NE(background(demo), kBlue);  // inside the circle
  PostMessageA(demo, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(kCol, kRow));
  ASSERT_TRUE(choose({}, {'R'}));
  EXPECT_EQ(background(demo), kBlue);

  // Edit, Copy: the window's Copy puts the counters and the window's picture
  // on the clipboard.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  ASSERT_TRUE(choose({VK_MENU, 'E'}, {'C'}));
  EXPECT_TRUE(pumpUntil([] { return clipboardText().rfind("Keys: ", 0) == 0; }, 2000))
      << clipboardText();
  EXPECT_NE(clipboardText().find("Clicks: 0"), std::string::npos) << clipboardText();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HBITMAP picture = HBITMAP(GetClipboardData(CF_BITMAP));
  BITMAP bm{};
  RECT window{};
  GetWindowRect(demo, &window);
  EXPECT_TRUE(picture && GetObjectA(picture, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, window.right - window.left);
  CloseClipboard();

  // File, Open asks for a file through the common dialog.
  ASSERT_TRUE(choose({VK_MENU, 'F'}, {'O'}));
  HWND open = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (open = dialogOf(demoProcess)) != nullptr; }, 3000));
  char title[64] = {};
  GetWindowTextA(open, title, sizeof title);
  EXPECT_STREQ(title, "Open");
  PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(pumpUntil([&] { return dialogOf(demoProcess) == nullptr; }, 3000));

  // View's switch builds the bar in the 2007 look, and back.
  EXPECT_FALSE(bar2007(demo));
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'2'}));
  EXPECT_TRUE(bar2007(demo));
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'2'}));
  EXPECT_FALSE(bar2007(demo));
  // The new bar answers its keys: grey once more.
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'G'}));
  EXPECT_EQ(background(demo), kGrey);

  // View, Raise an error: the handler writes its report and asks; Retry goes
  // back to the program.
  std::remove("Error.log");
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'E'}));
  HWND handler = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (handler = dialogOf(demoProcess)) != nullptr; }, 3000));
  GetWindowTextA(handler, title, sizeof title);
  EXPECT_STREQ(title, "Corvane for Harbour");
  HWND retry = FindWindowExA(handler, nullptr, "Button", "&Retry");
  ASSERT_TRUE(retry);
  PostMessageA(retry, BM_CLICK, 0, 0);
  EXPECT_TRUE(pumpUntil([&] { return dialogOf(demoProcess) == nullptr; }, 3000));
  EXPECT_NE(cz::test::readFile("Error.log")
                .find("   Error description: Error DEMO/1  Raised from the View menu\r\n"),
            std::string::npos);
  // The keys go to the foreground window, which the ended dialog does not
  // hand back to the demo under this window manager-less desktop.
  SetForegroundWindow(demo);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo; }, 2000));
  ASSERT_TRUE(choose({VK_MENU, 'V'}, {'B'}));  // the program goes on
  EXPECT_EQ(background(demo), kBlue);

  // "About" on the system menu shows the shell's about box, closed here.
  ASSERT_TRUE(choose({VK_MENU, VK_SPACE}, {'A'}));
  HWND about = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (about = dialogOf(demoProcess)) != nullptr; }, 3000));
  char caption[128] = {};
  GetWindowTextA(about, caption, sizeof caption);
  EXPECT_EQ(std::string(caption).rfind("About", 0), 0u) << caption;  // the shell's about box
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(pumpUntil([&] { return dialogOf(demoProcess) == nullptr; }, 3000));

  PostMessageA(demo, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, process, 0), -1);
  EXPECT_EQ(exitCode, 0);
}

// Where the demo was moved to at the end of one run, it starts the next.  A
// copy of the program in a directory of its own keeps the INI file beside it
// away from the demos that the other test programs start meanwhile.
TEST(DemoSettings, TheWindowComesBackWhereItWas) {
  const std::string dir = "demo_settings_run", app = dir + "\\demo.exe";
  const std::string ini = dir + "\\corvane_demo.ini";
  CreateDirectoryA(dir.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(DEMO_APP, app.c_str(), FALSE));
  DeleteFileA(ini.c_str());
  intptr_t process = -1;
  HWND demo = cz::test::startProgramWindow(app.c_str(), "TDEMOWINDOW", process);
  ASSERT_TRUE(demo);
  SetWindowPos(demo, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(pumpUntil(
      [&] { return GetPrivateProfileIntA("Window", "Left", -1, ini.c_str()) == 123; }, 3000));
  EXPECT_EQ(GetPrivateProfileIntA("Window", "Top", -1, ini.c_str()), 77);
  PostMessageA(demo, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, process, 0), -1);

  demo = cz::test::startProgramWindow(app.c_str(), "TDEMOWINDOW", process);
  ASSERT_TRUE(demo);
  RECT r{};
  GetWindowRect(demo, &r);
  EXPECT_EQ(r.left, 123);
  EXPECT_EQ(r.top, 77);
  PostMessageA(demo, WM_CLOSE, 0, 0);
  ASSERT_NE(_cwait(&exitCode, process, 0), -1);
  EXPECT_EQ(exitCode, 0);
  DeleteFileA(ini.c_str());
  DeleteFileA(app.c_str());
  RemoveDirectoryA(dir.c_str());
}

}  // namespace
