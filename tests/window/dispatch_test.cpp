// The message road: the forwarding procedure, _CZH, HandleEvent and the
// dispatcher's decoding, and the handler-result rule, through real windows.
#include <gtest/gtest.h>

#include <dde.h>

#include <set>
#include <string>
#include <vector>

#include "classes/window_dispatch.h"
#include "corvane/messages.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::MessageRecorder;

namespace {

// "NAME(arg,arg)" of each recorded call, numbers as integers, logicals .T./.F.
std::string describeCalls(const Item& probe) {
  // An entry of aCalls is itself an array, the method name at index 1 and the arguments from index
  // 2: {"MOVED", -30, -20} becomes "MOVED(-30,-20)". A value that is neither logical nor numeric
  // shows only its valType, so its content is not compared.
  std::string text;
  const Item& calls = probe[P::aCalls];
  for (std::size_t i = 1; i <= calls.len(); ++i) {
    const Item& call = calls[i];
    if (i > 1) text += " ";
    text += call[1].str() + "(";
    for (std::size_t a = 2; a <= call.len(); ++a) {
      const Item& v = call[a];
      if (a > 2) text += ",";
      if (v.isLogical())
        text += v.log() ? ".T." : ".F.";
      else if (v.isNumeric())
        text += std::to_string(v.i64());
      else
        text += v.valType();
    }
    text += ")";
  }
  return text;
}

TEST(Dispatch, EachMappedMessageReachesItsMethodWithDecodedArguments) {
  Item probe = newProbe();
  // With 0 as the answer the handler's result stands and the previous procedure does not run. A
  // NIL answer would let WM_CLOSE go on to the default procedure, which destroys the window in the
  // middle of the table.
  probe[P::xAnswer] = 0;
  HWND hWnd = hwndOf(probe);
  MINMAXINFO mmi{};
  NMHDR nmhdr{};
  HELPINFO help{};
  help.cbSize = sizeof help;
  DRAWITEMSTRUCT dis{};
  MEASUREITEMSTRUCT mis{};
  // The handlers get a pointer as its low 32 bits read as a signed number, so the expected text is
  // cut the same way: an address ending in 0x90000000 is written as -1879048192.
  auto address = [](const void* p) {
    return std::to_string(std::int32_t(reinterpret_cast<std::intptr_t>(p)));
  };

  // Coordinates are signed 16-bit halves of lParam. MOVED and the mouse button methods get the row
  // before the column: MAKELPARAM(-20, -30) gives MOVED(-30,-20). RESIZE, MOUSEWHEEL and DROPOVER
  // keep the low half first. DROPOVER also gets the whole lParam: 40 * 65536 + 65529 = 2686969,
  // where 65529 is -7 in 16 bits.
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // Empty means that the message has no route and that no method may be called.
    std::string expected;
  } cases[] = {
      {WM_MOVE, 0, MAKELPARAM(-20, -30), "MOVED(-30,-20)"},
      {WM_MOVE, 0, MAKELPARAM(640, 480), "MOVED(480,640)"},
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "RESIZE(2,300,200)"},
      {WM_SETFOCUS, 1234, 0, "GOTFOCUS(1234)"},
      {WM_KILLFOCUS, 77, 0, "LOSTFOCUS(77)"},
      {WM_PAINT, 0, 0, "BEGINPAINT() PAINT() ENDPAINT()"},
      {WM_CLOSE, 5, 0, "CLOSE(5)"},
      {WM_QUERYENDSESSION, 0, 0, "QUERYENDSESSION()"},
      {WM_ERASEBKGND, 99, 0, "ERASEBKGND(99)"},
      {WM_GETMINMAXINFO, 0, LPARAM(&mmi), "GETMINMAXINFO(" + address(&mmi) + ")"},
      {WM_DRAWITEM, 7, LPARAM(&dis), "DRAWITEM(7," + address(&dis) + ")"},
      {WM_MEASUREITEM, 8, LPARAM(&mis), "MEASUREITEM(8," + address(&mis) + ")"},
      {WM_QUERYDRAGICON, 0, 0, "QUERYDRAGICON()"},
      {WM_COMMNOTIFY, 3, 4, "COMMNOTIFY(3,4)"},
      {WM_NOTIFY, 9, LPARAM(&nmhdr), "NOTIFY(9," + address(&nmhdr) + ")"},
      {WM_HELP, 0, LPARAM(&help), "HELP(0," + address(&help) + ")"},
      {WM_NCACTIVATE, 1, 0, "NCACTIVATE(.T.)"},
      {WM_NCACTIVATE, 0, 0, "NCACTIVATE(.F.)"},
      {WM_GETDLGCODE, 13, 0, "GETDLGCODE(13)"},
      {WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(-5, 300), "NCMOUSEMOVE(2,300,-5)"},
      {WM_KEYDOWN, 65, 0x1E0001, "KEYDOWN(65,1966081)"},
      {WM_CHAR, 97, 0x1E0001, "KEYCHAR(97,1966081)"},
      {WM_COMMAND, MAKEWPARAM(100, 1), 0, "COMMAND(65636,0)"},
      {WM_SYSCOMMAND, SC_CLOSE, 0, "SYSCOMMAND(61536,0)"},
      {WM_TIMER, 42, 0, "TIMER(42,0)"},
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 17), 0, "HSCROLL(1114117,0)"},
      {WM_VSCROLL, SB_LINEDOWN, 0, "VSCROLL(1,0)"},
      {WM_INITMENUPOPUP, 555, MAKELPARAM(3, 1), "INITMENUPOPUP(555,3,.T.)"},
      {WM_INITMENUPOPUP, 555, MAKELPARAM(3, 0), "INITMENUPOPUP(555,3,.F.)"},
      // The flags of the menu messages come from the high word of wParam.
      {WM_MENUSELECT, MAKEWPARAM(20001, MF_POPUP | MF_HILITE), 777, "MENUSELECT(20001,144,777)"},
      {WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, "MENUSELECT(0,65535,0)"},
      {WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), 888, "MENUCHAR(120,16,888)"},
      {WM_CTLCOLOREDIT, 11, 22, "CTLCOLOR(22,11)"},
      {WM_CTLCOLORLISTBOX, 11, 22, "CTLCOLOR(22,11)"},
      {WM_CTLCOLORSTATIC, 11, 22, "CTLCOLOR(22,11)"},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 100), "LBUTTONDOWN(100,50,1)"},
      {WM_MOUSEMOVE, 0, MAKELPARAM(-20, -30), "MOUSEMOVE(-30,-20,0)"},
      {WM_LBUTTONUP, 0, MAKELPARAM(-1, 5), "LBUTTONUP(5,-1,0)"},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(7, 8), "LDBLCLICK(8,7,1)"},
      {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(9, -10), "RBUTTONDOWN(-10,9,2)"},
      {WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(11, 12), "RBUTTONUP(12,11,4)"},
      {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(13, 14), "MBUTTONDOWN(14,13,16)"},
      {WM_MBUTTONUP, MK_CONTROL, MAKELPARAM(32767, -32768), "MBUTTONUP(-32768,32767,8)"},
      {WM_MOUSEWHEEL, MAKEWPARAM(8, -120), MAKELPARAM(400, -10), "MOUSEWHEEL(8,-120,400,-10)"},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(-3, 2000), "MOUSEWHEEL(0,240,-3,2000)"},
      {WM_DROPFILES, 66, 0, "DROPFILES(66)"},
      {WM_QUERYNEWPALETTE, 0, 0, "QUERYNEWPALETTE()"},
      {WM_PALETTECHANGED, 33, 0, "PALETTECHANGED(33)"},
      {WM_DDE_INITIATE, 44, MAKELPARAM(0xC001, 0xC002), "DDEINITIATE(44,49153,49154)"},
      {WM_DDE_TERMINATE, 44, 0, "DDETERMINATE(44)"},
      {WM_DDE_ACK, 44, 55, "DDEACK(44,55)"},
      {WM_DDE_EXECUTE, 44, 56, "DDEEXECUTE(44,56)"},
      {UM_DRAWITEM, 5, 6, "DRAWITEM(5,6)"},
      {UM_HELPF1, 0, 0, "HELPF1()"},
      {UM_DROPOVER, 1, MAKELPARAM(-7, 40), "DROPOVER(-7,40,2686969)"},
      {UM_ASYNCSELECT, 3, 4, "ASYNCSELECT(3,4)"},
      {UM_TASKBAR, 1, WM_LBUTTONDOWN, "TASKBAR(1,513)"},
      // Not mapped: no method at all.
      {WM_KEYUP, 65, 0, ""},
      {UM_CLICK, 0, 0, ""},
      {WM_USER + 100, 1, 2, ""},
  };
  std::set<unsigned> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.empty() ? "message " + std::to_string(c.msg) : c.expected);
    EXPECT_EQ(findMessageRoute(c.msg) != nullptr, !c.expected.empty());
    covered.insert(c.msg);
    // A fresh array for each case keeps earlier calls out. SendMessageA to a window of the same
    // thread returns only after the handlers have run, so aCalls is complete when it is compared.
    probe[P::aCalls] = Item::array();
    SendMessageA(hWnd, c.msg, c.wParam, c.lParam);
    EXPECT_EQ(describeCalls(probe), c.expected);
  }
  // Each route of the table has its case here (WM_DESTROY in
  // HandlerResultsAndThePreviousProcedure).
  covered.insert(WM_DESTROY);
  // The check in the other direction: a route added to the table without a case above fails here.
  for (const MessageRoute& route : messageRoutes())
    EXPECT_TRUE(covered.count(route.message)) << route.message;
}

