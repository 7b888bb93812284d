// TWindow input through real windows and messages: mouse blocks and the
// cursor, key blocks and the application's key blocks, Tab among controls,
// the routing of commands, scrolling and colour messages to controls,
// notifications, the system command, focus, the edit verbs, and the input
// natives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/messages.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::MessageRecorder;
using cz::test::pumpPending;
using cz::test::pumpUntil;
using graphics::itemOf;

// A window that records what its own methods get (aLog) and answers the
// colour message of its parent with 1234.
CZ_DATA(TCzInputProbe, TWindow, aLog);
// Tests create this class by name through windowOf and then read aLog from the object, which
// starts as an empty array for each instance.
CZ_CLASS(TCzInputProbe, TWindow) {
  c.classData("lRegistered", false);
  c.init(TCzInputProbeData::aLog, Item::array());
  for (const char* name : {"Tracked", "SELCHANGED", "Notify"})
    c.method(name, [](const Item& self, Frame& f) {
      // One body serves three methods, so the frame's symbol tells which was called. The name is
      // upper case, whatever the spelling used to register it: "Tracked" is logged as {"TRACKED",
      // window, row, column}, with arguments from element 2 on.
      Item entry = Item::array({Item(f.symbol()->name)});
      for (const Item& p : f.params()) entry.push(p.deref());
      self[TCzInputProbeData::aLog].push(entry);
      // The 77 lets a test see that the method's answer becomes the result of WM_NOTIFY. The other
      // methods answer NIL.
      return f.symbol()->name == "NOTIFY" ? Item(77) : Item();
    });
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& wP, const Item& lP) {
    // The colour message is answered here and never reaches TWindow. Its wP, the device context,
    // is logged as the second element, and 1234 is a value the tests can recognise in the parent's
    // result.
    if (nMsg.num() == UM_COLORS) {
      self[TCzInputProbeData::aLog].push(Item::array({"COLORS", wP}));
      return Item(1234);
    }
    // All other messages must go on to TWindow, or the probe would stop behaving as a window.
    // Naming this class makes the search for HandleEvent start above it, so the call does not come
    // back here.
    return sendSuper(TCzInputProbeClass(), self, "HandleEvent"_m, nMsg, wP, lP);
  });
}

// A scroll-bar object: records the calls the window's own scroll messages make.
CZ_DATA(TCzScrollProbe, HBObject, aLog);
// Not a window, just an object with the six methods. Entries have the same form as the input
// probe's: {"GOUP"} without arguments, {"THUMBPOS", 77} with one.
CZ_CLASS(TCzScrollProbe, HBObject) {
  c.init(TCzScrollProbeData::aLog, Item::array());
  for (const char* name : {"GoUp", "GoDown", "PageUp", "PageDown", "ThumbPos", "ThumbTrack"})
    c.method(name, [](const Item& self, Frame& f) {
      Item entry = Item::array({Item(f.symbol()->name)});
      for (const Item& p : f.params()) entry.push(p.deref());
      self[TCzScrollProbeData::aLog].push(entry);
      return Item();
    });
}

// Sends a key to a window from xBase code, so that the key block sees this
// function four levels up (KeyDown, HandleEvent, _CZH, SENDMESSAGE).
int keyLine = 0;
CZ_FUNCTION(CZTEST_SENDKEY) {
  // Holds the number of the line with the SENDMESSAGE call, which the key block is expected to
  // report. The call must stay on the very next line: anything put between the two, even a
  // comment, makes the number wrong.
  keyLine = __LINE__ + 1;
  return call("SENDMESSAGE"_f, f[1], f[2], f[3], f[4]);
}

namespace {

const Item none;
using IP = TCzInputProbeData;

// Creates a window of the named class, shows it and returns once its first messages are dealt
// with. The arguments of New go by position: style is the 6th, parent the 10th and the closing
// true the 21st, so adding or dropping a none shifts the rest.
Item windowOf(const char* cls, int top, int left, int bottom, int right, Item parent = none,
              Item style = none) {
  // A child without a given style gets WS_CLIPSIBLINGS alone, hence no tab stop. The focus tests
  // depend on that. A window without a parent keeps NIL, which leaves the style to the class.
  if (style.isNil() && parent.isObject()) style = int(WS_CLIPSIBLINGS);
  Item wnd = sendByName(
      callByName(cls, {}), "New",
      std::vector<Item>{top,  left, bottom, right, "",   style, none, none, none, parent, none,
                        none, none, none,   none,  none, none,  none, none, none, true});
  // SW_SHOWNA shows the window without activating it, so creating a window does not move the
  // focus. Painting at once and emptying the queue keep these first messages out of what a test
  // records later.
  ShowWindow(hwndOf(wnd), SW_SHOWNA);
  UpdateWindow(hwndOf(wnd));
  pumpPending();
  return wnd;
}

Item window(int top, int left, int bottom, int right, Item parent = none, Item style = none) {
  return windowOf("TWINDOW", top, left, bottom, right, parent, style);
}

void destroy(const Item& wnd) {
  DestroyWindow(hwndOf(wnd));
  pumpPending();
}

// A block that records its arguments into log and answers `answer`.
Item recorder(const Item& log, Item answer = none) {
  // Log and answer are captured, and the caller holds the same log array, so it sees each new
  // entry. One run adds one entry with the arguments actually passed: log[2][3] is the third
  // argument of the second run, and log[1].len() tells how many the first run got.
  return block(with(log, answer), [](Item& log, Item& answer, Frame& f) {
    Item entry = Item::array();
    for (const Item& p : f.params()) entry.push(p.deref());
    log.push(entry);
    return answer;
  });
}

// The window procedure behind the object: notes the messages that the
// object left to it.
std::vector<UINT> passed;
// Still calls DefWindowProcA, so the window behaves as usual while the messages are noted.
LRESULT CALLBACK notingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  passed.push_back(msg);
  return DefWindowProcA(h, msg, wp, lp);
}
void notePassedOn(const Item& wnd) {
  // The object passes what it does not handle to the procedure in nOldProc, so putting notingProc
  // there catches exactly those messages. The list is shared by all windows, which is why it is
  // emptied here. Call this again before each new count.
  wnd[W::nOldProc] = itemOf(reinterpret_cast<void*>(&notingProc));
  passed.clear();
}
long passedOn(UINT msg) { return std::count(passed.begin(), passed.end(), msg); }

