// TGet through real windows and real keys: pictures typed into (the window
// text focused and unfocused, the variable after leaving), a bad date and a
// refusing bValid that keep the focus, Tab, Shift+Tab and Enter against
// bChange, typing out into the next control, a password through every
// clipboard path, cue text, the geometry, and the stepping of numbers and
// dates by the caret's digit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_support.h"
#include "control_images.h"
#include "corvane/btnbar.h"
#include "corvane/button_bmp.h"
#include "corvane/dialog.h"
#include "corvane/get_control.h"
#include "corvane/messages.h"
#include "corvane/set.h"
#include "error_capture.h"
#include "gui_test.h"
#include "test_files.h"

using namespace ctltest;
using T = TGetData;

namespace {

const Item none;

// A block over a variable of the test, as a GET's.
Item setGet(const Var& v) {
  return block(with(v), [](Item& var, Frame& f) {
    if (f.pcount() > 0) var = f[1];
    return var;
  });
}

Item newGet(const Item& parent, int top, const Var& v, Item picture = Item(), TGetNew more = {}) {
  more.nRow = top;
  more.nCol = 10;
  more.bSetGet = setGet(v);
  more.oWnd = parent;
  more.lPixel = true;
  if (more.nWidth.isNil()) more.nWidth = 160;
  if (more.nHeight.isNil()) more.nHeight = 22;
  more.cPicture = picture;
  return TGet::New(more);
}

std::string windowText(HWND h) {
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

bool waitFor(const std::function<bool()>& cond, int timeoutMs = 2000) {
  return waitInLoop(cond, timeoutMs);
}
void pump(int ms = 150) {
  waitFor([] { return false; }, ms);
}

void sendKeys(std::vector<INPUT>& inputs, WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  inputs.push_back(in);
}

// Real keys: each chord pressed in order and released in reverse.
void press(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD k : keys) sendKeys(inputs, k, false);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) sendKeys(inputs, *it, true);
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
  pump();
}

// Real keys for each character of text, with Shift where the layout wants it.
void typeText(const std::string& text) {
  cz::test::typeText(text);
  pump();
}

void focus(const Item& ctl) {
  SetFocus(hwndOf(ctl));
  pump(100);
}

// SET DATE FORMAT for one test.
struct DateFormat {
  explicit DateFormat(const char* format) : saved(call("SET"_f, _SET_DATEFORMAT, format)) {}
  ~DateFormat() { call("SET"_f, _SET_DATEFORMAT, saved); }
  Item saved;
};

Item dateOf(const char* stamp) { return call("STOD"_f, stamp); }

}  // namespace

// Each picture typed into for real: the window text while focused, the text
// and the variable once the focus has gone to the next get.
TEST(GetPictures, TypedTextShowsThroughThePictureAndTheVariableHoldsIt) {
  DateFormat british("dd/mm/yyyy");
  // With confirm on, filling the last place keeps the focus, so that the
  // focused text can be read.
  Item confirm = call("SET"_f, _SET_CONFIRM, true);
  struct Case {
    const char* name;
    Item initial;
    const char* picture;
    const char* typed;
    const char* focused;
    const char* unfocused;
    Item value;
  };
  const Case cases[] = {
      {"upper case code", Item("     "), "@!", "ab1c", "AB1C ", "AB1C ", Item("AB1C ")},
      {"literals of @R stay out of the value", Item("      "), "@R (999) 999", "123456",
       "(123) 456", "(123) 456", Item("123456")},
      {"commas dropped while focused", Item(0), "999,999.99", "1234.5", "  1234.50", "  1,234.50",
       Item(1234.5)},
      {"european decimals", Item(0), "@E 999,999.99", "1234,5", "  1234,50", "  1.234,50",
       Item(1234.5)},
      {"date", dateOf("20260101"), nullptr, "25122026", "25/12/2026", "25/12/2026",
       dateOf("20261225")},
      {"logical", Item(false), "Y", "y", "Y", "Y", Item(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item parent = newParent();
    Var v(c.initial), other(std::string(10, ' '));
    Item get = newGet(parent, 10, v, c.picture ? Item(c.picture) : Item());
    Item next = newGet(parent, 40, other);
    focus(get);
    ASSERT_EQ(GetFocus(), hwndOf(get));
    typeText(c.typed);
    EXPECT_EQ(windowText(hwndOf(get)), c.focused);
    press({VK_TAB});
    ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
    EXPECT_EQ(windowText(hwndOf(get)), c.unfocused);
    EXPECT_TRUE(isExactly(*v, c.value).log()) << call("CVALTOCHAR"_f, *v).str();
  }
  call("SET"_f, _SET_CONFIRM, confirm);
}

// Under another date format the same keys give the same date.
TEST(GetPictures, ADateTypedUnderTheYearFirstFormat) {
  DateFormat ansi("yyyy.mm.dd");
  Item confirm = call("SET"_f, _SET_CONFIRM, true);
  Item parent = newParent();
  Var v(dateOf("20260101")), other(std::string(10, ' '));
  Item get = newGet(parent, 10, v);
  Item next = newGet(parent, 40, other);
  focus(get);
  typeText("20261225");
  EXPECT_EQ(windowText(hwndOf(get)), "2026.12.25");
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
  EXPECT_TRUE(isExactly(*v, dateOf("20261225")).log());
  call("SET"_f, _SET_CONFIRM, confirm);
}

// A bad date and a bValid that refuses negatives keep the focus; once
// mended, Tab moves on.
TEST(GetValidation, ABadDateAndARefusedAmountKeepTheFocus) {
  DateFormat british("dd/mm/yyyy");
  Item parent = newParent();
  Var when(dateOf("20261201")), amount(Item(0)), other(std::string(10, ' '));
  Item dateGet = newGet(parent, 10, when);
  Item amountGet =
      newGet(parent, 40, amount, "9999.99",
             {.bValid = block([](const Item& get) { return get.send("Value"_m) >= Item(0); })});
  Item next = newGet(parent, 70, other);

  focus(dateGet);
  typeText("99");
  EXPECT_EQ(windowText(hwndOf(dateGet)), "99/12/2026");
  press({VK_TAB});
  pump(300);
  EXPECT_EQ(GetFocus(), hwndOf(dateGet)) << "a bad date keeps the focus";
  EXPECT_TRUE(isExactly(*when, dateOf("20261201")).log()) << "the variable keeps its date";
  press({VK_HOME});
  typeText("24");
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(amountGet); }, 2000));
  EXPECT_TRUE(isExactly(*when, dateOf("20261224")).log());

  typeText("-5");
  press({VK_TAB});
  pump(300);
  EXPECT_EQ(GetFocus(), hwndOf(amountGet)) << "bValid refused -5";
  EXPECT_EQ((*amount).num(), -5);
  press({VK_HOME});
  press({VK_SHIFT, VK_END});
  typeText("7");
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
  EXPECT_EQ((*amount).num(), 7);
}

