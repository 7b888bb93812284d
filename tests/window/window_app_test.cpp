// Whole programs: the first window activated becomes the application
// window and runs the loop; closing it ends the program with exit code 0.
#include <gtest/gtest.h>

#include <process.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

int runWindowApp(const std::string& scenario) {
  std::remove("window_app.log");
  const char* argv[] = {WINDOW_APP, scenario.c_str(), nullptr};
  return int(_spawnv(_P_WAIT, WINDOW_APP, argv));
}

std::vector<std::string> logLines() {
  std::vector<std::string> lines;
  std::ifstream in("window_app.log");
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(WindowApp, TheMainWindowRunsTheLoopAndClosingItEndsTheProgram) {
  struct Case {
    const char* scenario;
    std::vector<std::string> log;
  } cases[] = {
      {"main",
       {"MAIN main", "init running=no app=yes visible=yes", "tick running=yes app=yes",
        "returned visible=no running=no destroyed=yes app kept=yes", "MAIN returns"}},
      // Hidden, it is still the application window and runs the loop.
      {"hidden",
       {"MAIN hidden", "init running=no app=yes visible=no", "tick running=yes app=yes",
        "returned visible=no running=no destroyed=yes app kept=yes", "MAIN returns"}},
      {"appwindow",
       {"MAIN appwindow", "after SETWNDAPP twice first=yes", "inside WINRUN second=yes",
        "after WINRUN first=yes running=no", "MAIN returns"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    EXPECT_EQ(runWindowApp(c.scenario), 0);
    EXPECT_EQ(logLines(), c.log);
  }
}

}  // namespace
