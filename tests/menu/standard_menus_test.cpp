// The standard menus as Windows holds them: prompts, ids, accelerators and
// bitmaps read back, bWhen rules following the clipboard and the MDI
// children, and each action reaching the window.
#include <gtest/gtest.h>

#include <vector>

#include "error_capture.h"
#include "menu_support.h"
#include "probe_window.h"

using namespace menutest;
using M = TMenuData;
using I = TMenuItemData;

namespace menutest {

// A menu window standing in for an MDI frame: its client's aWnd counts the
// children, its active child records End, and the standard actions record
// themselves in aCalls as {NAME, argument}.
CZ_DATA(TCzStdMenuWindow, TCzMenuWindow, oWndClient, oWndActive, aCalls);
// One probe class plays two parts. As the frame's client it supplies aWnd, whose length is the
// number of children; as the active child it supplies lEnded, which its End method sets.
CZ_DATA(TCzClientProbe, HBObject, aWnd, lEnded);

// Shared by the window's action methods, so the entry takes its name from the symbol that was sent
// and not from the function. The names arrive in upper case, as in "OPEN". It pushes to aCalls, so
// that field must hold an array before the first command; stdWindow sees to that.
Item recordCall(Frame& f) {
  f.self()[TCzStdMenuWindowData::aCalls].push(Item::array({f.symbol()->name, f[1]}));
  return Item();
}

CZ_CLASS(TCzStdMenuWindow, TCzMenuWindow) {
  c.classData("lRegistered", false);
  for (const char* name :
       {"UnDo", "ReDo",     "Cut",        "Copy",         "Paste",      "Delete",  "SelectAll",
        "Find", "FindNext", "Replace",    "Properties",   "Open",       "Print",   "End",
        "Tile", "Cascade",  "NextWindow", "ArrangeIcons", "IconizeAll", "CloseAll"})
    c.method(name, recordCall);
}

CZ_CLASS(TCzClientProbe, HBObject) {
  c.method("End", [](const Item& self) { self[TCzClientProbeData::lEnded] = true; });
}

}  // namespace menutest

