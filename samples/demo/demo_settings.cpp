// The demo's window position in "corvane_demo.ini" beside the program.
#include "demo_settings.h"

#include <windows.h>

#include <string>

#include "corvane/ini.h"
#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

namespace {

// Builds the path from the program's own full name: everything up to and including the last slash,
// then the INI file's name. With no slash in it, find_last_of gives npos, npos + 1 wraps to 0 and
// the bare file name is left.
Item iniFile() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe(path, n);
  Item ini =
      TIni::New({.cIniFile = exe.substr(0, exe.find_last_of("\\/") + 1) + "corvane_demo.ini"});
  ini[TIniData::lAutoSet] = false;
  return ini;
}

}  // namespace

namespace demo {

void keepPosition(const Item& wnd) {
  Item ini = iniFile();
  Item top = ini.send("Get"_m, "Window", "Top", -1), left = ini.send("Get"_m, "Window", "Left", -1);
  // The default -1 marks a missing entry, so the window moves only when both values are zero or
  // more.
  if (top.i64() >= 0 && left.i64() >= 0) wnd.send("Move"_m, top, left);
  wnd[W::bMoved] = block(with(wnd, ini), [](Item& wnd, Item& ini, const Item&, const Item&) {
    Item rect = call("GETWNDRECT"_f, wnd[W::hWnd]);  // {top, left, bottom, right}
    if (!rect.isArray() || call("ISICONIC"_f, wnd[W::hWnd]).log()) return;
    ini.send("Set"_m, "Window", "Top", rect[1]);
    ini.send("Set"_m, "Window", "Left", rect[2]);
  });
}

}  // namespace demo