TEST(WindowMouse, ButtonBlocksGetRowColumnFlagsAndTheWindow) {
  Item wnd = window(10, 10, 200, 300);
  struct Case {
    UINT msg;
    int block;
    bool answers;
  };
  // The last field tells whether the block's value becomes the result. For the three left-button
  // messages the 7 comes back and Windows sees nothing. For right and middle buttons the block
  // runs too, but the result is 0 and the message goes on.
  const Case cases[] = {
      {WM_LBUTTONDOWN, W::bLClicked, true},    {WM_LBUTTONUP, W::bLButtonUp, true},
      {WM_LBUTTONDBLCLK, W::bLDblClick, true}, {WM_RBUTTONDOWN, W::bRClicked, false},
      {WM_RBUTTONUP, W::bRButtonUp, false},    {WM_MBUTTONDOWN, W::bMButtonDown, false},
      {WM_MBUTTONUP, W::bMButtonUp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    Item log = Item::array();
    wnd[c.block] = recorder(log, 7);
    notePassedOn(wnd);
    // MAKELPARAM takes the column first: 50 in the low word, 100 in the high word. The block gets
    // them the other way round, row 100 and then column 50.
    LRESULT result = SendMessageA(hwndOf(wnd), c.msg, MK_SHIFT, MAKELPARAM(50, 100));
    ASSERT_EQ(log.len(), 1u);
    ASSERT_EQ(log[1].len(), 4u);
    EXPECT_EQ(log[1][1].ni(), 100);
    EXPECT_EQ(log[1][2].ni(), 50);
    EXPECT_EQ(log[1][3].ni(), MK_SHIFT);
    EXPECT_TRUE(log[1][4].sameAs(wnd));
    EXPECT_EQ(result, c.answers ? 7 : 0);
    EXPECT_EQ(passedOn(c.msg), c.answers ? 0 : 1) << "NIL leaves the message to Windows";
    wnd[c.block] = none;
    // Empties the list again. Without this, the pass made with the block in place would be counted
    // too for the right and middle buttons.
    notePassedOn(wnd);
    SendMessageA(hwndOf(wnd), c.msg, 0, 0);
    EXPECT_EQ(passedOn(c.msg), 1) << "no block: Windows handles it";
  }
  // OnClick comes before bLButtonUp and gets no window.
  Item onClick = Item::array(), up = Item::array();
  wnd[W::OnClick] = recorder(onClick, 3);
  wnd[W::bLButtonUp] = recorder(up, 4);
  // With both blocks set the result is 3, not 4, and up stays empty. The entry has three elements,
  // where bLButtonUp would have had the window as a fourth.
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_LBUTTONUP, 0, MAKELPARAM(1, 2)), 3);
  ASSERT_EQ(onClick.len(), 1u);
  EXPECT_EQ(onClick[1].len(), 3u);
  EXPECT_EQ(up.len(), 0u);
}

