// The native window functions: creation and classes, text, state, keys,
// messages, notification headers, longs, relations, versions, DC origins,
// text scrolling and the window picture on the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "call_cases.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;
using cz::test::captureClient;
using cz::test::MessageRecorder;
using cz::test::pointerItem;
using cz::test::pumpPending;
using cz::test::pumpUntil;
using cz::test::rgbOf;

namespace {

// A default-made Item stands for an argument left out. FINDWINDOW gets it as the class name below
// and must then find the window by its title alone.
const Item none;

// The Item holds the handle as a 64-bit integer. Going through uintptr_t first cuts it to pointer
// width, so on a 32-bit build a sign-extended value such as -2 becomes the handle FFFFFFFE.
template <class H>
H asHandle(const Item& v) {
  return reinterpret_cast<H>(std::uintptr_t(v.i64()));
}

LRESULT CALLBACK rawWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

// A top-level window of a plain class of its own.
struct RawWindow {
  // Owned by this object: the destructor destroys it, so a copy of a RawWindow would destroy the
  // same window twice. A test may destroy it earlier itself; the DestroyWindow in the destructor
  // then just returns FALSE.
  HWND hwnd;
  explicit RawWindow(const char* title = "raw", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                     int x = 100, int y = 100, int w = 300, int h = 200) {
    // The static makes the registration run once for the process. A second RegisterClassA with the
    // same name and instance would fail and return 0, and later windows would then have no class
    // atom to be made from.
    static ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = rawWindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = "CorvaneNativesTest";
      return RegisterClassA(&wc);
    }();
    hwnd = CreateWindowExA(0, MAKEINTATOM(atom), title, style, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    // Dispatches what creating and showing the window left in the queue, so that a recorder
    // attached afterwards starts with the test's own messages.
    pumpPending();
  }
  ~RawWindow() { DestroyWindow(hwnd); }
  Item handle() const { return pointerItem(hwnd); }
};

// The creation parameter that the last WM_CREATE carried.
std::string created;

// WM_CREATE arrives inside CreateWindowEx, so the string is filled in before CREATEWINDOW returns.
// A null parameter is written as "(none)", which keeps it apart from the empty string that stays
// when no WM_CREATE came.
LRESULT CALLBACK paramProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    created = cs->lpCreateParams ? static_cast<const char*>(cs->lpCreateParams) : "(none)";
  }
  return DefWindowProcA(w, m, wp, lp);
}

// What the last WM_USER + 5 carried to a wide window.
std::wstring wideText;
// Starts at a value that is neither 0 nor 1, the two results the test looks for, so a message that
// did not arrive cannot pass for either.
WPARAM wideWParam = 99;
// The STATIC class's procedure that wideProc replaced. It has to be called through
// CallWindowProcW, because SetWindowLongPtrW may return a special handle here and not a plain
// function address.
WNDPROC wideOriginal = nullptr;

// Answers the test message itself and hands the rest to the replaced procedure. The 42 is an
// arbitrary mark that shows the answer travelling back through SENDWIDESTRINGMESSAGE. The text is
// copied while the message is handled, since the pointer need not stay valid after it.
LRESULT CALLBACK wideProc(HWND hw, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 5) {
    wideText = reinterpret_cast<const wchar_t*>(lp);
    wideWParam = wp;
    return 42;
  }
  return CallWindowProcW(wideOriginal, hw, m, wp, lp);
}