// Tab and Enter move on unless bChange answers .F. after an edit; Shift+Tab
// moves back only when bChange answers .T. (or there is none).
TEST(GetKeys, TabShiftTabAndEnterAgainstBChange) {
  struct Case {
    Item answer;
    bool hasBlock;
    bool tabMoves, enterMoves, shiftTabMoves;
  };
  const Case cases[] = {
      {Item(false), true, false, false, false},
      {Item(), true, true, true, false},
      {Item(true), true, true, true, true},
      {Item(), false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hasBlock ? call("CVALTOCHAR"_f, c.answer).str() : "no bChange");
    struct Move {
      WORD key;
      bool shift;
      bool moves;
    };
    for (Move m : {Move{VK_TAB, false, c.tabMoves}, Move{VK_RETURN, false, c.enterMoves},
                   Move{VK_TAB, true, c.shiftTabMoves}}) {
      SCOPED_TRACE(m.key == VK_TAB ? (m.shift ? "Shift+Tab" : "Tab") : "Enter");
      Item parent = newParent();
      Var a(std::string(5, ' ')), b(std::string(5, ' ')), z(std::string(5, ' '));
      Item before = newGet(parent, 10, z);
      Item bChange =
          c.hasBlock ? block(with(c.answer), [](Item& answer) { return answer; }) : Item();
      Item get = newGet(parent, 40, a, Item(), {.bChange = bChange});
      Item after = newGet(parent, 70, b);
      focus(get);
      if (!m.shift) typeText("x");  // an edit, so that the Get has changed
      if (m.shift)
        press({VK_SHIFT, VK_TAB});
      else
        press({m.key});
      pump(200);
      HWND expected = !m.moves ? hwndOf(get) : m.shift ? hwndOf(before) : hwndOf(after);
      EXPECT_EQ(GetFocus(), expected);
    }
  }
}

// The last place typed moves the focus on, with the parent's nLastKey 13.
TEST(GetKeys, TypingOutMovesToTheNextControl) {
  Item parent = newParent();
  Var code(std::string(3, ' ')), other(std::string(3, ' '));
  Item get = newGet(parent, 10, code, "@!");
  Item next = newGet(parent, 40, other);
  focus(get);
  Item lastKeys = Item::array();
  next[W::bGotFocus] =
      block(with(parent, lastKeys), [](Item& wnd, Item& keys) { keys.push(wnd[W::nLastKey]); });
  typeText("abc");
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
  ASSERT_GE(lastKeys.len(), 1u);
  EXPECT_EQ(lastKeys[1].ni(), 13);
  EXPECT_EQ((*code).str(), "ABC");
}

// Backspace after the last character takes it; Delete in the middle closes
// the gap; a selection typed over goes first.
TEST(GetKeys, BackspaceDeleteAndTypingOverASelection) {
  Item parent = newParent();
  Var v(std::string(6, ' ')), other(std::string(3, ' '));
  Item get = newGet(parent, 10, v);
  Item next = newGet(parent, 40, other);
  focus(get);
  typeText("abcdef");
  // The last place typed moved the focus on; come back and edit.
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
  focus(get);
  press({VK_END});
  press({VK_BACK});
  EXPECT_EQ(windowText(hwndOf(get)), "abcde ");
  press({VK_HOME});
  press({VK_RIGHT});
  press({VK_DELETE});
  EXPECT_EQ(windowText(hwndOf(get)), "acde  ");
  SendMessageA(hwndOf(get), EM_SETSEL, 1, 3);
  typeText("X");
  EXPECT_EQ(windowText(hwndOf(get)), "aX    ") << "overwrite mode: X takes the place after";
  // Shift+Delete cuts the selection, once.
  SendMessageA(hwndOf(get), EM_SETSEL, 0, 1);
  press({VK_SHIFT, VK_DELETE});
  EXPECT_EQ(windowText(hwndOf(get)), "X     ");
  EXPECT_EQ(clipboardText(), "a");
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
  EXPECT_EQ((*v).str(), "X     ");
}

