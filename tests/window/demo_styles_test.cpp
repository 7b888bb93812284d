// The sample application's styles strip, driven from outside: the header's
// gradient from end to end, its statics showing the gradient behind their
// text, the logo taking each pane's colour at its corner, and the button
// face pressed while a real left button is held down on it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <process.h>

#include "gui_test.h"

using cz::test::Pixels;
using cz::test::pumpUntil;
using cz::test::rgbOf;

namespace {

// In the client coordinates of the demo window the header covers rows 206 to 245, so rows 205 and
// 246 already belong to the window's own pane.
constexpr int kHeaderTop = 206, kHeaderHeight = 40;
constexpr std::uint32_t kHeaderLeftEnd = 0x104080, kHeaderRightEnd = 0x60C0F0;
constexpr std::uint32_t kLogoCorner = 0x14286E, kGold = 0xFFC800;
constexpr int kFaceLeft = 190, kFaceTop = 264, kFaceWidth = 120, kFaceHeight = 44;

int channel(std::uint32_t px, int n) { return int(px >> (8 * n)) & 0xFF; }

// Compares the three low bytes one by one, the limit included, and ignores the top byte: 0x5EBEEE
// is within 2 of 0x60C0F0, 0x5DC0F0 is not.
bool within(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int n = 0; n < 3; ++n)
    if (std::abs(channel(a, n) - channel(b, n)) > tolerance) return false;
  return true;
}

// The channels are ordered one by one, so the ends may come in either order. 0x3880B8 lies between
// 0x104080 and 0x60C0F0: 0x38 is between 0x10 and 0x60, 0x80 between 0x40 and 0xC0, 0xB8 between
// 0x80 and 0xF0.
bool between(std::uint32_t px, std::uint32_t a, std::uint32_t b) {
  for (int n = 0; n < 3; ++n) {
    const int lo = std::min(channel(a, n), channel(b, n)),
              hi = std::max(channel(a, n), channel(b, n));
    if (channel(px, n) < lo || channel(px, n) > hi) return false;
  }
  return true;
}

// The leftmost column of the face showing the logo's gold, -1 when none.
int goldColumn(const Pixels& shown) {
  // The columns are the outer loop, so the first hit is the leftmost one, whatever its row.
  for (int x = kFaceLeft; x < kFaceLeft + kFaceWidth; ++x)
    for (int y = kFaceTop; y < kFaceTop + kFaceHeight; ++y)
      if (shown.at(x, y) == kGold) return x;
  return -1;
}

// SendInput goes through the system's input like a real mouse and carries no position here, so the
// cursor must already be on the target.
void sendButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

struct FaceFrame {
  std::uint32_t topLeft, bottomRight;
};

FaceFrame frameOf(const Pixels& shown) {
  return {shown.at(kFaceLeft, kFaceTop),
          shown.at(kFaceLeft + kFaceWidth - 1, kFaceTop + kFaceHeight - 1)};
}

class DemoStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    demo = cz::test::startProgramWindow(DEMO_APP, "TDEMOWINDOW", process);
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why it first
    // looks whether there is a window.
    ASSERT_NE(process, -1);
    ASSERT_TRUE(demo);
    shown = cz::test::settledClient(demo);
    ASSERT_GE(shown.height, kFaceTop + kFaceHeight + 4);
  }
  void TearDown() override {
    if (!demo) return;
    // The demo is another process: WM_CLOSE is only posted, and _cwait then blocks until the
    // process has ended and gives its exit code.
    PostMessageA(demo, WM_CLOSE, 0, 0);
    int exitCode = -1;
    ASSERT_NE(_cwait(&exitCode, process, 0), -1);
    EXPECT_EQ(exitCode, 0);
  }
  intptr_t process = -1;
  HWND demo = nullptr;
  Pixels shown;
};

