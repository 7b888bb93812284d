// The print preview on recorded jobs of the PostScript test printer, driven
// by real keys, wheel turns and clicks: paging with its limits, two pages
// and zoom excluding each other with the bar's toggled buttons, the zoom
// factor from the combo box and the menu with its scroll ranges, the page
// drawn to scale, printing the whole job, the current page and a range
// (counted in the PostScript), and no page file left when it closes.  The
// bar takes the look of the process (the tool bar when themed, the classic
// button bar when not: CTest runs the look cases both ways) or the 2007 look
// when the application's own bar has it; that look is kept for the rest of a
// process, and CTest runs each case in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "corvane/bars.h"
#include "corvane/brush.h"
#include "corvane/btnbar.h"
#include "corvane/combobox.h"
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
using B = TBtnBmpData;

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

bool onToolBar(const Item& preview) { return isKindOf(preview[V::oBar], "TTOOLBAR"); }

// The bar's button n (1 to 8: first, previous, next, last, zoom, two pages,
// print, exit), clicked: a tool bar button by its command id, a button bar's
// by its place among the bar's controls.
void clickButton(const Item& preview, int n) {
  HWND bar = hwndOf(preview[V::oBar]);
  POINT at;
  if (onToolBar(preview)) {
    RECT r{};
    SendMessageA(bar, TB_GETRECT, WPARAM(n), LPARAM(&r));
    at = ctltest::screenPoint(bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else {
    at = ctltest::centreOf(hwndOf(preview[V::oBar][W::aControls][std::size_t(n)]));
  }
  ctltest::clickAt(at);
  ctltest::settle(100);
}

// What the zoom (5) or two-pages (6) button shows: which of the DLL's
// toggle bitmaps a button bar's button holds, or the tool bar button's
// image number; and its tool tip.
struct Shown {
  std::string picture, tooltip;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.picture << " '" << s.tooltip << "'";
}
std::vector<uint32_t> bitsOf(HBITMAP bitmap) {
  BITMAP info{};
  if (!GetObjectA(bitmap, sizeof info, &info)) return {};
  BITMAPINFO header{};
  header.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB};
  std::vector<uint32_t> bits(std::size_t(info.bmWidth) * info.bmHeight);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, UINT(info.bmHeight), bits.data(), &header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return bits;
}
// Which of the named bitmaps of the DLL a button bar's button n holds.
std::string heldBitmap(const Item& preview, int n, std::initializer_list<std::string> names) {
  const Item& button = preview[V::oBar][W::aControls][std::size_t(n)];
  std::vector<uint32_t> loaded = bitsOf(HBITMAP(std::intptr_t(button[B::hBitmap1].i64())));
  HMODULE dll = HMODULE(std::intptr_t(preview[V::hNewRes].i64()));
  std::string held = "none of them";
  for (const std::string& name : names) {
    HBITMAP own = LoadBitmapA(dll, name.c_str());
    if (!loaded.empty() && bitsOf(own) == loaded) held = name;
    DeleteObject(own);
  }
  return held;
}

// The button bar's eight buttons hold the DLL's bitmaps of their names with
// that ending ("2", or none in the 97 look).
void expectBitmaps(const Item& preview, const std::string& ending) {
  const char* const names[] = {"Top",  "Previous",  "Next",    "Bottom",
                               "Zoom", "Two_Pages", "Printer", "Exit"};
  for (int n = 1; n <= 8; ++n) {
    std::string plain = names[n - 1], two = plain + "2";
    EXPECT_EQ(heldBitmap(preview, n, {plain, two}), plain + ending) << "button " << n;
  }
}

Shown shownBy(const Item& preview, int n) {
  const Item& bar = preview[V::oBar];
  if (onToolBar(preview)) {
    HWND hBar = hwndOf(bar);
    int image = int(SendMessageA(hBar, TB_GETBITMAP, WPARAM(n), 0));
    const Item& record = bar[TToolBarData::aButtons][std::size_t(n)];  // {bAction, cToolTip, ...}
    return {"image " + std::to_string(image + 1), record[2].str()};
  }
  const Item& button = bar[W::aControls][std::size_t(n)];
  return {heldBitmap(preview, n, {"Zoom2", "Unzoom2", "Two_Pages2", "One_Page2"}),
          button[W::cToolTip].str()};
}

// The dark strokes of the picture that a button bar's button n draws, cut
// to their bounding box: the same whatever background the button's state
// paints and wherever its state moves the picture.
std::vector<int> buttonFace(const Item& preview, int n) {
  ctltest::moveMouseTo(ctltest::centreOf(hwndOf(preview[V::oMeta1])));
  ctltest::settle(150);
  Pixels face = captureClient(hwndOf(preview[V::oBar][W::aControls][std::size_t(n)]));
  auto dark = [&](int x, int y) {
    uint32_t v = face.at(x, y);
    return ((v >> 16) & 255) < 100 && ((v >> 8) & 255) < 100 && (v & 255) < 100;
  };
  int left = face.width, top = face.height, right = -1, bottom = -1;
  for (int y = 2; y < face.height - 2; ++y)  // inside the button's edge
    for (int x = 2; x < face.width - 2; ++x)
      if (dark(x, y))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
  std::vector<int> strokes{right - left};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) strokes.push_back(dark(x, y));
  return strokes;
}

