// The sample application: a main window with its own colours that paints
// text and shapes, counts key strokes and mouse clicks through its blocks,
// shows the time in its caption from a timer, and resets its counters on
// Ctrl+R, with the menus of demo_menus.cpp, the graphics panel of
// demo_graphics.cpp, the styles strip of demo_styles.cpp, the tool bar and
// message bar of demo_bars.cpp, the last customer of demo_customer.cpp's
// form, the tool row of demo_toolbar.cpp and its position kept in its INI
// file (demo_settings.cpp).  "--auto-close N" ends it after N milliseconds.
#include <windows.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "corvane/brush.h"
#include "corvane/runtime.h"
#include "corvane/timer.h"
#include "corvane/window.h"
#include "demo_bars.h"
#include "demo_customer.h"
#include "demo_graphics.h"
#include "demo_menus.h"
#include "demo_settings.h"
#include "demo_styles.h"
#include "demo_toolbar.h"

using namespace cz;
using W = TWindowData;

// The demo's window: a TWindow with its counters.
CZ_DATA(TDemoWindow, TWindow, nKeys, nClicks, nClickRow, nClickCol, oPanel);

namespace {

const Item none;

std::string caption() {
  char text[64];
  std::time_t now = std::time(nullptr);
  std::strftime(text, sizeof text, "Corvane demo - %H:%M:%S", std::localtime(&now));
  return text;
}

Item rgb(int r, int g, int b) { return call("NRGB"_f, r, g, b); }

std::string count(const Item& n) { return std::to_string(n.i64()); }

// bPainted: text, a panel with a frame and its diagonals, and a circle where
// the mouse was clicked last.
Item paint(const Item& hDC, const Item& /*cPS*/, const Item& self) {
  using D = TDemoWindowData;
  Item white = rgb(255, 255, 255), pane = self[W::nClrPane], gold = rgb(255, 200, 40);
  self.send("Say"_m, 22, 20, "Corvane: a Win32 GUI through an xBase object model", white, pane,
            none, true, true);
  self.send("Say"_m, 44, 20,
            "Keys: " + count(self[D::nKeys]) + "   Clicks: " + count(self[D::nClicks]) +
                "   (press a key, click, or Ctrl+R to reset)",
            gold, pane, none, true, true);
  call("FILLRECT"_f, hDC, Item::array({70, 20, 170, 220}), self[D::oPanel].send("hBrush"_m));
  self.send("Box"_m, 70, 20, 170, 220);
  self.send("Line"_m, 70, 20, 170, 220);
  self.send("Line"_m, 170, 20, 70, 220);
  if (self[D::nClicks].num() > 0)
    self.send("Circle"_m, self[D::nClickRow] - 20, self[D::nClickCol] - 20, 41);
  return 0;
}

}  // namespace

CZ_CLASS(TDemoWindow, TWindow) {
  using D = TDemoWindowData;
  c.classData("lRegistered", false);
  c.numeric({D::nKeys, D::nClicks, D::nClickRow, D::nClickCol});
  // View's reset item and its accelerator Ctrl+R.
  c.method("ResetCounters", [](const Item& self) {
    self[D::nKeys] = 0;
    self[D::nClicks] = 0;
    self.send("Refresh"_m);
  });
  demo::addMenuMethods(c);
}

CZ_FUNCTION(MAIN) {
  using D = TDemoWindowData;
  int autoCloseMs = 0;
  for (int i = 1; i < f.pcount(); ++i)
    if (f[i].str() == "--auto-close") autoCloseMs = int(call("VAL"_f, f[i + 1]).i64());

  Item wnd = TWindow::New({.nTop = 4,
                           .nLeft = 10,
                           .nBottom = 28,
                           .nRight = 70,
                           .cTitle = caption(),
                           .nClrFore = rgb(255, 255, 255),
                           .nClrBack = rgb(32, 64, 128)},
                          TDemoWindowClass());
  wnd[D::oPanel] = TBrush::New({.nRGBColor = rgb(225, 232, 245)});
  wnd[W::bPainted] = block(
      [](const Item& hDC, const Item& cPS, const Item& self) { return paint(hDC, cPS, self); });
  wnd[W::bKeyDown] = block(with(wnd), [](Item& self, const Item&, const Item&) {
    self[D::nKeys] = self[D::nKeys] + 1;
    self.send("Refresh"_m);
    return Item(0);
  });
  wnd[W::bLClicked] = block([](const Item& nRow, const Item& nCol, const Item&, const Item& self) {
    self[D::nClicks] = self[D::nClicks] + 1;
    self[D::nClickRow] = nRow;
    self[D::nClickCol] = nCol;
    self.send("Refresh"_m);
  });
  demo::beginGraphics(wnd);
  demo::beginStyles(wnd);
  demo::beginBars(wnd);
  demo::beginCustomer(wnd);

  Item clock = TTimer::New(
      {.nInterval = 1000,
       .bAction = block(with(wnd), [](Item& self) { self.send("_cTitle"_m, caption()); }),
       .oWnd = wnd});
  clock.send("Activate"_m);
  Item closer;
  if (autoCloseMs > 0) {
    closer = TTimer::New({.nInterval = autoCloseMs,
                          .bAction = block(with(wnd), [](Item& self) { self.send("End"_m); }),
                          .oWnd = wnd});
    closer.send("Activate"_m);
  }
  demo::addMenus(wnd);
  demo::addToolBar(wnd);
  demo::keepPosition(wnd);

  wnd.send("Activate"_m);

  demo::endMenus(wnd);
  clock.send("End"_m);
  demo::endGraphics();
  demo::endStyles();
  demo::endBars();
  demo::endCustomer();
  wnd[D::oPanel].send("End"_m);
  if (closer.isObject()) closer.send("End"_m);
  return Item();
}