TEST(Dispatch, TheControlThatAParentsMessageConcerns) {
  Item probe = newProbe();
  HWND parent = hwndOf(probe);
  const int id = 301;
  HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, parent,
                                reinterpret_cast<HMENU>(id), GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(button, nullptr);

  // A real click: the WM_COMMAND that the button sends its parent.
  MessageRecorder recorder(parent);
  SendMessageA(button, BM_CLICK, 0, 0);
  std::vector<MessageRecorder::Message> commands = recorder.sequence({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);

  // Notification codes are unsigned, so minus 2 is written as 0u - 2u, which wraps to 0xFFFFFFFE.
  NMHDR header{button, UINT_PTR(id), 0u - 2u};
  DRAWITEMSTRUCT drawn{};
  drawn.CtlType = ODT_BUTTON;
  drawn.CtlID = id;
  drawn.hwndItem = button;
  DRAWITEMSTRUCT drawnMenu = drawn;
  // The copy keeps the button's id and handle, so CtlType alone must tell a menu item from a
  // control.
  drawnMenu.CtlType = ODT_MENU;
  // A MEASUREITEMSTRUCT carries no window handle: the button has to be found by its id, 301, among
  // the parent's children.
  MEASUREITEMSTRUCT measured{};
  measured.CtlType = ODT_BUTTON;
  measured.CtlID = id;
  MEASUREITEMSTRUCT measuredMenu = measured;
  measuredMenu.CtlType = ODT_MENU;
  HDC dc = GetDC(parent);

  // The click and the menu command have the same wParam, 301, because BN_CLICKED is 0; only lParam
  // tells them apart, the button's handle against 0.
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    HWND control;
  } cases[] = {
      {"click", WM_COMMAND, commands[0].wParam, commands[0].lParam, button},
      {"menu command", WM_COMMAND, MAKEWPARAM(id, 0), 0, nullptr},
      {"notify", WM_NOTIFY, WPARAM(id), LPARAM(&header), button},
      {"draw item", WM_DRAWITEM, WPARAM(id), LPARAM(&drawn), button},
      {"draw menu item", WM_DRAWITEM, 0, LPARAM(&drawnMenu), nullptr},
      {"measure item", WM_MEASUREITEM, WPARAM(id), LPARAM(&measured), button},
      {"measure menu item", WM_MEASUREITEM, 0, LPARAM(&measuredMenu), nullptr},
      {"ctlcolor msgbox", WM_CTLCOLORMSGBOX, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor edit", WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor listbox", WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor button", WM_CTLCOLORBTN, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor dialog", WM_CTLCOLORDLG, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor scroll bar", WM_CTLCOLORSCROLLBAR, WPARAM(dc), LPARAM(button), button},
      {"ctlcolor static", WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(button), button},
      // Not reflected, even with a control's handle in lParam.
      {"timer", WM_TIMER, 1, LPARAM(button), nullptr},
      {"size", WM_SIZE, 0, LPARAM(button), nullptr},
  };
  std::set<unsigned> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    covered.insert(c.msg);
    EXPECT_EQ(reflectedControl(parent, c.msg, c.wParam, c.lParam), c.control);
  }
  // Each route needs a case above, and the lookup must return the table's own entry, compared by
  // address. A second route for the same message would fail here, since the lookup can return only
  // one of the two.
  for (const ReflectRoute& route : reflectRoutes()) {
    EXPECT_TRUE(covered.count(route.message)) << route.message;
    EXPECT_EQ(findReflectRoute(route.message), &route);
  }
  EXPECT_EQ(findReflectRoute(WM_TIMER), nullptr);
  ReleaseDC(parent, dc);
}

