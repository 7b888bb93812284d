/*
 * Shows a test window, feeds it keyboard input and reads menu items back from Windows. The keys go
 * to whichever window has the focus, so shown() comes before pressKeys or chord. Clipboard work
 * runs in a child process, either waited for or left to the caller.
 */
#include "menu_support.h"

#include <vector>

#include "gui_test.h"
#include "probe_window.h"

namespace menutest {

CZ_CLASS(TCzMenuWindow, TWindow) {
  c.classData("lRegistered", false);
  c.method("MeasureItem", [](const Item&) { return Item(); });
  c.method("DrawItem", [](const Item&) { return Item(); });
}

Item newMenuWindow() { return probe::newWindowOf(TCzMenuWindowClass(), 40, 40, 300, 400); }

HWND shown(const Item& wnd) {
  HWND hwnd = probe::hwndOf(wnd);
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  // The wait's result is ignored: after 2 seconds hwnd is returned even if it is not in the
  // foreground.
  cz::test::pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 2000);
  return hwnd;
}

ItemInfo itemAt(HMENU menu, int pos) {
  char text[256] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  info.dwTypeData = text;
  // One byte less than the zeroed buffer, so the text stays terminated.
  info.cch = sizeof text - 1;
  if (!GetMenuItemInfoA(menu, UINT(pos), TRUE, &info)) return {};
  return {info.fType, info.fState, info.wID, info.hSubMenu, text};
}

HMENU hmenuOf(const Item& menu) {
  return reinterpret_cast<HMENU>(static_cast<uintptr_t>(menu[TMenuData::hMenu].nl()));
}

HANDLE startClipboardChild(const std::string& args) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe(path, n);
  // "C:\t\menu.exe" gives "C:\t\clip_child.exe".
  exe = exe.substr(0, exe.find_last_of("\\/") + 1) + "clip_child.exe";
  std::string line = "\"" + exe + "\" " + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi))
    return nullptr;
  // The process handle stays open; the caller must close it.
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

int runClipboardChild(const std::string& args) {
  HANDLE process = startClipboardChild(args);
  if (!process) return -1;
  // Stays -1 on a timeout too, and the child is then left running.
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(process, 10000) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return int(code);
}

void pressKeys(std::initializer_list<WORD> keys) {
  for (WORD k : keys) {
    keybd_event(BYTE(k), 0, 0, 0);
    keybd_event(BYTE(k), 0, KEYEVENTF_KEYUP, 0);
  }
}

void chord(std::initializer_list<WORD> keys) {
  for (WORD k : keys) keybd_event(BYTE(k), 0, 0, 0);
  std::vector<WORD> up(keys);
  // Released in reverse: Alt+F lets go of F first, while Alt is still down.
  for (auto it = up.rbegin(); it != up.rend(); ++it) keybd_event(BYTE(*it), 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace menutest
