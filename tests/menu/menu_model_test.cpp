// TMenu, TMenuItem and the builder read back from Windows: ids, the Add and
// Insert flag tables, builder nesting and accelerators, sub-menu item edits,
// the natives' answers to bad handles.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "call_cases.h"
#include "corvane/acctable.h"
#include "error_capture.h"
#include "menu_support.h"

using namespace menutest;
using M = TMenuData;
using I = TMenuItemData;

namespace {

Item newItem(Item prompt, Item action = block([] {})) {
  return TMenuItem::New({.cPrompt = prompt, .bAction = action});
}

TEST(MenuItemIds, LiveIdsAreUniqueInRangeAndReusedOnlyWhenFree) {
  Item& counter = TMenuItemClass().classData("nInitId");
  counter = 61438;
  Item a = newItem("a"), b = newItem("b"), c = newItem("c");
  EXPECT_EQ(a[I::nId].i64(), 61438);
  EXPECT_EQ(b[I::nId].i64(), 61439);
  EXPECT_GE(c[I::nId].i64(), 20000);  // round to the start, below the system commands
  EXPECT_LT(c[I::nId].i64(), 61440);
  EXPECT_EQ(a[I::cVarName].str(), "oMItem61438");
  // Ending an item never hands a live item's id out again.
  a.send("End"_m);
  Item d = newItem("d");
  EXPECT_NE(d[I::nId].i64(), b[I::nId].i64());
  EXPECT_NE(d[I::nId].i64(), c[I::nId].i64());
  // Once the counter comes round, a freed id is taken, a held one skipped.
  counter = 61438;
  Item e = newItem("e"), f = newItem("f");
  EXPECT_EQ(e[I::nId].i64(), 61438);
  EXPECT_NE(f[I::nId].i64(), 61439);
  for (Item x : {b, c, d, e, f}) x.send("End"_m);
}

TEST(MenuItemIds, FiveThousandPopupsMadeAndEndedKeepIdsUnique) {
  std::set<std::int64_t> live;
  Item kept = TMenu::New({.lPopup = true});
  for (int i = 0; i < 3; ++i) {
    Item item = newItem("kept");
    kept.send("Add"_m, item);
    live.insert(item[I::nId].i64());
  }
  for (int n = 0; n < 5000; ++n) {
    call("MENUBEGIN"_f, true);
    Item one = call("MENUADDITEM"_f, "one", Item(), Item(), Item(), block([] {}));
    call("MENUADDITEM"_f);
    Item two = call("MENUADDITEM"_f, "two", Item(), Item(), Item(), block([] {}));
    Item popup = call("MENUEND"_f);
    for (const Item& it : {one, two}) {
      ASSERT_GE(it[I::nId].i64(), 20000);
      ASSERT_LE(it[I::nId].i64(), 61439);
      ASSERT_FALSE(live.count(it[I::nId].i64())) << n;
    }
    popup.send("End"_m);
    ASSERT_FALSE(IsMenu(hmenuOf(popup)));
  }
  // The kept popup still finds each of its own items by id.
  const Item& items = kept[M::aMenuItems];
  for (std::size_t i = 1; i <= items.len(); ++i)
    EXPECT_TRUE(kept.send("GetMenuItem"_m, items[i][I::nId]).sameAs(items[i]));
  kept.send("End"_m);
}

struct AddCase {
  const char* what;
  bool l2007, root, sysMenu;
  Item prompt;
  bool active, checked, subMenu;
  UINT type, state;  // fType and fState read back
};

TEST(MenuAdd, FlagsByKindOfItemLookAndLevel) {
  const UINT OD = MFT_OWNERDRAW;
  const std::vector<AddCase> cases = {
      {"bar item", false, true, false, "&File", true, false, false, 0, 0},
      {"bar item, 2007", true, true, false, "&File", true, false, false, OD, 0},
      {"popup item", false, false, false, "Open", true, false, false, OD, 0},
      {"checked popup item", false, false, false, "Open", true, true, false, OD, MFS_CHECKED},
      {"disabled bar item", false, true, false, "Gone", false, false, false, OD, MFS_GRAYED},
      {"system menu item", false, false, true, "About", true, false, false, 0, 0},
      // Windows reads every separator back as grayed.
      {"separator", false, false, false, Item(), true, false, false, MFT_SEPARATOR, MFS_GRAYED},
      {"separator, 2007", true, false, false, Item(), true, false, false, MFT_SEPARATOR | OD,
       MFS_GRAYED},
      {"sub-menu on the bar", false, true, false, "&Edit", true, false, true, 0, 0},
      // A sub-menu is greyed with MF_GRAYED alone.
      {"disabled sub-menu", false, false, false, "More", false, true, true, OD,
       MF_GRAYED | MFS_CHECKED},
  };
  Item wnd = newMenuWindow();
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    Item menu = c.sysMenu ? TMenu::NewSys(wnd) : TMenu::New({.l2007 = c.l2007});
    Item item =
        TMenuItem::New({.cPrompt = c.prompt,
                        .lChecked = c.checked,
                        .lActive = c.active,
                        .bAction = c.subMenu ? TMenu::New({.lPopup = true}) : block([] {})});
    menu.send("Add"_m, item, c.root);
    int pos = int(GetMenuItemCount(hmenuOf(menu))) - 1;
    ItemInfo got = itemAt(hmenuOf(menu), pos);
    EXPECT_EQ(got.type & (MFT_OWNERDRAW | MFT_SEPARATOR), c.type);
    EXPECT_EQ(got.state & (MFS_GRAYED | MFS_CHECKED), c.state);
    if (c.subMenu) {
      EXPECT_EQ(got.sub, hmenuOf(item[I::bAction]));
      EXPECT_TRUE(menu.send("GetPopup"_m, item[I::bAction][M::hMenu]).sameAs(item[I::bAction]));
    } else {
      EXPECT_EQ(got.id, UINT(item[I::nId].i64()));
    }
    if (!c.prompt.isNil()) {
      EXPECT_EQ(got.text, c.prompt.str());  // owner-drawn ones too
    }
    EXPECT_TRUE(item[I::oMenu].sameAs(menu));
    menu.send("End"_m);
  }
}

