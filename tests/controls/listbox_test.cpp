// TListBox through real list boxes: the variable's first selection, the
// operations that keep aItems and the control in step, real clicks storing
// the selection, multiple selection, a directory mask, owner-drawn items read
// back as pixels, and the natives' answers to bad input.
#include <gtest/gtest.h>

#include <fstream>

#include "control_images.h"
#include "control_support.h"
#include "corvane/listbox.h"
#include "gui_test.h"
#include "test_files.h"

using namespace ctltest;
using cz::test::captureClient;
using cz::test::pumpUntil;
using L = TListBoxData;

namespace {

Item texts(std::initializer_list<const char*> list) {
  Item a = Item::array();
  for (const char* t : list) a.push(t);
  return a;
}

Item cities() { return texts({"Berlin", "Lisbon", "Oslo", "Rome"}); }

// A list box in a fresh window, its variable in var.
Item newList(const Item& parent, Var& var, Item items = cities(), TListBoxNew extra = {}) {
  // These assignments overwrite whatever the caller put in the same fields of extra, so place,
  // size, parent, items and bSetGet can't be varied through it. Other options, such as lSort,
  // lMulti, bChange or aBitmaps, come through unchanged.
  extra.nRow = 10, extra.nCol = 10, extra.nWidth = 160, extra.nHeight = 120;
  extra.lPixel = true;
  extra.oWnd = parent;
  extra.aItems = items;
  // Called with nil the block reads the variable, otherwise it stores the value first; both ways
  // it answers what the variable now holds. A nil can therefore never be stored through it.
  extra.bSetGet = block(with(var), [](Item& v, const Item& x) {
    if (!x.isNil()) v = x;
    return v;
  });
  return TListBox::New(extra);
}

// The control's texts, read back through the native.
std::vector<std::string> controlTexts(const Item& list) {
  std::vector<std::string> out;
  // Positions given to GetItem count from 1 up to and including Len, unlike the LB_ messages sent
  // directly elsewhere, which count from 0.
  long n = list.send("Len"_m).nl();
  for (long i = 1; i <= n; ++i) out.push_back(list.send("GetItem"_m, i).str());
  return out;
}

std::vector<std::string> arrayTexts(const Item& a) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= a.len(); ++i) out.push_back(a[i].str());
  return out;
}

// The text match ignores case and surrounding blanks, so "  oSLO " finds Oslo at 3. Paris is not
// in the list and nil names nothing, so both fall back to item 1.
TEST(ListBoxDefault, TheVariableSelectsItsItemByNumberOrByTextElseTheFirst) {
  struct Case {
    Item value;
    long selected;
  } cases[] = {
      {Item(3), 3}, {Item("  oSLO "), 3}, {Item("Lisbon"), 2}, {Item("Paris"), 1}, {Item(), 1}};
  Item parent = newParent();
  for (const Case& c : cases) {
    Var var(c.value);
    Item list = newList(parent, var);
    EXPECT_EQ(list.send("GetPos"_m).nl(), c.selected) << c.value.valType();
    list.send("End"_m);
  }
  parent.send("End"_m);
}

TEST(ListBoxEditing, OperationsKeepTheArrayAndTheControlInStep) {
  Item parent = newParent();
  Var var(0);
  Item list = newList(parent, var, texts({"a", "b"}));

  // Add without a position appends and selects it; the variable waits.
  list.send("Add"_m, "c");
  EXPECT_EQ(list.send("GetPos"_m).nl(), 3);
  EXPECT_EQ((*var).nl(), 0);
  // Position 0 puts the item in front, giving first, a, b, c. After "far" is appended, Insert at 2
  // pushes "a" down to 3 and "b" to 4, which is why Modify then addresses 4.
  list.send("Add"_m, "first", 0);
  list.send("Add"_m, "far", 99);  // a position past the end appends
  list.send("Insert"_m, "ins", 2);
  list.send("Modify"_m, "B", 4);
  std::vector<std::string> expected = {"first", "ins", "a", "B", "c", "far"};
  EXPECT_EQ(arrayTexts(list[L::aItems]), expected);
  EXPECT_EQ(controlTexts(list), expected);

  // Del of the last item selects the new last one.
  list.send("Del"_m, 6);
  EXPECT_EQ(list.send("GetPos"_m).nl(), 5);
  // From here the swaps act on the selected item: SwapUp on item 1 changes nothing, then SwapDown
  // exchanges "first" with "ins" and the selection follows it to 2.
  list.send("Select"_m, 1);
  list.send("SwapUp"_m);  // the first has nothing above it
  list.send("SwapDown"_m);
  expected = {"ins", "first", "a", "B", "c"};
  EXPECT_EQ(arrayTexts(list[L::aItems]), expected);
  EXPECT_EQ(controlTexts(list), expected);
  EXPECT_EQ((*var).nl(), 2);  // the swap's Change stored the moved item's place
  list.send("GoBottom"_m);
  list.send("SwapDown"_m);  // the last has nothing below it
  EXPECT_EQ(controlTexts(list), expected);
  // The search text " b " matches "B" at place 4, again without regard to case or blanks.
  EXPECT_EQ(list.send("Set"_m, " b ").nl(), 4);

  // Without a selection Modify, Insert and Del do nothing.
  list.send("SendMsg"_m, LB_SETCURSEL, -1, 0);
  list.send("Del"_m);
  list.send("Modify"_m, "x");
  list.send("Insert"_m, "y");
  EXPECT_EQ(controlTexts(list), expected);

  list.send("SetItems"_m, texts({"p", "q"}));
  EXPECT_EQ(controlTexts(list), (std::vector<std::string>{"p", "q"}));
  EXPECT_EQ((*var).nl(), 1);
  parent.send("End"_m);
}

