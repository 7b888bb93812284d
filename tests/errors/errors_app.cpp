// A program with the library's error system, run by the error-handler tests.
// It logs to "errors_app.log" what it did, every dialog the handler showed
// (caption and push buttons) and the exit level, and ends as the handler
// decides.
//
//   errors_app init                      a library error raised by an INIT procedure
//   errors_app zerodiv                   10 / 0 in MAIN
//   errors_app answer G R D BUTTON       an error of genCode G that allows retry R and
//                                        default D (0 or 1), the dialog answered with the
//                                        button of that text ("close": its system menu)
//   errors_app text                      the error block given a text, not an Error object
//   errors_app nested                    an error raised while the handler's dialog is open,
//                                        another while both are open (every dialog
//                                        answered with Quit)
//   errors_app loop                      a retryable error raised while WINRUN runs, the
//                                        dialog answered with Retry
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "box_recorder.h"
#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;
using cz::test::BoxRecorder;

namespace {

void logLine(const std::string& text) {
  if (FILE* f = std::fopen("errors_app.log", "a")) {
    std::fprintf(f, "%s\n", text.c_str());
    std::fclose(f);
  }
}

std::string argument(int n) { return n < __argc ? __argv[n] : ""; }

std::unique_ptr<BoxRecorder> recorder;
std::unique_ptr<cz::test::DialogAnswerer> answerer;

void answerDialogsWith(const std::string& button) {
  recorder = std::make_unique<BoxRecorder>();
  answerer = cz::test::clickingAnswerer(button);
}

// A window whose WM_APP raises an error, and whose WM_APP + 1 raises a
// retryable one.
constexpr UINT kRaise = WM_APP, kRaiseRetryable = WM_APP + 1;

LRESULT CALLBACK appProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRaise || msg == kRaiseRetryable)
    return guardCallback(LRESULT(0), [msg] {
      call(msg == kRaise ? "RAISEINBOX"_f : "RETRYINLOOP"_f);
      return LRESULT(0);
    });
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND appWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = appProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ErrorsAppWindow";
  RegisterClassA(&wc);
  return CreateWindowA("ErrorsAppWindow", "errors_app", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                       nullptr, nullptr, wc.hInstance, nullptr);
}

// kRaise is posted before the handler's dialog opens, so the dialog's own
// message loop dispatches it while the dialog is up; the error it raises
// posts the next one before its own dialog opens.
HWND raiser = nullptr;

void raiseWhileTheBoxIsOpen() {
  answerDialogsWith("&Quit");
  raiser = appWindow();
  PostMessageA(raiser, kRaise, 0, 0);
  evalErrorBlock(call("_CZGENERROR"_f, 6, "outer"));
}

void raiseWhileTheLoopRuns() {
  answerDialogsWith("&Retry");
  PostMessageA(appWindow(), kRaiseRetryable, 0, 0);
  call("WINRUN"_f);
}

}  // namespace

CZ_FUNCTION(RAISEINBOX) {
  logLine("raising inside the box");
  PostMessageA(raiser, kRaise, 0, 0);
  return Item(1) + Item("x");
}

// Raises once; a retry ends the loop.
CZ_FUNCTION(RETRYINLOOP) {
  ErrorInfo e;
  e.description = "Test failure";
  e.canRetry = true;
  logLine(raiseRetry(retryableError(e)) ? "answer retry" : "answer default");
  PostQuitMessage(0);
  return Item();
}

CZ_INIT_PROCEDURE(ERRORSAPPINIT) {
  if (argument(1) != "init") return Item();
  answerDialogsWith("&Quit");
  logLine(std::string("INIT error block ") + errorBlock().valType());
  evalErrorBlock(call("_CZGENERROR"_f, 1, "No:    101"));
  logLine("INIT goes on");
  return Item();
}

CZ_EXIT_PROCEDURE(ERRORSAPPEXIT) {
  if (recorder) {
    for (const BoxRecorder::Box& b : recorder->boxes()) {
      std::string buttons;
      for (const std::string& button : b.pushButtons)
        buttons += std::string(buttons.empty() ? "" : " ") + button;
      logLine("dialog " + b.caption + "|" + buttons);
    }
  }
  logLine("exit " + std::to_string(errorLevel()));
  return Item();
}

CZ_FUNCTION(MAIN) {
  const std::string mode = argument(1);
  if (mode == "zerodiv") {
    answerDialogsWith("&Quit");
    logLine("10 / 0 = " + call("CVALTOCHAR"_f, Item(10) / Item(0)).str());
  } else if (mode == "answer") {
    answerDialogsWith(argument(5));
    ErrorInfo e;
    e.genCode = std::stoi(argument(2));
    e.description = "Test failure";
    e.canRetry = argument(3) == "1";
    e.canDefault = argument(4) == "1";
    logLine(raiseRetry(retryableError(e)) ? "answer retry" : "answer default");
  } else if (mode == "text") {
    answerDialogsWith("&Quit");
    evalErrorBlock("just a text");
    logLine("after the box");
  } else if (mode == "nested") {
    raiseWhileTheBoxIsOpen();
    logLine("after the box");
  } else if (mode == "loop") {
    raiseWhileTheLoopRuns();
  }
  return Item();
}
