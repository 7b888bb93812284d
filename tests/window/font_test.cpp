// TFont against real GDI fonts: sharing through the cache and the count of
// holders, the construction rules, the derived fonts, the generated source,
// the font dialog, font information and the resource tracker's records.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corvane/font.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"

using namespace cz;
using F = TFontData;
using graphics::readFile;

// A device of 600 pixels per inch, as a printer object answers it.
CZ_DATA(TCzTestDevice, HBObject, nLogPixelY);
// The instance starts with 600 in this field, which is all the font test needs of a device.
CZ_CLASS(TCzTestDevice, HBObject) { c.init(TCzTestDeviceData::nLogPixelY, 600); }

namespace {

HFONT hfontOf(const Item& font) { return graphics::handleOf<HFONT>(font[F::hFont]); }

// Reads back what GDI holds for the handle, so that a test can compare it with the fields of the
// font object. If the handle is no font, the structure stays zeroed.
LOGFONTA logFontOf(HFONT h) {
  LOGFONTA lf{};
  GetObjectA(h, sizeof lf, &lf);
  return lf;
}

// GetObjectType answers 0 for a handle that has been deleted, which lets the tests see whether an
// End really freed the font.
bool isFont(HFONT h) { return GetObjectType(h) == OBJ_FONT; }

TEST(FontCache, EqualAttributesShareOneFontUntilTheLastEnd) {
  Item first = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -20});
  // The handle is kept apart from the object because the last End sets the object's own field to
  // 0, and the test still has to ask GDI about it.
  HFONT h = hfontOf(first);
  ASSERT_TRUE(isFont(h));
  EXPECT_TRUE(first[F::lNew].log());
  EXPECT_EQ(first[F::nCount].ni(), 1);

  Item second = TFont::New({.cFaceName = "Arial", .nHeight = -20});  // NIL width is the default 0
  // Both variables hold one object. Its count therefore rises to 2 when seen through the first
  // variable too, and its lNew turns false.
  EXPECT_TRUE(second.sameAs(first));
  EXPECT_EQ(first[F::nCount].ni(), 2);
  EXPECT_FALSE(first[F::lNew].log());

  first.send("End"_m);
  EXPECT_TRUE(isFont(h)) << "one holder is left";
  EXPECT_EQ(first[F::nCount].ni(), 1);
  // The count goes from 1 to 0. Only now is the GDI font deleted, the handle field cleared and the
  // entry taken out of the cache.
  first.send("End"_m);
  EXPECT_FALSE(isFont(h));
  EXPECT_EQ(first[F::hFont].ni(), 0);
  EXPECT_EQ(first[F::nCount].ni(), 0);

  // Out of the cache: the same request builds a new object.
  Item third = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -20});
  EXPECT_FALSE(third.sameAs(first));
  EXPECT_TRUE(third[F::lNew].log());
  third.send("End"_m);
}

TEST(FontCache, FaceNamesCompareWithCaseButStockNamesDoNot) {
  Item lower = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -17});
  Item upper = TFont::New({.cFaceName = "ARIAL", .nWidth = 0, .nHeight = -17});
  // The face name is part of what the cache compares, letter for letter, so two spellings of one
  // face give two objects with a GDI font each.
  EXPECT_FALSE(upper.sameAs(lower));
  EXPECT_NE(hfontOf(upper), hfontOf(lower));
  lower.send("End"_m);
  upper.send("End"_m);

  for (const char* name : {"SYSTEM_FONT", "system_font", "Ansi_Var_Font"}) {
    SCOPED_TRACE(name);
    Item stock = TFont::New({.cFaceName = name});
    // The length tells the two stock names apart whatever their case: SYSTEM_FONT has 11
    // characters, Ansi_Var_Font has 13.
    int index = std::string(name).size() == 11 ? SYSTEM_FONT : ANSI_VAR_FONT;
    EXPECT_EQ(hfontOf(stock), GetStockObject(index));
    EXPECT_FALSE(stock[F::lDestroy].log());
    // Height, width and bold come from the stock font itself.
    TEXTMETRICA tm{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, hfontOf(stock));
    GetTextMetricsA(dc, &tm);
    // The stock font is only borrowed for measuring. The old font goes back into the screen DC
    // before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(stock[F::nInpHeight].ni(), tm.tmHeight);
    EXPECT_EQ(stock[F::nInpWidth].ni(), tm.tmAveCharWidth);
    // Never shared, never deleted; extra ends only count down.
    Item again = TFont::New({.cFaceName = name});
    EXPECT_FALSE(again.sameAs(stock));
    // The count starts at 1, so two ends take it through 0 to -1. The handle survives both because
    // lDestroy is false for a stock font.
    stock.send("End"_m);
    stock.send("End"_m);
    EXPECT_EQ(stock[F::nCount].ni(), -1);
    EXPECT_EQ(hfontOf(stock), GetStockObject(index));
    again.send("End"_m);
  }
}

