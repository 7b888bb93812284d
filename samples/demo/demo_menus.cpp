// The demo's menus.  Its background is blue or grey, shown by check marks in
// View and in the right-click popup; View's reset item is greyed while there
// is nothing to reset and answers Ctrl+R; the 2007 switch builds the bar
// again in the other look.
#include "demo_menus.h"

#include <windows.h>

#include <string>

#include "corvane/clipboard.h"
#include "corvane/menu.h"
#include "corvane/printer.h"
#include "corvane/runtime.h"
#include "corvane/window.h"
#include "demo_customer.h"
#include "demo_dialogs.h"

using namespace cz;
using W = TWindowData;
using M = TMenuData;
using I = TMenuItemData;

namespace {

Item rgb(int r, int g, int b) { return call("NRGB"_f, r, g, b); }
Item blue() { return rgb(32, 64, 128); }
Item grey() { return rgb(96, 96, 96); }
bool isBlue(const Item& wnd) { return wnd[W::nClrPane].num() == blue().num(); }

// Ticks the background items of the menu at every depth.
void markBackground(const Item& menu, bool blueNow) {
  const Item& items = menu[M::aMenuItems];
  for (std::size_t i = 1; items.isArray() && i <= items.len(); ++i) {
    const Item& item = items[i];
    if (item[I::Cargo].isLogical()) item.send("SetCheck"_m, item[I::Cargo].log() == blueNow);
    if (item[I::bAction].isObject()) markBackground(item[I::bAction], blueNow);
  }
}

// A background item: its Cargo tells which background it stands for.
Item addBackgroundItem(const Item& wnd, const char* prompt, bool forBlue) {
  Item item = call(
      "MENUADDITEM"_f, prompt, "Paints the window in this colour", isBlue(wnd) == forBlue, Item(),
      block(with(wnd),
            [](Item& wnd, const Item& item) { demo::setBackground(wnd, item[I::Cargo].log()); }));
  item[I::Cargo] = forBlue;
  return item;
}

void addDialogItems(const Item& wnd) {
  call("MENUADDITEM"_f, "&Tool dialog...", "A modeless dialog that recolours the window", Item(),
       Item(), block(with(wnd), [](Item& wnd, const Item&) { demo::showTools(wnd); }));
  call("MENUADDITEM"_f, "&Options...", "Text size and level, from the demo's resources", Item(),
       Item(), block(with(wnd), [](Item& wnd, const Item&) { demo::showOptions(wnd); }));
  call("MENUADDITEM"_f, "C&ustomer...", "A customer form; its values show in the window after OK",
       Item(), Item(), block(with(wnd), [](Item& wnd, const Item&) { demo::showCustomer(wnd); }));
  call("MENUADDITEM"_f, "&About this demo...", "The about dialog, from the demo's resources",
       Item(), Item(), block(with(wnd), [](Item& wnd, const Item&) { demo::showAbout(wnd); }));
}

void addResetItem(const Item& wnd) {
  call("MENUADDITEM"_f, "&Reset counters\tCtrl+R", "Sets the counters back to 0", Item(), Item(),
       block(with(wnd), [](Item& wnd, const Item&) { wnd.send("ResetCounters"_m); }), Item(),
       Item(), Item(), Item(), FCONTROL, 'R', Item(), Item(),
       block(with(wnd), [](Item& wnd, const Item&) {
         return Item(wnd.send("nKeys"_m).num() + wnd.send("nClicks"_m).num() > 0);
       }));
}

// A run-time error that may be retried: the error handler's report and its
// question; Retry goes back to the program.
void raiseDemoError() {
  ErrorInfo e;
  e.subSystem = "DEMO";
  e.subCode = 1;
  e.description = "Raised from the View menu";
  e.canRetry = true;
  raiseRetry(retryableError(e));
}

void buildBar(const Item& wnd, bool look2007);

void addViewMenu(const Item& wnd, bool look2007) {
  call("MENUADDITEM"_f, "&View");
  call("MENUBEGIN"_f);
  addBackgroundItem(wnd, "&Blue background", true);
  addBackgroundItem(wnd, "&Grey background", false);
  call("MENUADDITEM"_f);
  addResetItem(wnd);
  call("MENUADDITEM"_f);
  addDialogItems(wnd);
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "Office &2007 look", "Paints the menus as Office 2007 did", look2007,
       Item(), block(with(wnd), [](Item& wnd, const Item&) {
         buildBar(wnd, !wnd[W::oMenu][M::l2007].log());
       }));
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "Raise an &error", "Shows the error handler; Retry goes on", Item(), Item(),
       block([](const Item&) { raiseDemoError(); }));
  call("MENUEND"_f);
}

