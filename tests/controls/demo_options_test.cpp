// The demo's options dialog from its resources, by real keys and clicks: the
// text size's radios, the scroll bar's level shown live in two says, bitmap
// buttons; and the icon of its About box.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "control_support.h"
#include "demo_app.h"
#include "gui_test.h"

using ctltest::centreOf;
using ctltest::clickAt;
using ctltest::screenPoint;
using ctltest::typeChord;
using cz::test::chooseFromView;
using cz::test::pumpUntil;
using cz::test::shownDialog;

namespace {

// Reads through a 64-byte buffer, so a longer text comes back cut to 63 characters; the buffer
// starts empty, so a control that isn't there reads as "".
std::string itemText(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST(DemoOptions, TheOptionsDialogSetsALevelShownLiveAndAboutShowsAnIcon) {
  cz::test::DemoApp app = cz::test::startDemo(DEMO_APP);
  HWND demo = app.window;
  ASSERT_TRUE(demo);

  chooseFromView(demo, 'O');
  HWND options = shownDialog("Options");
  ASSERT_TRUE(options) << "no options dialog";
  EXPECT_EQ(SendDlgItemMessageA(options, 302, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(itemText(options, 312), "0");
  EXPECT_EQ(itemText(options, 313), "  0 %");

  clickAt(centreOf(GetDlgItem(options, 303)));
  // The click is handled in the demo's own process, so the radio's state is polled for up to two
  // seconds before radio 302 is expected to have lost its mark.
  pumpUntil([&] { return SendDlgItemMessageA(options, 303, BM_GETCHECK, 0, 0) == BST_CHECKED; },
            2000);
  EXPECT_EQ(SendDlgItemMessageA(options, 302, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  HWND bar = GetDlgItem(options, 311);
  RECT r{};
  GetClientRect(bar, &r);
  int arrow = GetSystemMetrics(SM_CXHSCROLL);
  // Half an arrow's width in from the right end is the middle of the right arrow: one line, level
  // 0 to 1, shown as " 10 %".
  clickAt(screenPoint(bar, r.right - arrow / 2, r.bottom / 2));
  pumpUntil([&] { return itemText(options, 312) == "1"; }, 2000);
  EXPECT_EQ(itemText(options, 312), "1");
  EXPECT_EQ(itemText(options, 313), " 10 %");
  // Three pixels left of the arrow is the bar's shaft, so this click pages: level 1 goes to 3, a
  // page of two.
  clickAt(screenPoint(bar, r.right - arrow - 3, r.bottom / 2));
  pumpUntil([&] { return itemText(options, 312) == "3"; }, 2000);
  EXPECT_EQ(itemText(options, 313), " 30 %");

  clickAt(centreOf(GetDlgItem(options, IDOK)));
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(options); }, 3000));

  chooseFromView(demo, 'A');
  HWND about = shownDialog("About the Corvane demo");
  ASSERT_TRUE(about) << "no About dialog";
  HWND icon = GetDlgItem(about, 201);
  ASSERT_TRUE(icon);
  // The condition is never true, so this simply gives the dialog 300 ms to paint before the
  // capture.
  pumpUntil([] { return false; }, 300);
  cz::test::Pixels shot = cz::test::captureClient(about);
  RECT at = ctltest::rectInParent(icon);
  std::uint32_t face = cz::test::rgbOf(GetSysColor(COLOR_BTNFACE));
  // Counts the pixels of the icon's 32 x 32 square that differ from the dialog's face colour; the
  // loops also stop at the capture's edges.
  int painted = 0;
  for (int y = at.top; y < at.top + 32 && y < shot.height; ++y)
    for (int x = at.left; x < at.left + 32 && x < shot.width; ++x) painted += shot.at(x, y) != face;
  EXPECT_GT(painted, 100) << "the icon is drawn";
  typeChord({VK_RETURN});
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(about); }, 3000));

  PostMessageA(demo, WM_CLOSE, 0, 0);
  pumpUntil([&] { return !IsWindow(demo); }, 3000);
  // A demo that hasn't closed within three seconds is ended by force, so that it doesn't outlive
  // the test.
  if (IsWindow(demo)) TerminateProcess(HANDLE(app.process), 0);
}

}  // namespace
