// The message loop WINRUN, the pump SYSREFRESH, the loop flag, the
// application window, the accelerator slot, the last character key and the
// registry of modeless dialogs.
#include "message_loop.h"

#include <array>
#include <utility>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

HWND appWindow = nullptr;
bool loopRunning = false;
HACCEL accelTable = nullptr;
WORD lastCharKey = 0;

constexpr std::size_t kModelessSlots = 1500;
std::array<HWND, kModelessSlots> modeless{};
std::size_t highestUsedSlot = 0;
HWND lastDialog = nullptr;

// Hands a message that no modeless dialog and no accelerator took to its
// window; keeps the character of WM_CHAR whoever took it.
void deliver(MSG& msg, HACCEL hAccel) {
  if (!modelessDialogMessage(msg)) {
    if (!hAccel || !appWindow || msg.message == WM_QUIT ||
        !TranslateAcceleratorA(appWindow, hAccel, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (msg.message == WM_CHAR) lastCharKey = LOWORD(msg.wParam);
}

}  // namespace

bool cz::win::setLoopRunning(bool running) { return std::exchange(loopRunning, running); }

HACCEL cz::win::swapAccelTable(HACCEL hAccel) {
  HACCEL previous = std::exchange(accelTable, hAccel);
  return hAccel ? hAccel : previous;
}

HACCEL cz::win::currentAccelTable() { return accelTable; }

bool cz::win::modelessDialogMessage(MSG& msg) {
  if (lastDialog && IsDialogMessageA(lastDialog, &msg)) return true;
  for (std::size_t i = 0; i <= highestUsedSlot; ++i) {
    if (modeless[i] && IsDialogMessageA(modeless[i], &msg)) {
      lastDialog = modeless[i];
      return true;
    }
  }
  return false;
}

bool cz::win::sysRefreshCore() {
  // The table is out of the slot while the pump runs, so that a pump nested
  // inside a handler translates none.  It goes back only when no other
  // table was made current meanwhile.
  struct Restore {
    HACCEL saved = swapAccelTable(nullptr);
    ~Restore() {
      if (!accelTable) accelTable = saved;
    }
  } restore;
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      break;
    }
    deliver(msg, restore.saved);
    rethrowHeld();
  }
  if (quit && loopRunning) PostQuitMessage(0);
  return !quit;
}

// WINRUN([hWnd]): the message loop, until WM_QUIT.
CZ_NATIVE_ENTERS_WINDOWS(WINRUN) {
  struct Restore {
    HWND keptApp = appWindow;
    Restore() { setLoopRunning(true); }
    ~Restore() {
      setLoopRunning(false);
      appWindow = keptApp;
    }
  } restore;
  if (HWND hWnd = handle(f[1])) appWindow = hWnd;
  MSG msg;
  for (;;) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    deliver(msg, accelTable);
    rethrowHeld();
    if (msg.message == WM_QUIT) break;
  }
  return Item();
}

CZ_NATIVE_ENTERS_WINDOWS(SYSREFRESH) { return sysRefreshCore(); }

CZ_FUNCTION(LWRUNNING) { return loopRunning; }

CZ_FUNCTION(GETWNDAPP) { return handleItem(appWindow); }

CZ_FUNCTION(SETWNDAPP) {
  if (!appWindow) appWindow = handle(f[1]);
  return Item();
}

CZ_FUNCTION(GETLASTCHARKEY) { return int(lastCharKey); }

CZ_FUNCTION(REGDIALOG) {
  if (!handle(f[1])) return false;
  for (std::size_t i = 0; i < kModelessSlots; ++i) {
    if (modeless[i]) continue;
    modeless[i] = handle(f[1]);
    if (i > highestUsedSlot) highestUsedSlot = i;
    return true;
  }
  return false;
}

CZ_FUNCTION(CANREGDIALOG) {
  for (HWND h : modeless)
    if (!h) return true;
  return false;
}

CZ_FUNCTION(DEREGDIALOG) {
  HWND hDlg = handle(f[1]);
  if (!hDlg) return false;
  for (std::size_t i = 0; i < kModelessSlots; ++i) {
    if (modeless[i] != hDlg) continue;
    modeless[i] = nullptr;
    if (hDlg == lastDialog) lastDialog = nullptr;
    if (i == highestUsedSlot) {
      std::size_t slot = i;
      while (slot > 0 && !modeless[slot]) --slot;
      if (modeless[slot]) highestUsedSlot = slot;
    }
    return true;
  }
  return false;
}

CZ_FUNCTION(POSTQUITMESSAGE) {
  PostQuitMessage(f[1].ni());
  return Item();
}

CZ_FUNCTION(WAITMESSAGE) {
  WaitMessage();
  return Item();
}
