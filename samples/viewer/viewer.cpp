// The document viewer: an MDI frame whose File menu opens text files, each in
// a window of its own, with the window menu listing them.  Files named on the
// command line open at the start; "--auto-close N" ends the viewer after N
// milliseconds.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "corvane/runtime.h"
#include "corvane/timer.h"

using namespace cz;
using W = TWindowData;

namespace {

const Item none;

// The lines of a text file, without their line ends.
Item linesOf(const std::string& text) {
  Item lines = Item::array();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.push(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// A document window showing the file; the window keeps its lines in Cargo.
void openDocument(const Item& frame, const std::string& path) {
  if (!call("FILE"_f, path).log()) {
    MessageBoxA(nullptr, ("Cannot find " + path).c_str(), "Viewer", MB_ICONWARNING);
    return;
  }
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  Item doc = TMdiChild::New({.cTitle = name,
                             .oWnd = frame,
                             .nClrFore = call("NRGB"_f, 0, 0, 0),
                             .nClrBack = call("NRGB"_f, 255, 255, 255)});
  doc[W::Cargo] = linesOf(call("MEMOREAD"_f, path).str());
  doc[W::bPainted] = block([](const Item&, const Item&, const Item& self) {
    const Item& lines = self[W::Cargo];
    int lineHeight = std::max<int>(self[W::nChrHeight].ni(), 16);
    for (std::size_t i = 1; i <= lines.len(); ++i)
      self.send("Say"_m, int(i - 1) * lineHeight + 4, 6, lines[i], none, none, none, true);
    return 0;
  });
  doc.send("Show"_m);
  doc.send("SetFocus"_m);
}

// The File menu's Open...: a text file chosen in the file dialog.
void askAndOpen(const Item& frame) {
  Item path = call("CGETFILE"_f, "Text files (*.txt)|*.txt|All files (*.*)|*.*", "Open");
  if (path.isString() && !path.sv().empty()) openDocument(frame, path.str());
}

// File (Open..., Exit), the window menu and the help menu.
Item viewerMenu() {
  Item bar = call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&File");
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&Open...", "Opens a text file", none, none,
       block([] { askAndOpen(call("GETWNDFRAME"_f)); }));
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "E&xit", "Closes every document and the viewer", none, none,
       block([] { call("GETWNDFRAME"_f).send("End"_m); }));
  call("MENUEND"_f);
  bar.send("AddMdi"_m);
  bar.send("AddHelp"_m, "Corvane document viewer", "The Corvane developers");
  return call("MENUEND"_f);
}

}  // namespace

CZ_FUNCTION(MAIN) {
  int autoCloseMs = 0;
  std::vector<std::string> files;
  for (int i = 1; i <= f.pcount(); ++i) {
    std::string arg = f[i].str();
    if (arg == "--auto-close" && i < f.pcount())
      autoCloseMs = int(call("VAL"_f, f[++i]).i64());
    else
      files.push_back(arg);
  }

  Item frame = TMdiFrame::New({.nTop = 2, .nLeft = 4, .nBottom = 32, .nRight = 100,
                               .cTitle = "Document viewer", .oMenu = viewerMenu()});
  Item closer;
  if (autoCloseMs > 0) {
    closer = TTimer::New({.nInterval = autoCloseMs,
                          .bAction = block(with(frame), [](Item& frame) { frame.send("End"_m); }),
                          .oWnd = frame});
    closer.send("Activate"_m);
  }
  // The files of the command line open once the frame is on the screen.
  Item names = Item::array();
  for (const std::string& file : files) names.push(file);
  frame[W::bInit] = block(with(names), [](Item& names, const Item& frame) {
    for (std::size_t i = 1; i <= names.len(); ++i) openDocument(frame, names[i].str());
    if (names.len() > 1) frame.send("Tile"_m);
  });

  frame.send("Activate"_m, "NORMAL");
  if (closer.isObject()) closer.send("End"_m);
  return Item();
}
