// The sample application's graphics panel, driven from outside: the sunken
// box with its bricks and logo, the upright caption, the hand cursor over
// the link, and F2 writing the panel as a BMP file with the pixels shown
// (which ImageMagick then reads in a step of its own).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bitmap_pixels.h"
#include "demo_app.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace bitmaps;
using cz::Item;
using cz::test::Pixels;
using cz::test::pumpUntil;
using cz::test::rgbOf;

namespace {

constexpr int kTop = 70, kLeft = 340, kSize = 101;  // the panel, its box included
constexpr std::uint32_t kPane = 0x204080, kGold = 0xFFC800;
const char* const kPanelFile = "demo_panel.bmp";

HCURSOR cursorShown() {
  CURSORINFO info{sizeof info};
  GetCursorInfo(&info);
  return info.hCursor;
}

HCURSOR cursorAfterMoveTo(HWND hWnd, int x, int y) {
  PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  pumpUntil([] { return false; }, 200);
  return cursorShown();
}

TEST(DemoPanel, BricksLogoCaptionLinkAndTheSavedPanel) {
  std::remove(kPanelFile);
  cz::test::DemoApp app = cz::test::startDemo(DEMO_APP);
  ASSERT_NE(app.process, -1);
  const HWND demo = app.window;
  ASSERT_TRUE(demo);
  Pixels shown = cz::test::settledClient(demo);
  ASSERT_GE(shown.width, kLeft + kSize + 24);

  // The sunken box: shadow left and top, highlight bottom and right.
  const std::uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
  const std::uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
  const int right = kLeft + kSize - 1, bottom = kTop + kSize - 1;
  EXPECT_EQ(shown.at(kLeft, kTop), shadow);
  EXPECT_EQ(shown.at(kLeft, kTop + 50), shadow);
  EXPECT_EQ(shown.at(kLeft + 50, kTop), shadow);
  EXPECT_EQ(shown.at(right, kTop), light);
  EXPECT_EQ(shown.at(kLeft, bottom), light);
  EXPECT_EQ(shown.at(right, bottom), light);
  EXPECT_EQ(shown.at(right + 1, bottom + 1), kPane);

  // Bricks from the panel's inner corner, the logo in the middle.
  Item pattern = native("CZBRUSHES", {2});
  std::vector<std::uint32_t> bricks = bitmapPixels(graphics::handleOf<HBITMAP>(pattern), 8, 8);
  native("DELETEOBJECT", {pattern});
  const int logoAt = (kSize - 32) / 2;
  int wrong = 0;
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x) {
      bool inLogo = x >= logoAt && x < logoAt + 32 && y >= logoAt && y < logoAt + 32;
      if (!inLogo) wrong += shown.at(kLeft + x, kTop + y) != bricks[((y - 1) % 8) * 8 + (x - 1) % 8];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(shown.at(kLeft + logoAt + 8, kTop + logoAt + 16), kGold) << "the logo's C";
  EXPECT_EQ(shown.at(kLeft + logoAt + 16, kTop + logoAt + 16), 0x14286Eu) << "inside the C";

  // The caption beside the panel stands upright: its text is taller than wide.
  int x0 = shown.width, x1 = -1, y0 = shown.height, y1 = -1;
  for (int y = kTop; y <= bottom; ++y)
    for (int x = right + 2; x < shown.width; ++x)
      if (shown.at(x, y) != kPane) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, x0) << "no caption";
  EXPECT_GT(y1 - y0, 3 * (x1 - x0)) << x0 << "," << y0 << " to " << x1 << "," << y1;

  // The hand over the link, the arrow elsewhere.
  SetForegroundWindow(demo);
  pumpUntil([&] { return GetForegroundWindow() == demo; }, 1000);
  HCURSOR away = cursorAfterMoveTo(demo, 100, 150);
  HCURSOR overLink = cursorAfterMoveTo(demo, 360, 188);
  EXPECT_NE(overLink, nullptr);
  EXPECT_NE(overLink, away);
  EXPECT_EQ(cursorAfterMoveTo(demo, 100, 150), away);
  EXPECT_EQ(cursorAfterMoveTo(demo, 430, 182), overLink);

  // F2 writes the panel as it is shown.
  PostMessageA(demo, WM_KEYDOWN, VK_F2, 0);
  std::string file;
  ASSERT_TRUE(pumpUntil([&] {
    file = graphics::readFile(kPanelFile);
    return file.size() > 54;
  }));
  ASSERT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(file, 2), file.size());
  ASSERT_EQ(int(u32(file, 18)), kSize);
  ASSERT_EQ(int(u32(file, 22)), kSize);
  ASSERT_EQ(u16(file, 28), 32);
  const std::uint32_t rows = u32(file, 10);
  wrong = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t px = u32(file, rows + (std::size_t(kSize - 1 - y) * kSize + x) * 4) & 0xFFFFFF;
      wrong += px != shown.at(kLeft + x, kTop + y);
    }
  EXPECT_EQ(wrong, 0) << "the file holds the panel's pixels";

  PostMessageA(demo, WM_CLOSE, 0, 0);
  int exitCode = -1;
  ASSERT_NE(_cwait(&exitCode, app.process, 0), -1);
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