TEST(FontNew, ConstructionRulesReachTheGdiFont) {
  struct Case {
    TFontNew args;
    const char* face;
    long height;
    long weight;
  };
  // SYSTAHOMA in either case becomes TAHOMA, and its height -8 becomes -12 while 9 and -14 stay.
  // Bold is combined with a given weight bit by bit: 700 | 400 is 956, not 1100. Without bold the
  // 400 stands alone. A font given only by name gets height 14.
  const Case cases[] = {
      {{"SystaHoma", 0, -8}, "TAHOMA", -12, 0},
      {{"SYSTAHOMA", 0, 9}, "TAHOMA", 9, 0},
      {{"SYSTAHOMA", 0, -14}, "TAHOMA", -14, 0},
      {{"Arial", 0, -16, false, true}, "Arial", -16, 700},
      {{"Arial", 0, -16, false, true, 0, 0, 400}, "Arial", -16, 956},
      {{"Arial", 0, -16, false, false, 0, 0, 400}, "Arial", -16, 400},
      {{"Times New Roman"}, "Times New Roman", 14, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    Item font = TFont::New(c.args);
    EXPECT_EQ(font[F::cFaceName].str(), c.face);
    EXPECT_EQ(font[F::nInpHeight].nl(), c.height);
    EXPECT_EQ(font[F::nWeight].nl(), c.weight);
    EXPECT_TRUE(font[F::lDestroy].log());
    EXPECT_EQ(font[F::hFontOld].ni(), 0);
    // The object's fields and the GDI font are checked separately, since a rule could reach the
    // one and not the other.
    LOGFONTA lf = logFontOf(hfontOf(font));
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWeight, c.weight);
    font.send("End"_m);
  }
}

TEST(FontNew, DeviceObjectScalesTheHeight) {
  Item device = TCzTestDeviceClass().instance();
  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -12, .oDevice = device});
  // The height counts as points on a device: 12 points at 600 pixels per inch are 12 * 600 / 72 =
  // 100 pixels. The minus sign is kept, in the field as well as in the GDI font.
  EXPECT_DOUBLE_EQ(font[F::nInpHeight].num(), -100.0);
  EXPECT_EQ(logFontOf(hfontOf(font)).lfHeight, -100);
  font.send("End"_m);
}

TEST(FontSizes, WidthHeightAndPointSize) {
  HDC screen = GetDC(nullptr);
  int perInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(perInch, 96) << "the point sizes below are those of a 96 dpi screen";

  struct Case {
    int height;
    double size;
  };
  // A plain conversion, height * 72 / 96, would give 11.25, 9.75, 10.5 and 12. The expected sizes
  // differ from it in the first three cases, so nSize must not be replaced by that formula.
  for (Case c : {Case{-15, 11}, Case{-13, 10}, Case{-14, 10.75}, Case{-16, 12}}) {
    Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = c.height});
    EXPECT_DOUBLE_EQ(font.send("nSize"_m).num(), c.size) << c.height;
    font.send("End"_m);
  }

  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -20});
  // The stored width is 0, so the answer is worked out from the height: 8.8 for a height of 20, a
  // factor of 0.44. Once a width has been set, as with the 7 below, that value is answered.
  EXPECT_NEAR(font.send("nWidth"_m).num(), 8.8, 1e-9);
  EXPECT_EQ(font.send("nHeight"_m).ni(), 20);
  font.send("_nWidth"_m, 7);
  EXPECT_EQ(font.send("nWidth"_m).ni(), 7);
  font.send("_nHeight"_m, -30);
  // The field keeps the sign it was given, while the nHeight message answers the height without
  // it.
  EXPECT_EQ(font[F::nInpHeight].ni(), -30);
  EXPECT_EQ(font.send("nHeight"_m).ni(), 30);
  // A NIL height is answered as 0, and asking also leaves a number in the field, as the check of
  // the field's type shows.
  font[F::nInpHeight] = Item();
  EXPECT_EQ(font.send("nHeight"_m).ni(), 0);
  EXPECT_TRUE(font[F::nInpHeight].isNumeric());
  font[F::nInpHeight] = -20;
  font.send("End"_m);
}

