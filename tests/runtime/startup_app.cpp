// A program run by the start-up tests: it logs each stage of its life to
// "startup.log" and ends as its arguments ask.
#include <cstdio>

#include "corvane/runtime.h"

using namespace cz;

namespace {

void logLine(const std::string& text) {
  if (FILE* f = std::fopen("startup.log", "a")) {
    std::fprintf(f, "%s\n", text.c_str());
    std::fclose(f);
  }
}

}  // namespace

CZ_FUNCTION(ERRORSYS) {
  logLine("ERRORSYS");
  setErrorBlock(block([](const Item& e) -> Item {
    logLine("error " + e[ErrorData::Description].str());
    setErrorLevel(1);
    quit();
  }));
  return Item();
}

CZ_INIT_PROCEDURE(FIRSTINIT) {
  logLine("INIT first, error block " + std::string(errorBlock().valType()));
  return Item();
}

CZ_INIT_PROCEDURE(SECONDINIT) {
  logLine("INIT second");
  return Item();
}

CZ_EXIT_PROCEDURE(CLEANUP) {
  logLine("EXIT level " + std::to_string(errorLevel()));
  return Item();
}

CZ_FUNCTION(DEEPQUIT) {
  if (f[1].ni() > 0) return call("DEEPQUIT"_f, f[1].ni() - 1);
  call("__QUIT"_f);
  logLine("not reached");
  return Item();
}

// MAIN(cMode, cLevel): "level" sets the error level and returns; "quit" quits
// from nested calls; "break" leaves MAIN with a BREAK; "error" raises an error.
CZ_FUNCTION(MAIN) {
  std::string args;
  for (int i = 1; i <= f.pcount(); ++i) args += " " + f[i].str();
  logLine("MAIN" + args);
  call("ERRORLEVEL"_f, std::atoi(f[2].c_str()));
  std::string mode = f[1].str();
  if (mode == "quit") call("DEEPQUIT"_f, 3);
  if (mode == "break") call("BREAK"_f, 1);
  if (mode == "error") callByName("NOT_THERE", {});
  logLine("MAIN returns");
  return Item();
}