TEST_F(DemoStyles, HeaderGradientRunsEndToEndBehindItsStatics) {
  const int free = kHeaderTop + 2;  // a line above the statics
  const int right = shown.width - 1;
  EXPECT_EQ(shown.at(0, free), kHeaderLeftEnd);
  EXPECT_TRUE(within(shown.at(right, free), kHeaderRightEnd, 2))
      << std::hex << shown.at(right, free);
  const std::uint32_t middle = shown.at(right / 2, free);
  EXPECT_TRUE(between(middle, kHeaderLeftEnd, kHeaderRightEnd)) << std::hex << middle;
  // Halfway along, the channels of an even gradient lie far from both ends (red near 0x38 against
  // 0x10 and 0x60), so a header painted flat in either end colour fails one of these two checks.
  EXPECT_FALSE(within(middle, kHeaderLeftEnd, 8));
  EXPECT_FALSE(within(middle, kHeaderRightEnd, 8));
  // Every line of the header is the same gradient; the window's own pane
  // lies just above and below it.
  EXPECT_EQ(shown.at(right / 2, kHeaderTop + kHeaderHeight - 1), middle);
  EXPECT_EQ(shown.at(right / 2, kHeaderTop - 1), 0x204080u);
  EXPECT_EQ(shown.at(right / 2, kHeaderTop + kHeaderHeight), 0x204080u);

  // The statics: white text, and around it the gradient of the same column.
  HWND header = FindWindowExA(demo, nullptr, "CzDemoHeader", nullptr);
  ASSERT_TRUE(header);
  int statics = 0;
  // Passing the window found last makes FindWindowExA go on after it, so the loop visits the
  // header's direct children of that class. The count checked at the end keeps an empty loop from
  // passing.
  for (HWND text = FindWindowExA(header, nullptr, "Static", nullptr); text;
       text = FindWindowExA(header, text, "Static", nullptr), ++statics) {
    RECT r{};
    GetWindowRect(text, &r);
    // The RECT is read as two POINTs and comes out in the demo's client coordinates, the ones in
    // which shown is indexed.
    MapWindowPoints(nullptr, demo, reinterpret_cast<POINT*>(&r), 2);
    int white = 0, gradient = 0, other = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t px = shown.at(x, y);
        if (px == 0xFFFFFF)
          ++white;
        else if (px == shown.at(x, free))
          ++gradient;
        else
          ++other;
      }
    const int area = (r.right - r.left) * (r.bottom - r.top);
    EXPECT_GT(white, 10) << "the text of the static at " << r.left;
    EXPECT_GT(gradient, area / 2) << "the gradient behind the static at " << r.left;
    // Beside the text (anti-aliased edges aside) only the gradient shows.
    for (int y = r.top; y < r.bottom; ++y)
      EXPECT_EQ(shown.at(r.right - 2, y), shown.at(r.right - 2, free)) << r.left << "," << y;
  }
  EXPECT_EQ(statics, 2);
}

TEST_F(DemoStyles, LogoCornerTakesEachPanesColour) {
  struct Pane {
    int left;
    std::uint32_t colour;
  };
  const Pane panes[] = {{20, 0xE1E8F5}, {100, 0x306030}};
  const int top = 256, logoAt = 14;
  for (const Pane& pane : panes) {
    const int x = pane.left + logoAt, y = top + logoAt;
    EXPECT_EQ(shown.at(pane.left + 1, top + 1), pane.colour);
    EXPECT_EQ(shown.at(x, y), pane.colour) << "the logo's corner on the pane at " << pane.left;
    EXPECT_EQ(shown.at(x + 31, y + 31), pane.colour);
    EXPECT_EQ(shown.at(x + 16, y + 16), pane.colour) << "inside the C";
    EXPECT_EQ(shown.at(x + 8, y + 16), kGold) << "the logo's C";
    // The loop covers the full 32 by 32 logo. The corner colour belongs to neither pane, so a
    // single hit means a pixel that was not replaced.
    int corner = 0;
    for (int dy = 0; dy < 32; ++dy)
      for (int dx = 0; dx < 32; ++dx) corner += shown.at(x + dx, y + dy) == kLogoCorner;
    EXPECT_EQ(corner, 0) << "the corner colour left in the logo at " << pane.left;
  }
}

TEST_F(DemoStyles, FacePressedWhileTheLeftButtonIsDown) {
  const std::uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
  const std::uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
  FaceFrame raised = frameOf(shown);
  EXPECT_EQ(raised.topLeft, light);
  EXPECT_EQ(raised.bottomRight, shadow);
  const int goldRaised = goldColumn(shown);
  // The comparison also rejects -1, the answer when no gold was found.
  ASSERT_GT(goldRaised, kFaceLeft) << "the logo on the face";

  HWND face = FindWindowExA(demo, nullptr, "TDEMOFACE", nullptr);
  ASSERT_TRUE(face);
  // The click lands on whatever window is under the cursor, so the demo is brought to the front
  // first. SetCursorPos wants screen coordinates, so the centre, (60, 22) within the face, is
  // converted below.
  SetForegroundWindow(demo);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo; }, 1000));
  POINT centre{kFaceWidth / 2, kFaceHeight / 2};
  ClientToScreen(face, &centre);
  SetCursorPos(centre.x, centre.y);
  sendButton(MOUSEEVENTF_LEFTDOWN);
  Pixels down = cz::test::settledClient(demo);
  FaceFrame pressed = frameOf(down);
  EXPECT_EQ(pressed.topLeft, shadow);
  EXPECT_EQ(pressed.bottomRight, light);
  EXPECT_EQ(goldColumn(down), goldRaised + 1) << "the pressed logo moves one pixel";
  // Still pressed while the button stays down.
  Pixels held = cz::test::settledClient(demo);
  EXPECT_EQ(frameOf(held).topLeft, shadow);

  // The checks since the press are EXPECTs, which go on after a failure, so a failed one does not
  // leave the button held down.
  sendButton(MOUSEEVENTF_LEFTUP);
  Pixels up = cz::test::settledClient(demo);
  // All 120 by 44 pixels of the face are compared with the picture taken in SetUp, not just its
  // two corners.
  int changed = 0;
  for (int y = kFaceTop; y < kFaceTop + kFaceHeight; ++y)
    for (int x = kFaceLeft; x < kFaceLeft + kFaceWidth; ++x)
      changed += up.at(x, y) != shown.at(x, y);
  EXPECT_EQ(changed, 0) << "the face raised again as it was";
}

}  // namespace