// The zoom combo box: its selection (1-based), and an item chosen by keys.
int comboChoice(const Item& preview) {
  return int(SendMessageA(hwndOf(preview[V::oFactor]), CB_GETCURSEL, 0, 0)) + 1;
}
void chooseByKeys(const Item& preview, char digit) {
  ctltest::clickAt(ctltest::centreOf(hwndOf(preview[V::oFactor])));  // opens the list
  ctltest::settle(100);
  key(WORD(digit));
  key(VK_RETURN);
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

// The look cases: the look of the process, and the 2007 look that the
// application's own button bar in that look gives the preview.
enum class Look { Themed, In2007 };

class PreviewLook : public Preview, public ::testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    Preview::SetUp();
    if (GetParam() == Look::In2007) TBar::New({.oWnd = main_, .l2007 = true});
  }
  // The bar that the look has: the tool bar, a 3-D button bar or a 2007 one.
  void expectLook(const Item& preview) {
    const Item& bar = preview[V::oBar];
    if (GetParam() == Look::In2007) {
      ASSERT_TRUE(isKindOf(bar, "TBAR"));
      EXPECT_TRUE(bar[TBarData::l2007].log());
      EXPECT_FALSE(bar[TBarData::l3D].log());
      EXPECT_TRUE(isKindOf(preview[V::oWnd][W::oMsgBar], "TMSGBAR"));
    } else if (call("ISAPPTHEMED"_f).log()) {
      EXPECT_TRUE(onToolBar(preview));
    } else {
      ASSERT_TRUE(isKindOf(bar, "TBAR"));
      EXPECT_TRUE(bar[TBarData::l3D].log());
      EXPECT_FALSE(bar[TBarData::l2007].log());
    }
    if (GetParam() != Look::In2007) {
      char factor[16] = "";
      GetWindowTextA(hwndOf(preview[V::oSay]), factor, sizeof factor);
      EXPECT_STREQ(factor, "Factor:");
      EXPECT_EQ(GetParent(hwndOf(preview[V::oSay])), hwndOf(bar));
    }
    EXPECT_EQ(GetParent(hwndOf(preview[V::oFactor])), hwndOf(bar));
    if (onToolBar(preview)) return;
    EXPECT_EQ(bar[TBarData::nBtnWidth].i64(), 26);
    const Item& buttons = bar[W::aControls];
    for (std::size_t i = 1; i <= 8; ++i)
      EXPECT_TRUE(buttons[i][W::oCursor].sameAs(preview[V::oHand])) << "button " << i;
    EXPECT_TRUE(preview[V::oZoom].sameAs(buttons[5]));
    EXPECT_TRUE(preview[V::oTwoPages].sameAs(buttons[6]));
    EXPECT_EQ(buttons[8][B::cAction].str(), "::oWnd:End()");
    expectBitmaps(preview, "2");
  }
};

