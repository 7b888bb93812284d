// Cursors through real USER cursors: TCursor's name table and its End, the
// built-in masks read back with GetIconInfo and their tracker entries, and
// CREATEBMPCURSOR's bits from a bitmap's colours.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/cursor.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "winapi/cursor_masks.h"

using namespace cz;
using namespace bitmaps;
using graphics::handleOf;
using graphics::itemOf;
using C = TCursorData;
using cz::win::BuiltInCursor;
using cz::win::builtInCursorMasks;
using cz::win::CursorMasks;

namespace {

// A monochrome cursor's masks: 32 rows of AND bits, then 32 rows of XOR
// bits, 4 bytes a row; and its hot spot.
struct ReadBack {
  std::vector<unsigned char> andMask, xorMask;
  DWORD hotX = 0, hotY = 0;
};

ReadBack readBack(HCURSOR h) {
  ReadBack r;
  ICONINFO ii{};
  // A handle that is no live cursor gives empty masks, which the tests use to tell whether a
  // cursor still exists.
  if (!GetIconInfo(h, &ii)) return r;
  BITMAP bm{};
  // For a monochrome cursor GetIconInfo puts both masks into one bitmap of double height. At 32 x
  // 32 that is 4 bytes * 64 rows = 256 bytes, so each half has 128. A colour cursor has no XOR
  // half there, so this function is for monochrome ones.
  GetObjectA(ii.hbmMask, sizeof bm, &bm);
  std::vector<unsigned char> bits(std::size_t(bm.bmWidthBytes) * bm.bmHeight);
  GetBitmapBits(ii.hbmMask, LONG(bits.size()), bits.data());
  const std::size_t half = bits.size() / 2;
  r.andMask.assign(bits.begin(), bits.begin() + half);
  r.xorMask.assign(bits.begin() + half, bits.end());
  r.hotX = ii.xHotspot;
  r.hotY = ii.yHotspot;
  // GetIconInfo makes new bitmaps for the caller, who has to delete them. The colour bitmap is
  // null for a monochrome cursor.
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return r;
}

TEST(CursorNames, SystemNamesByPrefixBuiltInsExactly) {
  struct Case {
    const char* name;
    LPCSTR id;
  };
  // Case does not matter and a shortened system name is enough: "AR" finds the arrow. Where
  // several names fit, the order of the lookup decides, so "SIZE" gives the four-way cursor and
  // "SIZEN" gives SIZENWSE, not SIZENESW or SIZENS.
  const Case cases[] = {
      {"ARROW", IDC_ARROW},   {"ibeam", IDC_IBEAM},       {"WAIT", IDC_WAIT},
      {"CROSS", IDC_CROSS},   {"UPARROW", IDC_UPARROW},   {"SIZE", IDC_SIZEALL},
      {"ICON", IDC_ICON},     {"SIZENWSE", IDC_SIZENWSE}, {"SizeNesw", IDC_SIZENESW},
      {"SIZEWE", IDC_SIZEWE}, {"SIZENS", IDC_SIZENS},     {"SIZEN", IDC_SIZENWSE},
      {"AR", IDC_ARROW},      {"hand", IDC_HAND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item cursor = TCursor::New({.cPredef = c.name});
    // LoadCursorA returns the same shared handle for a system cursor each time, so comparing
    // handles is enough.
    EXPECT_EQ(handleOf<HCURSOR>(cursor[C::hCursor]), LoadCursorA(nullptr, c.id));
    EXPECT_TRUE(cursor[C::lPredef].log());
    cursor.send("End"_m);
    EXPECT_EQ(cursor[C::hCursor].nl(), 0);
    EXPECT_NE(LoadCursorA(nullptr, c.id), nullptr) << "a system cursor is never destroyed";
  }
  Item stop = TCursor::New({.cPredef = "stop"});
  EXPECT_EQ(stop[C::hCursor].nl(), native("GETCURSORSTOP", {}).nl());
  Item drag = TCursor::New({.cPredef = "DRAG"});
  EXPECT_EQ(drag[C::hCursor].nl(), native("GETCURSORDRAG", {}).nl());
  stop.send("End"_m);
  drag.send("End"_m);
  // Read after both End calls: a destroyed cursor would come back with empty masks.
  EXPECT_FALSE(readBack(handleOf<HCURSOR>(native("GETCURSORSTOP", {}))).andMask.empty())
      << "End leaves a built-in cursor alive";
}

TEST(CursorNames, AnUnknownNameAlertsAndLeavesTheCursorUnset) {
  // "HA" would do as a prefix of HAND and "STOPS" begins with STOP, but these names have to match
  // exactly.
  for (const char* name : {"HA", "STOPS", "BOGUS"}) {
    SCOPED_TRACE(name);
    // The answerer must exist before New runs, because the alert appears inside that call and
    // waits for a button.
    cz::test::DialogAnswerer answerer(IDOK);
    Item cursor = TCursor::New({.cPredef = name});
    // A fatal check, since the next line reads the first answer and needs it to exist.
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_NE(answerer.answers()[0].text.find("Wrong predefined cursor type!"), std::string::npos);
    EXPECT_TRUE(cursor[C::hCursor].isNil());
    EXPECT_FALSE(cursor[C::lPredef].log());
  }
}

TEST(CursorResources, LoadedFromTheResourceModuleAndDestroyedByEnd) {
  Item cursor = TCursor::New({.cResName = "SQUARE"});
  HCURSOR h = handleOf<HCURSOR>(cursor[C::hCursor]);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(cursor[C::lPredef].log());
  ReadBack r = readBack(h);
  // The hot spot (3,4) comes from the resource and shows that SQUARE itself was loaded, not some
  // default cursor.
  EXPECT_EQ(r.hotX, 3u);
  EXPECT_EQ(r.hotY, 4u);
  cursor.send("End"_m);
  EXPECT_EQ(cursor[C::hCursor].nl(), 0);

  Item missing = TCursor::New({.cResName = "NOSUCH"});
  EXPECT_EQ(missing[C::hCursor].nl(), 0);
  // End has to cope with an object whose cursor was not found and whose handle is 0.
  missing.send("End"_m);
  EXPECT_EQ(native("LOADCURSOR", {0, 32512}).nl(), itemOf(LoadCursorA(nullptr, IDC_ARROW)).nl());
  // 65536 + 32512 = 98048 has the low word 32512, the number of the arrow, so the high word must
  // be ignored.
  EXPECT_EQ(native("LOADCURSOR", {0, 65536 + 32512}).nl(),
            itemOf(LoadCursorA(nullptr, IDC_ARROW)).nl())
      << "low 16 bits";
}

TEST(CursorSetters, WaitAnswersNilTheOthersThePreviousCursor) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // Starting from the arrow makes the change to the wait cursor visible.
  SetCursor(arrow);
  EXPECT_TRUE(native("CURSORWAIT", {}).isNil());
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  struct Case {
    const char* native;
    LPCSTR id;
  };
  const Case cases[] = {{"CURSORARROW", IDC_ARROW},   {"CURSORIBEAM", IDC_IBEAM},
                        {"CURSORNO", IDC_NO},         {"CURSORSIZEWE", IDC_SIZEWE},
                        {"CURSORSIZENS", IDC_SIZENS}, {"CURSORSIZE", IDC_SIZEALL}};
  // The loop forms a chain: each setter must answer the cursor set just before it, beginning with
  // the wait cursor, and its own cursor becomes the expected answer of the next.
  HCURSOR previous = GetCursor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(handleOf<HCURSOR>(native(c.native, {})), previous);
    previous = GetCursor();
    EXPECT_EQ(previous, LoadCursorA(nullptr, c.id));
  }
}

