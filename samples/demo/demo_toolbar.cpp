/*
 * Builds the window's tool row and ties its layout to the window's resizing. The bar is made first
 * because each button is handed it as oBar, and the buttons stand in the order of the NewBar
 * calls. The helpers supply what those calls need: message actions, the Print button's menu and
 * the INI path.
 */
#include "demo_toolbar.h"

#include <windows.h>

#include <string>

#include "corvane/btnbar.h"
#include "corvane/window.h"

using namespace cz;

namespace {

// Cuts the program's full name after its last slash, so the file stands beside the program
// whatever the current directory is.
std::string iniPath() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe(path, n);
  return exe.substr(0, exe.find_last_of("\\/") + 1) + "corvane_demo.ini";
}

// Runs while the arguments of the Print button are put together, so this menu is begun and ended
// before the button is created.
Item printMenu() {
  call("MENUBEGIN"_f, true);
  call("MENUADDITEM"_f, "&Page");
  call("MENUADDITEM"_f, "&Selection");
  return call("MENUEND"_f);
}

Item say(const char* text) {
  return block(with(Item(text)), [](Item& t) { return call("MSGINFO"_f, t); });
}

}  // namespace

namespace demo {

void addToolBar(const Item& wnd) {
  // Sizes and side are left out, so New takes 28 by 28 buttons and the top side.
  Item bar = TBar::New({.oWnd = wnd, .l3D = true});
  TBtnBmp::NewBar({.cResName1 = "TOOLNEW",
                   .cMsg = "Start a new document",
                   .bAction = say("New"),
                   .oBar = bar,
                   .cToolTip = "New",
                   .cAction = "New()"});
  TBtnBmp::NewBar({.cResName1 = "TOOLOPEN",
                   .cMsg = "Open a document",
                   .bAction = say("Open"),
                   .oBar = bar,
                   .cToolTip = "Open",
                   .cAction = "Open()"});
  TBtnBmp::NewBar({.cResName1 = "TOOLSAVE",
                   .cMsg = "Save the document",
                   .bAction = say("Save"),
                   .oBar = bar,
                   .cToolTip = "Save",
                   .cAction = "Save()"});
  TBtnBmp::NewBar({.cResName1 = "TOOLPRINT",
                   .cMsg = "Print; the arrow chooses what",
                   .bAction = say("Print"),
                   .lGroup = true,
                   .oBar = bar,
                   .cToolTip = "Print",
                   .oPopup = printMenu()});
  TBtnBmp::NewBar({.cResName1 = "TOOLBOLD",
                   .cMsg = "Bold on or off",
                   .bAction = block([](const Item& btn) { btn.send("Toggle"_m); }),
                   .lGroup = true,
                   .oBar = bar,
                   .cToolTip = "Bold"});
  // The layout goes to the INI file whenever the window lays its bars out,
  // a move of the bar by its menu included.
  wnd[TWindowData::OnResize] =
      block(with(bar), [](Item& b, const Item&) { b.send("SaveIni"_m, "Main", Item(iniPath())); });
}

}  // namespace demo
