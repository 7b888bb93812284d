// TButtonBmp through real windows and pixels: the bitmap placed by keyword in
// any case, shifted while pushed, grey when disabled, alpha-blended, and a
// bitmap that cannot be read keeping the one shown.  The generated source of
// buttons and says read back by a literal reader: the caption, position and
// size New was given, also after a move.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "control_images.h"
#include "control_support.h"
#include "corvane/button_bmp.h"
#include "corvane/say.h"
#include "corvane/text.h"
#include "gui_test.h"
#include "item_binding.h"
#include "test_files.h"
#include "xbase_literals.h"

using namespace ctltest;
using cz::test::Pixels;
using cz::test::Scratch;
using BB = TButtonBmpData;

namespace {

// Pixels are read as 0xRRGGBB, with blue in the low byte. That is the reverse of COLORREF, which
// has red there.
constexpr std::uint32_t kBlue = 0x0000FF;

// The painted client area of a button.
Pixels shotOf(const Item& button) {
  // The whole area is invalidated with erasing, so nothing painted in an earlier state is left in
  // the picture.
  InvalidateRect(hwndOf(button), nullptr, TRUE);
  UpdateWindow(hwndOf(button));
  settle(50);
  return cz::test::captureClient(hwndOf(button));
}

// The top left pixel of the first exact match of colour, {-1, -1} when none.
POINT firstOf(const Pixels& p, std::uint32_t colour) {
  // Scans row by row from the top, which for a solid square yields its top left corner. Only an
  // exact match counts, so a greyed or blended square is not found.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == colour) return {x, y};
  return {-1, -1};
}

// An 8 x 8 blue square in a white frame one pixel wide (white at (0,0) is the
// transparent colour of masked drawing).
std::string blueSquare(const Scratch& dir) {
  std::string path = dir.path("blue.bmp");
  // Blue fills 1 to 8 in both directions. The first blue pixel therefore lies one to the right of
  // and one below the bitmap's own corner, hence the last + 1 in the expected positions.
  writeBmp(path, 10, 10, 24, [](int x, int y) -> std::uint32_t {
    return x == 0 || y == 0 || x == 9 || y == 9 ? 0xFFFFFF : 0x0000FF;
  });
  return path;
}

TEST(ButtonBmpPaint, TheKeywordPlacesTheBitmapInAnyCase) {
  Scratch dir("bmp_keywords");
  std::string bmp = blueSquare(dir);
  Item parent = newParent();
  const int width = 80, height = 40;  // the window is one pixel wider and taller
  struct Case {
    const char* keyword;
    // Where the first blue pixel must be. The window is 81 x 41, so a centred bitmap gives x = 40
    // - 5 + 1 = 36 and y = 20 - 5 + 1 = 16, and "textleft" gives x = 81 - 6 - 10 + 1 = 66.
    int x, y;
  } cases[] = {
      {"", (width + 1) / 2 - 5 + 1, (height + 1) / 2 - 5 + 1},
      {"textleft", width + 1 - 6 - 10 + 1, (height + 1) / 2 - 5 + 1},
      {"TEXTLEFT", width + 1 - 6 - 10 + 1, (height + 1) / 2 - 5 + 1},
      {"TextRight", 7 + 1, (height + 1) / 2 - 5 + 1},
      {"texttop", (width + 1) / 2 - 5 + 1, height + 1 - 6 - 10 + 1},
      {"TEXTBOTTOM", (width + 1) / 2 - 5 + 1, 7 + 1},
  };
  for (const Case& c : cases) {
    Item button = TButtonBmp::New({.nRow = 10,
                                   .nCol = 10,
                                   .cCaption = "",
                                   .oWnd = parent,
                                   .nWidth = width,
                                   .nHeight = height,
                                   .lPixel = true},
                                  bmp, c.keyword);
    ASSERT_NE(button[BB::hBitmap].ni(), 0);
    EXPECT_EQ(button[BB::cPosText].str(), cz::upperCase(c.keyword));
    POINT at = firstOf(shotOf(button), kBlue);
    EXPECT_EQ(at.x, c.x) << c.keyword;
    EXPECT_EQ(at.y, c.y) << c.keyword;
    if (std::string(c.keyword) == "textleft") {
      // Steps over the 8 blue pixels and the white one after them: 81 - (66 + 8 + 1) = 6.
      EXPECT_EQ(width + 1 - (at.x + 8 + 1), 6) << "6 pixels from the right edge";
    }
    // Each case puts its button in the same place, so the old one has to go before the next is
    // captured.
    button.send("End"_m);
  }
}

TEST(ButtonBmpPaint, PushedShiftsDisabledIsGreyAndAlphaBlends) {
  Scratch dir("bmp_states");
  std::string bmp = blueSquare(dir);
  Item parent = newParent();
  Item button = TButtonBmp::New({.nRow = 10, .nCol = 10, .oWnd = parent, .lPixel = true}, bmp);
  RECT r = rectInParent(hwndOf(button));
  EXPECT_EQ(r.right - r.left, 10 + 9 + 1) << "sized by its bitmap";
  POINT normal = firstOf(shotOf(button), kBlue);
  // The later checks measure from this point, so the test cannot go on when the square was not
  // found.
  ASSERT_GE(normal.x, 0);

  // BM_SETSTATE only changes the pushed look; no click takes place and no action runs.
  SendMessageA(hwndOf(button), BM_SETSTATE, TRUE, 0);
  POINT pushed = firstOf(shotOf(button), kBlue);
  EXPECT_EQ(pushed.x, normal.x + 1);
  EXPECT_EQ(pushed.y, normal.y + 1);
  // Released again so that the disabled picture is taken unshifted, at the position stored in
  // normal.
  SendMessageA(hwndOf(button), BM_SETSTATE, FALSE, 0);

  button.send("Disable"_m);
  Pixels grey = shotOf(button);
  EXPECT_EQ(firstOf(grey, kBlue).x, -1);
  // 4 pixels inside the 8 x 8 square, clear of its edges. Equal red, green and blue parts make the
  // pixel grey, whatever its brightness.
  std::uint32_t g = grey.at(normal.x + 4, normal.y + 4);
  EXPECT_EQ(g & 0xFF, (g >> 8) & 0xFF);
  EXPECT_EQ(g & 0xFF, (g >> 16) & 0xFF);
  button.send("Enable"_m);
  EXPECT_EQ(firstOf(shotOf(button), kBlue).x, normal.x);

  // Half-transparent red over the face: blended with the alpha switch on.
  writeBmp(dir.path("alpha.bmp"), 10, 10, 32, [](int, int) { return 0x80800000u; });
  Item alpha = TButtonBmp::New({.nRow = 40, .nCol = 10, .oWnd = parent, .lPixel = true},
                               dir.path("alpha.bmp"));
  ASSERT_TRUE(alpha[BB::lHasAlpha].log());
  alpha.send("_nAlphaLevel"_m, 255);
  // The switch is shared by all buttons. Its former value is put back right after the capture,
  // ahead of the expectations, so other tests find it as it was.
  bool was = call("SETALPHA"_f, true).log();
  Pixels blended = shotOf(alpha);
  call("SETALPHA"_f, was);
  // GetSysColor returns a COLORREF, so its parts are taken with the macros, while the captured
  // pixel has red in bits 16 to 23.
  std::uint32_t face = GetSysColor(COLOR_BTNFACE), p = blended.at(10, 10);
  std::uint32_t faceRed = GetRValue(face), red = (p >> 16) & 0xFF;
  // For a face red of 240 the bound is 240 / 2 + 20 = 140, more than half of the face alone could
  // give.
  EXPECT_GT(red, faceRed / 2 + 20) << "the bitmap's red is there";
  EXPECT_LT(red, 255u) << "and the face through it";
  EXPECT_LT(p & 0xFF, GetBValue(face)) << "the face's blue is halved";
}

TEST(ButtonBmpBitmap, ABitmapThatCannotBeReadKeepsTheOneShown) {
  Scratch dir("bmp_bad");
  std::string bmp = blueSquare(dir);
  std::string good = cz::test::readFile(bmp);
  // The pixels alone need 10 rows of 32 bytes, 320 in all, so a file of 40 bytes cannot hold the
  // picture. The temporary stream closes at the end of the statement, before the file is loaded.
  std::ofstream(dir.path("cut.bmp"), std::ios::binary) << good.substr(0, 40);
  std::ofstream(dir.path("empty.bmp"), std::ios::binary) << "";
  Item parent = newParent();
  Item none = TButtonBmp::New(
      {.nRow = 50, .nCol = 10, .cCaption = "Face", .oWnd = parent, .lPixel = true}, "NOSUCHBITMAP");
  EXPECT_EQ(none[BB::hBitmap].ni(), 0);
  EXPECT_EQ(firstOf(shotOf(none), kBlue).x, -1) << "only the system face";
  EXPECT_EQ(rectInParent(hwndOf(none)).right - rectInParent(hwndOf(none)).left, 31)
      << "TButton's size for its caption";

  Item button = TButtonBmp::New({.nRow = 10, .nCol = 10, .oWnd = parent, .lPixel = true}, bmp);
  Item shown = button[BB::hBitmap];
  for (const char* name : {"missing.bmp", "cut.bmp", "empty.bmp", "NOSUCHBITMAP", ""}) {
    // Names with a dot are files in the scratch directory; the others are passed as they are.
    std::string arg = std::string(name).find('.') != std::string::npos ? dir.path(name) : name;
    button.send("LoadBitmap"_m, arg);
    EXPECT_EQ(button[BB::hBitmap].i64(), shown.i64()) << name;
  }
  // After five failed loads the name must still belong to the bitmap on show, not to the last one
  // tried.
  EXPECT_EQ(button[BB::cBitmap].str(), bmp);
  // An unchanged handle value does not prove that the bitmap still exists, so the button is
  // painted once more.
  EXPECT_GE(firstOf(shotOf(button), kBlue).x, 0);
}

// One generated line read back: "@ top, left KIND caption SIZE w, h PIXEL".
struct Placed {
  long top, left, width, height;
  std::string caption;
};

// Returns zeroes after reporting a line it cannot read, since a fatal gtest assertion is not
// possible in a function that returns a value.
Placed readPlaced(const std::string& source, const std::string& kind) {
  Placed p{};
  std::size_t at = source.find("@ ");
  std::size_t kindAt = source.find(" " + kind + " ");
  // Searched from the end, so a caption containing the word SIZE would not be taken for the
  // clause.
  std::size_t sizeAt = source.rfind(" SIZE ");
  if (at == std::string::npos || kindAt == std::string::npos || sizeAt == std::string::npos) {
    ADD_FAILURE() << "not a placed control: " << source;
    return p;
  }
  std::sscanf(source.c_str() + at, "@ %ld, %ld", &p.top, &p.left);
  std::sscanf(source.c_str() + sizeAt, " SIZE %ld, %ld", &p.width, &p.height);
  // Skips the kind and the blank on each side of it: for BUTTON that is 6 + 2 = 8 characters,
  // which lands on the caption's first character.
  std::size_t from = kindAt + kind.size() + 2;
  p.caption = cz::test::readXbaseText(source.substr(from, sizeAt - from));
  return p;
}

TEST(GeneratedSource, ButtonsAndSaysWriteTheirCaptionPlaceAndSize) {
  Item parent = newParent(20, 20, 700, 1400);
  // The fifth caption contains both kinds of quotes and brackets, so no single delimiter can
  // enclose it, and the last one has a line break inside.
  const char* captions[] = {"OK", "say \"hi\"", "it's", "[x]", "a \"b\" 'c' [d]", "one\r\ntwo"};
  // Covers zero, the step from three digits to four, and a negative place.
  const long places[] = {0, 999, 1000, -120};
  for (const char* caption : captions) {
    for (long place : places) {
      Item button = TButton::New({.nRow = place,
                                  .nCol = place,
                                  .cCaption = caption,
                                  .oWnd = parent,
                                  .nWidth = 70,
                                  .nHeight = 20,
                                  .lPixel = true});
      std::string src = button.send("cGenPRG"_m).str();
      EXPECT_EQ(src.rfind("\r\n", 0), 0u);
      EXPECT_NE(src.find("ACTION MsgInfo( \"Not defined yet!\" )"), std::string::npos);
      // Only the part before the first continuation mark is read, which leaves the ACTION clause
      // out.
      Placed b = readPlaced(src.substr(0, src.find(" ;\r\n")), "BUTTON");
      EXPECT_EQ(b.caption, caption);
      EXPECT_EQ(b.top, place);
      EXPECT_EQ(b.left, place);
      EXPECT_EQ(b.width, 70) << "the width New was given";
      EXPECT_EQ(b.height, 20);
      button.send("End"_m);

      Item say = TSay::New({.nRow = place,
                            .nCol = place,
                            .bText = Item(block(with(Item(caption)), [](Item& c) { return c; })),
                            .oWnd = parent,
                            .lPixel = true,
                            .nWidth = 70,
                            .nHeight = 20});
      std::string said = say.send("cGenPrg"_m).str();
      // The last two characters are cut off before the line is read.
      Placed s = readPlaced(said.substr(0, said.size() - 2), "SAY");
      EXPECT_EQ(s.caption, caption);
      EXPECT_EQ(s.top, place);
      EXPECT_EQ(s.width, 70);
      EXPECT_EQ(s.height, 20);
      say.send("End"_m);
    }
  }
  // After a move the size and place are read from the window.
  Item button = TButton::New({.nRow = 10,
                              .nCol = 10,
                              .cCaption = "Go",
                              .oWnd = parent,
                              .nWidth = 50,
                              .nHeight = 20,
                              .lPixel = true});
  // MoveWindow takes x before y, so 30 is the left and 40 the top. The written size is one less
  // than the window's, 91 x 26 becoming 90 x 25, which matches New making the window one pixel
  // larger than asked.
  MoveWindow(hwndOf(button), 30, 40, 91, 26, TRUE);
  Placed moved = readPlaced(button.send("cGenPRG"_m).str(), "BUTTON");
  EXPECT_EQ(moved.top, 40);
  EXPECT_EQ(moved.left, 30);
  EXPECT_EQ(moved.width, 90);
  EXPECT_EQ(moved.height, 25);
}

}  // namespace