TEST(Dispatch, HandlerResultsAndThePreviousProcedure) {
  Item probe = newProbe();
  HWND hWnd = hwndOf(probe);
  // Put a recording procedure between the forwarder and the class procedure:
  // it becomes the window's nOldProc.
  probe.send("UnLink"_m);
  MessageRecorder recorder(hWnd);
  // Linking after the recorder makes the chain forwarder, recorder, class procedure. Without the
  // UnLink before it the recorder would sit in front of the forwarder and count messages whether
  // or not the handler let them pass.
  probe.send("Link"_m);

  // Only NIL passes the message on. Numbers lose their fraction toward zero (1.7 gives 1, -3.9
  // gives -3), a date gives its day number, logicals and text give 0, and 2^32 + 5 keeps its low
  // 32 bits, 5.
  struct Case {
    const char* name;
    Item answer;
    LRESULT result;
    bool previousRuns;
  } cases[] = {
      {"NIL", Item(), 0, true},
      {"7", 7, 7, false},
      {"1.7", 1.7, 1, false},
      {"-3.9", -3.9, -3, false},
      {".T.", true, 0, false},
      {".F.", false, 0, false},
      {"date", Item::date(2451545), 2451545, false},
      {"text", "x", 0, false},
      {"2^32 + 5", Item(std::int64_t(4294967301LL)), 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe[P::xAnswer] = c.answer;
    recorder.clear();
    EXPECT_EQ(SendMessageA(hWnd, WM_COMMNOTIFY, 1, 2), c.result);
    EXPECT_EQ(recorder.count(WM_COMMNOTIFY), c.previousRuns ? 1 : 0);
  }

  // A message the dispatcher does not know goes to the previous procedure.
  recorder.clear();
  SendMessageA(hWnd, WM_KEYUP, 65, 0);
  EXPECT_EQ(recorder.count(WM_KEYUP), 1);

  // Destroy unlinks the window inside its own WM_DESTROY: nOldProc is read
  // after the handler, so that WM_DESTROY goes to DefWindowProc, not to the
  // procedure that was there before.
  recorder.clear();
  probe[P::aCalls] = Item::array();
  DestroyWindow(hWnd);
  EXPECT_EQ(callNames(probe), "DESTROY");
  EXPECT_EQ(recorder.count(WM_DESTROY), 0);
  // Unlinking has put the recorder back as the window's own procedure, so the WM_NCDESTROY that
  // Windows sends next does reach it.
  EXPECT_EQ(recorder.count(WM_NCDESTROY), 1);
  EXPECT_EQ(probe[W::hWnd].i64(), 0);
}

TEST(Dispatch, SlotsThatHoldNoObjectAndUnlinkedWindows) {
  Item probe = newProbe();
  HWND hWnd = hwndOf(probe);
  // The window's user data holds its index in the array that GETALLWIN returns. Indexes count from
  // 1, so a linked window has a slot above 0.
  LONG_PTR slot = GetWindowLongPtrA(hWnd, GWLP_USERDATA);
  ASSERT_GT(slot, 0);
  EXPECT_TRUE(call("GETALLWIN"_f)[std::size_t(slot)].sameAs(probe));
  struct Case {
    const char* name;
    LONG_PTR userData;
  } cases[] = {{"slot 0", 0}, {"past the table", 60000}};
  // With a slot that holds no object the message goes to DefWindowProc: for
  // WM_GETTEXTLENGTH that is the caption's length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe[P::aCalls] = Item::array();
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, c.userData);
    // The 5 is the length of the caption, so it shows that the message was passed on to a
    // procedure that knows the caption and not just answered with 0.
    EXPECT_EQ(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0), LRESULT(5));  // "probe"
    SendMessageA(hWnd, WM_TIMER, 1, 0);
    EXPECT_EQ(callNames(probe), "");
  }
  // With the slot put back the same window answers again, which shows that the calls above were
  // lost through the slot alone.
  SetWindowLongPtrA(hWnd, GWLP_USERDATA, slot);
  SendMessageA(hWnd, WM_TIMER, 1, 0);
  EXPECT_EQ(callNames(probe), "TIMER");
}

TEST(Dispatch, AnErrorInAHandlerGoesOnInTheCallerAfterWindowsReturns) {
  Item probe = newProbe();
  // The block raises its break while the frames of Windows' own SendMessage lie between the
  // handler and the caller. The break has to be held until those frames have returned and then go
  // on in the caller.
  probe[W::Cargo] = block([](const Item&) { breakWith("from the handler"); });
  Item recovered;
  // The second block receives the value of a break raised in the first. If the break were lost on
  // the way, recovered would stay NIL and the comparison below would fail.
  sequence([&] { call("SENDMESSAGE"_f, probe[W::hWnd], WM_APP, 0, 0); },
           [&](const Item& v) { recovered = v; });
  EXPECT_EQ(recovered.str(), "from the handler");
}

}  // namespace
