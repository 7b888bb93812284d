// The print preview on recorded jobs of the PostScript test printer, driven
// by real keys, wheel turns and clicks: paging with its limits, two pages
// and zoom excluding each other, the zoom factor's scroll ranges, the page
// drawn to scale, printing the whole job, the current page and a range
// (counted in the PostScript), and no page file left when it closes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "corvane/brush.h"
#include "corvane/menu.h"
#include "corvane/metafile_view.h"
#include "corvane/preview.h"
#include "corvane/printer.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "printing_support.h"
#include "probe_window.h"

using namespace cz;
using namespace cz::test;

namespace {

using P = TPrinterData;
using V = TPreviewData;
using M = TMetaFileData;
using W = TWindowData;

HWND hwndOf(const Item& wnd) { return probe::hwndOf(wnd); }

// Page k's box in device units: k to k + 2 cm down, 2 to 5 cm across.
Item boxOf(const Item& printer, int k) {
  return printer.send("CmRect2Pix"_m, Item::array({k, 2, k + 2, 5}));
}

// A recorded job of n pages; page k has a black box k centimetres from the
// top and 2 from the left, 3 cm wide and 2 cm high.
Item recordedJob(const std::string& title, int pages) {
  Item printer = TPrinter::New({.cDocument = title, .lMeta = true});
  for (int k = 1; k <= pages; ++k) {
    printer.send("StartPage"_m);
    Item black = TBrush::New({.nRGBColor = 0});
    printer.send("FillRect"_m, boxOf(printer, k), black);
    black.send("End"_m);
    printer.send("EndPage"_m);
  }
  return printer;
}

std::vector<std::string> pageFiles(const Item& printer) {
  std::vector<std::string> files;
  for (std::size_t i = 1; i <= printer[P::aMeta].len(); ++i)
    files.push_back(printer[P::aMeta][i].str());
  return files;
}

Item openPreview(const Item& printer) {
  Item preview = TPreviewClass().instance().send("New"_m, printer);
  preview.send("Activate"_m);
  HWND wnd = hwndOf(preview[V::oWnd]);
  SetForegroundWindow(wnd);
  ctltest::settle(200);
  return preview;
}

std::string labelOf(const Item& preview) {
  char text[64] = "";
  GetWindowTextA(hwndOf(preview[V::oPage]), text, sizeof text);
  return text;
}

void key(WORD vk) { ctltest::typeChord({vk}); }
void wheel(int delta, bool control) {
  if (control) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_CONTROL;
    SendInput(1, &down, sizeof down);
  }
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = DWORD(delta);
  SendInput(1, &in, sizeof in);
  if (control) {
    INPUT up{};
    up.type = INPUT_KEYBOARD;
    up.ki.wVk = VK_CONTROL;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &up, sizeof up);
  }
  ctltest::settle(100);
}