// A password is typed, pasted and cut by every path: the variable holds
// exactly the characters given and the window shows only bullets.
TEST(GetPassword, EveryPathKeepsTheCharactersAndShowsOnlyBullets) {
  const std::string bullets = call("ISAPPTHEMED"_f).log() ? "\x95" : "*";
  auto shown = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += bullets;
    return s;
  };
  struct Case {
    const char* name;
    void (*act)(const Item& get);
    const char* value;  // the variable, trimmed
  };
  const Case cases[] = {
      {"typing", [](const Item&) { typeText("s3cr"); }, "s3cr"},
      {"Ctrl+V",
       [](const Item&) {
         putOnClipboard("pw9");
         press({VK_CONTROL, 'V'});
       },
       "pw9"},
      {"Shift+Insert",
       [](const Item&) {
         putOnClipboard("ins");
         press({VK_SHIFT, VK_INSERT});
       },
       "ins"},
      {"WM_PASTE",
       [](const Item& get) {
         putOnClipboard("msg");
         SendMessageA(hwndOf(get), WM_PASTE, 0, 0);
       },
       "msg"},
      {"Paste()", [](const Item& get) { get.send("Paste"_m, "meth"); }, "meth"},
      {"arrows over the bullets",
       [](const Item&) {
         typeText("abc");
         press({VK_LEFT});
         press({VK_LEFT});
         press({VK_RIGHT});
         typeText("X");
       },
       "abX"},
      {"Ctrl+X",
       [](const Item& get) {
         typeText("abcd");
         SendMessageA(hwndOf(get), EM_SETSEL, 1, 3);
         press({VK_CONTROL, 'X'});
       },
       "ad"},
      {"WM_CUT",
       [](const Item& get) {
         typeText("wxyz");
         SendMessageA(hwndOf(get), EM_SETSEL, 0, 2);
         SendMessageA(hwndOf(get), WM_CUT, 0, 0);
       },
       "yz"},
      {"Cut()",
       [](const Item& get) {
         typeText("klmn");
         SendMessageA(hwndOf(get), EM_SETSEL, 2, 4);
         get.send("Cut"_m);
       },
       "kl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item parent = newParent();
    Var pw(std::string(10, ' ')), other(std::string(3, ' '));
    Item get = newGet(parent, 10, pw, Item(), {.lPassword = true});
    Item next = newGet(parent, 40, other);
    focus(get);
    putOnClipboard("untouched");
    c.act(get);
    std::string value = c.value;
    EXPECT_EQ(windowText(hwndOf(get)), shown(value.size())) << "WM_GETTEXT shows only bullets";
    if (std::string(c.name).find("ut") != std::string::npos) {
      EXPECT_EQ(clipboardText(), "untouched") << "a cut password never goes to the clipboard";
    }
    press({VK_TAB});
    ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }, 2000));
    EXPECT_EQ(call("RTRIM"_f, *pw).str(), value);
    EXPECT_EQ((*pw).str().find('\x95'), std::string::npos);
    EXPECT_EQ(windowText(hwndOf(get)), shown(value.size()));
    parent.send("End"_m);
  }
}

// Pasted text goes through the picture and the length: 100 characters keep
// 10, letters are refused by a numeric get.
TEST(GetClipboard, PastedTextKeepsToThePictureAndTheLength) {
  Item parent = newParent();
  Var text(std::string(10, ' ')), number(Item(0)), other(std::string(3, ' '));
  Item textGet = newGet(parent, 10, text);
  Item numberGet = newGet(parent, 40, number, "99999");
  Item next = newGet(parent, 70, other);
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += char('a' + i % 26);
  putOnClipboard(hundred);
  focus(textGet);
  press({VK_CONTROL, 'V'});
  EXPECT_EQ(windowText(hwndOf(textGet)), hundred.substr(0, 10));

  focus(numberGet);
  putOnClipboard("4x2y");
  press({VK_SHIFT, VK_INSERT});
  focus(next);
  pump(200);
  EXPECT_EQ((*text).str(), hundred.substr(0, 10));
  EXPECT_EQ((*number).num(), 42);

  // Cut of a plain get puts the selection on the clipboard.
  focus(textGet);
  SendMessageA(hwndOf(textGet), EM_SETSEL, 0, 3);
  SendMessageA(hwndOf(textGet), WM_CUT, 0, 0);
  EXPECT_EQ(clipboardText(), "abc");
  EXPECT_EQ(windowText(hwndOf(textGet)), "defghij   ");
  EXPECT_EQ((*text).str(), "defghij   ");
}

