// TRadio and TRadMenu through real windows: the buttons a menu makes, the
// variable set to 1 when it is not a number, real clicks writing the
// variable and running bChange once, the arrow keys, the SetOption bounds,
// the GoNext and GoPrev wrap and skip, both Refresh with variables that name
// no button, and binding to items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_support.h"
#include "corvane/radio.h"
#include "gui_test.h"
#include "item_binding.h"

using namespace ctltest;
using cz::test::pumpUntil;
using M = TRadMenuData;
using R = TRadioData;

namespace {

// option and changes are the cells behind the menu's bSetGet and bChange, so a test can set the
// option without going through the menu and read what the menu did.
struct Menu {
  Var option;
  Var changes{0};
  Item menu;
};

// A nil argument only reads. A test that wants nil in the variable has to assign it directly, as
// the Refresh test does.
Item setGet(const Var& v) {
  return block(with(v), [](Item& v, const Item& x) {
    if (!x.isNil()) v = x;
    return v;
  });
}

Item counter(const Var& n) {
  return block(with(n), [](Item& n) { n = n + Item(1); });
}

// whens, if it is an array, holds one bWhen block for each button in order, and must not have more
// than three. The blocks are put in after New, so the menu is built without them. With any other
// value the buttons keep the bWhen they were made with.
Menu threeRadios(const Item& parent, Item start, Item whens = Item()) {
  Menu m{Var(start), Var(0), Item()};
  m.menu = TRadMenu::New({.nRow = 2,
                          .nCol = 3,
                          .acItems = Item::array({"&One", "&Two", "T&hree"}),
                          .bSetGet = setGet(m.option),
                          .oWnd = parent,
                          .bChange = counter(m.changes),
                          .nWidth = 80});
  if (whens.isArray())
    for (std::size_t i = 1; i <= whens.len(); ++i) m.menu[M::aItems][i][W::bWhen] = whens[i];
  return m;
}

// Asks the window for its mark instead of reading the lChecked field, so a field that disagrees
// with the screen does not hide an error.
bool checked(const Item& radio) {
  return SendMessageA(hwndOf(radio), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The check marks of the menu's buttons as a text, "010" for the second.
std::string marks(const Item& menu) {
  std::string s;
  for (std::size_t i = 1; i <= menu[M::aItems].len(); ++i)
    s += checked(menu[M::aItems][i]) ? '1' : '0';
  return s;
}

// Two separate blocks, each with a fixed answer, so nothing has to be captured.
Item whenIs(bool on) {
  return on ? block([] { return true; }) : block([] { return false; });
}

TEST(RadioMenu, MakesOneButtonARowWithTheVariablesOptionChecked) {
  Item parent = newParent();
  Menu m = threeRadios(parent, 2);
  const Item& items = m.menu[M::aItems];
  ASSERT_EQ(items.len(), 3u);
  EXPECT_EQ(marks(m.menu), "010");
  // A variable that already names a button is accepted as it is: building the menu runs no
  // bChange.
  EXPECT_EQ((*m.changes).ni(), 0);
  for (std::size_t i = 1; i <= 3; ++i) {
    const Item& radio = items[i];
    // Row 2 and column 3 become pixels at 13 a row and 7 a column plus 4: the tops are 26, 39 and
    // 52, and every left is 25.
    EXPECT_EQ(radio[W::nTop].ni(), int(2 + i - 1) * 13) << i;
    EXPECT_EQ(radio[W::nLeft].ni(), 3 * 7 + 4);
    EXPECT_EQ(radio[W::nHelpId].ni(), int(99 + i));
    EXPECT_EQ(radio[R::nPos].ni(), int(i));
    EXPECT_TRUE(radio[R::oRadMenu].sameAs(m.menu));
    HWND hwnd = hwndOf(radio);
    RECT r = rectInParent(hwnd);
    EXPECT_EQ(r.top, int(2 + i - 1) * 13);
    long style = GetWindowLongA(hwnd, GWL_STYLE);
    // The low four bits of a button's style hold its type, so they are compared as a value and not
    // tested as flags.
    EXPECT_EQ(style & 0xF, BS_AUTORADIOBUTTON);
    // Only the first button starts a group, which makes the three of them one group for Windows.
    EXPECT_EQ((style & WS_GROUP) != 0, i == 1);
    // This reads the nStyle field and not the window's live style, where Windows itself moves
    // WS_TABSTOP as automatic radio buttons are checked.
    EXPECT_FALSE(radio[W::nStyle].nl() & WS_TABSTOP);
    char text[16] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    const char* captions[] = {"&One", "&Two", "T&hree"};
    EXPECT_STREQ(text, captions[i - 1]);
  }
  EXPECT_EQ(m.menu.send("nOption"_m).ni(), 2);
}

// Help-id lists of any length; a variable that is not a number becomes 1
// with one bChange.
TEST(RadioMenu, HelpIdsOfAnyLengthAndATextVariableBecomesOne) {
  Item parent = newParent();
  // Nil and an empty list both give the default ids from 100 up, a single id is shared by all
  // three buttons, and a fourth id is ignored.
  struct Case {
    Item given;
    std::vector<long> ids;
  } cases[] = {{Item(), {100, 101, 102}},
               {Item::array(), {100, 101, 102}},
               {Item::array({7}), {7, 7, 7}},
               {Item::array({1, 2, 3, 4}), {1, 2, 3}}};
  for (const Case& c : cases) {
    Var v("text"), changes(0);
    Item menu = TRadMenu::New({.acItems = Item::array({"a", "b", "c"}),
                               .bSetGet = setGet(v),
                               .oWnd = parent,
                               .anHelpIds = c.given,
                               .bChange = counter(changes)});
    for (std::size_t i = 1; i <= 3; ++i)
      EXPECT_EQ(menu[M::aItems][i][W::nHelpId].nl(), c.ids[i - 1]);
    EXPECT_EQ((*v).ni(), 1);
    EXPECT_EQ((*changes).ni(), 1);
    EXPECT_EQ(marks(menu), "100");
  }
  // No items: no buttons, and every move is harmless.
  Var v(1);
  Item empty = TRadMenu::New({.acItems = Item::array(), .bSetGet = setGet(v), .oWnd = parent});
  EXPECT_EQ(empty[M::aItems].len(), 0u);
  empty.send("GoNext"_m);
  empty.send("GoPrev"_m);
  empty.send("Refresh"_m);
  empty.send("SetOption"_m, 1);
  EXPECT_EQ((*v).ni(), 1);
}

TEST(RadioMenu, RealClicksWriteTheVariableAndRunBChangeOnce) {
  Item parent = newParent();
  Menu m = threeRadios(parent, 1);
  // From option 1 this moves to 3, then 2, clicks 2 again and returns to 1. The repeated 2 is the
  // case where a click on the checked button must not run bChange.
  for (int target : {3, 2, 2, 1}) {
    int before = (*m.changes).ni();
    int was = (*m.option).ni();
    clickAt(centreOf(hwndOf(m.menu[M::aItems][std::size_t(target)])));
    pumpUntil([&] { return (*m.option).ni() == target; }, 2000);
    // For the repeated click the wait above is satisfied at once, as the option already equals the
    // target. Settling here lets that click be handled before the count is compared.
    settle();
    EXPECT_EQ((*m.option).ni(), target);
    EXPECT_EQ((*m.changes).ni() - before, was == target ? 0 : 1) << "to " << target;
    std::string want = "000";
    want[std::size_t(target - 1)] = '1';
    EXPECT_EQ(marks(m.menu), want);
    EXPECT_TRUE(m.menu[M::aItems][std::size_t(target)][R::lChecked].log());
  }
}

// The arrows in a plain window move the option and the focus, skipping a
// button that its bWhen refuses and wrapping at the ends.
TEST(RadioMenu, ArrowKeysMoveTheOptionAndTheFocus) {
  Item parent = newParent();
  // Only the second button refuses, so each arrow below has to pass over it or wrap round.
  Menu m = threeRadios(parent, 1, Item::array({whenIs(true), whenIs(false), whenIs(true)}));
  // Keys go to the window that has the focus, so the first button must have it before the first
  // arrow is typed.
  SetFocus(hwndOf(m.menu[M::aItems][1]));
  settle();
  typeChord({VK_DOWN});
  EXPECT_EQ((*m.option).ni(), 3) << "the second is skipped";
  EXPECT_EQ((*m.changes).ni(), 1);
  EXPECT_EQ(GetFocus(), hwndOf(m.menu[M::aItems][3]));
  EXPECT_EQ(marks(m.menu), "001");
  typeChord({VK_RIGHT});
  EXPECT_EQ((*m.option).ni(), 1) << "wraps to the first";
  EXPECT_EQ(GetFocus(), hwndOf(m.menu[M::aItems][1]));
  typeChord({VK_UP});
  EXPECT_EQ((*m.option).ni(), 3) << "wraps back to the last";
  EXPECT_EQ(marks(m.menu), "001");
  EXPECT_EQ((*m.changes).ni(), 3) << "one bChange a move";
}

TEST(RadioMenu, GoNextAndGoPrevWrapAndSkipRefusedButtons) {
  Item parent = newParent();
  // A refused button is passed over: from 2 with the third refused, next wraps to 1. When only the
  // starting button accepts, the move comes back to it and nothing changes. When all refuse, next
  // from 2 still lands on 3. A start outside the menu enters at the near end: 0 goes to 1, and 9
  // going back goes to 3.
  struct Case {
    int start;
    bool next;
    std::vector<bool> when;
    int expected;
  } cases[] = {
      {3, true, {true, true, true}, 1},   {1, true, {true, true, true}, 2},
      {1, false, {true, true, true}, 3},  {2, true, {true, true, false}, 1},
      {1, true, {true, false, true}, 3},  {3, false, {true, false, true}, 1},
      {2, true, {false, true, false}, 2}, {2, true, {false, false, false}, 3},
      {0, true, {true, true, true}, 1},   {9, false, {true, true, true}, 3},
  };
  for (const Case& c : cases) {
    Item whens = Item::array();
    for (bool w : c.when) whens.push(whenIs(w));
    Menu m = threeRadios(parent, c.start, whens);
    m.menu.send(c.next ? "GoNext"_m : "GoPrev"_m);
    EXPECT_EQ((*m.option).ni(), c.expected) << "from " << c.start << (c.next ? " next" : " prev");
    // The count also covers the building of the menu, so a start of 0 or 9 must be taken without a
    // bChange: the one counted belongs to the move.
    EXPECT_EQ((*m.changes).ni(), c.start == c.expected ? 0 : 1);
  }
}

TEST(RadioMenu, SetOptionTakesOnlyAButtonsNumber) {
  Item parent = newParent();
  Menu m = threeRadios(parent, 2);
  // 0, 4 and -1 name no button, 2 is already the option, 1.5 is not whole, and "2" and nil are not
  // numbers. The option, the marks and the count stay as they were for all of them.
  for (Item bad : {Item(0), Item(4), Item(-1), Item(2), Item(1.5), Item("2"), Item()}) {
    m.menu.send("SetOption"_m, bad);
    EXPECT_EQ((*m.option).ni(), 2);
    EXPECT_EQ(marks(m.menu), "010");
  }
  EXPECT_EQ((*m.changes).ni(), 0);
  m.menu.send("SetOption"_m, 3);
  EXPECT_EQ((*m.option).ni(), 3);
  EXPECT_EQ(marks(m.menu), "001");
  EXPECT_EQ((*m.changes).ni(), 1);
}

// Refresh follows the variable; one that names no button leaves none
// checked, with no error and no bChange.
TEST(RadioMenu, RefreshFollowsTheVariableAndCheckesNoneForAnOptionThatIsNone) {
  Item parent = newParent();
  Menu m = threeRadios(parent, 1);
  *m.option = 3;
  // The variable was assigned directly, without bSetGet. The menu learns of it only here, moves
  // the mark from 1 to 3 and runs bChange once.
  m.menu.send("Refresh"_m);
  EXPECT_EQ(marks(m.menu), "001");
  EXPECT_EQ((*m.changes).ni(), 1);
  for (Item none : {Item(0), Item(5), Item(-2), Item(), Item("x")}) {
    *m.option = 3;
    // Each round first checks the third button again; otherwise the marks left empty by the round
    // before would satisfy the "000" check by themselves. The count is taken after this Refresh,
    // which may run bChange itself.
    m.menu.send("Refresh"_m);
    *m.option = none;
    int before = (*m.changes).ni();
    m.menu.send("Refresh"_m);
    EXPECT_EQ(marks(m.menu), "000");
    EXPECT_EQ((*m.changes).ni(), before);
  }
  // A button's Refresh makes a variable that is not a number, or 0, into 1.
  *m.option = "x";
  // The menu's Refresh above left "x" in the variable and checked nothing. The same value
  // refreshed through a button becomes 1, which checks this first button.
  m.menu[M::aItems][1].send("Refresh"_m);
  EXPECT_EQ((*m.option).ni(), 1);
  EXPECT_TRUE(checked(m.menu[M::aItems][1]));
  *m.option = 2;
  // Both buttons are refreshed after the direct change to 2, so that the first gives up its mark
  // and the second takes it.
  m.menu[M::aItems][1].send("Refresh"_m);
  m.menu[M::aItems][2].send("Refresh"_m);
  EXPECT_EQ(marks(m.menu), "010");
}

// Bound to items, with the default parent's colours and a variable of 0
// made 1 without bChange; a menu defined empty takes buttons one by one.
TEST(RadioMenu, RedefineBindsItemsAndDefineTakesButtonsOneByOne) {
  Item parent = newParent();
  // The menu belongs to host, where its two radios wait in aControls, while the real buttons they
  // are bound to are made in parent.
  Item host = newLaterHost();
  Var v(0), changes(0);
  Item menu = TRadMenu::Redefine({.bSetGet = setGet(v),
                                  .oWnd = host,
                                  .anIds = Item::array({501, 502}),
                                  .bChange = counter(changes)});
  // Redefine turns a 0 into 1 quietly, whereas New leaves a 0 alone, as the GoNext case that
  // starts from 0 relies on.
  EXPECT_EQ((*v).ni(), 1);
  EXPECT_EQ((*changes).ni(), 0);
  ASSERT_EQ(host[W::aControls].len(), 2u);
  for (std::size_t i = 1; i <= 2; ++i) {
    const Item& radio = menu[M::aItems][i];
    EXPECT_EQ(radio[W::nHelpId].ni(), int(99 + i));
    EXPECT_EQ(radio[W::nClrPane].nl(), long(RGB(200, 210, 220)));
    // The buttons span 30 to 48 and 50 to 68 from top to bottom, so they do not overlap and the
    // real click below can only hit the second.
    bindToItem(radio, parent, "BUTTON", BS_AUTORADIOBUTTON, "r",
               {10, int(10 + 20 * i), 100, int(28 + 20 * i)});
  }
  EXPECT_EQ(marks(menu), "10");
  clickAt(centreOf(hwndOf(menu[M::aItems][2])));
  pumpUntil([&] { return (*v).ni() == 2; }, 2000);
  EXPECT_EQ((*v).ni(), 2);
  EXPECT_EQ((*changes).ni(), 1);
  EXPECT_EQ(marks(menu), "01");

  Var d("none"), dChanges(0);
  // Define makes a menu without buttons, yet it already corrects the variable: "none" becomes 1
  // with one bChange before any radio is added.
  Item defined = TRadMenuClass().instance().send("Define"_m, setGet(d), counter(dChanges));
  EXPECT_EQ((*d).ni(), 1);
  EXPECT_EQ((*dChanges).ni(), 1);
  // Each button is given its position i and the menu it belongs to when it is made, and AddRadio
  // then puts it in the menu's list. They are added in the order of their positions, so that
  // SetOption with 2 checks the second.
  for (int i = 1; i <= 2; ++i)
    defined.send("AddRadio"_m, TRadioClass().instance().send("New"_m, 12 + i, 2, "x", i == 1,
                                                             i == 1, i, parent, defined));
  EXPECT_EQ(marks(defined), "10");
  defined.send("SetOption"_m, 2);
  EXPECT_EQ(marks(defined), "01");
  EXPECT_EQ((*d).ni(), 2);
}

}  // namespace
