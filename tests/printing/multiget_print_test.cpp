// The multi-line get's Print on the test printer: 60 lines to a page, each
// page begun before its first line, read back from the job's PostScript.
#include <gtest/gtest.h>

#include <string>

#include "corvane/multiget.h"
#include "corvane/window.h"
#include "printing_support.h"

using namespace cz;
using namespace cz::test;

namespace {

std::string numberedLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n)
    text += (n > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(n);
  return text;
}

// How many times needle occurs on the page (from its mark to the next);
// -1 when the job has no such page.
int countOnPage(const std::string& ps, int page, const std::string& needle) {
  std::string mark = "%%Page: " + std::to_string(page) + " ";
  std::size_t from = ps.find(mark);
  if (from == std::string::npos) return -1;
  std::size_t to = ps.find("%%Page: " + std::to_string(page + 1) + " ", from);
  if (to == std::string::npos) to = ps.find("%%Trailer", from);
  std::string part = ps.substr(from, to == std::string::npos ? std::string::npos : to - from);
  int n = 0;
  for (std::size_t at = part.find(needle); at != std::string::npos; at = part.find(needle, at + 1))
    ++n;
  return n;
}

}  // namespace

TEST(MultiGetPrint, SixtyLinesMakeOnePageAndSixtyOneTwo) {
  struct Case {
    int lines, pages, lastPageLines;
  };
  for (Case c : {Case{60, 1, 60}, Case{61, 2, 1}}) {
    SCOPED_TRACE(c.lines);
    Item wnd = TWindow::New({.cTitle = "notes"});
    Var text(numberedLines(c.lines));
    Item bSetGet = block(with(text), [](Item& v, Frame& f) {
      if (f.pcount() > 0) v = f[1];
      return v;
    });
    Item edit = TMultiGet::New(
        {.bSetGet = bSetGet, .oWnd = wnd, .nWidth = 200, .nHeight = 100, .lPixel = true});
    edit.send("Refresh"_m);
    ASSERT_EQ(edit.send("GetLineCount"_m).nl(), c.lines);
    forgetJob("Notes");
    edit.send("Print"_m);
    std::string ps = printedJob("Notes");
    ASSERT_NE(ps, "");
    EXPECT_EQ(numberAfter(ps, "%%Pages: "), c.pages);
    // Each printed line begins with the glyph "l" of "line", the only one.
    EXPECT_EQ(countOnPage(ps, 1, "/l glyphshow"), 60);
    EXPECT_EQ(countOnPage(ps, c.pages, "/l glyphshow"), c.lastPageLines);
    EXPECT_EQ(countOnPage(ps, c.pages + 1, "/l glyphshow"), -1) << "no page after the last";
    wnd.send("End"_m);
  }
}