// Cue text: an empty value shows "" unfocused (so that Windows draws the
// banner) and cText answers the buffer; focused, the buffer shows.
TEST(GetDisplay, CueTextShowsAnEmptyWindowWhileUnfocused) {
  Item parent = newParent();
  Var name(std::string(8, ' ')), other(std::string(3, ' '));
  Item get = newGet(parent, 10, name, Item(), {.cCueText = "Name"});
  Item next = newGet(parent, 40, other);
  focus(next);
  EXPECT_EQ(windowText(hwndOf(get)), "");
  EXPECT_EQ(get.send("cText"_m).str(), std::string(8, ' '));
  focus(get);
  EXPECT_EQ(windowText(hwndOf(get)), std::string(8, ' '));
  typeText("Jo");
  focus(next);
  EXPECT_EQ(windowText(hwndOf(get)), "Jo      ");
  EXPECT_EQ((*name).str(), "Jo      ");
}

// Geometry: without a width the caption gives (1 + length) x 3.5 pixels;
// text rows and columns are 13 and 8 pixels.
TEST(GetDisplay, WidthFromTheCaptionAndTextCoordinates) {
  Item parent = newParent();
  Var v(std::string(10, 'x'));
  Item get = TGet::New({.nRow = 2, .nCol = 3, .bSetGet = setGet(v), .oWnd = parent});
  EXPECT_EQ(get[W::nTop].num(), 26);
  EXPECT_EQ(get[W::nLeft].num(), 24);
  EXPECT_DOUBLE_EQ((get[W::nRight] - get[W::nLeft]).num(), 38.5);
  EXPECT_EQ((get[W::nBottom] - get[W::nTop]).num(), 11) << "height 12 without a font";
  RECT r = rectInParent(hwndOf(get));
  EXPECT_EQ(r.right - r.left, 39);
  EXPECT_EQ(windowText(hwndOf(get)), std::string(10, 'x'));
  EXPECT_EQ(get.send("cGenPrg"_m).str(),
            "\r\n   @  26,  24 GET oGet SIZE  39,  12 PIXEL OF oWnd \r\n");

  // SetPos is 1-based, SetSel 0-based.
  get.send("SetPos"_m, 3, 5);
  DWORD start = 0, end = 0;
  SendMessageA(hwndOf(get), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(get[T::nPos].num(), 3);
  get.send("SetPos"_m, 0);
  SendMessageA(hwndOf(get), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(get[T::nPos].num(), 0);
}

// Stepping a number by the digit left of the caret (placed by real keys),
// bMax refusing a step, and a date by its day, month or year.
TEST(GetScrolling, NumbersStepByTheCaretsDigitAndDatesByTheirPart) {
  Item parent = newParent();
  Var amount(Item(5)), other(std::string(3, ' '));
  Var limit(Item(100));
  Item get = newGet(parent, 10, amount, "999.99");
  get[T::bMax] = block(with(limit), [](Item& l) { return l; });
  Item next = newGet(parent, 40, other);
  focus(get);
  EXPECT_EQ(windowText(hwndOf(get)), "  5.00");
  struct Step {
    int rights;  // Right presses from Home
    const char* op;
    double value;
  };
  // Home puts the caret on the first digit place; the point is a literal.
  for (Step s : {Step{0, "++", 6}, Step{0, "--", 5}, Step{5, "++", 5.1}, Step{6, "++", 5.11}}) {
    SCOPED_TRACE(s.rights);
    focus(get);
    press({VK_HOME});
    for (int i = 0; i < s.rights; ++i) press({VK_RIGHT});
    get.send(s.op[0] == '+' ? "++"_m : "--"_m);
    EXPECT_DOUBLE_EQ((*amount).num(), s.value);
  }
  *limit = 5.11;
  focus(get);
  press({VK_HOME});
  get.send("++"_m);
  EXPECT_DOUBLE_EQ((*amount).num(), 5.11) << "bMax refused the step";

  // PgUp steps down and PgDn up in a spinner get (the flag set here: the
  // scroll bar itself is another class's); bMax 5 keeps 5.
  Var small(Item(5));
  Item spin = newGet(parent, 100, small, "999");
  spin[T::lSpinner] = true;
  spin[T::bMax] = block([] { return Item(5); });
  focus(spin);
  press({VK_PRIOR});
  EXPECT_EQ((*small).num(), 4);
  press({VK_NEXT});
  EXPECT_EQ((*small).num(), 5);
  press({VK_NEXT});
  EXPECT_EQ((*small).num(), 5) << "bMax answered 5";
  EXPECT_EQ(windowText(hwndOf(spin)), "  5");
  spin[T::lSpinner] = false;
  press({VK_PRIOR});
  EXPECT_EQ((*small).num(), 5) << "without a spinner PgUp steps nothing";

  DateFormat british("dd/mm/yyyy");
  Var when(dateOf("20270131"));
  Item dateGet = newGet(parent, 70, when);
  struct DateStep {
    long nPos;
    const char* op;
    const char* from;
    const char* to;
  };
  for (DateStep s :
       {DateStep{4, "++", "20270131", "20270228"}, DateStep{4, "--", "20270115", "20261215"},
        DateStep{1, "++", "20271231", "20280101"}, DateStep{7, "++", "20280229", "20290228"}}) {
    SCOPED_TRACE(s.from);
    *when = dateOf(s.from);
    dateGet.send("Refresh"_m);
    dateGet[T::nPos] = s.nPos;
    dateGet.send(s.op[0] == '+' ? "++"_m : "--"_m);
    EXPECT_TRUE(isExactly(*when, dateOf(s.to)).log()) << call("DTOS"_f, *when).str();
    EXPECT_EQ(call("SET"_f, _SET_DATEFORMAT).str(), "dd/mm/yyyy");
  }
  EXPECT_EQ(call("LASTDAY"_f, dateOf("20280205")).ni(), 29);
  EXPECT_EQ(call("LASTDAY"_f, dateOf("20270405")).ni(), 30);

  // A bMax that raises leaves the date format as it was.
  cz::test::ErrorCapture errors;
  dateGet[T::bMax] = block([] { return Item(1) + Item("a"); });
  dateGet[T::nPos] = 1;
  dateGet.send("++"_m);
  EXPECT_GE(errors.count(), 1u);
  EXPECT_EQ(call("SET"_f, _SET_DATEFORMAT).str(), "dd/mm/yyyy");
}

// Gets bound to the EDIT items of a resource dialog, run modeless and typed
// into for real: typing out moves on, the password's style comes from the
// resource, a refusing amount keeps the focus, and OK ends with the
// variables holding what was typed.
TEST(GetDialog, GetsOfAResourceDialogTakeRealKeys) {
  DateFormat british("dd/mm/yyyy");
  Var code(std::string(5, ' ')), when(dateOf("20260101")), pw(std::string(8, ' ')), amount(Item(0));
  Item dialog = TDialog::New({.cResName = "GETFORM", .hResources = call("GETINSTANCE"_f)});
  Item codeGet =
      TGet::ReDefine({.nId = 101, .bSetGet = setGet(code), .oWnd = dialog, .cPicture = "@!"});
  Item dateGet = TGet::ReDefine({.nId = 102, .bSetGet = setGet(when), .oWnd = dialog});
  Item pwGet = TGet::ReDefine({.nId = 103, .bSetGet = setGet(pw), .oWnd = dialog});
  Item amountGet = TGet::ReDefine(
      {.nId = 104,
       .bSetGet = setGet(amount),
       .oWnd = dialog,
       .cPicture = "999,999.99",
       .bValid = block([](const Item& get) { return get.send("Value"_m) >= Item(0); })});
  TButton::ReDefine({.nId = 1,
                     .bAction = block(with(dialog), [](Item& d) { d.send("End"_m, 1); }),
                     .oWnd = dialog});
  TDialog::Activate(dialog, {.lModal = false});
  HWND hDlg = hwndOf(dialog);
  SetForegroundWindow(hDlg);
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == hDlg; }));
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(codeGet); }));

  typeText("ab");
  EXPECT_EQ(windowText(hwndOf(codeGet)), "AB   ");
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(dateGet); }));
  typeText("25122026");
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(pwGet); })) << "the date typed out";
  EXPECT_EQ(dialog[W::nLastKey].ni(), 0) << "the move's Enter was taken by the validation";
  EXPECT_TRUE(pwGet[T::lPassword].log()) << "ES_PASSWORD of the resource";
  typeText("k3y");
  EXPECT_EQ(windowText(hwndOf(pwGet)).size(), 3u);
  EXPECT_EQ(windowText(hwndOf(pwGet)).find('k'), std::string::npos);
  press({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(amountGet); }));
  EXPECT_EQ(windowText(hwndOf(amountGet)), "     0.00") << "commas dropped while focused";
  typeText("-12");
  press({VK_TAB});
  pump(300);
  EXPECT_EQ(GetFocus(), hwndOf(amountGet)) << "a negative amount keeps the focus";
  press({VK_HOME});
  press({VK_SHIFT, VK_END});
  typeText("1234.5");
  press({VK_RETURN});
  ASSERT_TRUE(waitFor([&] { return !IsWindow(hDlg); })) << "Enter pressed OK";
  EXPECT_EQ((*code).str(), "AB   ");
  EXPECT_TRUE(isExactly(*when, dateOf("20261225")).log());
  EXPECT_EQ((*pw).str(), "k3y     ");
  EXPECT_EQ((*amount).num(), 1234.5);
}