TEST(WindowMouse, MovesSetTheCursorAndAreHandled) {
  Item wnd = windowOf("TCZINPUTPROBE", 10, 10, 200, 300);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // Starts from the wait cursor, so that finding the arrow afterwards proves the move itself set
  // it.
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  notePassedOn(wnd);
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 9)), 0);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(passedOn(WM_MOUSEMOVE), 0)
      << "answered 0 without bMMoved: Windows does not see the move";

  Item log = Item::array();
  wnd[W::OnMouseMove] = recorder(log);
  wnd[W::bMMoved] = recorder(log, 5);
  // Both blocks write to one log, which shows their order. OnMouseMove comes first with (window,
  // 9, 7, flags), then bMMoved with (9, 7, flags). The 5 is the answer of bMMoved.
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 9)), 5);
  ASSERT_EQ(log.len(), 2u);
  EXPECT_TRUE(log[1][1].sameAs(wnd));
  EXPECT_EQ(log[1][2].ni(), 9);
  EXPECT_EQ(log[1][3].ni(), 7);
  EXPECT_EQ(log[1][4].ni(), MK_LBUTTON);
  EXPECT_EQ(log[2].len(), 3u);
  EXPECT_EQ(log[2][1].ni(), 9);

  // A text names a method of the window, sent with the window and the point.
  wnd[W::OnMouseMove] = "Tracked";
  wnd[W::bMMoved] = recorder(log);  // answers NIL: Windows handles it
  // Must come after the earlier moves, as it empties the list and the count below is for this move
  // alone.
  notePassedOn(wnd);
  SendMessageA(hwndOf(wnd), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(passedOn(WM_MOUSEMOVE), 1);
  const Item& tracked = wnd[IP::aLog];
  ASSERT_EQ(tracked.len(), 1u);
  EXPECT_EQ(tracked[1][1].str(), "TRACKED");
  EXPECT_TRUE(tracked[1][2].sameAs(wnd));
  EXPECT_EQ(tracked[1][3].ni(), 4);
  EXPECT_EQ(tracked[1][4].ni(), 3);

  // The wheel: key flags, signed delta, screen column and row.
  Item wheel = Item::array();
  wnd[W::bMouseWheel] = recorder(wheel, 1);
  // The delta and the row are negative values packed into words: WORD(-120) is 0xFF88 and
  // WORD(-10) is 0xFFF6. The block must get them sign-extended, as -120 and -10, not 65416 and
  // 65526.
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WORD(-120)),
                         MAKELPARAM(400, WORD(-10))),
            1);
  ASSERT_EQ(wheel.len(), 1u);
  EXPECT_EQ(wheel[1][1].ni(), MK_CONTROL);
  EXPECT_EQ(wheel[1][2].ni(), -120);
  EXPECT_EQ(wheel[1][3].ni(), 400);
  EXPECT_EQ(wheel[1][4].ni(), -10);
}

TEST(WindowKeys, KeyBlocksOrderAndAnswers) {
  Item parent = window(10, 10, 200, 300);
  Item wnd = window(5, 5, 50, 100, parent);
  Item keys = Item::array(), onKey = Item::array();
  wnd[W::bKeyDown] = recorder(keys, 3);
  wnd[W::OnKeyDown] = recorder(onKey);
  HWND h = hwndOf(wnd);

  // In the lParam of a key message the low word is the repeat count, here 1, and the next byte the
  // scan code, here 0x1E. The block gets the whole number. OnKeyDown runs as well, with the window
  // first, but the result 3 comes from bKeyDown.
  EXPECT_EQ(SendMessageA(h, WM_KEYDOWN, 65, 0x1E0001), 3);
  ASSERT_EQ(keys.len(), 1u);
  EXPECT_EQ(keys[1][1].ni(), 65);
  EXPECT_EQ(keys[1][2].nl(), 0x1E0001);
  ASSERT_EQ(onKey.len(), 1u);
  EXPECT_TRUE(onKey[1][1].sameAs(wnd));
  EXPECT_EQ(onKey[1][2].ni(), 65);

  // F1 is left to WM_HELP: answered 0 without the blocks.
  EXPECT_EQ(SendMessageA(h, WM_KEYDOWN, VK_F1, 0), 0);
  EXPECT_EQ(keys.len(), 1u);
  EXPECT_EQ(onKey.len(), 1u);

  // The application's key block wins, and sees the xBase code that sent it.
  Item appKey = Item::array();
  call("SETKEY"_f, 66, recorder(appKey, 99));
  // Goes through the xBase function so that the key block finds a caller to name. The block's 99
  // is not passed back: WM_KEYDOWN answers 0, and keys keeps its single entry from before.
  Item answer = call("CZTEST_SENDKEY"_f, wnd[W::hWnd], int(WM_KEYDOWN), 66, 0);
  // SETKEY belongs to the application, not to this window. It is cleared before the checks, since
  // a failing ASSERT leaves the test at once and would leave the key set for later tests.
  call("SETKEY"_f, 66, none);
  EXPECT_EQ(answer.ni(), 0);
  EXPECT_EQ(keys.len(), 1u);
  ASSERT_EQ(appKey.len(), 1u);
  EXPECT_EQ(appKey[1][1].str(), "CZTEST_SENDKEY");
  EXPECT_EQ(appKey[1][2].ni(), keyLine);
  EXPECT_TRUE(appKey[1][3].sameAs(wnd));

  // Without bKeyDown the key goes on to the parent window.
  Item parentKeys = Item::array();
  parent[W::bKeyDown] = recorder(parentKeys, 1);
  // OnKeyDown is still set on the child and does not keep the key from the parent, which gets the
  // same key and lParam: 67 and 5.
  wnd[W::bKeyDown] = none;
  SendMessageA(h, WM_KEYDOWN, 67, 5);
  ASSERT_EQ(parentKeys.len(), 1u);
  EXPECT_EQ(parentKeys[1][1].ni(), 67);
  EXPECT_EQ(parentKeys[1][2].ni(), 5);
}

