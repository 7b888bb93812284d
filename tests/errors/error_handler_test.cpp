// The library's error handler: the errors it settles without asking, the box
// it asks with and the answers it gives, and the ways it ends the program
// (watched in errors_app.exe, a program of its own).
#include <gtest/gtest.h>

#include <windows.h>

#include <process.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "library_error_system.h"
#include "test_files.h"

using namespace cz;
using cz::test::BoxRecorder;
using cz::test::DialogAnswerer;
using cz::test::LibraryErrorSystem;

namespace {

Item raise(int genCode, int osCode, bool canRetry, bool canDefault) {
  ErrorInfo e;
  e.genCode = genCode;
  e.osCode = osCode;
  e.description = "Test failure";
  e.canRetry = canRetry;
  e.canDefault = canDefault;
  return evalErrorBlock(retryableError(e));
}

std::vector<std::string> buttonNames(const std::vector<int>& ids) {
  std::vector<std::string> names;
  for (int id : ids) names.push_back(cz::test::buttonName(id));
  return names;
}

TEST(ErrorHandler, ErrorsSettledWithoutABox) {
  LibraryErrorSystem library;
  BoxRecorder boxes;
  DialogAnswerer answerer(IDOK);

  EXPECT_TRUE(same(Item(10) / Item(0), Item(0)));
  EXPECT_TRUE(same(Item(7.5) % Item(0), Item(0)));

  struct Case {
    int genCode, osCode;
  } network[] = {{EG_OPEN, 32}, {EG_OPEN, 5}, {EG_APPENDLOCK, 0}};
  for (const Case& c : network) {
    SCOPED_TRACE(c.genCode * 100 + c.osCode);
    call("NETERR"_f, false);
    Item answer = raise(c.genCode, c.osCode, false, true);
    EXPECT_TRUE(answer.isLogical() && !answer.log());
    EXPECT_TRUE(call("NETERR"_f).log());
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ErrorHandler, ATableThatAnotherHoldsExclusivelyFailsQuietly) {
  LibraryErrorSystem library;
  BoxRecorder boxes;
  DialogAnswerer answerer(IDOK);
  const char* path = "held.dbf";
  std::remove(path);
  ASSERT_TRUE(call("DBCREATE"_f, path, Item::array({Item::array({"NAME", "C", 10, 0})})).log());
  ASSERT_TRUE(call("DBUSEAREA"_f, true, Item(), path, "HOLDER", false).log());  // exclusive

  EXPECT_FALSE(call("DBUSEAREA"_f, true, Item(), path, "SECOND", true).log());
  EXPECT_TRUE(call("NETERR"_f).log());
  EXPECT_TRUE(boxes.boxes().empty());

  call("DBCLOSEALL"_f);
  std::remove(path);
}

// Errors that are not settled go to the box; its answers that keep the
// program going.  (Quit, Retry with no loop running and closing the box end
// it: see the program cases below.)
TEST(ErrorHandler, TheBoxOffersTheChoicesThatTheErrorAllows) {
  struct Case {
    const char* name;
    int genCode, osCode;
    bool canRetry, canDefault;
    int answerId;
    std::vector<std::string> buttons;
    const char* text;
  } cases[] = {
      {"default only",
       EG_OPEN,
       2,
       false,
       true,
       IDOK,
       {"OK", "Cancel"},
       "(DOS Error 2) BASE/0  Test failure"},
      {"retry and default",
       0,
       0,
       true,
       true,
       IDIGNORE,
       {"Abort", "Retry", "Ignore"},
       "Error BASE/0  Test failure"},
  };
  LibraryErrorSystem library;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call("NETERR"_f, false);
    BoxRecorder boxes;
    DialogAnswerer answerer(c.answerId);
    Item answer = raise(c.genCode, c.osCode, c.canRetry, c.canDefault);
    EXPECT_TRUE(answer.isLogical() && !answer.log()) << answer.valType();
    EXPECT_FALSE(call("NETERR"_f).log());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const BoxRecorder::Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Corvane for Harbour");
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(buttonNames(box.buttons), c.buttons);
    EXPECT_EQ(box.icon, LoadIcon(nullptr, IDI_ERROR));
  }
}

// While the box is open, its message loop runs the program's callbacks; the
// call stack there holds the box, the handler and the error block above the
// routine that raised the error.
HWND stackWindow = nullptr;
Item stackSeen;

LRESULT CALLBACK stackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP)
    return guardCallback(LRESULT(0), [] {
      call("TEST_RECORDSTACK"_f);
      return LRESULT(0);
    });
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

CZ_FUNCTION(TEST_RECORDSTACK) {
  stackSeen = Item::array();
  for (int level = 0; level <= 4; ++level) stackSeen.push(call("PROCNAME"_f, level));
  return Item();
}

CZ_FUNCTION(TEST_RAISER) { return raise(EG_OPEN, 2, false, true); }