TEST(CreateNatives, CreateWindowClassesAndErrors) {
  // CREATEWINDOW passes a tenth argument as the creation parameter.
  WNDCLASSA wc{};
  wc.lpfnWndProc = paramProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CorvaneParamTest";
  ASSERT_TRUE(RegisterClassA(&wc));
  for (bool withParam : {true, false}) {
    SCOPED_TRACE(withParam);
    // Cleared for each pass, otherwise the second one could read the text that the first one
    // stored.
    created.clear();
    Item hWnd =
        withParam ? call("CREATEWINDOW"_f, "CorvaneParamTest", "t", WS_POPUP, -5, -6, 30, 40, 0, 0,
                         "the param")
                  : call("CREATEWINDOW"_f, "CorvaneParamTest", "t", WS_POPUP, -5, -6, 30, 40, 0, 0);
    ASSERT_NE(hWnd.i64(), 0);
    EXPECT_EQ(created, withParam ? "the param" : "(none)");
    RECT rc{};
    GetWindowRect(asHandle<HWND>(hWnd), &rc);
    // The negative position checks that signed coordinates come through the call unchanged.
    EXPECT_EQ(rc.left, -5);
    EXPECT_EQ(rc.top, -6);
    EXPECT_EQ(rc.right - rc.left, 30);
    EXPECT_TRUE(call("DESTROYWINDOW"_f, hWnd).log());
    EXPECT_FALSE(call("DESTROYWINDOW"_f, hWnd).log());  // not a window any more
  }
  EXPECT_EQ(call("CREATEWINDOW"_f, "NoSuchClassAnywhere", "", 0, 0, 0, 1, 1, 0, 0).i64(), 0);
  SetLastError(ERROR_FILE_NOT_FOUND);
  char expected[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), expected, sizeof expected, nullptr);
  // Set a second time because the FormatMessageA call in between may change the thread's last
  // error, and GETERRMSG has to describe exactly this code.
  SetLastError(ERROR_FILE_NOT_FOUND);
  std::string text = call("GETERRMSG"_f).str();
  EXPECT_FALSE(text.empty());
  // An exact comparison: whatever line end FormatMessageA puts after the message must be in the
  // text of GETERRMSG too.
  EXPECT_EQ(text, expected);

  EXPECT_EQ(call("GETINSTANCE"_f).i64(), pointerItem(GetModuleHandleA(nullptr)).i64());
  // REGISTERCLASS defaults: the program instance, COLOR_WINDOW + 1, DefWindowProc.
  ASSERT_TRUE(call("REGISTERCLASS"_f, "CorvaneDefaults", 3, 4, 8, 0, 0, 0).log());
  EXPECT_FALSE(call("REGISTERCLASS"_f, "CorvaneDefaults", 3).log());  // already there
  Item info = call("GETCLASSINFO"_f, call("GETINSTANCE"_f), "CorvaneDefaults");
  ASSERT_TRUE(info.isArray());
  // The elements count from 1 and follow the fields of WNDCLASS: style, procedure, class bytes,
  // window bytes, instance, icon, cursor, background, menu name and class name. The class bytes
  // are therefore at 3 and the background at 8.
  ASSERT_EQ(info.len(), 10u);
  EXPECT_EQ(info[1].i64(), 3);
  EXPECT_EQ(info[3].i64(), 4);
  EXPECT_EQ(info[4].i64(), 8);
  EXPECT_EQ(info[5].i64(), call("GETINSTANCE"_f).i64());
  EXPECT_EQ(info[8].i64(), COLOR_WINDOW + 1);
  EXPECT_EQ(info[9].str(), "");
  EXPECT_EQ(info[10].str(), "CorvaneDefaults");
  Item hWnd = call("CREATEWINDOW"_f, "CorvaneDefaults", "", WS_POPUP, 0, 0, 10, 10, 0, 0);
  EXPECT_EQ(SendMessageA(asHandle<HWND>(hWnd), WM_GETTEXTLENGTH, 0, 0), 0);  // DefWindowProc
  // Its extra bytes through the word and long functions.
  EXPECT_EQ(call("SETWINDOWWORD"_f, hWnd, 2, 0xBEEF).i64(), 0);
  EXPECT_EQ(call("GETWINDOWWORD"_f, hWnd, 2).i64(), 0xBEEF);
  EXPECT_EQ(call("SETWINDOWWORD"_f, hWnd, 2, 1).i64(), 0xBEEF);
  EXPECT_EQ(call("SETCLASSWORD"_f, hWnd, 0, 0xCAFE).i64(), 0);
  EXPECT_EQ(GetClassWord(asHandle<HWND>(hWnd), 0), 0xCAFE);
  EXPECT_EQ(call("GETCLASSLONG"_f, hWnd, GCL_STYLE).i64(), 3);
  // A class long is exchanged like a window long: the old style 3 comes back, and 3 | 8 = 11 is in
  // force afterwards.
  EXPECT_EQ(call("SETCLASSLONG"_f, hWnd, GCL_STYLE, 3 | CS_DBLCLKS).i64(), 3);
  EXPECT_EQ(GetClassLongA(asHandle<HWND>(hWnd), GCL_STYLE), DWORD(3 | CS_DBLCLKS));
  call("DESTROYWINDOW"_f, hWnd);
  EXPECT_TRUE(call("GETCLASSINFO"_f, call("GETINSTANCE"_f), "NoSuchClassAnywhere").isNil());
}

TEST(WindowProcedures, ExchangeRestoreAndCall) {
  RawWindow raw;
  Item hWnd = raw.handle();
  LONG_PTR classProc = GetWindowLongPtrA(raw.hwnd, GWLP_WNDPROC);
  Item previous = call("SETDEFWNDPROC"_f, hWnd);
  // The address is expected as an unsigned 32-bit number widened to 64 bits, so one above 2 GB
  // must come back positive.
  EXPECT_EQ(previous.i64(), std::int64_t(std::uint32_t(classProc)));
  LONG_PTR installed = GetWindowLongPtrA(raw.hwnd, GWLP_WNDPROC);
  EXPECT_NE(installed, classProc);
  // RESTPROC is an exchange as well: it installs the procedure it is given and returns the one it
  // displaced, here the one that SETDEFWNDPROC had put in.
  Item mine = call("RESTPROC"_f, hWnd, previous);
  EXPECT_EQ(GetWindowLongPtrA(raw.hwnd, GWLP_WNDPROC), classProc);
  EXPECT_EQ(mine.i64(), std::int64_t(std::uint32_t(installed)));
  SetWindowTextA(raw.hwnd, "abc");
  // Goes to the class procedure by its address, which passes the message on to DefWindowProcA;
  // that answers 3 for "abc". DEFWINDOWPROC below must reach the same answer without an address.
  EXPECT_EQ(call("CALLWINDOWPROC"_f, previous, hWnd, WM_GETTEXTLENGTH, 0, 0).i64(), 3);
  EXPECT_EQ(call("DEFWINDOWPROC"_f, hWnd, WM_GETTEXTLENGTH, 0, 0).i64(), 3);
  EXPECT_TRUE(call("XFREEPROC"_f, previous).isNil());
}