TEST(ListBoxSorted, ItemsFollowTheControlsOrderWhichIgnoresCase) {
  Item parent = newParent();
  Var var("");
  Item list =
      newList(parent, var, texts({"banana", "Cherry", "apple", "Banana2"}), {.lSort = true});
  list.send("Add"_m, "aardvark");
  list.send("Add"_m, "Zebra");
  // Insert takes its position literally even in a sorted box, so "first" lands ahead of
  // "aardvark". The vector counts from 0, so shown[1] is the second item; had "first" been sorted
  // in, "apple" would stand there.
  list.send("Insert"_m, "first", 1);
  std::vector<std::string> shown = controlTexts(list);
  EXPECT_EQ(arrayTexts(list[L::aItems]), shown);
  EXPECT_EQ(shown[1], "aardvark");
  // By character code "Zebra" would come before "apple"; its place at the end shows that case is
  // ignored.
  EXPECT_EQ(shown.back(), "Zebra");
  list.send("SendMsg"_m, LB_SETCURSEL, -1, 0);
  EXPECT_EQ(list.send("GetSelText"_m).str(), "");
  parent.send("End"_m);
}

TEST(ListBoxInput, AClickStoresTheNumberOrTheTextAndRunsbChange) {
  for (bool numeric : {true, false}) {
    Item parent = newParent();
    Var var(numeric ? Item(1) : Item("Berlin"));
    Var changes(0);
    Item list = newList(parent, var, cities(),
                        {.bChange = block(with(changes), [](Item& n) { n = n + Item(1); })});
    HWND hList = hwndOf(list);
    RECT item{};
    // Index 2 counts from 0, so this is the rectangle of the third item, Oslo, which the variable
    // stores as 3 or as its text.
    SendMessageA(hList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    clickAt(screenPoint(hList, item.left + 5, (item.top + item.bottom) / 2));
    // The click is handled while messages are pumped, so the variable is read only after bChange
    // has counted a change.
    ASSERT_TRUE(pumpUntil([&] { return (*changes).nl() > 0; }, 3000));
    if (numeric)
      EXPECT_EQ((*var).nl(), 3);
    else
      EXPECT_EQ((*var).str(), "Oslo");
    EXPECT_EQ(list.send("GetSelText"_m).str(), "Oslo");
    parent.send("End"_m);
  }
}

TEST(ListBoxMultiple, SelectionsAsNumbersAndTextsOnlyForAMultipleBox) {
  Item parent = newParent();
  Var single(1), many(0);
  Item one = newList(parent, single);
  // A single-selection box answers 0 here rather than a list of numbers, while aSelections still
  // gives its one selected text.
  EXPECT_EQ(one.send("GetSelItems"_m).nl(), 0);
  EXPECT_EQ(one.send("GetSelCount"_m).nl(), 0);
  EXPECT_EQ(arrayTexts(one.send("aSelections"_m)), std::vector<std::string>{"Berlin"});
  one.send("End"_m);

  Item list = newList(parent, many, cities(), {.lMulti = true});
  EXPECT_NE(list.send("IsMultipleSel"_m).nl(), 0);
  // The numbers are passed as 4, 2 but come back in list order as 2, 4.
  list.send("SetSelItems"_m, Item::array({Item(4), Item(2)}));
  Item numbers = list.send("GetSelItems"_m);
  ASSERT_EQ(numbers.len(), 2u);
  EXPECT_EQ(numbers[1].nl(), 2);
  EXPECT_EQ(numbers[2].nl(), 4);
  EXPECT_EQ(list.send("GetSelCount"_m).nl(), 2);
  EXPECT_EQ(arrayTexts(list.send("aSelections"_m)), (std::vector<std::string>{"Lisbon", "Rome"}));
  list.send("SetSel"_m, 2, false);
  EXPECT_EQ(arrayTexts(list.send("aSelections"_m)), std::vector<std::string>{"Rome"});
  parent.send("End"_m);
}

TEST(ListBoxFiles, TheMaskAddsFileNamesInLowerCaseSortedWithTheItems) {
  cz::test::Scratch dir("lbx_files");
  for (const char* name : {"Zeta.TXT", "alpha.txt", "other.dat"}) std::ofstream(dir.path(name));
  Item parent = newParent();
  Var var("");
  Item list = newList(parent, var, texts({"m"}));
  // newList takes no mask, so the box is emptied, given its items and mask, and filled again by
  // Default. The name "m" sorts between the two matching files, which shows that items and file
  // names are ordered together.
  list.send("Reset"_m);
  list[L::aItems] = texts({"m"});
  list[L::cFileSpec] = dir.path("*.txt");
  list.send("Default"_m);
  EXPECT_EQ(controlTexts(list), (std::vector<std::string>{"alpha.txt", "m", "zeta.txt"}));
  parent.send("End"_m);
}

TEST(ListBoxOwnerDraw, TheBitmapLeftOfTheTextItsCornerColourLeftOut) {
  HBITMAP bmp = newCornerBitmap();
  Item parent = newParent();
  Var var(2);
  // The bitmap's handle travels as a plain number. Passing aBitmaps is enough to make the box
  // owner-drawn, since no other option asks for it.
  Item list = newList(
      parent, var, texts({"Ink", "More"}),
      {.aBitmaps = Item::array({Item(std::int64_t(reinterpret_cast<std::uintptr_t>(bmp)))})});
  EXPECT_TRUE(list[L::lOwnerDraw].log());
  EXPECT_EQ(list[L::nBmpWidth].nl(), 16);
  HWND hList = hwndOf(list);
  EXPECT_NE(GetWindowLongA(hList, GWL_STYLE) & LBS_OWNERDRAWFIXED, 0);
  // UpdateWindow paints at once instead of waiting for the message loop, so the capture below sees
  // finished items.
  InvalidateRect(hList, nullptr, TRUE);
  UpdateWindow(hList);
  cz::test::Pixels shot = captureClient(hList);
  RECT first{};
  SendMessageA(hList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  // The unselected first item: the bitmap at its left, its corner showing
  // the window colour; the text's ink only from 19 pixels on.
  expectBitmapBesideText(shot, first);
  // The selected second item is drawn in the highlight colours.
  RECT second{};
  SendMessageA(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  // The variable's 2 selects "More"; the point 3 pixels in from the right edge is clear of bitmap
  // and text, so it shows the bare background.
  EXPECT_EQ(shot.at(second.right - 3, (second.top + second.bottom) / 2),
            cz::test::rgbOf(GetSysColor(COLOR_HIGHLIGHT)));
  parent.send("End"_m);
  // The bitmap is checked only once the window is really gone; GetObjectType answers 0 for a
  // handle that no longer names a GDI object.
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(hList); }, 3000));
  EXPECT_EQ(GetObjectType(bmp), 0u) << "the list box deletes its bitmaps";
}