TEST(FontDerived, ModifiersAnswerOtherFontsAndLeaveSelfAlone) {
  // Width 5 and weight 600 are not defaults, so a derived font that carried them over would be
  // noticed. The base has no style set, which lets each modifier show its own effect.
  Item base = TFont::New({.cFaceName = "Arial",
                          .nWidth = 5,
                          .nHeight = -18,
                          .lFromUser = false,
                          .lBold = false,
                          .nEscapement = 0,
                          .nOrientation = 0,
                          .nWeight = 600});
  struct Case {
    const char* message;
    std::vector<Item> args;
    int field;
    Item expected;
  };
  // Angles are in tenths of a degree. Escapement takes the remainder of a full turn and keeps the
  // sign: -4500 becomes -900. Rotate brings a negative angle into the positive turn: -900 becomes
  // 2700. Rotate without an argument gives 900, a quarter turn.
  const Case cases[] = {
      {"Bold", {}, F::nWeight, 700},
      {"Italic", {}, F::lItalic, true},
      {"Underline", {}, F::lUnderline, true},
      {"StrikeOut", {}, F::lStrikeOut, true},
      {"Escapement", {Item(-4500)}, F::nEscapement, -900},
      {"Rotate", {Item(-900)}, F::nEscapement, 2700},
      {"Rotate", {}, F::nEscapement, 900},
      {"Modify", {Item(-30)}, F::nInpHeight, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Item derived = sendByName(base, c.message, c.args);
    ASSERT_TRUE(derived.isObject());
    EXPECT_FALSE(derived.sameAs(base));
    EXPECT_TRUE(same(derived[c.field], c.expected)) << derived[c.field].valType();
    // Width and a weight other than bold's are not carried over.
    EXPECT_EQ(derived[F::nInpWidth].ni(), 0);
    // Bold sets the weight itself, to 700, so only the other modifiers are expected to answer a
    // font with weight 0.
    if (c.field != F::nWeight) {
      EXPECT_EQ(derived[F::nWeight].ni(), 0);
    }
    EXPECT_EQ(derived[F::cFaceName].str(), "Arial");
    // A derived font is an object of its own with its own count. It is ended here, and the base
    // keeps the single holder checked after the loop.
    derived.send("End"_m);
  }
  EXPECT_EQ(base[F::nWeight].ni(), 600);
  EXPECT_EQ(base[F::nInpWidth].ni(), 5);
  EXPECT_FALSE(base[F::lItalic].log());
  EXPECT_EQ(base[F::nCount].ni(), 1);
  base.send("End"_m);
}

TEST(FontEquality, FifteenAttributesAndTheClass) {
  Item a = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -11});
  Item b = TFontClass().instance();
  // Copies every field, the handle included, into an object that New never built. The copy is not
  // ended for that reason: the GDI font belongs to the first object alone.
  for (std::size_t i = 1; i <= TFontClass().dataCount(); ++i) b[i] = a[i];
  EXPECT_TRUE(isExactly(a, b).log());
  b[F::nQuality] = 2;
  EXPECT_FALSE(isExactly(a, b).log());
  b[F::nQuality] = a[F::nQuality];
  // The face name is compared with case here too, as in the cache. A value that is no font at all,
  // such as the array below, is unequal and raises no error.
  b[F::cFaceName] = "arial";
  EXPECT_FALSE(isExactly(a, b).log());
  EXPECT_FALSE(isExactly(a, Item::array({1})).log());
  a.send("End"_m);
}