TEST(MenuInsert, PlacesBeforeTheAnchorWithItsOwnFlags) {
  Item menu = TMenu::New({.lPopup = true, .l2007 = true});
  Item sub = TMenu::New({.lPopup = true});
  Item first = newItem("first"), opener = newItem("opener", sub);
  menu.send("Add"_m, first);
  menu.send("Add"_m, opener);
  HMENU h = hmenuOf(menu);

  struct InsertCase {
    const char* what;
    Item pos;
    Item item;
    int expectedAt;  // 0-based position in Windows and aItems - 1
    UINT type, state;
  };
  Item disabled = TMenuItem::New({.cPrompt = "disabled", .lActive = false});
  const std::vector<InsertCase> cases = {
      {"below 1 goes first", 0, newItem("zero"), 0, MFT_OWNERDRAW, 0},
      {"before the sub-menu opener", 3, disabled, 2, 0, MFS_GRAYED},
      {"past the end appends", 99, newItem("last"), 4, MFT_OWNERDRAW, 0},
      {"a separator", 2, TMenuItem::New(), 1, MFT_SEPARATOR, MFS_GRAYED},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    menu.send("Insert"_m, c.item, c.pos);
    ItemInfo got = itemAt(h, c.expectedAt);
    EXPECT_EQ(got.id, UINT(c.item[I::nId].i64()));
    EXPECT_EQ(got.type & (MFT_OWNERDRAW | MFT_SEPARATOR), c.type);
    EXPECT_EQ(got.state & MFS_GRAYED, c.state);
    EXPECT_TRUE(menu[M::aMenuItems][c.expectedAt + 1].sameAs(c.item));
    EXPECT_EQ(GetMenuItemCount(h), int(menu[M::aMenuItems].len()));
  }
  // The opener kept its sub-menu and sits after the disabled item.
  EXPECT_EQ(itemAt(h, 4).sub, hmenuOf(sub));
  menu.send("End"_m);
  EXPECT_FALSE(IsMenu(h));
  EXPECT_FALSE(IsMenu(hmenuOf(sub)));
}