TEST(WindowKeys, CharactersBlocksAndEscapeToTheParent) {
  Item parent = window(10, 10, 200, 300);
  Item wnd = window(5, 5, 50, 100, parent);
  HWND h = hwndOf(wnd);
  Item chars = Item::array(), appKey = Item::array(), parentChars = Item::array();
  wnd[W::bKeyChar] = recorder(chars, 6);
  call("SETKEY"_f, 97, recorder(appKey, 8));
  // Bit 24 of lParam marks an extended key. With lParam 1 it is clear, so the application's block
  // for 97 is passed over and bKeyChar answers 6. With 0x1000001 it is set, the application's
  // block answers 8 and chars stays at one entry.
  EXPECT_EQ(SendMessageA(h, WM_CHAR, 97, 1), 6) << "not an extended key";
  EXPECT_EQ(appKey.len(), 0u);
  EXPECT_EQ(SendMessageA(h, WM_CHAR, 97, 0x1000001), 8) << "an extended key";
  EXPECT_EQ(appKey.len(), 1u);
  call("SETKEY"_f, 97, none);
  EXPECT_EQ(chars.len(), 1u);

  wnd[W::bKeyChar] = none;
  parent[W::bKeyChar] = recorder(parentChars, 2);
  SendMessageA(h, WM_CHAR, VK_ESCAPE, 1);
  SendMessageA(h, WM_CHAR, 'x', 1);
  ASSERT_EQ(parentChars.len(), 1u) << "only Escape goes to the parent";
  EXPECT_EQ(parentChars[1][1].ni(), VK_ESCAPE);
}

// Tab moves among the controls of a window in creation order, wrapping, when
// the window itself has the tab-stop bit (WS_MAXIMIZEBOX in a frame's style).
TEST(WindowKeys, TabAndShiftTabAmongTheControlsOfAWindow) {
  // WS_MAXIMIZEBOX and WS_TABSTOP are the same bit. The explicit style for the false case leaves
  // it out, and then Tab must move nothing.
  for (bool tabStop : {true, false}) {
    SCOPED_TRACE(tabStop);
    Item style = tabStop ? none : Item(int(WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN));
    Item parent = window(10, 10, 200, 300, none, style);
    std::vector<Item> controls;
    for (int i = 0; i < 3; ++i) {
      // The controls are stacked in rows 5 to 30, 35 to 60 and 65 to 90. None has WS_TABSTOP
      // itself, yet Tab reaches them all when the parent has the bit. AddControl is called in
      // creation order.
      controls.push_back(window(5 + 30 * i, 5, 30 + 30 * i, 100, parent));
      parent.send("AddControl"_m, controls.back());
    }
    HWND c1 = hwndOf(controls[0]), c2 = hwndOf(controls[1]), c3 = hwndOf(controls[2]);
    // Starting at the last control tests the wrap first: c3 to c1, then c1 to c2. Without the bit,
    // c3 keeps the focus through both keys.
    SetFocus(c3);
    ASSERT_EQ(GetFocus(), c3);
    EXPECT_EQ(SendMessageA(c3, WM_KEYDOWN, VK_TAB, 0), 0);
    EXPECT_EQ(GetFocus(), tabStop ? c1 : c3);
    SendMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), tabStop ? c2 : c3);

    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE shifted[256];
    std::copy(keys, keys + 256, shifted);
    // The high bit of a key's byte means that it is down. A sent WM_KEYDOWN does not change the
    // keyboard state, so Shift has to be set in this thread's table for the window to see
    // Shift+Tab.
    shifted[VK_SHIFT] = 0x80;
    SetKeyboardState(shifted);
    SetFocus(c1);
    SendMessageA(c1, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), tabStop ? c3 : c1) << "Shift+Tab wraps to the last";
    SendMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), tabStop ? c2 : c1);
    // Puts the saved table back, or Shift would still count as down in the next pass and in later
    // tests.
    SetKeyboardState(keys);
    destroy(parent);
  }
}

TEST(WindowCommands, NotificationsAreReflectedToTheControl) {
  Item parent = window(10, 10, 200, 300);
  Item child = window(5, 5, 50, 100, parent);
  MessageRecorder seen(hwndOf(child));
  struct Case {
    WORD code;
    UINT reflected;
  };
  // Codes 0, 1 and 8 each reach the child as one UM_ message with both parameters 0. Code 5 stands
  // for those that are not reflected, marked by 0 in the second field.
  for (Case c : {Case{0, UM_CLICK}, {1, UM_CHANGE}, {8, UM_CLOSEUP}, {5, 0}}) {
    SCOPED_TRACE(c.code);
    seen.clear();
    // The notification code is in the high word of wParam, the id 101 in the low word, and lParam
    // holds the control's handle. The handle is what marks the command as coming from a control.
    LRESULT r =
        SendMessageA(hwndOf(parent), WM_COMMAND, MAKEWPARAM(101, c.code), LPARAM(hwndOf(child)));
    EXPECT_EQ(r, 0);
    auto sent = seen.sequence({UM_CLICK, UM_CHANGE, UM_CLOSEUP});
    if (c.reflected == 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].msg, c.reflected);
      EXPECT_EQ(sent[0].wParam, 0u);
      EXPECT_EQ(sent[0].lParam, 0);
    }
  }
  // An accelerator's command (no control) on a window without a menu: nothing.
  seen.clear();
  EXPECT_EQ(SendMessageA(hwndOf(parent), WM_COMMAND, MAKEWPARAM(101, 1), 0), 0);
  EXPECT_TRUE(seen.messages().empty());
}