TEST(WindowProcedures, TheExportedProcedureServesSlotOne) {
  Item probe = newProbe();  // linked into the window table, which then has a slot one
  Item table = call("GETALLWIN"_f);
  ASSERT_GE(table.len(), 1u);
  // The table is the live one that the library uses, not a copy, so its first entry is kept here
  // and put back at the end for the windows and tests that share it.
  Item saved = table[1];
  table[1] = probe;
  RawWindow raw;
  call("SETLIBWNDPROC"_f, raw.handle());
  // Emptied first, so that calls the probe noted earlier do not mix with the one WM_TIMER below.
  // xAnswer is what the object gives back, and 9 has to come out of SendMessageA.
  probe[P::aCalls] = Item::array();
  probe[P::xAnswer] = 9;
  EXPECT_EQ(SendMessageA(raw.hwnd, WM_TIMER, 5, 0), 9);
  EXPECT_EQ(callNames(probe), "TIMER");
  // Must come before raw leaves scope. Its destruction messages would otherwise still go through
  // the exported procedure to the object in slot one, which by then is the saved entry again.
  SetWindowLongPtrA(raw.hwnd, GWLP_WNDPROC, LONG_PTR(DefWindowProcA));
  table[1] = saved;
}

// The forwarder finds a window's object by the slot that linking stored; a
// new slot given through SETWINDOWLONG takes effect with the next message.
TEST(WindowProcedures, TheForwarderFollowsTheSlotInUserData) {
  Item first = newProbe(), second = newProbe();
  HWND hFirst = hwndOf(first);
  LONG_PTR firstSlot = GetWindowLongPtrA(hFirst, GWLP_USERDATA);
  LONG_PTR secondSlot = GetWindowLongPtrA(hwndOf(second), GWLP_USERDATA);
  ASSERT_NE(firstSlot, secondSlot);
  // The loop variable is a copy of the Item, yet the assignment reaches the probe itself, because
  // copies refer to the same object.
  for (Item p : {first, second}) p[P::aCalls] = Item::array();
  SendMessageA(hFirst, WM_TIMER, 5, 0);
  EXPECT_EQ(callNames(first), "TIMER");
  EXPECT_EQ(callNames(second), "");

  call("SETWINDOWLONG"_f, std::int64_t(std::uintptr_t(hFirst)), GWLP_USERDATA,
       std::int64_t(secondSlot));
  SendMessageA(hFirst, WM_TIMER, 5, 0);
  // The lists are not cleared between the two messages. The first probe still shows its one TIMER
  // from before the change, and the second now has the new one, so the message reached one object
  // and not both.
  EXPECT_EQ(callNames(first), "TIMER");
  EXPECT_EQ(callNames(second), "TIMER");
  // Puts the own slot back, so that the later messages of this window, those of its destruction
  // among them, go to its own object again.
  call("SETWINDOWLONG"_f, std::int64_t(std::uintptr_t(hFirst)), GWLP_USERDATA,
       std::int64_t(firstSlot));
}

