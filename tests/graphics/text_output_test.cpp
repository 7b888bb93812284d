// Text output and font natives through real GDI text, read back as pixels:
// positions in row/column order compared with the raw calls, the fills of
// the opaque natives, the message-bar cell, alignment and justification,
// font resources, the faces a DC offers and face names too long for Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "plain_window.h"

using namespace cz;
using cz::test::DibCanvas;
using graphics::handleOf;
using graphics::itemOf;

namespace {

Item native(const char* name, std::vector<Item> args) { return callByName(name, args); }

constexpr int kW = 120, kH = 40;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The pixels of two canvases are the same.
bool samePixels(const DibCanvas& a, const DibCanvas& b) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

// The box around every pixel that is not `background`; empty when none is.
RECT inkBox(const DibCanvas& c, std::uint32_t background = 0xFFFFFF) {
  RECT box{kW, kH, -1, -1};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (c.at(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

bool blank(const DibCanvas& c) { return inkBox(c).right < 0; }

TEST(TextPositions, RowAndColumnNativesMatchTheRawXYCalls) {
  DibCanvas ours(kW, kH, kWhite), raw(kW, kH, kWhite);
  EXPECT_TRUE(native("TEXTOUT", {itemOf(ours.dc()), 12, 30, "Hello"}).log());
  TextOutA(raw.dc(), 30, 12, "Hello", 5);
  EXPECT_FALSE(blank(ours));
  EXPECT_TRUE(samePixels(ours, raw));

  // The whole text, a zero byte included, reaches TextOut.
  DibCanvas zero(kW, kH, kWhite), rawZero(kW, kH, kWhite);
  native("TEXTOUT", {itemOf(zero.dc()), 0, 0, std::string("AB\0CD", 5)});
  TextOutA(rawZero.dc(), 0, 0, "AB\0CD", 5);
  EXPECT_TRUE(samePixels(zero, rawZero));
  EXPECT_FALSE(native("TEXTOUT", {0, 0, 0, "x"}).log());
}

TEST(TextPositions, DrawTextEndsAtTheZeroAndDefaultsItsRectangle) {
  DibCanvas ours(kW, kH, kWhite), raw(kW, kH, kWhite);
  TEXTMETRICA tm{};
  GetTextMetricsA(ours.dc(), &tm);
  // No rectangle: top 0, left 0, bottom 14, right 0, single line, no clip.
  EXPECT_EQ(native("DRAWTEXT", {itemOf(ours.dc()), std::string("Text\0more", 9)}).nl(),
            tm.tmHeight);
  RECT r{0, 0, 0, 14};
  DrawTextA(raw.dc(), "Text", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_FALSE(blank(ours));
  EXPECT_TRUE(samePixels(ours, raw));

  // A RectArray is top, left, bottom, right; the format is passed on.
  DibCanvas placed(kW, kH, kWhite), rawPlaced(kW, kH, kWhite);
  native("DRAWTEXT", {itemOf(placed.dc()), "Right", Item::array({5, 10, 35, 110}),
                      int(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE)});
  RECT p{10, 5, 110, 35};
  DrawTextA(rawPlaced.dc(), "Right", -1, &p, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  EXPECT_TRUE(samePixels(placed, rawPlaced));
  RECT ink = inkBox(placed);
  EXPECT_GT(ink.left, 60);
  EXPECT_LE(ink.right, 110);

  // DRAWTEXTEX draws the same; a text shortened with an ellipsis stays the
  // caller's own.
  DibCanvas ex(kW, kH, kWhite);
  native("DRAWTEXTEX", {itemOf(ex.dc()), "Right", Item::array({5, 10, 35, 110}),
                        int(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE)});
  EXPECT_TRUE(samePixels(ex, rawPlaced));
  Item longText = std::string("A text much longer than its rectangle");
  EXPECT_GT(native("DRAWTEXTEX", {itemOf(ex.dc()), longText, Item::array({0, 0, 14, 30}),
                                  int(DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING)})
                .nl(),
            0);
  EXPECT_EQ(longText.str(), "A text much longer than its rectangle");
}

TEST(TextPositions, FewerThanTwoArgumentsDrawNothing) {
  DibCanvas canvas(kW, kH, kWhite);
  for (const char* fn : {"DRAWTEXT", "DRAWTEXTEX"}) {
    EXPECT_EQ(native(fn, {itemOf(canvas.dc())}).nl(), 0) << fn;
    EXPECT_EQ(native(fn, {}).nl(), 0) << fn;
    EXPECT_EQ(native(fn, {0, "x"}).nl(), 0) << fn << " without a DC";
  }
  EXPECT_TRUE(blank(canvas));
}

// ExtTextOut's default options fill the rectangle and clip the text to it.
TEST(TextFills, ExtTextOutFillsAndClipsItsRectangle) {
  DibCanvas canvas(kW, kH, kWhite);
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  EXPECT_TRUE(native("EXTTEXTOUT",
                     {itemOf(canvas.dc()), 8, 4, Item::array({10, 6, 22, 40}), "WWWWWWWWWWWW"})
                  .log());
  bool black = false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t px = canvas.at(x, y);
      bool inside = x >= 6 && x < 40 && y >= 10 && y < 22;
      if (!inside) {
        EXPECT_EQ(px, 0xFFFFFFu) << x << "," << y << " outside the rectangle";
        continue;
      }
      black = black || px == 0;
      EXPECT_TRUE(px == 0x00FF00u || px == 0) << x << "," << y;
    }
  EXPECT_TRUE(black) << "the text drew";
  // A short RectArray reads its missing sides as 0: an empty rectangle.
  DibCanvas empty(kW, kH, kWhite);
  native("EXTTEXTOUT", {itemOf(empty.dc()), 0, 0, Item::array({0, 0}), "W"});
  EXPECT_TRUE(blank(empty));
}

// The message-bar cell: the rectangle filled light grey, the text centred at
// its top in black; a given font is put back, the colours stay.
TEST(TextFills, MessageItemFillsItsCellAndCentresTheText) {
  DibCanvas canvas(kW, kH, RGB(0, 0, 128));
  HFONT font = CreateFontA(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_FONT);
  EXPECT_TRUE(native("DRAWMSGITEM", {itemOf(canvas.dc()), "Ready", Item::array({4, 10, 34, 90}),
                                     Item(), Item(), itemOf(font)})
                  .isNil());
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), before);
  RECT ink{kW, kH, -1, -1};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t px = canvas.at(x, y);
      bool inside = x >= 10 && x < 90 && y >= 4 && y < 34;
      if (!inside) {
        EXPECT_EQ(px, 0x000080u) << x << "," << y;
        continue;
      }
      if (px == 0xC0C0C0u) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.top = std::min<LONG>(ink.top, y);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  ASSERT_GE(ink.right, 0) << "no text";
  EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 50), 2) << "centred between 10 and 90";
  EXPECT_LT(ink.top, 4 + 6) << "at the top";
  EXPECT_LT(ink.bottom, 4 + 16);
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(192, 192, 192));