TEST(WindowCommands, ScrollMessagesGoToTheBarObjectOrAreReflected) {
  Item wnd = window(10, 10, 200, 300);
  Item bar = window(5, 5, 50, 20, wnd);
  MessageRecorder seen(hwndOf(bar));
  struct Case {
    WORD code;
    UINT reflected;
    WPARAM wParam;
    const char* method;
  };
  // The messages are sent with 77 in the high word, the thumb position. Only the two thumb codes
  // pass it on, the other four reflected ones carry 0. SB_ENDSCROLL has neither message nor method
  // and must stay last, as the check of the method names uses the first six rows.
  const Case cases[] = {
      {SB_LINEUP, UM_SCROLLUP, 0, "GOUP"},
      {SB_LINEDOWN, UM_SCROLLDOWN, 0, "GODOWN"},
      {SB_PAGEUP, UM_SCROLLPGUP, 0, "PAGEUP"},
      {SB_PAGEDOWN, UM_SCROLLPGDN, 0, "PAGEDOWN"},
      {SB_THUMBPOSITION, UM_THUMBPOS, 77, "THUMBPOS"},
      {SB_THUMBTRACK, UM_THUMBTRACK, 77, "THUMBTRACK"},
      {SB_ENDSCROLL, 0, 0, nullptr},
  };
  Item own = TCzScrollProbeClass().instance();
  // Set before the loop on purpose. Messages that carry the bar's handle must go to the bar and
  // leave this object alone, which the total of six calls further down confirms.
  wnd[W::oVScroll] = own;
  for (UINT msg : {WM_VSCROLL, WM_HSCROLL}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(msg) + " " + std::to_string(c.code));
      seen.clear();
      EXPECT_EQ(SendMessageA(hwndOf(wnd), msg, MAKEWPARAM(c.code, 77), LPARAM(hwndOf(bar))), 0);
      auto sent = seen.sequence(
          {UM_SCROLLUP, UM_SCROLLDOWN, UM_SCROLLPGUP, UM_SCROLLPGDN, UM_THUMBPOS, UM_THUMBTRACK});
      if (!c.reflected) {
        EXPECT_TRUE(sent.empty());
        continue;
      }
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].msg, c.reflected);
      EXPECT_EQ(sent[0].wParam, c.wParam);
    }
  }
  // The window's own vertical bar: its scroll-bar object; the horizontal one
  // has none, so nothing happens.
  for (const Case& c : cases) {
    // With lParam 0 the message comes from the window's own bar. Seven codes are sent to each bar,
    // and only the six vertical ones with a method leave an entry.
    EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_VSCROLL, MAKEWPARAM(c.code, 77), 0), 0);
    EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_HSCROLL, MAKEWPARAM(c.code, 77), 0), 0);
  }
  const Item& calls = own[TCzScrollProbeData::aLog];
  ASSERT_EQ(calls.len(), 6u);
  // The cases count from 0 and xBase arrays from 1, so cases[0] matches calls[1]. Entries 5 and 6
  // are the thumb calls, each with 77 after the name. GOUP has its name alone.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(calls[i + 1][1].str(), cases[i].method);
  EXPECT_EQ(calls[5][2].ni(), 77);
  EXPECT_EQ(calls[6][2].ni(), 77);
  EXPECT_EQ(calls[1].len(), 1u);
  wnd[W::oVScroll] = none;
}

TEST(WindowCommands, ColourMessagesOfDirectChildrenWithAnId) {
  Item parent = window(10, 10, 200, 300);
  Item child = windowOf("TCZINPUTPROBE", 5, 5, 50, 100, parent);
  HDC dc = GetDC(hwndOf(parent));
  // Sent to the parent, as Windows does for a control about to be painted. The child's HandleEvent
  // gets it as UM_COLORS with the device context, and its 1234 comes back as the parent's answer.
  LRESULT answer =
      SendMessageA(hwndOf(parent), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(hwndOf(child)));
  EXPECT_EQ(answer, 1234);
  const Item& log = child[IP::aLog];
  ASSERT_EQ(log.len(), 1u);
  EXPECT_EQ(log[1][2].nl(), itemOf(dc).nl());

  // With the id 65535 the child is not asked, so the answer is something other than 1234. The id
  // is then set to 12, so that the grandchild is left out for its place in the tree and not for an
  // id.
  SetWindowLongA(hwndOf(child), GWL_ID, 65535);
  EXPECT_NE(SendMessageA(hwndOf(parent), WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(hwndOf(child))), 1234);
  SetWindowLongA(hwndOf(child), GWL_ID, 12);
  Item grandChild = windowOf("TCZINPUTPROBE", 1, 1, 10, 10, child);
  EXPECT_NE(
      SendMessageA(hwndOf(parent), WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(hwndOf(grandChild))),
      1234)
      << "not a direct child";
  // Both objects are checked, since a wrongly routed message could go to the child or to the
  // grandchild.
  EXPECT_EQ(log.len(), 1u);
  EXPECT_EQ(grandChild[IP::aLog].len(), 0u);
  ReleaseDC(hwndOf(parent), dc);
}

