// Print jobs on the real PostScript test printer: a page of text in two
// fonts, a box, a line, a filled rectangle and a bitmap at centimetre and
// millimetre positions (its pixels checked after Ghostscript by
// check_printed.py), the same page recorded to a page file and played back,
// several pages, the document title, copies and orientation, a named
// printer through the PRINT commands, and jobs ended twice.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/printer.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "printing_support.h"
#include "test_files.h"

using namespace cz;
using namespace cz::test;

namespace {

using P = TPrinterData;

// A 2 x 2 24-bit BMP file: red and green on top, blue and yellow below.
void writeFourColourBmp(const std::string& path) {
  // Rows are stored bottom first because the height below is positive, and each is padded to a
  // multiple of four bytes: 2 pixels x 3 bytes = 6, so two zero bytes bring it to 8.
  const std::uint8_t rows[2][8] = {{255, 0, 0, 0, 255, 255, 0, 0},  // bottom: blue, yellow (BGR)
                                   {0, 0, 255, 0, 255, 0, 0, 0}};   // top: red, green
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = 2;
  info.biHeight = 2;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  // The pixels follow the two headers directly, so the offset is 14 + 40 = 54 bytes and the file
  // size 54 + 16 = 70. Both must be worked out again if a colour table or more rows come in.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + sizeof rows;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows), sizeof rows);
}

// Asks the printer object itself, so the width is in the device units of that printer and matches
// the pixel positions used in the expectations.
int textWidth(const Item& printer, const char* text, const Item& font) {
  return int(printer.send("GetTextWidth"_m, text, font).num());
}

// The height of the font's character cell on the printer, descenders included.
int cellHeight(const Item& printer, const Item& font) {
  // The font is selected only for the measurement and the old one put back, so the printer's
  // context is left as it was and the caller can end the font later. If the metrics can't be read,
  // the zeroed struct gives a height of 0.
  HDC hDC = dcOf(printer[P::hDC]);
  HGDIOBJ old = SelectObject(hDC, reinterpret_cast<HGDIOBJ>(font[TFontData::hFont].nl()));
  TEXTMETRICA metrics{};
  GetTextMetricsA(hDC, &metrics);
  SelectObject(hDC, old);
  return metrics.tmHeight;
}

// Text ink inside the cell at (x, y) of w x h on the page, none around it.
void expectTextCell(Expectations& e, int x, int y, int w, int h) {
  // The strips around the cell are about 40 pixels deep and start 2 pixels off it, which leaves
  // room for soft edges. For a cell at (100, 200) of 50 x 30, ink is looked for in 100..150 by
  // 200..230, and the strip above is 60..190 by 160..198. The upper and lower strips take in the
  // corners, so the side strips need just the cell's height.
  e.line("ink", x, y, x + w, y + h);
  e.line("clear", x - 40, y - 40, x + w + 40, y - 2);
  e.line("clear", x - 40, y + h + 2, x + w + 40, y + h + 40);
  e.line("clear", x - 40, y, x - 2, y + h);
  e.line("clear", x + w + 2, y, x + w + 40, y + h);
}

// The test page on any printer object; its expectations when e is given.
void drawTestPage(const Item& printer, const std::string& bitmap, Expectations* e) {
  // Both fonts are made for this printer through oDevice, so their size follows its resolution and
  // they can be measured on its context below.
  Item arial = TFont::New({.cFaceName = "Arial", .nHeight = -14, .oDevice = printer});
  Item times = TFont::New(
      {.cFaceName = "Times New Roman", .nHeight = -20, .lBold = true, .oDevice = printer});
  // CmSay takes the row before the column. Row 3.5, column 2 of the next line is x = 20 mm, y = 35
  // mm in the expectations, which are given in millimetres with x first.
  printer.send("CmSay"_m, 2, 2, "Corvane", arial);
  printer.send("CmSay"_m, 3.5, 2, "Report", times);
  // The array is top, left, bottom, right in centimetres, and the result is read from index 1. So
  // 5, 2, 9, 10 gives upright sides at 20 and 100 mm and level sides at 50 and 90 mm.
  Item box = printer.send("CmRect2Pix"_m, Item::array({5, 2, 9, 10}));
  printer.send("Box"_m, box[1], box[2], box[3], box[4]);
  // Mmtr2Pix overwrites the variables it is given by reference, turning millimetres into pixels.
  // The line's two ends therefore need a row variable each: converting one row twice would scale
  // pixels as if they were millimetres.
  Item row = 100, left = 20, row2 = 100, right = 100;
  printer.send("Mmtr2Pix"_m, ref(row), ref(left));
  printer.send("Mmtr2Pix"_m, ref(row2), ref(right));
  printer.send("Line"_m, row, left, row2, right);
  Item blue = TBrush::New({.nRGBColor = int(RGB(0, 0, 255))});
  printer.send("FillRect"_m, printer.send("CmRect2Pix"_m, Item::array({11, 2, 13, 6})), blue);
  Item bmpRow = 110, bmpCol = 70;
  printer.send("Mmtr2Pix"_m, ref(bmpRow), ref(bmpCol));
  // The position is converted but the size is plain pixels: 200 x 200 for a 2 x 2 bitmap makes
  // each source pixel a square of 100 x 100. The probes at 50 and 150 below hit the middles of
  // those squares.
  printer.send("SayBitmap"_m, bmpRow, bmpCol, bitmap, 200, 200);
  // A width without a font: the printer's own font, the text right-aligned
  // in the box, and a long text clipped to a 3 cm box.
  printer.send("CmSay"_m, 15, 2, "Right", Item(), 6, Item(), Item(), 1);
  // Three centimetres from column 2 end at 50 mm, so the expectations want ink from 20 to 50 mm
  // and nothing from 4 pixels past that edge.
  printer.send("CmSay"_m, 17, 2, "Clipped text that runs far past its box", Item(), 3);
  // The expectations are worked out while the fonts and the context still exist, since the text
  // cells are measured with them. A recorded page passes null and gets none of its own.
  if (e) {
    PageGeometry geo(dcOf(printer[P::hDC]));
    expectTextCell(*e, geo.pageX(20), geo.pageY(20), textWidth(printer, "Corvane", arial),
                   cellHeight(printer, arial));
    expectTextCell(*e, geo.pageX(20), geo.pageY(35), textWidth(printer, "Report", times),
                   cellHeight(printer, times));
    // A vline gives x and then its y range, an hline gives y and then its x range. The ranges stop
    // 10 pixels short of the corners, so a slightly different corner join doesn't matter.
    e->line("vline", geo.pageX(20), geo.pageY(50) + 10, geo.pageY(90) - 10);
    e->line("vline", geo.pageX(100), geo.pageY(50) + 10, geo.pageY(90) - 10);
    e->line("hline", geo.pageY(50), geo.pageX(20) + 10, geo.pageX(100) - 10);
    e->line("hline", geo.pageY(90), geo.pageX(20) + 10, geo.pageX(100) - 10);
    e->line("clear", geo.pageX(20) + 10, geo.pageY(50) + 10, geo.pageX(100) - 10,
            geo.pageY(90) - 10);
    e->line("hline", geo.pageY(100), geo.pageX(20) + 10, geo.pageX(100) - 10);
    // The filled rectangle spans 20..60 mm across and 110..130 mm down. It is probed in the
    // middle, 1 mm inside two opposite corners, and 1 mm past its right edge, where the paper must
    // be white.
    e->line("colour", geo.pageX(40), geo.pageY(120), "0000ff");
    e->line("colour", geo.pageX(21), geo.pageY(111), "0000ff");
    e->line("colour", geo.pageX(59), geo.pageY(129), "0000ff");
    e->line("colour", geo.pageX(61), geo.pageY(120), "ffffff");
    int bx = geo.pageX(70), by = geo.pageY(110);
    e->line("colour", bx + 50, by + 50, "ff0000");
    e->line("colour", bx + 150, by + 50, "00ff00");
    e->line("colour", bx + 50, by + 150, "0000ff");
    e->line("colour", bx + 150, by + 150, "ffff00");
    Item font = printer[P::oFont];
    int h = cellHeight(printer, font), right = geo.pageX(80), w = textWidth(printer, "Right", font);
    // The box runs from 20 mm for 6 cm, so its right edge is at 80 mm and the text must end there.
    // With that edge at pixel 1900 and a width of 400, ink is wanted in 1500..1900 and clear paper
    // up to 1496.
    e->line("ink", right - w, geo.pageY(150), right, geo.pageY(150) + h);
    e->line("clear", geo.pageX(20), geo.pageY(150), right - w - 4, geo.pageY(150) + h);
    e->line("ink", geo.pageX(20), geo.pageY(170), geo.pageX(50), geo.pageY(170) + h);
    e->line("clear", geo.pageX(50) + 4, geo.pageY(170) - 20, geo.pageX(50) + 600,
            geo.pageY(170) + h + 20);
  }
  // The fonts and the brush belong to this function and are ended last, after the measurements
  // above have used them.
  arial.send("End"_m);
  times.send("End"_m);
  blue.send("End"_m);
}

class PrintJob : public ::testing::Test {
 protected:
  // Must stay declared before bitmap_, whose initializer asks it for a path: members are
  // initialized in the order of their declaration.
  Scratch scratch_{"print_job"};
  std::string bitmap_ = scratch_.path("four.bmp");
  void SetUp() override { writeFourColourBmp(bitmap_); }
};

TEST_F(PrintJob, DirectPageReachesThePostScriptPrinter) {
  forgetJob("corvane-direct-page");
  Item printer = TPrinter::New({.cDocument = "corvane-direct-page"});
  ASSERT_NE(printer[P::hDC].num(), 0);
  // Just the first 26 characters are compared, up to and including the space after "|sh "; what
  // follows them is left open.
  EXPECT_EQ(printer[P::cModel].str().substr(0, 26), "Corvane PS,wineps.drv,|sh ");
  PageGeometry geo(dcOf(printer[P::hDC]));
  Expectations e("corvane-direct-page", geo.dpi);
  e.line("pages", 1);
  printer.send("StartPage"_m);
  drawTestPage(printer, bitmap_, &e);
  printer.send("EndPage"_m);
  printer.send("End"_m);
  EXPECT_EQ(printer[P::hDC].num(), 0);
  // The job is read after End, when the document has been closed. The line break in the title
  // check makes sure the title ends there and isn't merely the start of a longer one.
  std::string ps = printedJob("corvane-direct-page");
  EXPECT_NE(ps.find("%%Title: corvane-direct-page\n"), std::string::npos);
  EXPECT_NE(ps.find("%%Pages: 1"), std::string::npos);
}

TEST_F(PrintJob, RecordedPagePlaysBackAsTheDirectPageAndItsFileGoesWithTheJob) {
  forgetJob("corvane-emf-played");
  Item recorder = TPrinter::New({.cDocument = "corvane-recorded", .lMeta = true});
  ASSERT_NE(recorder[P::hDC].num(), 0);
  recorder.send("StartPage"_m);
  // While a page is being recorded, drawing goes to hDCOut, which is then a different context from
  // the printer's own hDC.
  EXPECT_NE(recorder[P::hDCOut].num(), recorder[P::hDC].num());
  drawTestPage(recorder, bitmap_, nullptr);
  recorder.send("EndPage"_m);
  ASSERT_EQ(recorder[P::aMeta].len(), 1u);
  std::string page = recorder[P::aMeta][1].str();
  EXPECT_EQ(page.rfind(".emf"), page.size() - 4);
  ASSERT_TRUE(std::filesystem::exists(page)) << page;

  // The page file played on the printer, as the preview prints it.
  Item player = TPrinter::New({.cDocument = "corvane-emf-played"});
  Expectations e("corvane-emf-played", PageGeometry(dcOf(player[P::hDC])).dpi);
  // The "same" line names the job printed by DirectPageReachesThePostScriptPrinter. Both tests
  // draw through drawTestPage, so a change to that job's name has to be made in both places.
  e.line("pages", 1).line("same", "corvane-direct-page", "0.002");
  player.send("StartPage"_m);
  Item emf = call("GETENHMETAFILE"_f, page);
  EXPECT_TRUE(call("PLAYENHMETAFILE"_f, player[P::hDCOut], emf, 0, true).log());
  // This releases the handle and not the file on disk, which has to last until the recorder is
  // ended below.
  call("DELETEENHMETAFILE"_f, emf);
  player.send("EndPage"_m);
  player.send("End"_m);
  EXPECT_NE(printedJob("corvane-emf-played"), "");

  // The recorder is kept open until its page has been played, because End deletes the page file
  // and empties aMeta.
  recorder.send("End"_m);
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_EQ(recorder[P::aMeta].len(), 0u);
}

TEST_F(PrintJob, EveryStartedPageIsAPageOfTheJob) {
  forgetJob("corvane-three-pages");
  Item printer = TPrinter::New({.cDocument = "corvane-three-pages"});
  PageGeometry geo(dcOf(printer[P::hDC]));
  Expectations e("corvane-three-pages", geo.dpi);
  e.line("pages", 3);
  Item font = TFont::New({.cFaceName = "Arial", .nHeight = -20, .oDevice = printer});
  int h = cellHeight(printer, font);
  for (int n = 1; n <= 3; ++n) {
    printer.send("StartPage"_m);
    // The page number's text n centimetres down.
    printer.send("CmSay"_m, n, 2, "Page", font);
    printer.send("EndPage"_m);
    // The page line comes before the lines for its text cell and says which page they are about.
    // Row n in centimetres is 10 * n millimetres, so page 3 has its text at 30 mm.
    e.line("page", n);
    expectTextCell(e, geo.pageX(20), geo.pageY(10 * n), textWidth(printer, "Page", font), h);
  }
  EXPECT_EQ(printer[P::nPage].num(), 3);
  printer.send("End"_m);
  font.send("End"_m);
  std::string ps = printedJob("corvane-three-pages");
  EXPECT_EQ(numberAfter(ps, "%%Pages: "), 3) << "the page count at the end";
  EXPECT_NE(ps.find("%%Page: 3 3"), std::string::npos);
}

// Goes through the document functions on a bare printer context, without a TPrinter. STARTDOC gets
// 40 characters, and the title expected is the first 31, "corvane-title-0123456789-abcdef". The
// line break in the search proves that no 32nd character follows.
TEST_F(PrintJob, LongDocumentNameGivesItsFirst31CharactersAsTheTitle) {
  const std::string name = "corvane-title-0123456789-abcdefghijklmnopqrstu";  // 46
  const std::string title = name.substr(0, 31);
  forgetJob(title);
  Item hDC = call("GETPRINTDEFAULT"_f);
  ASSERT_NE(hDC.num(), 0);
  EXPECT_GT(call("STARTDOC"_f, hDC, name.substr(0, 40)).num(), 0);
  call("STARTPAGE"_f, hDC);
  call("ENDPAGE"_f, hDC);
  EXPECT_GT(call("ENDDOC"_f, hDC).num(), 0);
  call("DELETEDC"_f, hDC);
  std::string ps = printedJob(title);
  EXPECT_NE(ps.find("%%Title: " + title + "\n"), std::string::npos) << ps.substr(0, 300);
}

TEST_F(PrintJob, CopiesAndLandscapeReachTheDriverAndEndPutsPortraitBack) {
  forgetJob("corvane-landscape-copies");
  Item printer = TPrinter::New({.cDocument = "corvane-landscape-copies"});
  EXPECT_EQ(printer[P::nOrient].num(), 1);
  // Orientation and copies are set before StartPage, and the geometry and font are taken after
  // them, so the measurements are those of the turned page.
  printer.send("SetLandscape"_m);
  printer.send("SetCopies"_m, 2);
  EXPECT_TRUE(printer[P::lModified].log());
  EXPECT_GT(printer.send("nHorzRes"_m).num(), printer.send("nVertRes"_m).num());
  // The sheet stays portrait with the page turned on it: the text runs up
  // from the bottom left, the page's x going up the sheet and its y across.
  PageGeometry geo(dcOf(printer[P::hDC]));
  Item font = printer.send("SetFont"_m);
  int w = textWidth(printer, "Landscape", font), h = cellHeight(printer, font);
  // In landscape the physical width is the long side, which is the height of the portrait sheet.
  int sheetHeight = GetDeviceCaps(dcOf(printer[P::hDC]), PHYSICALWIDTH);
  Expectations e("corvane-landscape-copies", geo.dpi);
  e.line("pages", 1).line("page", 1);
  // Width and height change places, and y counts back from the sheet's bottom. With a sheet height
  // of 7000, pageX(20) = 500 and w = 600, the cell covers y from 7000 - 500 - 600 = 5900 to 6500.
  expectTextCell(e, geo.pageY(20), sheetHeight - geo.pageX(20) - w, h, w);
  printer.send("StartPage"_m);
  printer.send("CmSay"_m, 2, 2, "Landscape");
  printer.send("EndPage"_m);
  printer.send("End"_m);
  // End is expected to bring back orientation 1, the value seen at the start. The copies are put
  // back to 1 by hand so that later tests don't print two.
  EXPECT_EQ(call("PRNGETORIENTATION"_f).num(), 1);
  call("PRNSETCOPIES"_f, 1);
  std::string ps = printedJob("corvane-landscape-copies");
  EXPECT_NE(ps.find("%%Orientation: Landscape"), std::string::npos);
  EXPECT_NE(ps.find("%cupsJobTicket: copies=2\n"), std::string::npos) << ps.substr(0, 300);
}

TEST_F(PrintJob, PrintCommandsPrintOnTheNamedPrinterAndKeepTheDefault) {
  forgetJob("corvane-print-commands");
  // The default device is read before the job starts and compared once the other printer is
  // picked, to show that choosing a printer by name doesn't change the default.
  std::string device = call("GETPROFSTRING"_f, "windows", "device", "").str();
  // A part of the name, in another case, picks the Letter printer.
  Item printer = call("PRINTBEGIN"_f, "corvane-print-commands", false, false, "LETTER");
  EXPECT_EQ(printer[P::cModel].str().substr(0, 27), "Corvane Letter,wineps.drv,|");
  EXPECT_EQ(call("GETPROFSTRING"_f, "windows", "device", "").str(), device);
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane Letter");
  Item size = printer.send("GetPhySize"_m);
  // The size is in millimetres, width first: 8.5 x 25.4 = 215.9 and 11 x 25.4 = 279.4, the Letter
  // sheet.
  EXPECT_NEAR(size[1].num(), 215.9, 0.5);
  EXPECT_NEAR(size[2].num(), 279.4, 0.5);
  // The page commands take no printer: they act on the one PRINTBEGIN made current. That is why
  // PRINTEND clears the hDC of the object held here.
  call("PAGEBEGIN"_f);
  printer.send("CmSay"_m, 2, 2, "Letter");
  call("PAGEEND"_f);
  call("PRINTEND"_f);
  EXPECT_EQ(printer[P::hDC].num(), 0);
  std::string ps = printedJob("corvane-print-commands");
  EXPECT_NE(ps.find("*PageSize Letter"), std::string::npos);
  // Back to the default printer for the tests after this one.
  call("PRINTERINIT"_f);
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane PS");
}

TEST_F(PrintJob, EndingAnOlderJobLeavesTheCurrentPrinter) {
  // The second PRINTBEGIN takes over as the current printer while the first job is still open.
  // Ending the first must not clear that, which shows in the page count of the newer job.
  Item older = call("PRINTBEGIN"_f, "corvane-older", false, true);
  Item newer = call("PRINTBEGIN"_f, "corvane-newer", false, true);
  older.send("End"_m);
  call("PAGEBEGIN"_f);
  EXPECT_EQ(newer[P::nPage].num(), 1) << "PAGEBEGIN still reaches the newer job";
  call("PAGEEND"_f);
  newer.send("End"_m);
  EXPECT_EQ(older[P::nPage].num(), 0);
  call("PAGEBEGIN"_f);  // no current printer: nothing
  EXPECT_EQ(newer[P::nPage].num(), 1);
}

TEST_F(PrintJob, JobEndedTwiceAndPageEndedTwiceEndNothingMore) {
  DialogAnswerer boxes(IDOK);
  Item printer = TPrinter::New({.cDocument = "corvane-twice", .lMeta = true});
  Item font = TFont::New({.cFaceName = "Arial", .nHeight = -31, .oDevice = printer});
  // The extra count stands for the printer's share of the font. One release by the printer brings
  // it back to 1 with the handle still alive; a second release would take it to 0, so the check
  // for 1 catches a repeated End.
  font[TFontData::nCount] = font[TFontData::nCount] + Item(1);  // the printer's hold
  printer.send("SetFont"_m, font);
  printer.send("StartPage"_m);
  printer.send("Say"_m, 10, 10, "once");
  printer.send("EndPage"_m);
  printer.send("EndPage"_m);
  // The path is taken before End, which is where the page file is deleted.
  std::string page = printer[P::aMeta][1].str();
  EXPECT_TRUE(std::filesystem::exists(page));
  printer.send("End"_m);
  printer.send("End"_m);
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_EQ(font[TFontData::nCount].num(), 1) << "the printer ended its font once";
  EXPECT_NE(font[TFontData::hFont].num(), 0);
  font.send("End"_m);
  // The condition is never true, so messages are pumped until the limit runs out. An alert that
  // comes up late is then still counted below.
  pumpUntil([] { return false; }, 200);
  EXPECT_EQ(boxes.count(), 0) << "no alert for a page that was already ended";
}

TEST_F(PrintJob, GetPixelReadsAndSetPixelWritesTheColour) {
  Item printer = TPrinter::New({.cDocument = "corvane-pixels", .lMeta = true});
  DibCanvas canvas(20, 20, RGB(255, 255, 255));
  // Drawing is sent to a memory canvas by replacing hDCOut, so single pixels can be read back
  // without printing.
  printer[P::hDCOut] = Item(std::int64_t(reinterpret_cast<std::uintptr_t>(canvas.dc())));
  printer.send("SetPixel"_m, 5, 7, int(RGB(255, 0, 0)));
  // SetPixel takes row 5, column 7, while the canvas takes x first, hence at(7, 5); the swapped
  // position must still be white. The canvas reads as 0xRRGGBB, whereas RGB() keeps red in the low
  // byte.
  EXPECT_EQ(canvas.at(7, 5), 0xFF0000u);
  EXPECT_EQ(canvas.at(5, 7), 0xFFFFFFu);
  // Right and bottom are exclusive, so this fills the single pixel x = 3, y = 4, which GetPixel
  // reads as row 4, column 3.
  canvas.fill(RECT{3, 4, 4, 5}, RGB(0, 128, 0));
  EXPECT_EQ(printer.send("GetPixel"_m, 4, 3).num(), RGB(0, 128, 0));
  EXPECT_EQ(canvas.at(3, 4), 0x008000u) << "reading leaves the pixel";
  // Takes the canvas's context away from the printer before End, as the canvas and not the printer
  // provided it.
  printer[P::hDCOut] = 0;
  printer.send("End"_m);
}

TEST_F(PrintJob, ImportedMetafilePlaysOverThePageAndLeavesTheMappingAsItWas) {
  forgetJob("corvane-import");
  Item printer = TPrinter::New({.cDocument = "corvane-import"});
  ASSERT_NE(printer[P::hDC].num(), 0);
  // An enhanced metafile recorded for this printer: red over (300, 400) to
  // (600, 700) of its device units.
  std::string file = scratch_.path("import.emf");
  Item recording = call("CREATEENHMETAFILE"_f, printer[P::hDC], file, "import");
  Item red = call("CREATESOLIDBRUSH"_f, int(RGB(255, 0, 0)));
  // The array is top, left, bottom, right, so 400, 300, 700, 600 covers x 300..600 and y 400..700.
  call("FILLRECT"_f, recording, Item::array({400, 300, 700, 600}), red);
  // Closing turns the recording context into a metafile handle, and deleting that handle leaves
  // the file in place for ImportWMF. The probes below lie in the middle and 10 pixels inside or
  // outside the edges.
  call("DELETEENHMETAFILE"_f, call("CLOSEENHMETAFILE"_f, recording));
  call("DELETEOBJECT"_f, red);

  PageGeometry geo(dcOf(printer[P::hDC]));
  Expectations e("corvane-import", geo.dpi);
  e.line("pages", 1).line("page", 1);
  // The metafile's origin is the sheet's corner: the printer's offsets are
  // taken back.
  e.line("colour", 450, 550, "ff0000").line("colour", 310, 410, "ff0000");
  e.line("colour", 590, 690, "ff0000").line("colour", 290, 550, "ffffff");
  e.line("colour", 610, 550, "ffffff").line("colour", 450, 710, "ffffff");
  printer.send("StartPage"_m);
  printer.send("ImportWMF"_m, file);
  Item font = printer.send("SetFont"_m);
  // Text placed after the import shows that the mapping was restored: a leftover scale or origin
  // would move it away from the cell expected at 20 mm, 200 mm.
  printer.send("CmSay"_m, 20, 2, "After");
  expectTextCell(e, geo.pageX(20), geo.pageY(200), textWidth(printer, "After", font),
                 cellHeight(printer, font));
  printer.send("EndPage"_m);
  printer.send("End"_m);
  EXPECT_NE(printedJob("corvane-import"), "");
}

// Each shape is drawn twice, through the printer and by GDI directly, and the pixels must match.
// Box, Line and Ellipse take row before column, so 5, 10, 30, 50 is GDI's 10, 5, 50, 30. Arc and
// Chord do so for the bounding box, but their last four arguments are x before y. Pie is row first
// throughout, and RoundBox is x first throughout.
TEST_F(PrintJob, ShapesDrawWhatGdiDrawsFromTheirArgumentOrder) {
  Item printer = TPrinter::New({.cDocument = "corvane-shapes", .lMeta = true});
  struct Case {
    const char* name;
    std::function<void(const Item&)> viaPrinter;
    std::function<void(HDC)> viaGdi;
  } cases[] = {
      {"Box", [](const Item& p) { p.send("Box"_m, 5, 10, 30, 50); },
       [](HDC dc) { Rectangle(dc, 10, 5, 50, 30); }},
      {"Line", [](const Item& p) { p.send("Line"_m, 5, 10, 30, 50); },
       [](HDC dc) {
         MoveToEx(dc, 10, 5, nullptr);
         LineTo(dc, 50, 30);
       }},
      {"Ellipse", [](const Item& p) { p.send("Ellipse"_m, 5, 10, 30, 50); },
       [](HDC dc) { Ellipse(dc, 10, 5, 50, 30); }},
      {"Arc", [](const Item& p) { p.send("Arc"_m, 5, 10, 30, 50, 50, 5, 10, 30); },
       [](HDC dc) { Arc(dc, 10, 5, 50, 30, 50, 5, 10, 30); }},
      {"Chord", [](const Item& p) { p.send("Chord"_m, 5, 10, 30, 50, 50, 5, 10, 30); },
       [](HDC dc) { Chord(dc, 10, 5, 50, 30, 50, 5, 10, 30); }},
      {"Pie", [](const Item& p) { p.send("Pie"_m, 5, 10, 30, 50, 5, 50, 30, 10); },
       [](HDC dc) { Pie(dc, 10, 5, 50, 30, 50, 5, 10, 30); }},
      {"RoundBox",
       [](const Item& p) {
         // The empty argument leaves a default in place and the colour after it fills the shape,
         // so the GDI side selects a red brush and keeps its own pen.
         p.send("RoundBox"_m, 10, 5, 50, 30, 8, 8, Item(), int(RGB(255, 0, 0)));
       },
       [](HDC dc) {
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         HGDIOBJ old = SelectObject(dc, red);
         RoundRect(dc, 10, 5, 50, 30, 8, 8);
         SelectObject(dc, old);
         DeleteObject(red);
       }},
  };
  for (const Case& c : cases) {
    // New white canvases for each case, so that nothing from the shape before can hide a
    // difference.
    DibCanvas got(60, 40, RGB(255, 255, 255)), want(60, 40, RGB(255, 255, 255));
    printer[P::hDCOut] = Item(std::int64_t(reinterpret_cast<std::uintptr_t>(got.dc())));
    c.viaPrinter(printer);
    c.viaGdi(want.dc());
    EXPECT_EQ(got.pixels().bgra, want.pixels().bgra) << c.name;
    // Two blank canvases would match as well, so more than 20 pixels must have been coloured. The
    // mask drops the top byte, which isn't part of the colour.
    int drawn = 0;
    for (std::uint32_t px : got.pixels().bgra) drawn += (px & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(drawn, 20) << c.name;
  }
  printer[P::hDCOut] = 0;
  printer.send("End"_m);
}

}  // namespace