void PrintTo(Look look, std::ostream* out) {
  *out << (look == Look::In2007 ? "Look2007" : "ByTheme");
}

TEST_P(PreviewLook, ThreePagesPagedByKeysWheelAndBarZoomedByComboAndMenuClosedWithoutFiles) {
  Item printer = recordedJob("corvane-preview-paging", 3);
  std::vector<std::string> files = pageFiles(printer);
  ASSERT_EQ(files.size(), 3u);
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    ASSERT_TRUE(preview[V::oWnd].isObject());
    expectLook(preview);
    if (GetParam() != Look::In2007) EXPECT_EQ(labelOf(preview), "Page: 1 / 3");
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
    if (GetParam() != Look::In2007) EXPECT_EQ(labelOf(preview), "Page: 2 / 3");
    wheel(-WHEEL_DELTA, true);
    EXPECT_EQ(pageAfterInput(3), 3) << "with Control: the last page";
    wheel(WHEEL_DELTA, true);
    EXPECT_EQ(pageAfterInput(1), 1) << "with Control away: the first page";

    // The bar pages too: next, last, previous, first.
    for (auto [button, page] :
         {std::pair{3, 2}, std::pair{4, 3}, std::pair{2, 2}, std::pair{1, 1}}) {
      clickButton(preview, button);
      EXPECT_EQ(pageAfterInput(page), page) << "after button " << button;
    }

    // The toggles' states as the bar shows them: the tool bar's image
    // number or the button bar's bitmap, and the tool tip.
    bool tools = onToolBar(preview);
    auto state = [&](const char* bitmap, int image, const char* tooltip) {
      return Shown{tools ? "image " + std::to_string(image) : std::string(bitmap), tooltip};
    };
    EXPECT_EQ(shownBy(preview, 5), state("Zoom2", 5, "Zoom"));
    EXPECT_EQ(shownBy(preview, 6), state("Two_Pages2", 6, "Two pages"));
    std::vector<int> zoomFace, twoPagesFace;
    if (!tools) zoomFace = buttonFace(preview, 5), twoPagesFace = buttonFace(preview, 6);

    // Two pages side by side, then the zoom leaves them.
    clickButton(preview, 6);
    EXPECT_TRUE(preview[V::lTwoPages].log());
    EXPECT_TRUE(IsWindowVisible(hwndOf(preview[V::oMeta2])));
    EXPECT_EQ(preview[V::oMeta2][W::cCaption].str(), files[1]);
    EXPECT_EQ(shownBy(preview, 6), state("One_Page2", 10, "One page"));
    if (!tools) EXPECT_NE(buttonFace(preview, 6), twoPagesFace) << "the one-page bitmap";
    clickButton(preview, 5);
    EXPECT_TRUE(preview[V::lZoom].log());
    EXPECT_FALSE(preview[V::lTwoPages].log());
    EXPECT_FALSE(IsWindowVisible(hwndOf(preview[V::oMeta2])));
    EXPECT_EQ(shownBy(preview, 5), state("Unzoom2", 9, "Unzoom"));
    EXPECT_EQ(shownBy(preview, 6), state("Two_Pages2", 6, "Two pages"));
    if (!tools) {
      EXPECT_NE(buttonFace(preview, 5), zoomFace) << "the unzoom bitmap";
      EXPECT_EQ(buttonFace(preview, 6), twoPagesFace) << "the two-pages bitmap again";
    }
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(1, 20));
    EXPECT_EQ(range(preview, SB_HORZ), std::make_pair(0, 0)) << "no horizontal bar at factor 1";

    // Factor 3 chosen in the combo box by keys.
    EXPECT_EQ(comboChoice(preview), 1);
    chooseByKeys(preview, '3');
    EXPECT_EQ(comboChoice(preview), 3);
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

    // Zoomed out by the bar: factor 1 again in the combo, the bars hidden.
    clickButton(preview, 5);
    EXPECT_FALSE(preview[V::lZoom].log());
    EXPECT_EQ(preview[V::nZFactor].i64(), 1);
    EXPECT_EQ(comboChoice(preview), 1);
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(0, 0));
    EXPECT_EQ(shownBy(preview, 5), state("Zoom2", 5, "Zoom"));
    if (!tools) EXPECT_EQ(buttonFace(preview, 5), zoomFace) << "the zoom bitmap again";

    // Zoomed again (after the double-click time: a second click as quick
    // would be a double click), factor 3 from the menu by keys (Page,
    // Factor, 3): the combo box follows.
    ctltest::settle(int(GetDoubleClickTime()) + 100);
    clickButton(preview, 5);
    EXPECT_TRUE(preview[V::lZoom].log());
    Item item3 = preview[V::aFactor][3];
    EXPECT_EQ(item3[TMenuItemData::cPrompt].str(), "&3");
    EXPECT_EQ(item3[TMenuItemData::nHelpId].i64(), 3);
    cz::test::typeChord({VK_MENU, 'P'});
    cz::test::typeChord({'F'});
    cz::test::typeChord({'3'});
    pumpUntil([&] { return preview[V::nZFactor].i64() == 3; }, 3000);
    EXPECT_EQ(preview[V::nZFactor].i64(), 3);
    EXPECT_EQ(comboChoice(preview), 3);
    EXPECT_TRUE(GetMenuState(GetMenu(hwndOf(preview[V::oWnd])),
                             UINT(item3[TMenuItemData::nId].i64()), MF_BYCOMMAND) &
                MF_CHECKED);
    EXPECT_EQ(range(preview, SB_VERT), std::make_pair(1, 60));

    preview[V::oWnd].send("End"_m);
    ctltest::settle(200);
    EXPECT_TRUE(preview[V::lExit].log());
    EXPECT_TRUE(preview[V::oWnd].isNil());
  });
  for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Looks, PreviewLook, ::testing::Values(Look::Themed, Look::In2007));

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

