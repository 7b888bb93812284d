// HTML Help: "HtmlHelpA" of hhctrl.ocx, loaded on the first call (tried again
// at every call while it cannot be loaded) and freed at the program's end;
// the search and popup records it takes.
#include <windows.h>
#include <htmlhelp.h>

#include "corvane/runtime.h"
#include "corvane/startup.h"
#include "native.h"

namespace cz::win {
namespace {

static_assert(sizeof(HH_FTS_QUERY) == 32 && sizeof(HH_POPUP) == 52);

using HtmlHelpEntry = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

struct HtmlHelpModule {
  HMODULE module = nullptr;
  HtmlHelpEntry entry = nullptr;
};

HtmlHelpModule& htmlHelp() {
  static HtmlHelpModule m;
  return m;
}

HtmlHelpEntry htmlHelpEntry() {
  HtmlHelpModule& m = htmlHelp();
  if (!m.module) {
    m.module = LoadLibraryA("hhctrl.ocx");
    m.entry = m.module ? reinterpret_cast<HtmlHelpEntry>(
                             reinterpret_cast<void*>(GetProcAddress(m.module, "HtmlHelpA")))
                       : nullptr;
  }
  return m.entry;
}

// The entry point for a call about that file: none for a file name longer
// than a path (Wine's hhctrl.ocx dies on one).
HtmlHelpEntry entryFor(const Item& file) {
  if (file.isString() && file.sv().size() >= MAX_PATH) return nullptr;
  return htmlHelpEntry();
}

// A text argument's bytes, or no text.
const char* textOrNull(const Item& v) { return v.isString() ? v.c_str() : nullptr; }

// A number as a command's data: the context number of HH_HELP_CONTEXT; for
// any other command an address (of a text or a record), passed only when
// the memory there may be read.
DWORD_PTR numericData(UINT command, const Item& number) {
  auto value = DWORD_PTR(std::uint32_t(number.nl()));
  if (command == HH_HELP_CONTEXT || value == 0) return value;
  std::size_t size = command == HH_DISPLAY_SEARCH       ? sizeof(HH_FTS_QUERY)
                     : command == HH_DISPLAY_TEXT_POPUP ? sizeof(HH_POPUP)
                                                        : 1;
  return accessibleMemory(reinterpret_cast<const void*>(value), size) ? value : 0;
}

}  // namespace

// HTML_HELP(hWnd, cFile, nCommand, xData): xData a text (its address), a
// number, or anything else (0).
CZ_NATIVE_ENTERS_WINDOWS(HTML_HELP) {
  HtmlHelpEntry entry = entryFor(f[2]);
  if (!entry) return Item();
  const Item& data = f[4];
  auto command = UINT(f[3].nl());
  DWORD_PTR value = data.isString()    ? reinterpret_cast<DWORD_PTR>(data.c_str())
                    : data.isNumeric() ? numericData(command, data)
                                       : 0;
  entry(handle(f[1]), textOrNull(f[2]), command, value);
  return Item();
}

// HTMLSEARCH(hWnd, cFile, nCommand, cQuery): the search page run on the
// query (the command is always HH_DISPLAY_SEARCH).
CZ_NATIVE_ENTERS_WINDOWS(HTMLSEARCH) {
  HtmlHelpEntry entry = entryFor(f[2]);
  if (!entry) return Item();
  HH_FTS_QUERY query{};
  query.cbStruct = sizeof query;
  query.pszSearchQuery = f[4].c_str();
  query.fExecute = TRUE;
  query.pszWindow = "";
  entry(handle(f[1]), textOrNull(f[2]), HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
  return Item();
}

// HTMLPOP(hWnd, cFile, nCommand, xTopic, nRow, nCol, nClrBack, nClrFore): a
// popup of string id xTopic in cFile, or of the text xTopic; at (nCol, nRow)
// on the screen, or without a position 20 pixels above the mouse.
CZ_NATIVE_ENTERS_WINDOWS(HTMLPOP) {
  HtmlHelpEntry entry = entryFor(f[2]);
  if (!entry) return Item();
  const Item& topic = f[4];
  HH_POPUP popup{};
  popup.cbStruct = sizeof popup;
  popup.idString = topic.isNumeric() ? UINT(topic.nl()) : 0;
  popup.pszText = textOrNull(topic);
  if (f.pcount() >= 6) {
    popup.pt = {f[6].nl(), f[5].nl()};
  } else {
    GetCursorPos(&popup.pt);
    popup.pt.y -= 20;
  }
  popup.clrBackground = f[7].isNumeric() ? COLORREF(f[7].nl()) : COLORREF(-1);
  popup.clrForeground = f[8].isNumeric() ? COLORREF(f[8].nl()) : COLORREF(-1);
  popup.rcMargins = {-1, -1, -1, -1};
  popup.pszFont = "Tahoma, 8, , ";
  entry(handle(f[1]), topic.isNumeric() ? textOrNull(f[2]) : nullptr, HH_DISPLAY_TEXT_POPUP,
        reinterpret_cast<DWORD_PTR>(&popup));
  return Item();
}

CZ_FUNCTION(FREEHTMLDLL) {
  HtmlHelpModule& m = htmlHelp();
  if (m.module) FreeLibrary(m.module);
  m = {};
  return Item();
}

CZ_EXIT_PROCEDURE(CHMEXIT$) { return call("FREEHTMLDLL"_f); }

}  // namespace cz::win