TEST(ListBoxNatives, BadHandlesAndNumbersAnswerNothing) {
  Item parent = newParent();
  Var var(1);
  Item list = newList(parent, var);
  Item hWnd = list[W::hWnd];
  EXPECT_EQ(call("LBXGETITEM"_f, hWnd, 4).str(), "Rome");
  // The list holds four items, so 0, 5 and -3 lie just outside or below the valid range 1 to 4.
  for (long n : {0L, 5L, -3L}) EXPECT_EQ(call("LBXGETITEM"_f, hWnd, n).str(), "") << n;
  EXPECT_EQ(call("LBXGETITEM"_f, 0, 1).str(), "");
  EXPECT_EQ(call("LBXGETSELITEMS"_f, 12345).len(), 0u);
  EXPECT_TRUE(call("LBXDRAWITEM"_f, 0, Item::array(), Item::array(), 0).log());
  MEASUREITEMSTRUCT m{};
  // The native receives the structure's address as a number and writes the height through it, so m
  // must outlive the call.
  Item address(std::int64_t(reinterpret_cast<std::uintptr_t>(&m)));
  EXPECT_TRUE(call("LBXMEASURE"_f, address, 21).log());
  EXPECT_EQ(m.itemHeight, 21u);
  EXPECT_TRUE(call("LBXMEASURE"_f, 16, 21).log());  // an unreadable address is left alone
  parent.send("End"_m);
}

TEST(ListBoxSource, cGenPrgWritesTheItemsAndTheSize) {
  Item parent = newParent();
  Var var(1);
  Item list = newList(parent, var, texts({"a", "b"}));
  // The 10, 10 and 160, 120 are the place and size newList sets for every list.
  EXPECT_EQ(list.send("cGenPrg"_m).str(),
            "\r\n   @  10,  10 LISTBOX oLbx ITEMS { \"a\", \"b\" } ;\r\n"
            "      SIZE 160, 120 PIXEL OF oWnd\r\n");
  parent.send("End"_m);
}

}  // namespace