// The application's buttons join a button bar just before the exit button,
// made with its own resource module current; the tool bar has none.
TEST_P(PreviewLook, ApplicationButtonsJoinTheButtonBarJustBeforeExit) {
  Item seen = Item::array(), clicks = Item::array();
  call("RPREVUSERBTNS"_f, block(with(seen, clicks), [](Item& seen, Item& clicks,
                                                       const Item& preview, const Item& bar) {
         seen.push(preview);
         seen.push(bar);
         seen.push(call("GETRESOURCES"_f));
         TBtnBmp::NewBar({.cMsg = "Mine",
                          .bAction = block(with(clicks), [](Item& clicks) { clicks.push(true); }),
                          .oBar = bar,
                          .cToolTip = "Mine",
                          .cCaption = "Mine"});
       }));
  Item printer = recordedJob("corvane-preview-user-buttons", 2);
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    if (onToolBar(preview)) {
      EXPECT_EQ(seen.len(), 0u) << "the tool bar takes no buttons of the application";
    } else {
      ASSERT_EQ(seen.len(), 3u);
      EXPECT_TRUE(seen[1].sameAs(preview));
      EXPECT_TRUE(seen[2].sameAs(preview[V::oBar]));
      EXPECT_EQ(seen[3].i64(), preview[V::hOldRes].i64()) << "the application's resources";
      EXPECT_NE(seen[3].i64(), preview[V::hNewRes].i64());
      const Item& buttons = preview[V::oBar][W::aControls];
      EXPECT_EQ(buttons[8][W::cCaption].str(), "Mine");
      EXPECT_TRUE(buttons[8][W::oCursor].sameAs(preview[V::oHand]));
      EXPECT_EQ(buttons[9][B::cAction].str(), "::oWnd:End()");
      EXPECT_GT(ctltest::rectInParent(hwndOf(buttons[9])).left,
                ctltest::rectInParent(hwndOf(buttons[8])).left);
      clickButton(preview, 8);
      EXPECT_EQ(clicks.len(), 1u);
      clickButton(preview, 9);  // exit
      EXPECT_TRUE(pumpUntil([&] { return preview[V::lExit].log(); }, 3000));
    }
    if (preview[V::oWnd].isObject()) preview[V::oWnd].send("End"_m);
  });
  call("RPREVUSERBTNS"_f, Item());
}