// The tool bar button with that command id (1 to 8), clicked.
void clickButton(const Item& preview, int id) {
  HWND bar = hwndOf(preview[V::oBar]);
  RECT r{};
  SendMessageA(bar, TB_GETRECT, WPARAM(id), LPARAM(&r));
  ctltest::clickAt(ctltest::screenPoint(bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ctltest::settle(100);
}

std::pair<int, int> range(const Item& preview, int bar) {
  int low = -1, high = -1;
  GetScrollRange(hwndOf(preview[V::oWnd]), bar, &low, &high);
  return {low, high};
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDllDirectoryA(VUMO_DIR);
    main_ = probe::newProbe(0, 0, 100, 200);
  }
  Item main_;
};

TEST_F(Preview, ThreePagesPagedByKeysWheelAndBarZoomedAndClosedWithoutFiles) {
  Item printer = recordedJob("corvane-preview-paging", 3);
  std::vector<std::string> files = pageFiles(printer);
  ASSERT_EQ(files.size(), 3u);
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    ASSERT_TRUE(preview[V::oWnd].isObject());
    EXPECT_EQ(labelOf(preview), "Page: 1 / 3");
    const Item& meta1 = preview[V::oMeta1];
    EXPECT_EQ(meta1[W::cCaption].str(), files[0]);

    struct Step {
      WORD vk;
      int page;
    };
    // Page Down, End (and End again at the limit), Page Up, Home, Page Up at the first.
    // The page that the input has led to, once its messages have come through.
    auto pageAfterInput = [&](int expected) {
      pumpUntil([&] { return preview[V::nPage].i64() == expected; }, 2000);
      return preview[V::nPage].i64();
    };
    for (Step s : {Step{VK_NEXT, 2}, Step{VK_END, 3}, Step{VK_END, 3}, Step{VK_PRIOR, 2},
                   Step{VK_HOME, 1}, Step{VK_PRIOR, 1}}) {
      key(s.vk);
      EXPECT_EQ(pageAfterInput(s.page), s.page) << "after key " << s.vk;
    }
    EXPECT_EQ(meta1[W::cCaption].str(), files[0]);
    ctltest::moveMouseTo(ctltest::centreOf(hwndOf(meta1)));  // the wheel turned over the page
    wheel(-WHEEL_DELTA, false);
    EXPECT_EQ(pageAfterInput(2), 2) << "a turn towards the user: the next page";
    EXPECT_EQ(labelOf(preview), "Page: 2 / 3");
    wheel(-WHEEL_DELTA, true);
    EXPECT_EQ(pageAfterInput(3), 3) << "with Control: the last page";
    wheel(WHEEL_DELTA, true);
    EXPECT_EQ(pageAfterInput(1), 1) << "with Control away: the first page";

    // Two pages side by side, then the zoom leaves them.
    clickButton(preview, 6);
    EXPECT_TRUE(preview[V::lTwoPages].log());
    EXPECT_TRUE(IsWindowVisible(hwndOf(preview[V::oMeta2])));
    EXPECT_EQ(preview[V::oMeta2][W::cCaption].str(), files[1]);
    clickButton(preview, 5);
    EXPECT_TRUE(preview[V::lZoom].log());
    EXPECT_FALSE(preview[V::lTwoPages].log());
    EXPECT_FALSE(IsWindowVisible(hwndOf(preview[V::oMeta2])));
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(1, 20));
    EXPECT_EQ(range(preview, SB_HORZ), std::make_pair(0, 0)) << "no horizontal bar at factor 1";

    // Factor 3 from the menu: the command its item sends.
    Item item3 = preview[V::aFactor][3];
    EXPECT_EQ(item3[TMenuItemData::cPrompt].str(), "&3");
    EXPECT_EQ(item3[TMenuItemData::nHelpId].i64(), 3);
    SendMessageA(hwndOf(preview[V::oWnd]), WM_COMMAND, WPARAM(item3[TMenuItemData::nId].i64()), 0);
    ctltest::settle(100);
    EXPECT_TRUE(GetMenuState(GetMenu(hwndOf(preview[V::oWnd])),
                             UINT(item3[TMenuItemData::nId].i64()), MF_BYCOMMAND) &
                MF_CHECKED);
    EXPECT_EQ(preview[V::nZFactor].i64(), 3);
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(1, 60));
    EXPECT_EQ(range(preview, SB_HORZ), std::make_pair(1, 60));
    EXPECT_EQ(meta1[M::nXZoom].i64(), 3);
    SetFocus(hwndOf(meta1));
    key(VK_END);
    EXPECT_EQ(meta1[M::nXorig].num(), 10) << "End shows the page's right edge, inside 0 to 10";
    EXPECT_EQ(meta1[M::nYorig].num(), 10);
    key(VK_HOME);
    EXPECT_EQ(meta1[M::nYorig].num(), 0);
    key(VK_DOWN);
    EXPECT_GT(meta1[M::nYorig].num(), 0);
    EXPECT_LT(meta1[M::nYorig].num(), 1);

    // Zoom out by the menu's Unzoom: factor 1 again, the bars hidden.
    preview.send("Zoom"_m, true);
    EXPECT_FALSE(preview[V::lZoom].log());
    EXPECT_EQ(preview[V::nZFactor].i64(), 1);
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(0, 0));

    preview[V::oWnd].send("End"_m);
    ctltest::settle(200);
    EXPECT_TRUE(preview[V::lExit].log());
    EXPECT_TRUE(preview[V::oWnd].isNil());
  });
  for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(Preview, ShownPageIsTheRecordedPageScaledIntoTheView) {
  Item printer = recordedJob("corvane-preview-scale", 1);
  double horzRes = printer.send("nHorzRes"_m).num(), vertRes = printer.send("nVertRes"_m).num();
  Item box = boxOf(printer, 1);
  double top = box[1].num(), left = box[2].num(), bottom = box[3].num(), right = box[4].num();
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    HWND view = hwndOf(preview[V::oMeta1]);
    Pixels p = captureClient(view);
    ASSERT_GT(p.width, 50);
    auto x = [&](double u) { return int(u / horzRes * p.width); };
    auto y = [&](double u) { return int(u / vertRes * p.height); };
    int midX = (x(left) + x(right)) / 2, midY = (y(top) + y(bottom)) / 2;
    EXPECT_EQ(p.at(midX, midY), 0u) << "the box's middle";
    EXPECT_EQ(p.at(x(left) - 3, midY), 0xFFFFFFu) << "left of the box";
    EXPECT_EQ(p.at(x(right) + 3, midY), 0xFFFFFFu) << "right of the box";
    EXPECT_EQ(p.at(midX, y(bottom) + 3), 0xFFFFFFu) << "below the box";
    EXPECT_EQ(p.at(midX, y(top) - 3), 0xFFFFFFu) << "above the box";
    preview[V::oWnd].send("End"_m);
  });
}