TEST(MenuBuilder, NestingLookAndAcceleratorsReadBackFromWindows) {
  Item bar = call("MENUBEGIN"_f, false, false, Item(), false);
  EXPECT_TRUE(call("LASTMENU"_f).sameAs(bar));
  call("MENUADDITEM"_f, "&File");
  EXPECT_EQ(call("LASTITEMPOS"_f).i64(), 1);
  Item inner = call("MENUBEGIN"_f, true, false, Item(), true);  // the outer level's look holds
  Item open = call("MENUADDITEM"_f, "&Open\tCtrl+O", "Opens", Item(), Item(), block([] {}), Item(),
                   Item(), Item(), Item(), FCONTROL, 'O');
  call("MENUADDITEM"_f);
  EXPECT_TRUE(call("MENUEND"_f).sameAs(inner));
  call("MENUADDITEM"_f, "&Help");
  EXPECT_TRUE(call("MENUEND"_f).sameAs(bar));
  EXPECT_TRUE(call("LASTMENU"_f).isNil());
  EXPECT_TRUE(call("LASTITEMPOS"_f).isNil());

  HMENU h = hmenuOf(bar);
  ASSERT_EQ(GetMenuItemCount(h), 2);
  ItemInfo file = itemAt(h, 0);
  EXPECT_EQ(file.text, "&File");
  EXPECT_EQ(file.sub, hmenuOf(inner));
  EXPECT_FALSE(inner[M::l2007].log());
  ASSERT_EQ(GetMenuItemCount(file.sub), 2);
  EXPECT_EQ(itemAt(file.sub, 0).id, UINT(open[I::nId].i64()));
  EXPECT_EQ(itemAt(file.sub, 1).type & MFT_SEPARATOR, UINT(MFT_SEPARATOR));
  EXPECT_TRUE(bar.send("GetMenuItem"_m, inner[M::hMenu])[I::cPrompt].str() == "&File");

  // The accelerator reaches Windows when the bar goes on a window.
  Item wnd = newMenuWindow();
  wnd.send("SetMenu"_m, bar);
  Item table = bar[M::oAccTable];
  ASSERT_TRUE(table.isObject());
  HACCEL accel = reinterpret_cast<HACCEL>(uintptr_t(table[TAccTableData::nHandle].nl()));
  ACCEL rows[4];
  ASSERT_EQ(CopyAcceleratorTableA(accel, rows, 4), 1);
  EXPECT_EQ(rows[0].key, 'O');
  EXPECT_EQ(rows[0].cmd, WORD(open[I::nId].i64()));
  EXPECT_EQ(rows[0].fVirt & (FCONTROL | FVIRTKEY), FCONTROL | FVIRTKEY);
  bar.send("End"_m);
}

TEST(MenuBuilder, MisuseIsAClearErrorAndTheNextBuildWorks) {
  cz::test::ErrorCapture errors;
  EXPECT_TRUE(call("MENUEND"_f).isNil());
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "MENUEND");

  // A sub-level before any item of its parent abandons the build.
  Item outer = call("MENUBEGIN"_f);
  call("MENUBEGIN"_f);
  ASSERT_EQ(errors.count(), 2u);
  EXPECT_EQ(errors.error(2)[ErrorData::SubSystem].str(), "Corvane");
  EXPECT_TRUE(call("LASTMENU"_f).isNil());
  EXPECT_FALSE(IsMenu(hmenuOf(outer)));

  // An error that leaves a step (an item's bWhen, run as the outermost level
  // closes, breaking out through the error block) abandons the open build too.
  Item left, kept;
  Item previous = setErrorBlock(block([](const Item& e) -> Item { cz::breakWith(e); }));
  Item failing = block([](const Item&) -> Item { return callByName("NOSUCHFUNCTIONINAWHEN", {}); });
  cz::sequence(
      [&] {
        left = call("MENUBEGIN"_f);
        kept = call("MENUADDITEM"_f, "x");
        call("MENUADDITEM"_f, "y", Item(), Item(), Item(), Item(), Item(), Item(), Item(), Item(),
             Item(), Item(), Item(), Item(), failing);
        call("MENUEND"_f);
      },
      [](const Item&) {});
  setErrorBlock(previous);
  EXPECT_TRUE(call("LASTMENU"_f).isNil());
  EXPECT_FALSE(IsMenu(hmenuOf(left)));
  call("MENUBEGIN"_f, true);
  Item only = call("MENUADDITEM"_f, "only");
  Item built = call("MENUEND"_f);
  EXPECT_EQ(built[M::aMenuItems].len(), 1u);
  EXPECT_EQ(GetMenuItemCount(hmenuOf(built)), 1);
  EXPECT_TRUE(call("LASTMENU"_f).isNil());
  built.send("End"_m);
}