TEST(WindowCommands, NotificationsGoToTheSendersObject) {
  Item parent = window(10, 10, 200, 300);
  Item child = windowOf("TCZINPUTPROBE", 5, 5, 50, 100, parent);
  // The fields are the sender's handle, its id and the code. Code 5 is an ordinary one: Notify
  // gets the id 33 and the address of this header, and its 77 is returned.
  NMHDR header{hwndOf(child), 33, UINT(5)};
  EXPECT_EQ(SendMessageA(hwndOf(parent), WM_NOTIFY, 33, LPARAM(&header)), 77);
  // These two codes call SELCHANGED without arguments in place of Notify, and the result is 0. The
  // code field is unsigned, so -402 is stored wrapped round and must still be recognised.
  for (int code : {103, -402}) {
    header.code = UINT(code);
    EXPECT_EQ(SendMessageA(hwndOf(parent), WM_NOTIFY, 33, LPARAM(&header)), 0);
  }
  const Item& log = child[IP::aLog];
  ASSERT_EQ(log.len(), 3u);
  EXPECT_EQ(log[1][1].str(), "NOTIFY");
  EXPECT_EQ(log[1][2].ni(), 33);
  EXPECT_EQ(log[1][3].nl(), itemOf(&header).nl());
  EXPECT_EQ(log[2][1].str(), "SELCHANGED");
  EXPECT_EQ(log[2].len(), 1u);
  EXPECT_EQ(log[3][1].str(), "SELCHANGED");
  // From the window itself, or from a window without an object: nothing.
  header = {hwndOf(parent), 1, UINT(5)};
  EXPECT_EQ(SendMessageA(hwndOf(parent), WM_NOTIFY, 1, LPARAM(&header)), 0);
  header.hwndFrom = GetDesktopWindow();
  EXPECT_EQ(SendMessageA(hwndOf(parent), WM_NOTIFY, 1, LPARAM(&header)), 0);
  EXPECT_EQ(log.len(), 3u);
}

bool closePending(HWND h) {
  MSG msg;
  // PM_NOREMOVE leaves a WM_CLOSE in the queue, so looking for it does not prevent the window from
  // being closed by the next pump.
  return PeekMessageA(&msg, h, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0;
}

TEST(WindowSystem, CloseAsksValidAndSkipsWindowsOwnClose) {
  // Windows uses the low four bits of a system command for itself, so they must be masked off
  // before comparing: SC_CLOSE + 3 is 0xF063, and 0xF063 & 0xFFF0 gives 0xF060, SC_CLOSE again.
  for (WPARAM command : {WPARAM(SC_CLOSE), WPARAM(SC_CLOSE + 3)}) {
    Item wnd = window(10, 10, 200, 300);
    HWND h = hwndOf(wnd);
    Item asked = Item::array();
    wnd[W::bValid] = recorder(asked, false);
    EXPECT_EQ(SendMessageA(h, WM_SYSCOMMAND, command, 0), 0);
    EXPECT_EQ(asked.len(), 1u);
    EXPECT_TRUE(asked[1][1].sameAs(wnd));
    // A refusal must leave nothing behind: no WM_CLOSE waiting, and the window still there after
    // the queue has been emptied.
    EXPECT_FALSE(closePending(h));
    pumpPending();
    EXPECT_TRUE(IsWindow(h));

    wnd[W::bValid] = recorder(asked, true);
    SendMessageA(h, WM_SYSCOMMAND, command, 0);
    // With bValid true the close is posted, not carried out during the call. The window is
    // therefore still alive here and goes only when messages are pumped.
    EXPECT_TRUE(closePending(h));
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(h); }, 3000));
  }
}

