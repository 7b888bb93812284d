// TWindow:New with its defaults and styles, the window table, End and
// Destroy, the application window's WM_QUIT, and the creation error.
#include <gtest/gtest.h>

#include <string>

#include "corvane/window.h"
#include "error_capture.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::ErrorCapture;
using cz::test::pumpPending;
using cz::test::pumpUntil;

// A subclass of TWindow with an lRegistered of its own that starts as .F., so the registration of
// its Windows class is followed apart from that of TWindow.
CZ_DATA(TOnce, TWindow);
CZ_CLASS(TOnce, TWindow) { c.classData("lRegistered", false); }

namespace {

const Item none;

// Unsigned, because WS_POPUP is the top bit: as a signed long such a style would be negative and
// would not compare well with the masks.
std::uint32_t windowStyle(HWND hWnd) { return std::uint32_t(GetWindowLongA(hWnd, GWL_STYLE)); }

RECT windowRect(HWND hWnd) {
  RECT rc{};
  GetWindowRect(hWnd, &rc);
  return rc;
}

// PM_NOREMOVE leaves the WM_QUIT in the queue. Taking it out would keep the message loop that the
// test runs in from seeing it and ending.
bool quitPending() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

TEST(WindowNew, DefaultsGiveATextSizedFramedWindow) {
  Item wnd = TWindow::New();
  HWND hWnd = hwndOf(wnd);
  ASSERT_TRUE(IsWindow(hWnd));
  // At 16 pixels a row and 8 a column, these defaults are rows 2 to 20 and columns 2 to 70: 2 * 16
  // = 32, 2 * 8 = 16, 20 * 16 = 320 and 70 * 8 = 560.
  EXPECT_EQ(wnd[W::nTop].i64(), 32);
  EXPECT_EQ(wnd[W::nLeft].i64(), 16);
  EXPECT_EQ(wnd[W::nBottom].i64(), 320);
  EXPECT_EQ(wnd[W::nRight].i64(), 560);
  const std::uint32_t expected =
      WS_CLIPCHILDREN | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  EXPECT_EQ(std::uint32_t(wnd[W::nStyle].nl()), expected);
  // Compared through a mask, since Windows adds style bits of its own, such as WS_CLIPSIBLINGS on
  // a top-level window. The data nStyle above holds just what New worked out and is compared in
  // full.
  EXPECT_EQ(windowStyle(hWnd) & expected, expected);
  EXPECT_EQ(windowStyle(hWnd) & (WS_POPUP | WS_CHILD | WS_VSCROLL | WS_HSCROLL), 0u);
  RECT rc = windowRect(hWnd);
  EXPECT_EQ(rc.left, 16);
  EXPECT_EQ(rc.top, 32);
  // Both edges count as part of the window, which adds one pixel: 560 - 16 + 1 = 545 wide and 320
  // - 32 + 1 = 289 high.
  EXPECT_EQ(rc.right - rc.left, 545);
  EXPECT_EQ(rc.bottom - rc.top, 289);
  EXPECT_EQ(wnd[W::cCaption].str(), "");
  EXPECT_EQ(call("GETWINDOWTEXT"_f, wnd[W::hWnd]).str(), "");
  EXPECT_EQ(wnd[W::nClrText].i64(), std::int64_t(GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(wnd[W::nClrPane].i64(), std::int64_t(GetSysColor(COLOR_WINDOW)));
  LOGBRUSH brush{};
  ASSERT_TRUE(wnd[W::oBrush].isObject());
  GetObjectA(reinterpret_cast<HBRUSH>(std::uintptr_t(wnd[W::oBrush].send("hBrush"_m).i64())),
             sizeof brush, &brush);
  EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_WINDOW));
  // New makes the window it has just created the default parent window, so this must be the same
  // object and not merely an equal one.
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(wnd));
  EXPECT_TRUE(wnd[W::lVisible].log());
  EXPECT_FALSE(wnd[W::lValidating].log());
  EXPECT_EQ(wnd[W::nLastKey].i64(), 0);
  EXPECT_EQ(wnd[W::aControls].len(), 0u);
  EXPECT_TRUE(wnd[W::lActive].log());
  // Linked: the slot in the user data holds the object, the forwarder runs.
  LONG_PTR slot = GetWindowLongPtrA(hWnd, GWLP_USERDATA);
  EXPECT_TRUE(call("GETALLWIN"_f)[std::size_t(slot)].sameAs(wnd));
  EXPECT_TRUE(call("OWNDFROMHWND"_f, wnd[W::hWnd]).sameAs(wnd));
  EXPECT_NE(wnd[W::nOldProc].i64(), 0);
}

