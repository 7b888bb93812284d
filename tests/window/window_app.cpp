// A program run by the application tests: MAIN opens windows as its argument
// asks, logs what it sees to "window_app.log" and ends when its loop ends.
#include <cstdio>
#include <string>

#include "corvane/runtime.h"
#include "corvane/timer.h"
#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

namespace {

// Opens, appends and closes for each line, so nothing stays buffered between calls. Append mode
// keeps old contents, so whoever starts the program must remove the log first. If the file cannot
// be opened, the line is dropped.
void logLine(const std::string& text) {
  if (FILE* f = std::fopen("window_app.log", "a")) {
    std::fprintf(f, "%s\n", text.c_str());
    std::fclose(f);
  }
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }

bool isApp(const Item& wnd) { return call("GETWNDAPP"_f).i64() == wnd[W::hWnd].i64(); }

Item newWindow(const char* title) {
  return TWindow::New({.nTop = 2, .nLeft = 2, .nBottom = 10, .nRight = 40, .cTitle = title});
}

// A timer on wnd whose first tick runs `action` with the window.
void onFirstTick(const Item& wnd, Item action) {
  // The block captures this variable before the timer exists. Both share it, so the later
  // assignment is what the first tick sees.
  Var timer;
  *timer = TTimer::New({.nInterval = 30,
                        .bAction = block(with(timer, wnd, action),
                                         [](Item& t, Item& w, Item& a) {
                                           // Stopped before the action runs, so an action that
                                           // takes messages for longer than 30 ms gets no second
                                           // tick.
                                           t.send("DeActivate"_m);
                                           a.eval(w);
                                         }),
                        .oWnd = wnd});
  timer->send("Activate"_m);
}

// The main window: bInit and the first tick report, the tick ends it.
void mainWindow(const char* show) {
  Item wnd = newWindow("Main");
  wnd[W::bInit] = block([](const Item& self) {
    logLine("init running=" + yesNo(call("LWRUNNING"_f).log()) + " app=" + yesNo(isApp(self)) +
            " visible=" + yesNo(call("ISWINDOWVISIBLE"_f, self[W::hWnd]).log()));
  });
  onFirstTick(
      wnd, block([](const Item& self) {
        logLine("tick running=" + yesNo(call("LWRUNNING"_f).log()) + " app=" + yesNo(isApp(self)));
        self.send("End"_m);
      }));
  // Saved before Activate, because the object's hWnd reads 0 once the window is destroyed, and
  // "app kept" needs the old handle.
  Item hWnd = wnd[W::hWnd];
  // Returns only after the message loop has ended, here through the End sent by the first tick.
  wnd.send("Activate"_m, show);
  logLine("returned visible=" + yesNo(wnd[W::lVisible].log()) + " running=" +
          yesNo(call("LWRUNNING"_f).log()) + " destroyed=" + yesNo(wnd[W::hWnd].i64() == 0) +
          " app kept=" + yesNo(call("GETWNDAPP"_f).i64() == hWnd.i64()));
}

void applicationWindow() {
  Item first = newWindow("First"), second = newWindow("Second");
  call("SETWNDAPP"_f, first[W::hWnd]);
  // Does not replace the first window: the log line below expects first=yes.
  call("SETWNDAPP"_f, second[W::hWnd]);
  logLine("after SETWNDAPP twice first=" + yesNo(isApp(first)));
  onFirstTick(second, block([](const Item& self) {
                logLine("inside WINRUN second=" + yesNo(isApp(self)));
                call("POSTQUITMESSAGE"_f, 0);
              }));
  // While this loop runs, second is the application window. Afterwards first is again.
  call("WINRUN"_f, second[W::hWnd]);
  logLine("after WINRUN first=" + yesNo(isApp(first)) +
          " running=" + yesNo(call("LWRUNNING"_f).log()));
}

}  // namespace

// An unknown scenario logs just the two MAIN lines and opens no window.
CZ_FUNCTION(MAIN) {
  std::string scenario = f[1].str();
  logLine("MAIN " + scenario);
  if (scenario == "main") mainWindow("NORMAL");
  if (scenario == "hidden") mainWindow("HIDDEN");
  if (scenario == "maximized") mainWindow("MAXIMIZED");
  if (scenario == "appwindow") applicationWindow();
  logLine("MAIN returns");
  return Item();
}
