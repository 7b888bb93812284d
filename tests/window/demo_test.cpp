// The sample application, driven from outside as a user would: its caption
// follows the clock, a click draws a circle, a key changes the counter line,
// Ctrl+R resets, and closing the window ends it with exit code 0.
#include <gtest/gtest.h>

#include <process.h>

#include <string>

#include "demo_app.h"
#include "gui_test.h"

using cz::test::Pixels;
using cz::test::pumpUntil;

namespace {

std::string captionOf(HWND hWnd) {
  char text[128] = {};
  GetWindowTextA(hWnd, text, sizeof text);
  return text;
}

// Waits for the demo's paint after an input posted to it.
Pixels settled(HWND hWnd) { return cz::test::settledClient(hWnd); }

bool sameRegion(const Pixels& a, const Pixels& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

TEST(Demo, ReactsToTheUserAndEndsWithExitCodeZero) {
  cz::test::DemoApp app = cz::test::startDemo(DEMO_APP);
  intptr_t process = app.process;
  ASSERT_NE(process, -1);
  HWND demo = app.window;
  ASSERT_TRUE(demo);

  // The timer writes the time into the caption every second.
  std::string first = captionOf(demo);
  EXPECT_EQ(first.rfind("Corvane demo - ", 0), 0u) << first;
  EXPECT_TRUE(pumpUntil([&] { return captionOf(demo) != first; }, 3000));
  EXPECT_EQ(captionOf(demo).rfind("Corvane demo - ", 0), 0u);

  const int row = 120, col = 300;
  Pixels before = settled(demo);
  const std::uint32_t pane = before.at(col, row);
  EXPECT_EQ(pane, 0x204080u);  // the window's own background colour

  PostMessageA(demo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(col, row));
  Pixels clicked = settled(demo);
  EXPECT_NE(clicked.at(col, row), pane);       // inside the circle
  EXPECT_EQ(clicked.at(col - 20, row), 0u);    // its black outline
  EXPECT_EQ(clicked.at(col - 30, row), pane);  // outside it

  // A key changes the counter line, nothing else.
  PostMessageA(demo, WM_KEYDOWN, 'K', 0);
  Pixels keyed = settled(demo);
  EXPECT_FALSE(sameRegion(clicked, keyed, 20, 36, 200, 56));
  EXPECT_TRUE(sameRegion(clicked, keyed, 20, 70, 400, 200));

  // Ctrl+R, the accelerator, resets the counters: the circle goes.
  SetForegroundWindow(demo);
  pumpUntil([&] { return GetForegroundWindow() == demo; }, 1000);
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('R', 0, 0, 0);
  keybd_event('R', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  Pixels reset = settled(demo);
  EXPECT_EQ(reset.at(col, row), pane);
  EXPECT_TRUE(sameRegion(before, reset, 20, 36, 400, 200));

  PostMessageA(demo, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, process, 0), -1);
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
