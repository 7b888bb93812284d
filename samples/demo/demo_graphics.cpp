#include "demo_graphics.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "corvane/brush.h"
#include "corvane/cursor.h"
#include "corvane/font.h"
#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

namespace demo {
namespace {

constexpr int kLogoSize = 32;
constexpr const char* kPanelFile = "demo_panel.bmp";

// What the panel paints with, made once.
struct Graphics {
  Item bricks, upright, link, hand, logo, logoDib;
};
Graphics& graphics() {
  static Graphics g;
  return g;
}

Item rgb(int r, int g, int b) { return call("NRGB"_f, r, g, b); }

Item numberOf(HGDIOBJ h) { return Item(std::int64_t(reinterpret_cast<std::uintptr_t>(h))); }

// The panel with its top left corner at (left, top): the sunken box, the
// bricks from the panel's own corner, and the logo in the middle.
void paintPanel(const Item& hDC, int top, int left) {
  const Graphics& g = graphics();
  int bottom = top + kPanelSize - 1, right = left + kPanelSize - 1;
  call("SETBRUSHORGEX"_f, hDC, left + 1, top + 1);
  call("FILLRECT"_f, hDC, Item::array({top + 1, left + 1, bottom, right}),
       g.bricks[TBrushData::hBrush]);
  call("SETBRUSHORGEX"_f, hDC, 0, 0);
  call("WNDBOXIN"_f, hDC, top, left, bottom, right);
  int logoAt = (kPanelSize - kLogoSize) / 2;
  call("DIBDRAW"_f, hDC, g.logoDib, 0, top + logoAt, left + logoAt, 0, 0, 0);
}

// The panel drawn into a bitmap of its own and written as a BMP file.
bool savePanel() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kPanelSize, kPanelSize);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  paintPanel(numberOf(dc), 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  Item dib = call("DIBFROMBITMAP"_f, numberOf(bitmap));
  bool written = call("DIBWRITE"_f, kPanelFile, dib).log();
  call("GLOBALFREE"_f, dib);
  DeleteObject(bitmap);
  return written;
}

bool overLink(const Item& nRow, const Item& nCol) {
  return nRow.num() >= kLinkTop && nRow.num() < kLinkBottom && nCol.num() >= kLinkLeft &&
         nCol.num() < kLinkRight;
}

}  // namespace

void beginGraphics(const Item& wnd) {
  Graphics& g = graphics();
  g.bricks = TBrush::New({.cStyle = "BRICKS"});
  g.upright = TFont::New({.cFaceName = "Arial", .nHeight = -14, .lBold = true, .nEscapement = 900});
  g.link = TFont::New({.cFaceName = "Arial", .nHeight = -14, .lUnderline = true});
  g.hand = TCursor::New({.cPredef = "HAND"});
  g.logo = call("LOADBITMAP"_f, call("GETRESOURCES"_f), "DEMOLOGO");
  g.logoDib = call("DIBFROMBITMAP"_f, g.logo);

  // Painting: the window's own first, then the panel, the upright caption
  // and the link.
  wnd[W::bPainted] = block(with(wnd[W::bPainted]), [](Item& previous, const Item& hDC,
                                                      const Item& cPS, const Item& self) {
    if (previous.isBlock()) previous.eval(hDC, cPS, self);
    const Graphics& g = graphics();
    paintPanel(hDC, kPanelTop, kPanelLeft);
    self.send("Say"_m, kPanelTop + kPanelSize - 4, kPanelLeft + kPanelSize + 6, "Corvane",
              rgb(255, 200, 0), self[W::nClrPane], g.upright, true, true);
    self.send("Say"_m, kLinkTop, kLinkLeft, "Read the guide", rgb(150, 200, 255), self[W::nClrPane],
              g.link, true, true);
    return 0;
  });
  // F2 saves the panel; every other key goes to the window's own block.
  wnd[W::bKeyDown] =
      block(with(wnd[W::bKeyDown]), [](Item& previous, const Item& nKey, const Item& nFlags) {
        if (nKey.nl() == VK_F2) {
          if (!savePanel()) call("MSGALERT"_f, std::string("Could not write ") + kPanelFile);
          return Item(0);
        }
        return previous.isBlock() ? previous.eval(nKey, nFlags) : Item();
      });
  // The hand over the link; the window has set the arrow before.
  wnd[W::bMMoved] = block(with(wnd[W::bMMoved]), [](Item& previous, const Item& nRow,
                                                    const Item& nCol, const Item& nFlags) {
    if (overLink(nRow, nCol)) call("WSETCURSOR"_f, graphics().hand.send("hCursor"_m));
    return previous.isBlock() ? previous.eval(nRow, nCol, nFlags) : Item();
  });
}

void endGraphics() {
  Graphics& g = graphics();
  for (const Item* shared : {&g.bricks, &g.upright, &g.link, &g.hand}) shared->send("End"_m);
  call("GLOBALFREE"_f, g.logoDib);
  call("DELETEOBJECT"_f, g.logo);
  g = Graphics{};
}

}  // namespace demo
