// The program's life: start-up, INIT and EXIT procedures, the error level,
// quitting, and exceptions held while Windows is between us and the caller.
#pragma once

#include <exception>
#include <utility>

#include "corvane/frame.h"

namespace cz {

void registerInitProcedure(const char* name, NativeFn fn);
void registerExitProcedure(const char* name, NativeFn fn);

struct ProcedureRegistrar {
  enum Kind { Init, Exit };
  ProcedureRegistrar(Kind kind, const char* name, NativeFn fn) {
    if (kind == Init)
      registerInitProcedure(name, fn);
    else
      registerExitProcedure(name, fn);
  }
};

#define CZ_PROCEDURE_(KIND, NAME)                                                             \
  static ::cz::Item cz_fn_##NAME(::cz::Frame& f);                                             \
  static const ::cz::ProcedureRegistrar cz_proc_##NAME(::cz::ProcedureRegistrar::KIND, #NAME, \
                                                       &cz_fn_##NAME);                        \
  static ::cz::Item cz_fn_##NAME([[maybe_unused]] ::cz::Frame& f)
#define CZ_INIT_PROCEDURE(NAME) CZ_PROCEDURE_(Init, NAME)
#define CZ_EXIT_PROCEDURE(NAME) CZ_PROCEDURE_(Exit, NAME)

// The program: calls ERRORSYS, the INIT procedures, MAIN with the command-line
// arguments and the EXIT procedures; answers the error level as exit code.
int runProgram(int argc, char** argv);

int errorLevel();
int setErrorLevel(int level);  // answers the previous level

// __QUIT: runs the EXIT procedures (once) and ends the process with the
// error level.
[[noreturn]] void quit();

// A C++ exception must never unwind through a frame of Windows.  Each entry
// from Windows (window and dialog procedures, hooks, callbacks, timers) runs
// its body through guardCallback: an exception is held and the entry answers
// `fallback`; the run time rethrows it once Windows has returned to it
// (the message loop, the end of a modal call) with rethrowHeld().
void holdException(std::exception_ptr e);
bool hasHeldException();
void rethrowHeld();

template <class R, class F>
R guardCallback(R fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    holdException(std::current_exception());
    return fallback;
  }
}

// CZ_NATIVE_ENTERS_WINDOWS(NAME) { ... } defines and registers a native that
// enters Windows: one that may have a message sent back into the library
// before it returns (moving, sizing, showing, focusing, sending, destroying,
// modal calls).  Whatever a handler raised meanwhile goes on in the caller as
// soon as the native returns, whichever way its body returns.
#define CZ_NATIVE_ENTERS_WINDOWS(NAME)                              \
  static ::cz::Item cz_body_##NAME(::cz::Frame& f);                 \
  static ::cz::Item cz_fn_##NAME(::cz::Frame& f) {                  \
    ::cz::Item result = cz_body_##NAME(f);                          \
    ::cz::rethrowHeld();                                            \
    return result;                                                  \
  }                                                                 \
  static const ::cz::Registrar cz_reg_##NAME(#NAME, &cz_fn_##NAME); \
  static ::cz::Item cz_body_##NAME([[maybe_unused]] ::cz::Frame& f)

}  // namespace cz