// An application bar whose first button has the 97 look gives the bar
// buttons the 97 look's bitmaps; the toggles keep theirs.
TEST_F(Preview, ApplicationBarOfThe97LookGivesItsBitmaps) {
  Item appBar = TBar::New({.oWnd = main_, .l2007 = true});
  TBtnBmp::NewBar({.oBar = appBar, .cToolTip = "Flat", .lBorder = false});
  Item printer = recordedJob("corvane-preview-97", 2);
  probe::runInLoop(main_, [&] {
    Item preview = openPreview(printer);
    ASSERT_TRUE(isKindOf(preview[V::oBar], "TBAR"));
    expectBitmaps(preview, "");
    clickButton(preview, 5);
    EXPECT_EQ(shownBy(preview, 5).picture, "Unzoom2");
    preview[V::oWnd].send("End"_m);
  });
}

// The 2007 look paints its own labels over the bar's gradient: "Factor:" at
// column 285 and the page label at 380, row 7, the count only for a job of
// more than one page; paging repaints the label.
TEST_F(Preview, Look2007PaintsItsFactorAndPageLabelsOnTheBar) {
  TBar::New({.oWnd = main_, .l2007 = true});
  struct Case {
    int pages;
    const char* label;
  };
  for (Case c : {Case{1, "Page: 1"}, Case{3, "Page: 1 / 3"}}) {
    Item printer = recordedJob("corvane-preview-labels", c.pages);
    probe::runInLoop(main_, [&] {
      Item preview = openPreview(printer);
      const Item& bar = preview[V::oBar];
      ASSERT_TRUE(bar[TBarData::l2007].log());
      EXPECT_TRUE(preview[V::oSay].isNil()) << "no label controls in this look";
      EXPECT_TRUE(preview[V::oPage].isNil());
      HWND hBar = hwndOf(bar);
      HDC dc = GetDC(hBar);
      HGDIOBJ old =
          SelectObject(dc, HGDIOBJ(std::intptr_t(preview[V::oFont].send("hFont"_m).i64())));
      auto widthOf = [&](const char* text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
        return int(size.cx);
      };
      int factorWidth = widthOf("Factor:"), labelWidth = widthOf(c.label),
          pageWidth = widthOf("Page: 1");
      SelectObject(dc, old);
      ReleaseDC(hBar, dc);
      // Text pixels (dark on the light gradient) in columns x0 to x1 of the labels' row.
      auto darkIn = [&](const Pixels& p, int x0, int x1) {
        int n = 0;
        for (int y = 7; y < 7 + 15 && y < p.height; ++y)
          for (int x = x0; x < x1 && x < p.width; ++x) {
            uint32_t v = p.at(x, y);
            if (((v >> 16) & 255) < 128 && ((v >> 8) & 255) < 128 && (v & 255) < 128) ++n;
          }
        return n;
      };
      Pixels shown = captureClient(hBar);
      EXPECT_GT(darkIn(shown, 285, 285 + factorWidth), 10) << "Factor:";
      EXPECT_EQ(darkIn(shown, 275, 284), 0);
      EXPECT_GT(darkIn(shown, 380, 380 + pageWidth), 10) << c.label;
      EXPECT_EQ(darkIn(shown, 370, 379), 0);
      EXPECT_EQ(darkIn(shown, 380 + labelWidth + 2, 380 + labelWidth + 60), 0)
          << "nothing after " << c.label;
      if (c.pages > 1) {
        EXPECT_GT(darkIn(shown, 380 + pageWidth + 2, 380 + labelWidth + 1), 5) << "the count";
        key(VK_NEXT);
        pumpUntil([&] { return preview[V::nPage].i64() == 2; }, 2000);
        ctltest::settle(100);
        Pixels paged = captureClient(hBar);
        bool changed = false;
        for (int y = 7; y < 22; ++y)
          for (int x = 380; x < 380 + pageWidth; ++x) changed |= paged.at(x, y) != shown.at(x, y);
        EXPECT_TRUE(changed) << "the label shows page 2";
      }
      preview[V::oWnd].send("End"_m);
    });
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
