// The sample's File, Print: the window's drawing on a page of the default
// printer, four times its size, its colours checked after Ghostscript.
#include <gtest/gtest.h>
#include <windows.h>
#include <process.h>

#include <filesystem>
#include <memory>
#include <set>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "demo_app.h"
#include "gui_test.h"
#include "printing_support.h"
#include "test_files.h"

using namespace cz::test;

namespace {

// Keys pressed together, then released in reverse order, as real input.
void chord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {key, 0, 0, 0, 0}}});
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    inputs.push_back(INPUT{INPUT_KEYBOARD, {.ki = {*key, 0, KEYEVENTF_KEYUP, 0, 0}}});
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool menuShows() {
  HWND popup = FindWindowA("#32768", nullptr);
  return popup && IsWindowVisible(popup);
}

// The captions and texts of the windows that the process shows.
struct WindowTexts {
  DWORD process;
  std::string texts;
};

BOOL CALLBACK addChildText(HWND child, LPARAM p) {
  char text[512] = "";
  GetWindowTextA(child, text, sizeof text);
  reinterpret_cast<WindowTexts*>(p)->texts += std::string(" ") + text;
  return TRUE;
}

BOOL CALLBACK addWindowTexts(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<WindowTexts*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  if (owner != s->process || !IsWindowVisible(h)) return TRUE;
  char text[512] = "";
  GetWindowTextA(h, text, sizeof text);
  s->texts += std::string(" [") + text + "]";
  EnumChildWindows(h, addChildText, p);
  return TRUE;
}

std::string windowTexts(intptr_t process) {
  WindowTexts search{GetProcessId(HANDLE(process)), ""};
  EnumWindows(addWindowTexts, LPARAM(&search));
  return search.texts;
}

// The demo's jobs: named after its caption, "Corvane demo - <time>".
std::filesystem::path demoJob() {
  std::error_code none;  // before the first job of the run the directory may not exist yet
  for (const auto& entry : std::filesystem::directory_iterator(PRINTED_DIR, none))
    if (entry.path().filename().string().rfind("Corvane_demo_-_", 0) == 0) return entry.path();
  return {};
}

TEST(DemoPrint, FilePrintPutsTheWindowsDrawingOnThePage) {
  for (std::filesystem::path old; !(old = demoJob()).empty();) std::filesystem::remove(old);
  forgetJob("corvane-demo");
  DemoApp demo = startDemo(DEMO_APP);
  // Whatever fails, the demo does not outlive the test.
  std::unique_ptr<void, void (*)(void*)> ended(HANDLE(demo.process), [](void* process) {
    if (process != HANDLE(-1) && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
      TerminateProcess(process, 1);
  });
  ASSERT_TRUE(demo.window);
  Pixels shown = settledClient(demo.window);

  // File, Print, by the keys a user presses.
  SetForegroundWindow(demo.window);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo.window; }, 2000));
  chord({VK_MENU, 'F'});
  ASSERT_TRUE(pumpUntil(menuShows, 3000));
  Sleep(50);
  chord({'P'});
  std::filesystem::path job;
  bool printed = pumpUntil([&] { return !(job = demoJob()).empty(); }, 10000);
  ASSERT_TRUE(printed) << "no job; the demo shows:" << windowTexts(demo.process);
  std::string ps = printedJob(job.stem().string());
  EXPECT_EQ(numberAfter(ps, "%%Pages: "), 1);
  std::filesystem::copy_file(job, printedPath("corvane-demo"));

  // The page shows the client area from the printable area's corner, each
  // pixel as a 4 x 4 square: the background, and the first pixels of three
  // other colours in the middle of patches of their own.
  HDC printer = CreateDCA(nullptr, "Corvane PS", nullptr, nullptr);
  PageGeometry geo(printer);
  DeleteDC(printer);
  Expectations e("corvane-demo", geo.dpi);
  e.line("pages", 1).line("page", 1);
  auto expectPixel = [&](int x, int y) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", unsigned(shown.at(x, y)));
    e.line("colour", geo.offsetX + 4 * x + 2, geo.offsetY + 4 * y + 2, colour);
  };
  expectPixel(3, 3);
  auto patch = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (shown.at(x + dx, y + dy) != shown.at(x, y)) return false;
    return true;
  };
  std::set<std::uint32_t> colours{shown.at(3, 3)};
  for (int y = 2; y < shown.height - 2 && colours.size() < 4; y += 3)
    for (int x = 2; x < shown.width - 2 && colours.size() < 4; x += 3)
      if (!colours.count(shown.at(x, y)) && patch(x, y)) {
        expectPixel(x, y);
        colours.insert(shown.at(x, y));
      }
  EXPECT_EQ(colours.size(), 4u) << "the demo draws in three colours on its background";

  PostMessageA(demo.window, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, demo.process, 0), -1);
  EXPECT_EQ(exitCode, 0);
}

// A visible top-level window of the process that holds a page view.
struct PreviewSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK findPreview(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<PreviewSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  if (owner == s->process && IsWindowVisible(h) &&
      FindWindowExA(h, nullptr, "TMETAFILE", nullptr)) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

TEST(DemoPrint, FilePreviewShowsTheWindowsPageAndClosesWithTheDemoLeftRunning) {
  DemoApp demo = startDemo(DEMO_APP);
  std::unique_ptr<void, void (*)(void*)> ended(HANDLE(demo.process), [](void* process) {
    if (process != HANDLE(-1) && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
      TerminateProcess(process, 1);
  });
  ASSERT_TRUE(demo.window);
  settledClient(demo.window);
  SetForegroundWindow(demo.window);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo.window; }, 2000));
  chord({VK_MENU, 'F'});
  ASSERT_TRUE(pumpUntil(menuShows, 3000));
  Sleep(50);
  chord({'V'});
  PreviewSearch search{GetProcessId(HANDLE(demo.process)), nullptr};
  ASSERT_TRUE(pumpUntil(
      [&] {
        EnumWindows(findPreview, LPARAM(&search));
        return search.found != nullptr;
      },
      10000))
      << "no preview; the demo shows:" << windowTexts(demo.process);
  HWND page = FindWindowExA(search.found, nullptr, "TMETAFILE", nullptr);
  ASSERT_TRUE(pumpUntil(
      [&] {
        RECT r{};
        GetClientRect(page, &r);
        return r.right > 50 && r.bottom > 50;
      },
      5000))
      << "the page view is placed";
  // The page inside the preview's client area: white, with the window's picture on it.
  Pixels shown = settledClient(search.found);
  RECT r{};
  GetWindowRect(page, &r);
  MapWindowPoints(HWND_DESKTOP, search.found, reinterpret_cast<POINT*>(&r), 2);
  std::set<std::uint32_t> colours;
  for (int y = r.top + 2; y < r.bottom - 2 && y < shown.height; y += 4)
    for (int x = r.left + 2; x < r.right - 2 && x < shown.width; x += 4)
      colours.insert(shown.at(x, y));
  EXPECT_TRUE(colours.count(0xFFFFFF)) << "the white page";
  EXPECT_GT(colours.size(), 2u) << "the window's picture on the page";

  PostMessageA(search.found, WM_CLOSE, 0, 0);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(search.found); }, 5000));
  EXPECT_TRUE(IsWindow(demo.window)) << "the demo lives on";
  PostMessageA(demo.window, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, demo.process, 0), -1);
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