TEST(WindowClass, DataInOrderAndClassData) {
  Class& cls = TWindowClass();
  // Data is reached by its position, counted from 1. A member put in between would move all later
  // ones, which the count and the sampled positions up to 105 are there to show.
  EXPECT_EQ(cls.dataCount(), 105u);
  struct Case {
    int index;
    const char* name;
  } cases[] = {{1, "hWnd"},     {2, "nOldProc"},   {30, "bOnExit"},   {49, "Cargo"},
               {52, "lActive"}, {60, "nTop"},      {75, "aControls"}, {86, "oWnd"},
               {99, "OnClick"}, {104, "OnResize"}, {105, "nPosition"}};
  for (const Case& c : cases) EXPECT_EQ(cls.dataName(c.index), c.name);
  // An object straight from the class, without New, so it shows the initial values: nStyle is
  // still NIL and nRight is 0, where New would have worked both out.
  Item wnd = cls.instance();
  EXPECT_TRUE(wnd[W::lActive].log());
  EXPECT_FALSE(wnd[W::lCancel].log());
  EXPECT_TRUE(wnd[W::lValidating].isLogical());
  EXPECT_EQ(wnd[W::nRight].i64(), 0);
  EXPECT_TRUE(wnd[W::nStyle].isNil());
  EXPECT_EQ(wnd.send("nToolTip"_m).i64(), 900);
  Item properties = wnd.send("aProperties"_m);
  ASSERT_EQ(properties.len(), 12u);
  EXPECT_EQ(properties[1].str(), "cTitle");
  EXPECT_EQ(properties[12].str(), "oFont");
  Item events = wnd.send("aEvents"_m);
  ASSERT_EQ(events.len(), 6u);
  EXPECT_EQ(events[3].len(), 3u);
  EXPECT_EQ(events[3][1].str(), "OnKeyDown");
  EXPECT_TRUE(wnd.send("oMItemSelect"_m).isNil());
}

TEST(WindowNew, StyleTable) {
  // The caption with its three buttons. The first rows of the table leave these options as NIL and
  // still expect all four, so an option left out counts as .T.
  const std::uint32_t boxes = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  struct Case {
    const char* name;
    Item nStyle, cBorder, lSysMenu, lCaption, lMin, lMax;
    std::uint32_t expected;
  } cases[] = {
      {"no border", none, "NONE", none, none, none, none, WS_CLIPCHILDREN | WS_POPUP | boxes},
      {"single", none, "SINGLE", none, none, none, none, WS_CLIPCHILDREN | WS_THICKFRAME | boxes},
      {"another border text", none, "DOUBLE", none, none, none, none, WS_CLIPCHILDREN | boxes},
      {"no caption drops the boxes", none, none, true, false, true, true,
       WS_CLIPCHILDREN | WS_THICKFRAME},
      {"no system menu, no minimise box", none, none, false, true, false, true,
       WS_CLIPCHILDREN | WS_THICKFRAME | WS_CAPTION | WS_MAXIMIZEBOX},
      {"no maximise box", none, none, true, true, true, false,
       WS_CLIPCHILDREN | WS_THICKFRAME | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
      {"explicit style used as it is", Item(std::int64_t(WS_POPUP | WS_BORDER)), "NONE", true, true,
       true, true, WS_POPUP | WS_BORDER},
  };
  // The last row gives a style together with "NONE" and four .T. options. None of them may change
  // it, and WS_CLIPCHILDREN is not added either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = TWindow::New({.nTop = 1,
                             .nLeft = 1,
                             .nBottom = 5,
                             .nRight = 20,
                             .cTitle = "styles",
                             .nStyle = c.nStyle,
                             .cBorder = c.cBorder,
                             .lSysMenu = c.lSysMenu,
                             .lCaption = c.lCaption,
                             .lMin = c.lMin,
                             .lMax = c.lMax});
    EXPECT_EQ(std::uint32_t(wnd[W::nStyle].nl()), c.expected);
    HWND hWnd = hwndOf(wnd);
    ASSERT_TRUE(IsWindow(hWnd));
    // Windows gives every overlapped window a caption: the rest must match.
    std::uint32_t ownBits =
        WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    EXPECT_EQ(windowStyle(hWnd) & ownBits, c.expected & ownBits);
    DestroyWindow(hWnd);
  }
}

