// Fonts', brushes', menus' and menu items' records: round trips that give
// real GDI objects and Windows menus back, shared objects left untouched,
// ids kept unique, and crafted records refused with the object unchanged.
#include <gtest/gtest.h>

#include <string>

#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/menu.h"
#include "error_capture.h"
#include "persist_support.h"
#include "probe_window.h"

using cz::test::ErrorCapture;
using probe::hwndOf;
using namespace persist_test;
using F = TFontData;
using B = TBrushData;
using I = TMenuItemData;

namespace {

// Items hold handles as numbers. Going through intptr_t brings the 64-bit value to pointer size
// before the cast.
template <class T>
T handleOf(const Item& h) {
  return reinterpret_cast<T>(static_cast<std::intptr_t>(h.i64()));
}

// Covers both ways of reading a font: OREAD makes a new object from the record, and Load changes
// an object that already exists. The fonts made along the way are checked to be untouched by it.
TEST(FontRecords, AFontComesBackAsARealSharedFont) {
  Item font = TFont::New({.cFaceName = "Arial", .nHeight = -20, .lBold = true, .lItalic = true});
  Item record = font.send("Save"_m);
  ASSERT_TRUE(record.isString());
  // Three bytes, the tag and the length, come before the class name. The next seven are the name's
  // own two-byte length and the five letters of TFONT.
  EXPECT_EQ(record.str().substr(3, 7), n2(5) + "TFONT");

  Item plain = TFont::New();
  std::string plainFace = plain[F::cFaceName].str();
  // OREAD takes the record from the class name on, so the tag and length are cut off first.
  Item back = call("OREAD"_f, record.str().substr(3));
  ASSERT_TRUE(back.isObject());
  EXPECT_EQ(back[F::cFaceName].str(), "Arial");
  EXPECT_TRUE(back[F::lBold].log());
  EXPECT_TRUE(back[F::lItalic].log());
  // Asking GDI for the LOGFONT shows that the handle is a real font with these properties, not
  // just that the object's members were filled in.
  LOGFONTA lf{};
  ASSERT_TRUE(GetObjectA(handleOf<HFONT>(back[F::hFont]), sizeof lf, &lf));
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_TRUE(lf.lfItalic);
  // The default font that reading compared against is not changed.
  EXPECT_EQ(TFont::New()[F::cFaceName].str(), plainFace);
  EXPECT_EQ(plain[F::cFaceName].str(), plainFace);

  // Load sets the properties of the font it is sent to; an old spelling
  // names no property of a font and is refused.
  Item target = TFont::New({.cFaceName = "Courier New", .nHeight = -12});
  // Load is sent to an object whose class is already known, so it gets the entries alone, without
  // the class name.
  target.send("Load"_m, entriesOf(record.str()));
  EXPECT_EQ(target[F::cFaceName].str(), "Arial");
  // Capture starts after the good Load, so the one error counted below belongs to the refused
  // entry.
  ErrorCapture errors;
  target.send("Load"_m, entries({{"n_Style", value('N', "1")}}));
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_NE(errors.error()[ErrorData::Description].str().find("\"n_Style\""), std::string::npos);
  for (const Item& f : {font, plain, back, target}) f.send("End"_m);
}

TEST(BrushRecords, HatchedAndBlackBrushesComeBackWithTheirColours) {
  struct Case {
    const char* name;
    TBrushNew made;
    UINT style;
    COLORREF colour;
  };
  // Colours are COLORREF values with red in the lowest byte: 255 is pure red, and 0x808000 is blue
  // 128, green 128 and red 0.
  const Case cases[] = {
      {"hatched red", {.cStyle = "CROSS", .nRGBColor = 255}, BS_HATCHED, 255},
      {"solid black", {.nRGBColor = 0}, BS_SOLID, 0},
      {"solid teal", {.nRGBColor = 0x808000}, BS_SOLID, 0x808000},
  };
  for (const Case& c : cases) {
    Item brush = TBrush::New(c.made);
    Item record = brush.send("Save"_m);
    ASSERT_TRUE(record.isString()) << c.name;
    Item back = call("OREAD"_f, record.str().substr(3));
    ASSERT_TRUE(back.isObject()) << c.name;
    EXPECT_EQ(describe(back[B::cStyle]), describe(brush[B::cStyle])) << c.name;
    EXPECT_EQ(back[B::nRGBColor].num(), brush[B::nRGBColor].num()) << c.name;
    LOGBRUSH lb{};
    // This must be an ASSERT. BS_SOLID and black are both 0, so an LOGBRUSH left zeroed by a
    // failed call would pass the checks of the solid black row.
    ASSERT_TRUE(GetObjectA(handleOf<HBRUSH>(back[B::hBrush]), sizeof lb, &lb)) << c.name;
    EXPECT_EQ(lb.lbStyle, c.style) << c.name;
    EXPECT_EQ(lb.lbColor, c.colour) << c.name;
    back.send("End"_m);
    brush.send("End"_m);
  }
}

// Saves a menu of one checked and one disabled item, loads it into a new, empty menu, then checks
// the item objects and the Windows menu separately, since either could be right without the other.
TEST(MenuRecords, MenusRoundTripWithCheckedItemsAndUniqueIds) {
  Item menu = TMenu::New();
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "&Open", .cMsg = "Opens", .lChecked = true}));
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "&Quit", .lActive = false}));
  Item record = menu.send("Save"_m);
  ASSERT_TRUE(record.isString());

  Item copy = TMenu::New();
  copy.send("Load"_m, entriesOf(record.str()));
  Item items = copy.send("aItems"_m);
  ASSERT_EQ(items.len(), 2u);
  EXPECT_EQ(items[1].send("cCaption"_m).str(), "&Open");
  EXPECT_EQ(items[1][I::cMsg].str(), "Opens");
  EXPECT_TRUE(items[1][I::lChecked].log());
  EXPECT_FALSE(items[2][I::lActive].log());
  HMENU hMenu = handleOf<HMENU>(copy.send("hMenu"_m));
  ASSERT_EQ(GetMenuItemCount(hMenu), 2);
  // Windows counts menu positions from 0 and the items array from 1, so position 0 is items[1].
  EXPECT_TRUE(GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(hMenu, 1, MF_BYPOSITION) & MF_GRAYED);
  // The originals still live, so the copies hold ids of their own.
  Item originals = menu.send("aItems"_m);
  for (std::size_t i = 1; i <= 2; ++i)
    for (std::size_t j = 1; j <= 2; ++j)
      EXPECT_NE(items[i][I::nId].num(), originals[j][I::nId].num());
  // The id in the Windows menu has to be the one the item object holds, or a command would not
  // lead back to its item.
  EXPECT_EQ(GetMenuItemID(hMenu, 0), UINT(items[1][I::nId].num()));
  menu.send("Destroy"_m);
  menu.send("End"_m);
  copy.send("Destroy"_m);
  copy.send("End"_m);
}

