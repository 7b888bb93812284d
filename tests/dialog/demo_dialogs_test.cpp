// The demo's dialogs by real keys: View's tool dialog, modeless beside the
// window, recolours it; View's About comes from the demo's resources.
#include <gtest/gtest.h>

#include <windows.h>

#include "control_support.h"
#include "demo_app.h"
#include "dialog_support.h"
#include "gui_test.h"

using namespace dlgtest;
using ctltest::typeChord;
using cz::test::captureClient;
using cz::test::chooseFromView;
using cz::test::pumpUntil;
using cz::test::shownDialog;

namespace {

constexpr int kRow = 120, kCol = 300;  // a point of the demo's bare background
constexpr uint32_t kBlue = 0x204080, kGrey = 0x606060;

uint32_t background(HWND demo) {
  pumpUntil([] { return false; }, 200);
  return captureClient(demo).at(kCol, kRow);
}

TEST(DemoDialogs, ToolDialogRecoloursAndAboutComesFromResources) {
  cz::test::DemoApp app = cz::test::startDemo(DEMO_APP);
  HWND demo = app.window;
  ASSERT_TRUE(demo);
  SetForegroundWindow(demo);
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == demo; }, 2000));
  ASSERT_EQ(background(demo), kBlue);

  chooseFromView(demo, 'T');
  HWND tools = shownDialog("Tools");
  ASSERT_TRUE(tools) << "no tool dialog";
  EXPECT_EQ(GetWindow(tools, GW_OWNER), demo);
  // Alt+G and Alt+B reach its buttons through the demo's message loop.
  typeChord({VK_MENU, 'G'});
  EXPECT_EQ(background(demo), kGrey);
  SetForegroundWindow(tools);
  pumpUntil([&] { return GetForegroundWindow() == tools; }, 2000);
  typeChord({VK_MENU, 'B'});
  EXPECT_EQ(background(demo), kBlue);
  typeChord({VK_MENU, 'C'});
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(tools); }, 3000)) << "Close did not end it";

  chooseFromView(demo, 'A');
  HWND about = shownDialog("About the Corvane demo");
  ASSERT_TRUE(about) << "no About dialog";
  char text[64] = "";
  GetDlgItemTextA(about, IDOK, text, sizeof text);
  EXPECT_STREQ(text, "&OK");
  typeChord({VK_RETURN});
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(about); }, 3000));
}

}  // namespace