// The keys that move: Up and Down between the controls, Home, End and a
// click placing the caret, with the Get's position in step.
TEST(GetKeys, ArrowsHomeEndAndAClickKeepThePositionsInStep) {
  Item parent = newParent();
  Var a(std::string(3, ' ')), b(Item("abcdefgh")), c(std::string(3, ' '));
  Item first = newGet(parent, 10, a);
  Item get = newGet(parent, 40, b);
  Item last = newGet(parent, 70, c);
  focus(get);
  press({VK_DOWN});
  EXPECT_EQ(GetFocus(), hwndOf(last));
  press({VK_UP});
  press({VK_UP});
  EXPECT_EQ(GetFocus(), hwndOf(first));
  focus(get);
  struct Step {
    std::initializer_list<WORD> keys;
    long pos;  // the Get's position and nPos after the keys
  };
  for (const Step& s : {Step{{VK_END}, 9}, Step{{VK_HOME}, 1}, Step{{VK_RIGHT}, 2},
                        Step{{VK_RIGHT}, 3}, Step{{VK_LEFT}, 2}, Step{{VK_CONTROL, VK_RIGHT}, 9}}) {
    press(s.keys);
    DWORD start = 0, end = 0;
    SendMessageA(hwndOf(get), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(long(start) + 1, s.pos);
    EXPECT_EQ(get[T::nPos].nl(), s.pos);
    if (s.pos <= 8) {
      EXPECT_EQ(get[T::oGet].send("Pos"_m).nl(), s.pos);
    }
  }
  // A click between "c" and "d" puts everything at 4.
  HDC dc = GetDC(hwndOf(get));
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(hwndOf(get), WM_GETFONT, 0, 0)));
  SIZE abc{};
  GetTextExtentPoint32A(dc, "abc", 3, &abc);
  SelectObject(dc, old);
  ReleaseDC(hwndOf(get), dc);
  DWORD margins = DWORD(SendMessageA(hwndOf(get), EM_GETMARGINS, 0, 0));
  clickAt(screenPoint(hwndOf(get), LOWORD(margins) + abc.cx + 1, 10));
  pump();
  EXPECT_EQ(get[T::nPos].nl(), 4);
  EXPECT_EQ(get[T::oGet].send("Pos"_m).nl(), 4);
  typeText("X");
  EXPECT_EQ(windowText(hwndOf(get)), "abcXefgh");
}