TEST(FontSource, CommandFormAndConstructorForm) {
  Item plain = TFont::New({.cFaceName = "Arial",
                           .nWidth = 0,
                           .nHeight = -12,
                           .lFromUser = false,
                           .lBold = true,
                           .nEscapement = 0,
                           .nOrientation = 0,
                           .nWeight = 0,
                           .lItalic = true});
  // The command form writes the fields as they are stored, so the size is 0,-12 with its sign.
  // Bold appears as a word and not as WEIGHT 700. The two blanks before SIZE belong to the
  // expected text.
  EXPECT_EQ(plain.send("cGenPrg"_m).str(),
            "DEFINE FONT oFont NAME 'Arial'  SIZE 0,-12 BOLD ITALIC");
  Item wide = TFont::New({.cFaceName = "Courier New",
                          .nWidth = 6,
                          .nHeight = -14,
                          .lFromUser = false,
                          .lBold = false,
                          .nEscapement = 450,
                          .nOrientation = 0,
                          .nWeight = 300,
                          .lItalic = false,
                          .lUnderline = true,
                          .lStrikeOut = false,
                          .nCharSet = 0,
                          .nOutPrecision = 0,
                          .nClipPrecision = 0,
                          .nQuality = 0,
                          .nPitchFamily = 49});
  // The argument replaces the default variable name oFont. Pitch, weight and escapement differ
  // from 0 here, and each adds a clause of its own.
  EXPECT_EQ(wide.send("cGenPrg"_m, "oF").str(),
            "DEFINE FONT oF NAME 'Courier New'  SIZE 6,-14 UNDERLINE PITCHFAMILY 49 WEIGHT 300 "
            "ESCAPEMENT 450");
  Item full = TFont::New({.cFaceName = "Arial",
                          .nWidth = 0,
                          .nHeight = -20,
                          .lFromUser = false,
                          .lBold = true,
                          .nEscapement = 0,
                          .nOrientation = 0,
                          .nWeight = 0,
                          .lItalic = false,
                          .lUnderline = false,
                          .lStrikeOut = true,
                          .nCharSet = 1});
  // Strikeout and character set 1 are what this font has and the two before it lack, and its
  // source is a constructor call. This form writes the answers of nWidth and nHeight, 8.80 and 20,
  // instead of the stored 0 and -20, and bold shows up as weight 700.
  EXPECT_EQ(full.send("cGenPrg"_m).str(),
            "oFont := TFont():New( 'Arial', 8.80, 20, .f., .t., 0, 0, 700, .f., .f., .t., 1,0, "
            "0, 0,, 0 )");
  for (const Item& f : {plain, wide, full}) f.send("End"_m);
}

