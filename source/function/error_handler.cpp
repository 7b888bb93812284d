// The error system: ERRORSYS installs the block that hands every run-time
// error to the handler, which settles the errors that must not stop the
// program, writes the others to "Error.log", asks the user about them in the
// error dialog and answers the run time or ends the program with exit code 1.
#include <windows.h>

#include <utility>

#include "corvane/control.h"
#include "corvane/dialog.h"
#include "corvane/runtime.h"
#include "error_report.h"

namespace cz {
namespace {

using E = ErrorData;

constexpr const char* kCaption = "Corvane for Harbour";
using W = TWindowData;
constexpr std::string_view kHandlerName = "ERRORDIALOG";

bool isErrorObject(const Item& e) { return isKindOf(e, ErrorClass()); }

// The handler across nested errors: how many of its dialogs are open, and
// whether its own code runs (anything but a dialog waiting for the user, its
// painting and buttons included).  An error raised by the handler's own
// code, or while two dialogs are open, ends the program without another
// dialog; one that the program raises while a dialog waits (from a timer, a
// repaint) gets a report and a dialog of its own.
struct HandlerState {
  int dialogsOpen = 0;
  bool ownCode = false;
} state;

struct OwnCode {
  bool previous = std::exchange(state.ownCode, true);
  ~OwnCode() { state.ownCode = previous; }
};

struct DialogWaiting {
  bool previous = std::exchange(state.ownCode, false);
  DialogWaiting() { ++state.dialogsOpen; }
  ~DialogWaiting() {
    --state.dialogsOpen;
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

// "See Error.log file": Notepad from the Windows directory, so that no
// program of that name elsewhere on the search path runs, with the report's
// full path.
void showReport(const std::string& reportPath) {
  std::string notepad = call("GETWINDIR"_f).str() + "\\notepad.exe";
  call("WINEXEC"_f, "\"" + notepad + "\" \"" + reportPath + "\"");
}

// A button of the dialog; its action runs as the handler's own code.
void addButton(const Item& dlg, int row, int col, int width, int height, const char* caption,
               bool isDefault, Item action) {
  TButton::New({.nRow = row,
                .nCol = col,
                .cCaption = caption,
                .oWnd = dlg,
                .bAction = action,
                .nWidth = width,
                .nHeight = height,
                .lDefault = isDefault,
                .lPixel = true});
}

// The error dialog: the user's choice is .T. for "&Retry", .F. for
// "&Default", NIL for "&Quit" or the dialog closed any other way.
Item askUser(const Item& err, const std::string& reportPath, bool isNT) {
  bool canRetry = err[E::CanRetry].log(), canDefault = err[E::CanDefault].log();
  int buttons = 1 + canRetry + canDefault;
  Item logo = call("CZBITMAP"_f);
  Item dlg = TDialog::New({.cCaption = kCaption,
                           .lPixel = true,
                           .nWidth = 450,
                           .nHeight = isNT ? 350 : 300,
                           .lTransparent = false});
  Item choice = Item::array(1);  // where the buttons leave the choice

  auto ending = [&](const Item& answer) {
    return block(with(dlg, choice, answer), [](Item& dlg, Item& choice, Item& answer) {
      OwnCode own;
      choice[1] = answer;
      dlg.send("End"_m);
    });
  };
  const int row = isNT ? 161 : 137;
  if (canRetry) addButton(dlg, row, buttons == 2 ? 132 : 43, 30, 11, "&Retry", false, ending(true));
  addButton(dlg, row, buttons == 2 ? 65 : 96, 30, 11, "&Quit", buttons != 2, ending(Item()));
  if (canDefault)
    addButton(dlg, row, buttons == 3 ? 148 : 128, 30, 11, "&Default", false, ending(false));
  addButton(dlg, 21, 175, 46, 10, "See Error.log file", false,
            block(with(reportPath), [](Item& path) {
              OwnCode own;
              showReport(path.str());
            }));

  Item painted = block(with(logo), [](Item& logo, const Item& hDC) {
    OwnCode own;
    call("DRAWBITMAP"_f, hDC, logo, 6, 6);
  });
  {
    DialogWaiting waiting;
    TDialog::Activate(dlg, {.bLClicked = dlg[W::bLClicked],
                            .bMoved = dlg[W::bMoved],
                            .bPainted = painted,
                            .lCentered = true,
                            .bRClicked = dlg[W::bRClicked]});
  }
  call("DELETEOBJECT"_f, logo);
  return choice[1];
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
  bool isNT = call("ISWINNT"_f).log();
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
  if (state.ownCode || state.dialogsOpen >= 2) endProgram();
  OwnCode own;
  Item reported = reportedError(err);
  std::string reportPath = writeErrorLog(reported, version);
  Item choice = askUser(reported, reportPath, isNT);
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
