// The tests' hhctrl.ocx: HtmlHelpA writes each call as one line to the file
// that CORVANE_HH_LOG names (nothing when unset) and shows nothing.  Fields,
// TAB-separated: the window, the file ("-" for none), the command, then the
// data as that command carries it.
#include <windows.h>
#include <htmlhelp.h>

#include <cstdio>
#include <string>

namespace {

// Null becomes "-" while an empty string stays empty, so a test can tell the two apart.
std::string text(const char* s) { return s ? s : "-"; }

std::string number(long long n) { return std::to_string(n); }

// The command decides what data points to, so data is dereferenced only in the cases that know its
// type; the default case prints it as a bare number.
std::string describe(UINT command, DWORD_PTR data) {
  switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_INDEX: return data ? reinterpret_cast<const char*>(data) : "-";
    case HH_DISPLAY_SEARCH: {
      const auto* q = reinterpret_cast<const HH_FTS_QUERY*>(data);
      if (!q) return "-";
      return "size=" + number(q->cbStruct) + " unicode=" + number(q->fUniCodeStrings) +
             " query=" + text(q->pszSearchQuery) + " proximity=" + number(q->iProximity) +
             " stemmed=" + number(q->fStemmedSearch) + " titles=" + number(q->fTitleOnly) +
             " execute=" + number(q->fExecute) + " window=" + text(q->pszWindow);
    }
    case HH_DISPLAY_TEXT_POPUP: {
      const auto* p = reinterpret_cast<const HH_POPUP*>(data);
      if (!p) return "-";
      const RECT& m = p->rcMargins;
      // The colours go through LONG so that 0xFFFFFFFF prints as -1 and not as 4294967295; 255
      // stays 255.
      return "size=" + number(p->cbStruct) +
             " hinst=" + number(reinterpret_cast<UINT_PTR>(p->hinst)) +
             " id=" + number(p->idString) + " text=" + text(p->pszText) + " at=" + number(p->pt.x) +
             "," + number(p->pt.y) + " fore=" + number(LONG(p->clrForeground)) +
             " back=" + number(LONG(p->clrBackground)) + " margins=" + number(m.left) + "," +
             number(m.top) + "," + number(m.right) + "," + number(m.bottom) +
             " font=" + text(p->pszFont);
    }
    default: return number(static_cast<long long>(data));
  }
}

}  // namespace

extern "C" __declspec(dllexport) HWND WINAPI
    HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("CORVANE_HH_LOG", path, sizeof path);
  // The result is 0 for an unset variable and the needed size for a path that does not fit; in
  // both cases the buffer holds no usable path.
  if (n == 0 || n >= sizeof path) return nullptr;
  std::string line = number(reinterpret_cast<UINT_PTR>(caller)) + "\t" + text(file) + "\t" +
                     number(command) + "\t" + describe(command, data) + "\n";
  // Opened for appending and closed again on each call, so lines gather in call order and the test
  // can read and delete the file between calls. Binary mode keeps the line end a single newline
  // byte.
  if (FILE* log = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), log);
    std::fclose(log);
  }
  return nullptr;
}