TEST(WindowNew, PixelCoordinatesAndChildWindows) {
  Item parent = TWindow::New(
      {.nTop = 10, .nLeft = 20, .nBottom = 110, .nRight = 220, .cTitle = "parent", .lPixel = true});
  EXPECT_EQ(parent[W::nTop].i64(), 10);
  EXPECT_EQ(parent[W::nLeft].i64(), 20);
  EXPECT_EQ(parent[W::nBottom].i64(), 110);
  EXPECT_EQ(parent[W::nRight].i64(), 220);
  RECT rc = windowRect(hwndOf(parent));
  // With lPixel the numbers are not multiplied by the row and column size, but both edges still
  // count: 220 - 20 + 1 = 201 and 110 - 10 + 1 = 101.
  EXPECT_EQ(rc.right - rc.left, 201);
  EXPECT_EQ(rc.bottom - rc.top, 101);
  EXPECT_EQ(rc.left, 20);
  EXPECT_EQ(rc.top, 10);

  // An explicit style gets WS_CHILD when there is a parent; rows and columns
  // place the child in the parent's client area.
  Item child = TWindow::New({.nTop = 1,
                             .nLeft = 2,
                             .nBottom = 3,
                             .nRight = 10,
                             .cTitle = "child",
                             .nStyle = std::int64_t(WS_BORDER),
                             .oWnd = parent});
  HWND hChild = hwndOf(child);
  EXPECT_EQ(std::uint32_t(child[W::nStyle].nl()), std::uint32_t(WS_BORDER | WS_CHILD));
  EXPECT_EQ(GetParent(hChild), hwndOf(parent));
  RECT crc = windowRect(hChild);
  // GetWindowRect gives screen coordinates even for a child, so its corner is converted into the
  // parent's client area before it is compared with row 1 * 16 and column 2 * 8.
  POINT origin{crc.left, crc.top};
  ScreenToClient(hwndOf(parent), &origin);
  EXPECT_EQ(origin.x, 16);
  EXPECT_EQ(origin.y, 16);
  // Column 10 ends at 10 * 8 = 80 and row 3 at 3 * 16 = 48. Less the start at 16 and with both
  // edges counted, the child is 65 wide and 33 high.
  EXPECT_EQ(crc.right - crc.left, 80 - 16 + 1);
  EXPECT_EQ(crc.bottom - crc.top, 48 - 16 + 1);
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(child));
  DestroyWindow(hwndOf(parent));
  // Windows destroys the child; its own Destroy unlinks it and clears the
  // default parent window.
  EXPECT_EQ(child[W::hWnd].i64(), 0);
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).isNil());
}

