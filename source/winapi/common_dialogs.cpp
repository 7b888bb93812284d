// The colour, find and file common dialogs: CHOOSECOLOR, FINDTEXT, CGETFILE
// and GETFILTERINDEX.
#include "common_dialogs.h"

#include <commdlg.h>

#include <algorithm>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// The Find dialog is modeless: its record and buffer outlive FINDTEXT.
struct FindState {
  FINDREPLACEA record{};
  char buffer[128] = {};
  UINT message = 0;       // "commdlg_FindReplace", registered on the first call
  HWND dialog = nullptr;  // the open Find dialog, if any
};
FindState& findState() {
  static FindState state;
  return state;
}

// The filter index the user left in the last file dialog.
WORD lastFilterIndex = 0;

UINT_PTR CALLBACK colourHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL CALLBACK setFont(HWND child, LPARAM font) {
  SendMessageA(child, WM_SETFONT, WPARAM(font), TRUE);
  return TRUE;
}

std::string textUpTo(const Item& v, std::size_t limit) {
  return std::string(v.sv().substr(0, limit));
}

// "Bitmaps|*.bmp|All|*.*" as the filter Windows reads: zero-ended parts,
// whole pairs only, then one more zero.
std::string filterOf(std::string_view mask) {
  std::string filter;
  std::size_t parts = 0, pairEnd = 0;
  for (std::size_t start = 0; start <= mask.size();) {
    std::size_t bar = std::min(mask.find('|', start), mask.size());
    filter.append(mask.substr(start, bar - start));
    filter.push_back('\0');
    if (++parts % 2 == 0) pairEnd = filter.size();
    start = bar + 1;
  }
  filter.resize(pairEnd);
  filter.push_back('\0');
  if (pairEnd == 0) filter.push_back('\0');
  return filter;
}

}  // namespace

namespace cz::win {

void buildFileDialog(const Frame& f, FileDialogRequest& r) {
  const Item &mask = f[1], &title = f[2], &index = f[3], &initialDir = f[4];
  const std::string maskText = textUpTo(mask, 398);
  r.filter = filterOf(maskText);
  r.title = title.isString() ? textUpTo(title, 255) : "Select the file";
  r.initialDir = initialDir.isString() ? textUpTo(initialDir, 255) : "";
  r.save = f.pcount() >= 5 && f[5].isLogical() && f[5].log();

  DWORD flags;
  if (f.pcount() < 7)
    flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  else if (f[7].isNumeric() && f[7].nl() != 0)
    flags = DWORD(f[7].nl());
  else
    flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (r.save ? OFN_HIDEREADONLY : 0) |
            (f[6].isLogical() && f[6].log() ? OFN_LONGNAMES : 0);

  std::string initialName;
  if (f.pcount() >= 8 && f[8].isString())
    initialName = textUpTo(f[8], 255);
  else if (maskText.find('|') == std::string::npos)
    initialName = textUpTo(mask, 255);
  r.name.assign(flags & OFN_ALLOWMULTISELECT ? 5128 : 256, '\0');
  std::copy(initialName.begin(), initialName.end(), r.name.begin());

  r.record = {};
  r.record.lStructSize = 76;  // the form without the Windows 2000 fields
  r.record.hwndOwner = GetActiveWindow();
  r.record.nFilterIndex = std::max<DWORD>(DWORD(index.nl()) & 0xFF, 1);
  r.record.nMaxFile = DWORD(r.name.size());
  r.record.Flags = flags;
  pointInto(r);
}

void pointInto(FileDialogRequest& r) {
  r.record.lpstrFilter = r.filter.c_str();
  r.record.lpstrFile = r.name.data();
  r.record.lpstrInitialDir = r.initialDir.c_str();
  r.record.lpstrTitle = r.title.c_str();
}

INT_PTR CALLBACK DlgFontHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  static const char* kFontProp = "CorvaneDlgFont";
  if (message == WM_INITDIALOG) {
    HFONT font =
        CreateFontA(14, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SetPropA(dialog, kFontProp, font);
    EnumChildWindows(dialog, setFont, LPARAM(font));
  } else if (message == WM_DESTROY) {
    if (HANDLE font = RemovePropA(dialog, kFontProp)) DeleteObject(font);
  }
  return 0;
}

}  // namespace cz::win

// CHOOSECOLOR([nInitColor], [nFlags]): the colour chosen, or nInitColor when
// the user cancels.
CZ_NATIVE_ENTERS_WINDOWS(CHOOSECOLOR) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = 0xFFFFFF - COLORREF(i) * 0x101010;
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetActiveWindow();
  cc.rgbResult = f[1].isNumeric() ? COLORREF(f[1].nl()) : 0;
  cc.lpCustColors = custom;
  cc.Flags = (f[2].isNumeric() ? DWORD(f[2].nl()) : CC_RGBINIT | CC_FULLOPEN) | CC_ENABLEHOOK;
  cc.lpfnHook = colourHook;
  if (ChooseColorA(&cc)) return Item(std::int64_t(cc.rgbResult));
  return Item(std::int64_t(f[1].isNumeric() ? f[1].nl() : 0));
}

// FINDTEXT(cFind, [hWndOwner], oDialog, @nFindMsg): the modeless Find
// dialog's handle.  While one is open it is brought forward and answered,
// since the record it works on is the process's only one.
CZ_NATIVE_ENTERS_WINDOWS(FINDTEXT) {
  FindState& s = findState();
  if (!s.message) {
    s.message = RegisterWindowMessageA(FINDMSGSTRINGA);
    f.store(4, std::int64_t(s.message));
  }
  if (s.dialog && IsWindow(s.dialog)) {
    SetForegroundWindow(s.dialog);
    return handleItem(s.dialog);
  }
  HWND owner = handle(f[2]);
  s.record = {};
  s.record.lStructSize = sizeof s.record;
  s.record.hwndOwner = owner ? owner : GetActiveWindow();
  if (!f[1].sv().empty()) {
    std::string_view text = f[1].sv().substr(0, sizeof s.buffer - 4);
    std::fill(std::begin(s.buffer), std::end(s.buffer), '\0');
    std::copy(text.begin(), text.end(), s.buffer);
  }
  s.record.lpstrFindWhat = s.buffer;
  s.record.wFindWhatLen = 125;
  s.dialog = FindTextA(&s.record);
  return handleItem(s.dialog);
}

// CGETFILE(cMask, [cTitle], [nFilterIndex], [cInitDir], [lSave], [lLongNames],
// [nFlags], [cFile]): the chosen name, "" on cancel.  A multiple selection
// answers the directory and the names, each zero-ended, then one more zero.
CZ_NATIVE_ENTERS_WINDOWS(CGETFILE) {
  if (f.pcount() == 0) return "";
  FileDialogRequest r;
  buildFileDialog(f, r);
  lastFilterIndex = 0;
  BOOL chosen = r.save ? GetSaveFileNameA(&r.record) : GetOpenFileNameA(&r.record);
  lastFilterIndex = WORD(r.record.nFilterIndex);
  if (!chosen) return "";
  if (!r.save && (r.record.Flags & OFN_ALLOWMULTISELECT)) {
    std::size_t end = r.name.find(std::string_view("\0\0", 2));
    return r.name.substr(0, end == std::string::npos ? r.name.size() : end + 2);
  }
  return std::string(r.name.c_str());
}

// GETFILTERINDEX(): the filter left selected in the last CGETFILE dialog.
CZ_FUNCTION(GETFILTERINDEX) { return std::int64_t(lastFilterIndex); }
