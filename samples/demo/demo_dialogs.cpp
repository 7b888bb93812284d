/*
 * Builds and runs two dialogs owned by the demo window: one bound to a resource template, one laid
 * out in code. Their buttons act through blocks that carry the window or dialog they work on; the
 * recolouring itself is left to setBackground, which also updates the menus' check marks.
 */
#include "demo_dialogs.h"

#include <windows.h>

#include "corvane/control.h"
#include "corvane/dialog.h"
#include "demo_menus.h"

using namespace cz;
using W = TWindowData;

namespace demo {

void showAbout(const Item& wnd) {
  Item about =
      TDialog::New({.cResName = "ABOUT", .hResources = call("GETINSTANCE"_f), .oWnd = wnd});
  // ReDefine binds to the button already in the template, so it needs an id but no position.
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
  // Each column is the one before plus the width of 36 and a gap of 6: 6, 48, 90.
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
  // Modeless, so the call returns while the dialog is still open; the buttons' blocks must
  // therefore hold their items themselves and not refer to this function's locals.
  TDialog::Activate(tools, {.lModal = false});
}

}  // namespace demo
