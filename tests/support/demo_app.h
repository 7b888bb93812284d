// The sample application started as a user would, for the tests that drive
// it from outside: its process and its main window once that is visible.
#pragma once

#include <windows.h>
#include <process.h>

#include <cstdint>

#include "gui_test.h"

namespace cz::test {

struct DemoApp {
  intptr_t process = -1;
  HWND window = nullptr;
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

}  // namespace cz::test
