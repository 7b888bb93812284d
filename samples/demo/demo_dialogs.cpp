#include "demo_dialogs.h"

#include <windows.h>

#include "corvane/control.h"
#include "corvane/button_bmp.h"
#include "corvane/dialog.h"
#include "corvane/icon.h"
#include "corvane/radio.h"
#include "corvane/say.h"
#include "corvane/scroll_bar.h"
#include "demo_menus.h"

using namespace cz;
using W = TWindowData;

namespace demo {

void showAbout(const Item& wnd) {
  Item about =
      TDialog::New({.cResName = "ABOUT", .hResources = call("GETINSTANCE"_f), .oWnd = wnd});
  TIcon::ReDefine({.nId = 201, .cResName = "DEMOICON", .oWnd = about});
  TButton::ReDefine({.nId = IDOK,
                     .bAction = block(with(about), [](Item& about) { about.send("End"_m, IDOK); }),
                     .oWnd = about});
  TDialog::Activate(about, {.lCentered = true});
}

void showTools(const Item& wnd) {
  Item tools = TDialog::New({.nTop = 60,
                             .nLeft = 60,
                             .nBottom = 150,
                             .nRight = 330,
                             .cCaption = "Tools",
                             .oWnd = wnd,
                             .lPixel = true});
  // In-memory controls land at twice their coordinates.
  TButton::New({.nRow = 6,
                .nCol = 6,
                .cCaption = "&Blue",
                .oWnd = tools,
                .bAction = block(with(wnd), [](Item& wnd) { setBackground(wnd, true); }),
                .nWidth = 36,
                .nHeight = 12,
                .lPixel = true});
  TButton::New({.nRow = 6,
                .nCol = 48,
                .cCaption = "&Grey",
                .oWnd = tools,
                .bAction = block(with(wnd), [](Item& wnd) { setBackground(wnd, false); }),
                .nWidth = 36,
                .nHeight = 12,
                .lPixel = true});
  TButton::New({.nRow = 6,
                .nCol = 90,
                .cCaption = "&Close",
                .oWnd = tools,
                .bAction = block(with(tools), [](Item& tools) { tools.send("End"_m); }),
                .nWidth = 36,
                .nHeight = 12,
                .lPixel = true});
  TDialog::Activate(tools, {.lModal = false});
}

namespace {

Item variable(const Var& v) {
  return block(with(v), [](Item& v, const Item& x) {
    if (!x.isNil()) v = x;
    return v;
  });
}

}  // namespace

void showOptions(const Item& wnd) {
  Item options =
      TDialog::New({.cResName = "OPTIONS", .hResources = call("GETINSTANCE"_f), .oWnd = wnd});
  Var size(2), level(0), bar{Item()}, levelSay{Item()};
  TRadMenu::Redefine(
      {.bSetGet = variable(size), .oWnd = options, .anIds = Item::array({301, 302, 303})});
  // Every move of the bar sets the level, which both says show at once.
  Var share{Item()};
  Item moved =
      block(with(level, bar, levelSay, share), [](Item& level, Item& bar, Item& say, Item& share) {
        level = bar.send("GetPos"_m);
        say.send("Refresh"_m);
        share.send("Refresh"_m);
      });
  *bar = TScrollBar::ReDefine({.nId = 311,
                               .nMin = 0,
                               .nMax = 10,
                               .nPgStep = 2,
                               .oWnd = options,
                               .bUp = moved,
                               .bDown = moved,
                               .bPgUp = moved,
                               .bPgDown = moved});
  (*bar)[TScrollBarData::bPos] =
      block(with(bar, moved), [](Item& bar, Item& moved, const Item& pos) {
        bar.send("SetPos"_m, pos);
        moved.eval();
      });
  Item showLevel = block(with(level), [](Item& level) { return level; });
  *levelSay = TSay::ReDefine({.nId = 312, .bText = showLevel, .oWnd = options});
  *share = TSay::ReDefine({.nId = 313,
                           .bText = block(with(level), [](Item& l) { return l * Item(10); }),
                           .oWnd = options,
                           .cPicture = "999 %"});
  Item close = block(with(options), [](Item& d) { d.send("End"_m); });
  TButtonBmp::ReDefine({.nId = IDOK, .bAction = close, .oWnd = options}, "DEMOLOGO", "textleft");
  TButtonBmp::ReDefine({.nId = IDCANCEL, .bAction = close, .oWnd = options, .lCancel = true},
                       "DEMOLOGO", "textleft");
  TDialog::Activate(options, {.lCentered = true});
}

}  // namespace demo
