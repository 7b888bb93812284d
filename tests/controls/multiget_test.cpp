// TMultiGet through real windows and real keys: the notes field typed into,
// lines read and cut, a read-only editor that no key, clipboard path or
// editing message changes, the go-to-line dialog driven by keys, the text
// saved to a file, the right-click menu and the Find dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "control_support.h"
#include "corvane/get_control.h"
#include "corvane/multiget.h"
#include "gui_test.h"
#include "test_files.h"

using namespace ctltest;
using M = TMultiGetData;

namespace {

Item setGet(const Var& v) {
  return block(with(v), [](Item& var, Frame& f) {
    if (f.pcount() > 0) var = f[1];
    return var;
  });
}

// Long lines scroll rather than wrap, so that a line of the text is a line
// of the control.
Item newNotes(const Item& parent, const Var& v, bool readOnly = false) {
  return TMultiGet::New({.nRow = 10,
                         .nCol = 10,
                         .bSetGet = setGet(v),
                         .oWnd = parent,
                         .nWidth = 300,
                         .nHeight = 120,
                         .lHScroll = true,
                         .lPixel = true,
                         .lReadOnly = readOnly});
}

std::string textOf(HWND h) {
  std::string text(std::size_t(GetWindowTextLengthA(h)) + 1, '\0');
  text.resize(std::size_t(GetWindowTextA(h, text.data(), int(text.size()))));
  return text;
}

// Real keys for each character of text, Enter for '\n'.
void typeText(const std::string& text) {
  cz::test::typeText(text);
  settle();
}

void focusOn(const Item& ctl) {
  SetFocus(hwndOf(ctl));
  settle();
}

}  // namespace

// The notes field typed into: the lines reach the variable, Tab moves on.
TEST(MultiGet, TypedLinesReachTheVariableAndTabMovesOn) {
  Item wnd = newParent();
  Var notes("");
  Item edit = newNotes(wnd, notes);
  Item next = newField(wnd, 150, 10);
  focusOn(edit);
  typeText("first line\nsecond");
  EXPECT_EQ(textOf(hwndOf(edit)), "first line\r\nsecond");
  EXPECT_EQ(edit.send("GetRow"_m).nl(), 2);
  EXPECT_EQ(edit.send("GetCol"_m).nl(), 7);
  typeChord({VK_TAB});
  settle();
  EXPECT_EQ(GetFocus(), hwndOf(next));
  EXPECT_EQ(notes->str(), "first line\r\nsecond");
  EXPECT_EQ(edit.send("cText"_m).str(), "first line\r\nsecond") << "cText() changes nothing";
  EXPECT_EQ(notes->str(), "first line\r\nsecond");
  wnd.send("End"_m);
}

// Lines: a 300-character line comes back cut at 255; outside the text "";
// DelLine of the last line (the caret put there by keys) leaves the others.
TEST(MultiGet, LinesAreReadAtMost255AndTheLastLineIsCutAlone) {
  Item wnd = newParent();
  std::string longLine(300, 'x');
  longLine.replace(250, 10, "0123456789");
  Var notes("one\r\n" + longLine + "\r\nthree");
  Item edit = newNotes(wnd, notes);
  edit.send("Refresh"_m);
  EXPECT_EQ(edit.send("GetLineCount"_m).nl(), 3);
  EXPECT_EQ(edit.send("GetLine"_m, 2).str(), longLine.substr(0, 255));
  EXPECT_EQ(edit.send("GetLine"_m, 1).str(), "one");
  for (int outside : {0, -1, 4, 100000})
    EXPECT_EQ(edit.send("GetLine"_m, outside).str(), "") << outside;

  focusOn(edit);
  typeChord({VK_CONTROL, VK_END});
  EXPECT_EQ(edit.send("GetRow"_m).nl(), 3);
  edit.send("DelLine"_m);
  EXPECT_EQ(textOf(hwndOf(edit)), "one\r\n" + longLine + "\r\n");
  EXPECT_EQ(notes->str(), "one\r\n" + longLine + "\r\n");
  edit.send("DelLine"_m, 1);
  EXPECT_EQ(notes->str(), longLine + "\r\n");
  wnd.send("End"_m);
}