namespace {

using S = TCzStdMenuWindowData;

// A row is written as short as its defaults allow: {nullptr} alone is a separator, and the flags
// appear only where a row has no action or has a bWhen rule. For a separator the other fields are
// never compared.
struct Row {
  const char* prompt;  // nullptr: a separator
  const char* message = "";
  bool acts = true;  // has an action
  bool hasWhen = false;
};

// The four rows marked false have no action block, yet three of them, New, Save and Save as, still
// register an accelerator. Their ids must therefore exist even though a command for them records
// nothing.
const std::vector<Row> kFile = {
    {"&New...\tCtrl+N", "Creates a new file", false},
    {"&Open...\tCtrl+O", "Open an existing file"},
    {"&Save\tCtrl+S", "Saves the active file", false},
    {"Save &as...\tAlt+A", "Saves the active file under a new name", false},
    {"Save al&l", "Saves all open files", false},
    {nullptr},
    {"&Print...\tCtrl+P", "Prints the active file"},
    {"P&rinter Setup...\tAlt+P", "Select and setup the printer"},
    {nullptr},
    {"&Exit...\tAlt+F4", "Quits this application"}};

// Paste is the one row here with a bWhen rule. It is row 5 counted from 0, as Windows counts, and
// item 6 counted from 1, as aMenuItems does; the tests below use both counts.
const std::vector<Row> kEdit = {
    {"&Undo\tCtrl+Z", "Undoes the last action"},
    {"&Redo\tCtrl+A", "Redoes the previously undone action"},
    {nullptr},
    {"Cu&t\tCtrl+X", "Removes the selection and puts it on the Clipboard"},
    {"&Copy\tCtrl+C", "Copies the selection and puts it on the Clipboard"},
    {"&Paste\tCtrl+V", "Insert Clipboard contents at the insertion point", true, true},
    {"&Delete\tDel", "Erases the selection"},
    {"&Select All", "Selects the entire document"},
    {nullptr},
    {"&Find...\tCtrl+F", "Finds the specified text"},
    {"Find &Next\tF3", "Repeats the last find"},
    {"R&eplace...\tCtrl+H", "Replace specific text with different text"},
    {nullptr},
    {"Pr&operties\tAlt+Enter", "Edits properties of the current selection"}};

const std::vector<Row> kHelp = {
    {"&Contents", "Show the help contents"},
    {"&Search for Help on...\tF1", "Search the help for a specific item"},
    {"Using &help", "Show the help index"},
    {nullptr},
    {"&About...", "Displays program information and copyright"}};

const std::vector<Row> kWindow = {
    {"&Tile Vertical", "Vertical arranges the windows as nonoverlapping tiles", true, true},
    {"&Tile Horizontal", "Horizontal arranges the windows as nonoverlapping tiles", true, true},
    {"&Cascade", "Arranges the windows so they overlap", true, true},
    {"&Next Window\tCtrl+F6", "Selects the next window", true, true},
    {nullptr},
    {"&Arrange Icons", "Arrange icons at the bottom of the window", true, true},
    {"&Iconize All", "Iconize all open windows", true, true},
    {"C&lose All", "Close all open windows", true, true},
    {"Cl&ose", "Close current window", true, true}};

// A bar built with the standard menus that `add` sends to the root menu.
Item standardBar(std::initializer_list<const char*> adds, Item aboutArgument = "Corvane") {
  // Everything sent between MENUBEGIN and MENUEND goes into the same bar, so the order of `adds`
  // is the order of the titles. The message is interned at run time because its name comes from
  // the list, and AddHelp is the one that gets arguments here: the About text or block, then a
  // second string.
  Item root = call("MENUBEGIN"_f);
  for (const char* add : adds) {
    Site msg(intern(add));
    if (std::string_view(add) == "AddHelp")
      root.send(msg, aboutArgument, "the author");
    else
      root.send(msg);
  }
  return call("MENUEND"_f);
}

// Every call makes its own window with an empty aCalls, so records do not run over from one test
// to the next. The menu is set last, when the window can already record an action.
Item stdWindow(const Item& bar) {
  Item wnd = probe::newWindowOf(TCzStdMenuWindowClass(), 40, 40, 300, 400);
  wnd[S::aCalls] = Item::array();
  wnd.send("SetMenu"_m, bar);
  return wnd;
}

// The sub-menu object of the bar's item at the 1-based position.
Item subMenu(const Item& bar, std::size_t pos) { return bar[M::aMenuItems][pos][I::bAction]; }

// Sends what Windows sends just before a popup opens, so the bWhen rules are applied without a
// menu on the screen. SendMessage returns after the window has handled it, and the grey states can
// be read at once.
void initMenuPopup(const Item& wnd, const Item& sub) {
  SendMessageA(probe::hwndOf(wnd), WM_INITMENUPOPUP, WPARAM(hmenuOf(sub)), 0);
}

// The position counts from 0 and includes separators. For a position that does not exist
// GetMenuState returns -1, with all bits set, and this answers true, so a true answer means
// something only for a row that is there.
bool grayed(const Item& sub, int pos) {
  return (GetMenuState(hmenuOf(sub), UINT(pos), MF_BYPOSITION) & MF_GRAYED) != 0;
}

// The id goes in the low word and the high word stays 0, which is how Windows marks a command from
// a menu. The item need not be enabled: this is how the tests find out whether a greyed one is
// refused.
void command(const Item& wnd, const Item& item) {
  SendMessageA(probe::hwndOf(wnd), WM_COMMAND, WPARAM(item[I::nId].i64()), 0);
}

// Gives the names in call order, each followed by a space, so one call ends in a space too and no
// calls give "". An argument shows only when it is logical: Tile sent with true reads "TILE(.T.)
// ", and Tile without one reads "TILE ".
std::string calls(const Item& wnd) {
  std::string out;
  const Item& list = wnd[S::aCalls];
  for (std::size_t i = 1; i <= list.len(); ++i) {
    out += list[i][1].str();
    if (list[i][2].isLogical()) out += list[i][2].log() ? "(.T.)" : "(.F.)";
    out += " ";
  }
  return out;
}

TEST(StandardMenus, TitlesAndItemsAsWindowsHoldsThem) {
  Item bar = standardBar({"AddFile", "AddEdit", "AddHelp", "AddMdi"});
  Item wnd = stdWindow(bar);
  struct Menu {
    const char* title;
    const std::vector<Row>* rows;
  } menus[] = {{"&File", &kFile}, {"&Edit", &kEdit}, {"&Help", &kHelp}, {"&Window", &kWindow}};
  HMENU hBar = GetMenu(probe::hwndOf(wnd));
  ASSERT_EQ(GetMenuItemCount(hBar), 4);
  // Windows counts positions from 0 and aMenuItems from 1, hence m + 1 here and i + 1 in the inner
  // loop. Comparing title.sub with the object's handle ties the two sides together before any row
  // is read.
  for (int m = 0; m < 4; ++m) {
    ItemInfo title = itemAt(hBar, m);
    EXPECT_EQ(title.text, menus[m].title);
    Item sub = subMenu(bar, std::size_t(m + 1));
    ASSERT_EQ(title.sub, hmenuOf(sub));
    const std::vector<Row>& rows = *menus[m].rows;
    ASSERT_EQ(GetMenuItemCount(title.sub), int(rows.size())) << menus[m].title;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(std::string(menus[m].title) + " row " + std::to_string(i));
      ItemInfo info = itemAt(title.sub, int(i));
      const Item& item = sub[M::aMenuItems][i + 1];
      if (!rows[i].prompt) {
        EXPECT_TRUE(info.type & MFT_SEPARATOR);
        continue;
      }
      EXPECT_EQ(info.text, rows[i].prompt);
      EXPECT_EQ(info.id, UINT(item[I::nId].i64()));
      EXPECT_EQ(item[I::cMsg].str(), rows[i].message);
      EXPECT_EQ(item[I::bAction].isBlock(), rows[i].acts);
      EXPECT_EQ(item[I::bWhen].isBlock(), rows[i].hasWhen);
    }
  }
}