// A disabled get paints its own text: grey on the window colour with
// lDisColors, else its disabled colours (-1 meaning the normal one); the
// focus colour shows while focused when SETGETCOLORFOCUS is on.
TEST(GetDisplay, DisabledAndFocusColoursArePainted) {
  Item parent = newParent();
  Var v(Item("WWWWWWWW")), other(std::string(3, ' '));
  const COLORREF ink = RGB(0, 0, 200), pane = RGB(250, 250, 250);
  Item get = newGet(parent, 10, v, Item(),
                    {.nWidth = 200, .nHeight = 30, .nClrFore = int(ink), .nClrBack = int(pane)});
  Item next = newGet(parent, 60, other);
  auto inkFound = [&](COLORREF colour) {
    InvalidateRect(hwndOf(get), nullptr, TRUE);
    UpdateWindow(hwndOf(get));
    cz::test::Pixels px = cz::test::captureClient(hwndOf(get));
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        if (px.at(x, y) == cz::test::rgbOf(colour)) return true;
    return false;
  };
  Item& lDisColors = TGetClass().classData("lDisColors");
  get.send("Disable"_m);
  EXPECT_TRUE(inkFound(GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_FALSE(inkFound(ink));
  lDisColors = false;
  get[T::nClrTextDis] = int(RGB(200, 0, 0));
  EXPECT_TRUE(inkFound(RGB(200, 0, 0)));
  get[T::nClrTextDis] = -1;
  EXPECT_TRUE(inkFound(ink)) << "-1: the normal text colour";
  lDisColors = true;
  get.send("Enable"_m);

  const COLORREF focusPane = RGB(235, 235, 145);
  call("SETGETCOLORFOCUS"_f);
  focus(get);
  EXPECT_EQ(get[W::nClrPane].nl(), long(focusPane));
  EXPECT_TRUE(inkFound(focusPane));
  focus(next);
  EXPECT_EQ(get[W::nClrPane].nl(), long(pane));
  EXPECT_FALSE(inkFound(focusPane));
  TGetClass().classData("lClrFocus") = false;
}

// Odd variables and pictures: NIL, an array, a malformed picture; the get
// is made, shows something and leaves the variable as it was.
TEST(GetBadInput, OddVariablesAndPicturesDoNoHarm) {
  Item parent = newParent();
  struct Case {
    const char* name;
    Item value;
    Item picture;
  };
  const Case cases[] = {
      {"NIL", Item(), Item()},
      {"an array", Item::array({1, 2}), Item()},
      {"a malformed picture", Item("abc"), Item("@")},
      {"a picture that is a number", Item("abc"), Item(12)},
  };
  Var other(std::string(3, ' '));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Var v(c.value);
    Item get = newGet(parent, 10, v, c.picture);
    Item next = newGet(parent, 40, other);
    ASSERT_TRUE(IsWindow(hwndOf(get)));
    focus(get);
    typeText("zz");
    press({VK_TAB});
    EXPECT_TRUE(waitFor([&] { return GetFocus() == hwndOf(next); }));
    if (!c.value.isString()) {
      EXPECT_EQ(std::string((*v).valType()), c.value.valType());
    }
    get.send("End"_m);
    next.send("End"_m);
  }
}

// A read-only get takes nothing by any path and Cut says so; WM_CLEAR
// blanks a get; Copy puts the selection on the clipboard; Insert switches
// typing between inserting and overwriting.
TEST(GetClipboard, ReadOnlyClearCopyAndInsertMode) {
  Item parent = newParent();
  Var fixed(Item("keep")), text(Item("abcdef")), other(std::string(3, ' '));
  Item readOnly = newGet(parent, 10, fixed, Item(), {.lReadOnly = true});
  Item get = newGet(parent, 40, text);
  Item next = newGet(parent, 70, other);
  putOnClipboard("zz");
  focus(readOnly);
  press({VK_CONTROL, 'V'});
  SendMessageA(hwndOf(readOnly), WM_PASTE, 0, 0);
  typeText("q");
  SendMessageA(hwndOf(readOnly), EM_SETSEL, 0, 2);
  {
    cz::test::DialogAnswerer answerer(IDOK);
    readOnly.send("Cut"_m);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.answers()[0].caption, "Can't cut");
    EXPECT_NE(answerer.answers()[0].text.find("The get is read only!"), std::string::npos);
  }
  SendMessageA(hwndOf(readOnly), WM_CLEAR, 0, 0);
  EXPECT_EQ(windowText(hwndOf(readOnly)), "keep");
  EXPECT_EQ((*fixed).str(), "keep");

  focus(get);
  SendMessageA(hwndOf(get), EM_SETSEL, 1, 3);
  get.send("Copy"_m);
  EXPECT_EQ(clipboardText(), "bc");
  Item insert = call("SET"_f, _SET_INSERT, false);
  press({VK_HOME});
  press({VK_INSERT});
  EXPECT_TRUE(call("SET"_f, _SET_INSERT).log());
  typeText("X");
  EXPECT_EQ(windowText(hwndOf(get)), "Xabcde") << "insert mode pushes the rest right";
  press({VK_INSERT});
  typeText("Y");
  EXPECT_EQ(windowText(hwndOf(get)), "XYbcde") << "overwrite mode";
  call("SET"_f, _SET_INSERT, insert);
  SendMessageA(hwndOf(get), WM_CLEAR, 0, 0);
  EXPECT_EQ(windowText(hwndOf(get)), "      ");
  EXPECT_EQ((*text).str(), "      ");
}

