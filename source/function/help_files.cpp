// The help functions of the object layer: the help file's check and its
// messages, WinHelp through declared DLL functions, HTML Help through the
// natives of html_help.cpp, and popups read from the popup text file.
#include <windows.h>

#include <string>

#include "corvane/dll_call.h"
#include "corvane/runtime.h"
#include "../portable/help_text.h"

namespace cz {
namespace {

// WinHelp commands
constexpr int kContext = 1, kIndex = 3, kContextPopup = 8, kFinder = 11, kKey = 257,
              kPartialKey = 261;
// HTML Help commands
constexpr int kDisplayTopic = 0, kDisplayToc = 1, kDisplayIndex = 2, kDisplaySearch = 3,
              kTextPopup = 14, kHelpContext = 15;

Item activeWindow() { return call("GETACTIVEWINDOW"_f); }

void attention(const std::string& text) { call("MSGSTOP"_f, text, " Attention"); }

// The help file set, when ISHELPFILE accepts it.
bool helpFileReady(std::string& file) {
  file = call("GETHELPFILE"_f).str();
  return call("ISHELPFILE"_f, file).log();
}

bool isCompiled(const std::string& file) { return help::isCompiledHelpName(file); }

}  // namespace

// ISHELPFILE(cFile): .T. for a file that exists; else a message and .F.
// A name past MAX_PATH names no file that Windows can open.
CZ_FUNCTION(ISHELPFILE) {
  std::string file = f[1].str();
  if (file.empty()) {
    attention("No Help file defined with SetHelpFile()!");
    return false;
  }
  if (file.size() >= MAX_PATH || !call("FILE"_f, file).log()) {
    attention("Help file '" + file + "' are not exist\r\nor name (with path) to long!");
    return false;
  }
  return true;
}

// SPWINHELP(hWnd, cFile, nCommand, nData), SPWINHELPC(hWnd, cFile, nCommand,
// cData): WinHelpA with the data as a number or as a text.
CZ_DLL_FUNCTION(SPWINHELP, {.dll = "User32.dll",
                            .entry = "WinHelpA",
                            .result = CT_BOOL,
                            .args = {CT_DWORD, CT_LPSTR, CT_DWORD, CT_DWORD}})
CZ_DLL_FUNCTION(SPWINHELPC, {.dll = "User32.dll",
                             .entry = "WinHelpA",
                             .result = CT_BOOL,
                             .args = {CT_DWORD, CT_LPSTR, CT_DWORD, CT_LPSTR}})

// HELPTOPIC([xTopic]): a context number, a keyword, or the topic set with
// SETHELPTOPIC; on a compiled help file the page (the contents without one).
CZ_FUNCTION(HELPTOPIC) {
  std::string file;
  if (!helpFileReady(file)) return false;
  const Item& topic = f[1];
  if (isCompiled(file) && call("EMPTY"_f, topic).log())
    call("CHMHELPTOPIC"_f);
  else if (isCompiled(file))
    call("CHMHELPTOPIC"_f, topic);
  else if (topic.isNumeric())
    call("SPWINHELP"_f, activeWindow(), file, kContext, topic);
  else if (topic.isString())
    call("SPWINHELPC"_f, activeWindow(), file, kKey, topic);
  else
    call("SPWINHELPC"_f, activeWindow(), file, kKey, call("STRIP_HTM"_f, call("GETHELPTOPIC"_f)));
  return Item();
}

// HELPINDEX([xTopic]): WinHelp's finder; on a compiled help file the page of
// xTopic, or of the topic set.
CZ_FUNCTION(HELPINDEX) {
  std::string file;
  if (!helpFileReady(file)) return false;
  if (isCompiled(file))
    call("CHMHELPTOPIC"_f, f[1]);
  else
    call("SPWINHELP"_f, activeWindow(), file, kFinder, 0);
  return Item();
}

// HELPSEARCH([cKey]): the keyword search begun with cKey ("" by default).
CZ_FUNCTION(HELPSEARCH) {
  std::string file;
  if (!helpFileReady(file)) return false;
  Item key = f[1].isNil() ? Item("") : f[1];
  if (isCompiled(file))
    call("CHMHELPINDEX"_f, key);
  else
    call("SPWINHELPC"_f, activeWindow(), file, kPartialKey, key);
  return Item();
}

// HELPPOPUP(nId, [nRow, nCol, hWnd]): the popup of a context number; on a
// compiled help file at the point given in hWnd, else by the focus.
CZ_FUNCTION(HELPPOPUP) {
  std::string file;
  if (!helpFileReady(file)) return false;
  if (!isCompiled(file))
    call("SPWINHELP"_f, activeWindow(), file, kContextPopup, f[1]);
  else if (f.pcount() >= 4)
    call("CHMHELPPOPUP"_f, f[1], f[2], f[3], f[4]);
  else
    call("CHMHELPPOPUP"_f, f[1], Item(), Item(), call("GETFOCUS"_f));
  return Item();
}

// WINHELP(cFile, nCommand = HELP_INDEX, nData = 0): any WinHelp command on
// any WinHelp file, unchecked.
CZ_FUNCTION(WINHELP) {
  if (isCompiled(f[1].str())) return Item();
  call("SPWINHELP"_f, activeWindow(), f[1], f[2].isNil() ? Item(kIndex) : f[2],
       f[3].isNil() ? Item(0) : f[3]);
  return Item();
}

// CHMHELPTOPIC([xTopic]): the contents without an argument, a context number,
// a page (".htm" added), or for anything else the topic set.
CZ_FUNCTION(CHMHELPTOPIC) {
  int command = kDisplayToc;
  Item data;
  const Item& topic = f[1];
  if (f.pcount() == 0) {
  } else if (topic.isNumeric()) {
    command = kHelpContext;
    data = topic;
  } else if (topic.isString()) {
    command = kDisplayTopic;
    data = call("EXTHTM"_f, topic);
  } else {
    command = kDisplayTopic;
    data = call("GETHELPTOPIC"_f);
  }
  call("HTML_HELP"_f, activeWindow(), call("GETHELPFILE"_f), command, data);
  return Item();
}

// CHMHELPINDEX([cKey]): the index at cKey, by default the topic set.
CZ_FUNCTION(CHMHELPINDEX) {
  Item key = f[1].isNil() ? call("GETHELPTOPIC"_f) : f[1];
  call("HTML_HELP"_f, activeWindow(), call("GETHELPFILE"_f), kDisplayIndex, key);
  return Item();
}

// CHMHELPSEARCH([cQuery]): the search run on cQuery, by default the topic set.
CZ_FUNCTION(CHMHELPSEARCH) {
  Item query = f[1].isNil() ? call("GETHELPTOPIC"_f) : f[1];
  call("HTMLSEARCH"_f, activeWindow(), call("GETHELPFILE"_f), kDisplaySearch, query);
  return Item();
}

// CHMHELPPOPUP(xTopic, [nRow, nCol, hWnd, nClrBack, nClrFore]): a popup of
// the text xTopic, or of the context number xTopic: its text in the popup
// file on disk, else the popup file inside the compiled help file.  The
// point is in hWnd's client area when hWnd is given, else on the screen;
// missing values come from SETHELPPOPUP.
CZ_FUNCTION(CHMHELPPOPUP) {
  Item settings = call("GETHELPPOPUP"_f);
  std::string popupFile = call("ALLTRIM"_f, settings[1]).str();
  const Item& topic = f[1];
  if (topic.isNumeric() && popupFile.empty()) {
    attention("No Help popup file available");
    return false;
  }
  Item row = f[2].isNil() ? settings[2] : f[2];
  Item col = f[3].isNil() ? settings[3] : f[3];
  Item back = f[5].isNil() ? settings[4] : f[5];
  Item fore = f[6].isNil() ? settings[5] : f[6];
  Item hWnd = f[4];
  if (hWnd.isNil()) {
    hWnd = activeWindow();
  } else {
    Item point = call("CLIENTTOSCREEN"_f, hWnd, Item::array({row, col}));
    row = point[1];
    col = point[2];
  }

  Item shown, file;
  if (topic.isNumeric()) {
    if (call("FILE"_f, popupFile).log()) {
      std::string id = call("ALLTRIM"_f, call("STR"_f, topic)).str();
      auto text = help::popupText(call("MEMOREAD"_f, popupFile).sv(), id);
      if (text) shown = *text;
    } else {
      file = call("GETHELPFILE"_f).str() + "::/" + popupFile;
      shown = topic;
    }
  } else if (topic.isString()) {
    Item trimmed = call("ALLTRIM"_f, topic);
    if (!trimmed.sv().empty()) shown = trimmed;
  }
  call("HTMLPOP"_f, hWnd, file, kTextPopup, shown, row, col, back, fore);
  return Item();
}

}  // namespace cz
