// TComboBox through real windows and real keys: the variable's number or
// text against the selection, positions of Add, a sorted box whose aItems
// follows the control's order, the country combo's incremental search typed
// for real with and without an embedded get, Esc closing an open list with
// bCloseUp, boxes bound in a resource dialog, and owner-drawn items read
// back as pixels.
#include <gtest/gtest.h>

#include <string>

#include "control_images.h"
#include "control_support.h"
#include "corvane/combobox.h"
#include "corvane/dialog.h"
#include "corvane/get_control.h"
#include "gui_test.h"

using namespace ctltest;
using K = TComboBoxData;

namespace {

Item setGet(const Var& v) {
  return block(with(v), [](Item& var, Frame& f) {
    if (f.pcount() > 0) var = f[1];
    return var;
  });
}

Item newCombo(const Item& parent, const Var& v, Item items, long style = 3) {
  return TComboBox::New({.nRow = 10,
                         .nCol = 10,
                         .bSetGet = setGet(v),
                         .aItems = items,
                         .nWidth = 200,
                         .nHeight = 150,
                         .oWnd = parent,
                         .lPixel = true,
                         .nStyle = style});
}

std::string controlItem(const Item& cbx, long n) {
  HWND h = hwndOf(cbx);
  std::string text(std::size_t(SendMessageA(h, CB_GETLBTEXTLEN, WPARAM(n - 1), 0)) + 1, '\0');
  text.resize(std::size_t(SendMessageA(h, CB_GETLBTEXT, WPARAM(n - 1), LPARAM(text.data()))));
  return text;
}

std::string textOf(HWND h) {
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

std::string trimmed(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

long selected(const Item& cbx) { return long(SendMessageA(hwndOf(cbx), CB_GETCURSEL, 0, 0)) + 1; }

// aItems and the control list the same texts in the same order.
void expectInStep(const Item& cbx) {
  const Item& items = cbx[K::aItems];
  ASSERT_EQ(long(items.len()), long(SendMessageA(hwndOf(cbx), CB_GETCOUNT, 0, 0)));
  for (long n = 1; n <= long(items.len()); ++n) EXPECT_EQ(items[n].str(), controlItem(cbx, n)) << n;
}

}  // namespace

TEST(ComboBox, NumericZeroShowsTheFirstItemAndStaysZero) {
  Item wnd = newParent();
  Var choice(0);
  Item cbx = newCombo(wnd, choice, Item::array({"red", "green", "blue"}));
  EXPECT_TRUE(cbx[K::oGet].isNil()) << "a drop-down list edits no text";
  EXPECT_EQ(selected(cbx), 1);
  EXPECT_TRUE(choice->isNumeric());
  EXPECT_EQ(choice->nl(), 0);
  // A text given to a numeric variable keeps it numeric: its number, or 0.
  cbx.send("Set"_m, "Blue");
  EXPECT_EQ(choice->nl(), 3);
  cbx.send("Set"_m, "purple");
  EXPECT_TRUE(choice->isNumeric());
  EXPECT_EQ(choice->nl(), 0);
  // Nothing selected when the focus leaves: still a number, 0.
  Item next = newField(wnd, 200, 10);
  SetFocus(hwndOf(cbx));
  settle();
  SendMessageA(hwndOf(cbx), CB_SETCURSEL, WPARAM(-1), 0);
  typeChord({VK_TAB});
  settle();
  ASSERT_EQ(GetFocus(), hwndOf(next));
  EXPECT_TRUE(choice->isNumeric());
  EXPECT_EQ(choice->nl(), 0);
  wnd.send("End"_m);
}

TEST(ComboBox, AddInsertModifyDelKeepTheControlAndAItemsInStep) {
  Item wnd = newParent();
  Var choice("");
  Item cbx = newCombo(wnd, choice, Item::array({"one", "two", "three"}));
  cbx.send("Add"_m, "new", 2);
  EXPECT_EQ(controlItem(cbx, 2), "new");
  EXPECT_EQ(cbx[K::aItems][2].str(), "new");
  cbx.send("Add"_m, "last");
  cbx.send("Insert"_m, "first", 1);
  cbx.send("Modify"_m, "TWO", 4);
  cbx.send("Del"_m, 3);
  cbx.send("Add"_m, Item());      // NIL shows as ""
  cbx.send("Del"_m, 99);          // outside: nothing
  cbx.send("Insert"_m, "x", 99);  // outside: nothing
  expectInStep(cbx);
  EXPECT_EQ(cbx[K::aItems].len(), 6u);
  EXPECT_EQ(controlItem(cbx, 3), "TWO");
  wnd.send("End"_m);
}

TEST(ComboBox, SortedBoxKeepsAItemsInTheControlsOrder) {
  Item wnd = newParent();
  Var choice("cherry");
  Item cbx = newCombo(wnd, choice, Item::array({"cherry", "Banana", "apple", 7}), 3 | CBS_SORT);
  expectInStep(cbx);
  cbx.send("Add"_m, "Apricot");
  cbx.send("Add"_m, "zucchini");
  expectInStep(cbx);
  EXPECT_EQ(controlItem(cbx, selected(cbx)), "cherry");
  wnd.send("End"_m);
}

TEST(ComboBox, UnlistedTextInADropDownIsTheEditTextAndTheVariable) {
  Item wnd = newParent();
  Var choice("two");
  Item cbx = newCombo(wnd, choice, Item::array({"one", "two"}), 2);
  ASSERT_TRUE(cbx[K::oGet].isObject()) << "the embedded get";
  EXPECT_EQ(hwndOf(cbx[K::oGet]), GetWindow(hwndOf(cbx), GW_CHILD)) << "on the combo's own edit";
  EXPECT_EQ(cbx[W::aControls].len(), 1u) << "kept in the combo's aControls";
  cbx.send("Set"_m, "elsewhere");
  EXPECT_EQ(textOf(hwndOf(cbx)), "elsewhere");
  EXPECT_EQ(choice->str(), "elsewhere");
  wnd.send("End"_m);
}

// The country combo: typed letters search case by case, Backspace takes one
// back, Space starts again at the first item.
TEST(ComboBox, IncrementalSearchTypedForReal) {
  Item wnd = newParent();
  Var country("");
  Item cbx = newCombo(wnd, country,
                      Item::array({"Austria", "Germany", "germany (lower)", "France", "Finland"}));
  cbx[K::lIncSearch] = true;
  Item changes = Item::array();
  cbx[TControlData::bChange] = block(with(changes), [](Item& seen, Frame& f) {
    seen.push(f[2]);
    return Item();
  });
  SetFocus(hwndOf(cbx));
  settle();
  struct Step {
    WORD key;
    bool shift;
    const char* expect;
  };
  const Step steps[] = {
      {VK_SPACE, false, "Austria"}, {'G', true, "Germany"},          {'E', false, "Germany"},
      {VK_BACK, false, "Germany"},  {'G', false, "Germany"},         {VK_BACK, false, "Germany"},
      {VK_BACK, false, "Austria"},  {'G', false, "germany (lower)"}, {VK_SPACE, false, "Austria"},
      {'F', true, "France"},        {'I', false, "Finland"},         {VK_BACK, false, "France"},
  };
  for (const Step& s : steps) {
    if (s.shift)
      typeChord({VK_SHIFT, s.key});
    else
      typeChord({s.key});
    cz::test::pumpUntil([&] { return controlItem(cbx, selected(cbx)) == s.expect; }, 2000);
    SCOPED_TRACE(std::string(s.expect) + " after the search key " + cbx[K::cSearchKey].str());
    EXPECT_EQ(controlItem(cbx, selected(cbx)), s.expect);
    EXPECT_EQ(country->str(), s.expect);
  }
  EXPECT_GE(changes.len(), 4u) << "bChange heard the new items";
  wnd.send("End"_m);
}

TEST(ComboBox, EscClosesAnOpenListAndCloseUpRuns) {
  Item wnd = newParent();
  Var choice("");
  Item cbx = newCombo(wnd, choice, Item::array({"a", "b"}));
  Var closed(0);
  cbx[K::bCloseUp] = block(with(closed), [](Item& n) {
    n = n + Item(1);
    return Item();
  });
  SetFocus(hwndOf(cbx));
  settle();
  typeChord({VK_F4});
  settle();
  ASSERT_TRUE(cbx.send("IsOpen"_m).log());
  typeChord({VK_ESCAPE});
  settle();
  EXPECT_TRUE(cbx.send("IsClosed"_m).log());
  EXPECT_EQ(closed->nl(), 1);
  EXPECT_EQ(GetFocus(), hwndOf(cbx)) << "Esc closed the list, not the window";
  wnd.send("End"_m);
}

// A drop-down box searching as it is typed into: the keys reach the search
// through the embedded get, an unmatched key stays as typed, the caret
// stands after the search key, and Tab leaves the text in the variable.
TEST(ComboBox, IncrementalSearchTypedThroughTheEmbeddedGet) {
  Item wnd = newParent();
  Var country("");
  Item cbx =
      newCombo(wnd, country, Item::array({"Austria", "Germany", "germany (lower)", "France"}), 2);
  Item next = newField(wnd, 200, 10);
  cbx[K::lIncSearch] = true;
  HWND edit = hwndOf(cbx[K::oGet]);
  SetFocus(edit);
  settle();
  ASSERT_EQ(GetFocus(), edit);
  struct Step {
    WORD key;
    bool shift;
    const char* text;
  };
  const Step steps[] = {
      {'G', true, "Germany"},      {'E', false, "Germany"},     {'X', false, "Gex"},
      {VK_BACK, false, "Germany"}, {VK_SPACE, false, "Ge "},    {VK_BACK, false, "Germany"},
      {VK_BACK, false, "Germany"}, {VK_BACK, false, "Austria"}, {'G', false, "germany (lower)"},
  };
  for (const Step& s : steps) {
    if (s.shift)
      typeChord({VK_SHIFT, s.key});
    else
      typeChord({s.key});
    cz::test::pumpUntil([&] { return textOf(hwndOf(cbx)) == s.text; }, 2000);
    std::string key = cbx[K::cSearchKey].str();
    SCOPED_TRACE(std::string(s.text) + " after the search key \"" + key + "\"");
    EXPECT_EQ(textOf(hwndOf(cbx)), s.text);
    EXPECT_EQ(country->str(), s.text);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(long(start), long(key.size())) << "the caret after the search key";
  }
  typeChord({VK_TAB});
  settle();
  EXPECT_EQ(GetFocus(), hwndOf(next));
  EXPECT_EQ(country->str(), "germany (lower)");
  EXPECT_EQ(selected(cbx), 3);
  wnd.send("End"_m);
}

// Combo boxes bound to a resource dialog's items: the drop-down box keeps
// an embedded get on its edit, the sorted drop-down list none and its items
// in the control's order, a NIL variable the first item; typed into (and
// typed out of) and chosen by real keys, the variables hold the texts.
TEST(ComboBoxDialog, BoundItemsTakeRealKeys) {
  Var text(Item("two       ")), fruit{Item()};
  Item dialog = TDialog::New({.cResName = "COMBOFORM", .hResources = call("GETINSTANCE"_f)});
  Item edited = TComboBox::ReDefine({.nId = 501,
                                     .bSetGet = setGet(text),
                                     .aItems = Item::array({"one", "two", "three"}),
                                     .oWnd = dialog});
  Item sorted = TComboBox::ReDefine({.nId = 502,
                                     .bSetGet = setGet(fruit),
                                     .aItems = Item::array({"pear", "Apple", "fig"}),
                                     .oWnd = dialog});
  Var last(std::string(4, ' '));
  Item after = TGet::ReDefine({.nId = 503, .bSetGet = setGet(last), .oWnd = dialog});
  TButton::ReDefine({.nId = IDOK,
                     .bAction = block(with(dialog), [](Item& d) { d.send("End"_m, IDOK); }),
                     .oWnd = dialog});
  TDialog::Activate(dialog, {.lModal = false});
  HWND hDlg = hwndOf(dialog);
  SetForegroundWindow(hDlg);
  ASSERT_TRUE(waitInLoop([&] { return GetForegroundWindow() == hDlg; }));

  EXPECT_EQ(hwndOf(edited), GetDlgItem(hDlg, 501));
  ASSERT_TRUE(edited[K::oGet].isObject()) << "the drop-down box's get";
  EXPECT_EQ(hwndOf(edited[K::oGet]), GetWindow(hwndOf(edited), GW_CHILD));
  EXPECT_EQ(edited[W::nStyle].nl() & 3, CBS_DROPDOWN) << "the item's own style";
  EXPECT_EQ(trimmed(textOf(hwndOf(edited))), "two");
  EXPECT_EQ(selected(edited), 2);
  EXPECT_TRUE(sorted[K::oGet].isNil()) << "a drop-down list edits no text";
  expectInStep(sorted);
  EXPECT_EQ(controlItem(sorted, 1), "Apple");
  // NIL took the first item given, not spaces that select nothing.
  EXPECT_EQ(fruit->str(), "pear");
  EXPECT_EQ(controlItem(sorted, selected(sorted)), "pear");

  SetFocus(hwndOf(edited[K::oGet]));
  waitInLoop([&] { return GetFocus() == hwndOf(edited[K::oGet]); });
  typeChord({VK_HOME});
  typeChord({VK_SHIFT, VK_END});
  cz::test::typeText("on");
  waitInLoop([] { return false; }, 150);
  typeChord({VK_TAB});
  ASSERT_TRUE(waitInLoop([&] { return GetFocus() == hwndOf(sorted); }));
  EXPECT_EQ(trimmed(text->str()), "on");
  EXPECT_EQ(selected(edited), 1) << "the item that the typed text begins";
  // Typed out (the get holds as many characters as its value): the focus
  // moves on from the combo box.
  typeChord({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(waitInLoop([&] { return GetFocus() == hwndOf(edited[K::oGet]); }));
  typeChord({VK_HOME});
  cz::test::typeText("thr");
  ASSERT_TRUE(waitInLoop([&] { return GetFocus() == hwndOf(sorted); })) << "typed out";
  EXPECT_EQ(trimmed(text->str()), "thr");
  EXPECT_EQ(selected(edited), 3);
  typeChord({VK_UP});
  waitInLoop([&] { return fruit->str() == "fig"; });
  EXPECT_EQ(controlItem(sorted, selected(sorted)), "fig");
  EXPECT_EQ(fruit->str(), "fig");
  typeChord({VK_TAB});
  ASSERT_TRUE(waitInLoop([&] { return GetFocus() == hwndOf(after); }));
  typeChord({VK_RETURN});
  ASSERT_TRUE(waitInLoop([&] { return !IsWindow(hDlg); })) << "Enter pressed OK";
  EXPECT_EQ(trimmed(text->str()), "thr");
  EXPECT_EQ(fruit->str(), "fig");
}

// Owner-drawn items in the open list: the bitmap beside the text, its
// corner colour left out, the selected item in the highlight colours.
TEST(ComboBoxOwnerDraw, TheOpenListDrawsTheBitmapBesideTheText) {
  HBITMAP bmp = newCornerBitmap();
  Item wnd = newParent();
  Var choice(2);
  Item cbx = TComboBox::New(
      {.nRow = 10,
       .nCol = 10,
       .bSetGet = setGet(choice),
       .aItems = Item::array({"Ink", "More", "Last"}),
       .nWidth = 160,
       .nHeight = 150,
       .oWnd = wnd,
       .lPixel = true,
       .aBitmaps = Item::array({Item(std::int64_t(reinterpret_cast<std::uintptr_t>(bmp)))})});
  EXPECT_TRUE(cbx[K::lOwnerDraw].log());
  EXPECT_NE(GetWindowLongA(hwndOf(cbx), GWL_STYLE) & CBS_OWNERDRAWFIXED, 0);
  SetFocus(hwndOf(cbx));
  settle();
  typeChord({VK_F4});
  settle(200);
  ASSERT_TRUE(cbx.send("IsOpen"_m).log());
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(hwndOf(cbx), &info));
  HWND list = info.hwndList;
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  cz::test::Pixels shot = cz::test::captureClient(list);
  RECT first{}, second{};
  SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  expectBitmapBesideText(shot, first);
  EXPECT_EQ(shot.at(second.right - 3, (second.top + second.bottom) / 2),
            cz::test::rgbOf(GetSysColor(COLOR_HIGHLIGHT)));
  typeChord({VK_ESCAPE});
  settle();
  wnd.send("End"_m);
  ASSERT_TRUE(cz::test::pumpUntil([&] { return GetObjectType(bmp) == 0; }, 3000))
      << "the combo box deletes its bitmaps";
}