TEST(TextNatives, WindowTextClassNamesAndExtents) {
  RawWindow raw("");
  EXPECT_EQ(call("GETWINDOWTEXT"_f, raw.handle()).str(), "");
  call("SETWINDOWTEXT"_f, raw.handle(), "Hello there");
  EXPECT_EQ(call("GETWINDOWTEXT"_f, raw.handle()).str(), "Hello there");
  EXPECT_EQ(call("GETWINTXTLENGHT"_f, raw.handle()).i64(), 11);
  call("SETWINDOWTEXT"_f, raw.handle());  // a missing text sets ""
  EXPECT_EQ(call("GETWINDOWTEXT"_f, raw.handle()).str(), "");
  {
    RawWindow gone("gone");
    Item dead = gone.handle();
    // Destroyed while its handle is still held, to ask for the text of a window that no longer
    // exists. The answer has to be an empty string.
    DestroyWindow(gone.hwnd);
    EXPECT_EQ(call("GETWINDOWTEXT"_f, dead).str(), "");
  }
  // Resource strings: at most 248 characters, "" when missing.
  Item instance = call("GETINSTANCE"_f);
  EXPECT_EQ(call("LOADSTRING"_f, instance, 1).str(), "A short string");
  std::string longText = call("LOADSTRING"_f, instance, 2).str();
  EXPECT_EQ(longText.size(), 248u);
  // The start of the long string is present, so the limit of 248 cuts characters off at the end.
  EXPECT_EQ(longText.substr(0, 8), "000,001,");
  EXPECT_EQ(call("LOADSTRING"_f, instance, 3).str(), "");

  EXPECT_EQ(call("GETCLASSNAME"_f, raw.handle()).str(), "CorvaneNativesTest");
  std::string longName(60, 'K');
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = longName.c_str();
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND longOne = CreateWindowExA(0, longName.c_str(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  // Of the 60 letters in the registered name 48 come back, so a longer class name is cut without
  // an error.
  EXPECT_EQ(call("GETCLASSNAME"_f, pointerItem(longOne)).str(), std::string(48, 'K'));
  DestroyWindow(longOne);

  HDC dc = GetDC(raw.hwnd);
  HFONT big = CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // The reference measure, taken with Windows directly on the same DC. It selects the font just
  // for the measurement and puts the old one back, since the checks that follow count on the DC
  // having its default font.
  auto extent = [&](std::string_view text, HFONT font) {
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
    if (font) SelectObject(dc, old);
    return size;
  };
  EXPECT_EQ(call("GETTEXTWIDTH"_f, pointerItem(dc), "Width").i64(), extent("Width", nullptr).cx);
  EXPECT_EQ(call("GETTEXTWIDTH"_f, pointerItem(dc), "Width", pointerItem(big)).i64(),
            extent("Width", big).cx);
  EXPECT_GT(call("GETTEXTWIDTH"_f, pointerItem(dc), "Width", pointerItem(big)).i64(),
            call("GETTEXTWIDTH"_f, pointerItem(dc), "Width").i64());
  // Embedded zero bytes are measured too.
  EXPECT_GT(call("GETTEXTWIDTH"_f, pointerItem(dc), std::string("W\0W", 3)).i64(),
            call("GETTEXTWIDTH"_f, pointerItem(dc), "W").i64());
  // The font is selected only for the measure.
  EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), HGDIOBJ(big));
  SetActiveWindow(raw.hwnd);
  EXPECT_EQ(call("GETTEXTWIDTH"_f, 0, "Width").i64(), extent("Width", nullptr).cx);
  EXPECT_EQ(call("GETTEXTHEIGHT"_f, raw.handle()).i64(), [&] {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return std::int64_t(tm.tmHeight);
  }());
  // With a DC given, GETTEXTHEIGHT has to measure the font selected in that DC, so the big font is
  // put in first. It is taken out again before DeleteObject, because a font still selected into a
  // DC cannot be deleted.
  HGDIOBJ old = SelectObject(dc, big);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  EXPECT_EQ(call("GETTEXTHEIGHT"_f, raw.handle(), pointerItem(dc)).i64(), tm.tmHeight);
  SelectObject(dc, old);
  ReleaseDC(raw.hwnd, dc);
  DeleteObject(big);
}

TEST(StateNatives, ShowFocusEnable) {
  // Made without WS_VISIBLE, so the first case really changes something when it shows the window.
  RawWindow raw("state", WS_OVERLAPPEDWINDOW);
  Item w = raw.handle();
  struct Case {
    const char* name;
    std::vector<Item> args;
    bool visibleAfter;
  } cases[] = {
      {"one argument shows normally", {w}, true},
      {"0 hides", {w, 0}, false},
      {"shown again", {w, SW_SHOWNA}, true},
      {"NIL hides", {w, Item()}, false},
  };
  // The cases depend on their order: each starts from the state the one before it left, so the
  // window goes shown, hidden, shown, hidden. Arguments come as a list because their number
  // matters: a missing second one shows the window, while a NIL one hides it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    callByName("SHOWWINDOW", c.args);
    EXPECT_EQ(IsWindowVisible(raw.hwnd) != 0, c.visibleAfter);
    EXPECT_EQ(call("ISWINDOWVISIBLE"_f, w).log(), c.visibleAfter);
  }
  EXPECT_FALSE(call("SHOWWINDOW"_f, 0).log());
  call("SHOWWINDOW"_f, w);
  EXPECT_FALSE(call("ENABLEWINDOW"_f, w, false).log());  // was enabled
  EXPECT_FALSE(call("ISWINDOWENABLED"_f, w).log());
  EXPECT_TRUE(call("ENABLEWINDOW"_f, w, true).log());  // was disabled
  EXPECT_TRUE(call("ISWINDOWENABLED"_f, w).log());
  EXPECT_FALSE(call("ENABLEWINDOW"_f, 0, true).log());
  call("SETFOCUS"_f, w);
  EXPECT_EQ(call("GETFOCUS"_f).i64(), w.i64());
  EXPECT_EQ(call("GETACTIVEWINDOW"_f).i64(), w.i64());
  call("SETFOCUS"_f, 0);  // not a window: nothing happens
  EXPECT_EQ(GetFocus(), raw.hwnd);
  // Like the Windows function of that name, this minimises the window and does not destroy it,
  // which is why the checks after it can go on using the handle.
  call("CLOSEWINDOW"_f, w);
  EXPECT_TRUE(call("ISICONIC"_f, w).log());
  ShowWindow(raw.hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(call("ISZOOMED"_f, w).log());
  EXPECT_TRUE(call("ISWINDOW"_f, w).log());
  EXPECT_FALSE(call("ISWINDOW"_f, 0).log());
}