  // Colours of the caller's.
  native("DRAWMSGITEM", {itemOf(canvas.dc()), "", Item::array({0, 0, 2, 2}), int(RGB(255, 0, 0)),
                         int(RGB(0, 255, 0))});
  EXPECT_EQ(canvas.at(0, 0), 0x00FF00u);
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(255, 0, 0));
  DeleteObject(font);
}

// WSAYRECT's cell: one text row high at the row and column of the DC's
// font, nWidth pixels wide, all of it in the background colour or text.
TEST(TextFills, WindowSayRectFillsOneCell) {
  DibCanvas canvas(kW, kH * 2, kWhite);
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  native("WSAYRECT",
         {0, itemOf(canvas.dc()), 1, 2, "Cell", int(RGB(0, 0, 0)), int(RGB(0, 0, 255)), 50});
  RECT cell{2 * tm.tmAveCharWidth, tm.tmHeight, 2 * tm.tmAveCharWidth + 50, 2 * tm.tmHeight};
  for (int y = 0; y < kH * 2; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t px = canvas.at(x, y);
      bool inside = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
      if (inside)
        EXPECT_TRUE(px == 0x0000FFu || px == 0) << x << "," << y;
      else
        EXPECT_EQ(px, 0xFFFFFFu) << x << "," << y;
    }
}