TEST(BuiltInCursors, MasksReadBackAndOneTrackerEntryEach) {
  struct Case {
    BuiltInCursor which;
    const char* getter;  // or the setter, read back with GetCursor
    bool setter;
  };
  const Case cases[] = {{BuiltInCursor::Stop, "GETCURSORSTOP", false},
                        {BuiltInCursor::Drag, "GETCURSORDRAG", false},
                        {BuiltInCursor::OpenHand, "GETCURSOROPENHAND", false},
                        {BuiltInCursor::Catch, "CURSORCATCH", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.getter);
    // Brings both kinds to one form. A getter answers the handle, while a setter answers NIL and
    // its handle is taken from GetCursor.
    auto get = [&] {
      if (!c.setter) return native(c.getter, {});
      EXPECT_TRUE(native(c.getter, {}).isNil());
      return itemOf(GetCursor());
    };
    Item first = get();
    ASSERT_NE(first.nl(), 0);
    EXPECT_EQ(get().nl(), first.nl()) << "made once";
    // Two calls have been made by now, so a second entry here would mean that the cursor was
    // created or reported twice.
    EXPECT_EQ(timesListed("CUR", first), 1);
    const CursorMasks& want = builtInCursorMasks(c.which);
    ReadBack r = readBack(handleOf<HCURSOR>(first));
    EXPECT_EQ(r.hotX, DWORD(want.hotX));
    EXPECT_EQ(r.hotY, DWORD(want.hotY));
    EXPECT_EQ(r.andMask, std::vector<unsigned char>(want.andMask.begin(), want.andMask.end()));
    EXPECT_EQ(r.xorMask, std::vector<unsigned char>(want.xorMask.begin(), want.xorMask.end()));
  }
  // The setters of the stop and drag cursors set those very cursors.
  native("CURSORSTOP", {});
  // Equal handles show that setter and getter share one cursor; equal pictures alone would not
  // prove that.
  EXPECT_EQ(itemOf(GetCursor()).nl(), native("GETCURSORSTOP", {}).nl());
  native("CURSORDRAG", {});
  EXPECT_EQ(itemOf(GetCursor()).nl(), native("GETCURSORDRAG", {}).nl());
  EXPECT_EQ(timesListed("CUR", native("GETCURSORSTOP", {})), 1);
}

