// Text scripts and generated source: the exact header, event and FROM lines,
// wide numbers written whole, a black brush keeping its colour, and texts
// with every quote kind and CR LF read back by the rules of xBase literals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/menu.h"
#include "persist_support.h"
#include "probe_window.h"
#include "xbase_literals.h"

using cz::test::readXbaseText;
using probe::hwndOf;
using namespace persist_test;
using W = TWindowData;

namespace {

// No single xBase delimiter can hold this text: it has a double quote, a single quote, both
// brackets and a CR LF. A writer has to join several literals, so reading it back covers the
// joining as well as the quoting.
const std::string kAwkward = "He said \"it's [done]\"\r\nnext line";

// The text after `start` up to the end of its line.
std::string lineAfter(const std::string& text, const std::string& start) {
  // The first match counts, so `start` must be long enough to pick one line. When nothing matches,
  // the returned message lands in the failing comparison and names the line that was looked for.
  std::size_t at = text.find(start);
  if (at == std::string::npos) return "(no line " + start + ")";
  at += start.size();
  // On a last line without CR LF, find gives npos; the count is then larger than what is left, and
  // substr stops at the end of the text.
  return text.substr(at, text.find("\r\n", at) - at);
}

TEST(TextScripts, TheHeaderAndEventLinesAreExact) {
  Item form = TWindow::New({}, TMyFormClass());
  Item child = TWindow::New({.oWnd = form});
  // Events are given as method names. The script turns a name into a code block that calls the
  // method on ::oWnd, with the parameters of that event: three for OnClick, none for OnPaint.
  child[W::OnClick] = "MyClick";
  child[W::OnPaint] = "MyPaint";
  std::string text = child.send("SaveToText"_m).str();
  EXPECT_EQ(text.substr(0, 28), "OBJECT noname AS TWINDOW\r\n\r\n");
  EXPECT_NE(text.find("\r\n   ::OnClick = { | nRow, nCol, nKeyFlags | "
                      "::oWnd:MyClick( nRow, nCol, nKeyFlags ) }\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n   ::OnPaint = { | | ::oWnd:MyPaint( ) }\r\n"), std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\r\nENDOBJECT"));
  // The child got no name above, so the name in the header line is also stored in the window
  // itself by the save.
  EXPECT_EQ(child[W::cVarName].str(), "noname");

  // A menu at the top level, its event on its window, its items nested.
  Item menu = TMenu::New();
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "&Open", .lChecked = true}));
  form.send("SetMenu"_m, menu);
  menu[TMenuData::OnInit] = "MenuInit";
  std::string script = menu.send("SaveToText"_m).str();
  // The 25 characters are the 21 of the header line and two CR LF pairs; the empty line is part of
  // the format.
  EXPECT_EQ(script.substr(0, 25), "OBJECT oMenu AS TMENU\r\n\r\n") << script;
  EXPECT_NE(script.find("   ::OnInit = { | Self, oMenu | ::oWnd:MenuInit( Self, oMenu ) }\r\n"),
            std::string::npos)
      << script;
  // The array is sized before its elements are described, and each nesting level indents by three
  // more spaces, so the item's own members start at column six.
  EXPECT_NE(script.find("   ::aItems = Array( 1 )\r\n\r\n   OBJECT ::aItems[ 1 ] AS TMenuitem\r\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("      ::lChecked = .T.\r\n"), std::string::npos) << script;
  EXPECT_TRUE(script.ends_with("\r\nENDOBJECT"));
  // An item on its own goes by its variable name.
  Item item = menu.send("aItems"_m)[1];
  std::string itemScript = item.send("SaveToText"_m).str();
  EXPECT_EQ(itemScript.substr(0, itemScript.find("\r\n")),
            "OBJECT " + item[TMenuItemData::cVarName].str() + " AS TMENUITEM");

  // A font nested in a window ends with its own line.
  Item font = TFont::New({.cFaceName = "Arial", .nHeight = -20, .lItalic = true});
  // The argument 3 is the indentation in spaces. It shifts the header, the members and the closing
  // line alike.
  std::string fontText = font.send("SaveToText"_m, 3).str();
  EXPECT_EQ(fontText.substr(0, 30), "   OBJECT ::oFont AS TFont\r\n\r\n") << fontText;
  EXPECT_NE(fontText.find("      ::lItalic = .T.\r\n"), std::string::npos) << fontText;
  // Nested text ends with a CR LF after ENDOBJECT, while the window and menu scripts above stop
  // right after the word.
  EXPECT_TRUE(fontText.ends_with("\r\n   ENDOBJECT\r\n"));
  font.send("End"_m);
  DestroyWindow(hwndOf(form));
}

TEST(TextScripts, TextsWithEveryQuoteKindReadBackTheSame) {
  Item wnd = TWindow::New({.cTitle = kAwkward});
  // The inner array checks that the path grows by one subscript for each level: its only element
  // is written as ::Cargo[ 3 ][ 1 ].
  wnd[W::Cargo] = Item::array({1, kAwkward, Item::array({"'['"})});
  std::string text = wnd.send("SaveToText"_m).str();
  EXPECT_EQ(readXbaseText(lineAfter(text, "   ::cTitle = ")), kAwkward) << text;
  EXPECT_EQ(readXbaseText(lineAfter(text, "::Cargo[ 2 ] = ")), kAwkward) << text;
  EXPECT_EQ(readXbaseText(lineAfter(text, "::Cargo[ 3 ][ 1 ] = ")), "'['") << text;
  EXPECT_EQ(lineAfter(text, "::Cargo[ 1 ] = "), "1");

  std::string source = wnd.send("cGenPrg"_m).str();
  std::string title = lineAfter(source, "   DEFINE WINDOW oWnd TITLE ");
  // The title line goes on with a space and a semicolon. The two characters are checked first,
  // because the next line cuts them off before reading the literal.
  ASSERT_TRUE(title.ends_with(" ;"));
  EXPECT_EQ(readXbaseText(title.substr(0, title.size() - 2)), kAwkward) << source;

  // The same element rules hold when an array is written directly: the name passed in takes the
  // member's place in the path, and logical and nil elements get their own spelling.
  Item lines = call("ATOTEXT"_f, Item::array({kAwkward, true, Item()}), "aList", 0);
  EXPECT_EQ(readXbaseText(lineAfter(lines.str(), "::aList[ 1 ] = ")), kAwkward);
  EXPECT_EQ(lineAfter(lines.str(), "::aList[ 2 ] = "), ".T.");
  EXPECT_EQ(lineAfter(lines.str(), "::aList[ 3 ] = "), "nil");

  // The font's and brush's own source.
  Item brush = TBrush::New({.cStyle = "CROSS", .nRGBColor = 255, .cBmpFile = "no 'such' \"file\".bmp"});
  std::string brushSource = brush.send("cGenPRG"_m).str();
  EXPECT_EQ(readXbaseText(lineAfter(brushSource, " FILE ")), "no 'such' \"file\".bmp");
  brush.send("End"_m);
  Item font = TFont::New({.cFaceName = "Bob's \"Face\"", .nHeight = -12});
  std::string fontSource = font.send("cGenPrg"_m).str();
  std::string face = lineAfter(fontSource, " NAME ");
  // The size follows the face on the same line, so the literal ends where two spaces and SIZE
  // begin. The face itself must not contain that text.
  EXPECT_EQ(readXbaseText(face.substr(0, face.find("  SIZE"))), "Bob's \"Face\"") << fontSource;
  font.send("End"_m);
  DestroyWindow(hwndOf(wnd));
}

TEST(SourceGeneration, TheProgramRebuildsTheWindowWithItsCoordinates) {
  Item wnd = TWindow::New({.nTop = 2, .nLeft = 2, .nBottom = 20, .nRight = 70, .cTitle = "Demo"});
  std::string source = wnd.send("cGenPrg"_m, "demo.prg").str();
  // The first 36 characters are the 21 of the include line, two CR LF pairs and the 11 of the
  // declaration.
  EXPECT_EQ(source.substr(0, 36), "#include \"Corvane.ch\"\r\n\r\nstatic oWnd");
  // Each coordinate is padded on the left to three characters, so 2 becomes two spaces and a 2.
  EXPECT_NE(source.find("   DEFINE WINDOW oWnd TITLE \"Demo\" ;\r\n      FROM   2,   2 TO  20,  70"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find("\r\n   ACTIVATE WINDOW oWnd\r\n\r\nreturn nil\r\n"), std::string::npos);
  // With a file name the method both returns the source and writes it, and the two must be equal
  // byte for byte.
  EXPECT_EQ(call("MEMOREAD"_f, "demo.prg").str(), source);
  std::remove("demo.prg");
  DestroyWindow(hwndOf(wnd));

  // Coordinates too wide for three characters are written whole.
  Item distant = TWindow::New(
      {.nTop = -2000, .nLeft = -9000, .nBottom = -1601, .nRight = -8001, .lPixel = true});
  std::string distantSource = distant.send("cGenPrg"_m).str();
  // The pixel values come out in text cells: -2000 / 16 is -125 and -9000 / 8 is -1125, while
  // -1601 and -8001 give -100 and -1000. Cutting them to three characters would change the
  // numbers.
  EXPECT_EQ(lineAfter(distantSource, "      FROM "), "-125, -1125 TO -100, -1000 ;") << distantSource;
  DestroyWindow(hwndOf(distant));
}

TEST(SourceGeneration, ABlackBrushKeepsItsColour) {
  // Black is the colour value 0, which a plain test for zero would take for no colour at all.
  Item black = TBrush::New({.nRGBColor = 0});
  std::string source = black.send("cGenPRG"_m).str();
  EXPECT_EQ(source, "DEFINE BRUSH oBrush COLOR CLR_BLACK");
  Item wnd = TWindow::New({.nClrBack = 0});
  // The same value as a window's background must still produce a brush line in the window's
  // source.
  EXPECT_NE(wnd.send("cGenPrg"_m).str().find("DEFINE BRUSH oBrush COLOR "), std::string::npos);
  black.send("End"_m);
  DestroyWindow(hwndOf(wnd));
}

}  // namespace