TEST(WindowSystem, MenuKeyRunsTheF10Block) {
  Item wnd = window(10, 10, 200, 300);
  Item f10 = Item::array();
  call("SETKEY"_f, VK_F10, recorder(f10));
  EXPECT_EQ(SendMessageA(hwndOf(wnd), WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  call("SETKEY"_f, VK_F10, none);
  ASSERT_EQ(f10.len(), 1u);
  EXPECT_TRUE(f10[1][3].sameAs(wnd));
}

TEST(WindowFocus, BlocksFlagsAndTheRememberedControl) {
  Item wnd = window(10, 10, 200, 300);
  Item other = window(10, 320, 200, 500);
  Item got = Item::array(), lost = Item::array();
  wnd[W::bGotFocus] = recorder(got);
  wnd[W::bLostFocus] = recorder(lost, 4);
  // A new process may find the desktop in the foreground; a window activated behind it gets
  // WM_NCACTIVATE(FALSE) at once, which counts as a lost focus.
  SetForegroundWindow(hwndOf(wnd));
  SetFocus(hwndOf(wnd));
  EXPECT_TRUE(wnd[W::lFocused].log());
  ASSERT_EQ(got.len(), 1u);
  EXPECT_TRUE(got[1][1].sameAs(wnd));
  SetFocus(hwndOf(other));
  EXPECT_FALSE(wnd[W::lFocused].log());
  ASSERT_EQ(lost.len(), 1u);
  EXPECT_TRUE(lost[1][1].sameAs(wnd));
  // The second argument is the window that gets the focus.
  EXPECT_EQ(lost[1][2].nl(), itemOf(hwndOf(other)).nl());

  // Losing activation with the focus elsewhere: bLostFocus with the focus.
  SendMessageA(hwndOf(wnd), WM_NCACTIVATE, FALSE, 0);
  ASSERT_EQ(lost.len(), 2u);
  EXPECT_EQ(lost[2][2].nl(), itemOf(GetFocus()).nl());
  SendMessageA(hwndOf(wnd), WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(lost.len(), 2u);

  // Getting the focus back hands it to the control that had it, or to the
  // first tab stop.
  std::vector<Item> controls;
  for (int i = 0; i < 3; ++i) {
    // Only the middle control is a tab stop, so the fallback to the first tab stop cannot be
    // mistaken for a fallback to the first control.
    Item style = int(WS_CLIPSIBLINGS | (i == 1 ? WS_TABSTOP : 0));
    controls.push_back(window(5 + 30 * i, 5, 30 + 30 * i, 100, wnd, style));
    wnd.send("AddControl"_m, controls.back());
  }
  // Forgets any remembered control. Setting the focus to the window then picks controls[1] and
  // stores its handle here.
  wnd[W::hCtlFocus] = 0;
  SetFocus(hwndOf(wnd));
  EXPECT_EQ(GetFocus(), hwndOf(controls[1]));
  EXPECT_EQ(wnd[W::hCtlFocus].nl(), itemOf(hwndOf(controls[1])).nl());
  SetFocus(hwndOf(other));
  // A remembered control is used even though it is no tab stop: controls[2] gets the focus, not
  // controls[1].
  wnd[W::hCtlFocus] = itemOf(hwndOf(controls[2]));
  SetFocus(hwndOf(wnd));
  EXPECT_EQ(GetFocus(), hwndOf(controls[2]));

  // SetFocus asks lWhen first.
  SetFocus(hwndOf(other));
  controls[0][W::bWhen] = block([] { return false; });
  // This is the object's method, which asks bWhen. The Windows call SetFocus used elsewhere in the
  // test would not ask it.
  controls[0].send("SetFocus"_m);
  EXPECT_EQ(GetFocus(), hwndOf(other));
  controls[0][W::bWhen] = none;
  controls[0].send("SetFocus"_m);
  EXPECT_EQ(GetFocus(), hwndOf(controls[0]));
}

TEST(WindowControls, ActiveControlsAndWhenBlocks) {
  Item wnd = window(10, 10, 200, 300);
  std::vector<Item> controls;
  // The first control has no tab stop, the other two have one. With the third inactive, the second
  // is the sole active tab stop, so the search from either end finds it.
  for (DWORD style : {0ul, DWORD(WS_TABSTOP), DWORD(WS_TABSTOP)}) {
    controls.push_back(window(5, 5, 30, 100, wnd, int(WS_CLIPSIBLINGS | style)));
    wnd.send("AddControl"_m, controls.back());
  }
  controls[2][W::lActive] = false;
  EXPECT_TRUE(wnd.send("LastActiveCtrl"_m).sameAs(controls[1]));
  EXPECT_TRUE(wnd.send("FirstActiveCtrl"_m).sameAs(controls[1]));
  // Now no active tab stop is left, and both searches fall back to the first control.
  controls[1][W::lActive] = false;
  EXPECT_TRUE(wnd.send("LastActiveCtrl"_m).sameAs(controls[0])) << "none: the first";
  EXPECT_TRUE(wnd.send("FirstActiveCtrl"_m).sameAs(controls[0]));

  controls[0][W::bWhen] = block([] { return false; });
  controls[1][W::bWhen] = block([] { return true; });
  EnableWindow(hwndOf(controls[2]), FALSE);
  // Each bWhen answer goes to both lActive and the enabled state of the real window. The second
  // control had been made inactive above and becomes active again.
  wnd.send("AEvalWhen"_m);
  EXPECT_FALSE(IsWindowEnabled(hwndOf(controls[0])));
  EXPECT_FALSE(controls[0][W::lActive].log());
  EXPECT_TRUE(IsWindowEnabled(hwndOf(controls[1])));
  EXPECT_TRUE(controls[1][W::lActive].log());
  EXPECT_FALSE(IsWindowEnabled(hwndOf(controls[2]))) << "no bWhen: left alone";

  // A lone control is returned from both ends even though it is no tab stop.
  Item single = window(10, 10, 100, 100);
  Item only = window(5, 5, 30, 60, single);
  single.send("AddControl"_m, only);
  EXPECT_TRUE(single.send("LastActiveCtrl"_m).sameAs(only));
  EXPECT_TRUE(single.send("FirstActiveCtrl"_m).sameAs(only));
}

TEST(WindowMenus, ClosedMenuNoticeForgetsTheSelection) {
  Item wnd = window(10, 10, 200, 300);
  // The leading underscore sets the value, and the name without it reads it back. Any value other
  // than NIL will do here, since the test only asks whether it is cleared.
  wnd.send("_oMItemSelect"_m, "something");
  Item log = Item::array();
  wnd[W::bMenuSelect] = recorder(log);
  // Flags of 0xFFFF together with a menu handle of 0 are how Windows says that the menu was
  // closed. The block still runs, with NIL for the item.
  SendMessageA(hwndOf(wnd), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_TRUE(wnd.send("oMItemSelect"_m).isNil());
  ASSERT_EQ(log.len(), 1u);
  EXPECT_TRUE(log[1][1].isNil());
  EXPECT_EQ(log[1][2].nl(), 0xFFFF);
  EXPECT_EQ(log[1][3].nl(), 0);
  // Without a menu an ordinary selection leaves the selection alone.
  wnd.send("_oMItemSelect"_m, "kept");
  SendMessageA(hwndOf(wnd), WM_MENUSELECT, MAKEWPARAM(5, MF_HILITE), 0x1234);
  EXPECT_EQ(wnd.send("oMItemSelect"_m).str(), "kept");
  EXPECT_EQ(log[2][3].nl(), 0x1234);
  wnd.send("_oMItemSelect"_m, none);
}

TEST(WindowVerbs, EachVerbEvaluatesItsBlock) {
  Item wnd = window(10, 10, 200, 300);
  struct Case {
    const char* verb;
    int data;
    int args;  // 1: the window, 0: none, 2: the argument given
  };
  const Case cases[] = {
      {"Copy", W::bCopy, 1},         {"Delete", W::bDelete, 1},   {"Find", W::bFind, 1},
      {"FindNext", W::bFindNext, 1}, {"Paste", W::bPaste, 1},     {"Properties", W::bProperties, 1},
      {"ReDo", W::bReDo, 1},         {"Replace", W::bReplace, 1}, {"SelectAll", W::bSelectAll, 1},
      {"UnDo", W::bUnDo, 1},         {"Cut", W::bCut, 0},         {"Zip", W::bZip, 2},
      {"UnZip", W::bUnZip, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verb);
    // The argument 42 is given to all the verbs, but only Zip and UnZip hand it on. The others
    // pass the window, or nothing for Cut.
    EXPECT_TRUE(sendByName(wnd, c.verb, std::vector<Item>{Item(42)}).isNil()) << "no block";
    Item log = Item::array();
    // The block answers with the verb's own name, so getting it back shows that this verb ran this
    // block and returned its value.
    wnd[c.data] = recorder(log, c.verb);
    EXPECT_EQ(sendByName(wnd, c.verb, std::vector<Item>{Item(42)}).str(), c.verb);
    ASSERT_EQ(log.len(), 1u);
    if (c.args == 0) {
      EXPECT_EQ(log[1].len(), 0u);
    } else if (c.args == 1) {
      EXPECT_TRUE(log[1][1].sameAs(wnd));
    } else {
      EXPECT_EQ(log[1][1].ni(), 42);
    }
  }
}

TEST(InputNatives, CaptureCaretAndMouseTracking) {
  Item wnd = window(10, 10, 200, 300);
  HWND h = hwndOf(wnd);
  // Capture returns the window that had the mouse before, so it must be free first for the 0 below
  // to hold.
  ReleaseCapture();
  EXPECT_EQ(wnd.send("Capture"_m).nl(), 0) << "nobody had it";
  EXPECT_EQ(call("GETCAPTURE"_f).nl(), itemOf(h).nl());
  call("RELEASECAPTURE"_f);
  EXPECT_EQ(GetCapture(), nullptr);

  call("CREATECARET"_f, itemOf(h), 0, 3, 12);
  call("SHOWCARET"_f, itemOf(h));
  GUITHREADINFO info{};
  // Windows needs the size filled in, or GetGUIThreadInfo fails.
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, h);
  EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 3);
  EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 12);
  call("HIDECARET"_f, itemOf(h));
  call("DESTROYCARET"_f);
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, nullptr);

  // Tracking the mouse over the window: it hears when the mouse leaves.
  RECT rc{};
  GetWindowRect(h, &rc);
  // If the mouse is not over the window when tracking starts, WM_MOUSELEAVE is posted at once and
  // would prove nothing. The pointer therefore goes to the middle first, and the test waits up to
  // a second for the window to be the one under that point.
  SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  pumpUntil(
      [&] {
        return WindowFromPoint({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}) == h;
      },
      1000);
  pumpPending();
  // Attached after the queue is emptied, so that messages from the pointer's arrival are not
  // recorded.
  MessageRecorder seen(h);
  EXPECT_TRUE(call("TRACKMOUSEEVENT"_f, itemOf(h), TME_LEAVE).log());
  // TME_QUERY starts no tracking. It fills the structure with the request now in force, which
  // shows that the native passed on the handle and the flag.
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, h);
  EXPECT_TRUE(query.dwFlags & TME_LEAVE);
  SetCursorPos(rc.right + 300, rc.bottom + 300);
  EXPECT_TRUE(pumpUntil([&] { return seen.count(WM_MOUSELEAVE) > 0; }, 3000));
}

}  // namespace