// The table is compared entry by entry and in order, so the order of registration counts. Only
// seven shortcuts are expected: others, such as Ctrl+Z or Alt+F4, stand in the prompts but must
// not be in the table.
TEST(StandardMenus, FileAndFindRegisterTheirAcceleratorsWithTheItemIds) {
  Item bar = standardBar({"AddFile", "AddEdit"});
  Item file = subMenu(bar, 1), edit = subMenu(bar, 2);
  auto id = [](const Item& sub, int pos) { return WORD(sub[M::aMenuItems][pos][I::nId].i64()); };
  struct Accel {
    BYTE fVirt;
    WORD key, cmd;
    bool operator==(const Accel&) const = default;
  };
  std::vector<Accel> expected = {
      {FVIRTKEY | FCONTROL, 'N', id(file, 1)}, {FVIRTKEY | FCONTROL, 'O', id(file, 2)},
      {FVIRTKEY | FCONTROL, 'S', id(file, 3)}, {FVIRTKEY | FALT, 'A', id(file, 4)},
      {FVIRTKEY | FCONTROL, 'P', id(file, 7)}, {FVIRTKEY | FALT, 'P', id(file, 8)},
      {FVIRTKEY | FCONTROL, 'F', id(edit, 10)}};
  Item table = bar[M::oAccTable];
  ASSERT_TRUE(table.isObject());
  // The handle is asked for after Activate, and the entries are copied out before DeActivate. The
  // buffer has room for 16, more than the seven expected, so an extra entry would be copied too
  // and make the comparison fail.
  table.send("Activate"_m);
  HACCEL handle = HACCEL(std::uintptr_t(table.send("nHandle"_m).nl()));
  ACCEL read[16];
  int n = CopyAcceleratorTableA(handle, read, 16);
  std::vector<Accel> got;
  for (int i = 0; i < n; ++i)
    got.push_back({BYTE(read[i].fVirt & ~0x80), read[i].key, read[i].cmd});
  table.send("DeActivate"_m);
  EXPECT_EQ(got, expected);
}

TEST(StandardMenus, PasteFollowsTheClipboardThatAnotherProcessFillsAndEmpties) {
  Item bar = standardBar({"AddEdit"});
  Item wnd = stdWindow(bar);
  Item edit = subMenu(bar, 1);
  const int paste = 5;
  // The clipboard is filled and emptied twice, so each change is seen in both directions and no
  // answer from an earlier opening can pass for the new one. The last step leaves it empty, which
  // the refused command after the loop depends on.
  struct Step {
    const char* child;
    bool pasteEnabled;
  } steps[] = {{"set some text", true}, {"empty", false}, {"set again", true}, {"empty", false}};
  for (const Step& s : steps) {
    // Each opening asks the clipboard and closes it again, so the child
    // always gets it.
    ASSERT_EQ(runClipboardChild(s.child), 0) << s.child;
    initMenuPopup(wnd, edit);
    EXPECT_EQ(grayed(edit, paste), !s.pasteEnabled) << s.child;
    EXPECT_FALSE(grayed(edit, 3)) << "Cut needs no clipboard";
  }
  // A command for a greyed Paste does not reach the window.
  command(wnd, edit[M::aMenuItems][paste + 1]);
  EXPECT_EQ(calls(wnd), "");
}

