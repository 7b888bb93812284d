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
using cz::test::captureClient;
using cz::test::DibCanvas;
using cz::test::LibraryErrorSystem;
using cz::test::Pixels;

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

TEST(ErrorHandler, ErrorsSettledWithoutABox) {
  LibraryErrorSystem library;
  BoxRecorder boxes;
  auto answerer = cz::test::clickingAnswerer("close");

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
  auto answerer = cz::test::clickingAnswerer("close");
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

// The dialog of the errors that allow a default, answered with "&Default"
// (Quit, Retry with no loop running and closing it end the program: see the
// program cases below): its caption, size, buttons and the logo it paints.
TEST(ErrorHandler, TheDialogOffersTheChoicesThatTheErrorAllows) {
  struct Case {
    const char* name;
    int genCode, osCode;
    bool canRetry, canDefault;
    std::vector<std::string> buttons;
  } cases[] = {
      {"default only", EG_OPEN, 2, false, true, {"See Error.log file", "&Quit", "&Default"}},
      {"retry and default",
       0,
       0,
       true,
       true,
       {"See Error.log file", "&Retry", "&Quit*", "&Default"}},
  };
  // The logo as CZBITMAP makes it, 32 x 32.
  Item logo = call("CZBITMAP"_f);
  DibCanvas expected(32, 32);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, HBITMAP(std::uintptr_t(logo.nl())));
  BitBlt(expected.dc(), 0, 0, 32, 32, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(HBITMAP(std::uintptr_t(logo.nl())));

  LibraryErrorSystem library;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call("NETERR"_f, false);
    BoxRecorder boxes;
    RECT client{};
    Pixels shown;
    auto answerer = cz::test::clickingAnswerer("&Default", [&](HWND dialog) {
      Sleep(300);  // painted by then
      GetClientRect(dialog, &client);
      shown = captureClient(dialog);
    });
    Item answer = raise(c.genCode, c.osCode, c.canRetry, c.canDefault);
    EXPECT_TRUE(answer.isLogical() && !answer.log()) << answer.valType();
    EXPECT_FALSE(call("NETERR"_f).log());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const BoxRecorder::Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Corvane for Harbour");
    EXPECT_EQ(box.pushButtons, c.buttons);
    // Windows of the NT family: 450 x 350 inside the frame.
    EXPECT_NEAR(client.right, 450, 4);
    EXPECT_NEAR(client.bottom, 350, 4);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) wrong += shown.at(6 + x, 6 + y) != expected.at(x, y);
    EXPECT_EQ(wrong, 0) << "logo pixels differ";
  }
}

// While the dialog is open, its message loop runs the program's callbacks;
// the call stack there holds the dialog, the handler and the error block
// above the routine that raised the error.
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
  for (int level = 0; level <= 5; ++level) stackSeen.push(call("PROCNAME"_f, level));
  return Item();
}

CZ_FUNCTION(TEST_RAISER) { return raise(EG_OPEN, 2, false, true); }

TEST(ErrorHandler, TheHandlerAndItsDialogAreOnTheStackOfCallbacksRunByTheDialog) {
  LibraryErrorSystem library;
  auto answerer = cz::test::clickingAnswerer("&Default");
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
  EXPECT_EQ(names,
            (std::vector<std::string>{"TEST_RECORDSTACK", "DIALOGBOXINDIRECT", "TDIALOG:ACTIVATE",
                                      "ERRORDIALOG", "(b)ERRORSYS", "TEST_RAISER"}));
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

// The error dialog as errors_app logs it: "See Error.log file" above, the
// choices below from left to right, "*" after the default button.
std::string dialog(const std::string& choices) {
  return "dialog Corvane for Harbour|See Error.log file " + choices;
}

TEST(ErrorHandlerProgram, HowTheProgramGoesOnOrEnds) {
  const std::string failure = "Error BASE/0  Test failure";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> log;
    std::string reported;  // the description in "Error.log"; "" when none was written
  } cases[] = {
      // The library's block is in place before the INIT procedures run.
      {{"init"},
       1,
       {"INIT error block B", dialog("&Quit*"), "exit 1"},
       "Error Corvane/1  Non defined Id: No:    101"},
      {{"zerodiv"}, 0, {"10 / 0 = 0", "exit 0"}, ""},
      {{"answer", "0", "0", "0", "&Quit"}, 1, {dialog("&Quit*"), "exit 1"}, failure},
      {{"answer", "0", "0", "1", "&Default"},
       0,
       {"answer default", dialog("&Quit &Default"), "exit 0"},
       failure},
      {{"answer", "0", "0", "1", "&Quit"}, 1, {dialog("&Quit &Default"), "exit 1"}, failure},
      // The close box is Quit.
      {{"answer", "0", "0", "1", "close"}, 1, {dialog("&Quit &Default"), "exit 1"}, failure},
      // Retry with no message loop or modal dialog running has nothing to go back to.
      {{"answer", "0", "1", "0", "&Retry"}, 1, {dialog("&Quit &Retry"), "exit 1"}, failure},
      // While WINRUN runs, Retry goes back to the loop.
      {{"loop"}, 0, {"answer retry", dialog("&Quit &Retry"), "exit 0"}, failure},
      {{"answer", "0", "1", "1", "&Quit"},
       1,
       {dialog("&Retry &Quit* &Default"), "exit 1"},
       failure},
      {{"answer", "0", "1", "1", "&Default"},
       0,
       {"answer default", dialog("&Retry &Quit* &Default"), "exit 0"},
       failure},
      {{"answer", "40", "0", "1", "&Quit"}, 0, {"answer default", "exit 0"}, ""},
      {{"answer", "40", "0", "0", "&Quit"}, 1, {dialog("&Quit*"), "exit 1"}, failure},
      // Any other value given to the block is the description of an empty error.
      {{"text"}, 1, {dialog("&Quit*"), "exit 1"}, "Error /0  just a text"},
      // An error that the program raises while the handler's dialog is open
      // gets a dialog of its own; one raised while two are open ends the
      // program.
      {{"nested"},
       1,
       {"raising inside the box", "raising inside the box", dialog("&Quit*"), dialog("&Quit*"),
        "exit 1"},
       "Error BASE/1081  Argument error: +"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    std::remove("Error.log");
    AppRun run = runApp(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.log, c.log);
    std::string report = cz::test::readFile("Error.log");
    if (c.reported.empty())
      EXPECT_EQ(report, "");
    else
      EXPECT_NE(report.find("\r\n   Error description: " + c.reported + "\r\n"), std::string::npos)
          << report.substr(0, 600);
  }
}

}  // namespace
