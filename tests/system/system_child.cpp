// A program that the program-execution tests start.  MAIN(cMode, ...):
//   "mark" cFile nCode  writes cFile, then ends with exit code nCode;
//   "mutex" cName       ends with 1 when ISINSTANCERUNNING(cName), else 0;
//   "uptime" cFile      writes TIMEFROMSTART() to cFile after 1.2 s in MAIN.
#include <windows.h>

#include <fstream>

#include "corvane/runtime.h"

using namespace cz;

CZ_FUNCTION(MAIN) {
  std::string mode = f[1].str();
  if (mode == "mark") {
    std::ofstream(f[2].str()) << "started\n";
    call("ERRORLEVEL"_f, std::atoi(f[3].c_str()));
  } else if (mode == "uptime") {
    Sleep(1200);
    std::ofstream(f[2].str()) << call("TIMEFROMSTART"_f).str();
  } else if (mode == "mutex") {
    call("ERRORLEVEL"_f, call("ISINSTANCERUNNING"_f, f[2]).log() ? 1 : 0);
  }
  return Item();
}