TEST(BuiltInCursors, TheHandIsTheSystemsOwnWhereThereIsOne) {
  Item hand = native("GETCURSORHAND", {});
  EXPECT_EQ(handleOf<HCURSOR>(hand), LoadCursorA(nullptr, IDC_HAND));
  EXPECT_EQ(timesListed("CUR", hand), 0) << "a system cursor is not the library's";
  EXPECT_TRUE(native("CURSORHAND", {}).isNil());
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
  // The library's own hand picture, for systems without one.
  const CursorMasks& m = builtInCursorMasks(BuiltInCursor::Hand);
  // Column 6 is the bit 0x80 >> 6 = 0x02 of the first byte. A cleared AND bit makes the pixel
  // opaque, and a set one lets the screen through.
  EXPECT_EQ(m.andMask[0] & 0x02, 0) << "the fingertip at column 6 is drawn";
  EXPECT_EQ(m.andMask[0] & 0x80, 0x80) << "column 0 is transparent";
}

// A 4 x 4 bitmap: row 0 red, green, blue, grey (0x808080); row 1 the dark
// reds 0x000010 ... 0x000040; the rest white.
HBITMAP fourByFour() {
  HDC screen = GetDC(nullptr);
  // Made compatible with the screen and not with the memory DC, which starts out with a monochrome
  // bitmap and would lose the colours.
  HBITMAP h = CreateCompatibleBitmap(screen, 4, 4);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, h);
  // Red is the low byte of a COLORREF, so the dark reds are the plain numbers 16, 32, 48 and 64,
  // which the range case relies on.
  const COLORREF colours[4][4] = {
      {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(128, 128, 128)},
      {RGB(16, 0, 0), RGB(32, 0, 0), RGB(48, 0, 0), RGB(64, 0, 0)},
      {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
      {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, colours[y][x]);
  // The bitmap must leave this DC before it can be selected into another one. The caller owns it
  // and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return h;
}

// 'K' black, 'W' white, 'I' inverted, ' ' transparent, from the masks.
std::string kindsOfRow(const ReadBack& r, int y, int columns) {
  std::string kinds;
  for (int x = 0; x < columns; ++x) {
    // The leftmost pixel is the highest bit. Column 9 is in byte 1 of its row under the bit 0x80
    // >> 1 = 0x40.
    unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
    bool a = r.andMask.at(std::size_t(y) * 4 + x / 8) & bit;
    bool o = r.xorMask.at(std::size_t(y) * 4 + x / 8) & bit;
    // The usual pairing of the masks: AND 0 with XOR 0 is black, 0 with 1 white, 1 with 0
    // transparent, 1 with 1 inverted.
    kinds += a ? (o ? 'I' : ' ') : (o ? 'W' : 'K');
  }
  return kinds;
}

TEST(BmpCursor, BitsFollowTheColourLists) {
  HBITMAP bmp = fourByFour();
  Item h = itemOf(bmp);
  struct Case {
    const char* name;
    bool range;
    Item black, white, invert;
    const char* row0;
    const char* row1;
  };
  auto list = [](std::initializer_list<long> v) {
    Item a = Item::array();
    for (long c : v) a.push(Item(c));
    return a;
  };
  // Sixteen colours that match nothing, then one that would.
  Item seventeen = Item::array();
  // The fillers run from 0x123456 to 0x123465 and occur nowhere in the bitmap. Red is the 17th
  // entry, so a K in row 0 would mean that the list was read too far.
  for (int i = 0; i < 16; ++i) seventeen.push(Item(0x123456 + i));
  seventeen.push(Item(long(RGB(255, 0, 0))));
  // Rows are checked over 8 columns, so the last four lie outside the 4 x 4 bitmap and stay
  // transparent. In the range case 16, 32 and 48 turn black with both ends included, while 64 does
  // not.
  const Case cases[] = {
      {"equality", false, list({long(RGB(255, 0, 0))}), list({long(RGB(0, 255, 0))}),
       list({long(RGB(0, 0, 255))}), "KWI     ", "        "},
      {"first list wins", false, list({long(RGB(0, 255, 0))}), list({long(RGB(0, 255, 0))}), Item(),
       " K      ", "        "},
      {"range of the first two, both ends", true, list({16, 48}), list({long(RGB(128, 128, 128))}),
       Item(), "   W    ", "KKK     "},
      {"at most sixteen entries", false, seventeen, Item(), Item(), "        ", "        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hot spot is passed row first: 2, 1 reads back as hotY 2 and hotX 1. The invert list
    // comes after one more list, left empty here.
    Item cursor =
        native("CREATEBMPCURSOR", {h, 0, 2, 1, c.range, c.black, c.white, Item::array(), c.invert});
    ASSERT_NE(cursor.nl(), 0);
    ReadBack r = readBack(handleOf<HCURSOR>(cursor));
    EXPECT_EQ(r.hotX, 1u);
    EXPECT_EQ(r.hotY, 2u);
    EXPECT_EQ(kindsOfRow(r, 0, 8), c.row0);
    EXPECT_EQ(kindsOfRow(r, 1, 8), c.row1);
    EXPECT_EQ(kindsOfRow(r, 31, 32), std::string(32, ' ')) << "beyond the bitmap";
    EXPECT_EQ(timesListed("CUR", cursor), 0) << "not reported";
    EXPECT_TRUE(native("DESTROYCURSOR", {cursor}).log());
  }
  // Without a bitmap the answer is 0 and no cursor is made, and the same goes for a handle of
  // another kind of object.
  EXPECT_EQ(native("CREATEBMPCURSOR", {0, 0, 0, 0, false, Item::array()}).nl(), 0);
  Item brush = itemOf(CreateSolidBrush(0));
  EXPECT_EQ(native("CREATEBMPCURSOR", {brush, 0, 0, 0}).nl(), 0) << "not a bitmap";
  DeleteObject(handleOf<HBRUSH>(brush));

  // TCursor:NewBmp takes a handle; a value that is no bitmap changes nothing.
  Item cursor = TCursor::New({.cPredef = "ARROW"});
  cursor.send("NewBmp"_m, h, 0, 0, false, Item::array({Item(long(RGB(255, 0, 0)))}));
  // The object held a system cursor until now. The flag has to turn false with the new cursor,
  // which belongs to the object.
  EXPECT_FALSE(cursor[C::lPredef].log());
  HCURSOR made = handleOf<HCURSOR>(cursor[C::hCursor]);
  EXPECT_EQ(kindsOfRow(readBack(made), 0, 4), "K   ");
  cursor.send("NewBmp"_m, "not a bitmap");
  // The same handle as before shows that the earlier cursor was neither replaced nor cleared.
  EXPECT_EQ(handleOf<HCURSOR>(cursor[C::hCursor]), made);
  cursor.send("End"_m);
  EXPECT_EQ(cursor[C::hCursor].nl(), 0);
  // Deleted last, because the calls above keep reading the bitmap through h.
  DeleteObject(bmp);
}

}  // namespace

namespace {

TEST(CursorNatives, ResourceCursorPositionAndDisplayCounter) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_TRUE(native("SETRESCURSOR", {"SQUARE"}).log()) << "there was a previous cursor";
  // Loading the same name from the same module again returns the same shared handle, so this
  // comparison identifies the cursor.
  EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleA(nullptr), "SQUARE"));
  ASSERT_NE(native("SETRESOURCES", {"graphres.dll"}).nl(), 0);
  Item fromDll = TCursor::New({.cResName = "SQUARE"});
  EXPECT_EQ(handleOf<HCURSOR>(fromDll[C::hCursor]),
            LoadCursorA(GetModuleHandleA("graphres.dll"), "SQUARE"));
  // Released only after the comparison, which needs the DLL loaded for GetModuleHandleA to find
  // it.
  native("FREERESOURCES", {});

  // Set as x, y but answered as row, column, so the two numbers differ to make a swap visible.
  native("SETCURSORPOS", {123, 45});
  Item pos = native("GETCURSORPOS", {});
  ASSERT_EQ(pos.len(), 2u);
  EXPECT_EQ(pos[1].ni(), 45) << "row first";
  EXPECT_EQ(pos[2].ni(), 123);

  // The display counter goes up by one and down by one, so the two answers differ by 1 and the
  // counter ends where it began.
  int shown = native("SHOWCURSOR", {true}).ni();
  EXPECT_EQ(native("SHOWCURSOR", {false}).ni(), shown - 1);
}

TEST(CursorNatives, DestroyCursorRemovesTheTrackerEntry) {
  // The bits are left undefined because this test uses the cursor's handle and not its picture.
  HBITMAP bmp = CreateBitmap(2, 2, 1, 1, nullptr);
  Item cursor = native("CREATEBMPCURSOR", {itemOf(bmp), 0, 0, 0, false});
  ASSERT_NE(cursor.nl(), 0);
  // CREATEBMPCURSOR does not report its cursor, so the entry is added by hand to give
  // DESTROYCURSOR something to remove.
  native("CZADDRESOURCE", {cursor, "CUR"});
  EXPECT_EQ(timesListed("CUR", cursor), 1);
  EXPECT_TRUE(native("DESTROYCURSOR", {cursor}).log());
  EXPECT_EQ(timesListed("CUR", cursor), 0);
  EXPECT_FALSE(native("DESTROYCURSOR", {0}).log());
  DeleteObject(bmp);
}

}  // namespace