TEST(StandardMenus, EditAndFileActionsReachTheWindowOfTheMenu) {
  // The clipboard must hold text here, or the Paste command further down would be refused and
  // PASTE would be absent from the record.
  ASSERT_EQ(runClipboardChild("set paste me"), 0);
  Item bar = standardBar({"AddFile", "AddEdit"});
  Item wnd = stdWindow(bar);
  Item file = subMenu(bar, 1), edit = subMenu(bar, 2);
  // Printer Setup (row 8) calls a function of the printing services.
  for (int pos : {1, 2, 3, 4, 5, 7, 10}) command(wnd, file[M::aMenuItems][pos]);
  // Items 1, 3, 4 and 5 have no action and leave no trace. The other three sent are 2, 7 and 10,
  // which record Open, Print and, for Exit, End.
  EXPECT_EQ(calls(wnd), "OPEN PRINT END ");
  wnd[S::aCalls] = Item::array();
  for (int pos : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 14}) command(wnd, edit[M::aMenuItems][pos]);
  EXPECT_EQ(calls(wnd),
            "UNDO REDO CUT COPY PASTE DELETE SELECTALL FIND FINDNEXT REPLACE PROPERTIES ");
}

TEST(StandardMenus, WindowMenuFollowsTheFramesChildren) {
  Item bar = standardBar({"AddMdi"});
  Item mdi = subMenu(bar, 1);
  // Before any window shows the menu there is no frame: all disabled.
  mdi.send("Initiate"_m);
  for (int pos : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(grayed(mdi, pos)) << pos;

  Item wnd = stdWindow(bar);
  Item client = TCzClientProbeClass().instance();
  wnd[S::oWndClient] = client;
  // Next Window needs a second child to go to, while the other rows need only one. With one child
  // row 3 is grey and the rest are enabled; with two all are enabled. The final return to 0 shows
  // that the rows are greyed again.
  struct Case {
    int children;
    bool allButNext, next;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {0, false, false}};
  for (const Case& c : cases) {
    // A new array for each case keeps the children from adding up. The entries are plain numbers,
    // since the rules under test depend on how many there are.
    client[TCzClientProbeData::aWnd] = Item::array();
    for (int i = 0; i < c.children; ++i) client[TCzClientProbeData::aWnd].push(i);
    initMenuPopup(wnd, mdi);
    for (int pos : {0, 1, 2, 5, 6, 7, 8})
      EXPECT_EQ(grayed(mdi, pos), !c.allButNext) << c.children << " children, row " << pos;
    EXPECT_EQ(grayed(mdi, 3), !c.next) << c.children << " children, Next Window";
  }
}

TEST(StandardMenus, WindowMenuActionsReachTheFrameAndItsActiveChild) {
  Item bar = standardBar({"AddMdi"});
  Item wnd = stdWindow(bar);
  Item client = TCzClientProbeClass().instance(), active = TCzClientProbeClass().instance();
  // Two children are needed for the Next Window command to be let through; with one it would be
  // refused and missing from the record.
  client[TCzClientProbeData::aWnd] = Item::array({1, 2});
  wnd[S::oWndClient] = client;
  wnd[S::oWndActive] = active;
  Item mdi = subMenu(bar, 1);
  for (int pos : {1, 2, 3, 4, 6, 7, 8}) command(wnd, mdi[M::aMenuItems][pos]);
  EXPECT_EQ(calls(wnd), "TILE TILE(.T.) CASCADE NEXTWINDOW ARRANGEICONS ICONIZEALL CLOSEALL ");
  EXPECT_FALSE(active[TCzClientProbeData::lEnded].log());
  // Close is the row that goes to the active child instead of the frame. The probe's lEnded turns
  // true and the window's own record stays as it was, although the window has an End method as
  // well.
  command(wnd, mdi[M::aMenuItems][9]);
  EXPECT_TRUE(active[TCzClientProbeData::lEnded].log());
  EXPECT_EQ(calls(wnd), "TILE TILE(.T.) CASCADE NEXTWINDOW ARRANGEICONS ICONIZEALL CLOSEALL ");

  // With no children the commands are refused as the menu shows them.
  client[TCzClientProbeData::aWnd] = Item::array();
  wnd[S::aCalls] = Item::array();
  command(wnd, mdi[M::aMenuItems][3]);
  EXPECT_EQ(calls(wnd), "");
}

TEST(StandardMenus, AboutRunsTheGivenBlockWithoutArguments) {
  // The count of arguments starts at -1, a value pcount cannot give, so the 0 expected below
  // proves that the block ran and was given nothing.
  Var runs(0), arguments(-1);
  Item about = block(with(runs, arguments), [](Item& runs, Item& arguments, Frame& f) {
    runs = runs + 1;
    arguments = f.pcount();
  });
  Item bar = standardBar({"AddHelp"}, about);
  Item wnd = stdWindow(bar);
  command(wnd, subMenu(bar, 1)[M::aMenuItems][5]);
  EXPECT_EQ((*runs).i64(), 1);
  EXPECT_EQ((*arguments).i64(), 0);
}

TEST(StandardMenus, OutsideABuildTheBuilderErrorIsRaisedAndNothingIsLeftOpen) {
  Item menu = TMenu::New();
  // No item is made: the id counter stands still.
  const Item& nextId = TMenuItemClass().classData("nInitId");
  const Item before = nextId;
  for (const char* add : {"AddFile", "AddEdit", "AddHelp", "AddMdi"}) {
    // The capture is made anew in each round, so a count of 1 belongs to the current message
    // alone. LASTMENU must be NIL after each one too, or the next build could start inside a menu
    // left open.
    cz::test::ErrorCapture errors;
    menu.send(Site(intern(add)));
    ASSERT_EQ(errors.count(), 1u) << add;
    EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "MENUADDITEM") << add;
    EXPECT_TRUE(call("LASTMENU"_f).isNil()) << add;
  }
  EXPECT_EQ(menu[M::aMenuItems].len(), 0u);
  EXPECT_EQ(nextId.i64(), before.i64());
  // The next build is whole.
  Item bar = standardBar({"AddEdit"});
  EXPECT_EQ(GetMenuItemCount(hmenuOf(subMenu(bar, 1))), int(kEdit.size()));
}