// WSAY places text by the cells of the DC's font as it is before hFont is
// selected, and puts the font and alignment back; the colours stay.
TEST(TextFills, WindowSayPlacesTextByTextCells) {
  HFONT big = CreateFontA(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  struct Case {
    const char* what;
    std::vector<Item> args;  // after hWnd, hDC
    int mode;
    bool pixels, withFont;
    UINT align;
  };
  const Case cases[] = {
      {"cells, opaque",
       {1, 3, "Say", int(RGB(255, 0, 0)), int(RGB(0, 0, 255))},
       OPAQUE,
       false,
       false,
       0},
      {"default colours", {0, 1, "Say"}, OPAQUE, false, false, 0},
      {"pixels, transparent", {5, 7, "Say", 0, 0, 0, true, true}, TRANSPARENT, true, false, 0},
      {"own font, right-aligned",
       {1, 12, "Say", 0, int(RGB(0, 255, 0)), itemOf(big), false, false, int(TA_RIGHT)},
       OPAQUE,
       false,
       true,
       TA_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas ours(kW, kH, kWhite), raw(kW, kH, kWhite);
    HGDIOBJ font = GetCurrentObject(ours.dc(), OBJ_FONT);
    std::vector<Item> args{0, itemOf(ours.dc())};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_TRUE(native("WSAY", args).isNil());
    EXPECT_EQ(GetCurrentObject(ours.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetTextAlign(ours.dc()), UINT(TA_LEFT));
    TEXTMETRICA tm{};
    GetTextMetricsA(raw.dc(), &tm);
    COLORREF fore = c.args.size() > 3 ? COLORREF(c.args[3].nl()) : 0;
    COLORREF back = c.args.size() > 4 ? COLORREF(c.args[4].nl()) : kWhite;
    SetTextColor(raw.dc(), fore);
    SetBkColor(raw.dc(), back);
    SetBkMode(raw.dc(), c.mode);
    if (c.withFont) SelectObject(raw.dc(), big);
    SetTextAlign(raw.dc(), c.align);
    int row = c.args[0].ni(), col = c.args[1].ni();
    int x = c.pixels ? col : col * tm.tmAveCharWidth, y = c.pixels ? row : row * tm.tmHeight;
    TextOutA(raw.dc(), x, y, "Say", 3);
    SelectObject(raw.dc(), font);
    EXPECT_FALSE(blank(ours));
    EXPECT_TRUE(samePixels(ours, raw));
    EXPECT_EQ(GetTextColor(ours.dc()), fore);
    EXPECT_EQ(GetBkMode(ours.dc()), c.mode);
  }
  DeleteObject(big);
}

// Without a DC, WSAY and WSAYRECT draw on the window's own and release it.
TEST(TextFills, WindowSayDrawsOnTheWindowWithoutADC) {
  HWND hwnd = graphics::plainWindow(nullptr, 30, 30, kW, kH);
  graphics::fillWindow(hwnd, RECT{0, 0, kW, kH}, kWhite);
  native("WSAYRECT", {itemOf(hwnd), 0, 0, 0, "", 0, int(RGB(0, 0, 255)), 20});
  native("WSAY", {itemOf(hwnd), 0, 22, 5, "Say", int(RGB(255, 0, 0)), Item(), Item(), true});
  cz::test::Pixels shown = cz::test::captureClient(hwnd);
  EXPECT_EQ(shown.at(0, 0), 0x0000FFu);
  EXPECT_EQ(shown.at(19, 2), 0x0000FFu);
  EXPECT_EQ(shown.at(20, 2), 0xFFFFFFu);
  bool red = false;
  for (int y = 22; y < kH; ++y)
    for (int x = 0; x < kW; ++x) red = red || shown.at(x, y) == 0xFF0000u;
  EXPECT_TRUE(red) << "the text drew";
  DestroyWindow(hwnd);
}

TEST(TextLayout, AlignmentAndJustification) {
  DibCanvas canvas(kW, kH, kWhite);
  Item dc = itemOf(canvas.dc());
  EXPECT_EQ(native("SETTEXTALIGN", {dc, int(TA_RIGHT)}).nl(), long(TA_LEFT));
  EXPECT_EQ(native("GETTEXTALIGN", {dc}).nl(), long(TA_RIGHT));
  native("TEXTOUT", {dc, 5, 60, "Right"});
  RECT ink = inkBox(canvas);
  EXPECT_LE(ink.right, 61) << "the text ends at x = 60";
  EXPECT_LT(ink.left, 55);
  native("SETTEXTALIGN", {dc, int(TA_LEFT)});

  // Extra space spread over the break characters widens the line.
  DibCanvas plain(kW, kH, kWhite), spread(kW, kH, kWhite);
  native("TEXTOUT", {itemOf(plain.dc()), 0, 0, "a b c"});
  EXPECT_TRUE(native("SETTEXTJUSTIFICATION", {itemOf(spread.dc()), 30, 2}).log());
  native("TEXTOUT", {itemOf(spread.dc()), 0, 0, "a b c"});
  EXPECT_GE(inkBox(spread).right - inkBox(plain).right, 25);
  EXPECT_FALSE(native("SETTEXTJUSTIFICATION", {0, 30, 2}).log());
}

int CALLBACK collectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) {
  reinterpret_cast<std::vector<std::string>*>(p)->push_back(lf->lfFaceName);
  return 1;
}

TEST(FontNames, EveryFaceOfTheDCOnce) {
  HDC dc = GetDC(nullptr);
  std::vector<std::string> expected;
  EnumFontsA(dc, nullptr, collectFace, reinterpret_cast<LPARAM>(&expected));
  Item names = native("GETFONTNAMES", {itemOf(dc)});
  ReleaseDC(nullptr, dc);
  std::vector<std::string> got;
  for (std::size_t i = 1; i <= names.len(); ++i) got.push_back(names[i].str());
  EXPECT_EQ(got, expected);
  bool liberation = false;
  for (const std::string& face : got) liberation = liberation || face == "Liberation Sans";
  EXPECT_TRUE(liberation);
}

bool offered(const char* face) {
  HDC dc = GetDC(nullptr);
  Item names = native("GETFONTNAMES", {itemOf(dc)});
  ReleaseDC(nullptr, dc);
  for (std::size_t i = 1; i <= names.len(); ++i)
    if (names[i].str() == face) return true;
  return false;
}

// A font file of a face no other font has, added for this process and
// removed again.  A number names no file: Win32 would read it as an address.
TEST(FontNames, FontResourcesComeAndGo) {
  const char* file = "czfont.ttf";
  ASSERT_NE(GetFileAttributesA(file), INVALID_FILE_ATTRIBUTES);
  ASSERT_FALSE(offered("Corvane TestMon"));
  EXPECT_EQ(native("ADDFONTRESOURCE", {file}).nl(), 1);
  EXPECT_TRUE(offered("Corvane TestMon"));
  EXPECT_TRUE(native("REMOVEFONTRESOURCE", {file}).log());
  EXPECT_FALSE(offered("Corvane TestMon"));
  EXPECT_FALSE(native("REMOVEFONTRESOURCE", {file}).log()) << "no longer added";
  EXPECT_EQ(native("ADDFONTRESOURCE", {"no such font.ttf"}).nl(), 0);
  for (const Item& bad : {Item(0x10007), Item(7), Item()}) {
    EXPECT_EQ(native("ADDFONTRESOURCE", {bad}).nl(), 0);
    EXPECT_FALSE(native("REMOVEFONTRESOURCE", {bad}).log());
  }
}

// At most 31 characters of a face name reach Windows; a short LogFontArray
// reads its missing elements as 0.
TEST(FontCreation, LongFaceNamesAndShortArraysStayInTheirBuffers) {
  const std::string longFace(40, 'F');
  Item h = native("CREATEFONT",
                  {Item::array({-13, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 0, longFace})});
  ASSERT_NE(h.nl(), 0);
  LOGFONTA lf{};
  GetObjectA(handleOf<HFONT>(h), sizeof lf, &lf);
  EXPECT_EQ(std::string(lf.lfFaceName), longFace.substr(0, 31));
  EXPECT_TRUE(native("DELETEOBJECT", {h}).log());

  Item shortOne = native("CREATEFONT", {Item::array({-17})});
  ASSERT_NE(shortOne.nl(), 0);
  GetObjectA(handleOf<HFONT>(shortOne), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -17);
  EXPECT_EQ(lf.lfWeight, 0);
  EXPECT_STREQ(lf.lfFaceName, "");
  EXPECT_TRUE(native("DELETEOBJECT", {shortOne}).log());

  // Metrics of a deleted font or of no font: GETFONTINFO still answers four
  // values, those of the DC's own font.
  Item info = native("GETFONTINFO", {shortOne});
  ASSERT_EQ(info.len(), 4u);
  EXPECT_GT(info[1].nl(), 0);
  EXPECT_EQ(native("NWNDCHRHEIGHT", {0, shortOne}).nl(), native("NWNDCHRHEIGHT", {0}).nl());
}

}  // namespace
