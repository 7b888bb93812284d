/*
 * Draws the tool bar's button images at run time and docks a tool bar and a message bar on the
 * demo window. The image list sits in a function static, because the tool bar needs it long after
 * beginBars has returned; MAIN calls endBars only once the window's Activate is over.
 */
#include "demo_bars.h"

#include <windows.h>

#include "corvane/bars.h"
#include "corvane/image_list.h"
#include "corvane/msgbar.h"

using namespace cz;
using W = TWindowData;

namespace {

Item& images() {
  static Item list;
  return list;
}

// Two 16 x 16 glyphs on a magenta mask colour: a circling arrow's disc and a
// question mark's square.
Item glyphs() {
  Item list = TImageList::New({.nWidth = 16, .nHeight = 16});
  HDC screen = GetDC(nullptr);
  // Made compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap, and
  // the strip would lose its colours.
  HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, 32, 16};
  HBRUSH mask = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(dc, &all, mask);
  DeleteObject(mask);
  HBRUSH green = CreateSolidBrush(RGB(40, 150, 60)), blue = CreateSolidBrush(RGB(30, 80, 190));
  HGDIOBJ oldBrush = SelectObject(dc, green);
  // Each glyph keeps inside its own 16-pixel cell: the disc covers columns 1 to 14, the square 18
  // to 29, which are 2 to 13 of the second cell.
  Ellipse(dc, 1, 1, 15, 15);
  SelectObject(dc, blue);
  Rectangle(dc, 18, 2, 30, 14);
  // The brushes must be out of the DC before they are deleted.
  SelectObject(dc, oldBrush);
  DeleteObject(green);
  DeleteObject(blue);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // The colour must equal that of the mask brush above, or the glyphs' surroundings would not turn
  // transparent.
  call("ILADDMASKED"_f, list[TImageListData::hImageList],
       Item(std::int64_t(reinterpret_cast<std::uintptr_t>(strip))), RGB(255, 0, 255));
  DeleteObject(strip);
  return list;
}

}  // namespace

namespace demo {

void beginBars(const Item& wnd) {
  images() = glyphs();
  Item toolBar =
      TToolBar::New({.oWnd = wnd, .nBtnWidth = 16, .nBtnHeight = 16, .oImageList = images()});
  toolBar.send("AddButton"_m,
               block(with(wnd), [](Item& self, const Item&,
                                   const Item&) { return self.send("ResetCounters"_m); }),
               "Reset the counters", Item(), Item(), "Sets the key and click counts back to 0");
  toolBar.send("AddButton"_m, block([](const Item&, const Item&) {
                 return call("MSGINFO"_f, "Corvane demo", "About");
               }),
               "About the demo", Item(), Item(), "Shows what this program is");
  wnd[W::oMsgBar] = TMsgBar::New({.oWnd = wnd, .cMsg = "Ready", .lClock = true, .lKeyboard = true});
}

// The test lets this run when no list was made, or a second time.
void endBars() {
  if (images().isObject()) images().send("End"_m);
  images() = Item();
}

}  // namespace demo