// A read-only editor: no typed key, clipboard key, undo or editing message
// changes the text or the variable; Enter moves the focus on.  The same
// paths do change a writable one, which the table checks first.
TEST(MultiGet, ReadOnlyRefusesEveryPathOfChange) {
  struct Case {
    const char* name;
    std::function<void(const Item&)> act;
    bool changesWritable = true;
  };
  auto msg = [](UINT m) { return [m](const Item& e) { SendMessageA(hwndOf(e), m, 0, 0); }; };
  const std::vector<Case> cases = {
      {"typing", [](const Item&) { typeText("zz"); }},
      {"Backspace", [](const Item&) { typeChord({VK_BACK}); }},
      {"Delete", [](const Item&) { typeChord({VK_DELETE}); }},
      {"Ctrl+V",
       [](const Item&) {
         typeChord({VK_CONTROL, 'V'});
       }},
      {"Shift+Insert",
       [](const Item&) {
         typeChord({VK_SHIFT, VK_INSERT});
       }},
      {"Ctrl+X",
       [](const Item&) {
         typeChord({VK_CONTROL, 'X'});
       }},
      {"Shift+Delete",
       [](const Item&) {
         typeChord({VK_SHIFT, VK_DELETE});
       }},
      {"Ctrl+Z",
       [](const Item&) {
         typeChord({VK_CONTROL, 'Z'});
       }},
      // Wine's edit control does not undo on Alt+Backspace (Windows' does):
      // here only its refusal can be seen.
      {"Alt+Backspace",
       [](const Item&) {
         typeChord({VK_MENU, VK_BACK});
       },
       false},
      {"WM_PASTE", msg(WM_PASTE)},
      {"WM_CUT", msg(WM_CUT)},
      {"WM_CLEAR", msg(WM_CLEAR)},
      {"WM_UNDO", msg(WM_UNDO)},
      {"Cut()", [](const Item& e) { e.send("Cut"_m); }},
      {"Del()", [](const Item& e) { e.send("Del"_m); }},
      {"Paste()", [](const Item& e) { e.send("Paste"_m); }},
      {"UnDo()", [](const Item& e) { e.send("UnDo"_m); }},
  };
  const std::string start = "alpha\r\nbeta";
  for (bool readOnly : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readOnly ? " read-only" : " writable"));
      Item wnd = newParent();
      Var notes("");
      Item edit = newNotes(wnd, notes);
      newField(wnd, 150, 10);
      focusOn(edit);
      // Something to undo, made while writable; then a selection.
      edit.send("cText"_m, start.substr(0, start.size() - 1));
      edit.send("Append"_m, start.substr(start.size() - 1));
      ASSERT_EQ(textOf(hwndOf(edit)), start);
      SendMessageA(hwndOf(edit), EM_SETSEL, 2, 4);
      putOnClipboard("PASTED");
      edit[M::lReadOnly] = readOnly;
      {
        // The read-only refusals of Cut() and Del() say so in an alert.
        cz::test::DialogAnswerer alerts(IDOK);
        c.act(edit);
      }
      std::string after = textOf(hwndOf(edit));
      if (readOnly) {
        EXPECT_EQ(after, start);
        EXPECT_EQ(notes->str(), start);
      } else if (c.changesWritable) {
        EXPECT_NE(after, start);
      }
      wnd.send("End"_m);
    }
  }
}

TEST(MultiGet, ReadOnlyEnterMovesTheFocusOn) {
  Item wnd = newParent();
  Var notes("fixed");
  Item edit = newNotes(wnd, notes, true);
  Item next = newField(wnd, 150, 10);
  edit.send("Refresh"_m);
  focusOn(edit);
  typeText("ab");
  EXPECT_EQ(GetFocus(), hwndOf(edit));
  typeChord({VK_RETURN});
  settle();
  EXPECT_EQ(GetFocus(), hwndOf(next));
  EXPECT_EQ(textOf(hwndOf(edit)), "fixed");
  EXPECT_EQ(notes->str(), "fixed");
  wnd.send("End"_m);
}

// The go-to dialog answered by keys from another thread: the line typed,
// Tab to "&Ok", Space.  0 goes to the first line, past the end to the last,
// Ok unchanged stays on the current line, Cancel moves nothing.
TEST(MultiGet, GoToDialogByKeysPutsTheCaretOnTheLine) {
  struct Case {
    const char* typed;  // nullptr: Ok without a change
    bool cancel;
    long startRow, row, col;
  };
  const Case cases[] = {
      {"3", false, 1, 3, 1},     {"0", false, 4, 1, 1}, {"99", false, 1, 5, 1},
      {nullptr, false, 4, 4, 1}, {"2", true, 4, 4, 3},
  };
  Item wnd = newParent();
  Var notes("l1\r\nl2\r\nline3\r\nl4xx\r\nl5");
  Item edit = newNotes(wnd, notes);
  edit.send("Refresh"_m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "unchanged");
    focusOn(edit);
    long lineStart = edit.send("LineIndex"_m, c.startRow - 1).nl();
    edit.send("SetPos"_m, lineStart + (c.cancel ? 2 : 0));
    ASSERT_EQ(edit.send("GetRow"_m).nl(), c.startRow);
    std::atomic<bool> answered{false};
    std::string title;
    std::thread keys([&] {
      for (int i = 0; i < 200 && !answered; ++i) {
        HWND dlg = FindWindowA("#32770", "Go To");
        if (dlg && IsWindowVisible(dlg)) {
          Sleep(150);
          if (c.typed) {
            typeChord({VK_END});
            for (int n = 0; n < 6; ++n) typeChord({VK_BACK});
            for (const char* p = c.typed; *p; ++p) typeChord({WORD(*p)});
          }
          typeChord({VK_TAB});
          if (c.cancel) typeChord({VK_TAB});
          typeChord({VK_SPACE});
          answered = true;
        }
        Sleep(20);
      }
    });
    edit.send("DlgGoLine"_m);
    answered = true;
    keys.join();
    EXPECT_EQ(edit.send("GetRow"_m).nl(), c.row);
    EXPECT_EQ(edit.send("GetCol"_m).nl(), c.col);
  }
  wnd.send("End"_m);
}

