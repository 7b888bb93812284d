// The document viewer: an MDI frame whose File menu opens text files, each in
// a window of its own, with the window menu listing them.  Files named on the
// command line, dropped on the frame or sent by another program as the DDE
// command [open("name")] (service "Viewer", topic "System") open too.  F1
// asks for viewer.chm beside the program.  The open files and the frame's
// place are kept in viewer.cvm in the current directory when the viewer ends
// and come back at its next start; File > Save layout as source writes
// viewer_layout.prg.  "--auto-close N" ends the viewer after N milliseconds.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "corvane/runtime.h"
#include "corvane/text.h"
#include "corvane/timer.h"

using namespace cz;
using W = TWindowData;
using F = TMdiFrameData;
using C = TMdiClientData;

namespace {

const Item none;

const char* const kLayoutFile = "viewer.cvm";
const char* const kLayoutSource = "viewer_layout.prg";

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

// A document window showing the file; the window keeps {path, lines} in
// Cargo.  False, and nothing opened, when there is no such file.
bool openDocument(const Item& frame, const std::string& path) {
  if (!call("FILE"_f, path).log()) return false;
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  Item doc = TMdiChild::New({.cTitle = name,
                             .oWnd = frame,
                             .nClrFore = call("NRGB"_f, 0, 0, 0),
                             .nClrBack = call("NRGB"_f, 255, 255, 255)});
  doc[W::Cargo] = Item::array({path, linesOf(call("MEMOREAD"_f, path).str())});
  doc[W::cToolTip] = path;
  doc[W::bPainted] = block([](const Item&, const Item&, const Item& self) {
    const Item& lines = self[W::Cargo][2];
    int lineHeight = std::max<int>(self[W::nChrHeight].ni(), 16);
    for (std::size_t i = 1; i <= lines.len(); ++i)
      self.send("Say"_m, int(i - 1) * lineHeight + 4, 6, lines[i], none, none, none, true);
    return 0;
  });
  doc.send("Show"_m);
  doc.send("SetFocus"_m);
  return true;
}

void openOrWarn(const Item& frame, const std::string& path) {
  if (!openDocument(frame, path))
    MessageBoxA(nullptr, ("Cannot find " + path).c_str(), "Viewer", MB_ICONWARNING);
}

// The paths of the open documents, oldest first.
Item openPaths(const Item& frame) {
  Item paths = Item::array();
  const Item& docs = frame[F::oWndClient][C::aWnd];
  for (std::size_t i = 1; i <= docs.len(); ++i) paths.push(docs[i][W::Cargo][1]);
  return paths;
}

// The name of the DDE command [open("name")], written exactly so; "" for
// any other command.
std::string commandedFile(const std::string& command) {
  const std::string head = "[open(\"", tail = "\")]";
  if (command.size() <= head.size() + tail.size() || !command.starts_with(head) ||
      !command.ends_with(tail))
    return "";
  std::string name = command.substr(head.size(), command.size() - head.size() - tail.size());
  return name.find('"') == std::string::npos ? name : "";
}

// The layout travels in Cargo of a hidden window of its own, {the open
// paths, {nTop, nLeft, nWidth, nHeight} of the frame}: loading a record into
// the frame would replace its menu with one that a form file cannot give
// actions to.
void saveLayout(const Item& frame) {
  frame.send("CoorsUpdate"_m);
  Item layout = TWindow::New();
  layout[W::Cargo] = Item::array({openPaths(frame),
                                  Item::array({frame[W::nTop], frame[W::nLeft],
                                               frame.send("nWidth"_m), frame.send("nHeight"_m)})});
  layout.send("SaveFile"_m, kLayoutFile);
  layout.send("End"_m);
}

// The last run's place and files, when it left a layout.
void restoreLayout(const Item& frame) {
  if (!call("FILE"_f, kLayoutFile).log()) return;
  Item layout = TWindow::New();
  layout.send("LoadFile"_m, kLayoutFile);
  Item saved = layout[W::Cargo];
  layout.send("End"_m);
  if (!saved.isArray() || saved.len() != 2 || !saved[1].isArray() || !saved[2].isArray() ||
      saved[2].len() != 4)
    return;
  const Item& place = saved[2];
  frame.send("Move"_m, place[1], place[2], place[3], place[4]);
  const Item& paths = saved[1];
  for (std::size_t i = 1; i <= paths.len(); ++i)
    if (paths[i].isString()) openDocument(frame, paths[i].str());
}

// The File menu's Open...: a text file chosen in the file dialog.
void askAndOpen(const Item& frame) {
  Item path = call("CGETFILE"_f, "Text files (*.txt)|*.txt|All files (*.*)|*.*", "Open");
  if (path.isString() && !path.sv().empty()) openOrWarn(frame, path.str());
}

// File (Open..., Save layout as source, Exit), the window menu and the help
// menu.
Item viewerMenu() {
  Item bar = call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&File");
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&Open...", "Opens a text file", none, none,
       block([] { askAndOpen(call("GETWNDFRAME"_f)); }));
  call("MENUADDITEM"_f, "Save layout as &source", "Writes the frame as a program", none, none,
       block([] { call("GETWNDFRAME"_f).send("cGenPrg"_m, kLayoutSource); }));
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
    restoreLayout(frame);
    for (std::size_t i = 1; i <= names.len(); ++i) openOrWarn(frame, names[i].str());
    if (names.len() > 1) frame.send("Tile"_m);
  });
  frame[W::bValid] = block([] {
    saveLayout(call("GETWNDFRAME"_f));
    return true;
  });
  frame[F::oWndClient][W::cToolTip] = "Drop text files here to open them";

  // Another program's [open("name")] by DDE: any other command is refused.
  frame[W::bDdeInit] = block([](const Item&, const Item& cApplication, const Item& cTopic) {
    return upperCase(cApplication.sv()) == "VIEWER" && upperCase(cTopic.sv()) == "SYSTEM";
  });
  frame[W::bDdeExecute] = block([](const Item&, const Item& cCommand) {
    std::string path = commandedFile(cCommand.str());
    return !path.empty() && openDocument(call("GETWNDFRAME"_f), path);
  });

  char program[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string folder(program, length);
  folder.resize(folder.find_last_of('\\') + 1);
  call("SETHELPFILE"_f, folder + "viewer.chm");

  Item dropped = block([](const Item&, const Item&, const Item& aFiles) {
    Item frame = call("GETWNDFRAME"_f);
    for (std::size_t i = 1; i <= aFiles.len(); ++i) openOrWarn(frame, aFiles[i].str());
  });
  frame.send("Activate"_m, "NORMAL", none, none, none, none, none, none, none, none, none, none,
             none, none, none, none, none, none, dropped);
  if (closer.isObject()) closer.send("End"_m);
  return Item();
}