TEST(FontNatives, FontInfoReadsTheFontsMetrics) {
  for (long weight : {700L, 400L}) {
    SCOPED_TRACE(weight);
    Item font = TFont::New({.cFaceName = "Arial",
                            .nWidth = 0,
                            .nHeight = -22,
                            .lFromUser = false,
                            .lBold = false,
                            .nEscapement = 0,
                            .nOrientation = 0,
                            .nWeight = weight});
    Item info = call("GETFONTINFO"_f, font[F::hFont]);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, hfontOf(font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    ASSERT_EQ(info.len(), 4u);
    EXPECT_EQ(info[1].nl(), tm.tmHeight);
    // A negative height asks for the height of the characters alone. The cell height that the
    // native reports adds the internal leading, so it may be more than 22 but not less.
    EXPECT_GE(info[1].nl(), 22);
    EXPECT_EQ(info[2].nl(), tm.tmAveCharWidth);
    // The third element is a bold flag and not the weight: true for 700, false for 400.
    EXPECT_EQ(info[3].log(), weight == 700);
    EXPECT_EQ(tm.tmWeight, weight);
    EXPECT_EQ(info[4].str(), "Arial");
    font.send("End"_m);
  }
}

TEST(FontNatives, CreateFontTakesEveryFieldOfTheArray) {
  // The elements follow the fields of LOGFONT: height, width, escapement, orientation, weight, the
  // three style flags, character set, output and clip precision, quality, pitch and family, and
  // the face name last. Nearly all differ from 0, so a skipped field shows.
  Item lf =
      Item::array({-19, 7, 300, 300, 500, true, true, true, 0, 3, 2, 1, 34, "Times New Roman"});
  Item h = call("CREATEFONT"_f, lf);
  LOGFONTA got = logFontOf(graphics::handleOf<HFONT>(h));
  EXPECT_EQ(got.lfHeight, -19);
  EXPECT_EQ(got.lfWidth, 7);
  EXPECT_EQ(got.lfEscapement, 300);
  EXPECT_EQ(got.lfOrientation, 300);
  EXPECT_EQ(got.lfWeight, 500);
  EXPECT_TRUE(got.lfItalic && got.lfUnderline && got.lfStrikeOut);
  EXPECT_EQ(got.lfOutPrecision, 3);
  EXPECT_EQ(got.lfClipPrecision, 2);
  EXPECT_EQ(got.lfQuality, 1);
  EXPECT_EQ(got.lfPitchAndFamily, 34);
  EXPECT_STREQ(got.lfFaceName, "Times New Roman");
  EXPECT_TRUE(call("DELETEOBJECT"_f, h).log());
  EXPECT_FALSE(call("DELETEOBJECT"_f, h).log()) << "no longer a GDI object";
  EXPECT_FALSE(call("DELETEOBJECT"_f, 0).log());
}

// The font dialog answered by a watcher: OK takes what it shows, Cancel
// answers 14 NILs.
TEST(FontDialog, ChooseFontAnswersTheChosenFontOrNothing) {
  Item initial = Item::array({-21, 0, 0, 0, 700, true, false, false, 0, 0, 0, 0, 0, "Courier New"});
  {
    // The answerer has to exist before the native is called, because the dialog is modal and the
    // call does not return until somebody closes it. The count checked afterwards proves that a
    // dialog really appeared.
    cz::test::DialogAnswerer ok(IDOK);
    Item chosen = call("CHOOSEFONT"_f, initial);
    ASSERT_EQ(ok.count(), 1);
    ASSERT_EQ(chosen.len(), 14u);
    EXPECT_EQ(chosen[14].str(), "Courier New");
    EXPECT_EQ(chosen[5].ni(), 700);
    EXPECT_TRUE(chosen[6].log());
    EXPECT_TRUE(chosen[9].isNumeric());
  }
  {
    // Flags of the caller's own replace all: without CF_INITTOLOGFONTSTRUCT
    // the dialog does not start from the given font.
    cz::test::DialogAnswerer ok(IDOK);
    Item chosen = call("CHOOSEFONT"_f, initial, Item(), 0, 1);
    ASSERT_EQ(ok.count(), 1);
    EXPECT_NE(chosen[14].str(), "Courier New");
    EXPECT_FALSE(chosen[6].log());
  }
  {
    cz::test::DialogAnswerer cancel(IDCANCEL);
    Item colour = 255;
    Item chosen = call("CHOOSEFONT"_f, initial, ref(colour));
    ASSERT_EQ(cancel.count(), 1);
    ASSERT_EQ(chosen.len(), 14u);
    // Cancel still answers an array of full length, so a caller must look at an element and not at
    // the length to tell it from OK. The colour passed by reference keeps its 255.
    for (std::size_t i = 1; i <= 14; ++i) EXPECT_TRUE(chosen[i].isNil()) << i;
    EXPECT_EQ(colour.ni(), 255);
  }
}

TEST(FontDialog, ChooseAnswersANewFontAndEndsTheOldOne) {
  Item font = TFont::New({.cFaceName = "Courier New", .nWidth = 0, .nHeight = -21});
  HFONT old = hfontOf(font);
  {
    cz::test::DialogAnswerer cancel(IDCANCEL);
    // Cancel answers the very same object and leaves its GDI font alive, so the caller can assign
    // the result in either case.
    EXPECT_TRUE(font.send("Choose"_m).sameAs(font));
  }
  EXPECT_TRUE(isFont(old));
  Item chosen;
  {
    cz::test::DialogAnswerer ok(IDOK);
    Item colour = 0;
    // After OK the old font has been ended. It had one holder, so its GDI font is gone, and only
    // the chosen font needs an End from here on.
    chosen = font.send("Choose"_m, ref(colour));
    ASSERT_EQ(ok.count(), 1);
  }
  EXPECT_FALSE(chosen.sameAs(font));
  EXPECT_FALSE(isFont(old)) << "the font chosen from replaces it";
  EXPECT_EQ(chosen[F::cFaceName].str(), "Courier New");
  EXPECT_TRUE(isFont(hfontOf(chosen)));
  chosen.send("End"_m);

  // New with the dialog flag: the chosen font's fields.
  {
    cz::test::DialogAnswerer ok(IDOK);
    Item fromDialog = TFont::New({.lFromUser = true});
    ASSERT_EQ(ok.count(), 1);
    // Which face the dialog offers first depends on the machine, so the test asks only for some
    // name. lDestroy tells a font of its own from a stock font.
    EXPECT_FALSE(fromDialog[F::cFaceName].str().empty());
    EXPECT_NE(fromDialog[F::cFaceName].str(), "SYSTEM_FONT");
    EXPECT_TRUE(fromDialog[F::lDestroy].log());
    fromDialog.send("End"_m);
  }
}

// A function that makes a font for OUTER, so that the call chain the tracker
// records begins with OUTER's line.
int outerLine = 0;
CZ_FUNCTION(CZTEST_INNERFONT) {
  return TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -23});
}
CZ_FUNCTION(CZTEST_OUTERFONT) {
  // The line number recorded is that of the very next statement. The two lines must stay next to
  // each other, or the call chain expected by the tracker test no longer matches.
  outerLine = __LINE__ + 1;
  return call("CZTEST_INNERFONT"_f);
}