TEST(MultiGet, SaveToFileWritesTheTextAndAnUnwritablePathAnswersFalse) {
  Item wnd = newParent();
  Var notes("saved\r\nlines");
  Item edit = newNotes(wnd, notes);
  edit.send("Refresh"_m);
  cz::test::Scratch dir("multiget_save");
  std::string file = dir.path("notes.txt");
  EXPECT_TRUE(edit.send("SaveToFile"_m, file).log());
  // MEMOWRIT ends the file with the end-of-file mark.
  EXPECT_EQ(cz::test::readFile(file), "saved\r\nlines\x1A");
  EXPECT_FALSE(edit.send("SaveToFile"_m, dir.path("missing\\dir\\notes.txt")).log());
  EXPECT_FALSE(edit.send("SaveToFile"_m, dir.path("")).log()) << "a directory";
  wnd.send("End"_m);
}

namespace {

// The open popup menu's prompts, " (off)" after a greyed one and "-" for a
// separator, read from a timer of its menu loop; then a click on the item
// whose prompt is menuChoice.
std::vector<std::string> menuPrompts;
std::string menuChoice;
void CALLBACK readMenuThenChoose(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, id);
  HMENU h = HMENU(SendMessageA(menu, MN_GETHMENU, 0, 0));
  menuPrompts = cz::test::menuPrompts(h);
  for (int i = 0; i < GetMenuItemCount(h); ++i) {
    RECT r{};
    if (menuPrompts[std::size_t(i)] == menuChoice && GetMenuItemRect(menu, h, UINT(i), &r))
      queueClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
}

// Ends a menu that the click did not close, so that the case fails instead
// of waiting in the menu's loop.
void CALLBACK endMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}

}  // namespace

// A real right click opens the editing menu, its items greyed by the
// selection, the clipboard and read-only; a click runs the chosen item.
TEST(MultiGet, RightClickMenuOffersTheEditsAndRunsTheChosenOne) {
  struct Case {
    bool readOnly;
    const char* choice;
    std::vector<std::string> prompts;
    const char* text;       // the control's text after the item ran
    const char* clipboard;  // and the clipboard's
  } cases[] = {
      {false,
       "Cu&t",
       {"&Undo (off)", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "P&rint", "-",
        "Select &All"},
       " world",
       "hello"},
      {true,
       "&Copy",
       {"&Undo (off)", "-", "Cu&t (off)", "&Copy", "&Paste (off)", "&Delete (off)", "-", "P&rint",
        "-", "Select &All"},
       "hello world",
       "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOnly ? "read-only" : "writable");
    Item wnd = newParent();
    Var notes("hello world");
    Item edit = newNotes(wnd, notes, c.readOnly);
    edit.send("Refresh"_m);
    focusOn(edit);
    putOnClipboard("pasted");
    SendMessageA(hwndOf(edit), EM_SETSEL, 0, 5);
    menuPrompts.clear();
    menuChoice = c.choice;
    SetTimer(nullptr, 0, 200, readMenuThenChoose);
    UINT_PTR fallback = SetTimer(nullptr, 0, 4000, endMenu);
    rightClickAt(screenPoint(hwndOf(edit), 200, 60));
    cz::test::pumpUntil([&] { return clipboardText() == c.clipboard; }, 3000);
    KillTimer(nullptr, fallback);
    EXPECT_EQ(menuPrompts, c.prompts);
    EXPECT_EQ(textOf(hwndOf(edit)), c.text);
    EXPECT_EQ(notes->str(), c.text);
    EXPECT_EQ(clipboardText(), c.clipboard);
    wnd.send("End"_m);
  }
}

// Find opens the system's Find dialog owned by the editor's window, the text
// in its field; Esc closes it.
TEST(MultiGet, FindOpensTheFindDialogWithTheText) {
  Item wnd = newParent();
  Var notes("first\r\nsecond");
  Item edit = newNotes(wnd, notes);
  edit.send("Refresh"_m);
  Item dlg = edit.send("Find"_m, "second");
  HWND find = hwndOf(dlg);
  ASSERT_TRUE(IsWindow(find));
  settle(200);
  EXPECT_TRUE(IsWindowVisible(find));
  EXPECT_EQ(GetWindow(find, GW_OWNER), hwndOf(wnd));
  EXPECT_EQ(textOf(GetDlgItem(find, 1152)), "second");
  SetForegroundWindow(find);
  waitInLoop([&] { return GetForegroundWindow() == find; });
  cz::test::typeChord({VK_ESCAPE});  // pumped by the library's loop, as the dialog's keys are
  EXPECT_TRUE(waitInLoop([&] { return !IsWindow(find); })) << "Esc closed it";
  wnd.send("End"_m);
}
