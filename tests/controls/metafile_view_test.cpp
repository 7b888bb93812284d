// TMetaFile through a real window: an enhanced metafile page of four coloured
// quarters played into the control and read back as pixels, unzoomed, zoomed
// and moved by its origin; the shadow on the parent; the zoom state; a
// missing file.
#include <gtest/gtest.h>

#include <cstring>

#include "control_support.h"
#include "corvane/metafile_view.h"
#include "gui_test.h"
#include "test_files.h"

using namespace ctltest;
using cz::test::captureClient;
using cz::test::DialogAnswerer;
using cz::test::pumpUntil;
using M = TMetaFileData;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0),
                   kYellow = RGB(255, 255, 0);

// A page of 200 x 300 device pixels in four quarters: red, blue above,
// green, yellow below.
void writeQuarters(const std::string& path) {
  HDC screen = GetDC(nullptr);
  HDC emf = CreateEnhMetaFileA(screen, path.c_str(), nullptr, "quarters");
  ReleaseDC(nullptr, screen);
  auto fill = [emf](int left, int top, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{left, top, left + 100, top + 150};
    FillRect(emf, &r, brush);
    DeleteObject(brush);
  };
  fill(0, 0, kRed);
  fill(100, 0, kBlue);
  fill(0, 150, kGreen);
  fill(100, 150, kYellow);
  DeleteEnhMetaFile(CloseEnhMetaFile(emf));
}

struct Page {
  cz::test::Scratch dir{"metafile_view"};
  std::string file = dir.path("page.emf");
  Item parent = newParent(40, 40, 400, 500);
  Page() { writeQuarters(file); }
  ~Page() {
    HWND h = hwndOf(parent);
    parent.send("End"_m);
    pumpUntil([h] { return !IsWindow(h); }, 3000);
  }

  // A 100 x 150 control showing the page.
  Item view() const {
    return TMetaFileClass().instance().send("New"_m, 20, 30, 100, 150, file, parent, 0,
                                            std::int64_t(0xFFFFFF), 200, 300);
  }
};

cz::test::Pixels shown(const Item& view) {
  HWND h = hwndOf(view);
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  return captureClient(h);
}

uint32_t rgb(COLORREF c) { return cz::test::rgbOf(c); }

TEST(MetaFileView, UnzoomedThePageFillsTheControl) {
  Page page;
  Item view = page.view();
  cz::test::Pixels p = shown(view);
  ASSERT_GT(p.width, 90);
  const int w = p.width, h = p.height;
  EXPECT_EQ(p.at(w / 4, h / 4), rgb(kRed));
  EXPECT_EQ(p.at(3 * w / 4, h / 4), rgb(kBlue));
  EXPECT_EQ(p.at(w / 4, 3 * h / 4), rgb(kGreen));
  EXPECT_EQ(p.at(3 * w / 4, 3 * h / 4), rgb(kYellow));
  EXPECT_NEAR(view[M::nVRatio].num(), 1.5, 0.001);
}

TEST(MetaFileView, ZoomedTheOriginMovesTheViewAcrossThePage) {
  struct Case {
    int x, y;
    COLORREF centre;
  } cases[] = {{0, 0, kRed}, {10, 0, kBlue}, {0, 10, kGreen}, {10, 10, kYellow}};
  Page page;
  Item view = page.view();
  view.send("SetZoomFactor"_m, 2, 4);
  view.send("ZoomIn"_m);
  for (const Case& c : cases) {
    view.send("SetOrg"_m, c.x, c.y);
    cz::test::Pixels p = shown(view);
    EXPECT_EQ(p.at(p.width / 2, p.height / 2), rgb(c.centre)) << c.x << "," << c.y;
  }
  // Factor 1 leaves the page where it is across, whatever the origin.
  view.send("ZoomOut"_m);
  view.send("SetOrg"_m, 10, 0);
  cz::test::Pixels p = shown(view);
  EXPECT_EQ(p.at(p.width / 4, p.height / 4), rgb(kRed));
}

TEST(MetaFileView, TheZoomStateDividesThePageSizeByTheFactors) {
  Page page;
  Item view = page.view();
  view.send("SetZoomFactor"_m, 3, 6);  // not zoomed: only stored
  EXPECT_EQ(view[M::nWidth].nl(), 200);
  view.send("ZoomIn"_m);
  EXPECT_NEAR(view[M::nWidth].num(), 200.0 / 3, 1e-9);
  EXPECT_NEAR(view[M::nHeight].num(), 50, 1e-9);
  view.send("SetZoomFactor"_m, 2, 4);  // zoomed: back to the page, then divided again
  EXPECT_NEAR(view[M::nWidth].num(), 100, 1e-9);
  EXPECT_NEAR(view[M::nHeight].num(), 75, 1e-9);
  view.send("SetOrg"_m, 4, 7);
  view.send("ZoomOut"_m);
  EXPECT_FALSE(view[M::lZoom].log());
  EXPECT_NEAR(view[M::nWidth].num(), 200, 1e-9);
  EXPECT_NEAR(view[M::nHeight].num(), 300, 1e-9);
  EXPECT_EQ(view[M::nXorig].nl(), 0);
  EXPECT_EQ(view[M::nYorig].nl(), 0);
  EXPECT_EQ(view[M::nXZoom].nl(), 1);
  EXPECT_EQ(view[M::nYZoom].nl(), 2);
  // The window keeps its own size.
  EXPECT_EQ(sendSuper(TMetaFileClass(), view, "nWidth"_m).nl(), 100);
}