TEST(WindowNew, AClassRegisteredOnceAndTheCreationError) {
  Item first = TWindow::New({}, TOnceClass());
  ASSERT_TRUE(IsWindow(hwndOf(first)));
  EXPECT_TRUE(first.send("lRegistered"_m).log());
  // Windows refuses to unregister a class that still has a window, so the first one has to go
  // before UnregisterClassA.
  DestroyWindow(hwndOf(first));
  // With the Windows class gone, a second window fails to be created: its
  // class is not registered again.
  ASSERT_TRUE(UnregisterClassA("TONCE", GetModuleHandleA(nullptr)));
  // Taken before the failing New, so that the later comparison shows that the second object got no
  // slot in the window table.
  std::size_t slots = std::size_t(call("NWINDOWS"_f).i64());
  ErrorCapture errors{Item()};
  Item second = TWindow::New(
      {.nTop = 1, .nLeft = 1, .nBottom = 5, .nRight = 20, .cTitle = "Second"}, TOnceClass());
  ASSERT_EQ(errors.count(), 1u);
  Item e = errors.error();
  EXPECT_EQ(e[ErrorData::SubCode].i64(), 6);
  EXPECT_EQ(e[ErrorData::Description].str(), "Cannot create window or control");
  std::string operation = e[ErrorData::Operation].str();
  EXPECT_NE(operation.find("\r\nClass: TONCE\r\nCaption: Second\r\nSystem Error: "),
            std::string::npos)
      << operation;
  // The text after "System Error: " comes from Windows and depends on its language, so the test
  // asks just that something follows the fixed part.
  EXPECT_GT(operation.size(),
            std::string("\r\nClass: TONCE\r\nCaption: Second\r\nSystem Error: ").size());
  // New went on: not linked, but coloured, and the default parent window.
  EXPECT_EQ(second[W::hWnd].i64(), 0);
  EXPECT_EQ(std::size_t(call("NWINDOWS"_f).i64()), slots);
  EXPECT_TRUE(second[W::oBrush].isObject());
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(second));
  // No window, so no WM_DESTROY lets its font go: the test does.
  second[W::oFont].send("End"_m);
}

TEST(WindowTable, FreedSlotsAreReusedAndNeverShrink) {
  Item w1 = TWindow::New(), w2 = TWindow::New(), w3 = TWindow::New();
  auto slotOf = [](const Item& w) { return GetWindowLongPtrA(hwndOf(w), GWLP_USERDATA); };
  LONG_PTR s1 = slotOf(w1), s2 = slotOf(w2), s3 = slotOf(w3);
  // The slots have to rise but need not be neighbours, since windows of earlier tests may still
  // hold places in the table.
  EXPECT_LT(s1, s2);
  EXPECT_LT(s2, s3);
  // This is the table itself and not a copy: the checks below see the slot freed and filled again
  // without fetching it a second time.
  Item table = call("GETALLWIN"_f);
  std::int64_t count = call("NWINDOWS"_f).i64();
  EXPECT_EQ(std::size_t(count), table.len());

  EXPECT_TRUE(call("DESTROYWINDOW"_f, w2[W::hWnd]).log());
  EXPECT_EQ(w2[W::hWnd].i64(), 0);
  // A freed slot holds the number 0 and not NIL, and it stays in the table. The slots of other
  // windows therefore keep their numbers, which each window stores in its user data.
  EXPECT_TRUE(table[std::size_t(s2)].isNumeric());
  EXPECT_EQ(table[std::size_t(s2)].i64(), 0);
  EXPECT_EQ(call("NWINDOWS"_f).i64(), count);  // freed slots still count
  EXPECT_TRUE(call("OWNDFROMHWND"_f, 0).isNil());
  EXPECT_TRUE(call("OWNDFROMHWND"_f, w3[W::hWnd]).sameAs(w3));

  Item w4 = TWindow::New();
  EXPECT_EQ(slotOf(w4), s2);
  EXPECT_TRUE(table[std::size_t(s2)].sameAs(w4));
  EXPECT_EQ(call("NWINDOWS"_f).i64(), count);
}

