#include "dialog_support.h"

#include <chrono>
#include <vector>

namespace dlgtest {

namespace {

INPUT key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

void tap(WORD vk, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> in;
  for (WORD m : modifiers) in.push_back(key(m, false));
  in.push_back(key(vk, false));
  in.push_back(key(vk, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
    in.push_back(key(*it, true));
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
  Sleep(60);
}

void clickAt(POINT p) {
  SetCursorPos(p.x, p.y);
  Sleep(30);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  Sleep(60);
}

bool waitFor(const std::function<bool()>& cond, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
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