TEST(MetaFileView, TheShadowFallsOnTheParentBelowAndRight) {
  Page page;
  Item view = page.view();
  shown(view);
  cz::test::Pixels parent = captureClient(hwndOf(page.parent));
  RECT r = rectInParent(hwndOf(view));
  const uint32_t pane = parent.at(r.right + 20, r.bottom + 20);
  EXPECT_NE(parent.at((r.left + r.right) / 2, r.bottom + 1), pane);
  EXPECT_NE(parent.at(r.right + 1, (r.top + r.bottom) / 2), pane);
  EXPECT_EQ(parent.at(r.left - 3, (r.top + r.bottom) / 2), pane);  // nothing on the left
}

TEST(MetaFileView, AMissingFileIsDroppedBySetFileAndAlertedOnceOnPaint) {
  Page page;
  Item view = page.view();
  shown(view);
  ASSERT_NE(view[M::hMeta].nl(), 0);
  const uint32_t white = 0xFFFFFF;
  {
    DialogAnswerer answerer(IDOK);
    view.send("SetFile"_m, page.dir.path("none.emf"));
    EXPECT_EQ(view[W::cCaption].str(), "");
    EXPECT_EQ(view[M::hMeta].nl(), 0);
    cz::test::Pixels p = shown(view);
    EXPECT_EQ(p.at(p.width / 4, p.height / 4), white);
    EXPECT_EQ(answerer.count(), 0);
  }
  DialogAnswerer answerer(IDOK);
  view[W::cCaption] = page.dir.path("gone.emf");
  shown(view);
  ASSERT_TRUE(pumpUntil([&] { return answerer.count() > 0; }, 3000));
  EXPECT_NE(answerer.answers()[0].text.find("Could not find the Metafile,"), std::string::npos);
  // Told once: later paints show an empty page without another box.
  EXPECT_EQ(shown(view).at(10, 10), white);
  EXPECT_FALSE(pumpUntil([&] { return answerer.count() > 1; }, 500));
  view.send("SetFile"_m, page.file);
  cz::test::Pixels p = shown(view);
  EXPECT_EQ(p.at(p.width / 4, p.height / 4), rgb(kRed));
}

}  // namespace

namespace {

TEST(MetaFileWrappers, Gdi32EntriesThroughDllFunctions) {
  cz::test::Scratch dir("metafile_wrappers");
  std::string file = dir.path("page.emf");
  writeQuarters(file);
  HENHMETAFILE emf = GetEnhMetaFileA(file.c_str());
  ASSERT_NE(emf, nullptr);
  Item hEmf(std::int64_t(reinterpret_cast<std::uintptr_t>(emf)));
  // The header's size field, read into a text buffer.
  Var header(std::string(sizeof(ENHMETAHEADER), '\0'));
  // Never more than the buffer holds, whatever size is asked for.
  EXPECT_EQ(call("GETEMFHEADER"_f, hEmf, 4096, ref(*header)).nl(), long(sizeof(ENHMETAHEADER)));
  ENHMETAHEADER read{};
  std::memcpy(&read, (*header).str().data(), sizeof read);
  EXPECT_EQ(read.dSignature, DWORD(ENHMETA_SIGNATURE));
  EXPECT_EQ(call("GETEMFHEADER"_f, hEmf, 0).nl(), long(read.nSize));
  EXPECT_EQ(call("GETEMFHEADER"_f, hEmf, 64, "short").nl(), 5);
  EXPECT_FALSE(call("PLAYEMF"_f, 0, hEmf, "short").log()) << "no room for a RECT";
  EXPECT_EQ(call("GETMETAFBE"_f, 0, 100, 16).nl(), 0);  // an address that may not be written
  // Played over a 40 x 60 canvas given as a RECT's bytes.
  cz::test::DibCanvas canvas(40, 60, RGB(255, 255, 255));
  RECT target{0, 0, 40, 60};
  Item rect(std::string(reinterpret_cast<const char*>(&target), sizeof target));
  Item hDC(std::int64_t(reinterpret_cast<std::uintptr_t>(canvas.dc())));
  EXPECT_TRUE(call("PLAYEMF"_f, hDC, hEmf, rect).log());
  EXPECT_EQ(canvas.at(10, 15), rgb(kRed));
  EXPECT_EQ(canvas.at(30, 45), rgb(kYellow));
  EXPECT_TRUE(call("DELETEEMF"_f, hEmf).log());
  EXPECT_FALSE(call("DELETEEMF"_f, hEmf).log());
}

}  // namespace
