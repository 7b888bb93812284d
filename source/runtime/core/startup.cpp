/*
 * Drives a program from start to end: the error system, the INIT procedures, MAIN with the command
 * line, then the EXIT procedures and the exit code. Procedures are registered beforehand in two
 * lists and run in the order of registration. A program ends by returning from runProgram() or
 * through quit(), and both run the EXIT procedures through one guarded function.
 */
#include "corvane/startup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corvane/errors.h"

namespace cz {
namespace {

struct Procedure {
  Symbol* sym;
  NativeFn fn;
};

std::vector<Procedure>& initProcedures() {
  // Built on first use, so a registration made during static initialisation finds the list ready.
  static std::vector<Procedure> list;
  return list;
}

std::vector<Procedure>& exitProcedures() {
  static std::vector<Procedure> list;
  return list;
}

int level = 0;
bool exitsRun = false;
std::exception_ptr held;

void runProcedure(const Procedure& p) {
  Frame frame(FrameKind::Function, p.sym, nullptr, Item(), nullptr, 0, 0);
  p.fn(frame);
}

void runExitProcedures() {
  if (exitsRun) return;
  // Set before the loop, so an EXIT procedure that itself calls quit() does not start the list
  // again.
  exitsRun = true;
  for (const Procedure& p : exitProcedures()) {
    try {
      runProcedure(p);
    } catch (...) {
      // An EXIT procedure that fails does not keep the others from running.
    }
  }
}

}  // namespace

void registerInitProcedure(const char* name, NativeFn fn) {
  initProcedures().push_back({&intern(name), fn});
}

void registerExitProcedure(const char* name, NativeFn fn) {
  exitProcedures().push_back({&intern(name), fn});
}

int errorLevel() { return level; }

int setErrorLevel(int l) {
  int previous = level;
  level = l;
  return previous;
}

void quit() {
  runExitProcedures();
  // _Exit runs no destructors or atexit handlers and need not flush streams, so buffered output is
  // written first.
  std::fflush(nullptr);
  std::_Exit(level);
}

void holdException(std::exception_ptr e) {
  // The first exception wins; later ones are dropped until it has been rethrown.
  if (!held) held = e;
}

bool hasHeldException() { return bool(held); }

void rethrowHeld() {
  // The exchange empties `held` before the throw, so the same exception is not raised twice.
  if (held) std::rethrow_exception(std::exchange(held, nullptr));
}

int runProgram(int argc, char** argv) {
  try {
    // Comes first so that an error in an INIT procedure already finds an error block.
    call("ERRORSYS"_f);
    for (const Procedure& p : initProcedures()) runProcedure(p);
    std::vector<Item> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    callv("MAIN"_f, args.data(), int(args.size()));
    rethrowHeld();
  } catch (BreakSignal&) {
    // A BREAK outside every sequence ends the program.
  } catch (std::exception& e) {
    std::fprintf(stderr, "Unrecoverable error: %s\n", e.what());
    setErrorLevel(1);
  }
  runExitProcedures();
  return level;
}

// The error system until the library installs its own: a division by zero
// yields 0, anything else is reported and ends the program.
CZ_WEAK_FUNCTION(ERRORSYS) {
  setErrorBlock(block([](const Item& e) -> Item {
    if (e[ErrorData::GenCode].ni() == EG_ZERODIV) return 0;
    fatalError(e);
  }));
  return Item();
}

CZ_FUNCTION(ERRORLEVEL) {
  // Read before the change, because the caller gets the old level; a non-numeric argument only
  // queries it.
  int previous = errorLevel();
  if (f[1].isNumeric()) setErrorLevel(f[1].ni());
  return previous;
}

CZ_FUNCTION(__QUIT) { quit(); }
CZ_FUNCTION(QUIT) { quit(); }

}  // namespace cz
