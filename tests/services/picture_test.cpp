// Pictures of a window by pixels: WNDPRINT at scales 1 and 2, WNDBITMAP of
// the whole window, Print onto a printer's device context or through
// bPrint, and PrintWindow.
#include <gtest/gtest.h>

#include "corvane/classes.h"
#include "gui_test.h"
#include "services_support.h"

using namespace cz;
using namespace services;
using cz::test::DibCanvas;

// A stand-in for the printer object: only its device context is asked for.
CZ_DATA(TCzPageProbe, HBObject, hDC);
CZ_CLASS(TCzPageProbe, HBObject) {}

namespace {

constexpr int kWidth = 160, kHeight = 90;
constexpr COLORREF kQuadrant[4] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220),
                                   RGB(250, 230, 0)};
// Differs from all four quadrant colours, so a pixel nobody drew on can be recognised.
constexpr COLORREF kBlank = RGB(10, 10, 10);

// Four quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right yellow.
void paintQuadrants(HDC dc) {
  for (int q = 0; q < 4; ++q) {
    // q % 2 is the column and q / 2 the row. For q = 3 this gives left 80, top 45, right 160 and
    // bottom 90. FillRect leaves out the right and bottom edges, so neighbours do not overlap.
    RECT r{(q % 2) * kWidth / 2, (q / 2) * kHeight / 2, (q % 2 + 1) * kWidth / 2,
           (q / 2 + 1) * kHeight / 2};
    HBRUSH brush = CreateSolidBrush(kQuadrant[q]);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
}

LRESULT CALLBACK quadrantProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
      PAINTSTRUCT ps;
      paintQuadrants(BeginPaint(h, &ps));
      EndPaint(h, &ps);
      return 0;
    }
    // The device context to draw on comes in wParam. Answering this message is what lets the
    // window be printed onto another surface.
    case WM_PRINTCLIENT: paintQuadrants(reinterpret_cast<HDC>(wParam)); return 0;
    // Claims the background as erased, since the quadrants cover the whole client area.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

// A shown captioned window whose client area is exactly the quadrants.
HWND quadrantWindow() {
  // A class name can be registered only once per process, so the static keeps the result for later
  // calls.
  static ATOM atom = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = quadrantProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CzQuadrants";
    return RegisterClassA(&wc);
  }();
  EXPECT_NE(atom, 0);
  HWND h = CreateWindowA("CzQuadrants", "quadrants", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200,
                         150, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // The frame as this system draws it, around a client area of the quadrants' size.
  RECT window{}, client{};
  GetWindowRect(h, &window);
  GetClientRect(h, &client);
  // Window size minus client size is the frame. If a 200 by 150 window had a client area of 184 by
  // 111, the frame would take 16 by 39 and the new size would be 176 by 129.
  SetWindowPos(h, nullptr, 0, 0, window.right - window.left - client.right + kWidth,
               window.bottom - window.top - client.bottom + kHeight, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, kWidth);
  EXPECT_EQ(client.bottom, kHeight);
  // Paints at once instead of waiting for the queue, so that pictures taken later find the
  // quadrants drawn.
  UpdateWindow(h);
  cz::test::pumpPending();
  return h;
}

// The quadrants drawn at (x, y) scale times their size, and nothing around.
void expectQuadrantsAt(const DibCanvas& canvas, int x, int y, int scale) {
  int w = kWidth * scale, h = kHeight * scale;
  for (int q = 0; q < 4; ++q) {
    // The middle of each quadrant: at scale 1 from (0, 0), q = 3 is sampled at (120, 67).
    int cx = x + (q % 2) * w / 2 + w / 4, cy = y + (q / 2) * h / 2 + h / 4;
    EXPECT_EQ(canvas.at(cx, cy), cz::test::rgbOf(kQuadrant[q])) << "quadrant " << q;
  }
  // The picture's corners, and the pixels just outside them.
  EXPECT_EQ(canvas.at(x, y), cz::test::rgbOf(kQuadrant[0]));
  EXPECT_EQ(canvas.at(x + w - 1, y + h - 1), cz::test::rgbOf(kQuadrant[3]));
  // At x = 0 the pixel to the left would lie outside the canvas, so there is nothing to check; the
  // same goes for y.
  if (x > 0) {
    EXPECT_EQ(canvas.at(x - 1, y), cz::test::rgbOf(kBlank));
  }
  if (y > 0) {
    EXPECT_EQ(canvas.at(x, y - 1), cz::test::rgbOf(kBlank));
  }
  EXPECT_EQ(canvas.at(x + w, y + h - 1), cz::test::rgbOf(kBlank));
  EXPECT_EQ(canvas.at(x + w - 1, y + h), cz::test::rgbOf(kBlank));
}

TEST(WndPrint, StretchesTheClientAreaByTheScale) {
  HWND h = quadrantWindow();
  // nScale is what the native is given and scale what the picture must show: 0 and NIL both count
  // as 1.
  struct Case {
    Item nScale;
    int scale;
    int x, y;
  } cases[] = {{1, 1, 10, 20}, {2, 2, 7, 3}, {0, 1, 30, 40}, {Item(), 1, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << "," << c.y);
    DibCanvas canvas(400, 300, kBlank);
    call("WNDPRINT"_f, pointerItem(h), pointerItem(canvas.dc()), c.x, c.y, c.nScale);
    expectQuadrantsAt(canvas, c.x, c.y, c.scale);
  }
  DestroyWindow(h);
}