TEST(WindowTable, LinkAndUnLink) {
  Item wnd = TWindow::New();
  HWND hWnd = hwndOf(wnd);
  // Noted while the window is linked, so that the last check can tell that linking again installs
  // the same procedure.
  WNDPROC forwarder = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  std::int64_t oldProc = wnd[W::nOldProc].i64();
  LONG_PTR slot = GetWindowLongPtrA(hWnd, GWLP_USERDATA);

  wnd.send("UnLink"_m);
  EXPECT_TRUE(wnd[W::nOldProc].isNil());
  // The window still exists and the object keeps its handle; unlinking takes away just the table
  // entry and the subclassing. That is why the object can be linked again below.
  EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), LONG_PTR(oldProc));
  EXPECT_EQ(call("GETALLWIN"_f)[std::size_t(slot)].i64(), 0);
  EXPECT_TRUE(call("OWNDFROMHWND"_f, wnd[W::hWnd]).isNil());
  // An object that is not in the table: nothing changes.
  wnd.send("UnLink"_m);

  // Linked without subclassing: in the table, messages do not reach it.
  wnd.send("Link"_m, false);
  EXPECT_TRUE(call("OWNDFROMHWND"_f, wnd[W::hWnd]).sameAs(wnd));
  EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), LONG_PTR(oldProc));
  wnd.send("UnLink"_m);
  wnd.send("Link"_m);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC)), forwarder);
}

TEST(WindowEnd, ValidDecidesAndDestroyReleasesAndUnlinks) {
  Item wnd = TWindow::New();
  HWND hWnd = hwndOf(wnd);
  LONG_PTR slot = GetWindowLongPtrA(hWnd, GWLP_USERDATA);
  // Variables shared between the test and the blocks: the blocks change them when they run, and
  // the test reads or sets them through the asterisk.
  Var validArgs(Item::array()), answer(false), exits(0);
  // Notes the argument it was called with and answers with the current value of the variable, so
  // the test can change the window's decision without setting a new block.
  wnd[W::bValid] = block(with(validArgs, answer), [](Item& args, Item& a, const Item& self) {
    args.push(self);
    return a;
  });
  wnd[W::bOnExit] = block(with(exits), [](Item& n) { n = n + 1; });

  EXPECT_FALSE(wnd.send("End"_m).log());
  // Handles whatever End may have left in the queue, so that a window about to close late would be
  // gone before the next check.
  pumpPending();
  EXPECT_TRUE(IsWindow(hWnd));
  ASSERT_EQ((*validArgs).len(), 1u);
  EXPECT_TRUE((*validArgs)[1].sameAs(wnd));
  EXPECT_EQ(wnd.send("QueryEndSession"_m).i64(), 0);

  *answer = true;
  EXPECT_TRUE(wnd.send("End"_m).log());
  // End gives its answer before the window has to be gone, so messages are handled until it is.
  // bOnExit must have run once by then, and the further Destroy must not run it again.
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hWnd); }));
  EXPECT_EQ(wnd[W::hWnd].i64(), 0);
  EXPECT_EQ(call("GETALLWIN"_f)[std::size_t(slot)].i64(), 0);
  EXPECT_EQ((*exits).i64(), 1);
  // Destroy of a destroyed window does nothing.
  wnd.send("Destroy"_m);
  EXPECT_EQ((*exits).i64(), 1);
}

TEST(WindowEnd, OnlyTheApplicationWindowsDestructionPostsQuit) {
  Item app = newProbe(), other = newProbe();
  // Both start with the opposite of what is expected, so the test fails if the code inside the
  // loop does not run.
  bool quitAfterOther = true, quitAfterApp = false;
  runInLoop(app, [&] {
    EXPECT_EQ(call("GETWNDAPP"_f).i64(), app[W::hWnd].i64());
    call("DESTROYWINDOW"_f, other[W::hWnd]);
    // Looked up at once after each destruction, and without removing anything, so each result
    // belongs to one window and the loop can still end on the WM_QUIT.
    quitAfterOther = quitPending();
    call("DESTROYWINDOW"_f, app[W::hWnd]);
    quitAfterApp = quitPending();
  });
  EXPECT_FALSE(quitAfterOther);
  EXPECT_TRUE(quitAfterApp);
}