TEST_F(Preview, OnePageJobHasNoCountRefusesTwoPagesAndPrintsWithoutTheDialog) {
  forgetJob("corvane-preview-one");
  Item printer = recordedJob("corvane-preview-one", 1);
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    EXPECT_EQ(labelOf(preview), "Page: 1");
    key(VK_NEXT);
    EXPECT_EQ(preview[V::nPage].i64(), 1);
    clickButton(preview, 6);
    EXPECT_FALSE(preview[V::lTwoPages].log()) << "refused for one page";
    DialogAnswerer answerer(IDCANCEL);
    clickButton(preview, 7);
    EXPECT_EQ(answerer.count(), 0) << "no range dialog for one page";
    preview[V::oWnd].send("End"_m);
  });
  std::string ps = printedJob("corvane-preview-one");
  EXPECT_EQ(numberAfter(ps, "%%Pages: "), 1);
}

// The range dialog: the fields disabled until the range option; a last page
// below the first beeps and keeps the focus; the counts of options 1 to 3.
TEST_F(Preview, RangeDialogPrintsAllTheCurrentOrARangeOfPages) {
  struct Case {
    const char* title;
    int option;  // the radio button 103, 104 or 105
    const char* first;
    const char* last;
    int pages;
  };
  for (Case c : {Case{"corvane-preview-all", 103, "", "", 4},
                 Case{"corvane-preview-current", 104, "", "", 1},
                 Case{"corvane-preview-range", 105, "2", "3", 2}}) {
    forgetJob(c.title);
    Item printer = recordedJob(c.title, 4);
    bool disabledAtFirst = false, enabledByRange = true, lastBelowFirstKept = false;
    probe::runInLoop(main_, [&] {
      Item preview = openPreview(printer);
      key(VK_NEXT);  // the current page is 2
      DialogAnswerer answerer(101, [&](HWND dialog) {
        HWND first = GetDlgItem(dialog, 106), last = GetDlgItem(dialog, 107);
        // The dialog may show before its start block has run: wait for it a while.
        for (int i = 0; i < 50 && !disabledAtFirst; ++i, Sleep(20))
          disabledAtFirst = !IsWindowEnabled(first) && !IsWindowEnabled(last);
        ctltest::clickAt(ctltest::centreOf(GetDlgItem(dialog, c.option)));
        Sleep(100);
        enabledByRange = IsWindowEnabled(first) && IsWindowEnabled(last);
        if (c.option != 105) return;
        auto focused = [&] {
          GUITHREADINFO info{};
          info.cbSize = sizeof info;
          GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
          return info.hwndFocus;
        };
        ctltest::clickAt(ctltest::centreOf(first));
        ctltest::typeChord({WORD(c.first[0])});
        ctltest::typeChord({VK_TAB});
        Sleep(150);
        // A last page below the first: refused, the focus stays.
        ctltest::typeChord({'1'});
        ctltest::typeChord({VK_TAB});
        Sleep(200);
        lastBelowFirstKept = focused() == last;
        ctltest::typeChord({WORD(c.last[0])});
        ctltest::typeChord({VK_TAB});
        Sleep(100);
      });
      clickButton(preview, 7);
      pumpUntil([&] { return answerer.count() > 0; }, 5000);
      ctltest::settle(300);
      preview[V::oWnd].send("End"_m);
    });
    EXPECT_TRUE(disabledAtFirst) << c.title;
    EXPECT_EQ(enabledByRange, c.option == 105) << c.title;
    if (c.option == 105) EXPECT_TRUE(lastBelowFirstKept);
    std::string ps = printedJob(c.title);
    EXPECT_EQ(numberAfter(ps, "%%Pages: "), c.pages) << c.title;
  }
}

TEST_F(Preview, NoJobAndNoResourceDllAreReportedAndLeaveNoWindowNorFiles) {
  {
    DialogAnswerer answerer(IDOK);
    Item preview = TPreviewClass().instance().send("New"_m, Item());
    preview.send("Activate"_m);
    EXPECT_TRUE(preview[V::lExit].log());
    EXPECT_TRUE(preview[V::oWnd].isNil());
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_NE(answerer.answers()[0].text.find("no recorded print job"), std::string::npos);
  }
  // The application's block for bar buttons: kept, and answered without an argument.
  Item buttons = block([] { return true; });
  EXPECT_TRUE(call("RPREVUSERBTNS"_f, buttons).sameAs(buttons));
  EXPECT_TRUE(call("RPREVUSERBTNS"_f).sameAs(buttons));

  SetDllDirectoryA("");
  Item printer = recordedJob("corvane-preview-nodll", 2);
  std::vector<std::string> files = pageFiles(printer);
  DialogAnswerer answerer(IDOK);
  Item preview = TPreviewClass().instance().send("New"_m, printer);
  preview.send("Activate"_m);
  EXPECT_TRUE(preview[V::oWnd].isNil());
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_EQ(answerer.answers()[0].caption, "Corvane Printing Error");
  EXPECT_NE(answerer.answers()[0].text.find("Vumo32.dll not found"), std::string::npos);
  for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

}  // namespace
