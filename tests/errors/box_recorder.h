// Records every dialog box (#32770) that this thread activates, at the moment
// it is activated: caption, static texts, owner, push buttons and icon, and
// then the button that first takes the focus (the default one).  A DialogAnswerer (gui_test.h) then
// answers the boxes.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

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

}  // namespace cz::test