TEST(WindowMethods, SmallOperations) {
  Item parent = TWindow::New(), wnd = TWindow::New();
  // AddControl creates aControls when needed and clears lValidating.
  wnd[W::aControls] = Item();
  wnd[W::lValidating] = true;
  wnd.send("AddControl"_m, parent);
  ASSERT_EQ(wnd[W::aControls].len(), 1u);
  EXPECT_TRUE(wnd[W::aControls][1].sameAs(parent));
  EXPECT_FALSE(wnd[W::lValidating].log());

  EXPECT_TRUE(wnd.send("lWhen"_m).log());
  // Returns the number of its arguments. The 0 must come out of lWhen as it is, which also shows
  // that the block's value is passed on without being made a logical.
  wnd[W::bWhen] = block([](Frame& f) { return Item(f.pcount()); });
  EXPECT_EQ(wnd.send("lWhen"_m).i64(), 0);  // evaluated with no arguments
  EXPECT_TRUE(wnd.send("lValid"_m).log());

  EXPECT_EQ(wnd.send("SendMsg"_m, WM_SETTEXT, 0, "sent").i64(), 1);
  EXPECT_EQ(call("GETWINDOWTEXT"_f, wnd[W::hWnd]).str(), "sent");
  EXPECT_EQ(wnd.send("PostMsg"_m, WM_NULL).i64(), 1);
  EXPECT_EQ(parent.send("PostMsg"_m, WM_NULL).i64(), 1);
  EXPECT_TRUE(wnd.send("Close"_m, 1).isNil());
  EXPECT_TRUE(wnd.send("Inspect"_m).isNil());
  EXPECT_TRUE(wnd.send("GetDlgCode"_m, 0).isNil());
  EXPECT_TRUE(wnd.send("NcPaint"_m).isNil());
  DestroyWindow(hwndOf(wnd));
  EXPECT_EQ(wnd.send("PostMsg"_m, WM_NULL).i64(), 0);  // no window any more
}

TEST(WindowModule, ParentChainsAndTheMainWindow) {
  Item top = TWindow::New(), other = newProbe();
  // Without lPixel, so these are rows and columns in the parent's client area. No style is given:
  // the child style has to come from oWnd alone.
  auto childOf = [](const Item& parent, int top, int left, int bottom, int right,
                    const char* title) {
    return TWindow::New({.nTop = top,
                         .nLeft = left,
                         .nBottom = bottom,
                         .nRight = right,
                         .cTitle = title,
                         .oWnd = parent});
  };
  Item child = childOf(top, 1, 1, 3, 10, "child");
  Item grandChild = childOf(child, 0, 0, 1, 5, "grandchild");
  Item sibling = childOf(top, 4, 1, 6, 10, "sibling");
  // A plain control between: its chain goes on to the library window above.
  HWND panel = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 100, 50, 50, hwndOf(top), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  Item onPanel = childOf(top, 0, 0, 1, 5, "on panel");
  // The panel is no library object and cannot be passed as oWnd. The window is therefore made
  // under top and moved below the panel by Windows afterwards.
  SetParent(hwndOf(onPanel), panel);
  struct Case {
    const char* name;
    Item a, b;
    bool shared;
  } cases[] = {
      {"siblings", child, sibling, true},
      {"a handle and an object", child[W::hWnd], sibling, true},
      {"the chain stops at the first library window", grandChild, sibling, false},
      {"through a plain control", onPanel, sibling, true},
      {"other top-level window", child, other, false},
      {"top-level windows have empty chains", top, other, false},
  };
  // The chains behind the results: child and sibling have top, grandChild has child and stops
  // there, and onPanel has the panel and then top. Two windows match when their chains share a
  // window, so grandChild and sibling do not, and neither does top, whose chain is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call("WNDPARENTS"_f, c.a, c.b).log(), c.shared);
  }

  // Asked inside the loop, because it is running the loop with this window that makes it the main
  // one; top and its children exist at the same time and must not be returned.
  runInLoop(other, [&] { EXPECT_TRUE(call("WNDMAIN"_f).sameAs(other)); });
}

}  // namespace
