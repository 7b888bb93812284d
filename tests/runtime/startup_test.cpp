/*
 * Runs the program at STARTUP_APP once for each case and compares its exit code and the lines it
 * wrote to startup.log. It needs a process of its own because quitting is part of what is tested.
 * Both processes use the same working directory and log name, so the runs must follow one another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

int runStartupApp(std::vector<std::string> args) {
  // The program appends to its log, so lines of an earlier run would mix with the new ones.
  std::remove("startup.log");
#ifdef _WIN32
  std::vector<const char*> argv = {STARTUP_APP};
  for (auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return int(_spawnv(_P_WAIT, STARTUP_APP, argv.data()));
#else
  std::vector<char*> argv = {const_cast<char*>(STARTUP_APP)};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(STARTUP_APP, argv.data());
    // Reached only when execv fails; _exit keeps the child from running on as a second test
    // process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::vector<std::string> logLines() {
  std::vector<std::string> lines;
  std::ifstream in("startup.log");
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(Startup, OrderOfTheProgramsLifeAndItsExitCode) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> ending;  // the log after the INIT procedures
  } cases[] = {
      {{"level", "3"}, 3, {"MAIN level 3", "MAIN returns", "EXIT level 3"}},
      {{"level", "0"}, 0, {"MAIN level 0", "MAIN returns", "EXIT level 0"}},
      {{"quit", "4"}, 4, {"MAIN quit 4", "EXIT level 4"}},
      {{"break", "5"}, 5, {"MAIN break 5", "EXIT level 5"}},
      {{"error", "0"}, 1, {"MAIN error 0", "error Undefined function", "EXIT level 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(runStartupApp(c.args), c.exitCode);
    // Type B in the second line shows that ERRORSYS had installed its error block before the INIT
    // procedures ran.
    std::vector<std::string> expected = {"ERRORSYS", "INIT first, error block B", "INIT second"};
    expected.insert(expected.end(), c.ending.begin(), c.ending.end());
    EXPECT_EQ(logLines(), expected);
  }
}

}  // namespace