TEST(KeyNatives, TypeKeysPressesTheKeysInOrder) {
  RawWindow raw("keys");
  // Simulated keys go to the window that has the focus in the foreground, so raw needs both before
  // TYPEKEYS runs.
  SetForegroundWindow(raw.hwnd);
  SetFocus(raw.hwnd);
  MessageRecorder recorder(raw.hwnd);
  call("TYPEKEYS"_f, "aB1");
  // The text "aB1" gives four key releases: A, B, Shift and 1. Waiting for the fourth lets the
  // whole sequence arrive before it is compared, and the limit ends the wait if keys are lost.
  pumpUntil([&] { return recorder.count(WM_KEYUP) >= 4; }, 2000);
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const auto& m : recorder.sequence({WM_KEYDOWN, WM_KEYUP}))
    keys.emplace_back(m.msg, m.wParam);
  // A key message carries the virtual key, which is 'A' for a small a as well. The capital B
  // differs by the Shift press around it, and Shift must be released before the 1 is pressed.
  std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'},      {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'B'},
      {WM_KEYUP, 'B'},   {WM_KEYUP, VK_SHIFT}, {WM_KEYDOWN, '1'},      {WM_KEYUP, '1'}};
  EXPECT_EQ(keys, expected);
  // The character messages that TranslateMessage made from them.
  std::string chars;
  for (const auto& m : recorder.sequence({WM_CHAR})) chars += char(m.wParam);
  EXPECT_EQ(chars, "aB1");
  EXPECT_EQ(call("GETLASTCHARKEY"_f).i64(), '1');
}

TEST(KeyNatives, KeyStateAndToggles) {
  // The low bit of GetKeyState is the toggle state, the high bit says whether the key is down. The
  // key is toggled twice, so the keyboard ends as it was found.
  bool before = (GetKeyState(VK_SCROLL) & 1) != 0;
  call("KEYTOGGLE"_f, VK_SCROLL);
  EXPECT_NE((GetKeyState(VK_SCROLL) & 1) != 0, before);
  EXPECT_EQ(call("GETKEYTOGGLE"_f, VK_SCROLL).log(), !before);
  call("KEYTOGGLE"_f, VK_SCROLL);
  EXPECT_EQ((GetKeyState(VK_SCROLL) & 1) != 0, before);
  BYTE state[256];
  GetKeyboardState(state);
  // 0x80 is the "down" bit. SetKeyboardState changes this thread's key table without producing key
  // messages, so GETKEYSTATE can be tested with no real key press.
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  EXPECT_TRUE(call("GETKEYSTATE"_f, VK_CONTROL).log());
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  EXPECT_FALSE(call("GETKEYSTATE"_f, VK_CONTROL).log());
}

TEST(MessageNatives, SendAndPostArguments) {
  RawWindow raw("messages");
  MessageRecorder recorder(raw.hwnd);
  Item w = raw.handle();
  struct Case {
    const char* name;
    std::vector<Item> args;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {"numbers", {w, WM_USER, 7, 8}, 7, 8},
      {"fractions cut", {w, WM_USER, 7.9, -8.9}, 7, -8},
      {"a logical wParam is 0", {w, WM_USER, true, false}, 0, 0},
      {"missing arguments are 0", {w, WM_USER}, 0, 0},
  };
  // Both functions get the same arguments and must convert them alike. Fractions are cut towards
  // zero, so -8.9 gives -8, and a logical .T. as wParam gives 0 here, although
  // SENDWIDESTRINGMESSAGE turns it into 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.clear();
    callByName("SENDMESSAGE", c.args);
    auto sent = recorder.sequence({WM_USER});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, c.wParam);
    EXPECT_EQ(sent[0].lParam, c.lParam);
    recorder.clear();
    EXPECT_EQ(callByName("POSTMESSAGE", c.args).i64(), 1);
    // A sent message has been handled when the call returns, but a posted one waits in the queue,
    // so the recorder sees it after this pump.
    pumpPending();
    auto posted = recorder.sequence({WM_USER});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, c.wParam);
    EXPECT_EQ(posted[0].lParam, c.lParam);
  }
  // A text goes as the address of its characters.
  EXPECT_EQ(call("SENDMESSAGE"_f, w, WM_SETTEXT, 0, "by text").i64(), 1);
  EXPECT_EQ(call("GETWINDOWTEXT"_f, w).str(), "by text");
  // A message that writes into the text does not change the caller's string.
  Item buffer = std::string(20, ' ');
  // A second Item with the same text. It is checked along with the first, so that a write into
  // characters the two might share would show up as well.
  Item alias = buffer;
  EXPECT_EQ(call("SENDMESSAGE"_f, w, WM_GETTEXT, 20, buffer).i64(), 7);
  EXPECT_EQ(buffer.str(), std::string(20, ' '));
  EXPECT_EQ(alias.str(), std::string(20, ' '));

  // SENDWIDESTRINGMESSAGE: wParam 1 for .T., the text in UTF-16.
  HWND wide = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // The W form keeps this a Unicode window, so the text pointer reaches wideProc as UTF-16 and is
  // not translated on the way.
  wideOriginal = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wide, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wideProc)));
  EXPECT_EQ(call("SENDWIDESTRINGMESSAGE"_f, pointerItem(wide), WM_USER + 5, true, "caf\xe9").i64(),
            42);
  EXPECT_EQ(wideText, L"caf\u00e9");
  EXPECT_EQ(wideWParam, 1u);
  call("SENDWIDESTRINGMESSAGE"_f, pointerItem(wide), WM_USER + 5, false, "x");
  EXPECT_EQ(wideWParam, 0u);
  DestroyWindow(wide);

  // -1 is sent although it is not a window (Windows takes it as a broadcast
  // to the top-level windows); posting to it, or sending to 0, calls nothing.
  const UINT everyone = RegisterWindowMessageA("CorvaneNativesTestBroadcast");
  recorder.clear();
  // A marker value. If either call went through to Windows with its bad handle, the failure would
  // replace it, so finding 12345 afterwards shows that both stopped before that.
  SetLastError(12345);
  EXPECT_EQ(call("POSTMESSAGE"_f, -1, everyone).i64(), 0);
  EXPECT_EQ(call("SENDMESSAGE"_f, 0, everyone).i64(), 0);
  EXPECT_EQ(GetLastError(), 12345u);
  pumpPending();
  EXPECT_EQ(recorder.count(everyone), 0);
  call("SENDMESSAGE"_f, -1, everyone);
  EXPECT_EQ(recorder.count(everyone), 1);
}