// An application's error between two builder calls, breaking out of the
// function that builds (a block here), leaves its levels open: the next
// builder call ends them, reports them and the next build starts clean.  An
// error that the building function recovers from itself changes nothing.
TEST(MenuBuilder, AnErrorBetweenBuilderCallsAbandonsTheBuildItLeftOpen) {
  Var stale;
  Item breaksOffAfterASubLevel = block(with(stale), [](Item& menus) {
    Item outer = call("MENUBEGIN"_f);
    call("MENUADDITEM"_f, "&File");
    Item inner = call("MENUBEGIN"_f, true);
    call("MENUADDITEM"_f, "&Open");
    menus = Item::array({outer, inner});
    callByName("NOSUCHFUNCTIONBETWEENBUILDERCALLS", {});
    call("MENUEND"_f);
    call("MENUEND"_f);
  });
  auto breaking = [](const Item& body) {
    Item previous = setErrorBlock(block([](const Item& e) -> Item { cz::breakWith(e); }));
    cz::sequence([&] { body.eval(); }, [](const Item&) {});
    setErrorBlock(previous);
  };
  breaking(breaksOffAfterASubLevel);
  ASSERT_TRUE((*stale).isArray());

  cz::test::ErrorCapture errors;
  // The same call again, from the same place: the frame has the address the
  // broken one had.
  Item built = block([] {
                 call("MENUBEGIN"_f, true);
                 call("MENUADDITEM"_f, "only");
                 return call("MENUEND"_f);
               }).eval();
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "MENUBEGIN");
  EXPECT_EQ(errors.error()[ErrorData::SubSystem].str(), "Corvane");
  EXPECT_NE(errors.error()[ErrorData::Description].str().find("abandoned"), std::string::npos);
  for (std::size_t i = 1; i <= 2; ++i) EXPECT_FALSE(IsMenu(hmenuOf((*stale)[i])));
  ASSERT_TRUE(built.isObject());
  EXPECT_EQ(built[M::aMenuItems].len(), 1u);
  EXPECT_EQ(GetMenuItemCount(hmenuOf(built)), 1);
  EXPECT_TRUE(call("LASTMENU"_f).isNil());
  built.send("End"_m);

  // A helper that opened a sub-level breaks off; its caller goes on adding:
  // the item goes nowhere, and the builder is idle again.
  Item helper = block([] {
    call("MENUADDITEM"_f, "&View");
    call("MENUBEGIN"_f);
    call("MENUADDITEM"_f, "&Zoom");
    callByName("NOSUCHFUNCTIONINAHELPER", {});
    call("MENUEND"_f);
  });
  Item afterTheHelper = block(with(helper, stale), [](Item& helper, Item& menus) {
    menus = call("MENUBEGIN"_f);
    call("MENUADDITEM"_f, "&File");
    Item previous = setErrorBlock(block([](const Item& e) -> Item { cz::breakWith(e); }));
    cz::sequence([&] { helper.eval(); }, [](const Item&) {});
    setErrorBlock(previous);
    return call("MENUADDITEM"_f, "&Help");
  });
  EXPECT_TRUE(afterTheHelper.eval().isNil());
  ASSERT_EQ(errors.count(), 2u);
  EXPECT_EQ(errors.error(2)[ErrorData::Operation].str(), "MENUADDITEM");
  EXPECT_FALSE(IsMenu(hmenuOf(*stale)));
  EXPECT_TRUE(call("LASTMENU"_f).isNil());

  // Recovered inside the building function, the error leaves the build whole.
  Item recovering = block([] {
    call("MENUBEGIN"_f, true);
    call("MENUADDITEM"_f, "one");
    Item previous = setErrorBlock(block([](const Item& e) -> Item { cz::breakWith(e); }));
    cz::sequence([] { callByName("NOSUCHFUNCTIONRECOVEREDFROM", {}); }, [](const Item&) {});
    setErrorBlock(previous);
    call("MENUADDITEM"_f, "two");
    return call("MENUEND"_f);
  });
  Item whole = recovering.eval();
  EXPECT_EQ(errors.count(), 2u);
  ASSERT_TRUE(whole.isObject());
  EXPECT_EQ(GetMenuItemCount(hmenuOf(whole)), 2);
  EXPECT_EQ(itemAt(hmenuOf(whole), 1).text, "two");
  whole.send("End"_m);
}

