// The error system: ERRORSYS installs the block that hands every run-time
// error to the handler, which settles the errors that must not stop the
// program, writes the others to "Error.log", asks the user about them and
// answers the run time or ends the program with exit code 1.
//
// Until the error dialog exists, the handler asks in a system message box
// whose buttons give the dialog's choices: Quit only (OK), Retry or Quit
// (Retry, Cancel), Default or Quit (OK, Cancel), and all three (Abort,
// Retry, Ignore).
#include <windows.h>

#include <utility>

#include "corvane/runtime.h"
#include "../winapi/native.h"
#include "error_report.h"

namespace cz {
namespace {

using E = ErrorData;

constexpr const char* kCaption = "Corvane for Harbour";
constexpr std::string_view kHandlerName = "ERRORDIALOG";

bool isErrorObject(const Item& e) { return isKindOf(e, ErrorClass()); }

// The handler across nested errors: how many of its boxes are open, and
// whether its own code runs (anything but a box waiting for the user).  An
// error raised by the handler's own code, or while two boxes are open, ends
// the program without another box; one that the program raises while a box
// waits (from a timer, a repaint) gets a report and a box of its own.
struct HandlerState {
  int boxesOpen = 0;
  bool ownCode = false;
} state;

struct OwnCode {
  bool previous = std::exchange(state.ownCode, true);
  ~OwnCode() { state.ownCode = previous; }
};

struct BoxWaiting {
  bool previous = std::exchange(state.ownCode, false);
  BoxWaiting() { ++state.boxesOpen; }
  ~BoxWaiting() {
    --state.boxesOpen;
    state.ownCode = previous;
  }
};

// The end of the program: resource DLLs unloaded, exit code 1, a running
// message loop told to end, then the EXIT procedures and the process's end.
// An error raised on the way (in FREERESOURCES, say) reaches the handler
// again as one of its own code's, comes straight here and quits.
[[noreturn]] void endProgram() {
  static bool ending = false;
  state.ownCode = true;
  if (!ending) {
    ending = true;
    call("FREERESOURCES"_f);
    setErrorLevel(1);
    call("POSTQUITMESSAGE"_f, 0);
  }
  setErrorLevel(1);
  quit();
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
  Choices c = choicesFor(err[E::CanRetry].log(), err[E::CanDefault].log());
  std::string text = errorMessage(err);
  BoxWaiting waiting;
  int id = call("MESSAGEBOX"_f, win::handleItem(GetActiveWindow()), text, kCaption,
                std::int64_t(c.buttons | MB_ICONERROR))
               .ni();
  if (c.retryId && id == c.retryId) return true;
  if (c.defaultId && id == c.defaultId) return false;
  return Item();  // Quit, the box closed, or no box at all
}

// What the report describes: the Error object, or for any other value that
// reached the block, an error with that value as its description.
Item reportedError(const Item& err) {
  if (isErrorObject(err)) return err;
  Item described = errorNew();
  described[E::Description] = call("CVALTOCHAR"_f, err);
  return described;
}

Item errorDialog(const Item& err) {
  Item version = call("GETVERSION"_f);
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
  if (state.ownCode || state.boxesOpen >= 2) endProgram();
  OwnCode own;
  Item reported = reportedError(err);
  writeErrorLog(reported, version);
  Item choice = askUser(reported);
  if (choice.isNil() || (choice.log() && !call("LWRUNNING"_f).log())) endProgram();
  return choice;
}

// The handler runs under its own name, so that the call stack shows it; it
// is not callable by name.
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