// The record stores the event as a method name, and Load turns it into a block. Evaluating the
// block with the window and the item calls MyClick on the window with the item as first argument,
// which lastClick() then holds.
TEST(MenuRecords, AnItemsEventSendsItsMethodToTheWindow) {
  Item item = TMenuItem::New({.cPrompt = "&Go"});
  item.send("Load"_m, entries({{"OnClick", value('C', "MyClick")}}));
  ASSERT_TRUE(item[I::OnClick].isBlock());
  Item form = TWindow::New({}, TMyFormClass());
  // Cleared first, so that an array found there afterwards can only come from this click.
  lastClick() = Item();
  item[I::OnClick].eval(form, item);
  ASSERT_TRUE(lastClick().isArray());
  EXPECT_TRUE(lastClick()[1].sameAs(item));
  item.send("End"_m);
  DestroyWindow(hwndOf(form));
}

TEST(MenuRecords, CraftedMenuRecordsLeaveTheMenuUnchanged) {
  // Valid on its own. The second row puts it ahead of a bad item, so a reader that added items as
  // it went would leave this one in the menu and fail the length check.
  std::string goodItem = object("TMENUITEM", entries({{"lChecked", value('L', ".T.")}}));
  struct Case {
    const char* name;
    std::string entriesPart;
    const char* says;
  };
  const Case cases[] = {
      {"an item of a class not stored", entries({{"aItems", array({object("FERASE", n2(0))})}}),
       "\"FERASE\""},
      {"an item member not stored",
       entries({{"aItems",
                 array({goodItem, object("TMENUITEM", entries({{"hBitmap", value('N', "5")}}))})}}),
       "\"hBitmap\""},
      {"an item event naming no method",
       entries({{"aItems", array({object("TMENUITEM", entries({{"OnClick", value('C', "a.b")}}))})}}),
       "\"OnClick\""},
      {"an array length past the end", entries({{"aItems", "A" + n2(60) + n2(1)}}), "past the end"},
  };
  for (const Case& c : cases) {
    Item menu = TMenu::New();
    ErrorCapture errors;
    menu.send("Load"_m, c.entriesPart);
    ASSERT_EQ(errors.count(), 1u) << c.name;
    std::string description = errors.error()[ErrorData::Description].str();
    EXPECT_NE(description.find(c.says), std::string::npos) << c.name << ": " << description;
    // Both the object's items and the Windows menu must still be empty, as a refusal could undo
    // one and leave the other changed.
    EXPECT_EQ(menu.send("aItems"_m).len(), 0u) << c.name;
    EXPECT_EQ(GetMenuItemCount(handleOf<HMENU>(menu.send("hMenu"_m))), 0) << c.name;
    menu.send("End"_m);
  }
}

}  // namespace
