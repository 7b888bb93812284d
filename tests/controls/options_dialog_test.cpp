// The everyday controls bound to a dialog from its resource, and made in a
// dialog built in memory: the icon, the radio menu bound to a number, the
// scroll bar setting a level that a say shows live, a say through a
// picture, bitmap buttons; real clicks and the dialog's own scroll bar.
#include <gtest/gtest.h>

#include "control_images.h"
#include "control_support.h"
#include "corvane/button_bmp.h"
#include "corvane/dialog.h"
#include "corvane/icon.h"
#include "corvane/radio.h"
#include "corvane/say.h"
#include "corvane/scroll_bar.h"
#include "gui_test.h"
#include "scroll_input.h"
#include "test_files.h"

using namespace ctltest;
using cz::test::captureClient;
using cz::test::pumpUntil;
using cz::test::Scratch;
using I = TIconData;
using M = TRadMenuData;
using S = TScrollBarData;

namespace {

// The block reads and writes the captured variable: a nil x leaves it as it is, any other x is
// stored first, and the value it then holds comes back. Nil itself can therefore not be stored
// this way.
Item setGet(const Var& v) {
  return block(with(v), [](Item& v, const Item& x) {
    if (!x.isNil()) v = x;
    return v;
  });
}

// The buffer holds 63 characters and the terminator; a longer text would come back cut, which the
// short texts compared here never reach.
std::string textOf(HWND hwnd) {
  char text[64] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The Vars are cells shared between the test and the controls' blocks, so a click can be checked
// by reading them. bar and levelSay are Vars, unlike the other controls, because a block has to
// capture them before those controls exist. size starts at 2, so the second radio button must come
// up checked.
struct Options {
  Var size{2}, changes{0}, level{0}, closed{0};
  Var bar{Item()}, levelSay{Item()};
  Item dialog, icon, radios, value, ok;
};

// The scroll bar's moves keep the level and show it in the say.
Item showLevel(Options& o) {
  // The level has to be stored before the say is refreshed, because the say's bText reads that
  // same cell; in the other order the say would show the level of the move before.
  return block(with(o.level, o.bar, o.levelSay), [](Item& level, Item& bar, Item& say) {
    level = bar.send("GetPos"_m);
    say.send("Refresh"_m);
  });
}

// The dialog is made first, since every control below names it as its oWnd.
void bindOptions(Options& o, const std::string& bitmap) {
  o.dialog = TDialog::New({.cResName = "OPTIONS", .hResources = call("GETINSTANCE"_f)});
  o.icon = TIcon::ReDefine({.nId = 201, .cResName = "CZICON", .oWnd = o.dialog});
  o.radios =
      TRadMenu::Redefine({.bSetGet = setGet(o.size),
                          .oWnd = o.dialog,
                          .anIds = Item::array({211, 212, 213}),
                          .bChange = block(with(o.changes), [](Item& n) { n = n + Item(1); })});
  // At this point the bar and the say are still nil. The block captures their cells, which are
  // filled by the two assignments that follow, before any scrolling can run it. The same block
  // serves line and page moves, as it asks the bar for its position rather than counting steps.
  Item moved = showLevel(o);
  *o.bar = TScrollBar::ReDefine({.nId = 221,
                                 .nMin = 0,
                                 .nMax = 10,
                                 .nPgStep = 3,
                                 .oWnd = o.dialog,
                                 .bUp = moved,
                                 .bDown = moved,
                                 .bPgUp = moved,
                                 .bPgDown = moved});
  *o.levelSay = TSay::ReDefine(
      {.nId = 231, .bText = block(with(o.level), [](Item& l) { return l; }), .oWnd = o.dialog});
  // The number has one decimal but the picture asks for two, and @E writes a decimal comma: 12.5
  // is shown as "12,50".
  o.value = TSay::ReDefine({.nId = 232,
                            .bText = block([] { return Item::number(12.5, 10, 1); }),
                            .oWnd = o.dialog,
                            .cPicture = "@E 99.99"});
  // Both buttons share this block. The count goes up before the dialog ends, so a closed of 1
  // later shows that the action ran exactly once.
  Item close = block(with(o.dialog, o.closed), [](Item& d, Item& n) {
    n = n + Item(1);
    d.send("End"_m);
  });
  // The text goes to the left and the bitmap to the right, which is what the pixel scan at the end
  // of the test measures. The two buttons also spell the layout word in different cases.
  o.ok =
      TButtonBmp::ReDefine({.nId = IDOK, .bAction = close, .oWnd = o.dialog}, bitmap, "textleft");
  TButtonBmp::ReDefine({.nId = IDCANCEL, .bAction = close, .oWnd = o.dialog, .lCancel = true},
                       bitmap, "TEXTRIGHT");
}

TEST(OptionsDialog, ControlsBoundFromTheResourceShowAndTakeRealInput) {
  Scratch dir("options");
  std::string bitmap = dir.path("blue.bmp");
  // Only the x = 0 and y = 0 edges are white, so the bitmap's last column, x = 9, is blue and
  // marks its right edge for the scan further down.
  writeBmp(bitmap, 10, 10, 24,
           [](int x, int y) -> std::uint32_t { return x == 0 || y == 0 ? 0xFFFFFF : 0x0000FF; });
  Options o;
  bindOptions(o, bitmap);
  // Activated without lModal, the dialog stays open while the call returns, and the test can go on
  // to send it input.
  TDialog::Activate(o.dialog, {.lCentered = true, .lModal = false});
  HWND dlg = hwndOf(o.dialog);
  ASSERT_TRUE(IsWindow(dlg));
  SetForegroundWindow(dlg);
  pumpUntil([&] { return GetForegroundWindow() == dlg; }, 2000);
  settle();

  EXPECT_EQ(hwndOf(o.icon), GetDlgItem(dlg, 201));
  // LoadIcon hands out a shared icon, so loading the same resource again gives the same handle and
  // the two can be compared directly.
  EXPECT_EQ(reinterpret_cast<HICON>(std::uintptr_t(o.icon[I::hIcon].i64())),
            LoadIconA(GetModuleHandleA(nullptr), "CZICON"));
  {
    // A repaint is forced and pumped before the capture, so that the pixels counted come from the
    // control's own painting.
    InvalidateRect(hwndOf(o.icon), nullptr, TRUE);
    settle();
    auto shot = captureClient(hwndOf(o.icon));
    int painted = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) painted += shot.at(x, y) == 0;
    EXPECT_GT(painted, 20) << "the icon's black pixels";
  }
  const Item& radios = o.radios[M::aItems];
  // True only when button n is checked and both others are not: each button's state is compared
  // with i == n, so no mark at all or a second mark also fails. The items count from 1.
  auto checkedIs = [&](int n) {
    for (int i = 1; i <= 3; ++i)
      if ((SendMessageA(hwndOf(radios[std::size_t(i)]), BM_GETCHECK, 0, 0) == BST_CHECKED) !=
          (i == n))
        return false;
    return true;
  };
  EXPECT_TRUE(checkedIs(2));
  // No help ids were given, so the buttons get 100, 101 and 102.
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(radios[i][W::nHelpId].ni(), int(99 + i));
  EXPECT_EQ(textOf(GetDlgItem(dlg, 232)), "12,50");
  EXPECT_EQ((*o.bar).send("nOrientation"_m).ni(), 2) << "the item is horizontal";

  // The dialog's own bar: 1 to 2 at 1.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(dlg, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(si.nMax, 2);
  EXPECT_EQ(si.nPos, 1);
  EXPECT_TRUE(isKindOf(o.dialog[W::oVScroll], "TSCROLLBAR"));

  clickAt(centreOf(hwndOf(radios[3])));
  // The click is real input that arrives through the message queue, so the variable is waited for
  // instead of being read at once. The single change counted afterwards also shows that binding
  // the menu with a valid option ran no bChange.
  pumpUntil([&] { return (*o.size).ni() == 3; }, 2000);
  EXPECT_EQ((*o.size).ni(), 3);
  EXPECT_EQ((*o.changes).ni(), 1);
  EXPECT_TRUE(checkedIs(3));

  // Two clicks on the bar's right arrow, one in its page area.
  HWND bar = hwndOf(*o.bar);
  RECT r{};
  GetClientRect(bar, &r);
  // SM_CXHSCROLL is the width of a horizontal bar's arrow button, so half of it in from the right
  // edge is the middle of the right arrow.
  int arrow = GetSystemMetrics(SM_CXHSCROLL);
  for (int i = 0; i < 2; ++i) {
    pressAndDrag(screenPoint(bar, r.right - arrow / 2, r.bottom / 2));
  }
  EXPECT_EQ((*o.level).ni(), 2);
  EXPECT_EQ(textOf(GetDlgItem(dlg, 231)), "2") << "the level shown live";
  // Three pixels left of the arrow is the page area, as the thumb at 2 of 10 is still far to the
  // left. One page adds nPgStep: 2 + 3 = 5.
  pressAndDrag(screenPoint(bar, r.right - arrow - 3, r.bottom / 2));
  EXPECT_EQ((*o.level).ni(), 5);
  EXPECT_EQ(textOf(GetDlgItem(dlg, 231)), "5");

  // The bitmap sits 6 pixels from the OK button's right edge.
  auto shot = captureClient(hwndOf(o.ok));
  RECT okRect{};
  GetClientRect(hwndOf(o.ok), &okRect);
  int rightmostBlue = -1;
  // The scan runs left to right and keeps the last match, giving the bitmap's right edge; without
  // any blue pixel it stays -1.
  for (int x = 0; x < shot.width; ++x)
    if (shot.at(x, shot.height / 2) == 0x0000FF) rightmostBlue = x;
  // okRect.right is one past the last pixel, hence the extra 1: in a button 80 wide with its last
  // blue pixel at 73, 80 - 1 - 73 = 6 pixels remain.
  EXPECT_EQ(okRect.right - 1 - rightmostBlue, 6);

  clickAt(centreOf(hwndOf(o.ok)));
  pumpUntil([&] { return !IsWindow(dlg); }, 2000);
  EXPECT_FALSE(IsWindow(dlg));
  EXPECT_EQ((*o.closed).ni(), 1);
}

// In a dialog built in memory the controls are items of its template, at
// twice their coordinates in dialog units.
TEST(OptionsDialog, ControlsMadeInAnInMemoryDialogBecomeItsItems) {
  Item dialog = TDialog::New({.nTop = 40,
                              .nLeft = 40,
                              .nBottom = 260,
                              .nRight = 400,
                              .cCaption = "In memory",
                              .lPixel = true});
  Var size(1);
  Item radios = TRadMenu::New({.nRow = 10,
                               .nCol = 10,
                               .acItems = Item::array({"a", "b", "c"}),
                               .bSetGet = setGet(size),
                               .oWnd = dialog,
                               .nWidth = 40,
                               .lPixel = true});
  Item bar = TScrollBar::New(
      {.nRow = 10, .nCol = 100, .nMin = 0, .nMax = 10, .oWnd = dialog, .lPixel = true});
  Item say = TSay::New({.nRow = 60,
                        .nCol = 10,
                        .bText = block([] { return Item("said"); }),
                        .oWnd = dialog,
                        .lPixel = true});
  // The controls are made before the dialog is activated; their windows are looked at only after
  // it.
  TDialog::Activate(dialog, {.lModal = false});
  HWND dlg = hwndOf(dialog);
  ASSERT_TRUE(IsWindow(dlg));
  EXPECT_TRUE(IsWindow(hwndOf(bar)));
  EXPECT_EQ(textOf(hwndOf(say)), "said");
  char cls[16] = {};
  GetClassNameA(hwndOf(bar), cls, sizeof cls);
  // Window class names ignore case, so the spelling that Windows reports does not matter.
  EXPECT_STRCASEEQ(cls, "SCROLLBAR");
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  // SB_CTL is used because the handle is itself a scroll bar control, not a window that has a bar
  // of its own.
  GetScrollInfo(hwndOf(bar), SB_CTL, &si);
  EXPECT_EQ(si.nMax, 10);
  EXPECT_EQ(SendMessageA(hwndOf(radios[M::aItems][1]), BM_GETCHECK, 0, 0), BST_CHECKED);
  clickAt(centreOf(hwndOf(radios[M::aItems][2])));
  pumpUntil([&] { return (*size).ni() == 2; }, 2000);
  EXPECT_EQ((*size).ni(), 2);
  dialog.send("End"_m);
}

}  // namespace
