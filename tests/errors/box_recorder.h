// Records every dialog box (#32770) that this thread activates, at the moment
// it is activated: caption, static texts, owner, push buttons and icon, and
// then the button that first takes the focus (the default one).  A DialogAnswerer (gui_test.h) then
// answers the boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui_test.h"

namespace cz::test {

class BoxRecorder {
 public:
  struct Box {
    std::string caption;
    std::string text;  // static controls' texts, one per line
    HWND owner = nullptr;
    std::vector<int> buttons;  // ids of the standard buttons present (IDOK ... IDNO)
    HICON icon = nullptr;      // the icon shown, as STM_GETICON answers it
    int defaultId = 0;         // the control that takes the focus first: the default button
    // Every push button's text, top row first and left to right, "*" after
    // those with the default-button style.
    std::vector<std::string> pushButtons;
  };

  BoxRecorder();
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) noexcept;
  void record(HWND box);
  void focused(HWND control);

  HHOOK hook_;
  std::vector<HWND> seen_;
  std::map<HWND, int> firstFocus_;
  std::vector<Box> boxes_;
};

// "OK", "Cancel", ... for a button id; for messages in tests.
const char* buttonName(int id);

// The push button of a dialog with this text; null when there is none.
HWND pushButton(HWND dialog, const std::string& text);

// Answers each dialog of this process by clicking its push button with
// `text`, or with "close" through its system menu's Close; `before` runs
// first on the watching thread.
std::unique_ptr<DialogAnswerer> clickingAnswerer(const std::string& text,
                                                 std::function<void(HWND)> before = {});

}  // namespace cz::test