// The spinner: the get's own vertical scroll bar steps the value, clicked
// for real; its geometry takes 20 pixels more and at least 15 high.
// A click as one input, down and up together: the scroll bar's own
// tracking loop, which runs while the button is down, sees both.
void clickOnce(POINT at) {
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in[0].mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, in, sizeof(INPUT));
  pump();
}

TEST(GetSpinner, TheScrollBarArrowsStepTheValue) {
  Item parent = newParent();
  Var n(Item(5)), other(std::string(3, ' '));
  Item get = TGet::New({.nRow = 10,
                        .nCol = 10,
                        .bSetGet = setGet(n),
                        .oWnd = parent,
                        .nHeight = 12,
                        .cPicture = "999",
                        .lPixel = true,
                        .lSpinner = true,
                        .bMax = block([] { return Item(6); })});
  Item next = newGet(parent, 60, other);
  EXPECT_DOUBLE_EQ((get[W::nRight] - get[W::nLeft]).num(), (1 + 3) * 3.5 + 20);
  EXPECT_EQ((get[W::nBottom] - get[W::nTop]).num(), 14) << "at least 15 high";
  ASSERT_TRUE(get[W::oVScroll].isObject());
  focus(next);
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(hwndOf(get), OBJID_VSCROLL, &info));
  const RECT& bar = info.rcScrollBar;
  POINT up{(bar.left + bar.right) / 2, bar.top + 2};
  POINT down{(bar.left + bar.right) / 2, bar.bottom - 3};
  clickOnce(up);
  EXPECT_EQ((*n).num(), 6);
  EXPECT_EQ(GetFocus(), hwndOf(get)) << "the arrow gives the get the focus";
  clickOnce(up);
  EXPECT_EQ((*n).num(), 6) << "bMax answered 6";
  clickOnce(down);
  clickOnce(down);
  EXPECT_EQ((*n).num(), 4);
  EXPECT_EQ(windowText(hwndOf(get)), "  4");
}

// The "..." button: made with an action, it shows "..." without a bitmap,
// acts with the get and gives it the focus back, and starts no validation
// of a get that refuses.
TEST(GetButton, TheActionButtonActsWithoutValidation) {
  Item parent = newParent();
  Var v(std::string(8, ' ')), other(std::string(3, ' '));
  Item acted = Item::array(), validated = Item::array();
  Item get = newGet(parent, 10, v, Item(),
                    {.nHeight = 24,
                     .bValid = block(with(validated),
                                     [](Item& log, const Item& g) {
                                       log.push(g);
                                       return false;
                                     }),
                     .bAction = block(with(acted), [](Item& log, const Item& g) { log.push(g); })});
  Item next = newGet(parent, 50, other);
  Item button = get[T::oBtn];
  ASSERT_TRUE(button.isObject());
  EXPECT_TRUE(button[W::lCancel].log());
  HWND hButton = hwndOf(button);
  EXPECT_EQ(GetParent(hButton), hwndOf(get));
  EXPECT_EQ(windowText(hButton), "...");
  RECT r = rectInParent(hButton);
  EXPECT_EQ((button[W::nBottom] - button[W::nTop]).num(), 20) << "the get's height - 4";
  EXPECT_EQ((button[W::nRight] - button[W::nLeft]).num(), 20);
  EXPECT_EQ(r.left, 160 - 24) << "at the get's right end";

  focus(get);
  typeText("ab");
  clickAt(centreOf(hButton));
  pump(300);
  ASSERT_EQ(acted.len(), 1u);
  EXPECT_TRUE(acted[1].sameAs(get));
  EXPECT_EQ(validated.len(), 0u) << "the button started no validation";
  EXPECT_EQ(GetFocus(), hwndOf(get));
  press({VK_TAB});
  pump(300);
  EXPECT_GE(validated.len(), 1u);
  EXPECT_EQ(GetFocus(), hwndOf(get)) << "Tab out of the refusing get keeps the focus";
}