// File, Preview beside Print: the window's drawing recorded as a page and
// shown in the print preview.
void addPreviewItem(const Item& wnd, const Item& fileMenu) {
  Item preview = block(with(wnd), [](Item& wnd) {
    Item printer = call("PRINTBEGIN"_f, wnd.send("cTitle"_m), false, true, Item(), false, false);
    call("PAGEBEGIN"_f);
    call("SYSREFRESH"_f);  // the window repaints after the printer's set-up
    call("WNDPRINT"_f, wnd[W::hWnd], printer[TPrinterData::hDCOut], 0, 0, 4);
    call("PAGEEND"_f);
    return call("PRINTEND"_f);
  });
  fileMenu.send("Insert"_m,
                TMenuItem::New({.cPrompt = "Pre&view...",
                                .cMsg = "Shows the window's page in the print preview",
                                .bAction = preview}),
                8);
}

// The bar in the look asked for; the one it replaces is ended.
void buildBar(const Item& wnd, bool look2007) {
  Item previous = wnd[W::oMenu];
  Item bar = call("MENUBEGIN"_f, false, false, Item(), look2007);
  bar.send("AddFile"_m);
  bar.send("AddEdit"_m);
  addViewMenu(wnd, look2007);
  bar.send("AddHelp"_m, "Corvane demo", "A Win32 GUI through an xBase object model");
  call("MENUEND"_f);
  addPreviewItem(wnd, bar[M::aMenuItems][1][I::bAction]);
  wnd.send("SetMenu"_m, bar);
  if (previous.isObject()) previous.send("End"_m);
}

Item buildPopup(const Item& wnd) {
  Item popup = call("MENUBEGIN"_f, true);
  addBackgroundItem(wnd, "&Blue background", true);
  addBackgroundItem(wnd, "&Grey background", false);
  call("MENUADDITEM"_f);
  addResetItem(wnd);
  call("MENUEND"_f);
  return popup;
}

void addAboutToSystemMenu(const Item& wnd) {
  call("MENUBEGIN"_f, false, true, wnd);
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "&About Corvane demo...", "Shows what the demo is", Item(), Item(),
       block([](const Item&) {
         return call("MSGABOUT"_f, "Corvane demo", "A Win32 GUI through an xBase object model");
       }));
  call("MENUEND"_f);
}

}  // namespace

namespace demo {

void setBackground(const Item& wnd, bool toBlue) {
  wnd.send("SetColor"_m, wnd[W::nClrText], toBlue ? blue() : grey());
  for (const Item& menu : {wnd[W::oMenu], wnd[W::oPopup]})
    if (menu.isObject()) markBackground(menu, toBlue);
  wnd.send("Refresh"_m);
}

void addMenuMethods(ClassBuilder& c) {
  // File, Open asks for a file through the common dialog and names it.
  c.method("Open", [](const Item&) {
    Item name = call("CGETFILE"_f, "Text files (*.txt)|*.txt|All files (*.*)|*.*", "Open");
    if (name.isString() && !name.sv().empty()) call("MSGINFO"_f, "Chosen: " + name.str(), "Open");
    return Item();
  });
}

void addMenus(const Item& wnd) {
  buildBar(wnd, false);
  addAboutToSystemMenu(wnd);
  // Edit's Copy puts the counters as text and the window's drawing as a
  // picture on the clipboard, both at once.
  wnd[W::bCopy] = block([](const Item& wnd) {
    std::string text = "Keys: " + std::to_string(wnd.send("nKeys"_m).i64()) +
                       "   Clicks: " + std::to_string(wnd.send("nClicks"_m).i64());
    Item board = TClipBoard::New({.oWnd = wnd});
    if (!board.send("Open"_m).log()) return;
    board.send("Empty"_m);
    call("SETCLIPBOARDDATA"_f, 1, text);
    Item picture = call("WNDBITMAP"_f, wnd[W::hWnd]);
    call("SETCLIPBOARDDATA"_f, 2, picture);  // the clipboard takes a copy
    call("DELETEOBJECT"_f, picture);
    board.send("Close"_m);
  });
  // The popup is made once and kept as the window's popup between its runs.
  wnd[W::oPopup] = buildPopup(wnd);
  wnd[W::bRClicked] = block([](const Item& nRow, const Item& nCol, const Item&, const Item& wnd) {
    wnd[W::oPopup].send("Activate"_m, nRow, nCol, wnd, false);
  });
}

void endMenus(const Item& wnd) {
  if (wnd[W::oPopup].isObject()) wnd[W::oPopup].send("End"_m);
  wnd[W::oPopup] = Item();
}

}  // namespace demo
