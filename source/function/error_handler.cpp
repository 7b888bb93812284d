// The error system: ERRORSYS installs the block that hands every run-time
// error to the handler, which settles the errors that must not stop the
// program, asks the user about the others and answers the run time or ends
// the program with exit code 1.
//
// Until the error dialog and its report exist, the handler asks in a system
// message box whose buttons give the dialog's choices: Quit only (OK),
// Retry or Quit (Retry, Cancel), Default or Quit (OK, Cancel), and all three
// (Abort, Retry, Ignore).
#include <windows.h>

#include "corvane/runtime.h"
#include "../winapi/native.h"

namespace cz {
namespace {

using E = ErrorData;

constexpr const char* kCaption = "Corvane for Harbour";
constexpr std::string_view kHandlerName = "ERRORDIALOG";

bool isErrorObject(const Item& e) { return isKindOf(e, ErrorClass()); }

// The end of the program: resource DLLs unloaded, exit code 1, a running
// message loop told to end, then the EXIT procedures and the process's end.
// An error raised on the way (in FREERESOURCES, say) reaches the handler
// again, which finds itself on the stack, comes straight here and quits.
[[noreturn]] void endProgram() {
  static bool ending = false;
  if (!ending) {
    ending = true;
    call("FREERESOURCES"_f);
    setErrorLevel(1);
    call("POSTQUITMESSAGE"_f, 0);
  }
  setErrorLevel(1);
  quit();
}

// Whether the handler already runs further up the stack: an error raised
// while its box is open.  Level 0 is this handler and level 1 its error
// block; then come the routine that raised the error, whatever brought the
// call back from Windows (a window procedure's bridge, a timer, a hook: as
// many levels as that road takes), the box (MESSAGEBOX) and the handler that
// shows it.  So the handler is looked for at every level from 2 up.
bool insideOwnBox() {
  for (Frame* f = frameAbove(currentFrame(), 2); f; f = f->caller())
    if (f->name().starts_with(kHandlerName.substr(0, 10))) return true;
  return false;
}

struct Choices {
  UINT buttons;
  int retryId;    // the button that answers .T. (0: none)
  int defaultId;  // the button that answers .F. (0: none)
};

Choices choicesFor(bool canRetry, bool canDefault) {
  if (canRetry && canDefault) return {MB_ABORTRETRYIGNORE, IDRETRY, IDIGNORE};
  if (canRetry) return {MB_RETRYCANCEL, IDRETRY, 0};
  if (canDefault) return {MB_OKCANCEL, 0, IDOK};
  return {MB_OK, 0, 0};
}

// The user's choice: .T. Retry, .F. Default, NIL Quit (or the box closed).
Item askUser(const Item& err) {
  bool isError = isErrorObject(err);
  Choices c = choicesFor(isError && err[E::CanRetry].log(), isError && err[E::CanDefault].log());
  std::string text = isError ? describeError(err) : "Error: " + call("CVALTOCHAR"_f, err).str();
  int id = call("MESSAGEBOX"_f, win::handleItem(GetActiveWindow()), text, kCaption,
                std::int64_t(c.buttons | MB_ICONERROR))
               .ni();
  if (c.retryId && id == c.retryId) return true;
  if (c.defaultId && id == c.defaultId) return false;
  return Item();  // Quit, the box closed, or no box at all
}

Item errorDialog(const Item& err) {
  if (isErrorObject(err)) {
    int genCode = err[E::GenCode].ni();
    int osCode = err[E::OsCode].ni();
    bool canDefault = err[E::CanDefault].log();
    if (genCode == EG_ZERODIV) return 0;
    if ((genCode == EG_OPEN && (osCode == 32 || osCode == 5) && canDefault) ||
        (genCode == EG_APPENDLOCK && canDefault)) {
      call("NETERR"_f, true);
      return false;
    }
  }
  if (insideOwnBox()) endProgram();
  Item choice = askUser(err);
  if (choice.isNil() || (choice.log() && !call("LWRUNNING"_f).log())) endProgram();
  return choice;
}

// The handler runs under its own name, so that the call stack shows it
// (and the nested-error test above finds it); it is not callable by name.
Item runHandler(const Item& err) {
  Item arg = err;
  Frame frame(FrameKind::Function, &intern(kHandlerName), nullptr, Item(), &arg, 1, __LINE__);
  return errorDialog(arg);
}

}  // namespace

CZ_FUNCTION(ERRORSYS) {
  setErrorBlock(block([](const Item& e) { return runHandler(e); }));
  return Item();
}

// Procedures named by the library's modules and by the terminal driver's
// start-up; none of them does anything.
CZ_FUNCTION(ERRORLINK) { return Item(); }
CZ_FUNCTION(HB_GTSYS) { return Item(); }
CZ_FUNCTION(CZ_GT) { return Item(); }

}  // namespace cz