// With a bitmap file named, the button is a bitmap button showing it, at the
// right end less 4 pixels, and the measuring bitmap is not left behind.
TEST(GetButton, ABitmapFileNamesTheButtonsImage) {
  cz::test::Scratch dir("get_button_bitmap");
  std::string file = dir.path("dots.bmp");
  ctltest::writeBmp(file, 12, 12, 24, [](int, int) { return 0xFF0000u; });
  Item parent = newParent();
  Var v(std::string(8, ' '));
  Item get = newGet(parent, 10, v, Item(),
                    {.nHeight = 24, .bAction = block([](const Item&) {}), .cBmpName = file});
  Item button = get[T::oBtn];
  ASSERT_TRUE(isKindOf(button, TButtonBmpClass()));
  EXPECT_NE(button[TButtonBmpData::hBitmap].num(), 0);
  EXPECT_EQ(button[TButtonBmpData::cBitmap].str(), file);
  EXPECT_EQ(button[W::nLeft].num(), 160 - 20 - 4);
  EXPECT_TRUE(button[W::lCancel].log());
  parent.send("End"_m);
}

// A get of a resource dialog whose button is a transparent bitmap button:
// the TBtnBmp shows the file's bitmap at the right end, sized by the get's
// height or, with lAdjustBtn, by the bitmap with the right margin moved; a
// real click acts while the get refuses, starting no validation.
TEST(GetButton, ATransparentBitmapButtonInADialogActsWithoutValidation) {
  cz::test::Scratch dir("get_button_transparent");
  std::string file = dir.path("dots.bmp");
  // Red, with a white top-left pixel: the colour a transparent button leaves out.
  ctltest::writeBmp(file, 12, 12, 24,
                    [](int x, int y) { return x == 0 && y == 0 ? 0xFFFFFFu : 0xFF0000u; });
  struct Case {
    bool adjust;
    long width;  // the button's
  };
  for (const Case& c : {Case{false, 0}, Case{true, 12 + 5}}) {
    SCOPED_TRACE(c.adjust ? "adjusted to the bitmap" : "the get's height - 4");
    Var code(std::string(5, ' ')), when(Item(dateOf("20260101"))), pw(std::string(4, ' ')),
        amount(Item(0));
    Item acted = Item::array(), validated = Item::array();
    Item dialog = TDialog::New({.cResName = "GETFORM", .hResources = call("GETINSTANCE"_f)});
    Item get = TGet::ReDefine(
        {.nId = 101,
         .bSetGet = setGet(code),
         .oWnd = dialog,
         .bValid = block(with(validated),
                         [](Item& log, const Item& g) {
                           log.push(g);
                           return false;
                         }),
         .bAction = block(with(acted), [](Item& log, const Item& g) { log.push(g); }),
         .cBmpName = file});
    get[T::lBtnTransparent] = true;
    get[T::lAdjustBtn] = c.adjust;
    TGet::ReDefine({.nId = 102, .bSetGet = setGet(when), .oWnd = dialog});
    TGet::ReDefine({.nId = 103, .bSetGet = setGet(pw), .oWnd = dialog});
    TGet::ReDefine({.nId = 104, .bSetGet = setGet(amount), .oWnd = dialog});
    TDialog::Activate(dialog, {.lModal = false});
    HWND hDlg = hwndOf(dialog);
    SetForegroundWindow(hDlg);
    ASSERT_TRUE(waitFor([&] { return GetFocus() == hwndOf(get); }));

    Item button = get[T::oBtn];
    ASSERT_TRUE(isKindOf(button, TBtnBmpClass()));
    EXPECT_TRUE(button[C::lTransparent].log());
    EXPECT_TRUE(button[W::lCancel].log());
    HWND hButton = hwndOf(button);
    EXPECT_EQ(GetParent(hButton), hwndOf(get));
    long height = get.send("nHeight"_m).nl(), width = get.send("nWidth"_m).nl();
    long side = c.adjust ? c.width : height - 4;
    EXPECT_EQ(button.send("nWidth"_m).nl(), side);
    EXPECT_EQ(button[W::nLeft].nl(), width - side - 4);
    if (c.adjust) {
      long margins = long(SendMessageA(hwndOf(get), EM_GETMARGINS, 0, 0));
      EXPECT_EQ(HIWORD(margins), side) << "the right margin makes room";
    }
    pump(200);
    cz::test::Pixels shot = cz::test::captureClient(hButton);
    int red = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) red += shot.at(x, y) == 0xFF0000u;
    EXPECT_GE(red, 12 * 12 / 2) << "the bitmap is drawn";

    typeText("ab");
    clickAt(centreOf(hButton));
    pump(300);
    ASSERT_EQ(acted.len(), 1u);
    EXPECT_TRUE(acted[1].sameAs(get));
    EXPECT_EQ(validated.len(), 0u) << "the button started no validation";
    dialog.send("End"_m);
    waitFor([&] { return !IsWindow(hDlg); });
  }
}