TEST(FontTracker, LiveFontsAreListedWithTheirCallChain) {
  std::remove("checkres.txt");
  Item font = call("CZTEST_OUTERFONT"_f);
  std::string handle = std::to_string(font[F::hFont].nl());
  call("CHECKRES"_f);
  std::string first = readFile("checkres.txt");
  // Levels 1 and 2 are CREATEFONT and TFont:New; the chain starts above them.
  std::size_t at = first.find("FONT," + handle + ",CZTEST_INNERFONT(");
  ASSERT_NE(at, std::string::npos) << first;
  // Cuts out the one record, up to its line end, so that the caller's name and line are looked for
  // at the end of this chain and not somewhere else in the log.
  std::string line = first.substr(at, first.find("\r\n", at) - at);
  std::string outer = ")->CZTEST_OUTERFONT(" + std::to_string(outerLine) + ")";
  ASSERT_GT(line.size(), outer.size());
  EXPECT_EQ(line.substr(line.size() - outer.size()), outer) << line;
  EXPECT_NE(first.find(std::string(100, '=')), std::string::npos);

  font.send("End"_m);
  call("CHECKRES"_f);
  // The second report is appended to the same file. Skipping the length of the first leaves the
  // new part, since the old one still lists the font. The comma after the handle in the search
  // keeps a longer number from matching.
  std::string second = readFile("checkres.txt").substr(first.size());
  EXPECT_EQ(second.find("FONT," + handle + ","), std::string::npos) << second;
  EXPECT_NE(second.find(std::string(100, '=')), std::string::npos);
  std::remove("checkres.txt");
}

TEST(FontTracker, FailedDeletionIsLoggedAndTheFontStaysCached) {
  std::remove("resources.txt");
  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -25});
  Item real = font[F::hFont];
  // End cannot delete this value, so the failure path runs: it writes to the log, keeps the field
  // as it is and leaves the font in the cache. The real handle was saved first so that it can be
  // freed later.
  font[F::hFont] = 0x7ff0;  // not a GDI object
  font.send("End"_m);
  std::string log = readFile("resources.txt");
  EXPECT_NE(log.find("DeleteObject( ::hFont ) failed from TFont:End()"), std::string::npos) << log;
  EXPECT_EQ(font[F::hFont].nl(), 0x7ff0);
  // Still in the cache: the same request answers it.
  Item again = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -25});
  EXPECT_TRUE(again.sameAs(font));
  font[F::hFont] = real;
  // With the real handle back and the count at 1, whatever the failed End and the second New made
  // of it, one End reaches 0 and deletes the font.
  font[F::nCount] = 1;
  font.send("End"_m);
  EXPECT_FALSE(isFont(graphics::handleOf<HFONT>(real)));
  std::remove("resources.txt");
}

}  // namespace