// The bitmaps are those the resource module holds: the test program has
// "Cut" and "About" (16 x 12), a system DLL none.
TEST(StandardMenus, ItemsShowTheResourceBitmapsThatAreThere) {
  struct Case {
    const char* module;  // nullptr: the test program
    bool found;
  } cases[] = {{nullptr, true}, {"kernel32.dll", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module ? c.module : "the program");
    // The module is switched only while the bar is built and set back to 0 before the window
    // exists, so the bitmaps found below were taken during the build. Zero selects the test
    // program itself.
    call("SETRESOURCES"_f, std::int64_t(std::uintptr_t(c.module ? GetModuleHandleA(c.module) : 0)));
    Item bar = standardBar({"AddEdit", "AddHelp"});
    call("SETRESOURCES"_f, 0);
    Item wnd = stdWindow(bar);
    Item cut = subMenu(bar, 1)[M::aMenuItems][4], copy = subMenu(bar, 1)[M::aMenuItems][5];
    Item about = subMenu(bar, 2)[M::aMenuItems][5];
    for (const Item& item : {cut, about}) {
      HBITMAP h = HBITMAP(std::uintptr_t(item[I::hBitmap].nl()));
      BITMAP bm{};
      EXPECT_EQ(h != nullptr, c.found);
      if (c.found) {
        ASSERT_TRUE(GetObjectA(h, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, 16);
        EXPECT_EQ(bm.bmHeight, 12);
      }
    }
    // Copy has no bitmap in either module, so its handle stays 0 while that of Cut, one row above,
    // depends on the case.
    EXPECT_EQ(copy[I::hBitmap].i64(), 0);
    // With or without the bitmap the item is the same to Windows.
    ItemInfo info = itemAt(hmenuOf(subMenu(bar, 1)), 3);
    EXPECT_EQ(info.text, "Cu&t\tCtrl+X");
    EXPECT_EQ(info.id, UINT(cut[I::nId].i64()));
  }
}

}  // namespace
