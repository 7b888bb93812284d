// TDlgFind: the system's modeless Find dialog as a TDialog, and DLGFINDTEXT,
// which opens one.
#include "corvane/messages.h"
#include "dialog_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using D = TDialogData;

namespace cz {

Item TDlgFind_New(Frame& f);

CZ_CLASS(TDlgFind, TDialog) {
  c.classData("nFindMsgString");

  c.method("New", TDlgFind_New);
  // Every command of the Find dialog also reaches its own window procedure.
  c.method("Command", [](const Item&) { call("MSGBEEP"_f); });
  c.virtual_("CtlColor");
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             if (sameHandle(nMsg, self.send("nFindMsgString"_m))) call("MSGBEEP"_f);
             return sendSuper(TDlgFindClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
}

// New(cText, oWnd): the Find dialog open, linked and taking dialog keys.
Item TDlgFind_New(Frame& f) {
  const Item& self = f.self();
  const Item& oWnd = f[2];
  dialog::setDefaults(self);
  self[D::lModal] = false;
  self[D::lCentered] = false;
  self[D::lHelpIcon] = true;
  self[W::oWnd] = oWnd;
  Item findMsg;
  self[W::hWnd] =
      call("FINDTEXT"_f, f[1], oWnd.isObject() ? oWnd[W::hWnd] : Item(0), self, ref(findMsg));
  if (self.send("nFindMsgString"_m).isNil()) self.send("_nFindMsgString"_m, findMsg);
  // While a Find dialog is open FINDTEXT answers that one, which its own
  // object already serves: a second link would subclass it twice.
  if (call("OWNDFROMHWND"_f, self[W::hWnd]).isObject()) return self;
  call("REGDIALOG"_f, self[W::hWnd]);
  self.send("Link"_m);
  return self;
}

}  // namespace cz

// DLGFINDTEXT(cText, oWnd) -> the new TDlgFind.
CZ_FUNCTION(DLGFINDTEXT) { return TDlgFindClass().instance().send("New"_m, f[1], f[2]); }
