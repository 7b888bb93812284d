// Helpers of the help tests: a window of WinHelp's class that records every
// WinHelpA request of this process, the lines the tests' hhctrl.ocx logged,
// and files for help and popups.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace helptest {

// One WinHelpA request as WinHelp's window receives it (WM_COPYDATA).
struct WinHelpRequest {
  HWND caller;
  unsigned command;
  long data;
  std::string file;
  std::string text;  // the bytes WinHelpA copied from the data, "" for none
};

// While it lives, the window of class "MS_WINHELP" that WinHelpA finds, so no
// winhlp32 starts.
class WinHelpWindow {
 public:
  WinHelpWindow();
  ~WinHelpWindow();
  WinHelpWindow(const WinHelpWindow&) = delete;
  WinHelpWindow& operator=(const WinHelpWindow&) = delete;

  const std::vector<WinHelpRequest>& requests() const { return requests_; }
  void clear() { requests_.clear(); }
  // Run while the window answers a request, as WinHelp would pump messages.
  std::function<void()> whileAnswering;

 private:
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM) noexcept;
  HWND hwnd_;
  std::vector<WinHelpRequest> requests_;
};

// The tests' hhctrl.ocx logs to a fresh file while this lives.
class HtmlHelpLog {
 public:
  HtmlHelpLog();
  ~HtmlHelpLog();
  HtmlHelpLog(const HtmlHelpLog&) = delete;
  HtmlHelpLog& operator=(const HtmlHelpLog&) = delete;

  // The calls since the last take, one line each (the caller's window field
  // dropped unless withCaller).
  std::vector<std::string> take(bool withCaller = false);

 private:
  std::string path_;
};

// A visible top-level window that is the active one while it lives: the
// caller that help requests name.
class ActiveOwner {
 public:
  ActiveOwner();
  ~ActiveOwner();
  ActiveOwner(const ActiveOwner&) = delete;
  ActiveOwner& operator=(const ActiveOwner&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// While it lives, a file of these bytes in the temporary directory is the
// help file, with no topic set; then no help file, topic or popup file is.
class HelpFileInUse {
 public:
  HelpFileInUse(const std::string& name, const std::string& bytes);
  ~HelpFileInUse();
  HelpFileInUse(const HelpFileInUse&) = delete;
  HelpFileInUse& operator=(const HelpFileInUse&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The test program's directory, with its final backslash.
std::string programDirectory();

// A file in the test's temporary directory holding `bytes`; its full path.
std::string writeFile(const std::string& name, const std::string& bytes);

}  // namespace helptest