TEST(MessageNatives, PeekTranslateAndHeaders) {
  RawWindow raw("peek");
  pumpPending();
  PostMessageA(raw.hwnd, WM_USER + 9, 3, 4);
  Item record;
  EXPECT_TRUE(
      call("PEEKMESSAGE"_f, ref(record), raw.handle(), WM_USER + 9, WM_USER + 9, PM_REMOVE).log());
  // This is the size of a 32-bit MSG: five fields of 4 bytes and a point of 8 make 28. The
  // assertion has to stand before the memcpy, which reads that many bytes from the string.
  ASSERT_EQ(record.len(), 28u);
  MSG msg;
  std::memcpy(&msg, record.sv().data(), sizeof msg);
  EXPECT_EQ(msg.hwnd, raw.hwnd);
  EXPECT_EQ(msg.message, UINT(WM_USER + 9));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(msg.lParam, 4);
  // PM_REMOVE took the message out the first time, so nothing matches now. The record must still
  // come back with its full length.
  EXPECT_FALSE(
      call("PEEKMESSAGE"_f, ref(record), raw.handle(), WM_USER + 9, WM_USER + 9, PM_REMOVE).log());
  EXPECT_EQ(record.len(), 28u);

  MessageRecorder recorder(raw.hwnd);
  ACCEL accel{FVIRTKEY, VK_F7, 555};
  HACCEL table = CreateAcceleratorTableA(&accel, 1);
  EXPECT_EQ(call("TRANSLATEACCELERATOR"_f, raw.handle(), pointerItem(table), raw.handle(),
                 WM_KEYDOWN, VK_F7, 0)
                .i64(),
            1);
  auto commands = recorder.sequence({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  // The high word 1 marks a command that came from an accelerator and not from a menu, so wParam
  // is 65536 + 555 = 66091.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(555, 1));
  EXPECT_EQ(call("TRANSLATEACCELERATOR"_f, raw.handle(), pointerItem(table), raw.handle(),
                 WM_KEYDOWN, VK_F8, 0)
                .i64(),
            0);
  DestroyAcceleratorTable(table);
  // A table from the program's resources.
  Item keys = call("LOADACCELERATORS"_f, call("GETINSTANCE"_f), "KEYS");
  ASSERT_NE(keys.i64(), 0);
  recorder.clear();
  EXPECT_EQ(
      call("TRANSLATEACCELERATOR"_f, raw.handle(), keys, raw.handle(), WM_KEYDOWN, VK_F9, 0).i64(),
      1);
  commands = recorder.sequence({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 900);
  EXPECT_EQ(call("LOADACCELERATORS"_f, call("GETINSTANCE"_f), "NOKEYS").i64(), 0);

  NMHDR header{raw.hwnd, 77, UINT(-402)};
  Item address = pointerItem(&header);
  EXPECT_EQ(call("GETNMHDRHWNDFROM"_f, address).i64(), raw.handle().i64());
  EXPECT_EQ(call("GETNMHDRIDFROM"_f, address).i64(), 77);
  // The code field of NMHDR is unsigned, but notification codes are usually written as negative
  // numbers, so it has to be read back as signed: -402 and not 4294966894.
  EXPECT_EQ(call("GETNMHDRCODE"_f, address).i64(), -402);
}

TEST(DataNatives, LongsRelationsAndPoints) {
  RawWindow parent("relations", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 100, 100, 300, 200);
  // Placed at x 30 and y 20 with a size of 50 by 40, the button covers columns 30 to 79 and rows
  // 20 to 59 of the client area. The point checks below rely on this. The 7 passed as a menu is
  // the child's control id.
  HWND child = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 20, 50,
                               40, parent.hwnd, HMENU(7), GetModuleHandleA(nullptr), nullptr);
  Item p = parent.handle(), c = pointerItem(child);
  EXPECT_EQ(call("GETWINDOWLONG"_f, c, GWL_ID).i64(), 7);
  EXPECT_EQ(call("SETWINDOWLONG"_f, c, GWL_ID, 9).i64(), 7);
  EXPECT_EQ(GetDlgCtrlID(child), 9);
  EXPECT_EQ(call("GETWINDOWLONG"_f, p, GWL_STYLE).i64(),
            std::int64_t(GetWindowLongA(parent.hwnd, GWL_STYLE)));
  EXPECT_TRUE(call("WNDHASSCROLLS"_f, p).log());
  EXPECT_FALSE(call("WNDHASSCROLLS"_f, c).log());
  EXPECT_FALSE(call("WNDSTYLEBIT0"_f, c).log());  // BS_PUSHBUTTON is 0
  // BS_DEFPUSHBUTTON is 1, the lowest style bit, so adding it is what turns the answer of
  // WNDSTYLEBIT0 round.
  SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | BS_DEFPUSHBUTTON);
  EXPECT_TRUE(call("WNDSTYLEBIT0"_f, c).log());
  EXPECT_EQ(call("GETPARENT"_f, c).i64(), p.i64());
  EXPECT_EQ(call("GETWINDOW"_f, p, GW_CHILD).i64(), c.i64());
  EXPECT_TRUE(call("ISCHILD"_f, p, c).log());
  EXPECT_FALSE(call("ISCHILD"_f, c, p).log());
  EXPECT_EQ(call("GETDESKTOPWINDOW"_f).i64(), pointerItem(GetDesktopWindow()).i64());
  EXPECT_EQ(call("FINDWINDOW"_f, "CorvaneNativesTest", "relations").i64(), p.i64());
  EXPECT_EQ(call("FINDWINDOW"_f, none, "relations").i64(), p.i64());
  EXPECT_EQ(call("GETWINDOWTHREADID"_f, p).i64(), std::int64_t(GetCurrentThreadId()));
  EXPECT_EQ(call("WNDTHREADID"_f, p).i64(), std::int64_t(GetCurrentThreadId()));
  EXPECT_EQ(call("GETMODULEHANDLE"_f, "user32.dll").i64(),
            pointerItem(GetModuleHandleA("user32.dll")).i64());

  // Points: row first for the arrays, column first for WINDOWFROMPOINT.
  POINT inChild{35, 25};
  EXPECT_EQ(call("CHILDWINDOWFROMPOINT"_f, p, Item::array({25, 35})).i64(), c.i64());
  EXPECT_EQ(call("CHILDWINDOWFROMPOINT"_f, p, Item::array({5, 5})).i64(), p.i64());
  // WINDOWFROMPOINT works in screen coordinates, so the client point has to be converted first.
  // The button must also be visible and uncovered at that spot to be found.
  ClientToScreen(parent.hwnd, &inChild);
  EXPECT_EQ(call("WINDOWFROMPOINT"_f, inChild.x, inChild.y).i64(), c.i64());
  RECT client{};
  GetClientRect(parent.hwnd, &client);
  struct Case {
    int row, col;
    bool over;
  } cases[] = {{0, 0, true},
               {client.bottom - 1, client.right - 1, true},
               {client.bottom, 0, false},
               {0, client.right, false},
               {-1, 5, false}};
  // The client rectangle includes its top and left edge but not its bottom and right: with a
  // height of 150, row 149 is over the window and row 150 is not.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.col));
    EXPECT_EQ(call("ISOVERWND"_f, p, k.row, k.col).log(), k.over);
  }
}

