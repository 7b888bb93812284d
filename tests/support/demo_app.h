// The sample application started as a user would, for the tests that drive
// it from outside: its process and its main window once that is visible.
#pragma once

#include <windows.h>
#include <process.h>

#include <cstdint>

#include "gui_test.h"

namespace cz::test {

// Ends the program when it goes out of scope still running, also after a
// failed assertion: a program left running keeps the test's output pipes
// open, and the test run would wait for it until its time-out.
struct DemoApp {
  intptr_t process = -1;
  HWND window = nullptr;

  DemoApp() = default;
  DemoApp(DemoApp&& other) noexcept : process(other.process), window(other.window) {
    other.process = -1;
  }
  DemoApp(const DemoApp&) = delete;
  DemoApp& operator=(const DemoApp&) = delete;
  ~DemoApp() {
    HANDLE running = HANDLE(process);
    if (process == -1 || WaitForSingleObject(running, 0) != WAIT_TIMEOUT) return;
    if (window && IsWindow(window)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(running, 3000) == WAIT_TIMEOUT) TerminateProcess(running, 1);
  }
};

// Starts the program at `path` and waits for its visible "TDEMOWINDOW";
// window stays null when none shows within the wait.
inline DemoApp startDemo(const char* path) {
  DemoApp demo;
  const char* argv[] = {path, nullptr};
  demo.process = _spawnv(_P_NOWAIT, path, argv);
  if (demo.process == -1) return demo;
  HWND found = nullptr;
  if (pumpUntil([&] { return (found = FindWindowA("TDEMOWINDOW", nullptr)) != nullptr; }) &&
      pumpUntil([&] { return IsWindowVisible(found) != 0; }))
    demo.window = found;
  return demo;
}

// What the window shows after its paint has settled.
inline Pixels settledClient(HWND hWnd) {
  pumpUntil([] { return false; }, 300);
  return captureClient(hWnd);
}

// The visible dialog of that caption, waited for; null when none shows.
inline HWND shownDialog(const char* caption) {
  HWND found = nullptr;
  pumpUntil(
      [&] {
        found = FindWindowA("#32770", caption);
        return found && IsWindowVisible(found);
      },
      3000);
  return found;
}

// The demo in the foreground, then its View menu's item of that letter by
// the keyboard.
inline void chooseFromView(HWND demo, char letter) {
  SetForegroundWindow(demo);
  pumpUntil([&] { return GetForegroundWindow() == demo; }, 2000);
  typeChord({VK_MENU, 'V'});
  pumpUntil([] { return false; }, 150);
  typeChord({WORD(letter)});
}

}  // namespace cz::test
