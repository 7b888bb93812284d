// The control table GenDbf creates, asked before it replaces a file, and the
// window's picture SaveToBmp writes.  pgdbf and ImageMagick read both files
// after this run (read_written.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "gui_test.h"
#include "persist_support.h"
#include "probe_window.h"

using cz::test::DialogAnswerer;
using probe::hwndOf;

namespace {

std::string fileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ControlTables, GenDbfCreatesTheTableAndAsksBeforeReplacingIt) {
  Item wnd = TWindow::New({.cTitle = "Controls of the form"});
  std::remove("Controls.dbf");
  EXPECT_TRUE(wnd.send("GenDbf"_m).isNil());
  std::string table = fileBytes("Controls.dbf");
  ASSERT_GT(table.size(), 32u);
  EXPECT_EQ(table[0], '\x03');
  // 32-byte header, 15 fields of 32 bytes, the terminator, no records.
  EXPECT_EQ(std::uint8_t(table[4]) | std::uint8_t(table[5]) << 8, 0);
  EXPECT_EQ(std::uint8_t(table[8]) | std::uint8_t(table[9]) << 8, 32 + 15 * 32 + 1);

  // Answered No, the file stays as it is; answered Yes, it is made again.
  {
    std::ofstream("Controls.dbf", std::ios::binary) << "keep";
    DialogAnswerer no(IDNO);
    wnd.send("GenDbf"_m);
    ASSERT_EQ(no.count(), 1);
    EXPECT_NE(no.answers()[0].text.find("This file already exists"), std::string::npos);
    EXPECT_EQ(fileBytes("Controls.dbf"), "keep");
  }
  {
    DialogAnswerer yes(IDYES);
    wnd.send("GenDbf"_m);
    ASSERT_EQ(yes.count(), 1);
    EXPECT_EQ(fileBytes("Controls.dbf"), table);
  }
  DestroyWindow(hwndOf(wnd));
}

TEST(WindowPictures, SaveToBmpWritesTheWholeWindow) {
  Symbol* picture = findSymbol("WNDBITMAP");
  if (!picture || !picture->fn) GTEST_SKIP() << "WNDBITMAP is not in this build";
  Item wnd = TWindow::New({.nTop = 40, .nLeft = 50, .nBottom = 139, .nRight = 209, .lPixel = true});
  call("SHOWWINDOW"_f, wnd[TWindowData::hWnd], SW_SHOWNA);
  std::remove("window.bmp");
  EXPECT_TRUE(wnd.send("SaveToBmp"_m, "window.bmp").log());
  RECT rc{};
  GetWindowRect(hwndOf(wnd), &rc);
  // The size read_written.sh expects ImageMagick to find.
  std::ofstream("window.size") << rc.right - rc.left << " " << rc.bottom - rc.top;
  EXPECT_EQ(fileBytes("window.bmp").substr(0, 2), "BM");
  DestroyWindow(hwndOf(wnd));
}

}  // namespace