TEST(VersionNatives, WhatWindowsReports) {
  OSVERSIONINFOA info{};
  // GetVersionExA fails when the size is not set beforehand. What it reports can depend on the
  // program's manifest, so the natives are compared with this call in the same process and not
  // with fixed numbers.
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  Item v = call("GETVERSION"_f);
  ASSERT_EQ(v.len(), 5u);
  EXPECT_EQ(v[1].i64(), std::int64_t(info.dwMajorVersion));
  EXPECT_EQ(v[2].i64(), std::int64_t(info.dwMinorVersion));
  EXPECT_EQ(v[3].i64(), std::int64_t(info.dwBuildNumber));
  EXPECT_EQ(v[4].i64(), VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(v[5].str(), info.szCSDVersion);
  Item w = call("WINVERSION"_f);
  EXPECT_EQ(w[1].i64(), std::int64_t(info.dwMajorVersion));
  EXPECT_EQ(w[2].i64(), std::int64_t(info.dwMinorVersion));
  EXPECT_TRUE(call("ISWINNT"_f).log());
  EXPECT_FALSE(call("ISWIN95"_f).log());
  EXPECT_FALSE(call("ISWIN64"_f).log());
  struct Case {
    Item in;
    std::int64_t out;
  } cases[] = {{3.7, 3},
               {-3.7, -3},
               {"12", 0},
               {Item(), 0},
               {Item(std::int64_t(4294967301LL)), 5},
               {Item(std::int64_t(2147483648LL)), -2147483648LL}};
  // Numbers are cut towards zero and then to 32 bits: 4294967301 is 2^32 + 5 and leaves 5, while
  // 2147483648 is 2^31 and wraps round to the lowest negative value. A text or NIL gives 0.
  for (const Case& c : cases) EXPECT_EQ(call("NLONG"_f, c.in).i64(), c.out);
  EXPECT_TRUE(call("NOPFUNC"_f, 1, 2).isNil());
}

TEST(DcNatives, Origins) {
  HDC dc = CreateCompatibleDC(nullptr);
  Item previous = call("SETWINDOWORG"_f, pointerItem(dc), 12, -7);
  EXPECT_EQ(previous[1].i64(), 0);
  EXPECT_EQ(previous[2].i64(), 0);
  // GETWINDOWORG writes into the array it is given and returns just success, so the same array can
  // be used again for the viewport. x comes first here, then y.
  Item point = Item::array({0, 0});
  EXPECT_TRUE(call("GETWINDOWORG"_f, pointerItem(dc), point).log());
  EXPECT_EQ(point[1].i64(), 12);
  EXPECT_EQ(point[2].i64(), -7);
  previous = call("SETWINDOWORG"_f, pointerItem(dc), 1, 2);
  EXPECT_EQ(previous[1].i64(), 12);
  EXPECT_EQ(previous[2].i64(), -7);
  // The two origins are separate values of the DC. The window origin still stands at 1, 2 when the
  // viewport has to read 30, 40.
  SetViewportOrgEx(dc, 30, 40, nullptr);
  EXPECT_TRUE(call("GETVIEWPORTORG"_f, pointerItem(dc), point).log());
  EXPECT_EQ(point[1].i64(), 30);
  EXPECT_EQ(point[2].i64(), 40);
  DeleteDC(dc);
}

// Bands of colour, one a text line high, drawn on the client area.
void paintBands(HWND hWnd, int lineHeight, const std::vector<COLORREF>& colours) {
  HDC dc = GetDC(hWnd);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // FillRect leaves out the bottom row, so neighbouring bands meet without overlapping: with a
    // line of 16 pixels the second band fills rows 16 to 31.
    RECT band{0, int(i) * lineHeight, 300, int(i + 1) * lineHeight};
    HBRUSH brush = CreateSolidBrush(colours[i]);
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  ReleaseDC(hWnd, dc);
}

// Measured on a fresh DC of the window, thus with the default font. The bands fit the scrolling
// just as long as SCROLLLINES takes its line height from the same font.
int textHeight(HWND hWnd) {
  HDC dc = GetDC(hWnd);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  ReleaseDC(hWnd, dc);
  return tm.tmHeight;
}

TEST(ScrollNatives, LinesMoveUpByWholeLines) {
  RawWindow raw("scroll", WS_POPUP | WS_VISIBLE, 50, 50, 200, 120);
  int lh = textHeight(raw.hwnd);
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  paintBands(raw.hwnd, lh, {red, green, blue});
  // With a line of 16 pixels, green moves from rows 16-31 to 0-15 and blue from 32-47 to 16-31.
  // The samples at rows 8 and 24 are in the middle of the bands, away from their edges.
  call("SCROLLLINES"_f, raw.handle(), 1);
  auto pixels = captureClient(raw.hwnd);
  EXPECT_EQ(pixels.at(10, lh / 2), rgbOf(green));
  EXPECT_EQ(pixels.at(10, lh + lh / 2), rgbOf(blue));

  // SCROLLBODYLINES keeps the first line, and its lines are one pixel higher.
  int bh = lh + 1;
  // Painted anew because the first scroll moved the colours. With a line of 17 pixels red stays in
  // rows 0-16 and blue moves from 34-50 to 17-33, so row 25 shows blue while green has gone.
  paintBands(raw.hwnd, bh, {red, green, blue});
  call("SCROLLBODYLINES"_f, raw.handle(), 1);
  pixels = captureClient(raw.hwnd);
  EXPECT_EQ(pixels.at(10, bh / 2), rgbOf(red));
  EXPECT_EQ(pixels.at(10, bh + bh / 2), rgbOf(blue));
}

TEST(ClipboardNatives, TheWindowPictureGoesToTheClipboard) {
  // A popup without a border has a client area as large as the window, so one band of 30 rows
  // paints the complete picture.
  RawWindow raw("picture", WS_POPUP | WS_VISIBLE, 60, 60, 40, 30);
  const COLORREF colour = RGB(200, 30, 90);
  paintBands(raw.hwnd, 30, {colour});
  for (bool screenColours : {true, false}) {
    SCOPED_TRACE(screenColours);
    call("WNDCOPYTOCLIP"_f, raw.handle(), false, screenColours);
    ASSERT_TRUE(OpenClipboard(raw.hwnd));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    // One pixel more than the 40 by 30 window in each direction, because the right and bottom
    // edges are counted in.
    EXPECT_EQ(info.bmWidth, 41);
    EXPECT_EQ(info.bmHeight, 31);
    EXPECT_EQ(info.bmBitsPixel == 1, !screenColours);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The other pass yields a bitmap of one bit per pixel, which cannot hold this colour, so the
    // pixel is compared for the screen format alone.
    if (screenColours) {
      EXPECT_EQ(GetPixel(mem, 5, 5), colour);
    }
    // The bitmap belongs to the clipboard, so it is taken out of the DC but not deleted. The
    // clipboard has to be closed as well before the next pass can put its picture there.
    SelectObject(mem, old);
    DeleteDC(mem);
    CloseClipboard();
  }
}

}  // namespace
