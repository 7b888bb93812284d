/*
 * Drives a modal dialog from a second thread: polls until it is in the foreground, runs the
 * caller's steps on it, then posts a cancel if the window still exists, so that the thread blocked
 * in the modal loop gets free.
 */
#include "dialog_support.h"

#include <chrono>

namespace dlgtest {

bool waitFor(const std::function<bool()>& cond, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the clock, so even a timeout of 0 gives it one try.
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(10);
  }
  return true;
}

HWND focusIn(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

Driver::Driver(std::string caption, std::function<void(HWND)> steps)
    : thread_([caption = std::move(caption), steps = std::move(steps)] {
        HWND dialog = nullptr;
        bool shown = waitFor([&] {
          dialog = FindWindowA("#32770", caption.c_str());
          // Windows may refuse the foreground, so each poll asks again.
          if (dialog && IsWindowVisible(dialog) && GetForegroundWindow() != dialog)
            SetForegroundWindow(dialog);
          return dialog && IsWindowVisible(dialog) && GetForegroundWindow() == dialog;
        });
        if (shown) {
          Sleep(50);
          steps(dialog);
        }
        // Whatever the steps left running ends, so that the test goes on.
        if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      }) {}

Driver::~Driver() { thread_.join(); }

}  // namespace dlgtest