TEST(WndPrint, NoWindowOrDeviceContextDrawsNothing) {
  HWND h = quadrantWindow();
  HWND stale = quadrantWindow();
  DestroyWindow(stale);
  DibCanvas canvas(100, 100, kBlank);
  call("WNDPRINT"_f, pointerItem(stale), pointerItem(canvas.dc()), 0, 0, 1);
  call("WNDPRINT"_f, 0, pointerItem(canvas.dc()), 0, 0, 1);
  call("WNDPRINT"_f, pointerItem(h), 0, 0, 0, 1);
  // A factor far beyond the range of an integer must draw nothing.
  call("WNDPRINT"_f, pointerItem(h), pointerItem(canvas.dc()), 0, 0, 1e300);
  cz::test::Pixels pixels = canvas.pixels();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(pixels.at(x, y), cz::test::rgbOf(kBlank));
  DestroyWindow(h);
}

TEST(WndBitmap, TheWholeWindowFrameAndCaptionIncluded) {
  HWND h = quadrantWindow();
  RECT window{};
  GetWindowRect(h, &window);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  // The native answers the bitmap handle as a number. The bitmap belongs to the caller, who
  // deletes it below.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(
      static_cast<std::uintptr_t>(call("WNDBITMAP"_f, pointerItem(h)).i64()));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, window.right - window.left);
  EXPECT_EQ(info.bmHeight, window.bottom - window.top);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  cz::test::Pixels pixels = cz::test::captureDC(memory, info.bmWidth, info.bmHeight);
  // The bitmap must be out of the device context before either of them is deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Where the client area starts inside the bitmap: its screen origin less the window's corner.
  int cx = origin.x - window.left, cy = origin.y - window.top;
  EXPECT_EQ(pixels.at(cx + 2, cy + 2), cz::test::rgbOf(kQuadrant[0]));
  EXPECT_EQ(pixels.at(cx + kWidth - 3, cy + kHeight - 3), cz::test::rgbOf(kQuadrant[3]));
  // The caption lies above the client area, in the bitmap too.
  EXPECT_GT(cy, 0);
  // Halfway up the strip above the client area. Red or green here would mean that the client
  // picture was drawn where the caption belongs.
  EXPECT_NE(pixels.at(cx + kWidth / 2, cy / 2), cz::test::rgbOf(kQuadrant[0]));
  EXPECT_NE(pixels.at(cx + kWidth / 2, cy / 2), cz::test::rgbOf(kQuadrant[1]));
  DeleteObject(bitmap);

  DestroyWindow(h);
  EXPECT_EQ(call("WNDBITMAP"_f, pointerItem(h)).i64(), 0) << "a stale window";
  EXPECT_EQ(call("WNDBITMAP"_f, 0).i64(), 0);
}

TEST(WindowPrint, OntoThePrintersDeviceContextOrThroughBPrint) {
  Item wnd = shownWindow(60, 60, 120, 100, "print");
  wnd.send("SetColor"_m, 0, int(RGB(0, 128, 255)));
  wnd.send("Refresh"_m);
  UpdateWindow(hwndOf(wnd));
  cz::test::pumpPending();
  RECT client{};
  GetClientRect(hwndOf(wnd), &client);

  DibCanvas canvas(400, 400, kBlank);
  Item printer = TCzPageProbeClass().instance();
  printer[TCzPageProbeData::hDC] = pointerItem(canvas.dc());
  wnd.send("Print"_m, printer, 10, 20, 2);
  uint32_t pane = cz::test::rgbOf(RGB(0, 128, 255));
  EXPECT_EQ(canvas.at(10, 20), pane);
  // The far corner follows from the scale: a client width of 100 would end at pixel 10 + 200 - 1 =
  // 209, and 210 must be blank.
  EXPECT_EQ(canvas.at(10 + 2 * client.right - 1, 20 + 2 * client.bottom - 1), pane);
  EXPECT_EQ(canvas.at(10 + 2 * client.right, 20), cz::test::rgbOf(kBlank));
  EXPECT_EQ(canvas.at(9, 20), cz::test::rgbOf(kBlank));

  // With bPrint the block prints instead, given the window.
  DibCanvas untouched(400, 400, kBlank);
  printer[TCzPageProbeData::hDC] = pointerItem(untouched.dc());
  Item got = Item::array();
  wnd[W::bPrint] = block(with(got), [](Item& log, const Item& self) { log.push(self); });
  wnd.send("Print"_m, printer, 0, 0, 1);
  ASSERT_EQ(got.len(), 1u);
  EXPECT_TRUE(got[1].sameAs(wnd));
  // The point (5, 5) lies within what printing at the origin would have covered, so a blank pixel
  // shows that the block replaced the drawing.
  EXPECT_EQ(untouched.at(5, 5), cz::test::rgbOf(kBlank));
}

TEST(WindowPrint, PrintWindowDrawsAWindowThatPrintsItsClient) {
  HWND h = quadrantWindow();
  DibCanvas canvas(200, 200, kBlank);
  // With PW_CLIENTONLY the frame is left out, so the quadrants start at the canvas origin.
  EXPECT_TRUE(call("PRINTWINDOW"_f, pointerItem(h), pointerItem(canvas.dc()), PW_CLIENTONLY).log());
  expectQuadrantsAt(canvas, 0, 0, 1);
  DestroyWindow(h);
  EXPECT_FALSE(call("PRINTWINDOW"_f, pointerItem(h), pointerItem(canvas.dc()), 0).log());
  EXPECT_FALSE(call("PRINTWINDOW"_f, 0, pointerItem(canvas.dc()), 0).log());
}

}  // namespace