// A 24-bit BMP file of width x height pixels in the temporary folder.
std::string bmpFile(const char* name, int width, int height) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + name;
  int row = (width * 3 + 3) & ~3;
  BITMAPINFOHEADER info{sizeof info, width, height, 1, 24, BI_RGB, DWORD(row * height)};
  BITMAPFILEHEADER head{0x4D42, DWORD(sizeof head + sizeof info + info.biSizeImage), 0, 0,
                        DWORD(sizeof head + sizeof info)};
  std::string pixels(info.biSizeImage, '\x40');
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out << pixels;
  return path;
}

std::string textFile(const char* name, const char* text) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Items with bitmaps from files and from the resource module ("Cut" and
// "About", 16 x 12), on a bar's top level where only a bitmap makes an item
// owner-drawn; one without a prompt is a bitmap item, or a separator once it
// has none.  The bitmaps go with the bar.
TEST(MenuItemBitmaps, FromFilesAndResourcesAsWindowsShowsThem) {
  const std::string good = bmpFile("cz_menu_item.bmp", 5, 3);
  const std::string garbage = textFile("cz_menu_garbage.bmp", "no bitmap in here");
  struct Case {
    const char* what;
    Item prompt, file, resource;
    int width;  // of the bitmap kept; 0: none
    UINT type;  // MFT_OWNERDRAW, MFT_BITMAP, MFT_SEPARATOR or 0
  } cases[] = {
      {"file", "&Cut", good, Item(), 5, MFT_OWNERDRAW},
      {"unreadable file", "&Cut", garbage, Item(), 0, 0},
      {"missing file", "&Cut", "c:\\no\\such\\file.bmp", Item(), 0, 0},
      {"resource", "&Cut", Item(), "Cut", 16, MFT_OWNERDRAW},
      {"missing resource", "&Cut", Item(), "NoSuchBitmap", 0, 0},
      {"file and resource", "&Cut", good, "About", 16, MFT_OWNERDRAW},
      {"file and missing resource", "&Cut", good, "NoSuchBitmap", 5, MFT_OWNERDRAW},
      {"bitmap item", Item(), good, Item(), 5, MFT_BITMAP},
      {"bitmap item from a resource", Item(), Item(), "Cut", 16, MFT_BITMAP},
      {"bitmap item, unreadable", Item(), garbage, Item(), 0, MFT_SEPARATOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item bar = TMenu::New();
    Item item = TMenuItem::New(
        {.cPrompt = c.prompt, .bAction = block([] {}), .cBmpFile = c.file, .cResName = c.resource});
    bar.send("Add"_m, item, true);
    HBITMAP h = HBITMAP(std::uintptr_t(item[I::hBitmap].nl()));
    BITMAP bm{};
    ASSERT_EQ(h != nullptr, c.width != 0);
    if (h) {
      ASSERT_TRUE(GetObjectA(h, sizeof bm, &bm));
      EXPECT_EQ(bm.bmWidth, c.width);
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoA(hmenuOf(bar), 0, TRUE, &info));
    EXPECT_EQ(info.fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR), c.type);
    EXPECT_EQ(info.wID, UINT(item[I::nId].i64()));
    if (c.type == MFT_BITMAP) {
      EXPECT_EQ(info.hbmpItem, h);
    }
    bar.send("End"_m);
    if (h) {
      EXPECT_EQ(GetObjectType(h), 0u) << "the bitmap is deleted with its item";
    }
  }
  DeleteFileA(good.c_str());
  DeleteFileA(garbage.c_str());
}

TEST(MenuSubMenuItems, EditsReachWindowsByPosition) {
  Item menu = TMenu::New();
  Item sub = TMenu::New({.lPopup = true});
  sub.send("Add"_m, newItem("inside"));
  Item before = newItem("before"), opener = newItem("&View", sub);
  menu.send("Add"_m, before, true);
  menu.send("Add"_m, opener, true);
  HMENU h = hmenuOf(menu);

  opener.send("SetPrompt"_m, "&Look");
  EXPECT_EQ(itemAt(h, 1).text, "&Look");
  EXPECT_EQ(itemAt(h, 1).sub, hmenuOf(sub));
  opener.send("Disable"_m);
  EXPECT_EQ(itemAt(h, 1).state & MFS_GRAYED, UINT(MFS_GRAYED));
  EXPECT_EQ(itemAt(h, 0).state & MFS_GRAYED, 0u);
  opener.send("Enable"_m);
  EXPECT_EQ(itemAt(h, 1).state & MFS_GRAYED, 0u);
  opener.send("SetCheck"_m, true);
  EXPECT_EQ(itemAt(h, 1).state & MFS_CHECKED, UINT(MFS_CHECKED));
  EXPECT_EQ(opener.send("cCaption"_m).str(), "&Look");

  Item placed = newItem("placed");
  menu.send("Insert"_m, placed, 2);
  EXPECT_EQ(itemAt(h, 1).id, UINT(placed[I::nId].i64()));
  EXPECT_EQ(itemAt(h, 2).sub, hmenuOf(sub));

  EXPECT_TRUE(opener.send("Destroy"_m).log());
  EXPECT_EQ(GetMenuItemCount(h), 2);
  EXPECT_EQ(itemAt(h, 1).id, UINT(placed[I::nId].i64()));
  EXPECT_EQ(menu[M::aMenuItems].len(), 2u);
  EXPECT_FALSE(IsMenu(hmenuOf(sub)));
  menu.send("End"_m);
}

TEST(MenuNatives, BadHandlesAnswerEmptyAndTextsStayInTheirBuffers) {
  HMENU dead = CreatePopupMenu();
  DestroyMenu(dead);
  HWND notMenu = GetDesktopWindow();
  using cz::test::CallCase;
  std::vector<CallCase> cases;
  for (Item h :
       {Item(0), Item(std::int64_t(uintptr_t(dead))), Item(std::int64_t(uintptr_t(notMenu)))}) {
    cases.push_back({"ISMENU", {h}, false});
    cases.push_back({"DESTROYMENU", {h}, false});
    cases.push_back({"GETMITEMCOUNT", {h}, 0});
    cases.push_back({"GETMITEMID", {h, 0}, 0});
    cases.push_back({"GETSUBMENU", {h, 0}, 0});
    cases.push_back({"GETMENUSTATE", {h, 0, MF_BYPOSITION}, 0});
    cases.push_back({"GETMENUSTRING", {h, 0, MF_BYPOSITION}, ""});
    cases.push_back({"APPENDMENU", {h, 0, 20001, "x"}, false});
    cases.push_back({"INSERTMENU", {h, 0, MF_BYPOSITION, 20001, "x"}, false});
    cases.push_back({"MODIFYMENU", {h, 0, MF_BYPOSITION, 20001, "x"}, false});
    cases.push_back({"REMOVEMENU", {h, 0, MF_BYPOSITION}, false});
    cases.push_back({"ENABLEMENUITEM", {h, 0, MF_BYPOSITION}, false});
    cases.push_back({"CHECKMENUITEM", {h, 0, MF_BYPOSITION}, false});
    cases.push_back({"TRACKPOPUP", {h, 0, 10, 10, 0, 0}, false});
  }
  cases.push_back({"GETSYSTEMMENU", {0, false}, 0});
  cases.push_back({"SETMENU", {0, 0}, false});
  cz::test::expectCalls(cases);

  // A text longer than the buffer comes back cut to 199 characters.
  HMENU h = CreatePopupMenu();
  std::string longText(300, 'w');
  ASSERT_TRUE(call("APPENDMENU"_f, std::int64_t(uintptr_t(h)), 0, 20001, longText).log());
  EXPECT_EQ(call("GETMENUSTRING"_f, std::int64_t(uintptr_t(h)), 0, MF_BYPOSITION).str(),
            std::string(199, 'w'));
  // A number where a text item's prompt belongs is no address to read: the
  // item has no text.
  ASSERT_TRUE(call("APPENDMENU"_f, std::int64_t(uintptr_t(h)), MF_STRING, 20002, 0x10).log());
  EXPECT_EQ(call("GETMENUSTRING"_f, std::int64_t(uintptr_t(h)), 1, MF_BYPOSITION).str(), "");
  DestroyMenu(h);
}

}  // namespace
