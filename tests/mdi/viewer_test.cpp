// The document viewer, driven from outside as a user would: the files of its
// command line open in tiled windows that show their text; Esc closes one; closing the frame ends the viewer with exit code 0.
#include <gtest/gtest.h>

#include <process.h>

#include <string>

#include "gui_test.h"

using cz::test::pumpUntil;

namespace {

std::string textOf(HWND hWnd) {
  char text[256] = {};
  GetWindowTextA(hWnd, text, sizeof text);
  return text;
}

HWND childTitled(HWND client, const char* title) {
  return FindWindowExA(client, nullptr, "TMDICHILD", title);
}

bool apart(HWND one, HWND other) {
  RECT a{}, b{};
  GetWindowRect(one, &a);
  GetWindowRect(other, &b);
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

TEST(Viewer, ShowsTheFilesListsThemAndEndsWithExitCodeZero) {
  const std::string welcome = std::string(VIEWER_FILES) + "/welcome.txt";
  const std::string notes = std::string(VIEWER_FILES) + "/notes.txt";
  const char* argv[] = {VIEWER_APP, welcome.c_str(), notes.c_str(), nullptr};
  intptr_t process = _spawnv(_P_NOWAIT, VIEWER_APP, argv);
  ASSERT_NE(process, -1);
  // A viewer left running by a failed check is ended with the test.
  struct Ender {
    HANDLE process;
    ~Ender() {
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    }
  } ender{reinterpret_cast<HANDLE>(process)};
  HWND frame = nullptr, client = nullptr, first = nullptr, second = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (frame = FindWindowA("TMDIFRAME", "Document viewer")); }));
  ASSERT_TRUE(pumpUntil([&] {
    client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    first = childTitled(client, "welcome.txt");
    second = childTitled(client, "notes.txt");
    return first && second && IsWindowVisible(second);
  }));
  EXPECT_NE(GetMenu(frame), nullptr);

  // Tiled side by side, each painting its text in black on white.
  EXPECT_TRUE(pumpUntil([&] { return apart(first, second); }));
  pumpUntil([] { return false; }, 300);
  // Another program's child window is read from the screen.
  RECT inner{};
  GetClientRect(first, &inner);
  ASSERT_GT(inner.right, 200);
  ASSERT_GT(inner.bottom, 40);
  POINT origin{0, 0};
  ClientToScreen(first, &origin);
  cz::test::DibCanvas page(inner.right, inner.bottom);
  HDC screen = GetDC(nullptr);
  BitBlt(page.dc(), 0, 0, inner.right, inner.bottom, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) dark += page.at(x, y) == 0;
  EXPECT_GT(dark, 20);
  EXPECT_EQ(page.at(inner.right - 5, inner.bottom - 5), 0xFFFFFFu);

  // Esc closes the document; the other one is active.
  PostMessageA(first, WM_CHAR, VK_ESCAPE, 0);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(first); }));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), second);

  PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_EQ(WaitForSingleObject(ender.process, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(ender.process, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(IsWindow(frame));
}

}  // namespace