TEST(ErrorHandler, TheHandlerAndItsBoxAreOnTheStackOfCallbacksRunByTheBox) {
  LibraryErrorSystem library;
  DialogAnswerer answerer(IDOK);
  WNDCLASSA wc{};
  wc.lpfnWndProc = stackProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ErrorHandlerStackWindow";
  RegisterClassA(&wc);
  stackWindow = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, nullptr);
  PostMessageA(stackWindow, WM_APP, 0, 0);  // dispatched by the box's loop
  call("TEST_RAISER"_f);
  DestroyWindow(stackWindow);
  ASSERT_TRUE(stackSeen.isArray());
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= stackSeen.len(); ++i) names.push_back(stackSeen[i].str());
  EXPECT_EQ(names, (std::vector<std::string>{"TEST_RECORDSTACK", "MESSAGEBOX", "ERRORDIALOG",
                                             "(b)ERRORSYS", "TEST_RAISER"}));
  stackSeen = Item();
}

// errors_app.exe: its exit code and log.
struct AppRun {
  int exitCode;
  std::vector<std::string> log;
};

AppRun runApp(const std::vector<std::string>& args) {
  std::remove("errors_app.log");
  std::vector<const char*> argv = {"errors_app.exe"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  AppRun run{int(_spawnv(_P_WAIT, "errors_app.exe", argv.data())), {}};
  std::ifstream in("errors_app.log");
  for (std::string line; std::getline(in, line);) run.log.push_back(line);
  return run;
}

std::string box(const std::string& text, const std::string& buttons) {
  return "box Corvane for Harbour|" + text + "|" + buttons;
}

TEST(ErrorHandlerProgram, HowTheProgramGoesOnOrEnds) {
  const std::string failure = "Error BASE/0  Test failure";
  const std::string ok = std::to_string(IDOK), cancel = std::to_string(IDCANCEL);
  const std::string abort = std::to_string(IDABORT), retry = std::to_string(IDRETRY);
  const std::string ignore = std::to_string(IDIGNORE);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> log;
  } cases[] = {
      // The library's block is in place before the INIT procedures run.
      {{"init"},
       1,
       {"INIT error block B", box("Error Corvane/1  Non defined Id: No:    101", "OK"), "exit 1"}},
      {{"zerodiv"}, 0, {"10 / 0 = 0", "exit 0"}},
      {{"answer", "0", "0", "0", ok}, 1, {box(failure, "OK"), "exit 1"}},
      {{"answer", "0", "0", "1", ok}, 0, {"answer default", box(failure, "OK Cancel"), "exit 0"}},
      {{"answer", "0", "0", "1", cancel}, 1, {box(failure, "OK Cancel"), "exit 1"}},
      // Retry with no message loop or modal dialog running has nothing to go back to.
      {{"answer", "0", "1", "0", retry}, 1, {box(failure, "Cancel Retry"), "exit 1"}},
      {{"answer", "0", "1", "0", cancel}, 1, {box(failure, "Cancel Retry"), "exit 1"}},
      // While WINRUN runs, Retry goes back to the loop.
      {{"loop"}, 0, {"answer retry", box(failure, "Cancel Retry"), "exit 0"}},
      {{"answer", "0", "1", "1", abort}, 1, {box(failure, "Abort Retry Ignore"), "exit 1"}},
      {{"answer", "0", "1", "1", ignore},
       0,
       {"answer default", box(failure, "Abort Retry Ignore"), "exit 0"}},
      {{"answer", "40", "0", "1", ok}, 0, {"answer default", "exit 0"}},
      {{"answer", "40", "0", "0", ok}, 1, {box(failure, "OK"), "exit 1"}},
      // Any other value given to the block is the description of an empty error.
      {{"text"}, 1, {box("Error /0  just a text", "OK"), "exit 1"}},
      // An error that the program raises while the handler's box is open gets
      // a box of its own; one raised while two are open ends the program.
      {{"nested"},
       1,
       {"raising inside the box", "raising inside the box",
        box("Error Corvane/6  Cannot create window or control: outer", "OK"),
        box("Error BASE/1081  Argument error: +", "OK"), "exit 1"}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    std::remove("Error.log");
    AppRun run = runApp(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.log, c.log);
    // Each box follows its report; the last one asked is in "Error.log".
    std::string lastBox;
    for (const std::string& line : run.log)
      if (line.starts_with("box ")) lastBox = line.substr(line.find('|') + 1);
    std::string report = cz::test::readFile("Error.log");
    if (lastBox.empty()) {
      EXPECT_EQ(report, "");
    } else {
      std::string description = lastBox.substr(0, lastBox.find('|'));
      EXPECT_NE(report.find("\r\n   Error description: " + description + "\r\n"), std::string::npos)
          << report.substr(0, 600);
    }
  }
}

}  // namespace
