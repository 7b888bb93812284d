// TDialog: a window run by the dialog manager, modal or modeless, from a
// dialog resource, a template string or a template built from the object
// and its controls.  Its controls are defined before the window exists and
// bound by id on WM_INITDIALOG; Command routes the dialog's commands to them
// behind the focused control's validation.  Also the module's switches
// SETDIALOGESC and SETCENTERONPARENT, and CREATEDLGERROR.
#include "corvane/dialog.h"

#include <string>

#include "corvane/errors.h"
#include "corvane/messages.h"
#include "corvane/text.h"
#include "dialog_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using D = TDialogData;

namespace {

// The module's state.
int nestingCount = 0;      // running Activate calls
bool showingHelp = false;  // Help does not nest
bool escEnds = true;       // SETDIALOGESC
// Consulted by Initiate only for a dialog activated with lCentered.
bool centerOnParent = false;

const Item& controlsOf(const Item& self) { return self[W::aControls]; }

// The control of aControls with the id, or NIL.
Item controlWithId(const Item& self, long nId) {
  const Item& controls = controlsOf(self);
  // A missing aControls counts as empty, and an entry without a numeric id is passed over, so a
  // control that has no id yet does no harm.
  for (std::size_t i = 1, n = controls.isArray() ? controls.len() : 0; i <= n; ++i)
    if (controls[i].isObject() && controls[i][W::nId].isNumeric() &&
        controls[i][W::nId].nl() == nId)
      return controls[i];
  return Item();
}

// The child windows of the dialog, from the first through its siblings for
// as long as they are its children.
template <class F>
void forEachChild(const Item& self, F&& visit) {
  // The next sibling is asked for after visit returns, so visit must neither destroy h nor change
  // its place among its siblings, or the walk ends early or skips windows.
  for (Item h = call("GETWINDOW"_f, self[W::hWnd], GW_CHILD);
       hasHandle(h) && sameHandle(call("GETPARENT"_f, h), self[W::hWnd]);
       h = call("GETWINDOW"_f, h, GW_HWNDNEXT))
    visit(h);
}

// The nesting count for the span of one Activate, back however it ends.
struct Nesting {
  Nesting() { ++nestingCount; }
  ~Nesting() { --nestingCount; }
  // A copy would count down a second time without having counted up.
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

bool ownerEndsOnEsc(const Item& owner) {
  // TMDIFRAME is compared by its exact class name, while the other two are tested with isKindOf.
  return isKindOf(owner, "TMDICHILD") || isKindOf(owner, "TDIALOG") ||
         upperCase(owner.className()) == "TMDIFRAME";
}

}  // namespace

namespace cz {

Item TDialog_New(Frame& f);
Item TDialog_Define(Frame& f);
Item TDialog_Activate(Frame& f);
Item TDialog_Command(Frame& f);
Item TDialog_CtlColor(Frame& f);
Item TDialog_cToChar(Frame& f);
Item TDialog_DefControl(Frame& f);
Item TDialog_End(Frame& f);
Item TDialog_GetHotPos(Frame& f);
Item TDialog_HandleEvent(Frame& f);
Item TDialog_Help(Frame& f);
Item TDialog_Initiate(Frame& f);
Item TDialog_KeyChar(Frame& f);
Item TDialog_KeyDown(Frame& f);
Item TDialog_SetFont(Frame& f);
Item TDialog_SysCommand(Frame& f);

CZ_CLASS(TDialog, TWindow) {
  c.classData("lRegistered", false);

  c.method("New", TDialog_New);
  c.method("Define", TDialog_Define);
  c.method("Activate", TDialog_Activate);
  c.method("AdjTop", [](const Item& self) { return call("WNDADJTOP"_f, self[W::hWnd]); });
  // Posted, not sent, so the focus moves only after the message now being handled is done.
  c.method("ChangeFocus",
           [](const Item& self) { return call("POSTMESSAGE"_f, self[W::hWnd], UM_SETFOCUS); });
  // For modeless dialogs; a modal one gets NIL here and is closed by End. The fields are set
  // before DESTROYWINDOW because the messages of the destruction are handled inside that call.
  c.method("Close", [](const Item& self, const Item& nResult) -> Item {
    if (self[D::lModal].log()) return Item();
    if (self[W::bValid].isBlock() && !self[W::bValid].eval(self).log()) return false;
    self[W::nResult] = nResult;
    self[W::lVisible] = false;
    call("DESTROYWINDOW"_f, self[W::hWnd]);
    return true;
  });
  c.method("Command", TDialog_Command);
  c.method("CtlColor", TDialog_CtlColor);
  c.method("cToChar", TDialog_cToChar);
  c.method("DefControl", TDialog_DefControl);
  c.method("Destroy", [](const Item& self) -> Item {
    sendAncestor(TWindowClass(), self, "Destroy"_m);
    return self[D::lModal].log() ? Item() : Item(true);
  });
  c.method("Display", [](const Item& self) {
    self.send("BeginPaint"_m);
    self.send("Paint"_m);
    self.send("EndPaint"_m);
    // The block is taken out of bStart before it runs, so a further paint that arrives while it is
    // running cannot start it again. It runs after EndPaint, when the painting of this message is
    // complete.
    if (isSet(self[D::bStart])) {
      Item start = self[D::bStart];
      self[D::bStart] = Item();
      start.eval(Item());
    }
    return false;
  });
  c.method("End", TDialog_End);
  c.method("EraseBkGnd", [](const Item& self, const Item& hDC) -> Item {
    // The block takes precedence over the brush, and with neither of them the answer is NIL. The 1
    // after the fill tells Windows that the background is done.
    if (!empty(self[W::bEraseBkGnd])) return self[W::bEraseBkGnd].eval(hDC);
    const Item& brush = self[W::oBrush];
    if (!brush.isObject()) return Item();
    call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]), brush.send("hBrush"_m));
    return 1;
  });
  c.method("GetHotPos", TDialog_GetHotPos);
  c.method("GetItem", [](const Item& self, const Item& nId) {
    return call("GETDLGITEM"_f, self[W::hWnd], nId);
  });
  c.method("GotFocus", [](const Item& self) {
    self[W::lFocused] = true;
    return evalIfSet(self[W::bGotFocus]);
  });
  c.method("HandleEvent", TDialog_HandleEvent);
  c.method("Help", TDialog_Help);
  c.method("Initiate", TDialog_Initiate);
  c.method("KeyChar", TDialog_KeyChar);
  c.method("KeyDown", TDialog_KeyDown);
  c.method("LostFocus", [](const Item& self) {
    self[W::lFocused] = false;
    return evalIfSet(self[W::bLostFocus]);
  });
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) -> Item {
             // While the help pointer is active the cursor is left alone; otherwise the first
             // mouse movement would replace it before the user has clicked on a control.
             if (!self[D::lHelpIcon].log()) {
               const Item& cursor = self[W::oCursor];
               if (cursor.isObject())
                 call("WSETCURSOR"_f, cursor.send("hCursor"_m));
               else
                 call("CURSORARROW"_f);
             }
             self.send("SetMsg"_m, self[W::cMsg]);
             self.send("CheckToolTip"_m);
             return isSet(self[W::bMMoved]) ? self[W::bMMoved].eval(nRow, nCol, nKeyFlags)
                                            : Item(false);
           });
  c.method("NCActivate", [](const Item& self, const Item& lActive) -> Item {
    if (empty(self[D::bNcActivate])) return Item();
    return self[D::bNcActivate].eval(lActive, self);
  });
  c.method("Paint", [](const Item& self) -> Item {
    if (!self[W::bPainted].isBlock()) return Item();
    return self[W::bPainted].eval(self[W::hDC], self[W::cPS], self);
  });
  c.method("PrintClient", [](const Item&) { return 1; });
  // The answer is End's, inverted: a dialog that agrees to end gives .F., and .T. comes when
  // bValid keeps a modal dialog open.
  c.method("QueryEndSession", [](const Item& self) { return !self.send("End"_m).log(); });
  c.method("SetControl", [](const Item& self, const Item& oControl) {
    self[W::oClient] = oControl;
    self.send("ReSize"_m);
  });
  c.method("SetFont", TDialog_SetFont);
  c.method("SysCommand", TDialog_SysCommand);
  c.method("VbxFireEvent", [](const Item&, const Item& xEvent) { call("VBXEVENT"_f, xEvent); });
  c.method("Help95", [](const Item& self) {
    // Initiate sends this after bInit, so that block can still set lHelpIcon to .F. to keep the
    // bit out; NIL counts as wanted. The cast to 32 unsigned bits keeps a style with its top bit
    // set from being stored as a negative number.
    const Item& helpIcon = self[D::lHelpIcon];
    if (helpIcon.isNil() || helpIcon.log())
      self[W::nExStyle] = Item(std::int64_t(std::uint32_t(self[W::nExStyle].nl()) | 1024));
  });
}

void dialog::setDefaults(const Item& self) {
  // Each dialog needs an array of its own, since DefControl pushes into it. Calling this again
  // drops the controls defined so far.
  self[W::aControls] = Item::array();
  self[D::hResources] = call("GETRESOURCES"_f);
  self[D::lModify] = true;
  self[W::lVisible] = false;
  self[W::lValidating] = false;
  self[W::nResult] = 0;
  self[W::nLastKey] = 0;
  self[D::lResize16] = false;
  self[D::lTransparent] = false;
}

Item TDialog::New(const TDialogNew& a, const Class& cls) {
  // The arguments go by position and must stay in the order that TDialog_New reads them, f[1] to
  // f[20].
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nBottom, a.nRight, a.cCaption, a.cResName,
                             a.hResources, a.lVbx, a.nStyle, a.nClrText, a.nClrPane, a.oBrush,
                             a.oWnd, a.lPixel, a.oIcon, a.oFont, a.nHelpId, a.nWidth, a.nHeight,
                             a.lTransparent);
}

Item TDialog::Activate(const Item& dialog, const TDialogActivate& a) {
  // By position as well, matching f[1] to f[10] in TDialog_Activate.
  return dialog.send("Activate"_m, a.bLClicked, a.bMoved, a.bPainted, a.lCentered, a.bValid,
                     a.lModal, a.bInit, a.bRClicked, a.bWhen, a.lResize16);
}

// New(nTop, nLeft, nBottom, nRight, cCaption, cResName, hResources, lVbx,
//     nStyle, nClrText, nClrPane, oBrush, oWnd, lPixel, oIcon, oFont,
//     nHelpId, nWidth, nHeight, lTransparent)
Item TDialog_New(Frame& f) {
  const Item& self = f.self();
  Item nTop = orDefault(f[1], 0), nLeft = orDefault(f[2], 0);
  Item nBottom = orDefault(f[3], 10), nRight = orDefault(f[4], 40);
  bool lPixel = f[14].log();
  Item nWidth = orDefault(f[18], 0), nHeight = orDefault(f[19], 0);
  // A width or height switches to pixels whatever lPixel says. With nWidth 300 and nHeight 200 at
  // the default origin, the stored rectangle is 0, 0, 200, 300.
  if (nWidth.num() != 0 || nHeight.num() != 0) {
    lPixel = true;
    nBottom = nHeight;
    nRight = nWidth;
  }
  // Has to come before the assignments below, because it resets hResources and lTransparent, which
  // the arguments may then replace.
  dialog::setDefaults(self);
  self[D::cResName] = f[6];
  self[W::cCaption] = f[5];
  if (isSet(f[7])) self[D::hResources] = f[7];
  self[W::lVbx] = f[8].log();
  // WS_POPUP is the top bit of the 32; the mask keeps the default style a positive number.
  self[W::nStyle] = orDefault(
      f[9], std::int64_t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU) & 0xFFFFFFFF);
  self[W::oWnd] = f[13];
  self[W::oFont] = f[16];
  self[W::nHelpId] = f[17];
  self[D::lTransparent] = f[20].log();

  Item oIcon = f[15];
  // A string is taken as a file name when such a file exists, and otherwise as a resource name;
  // the two go to different arguments of the icon's New.
  if (oIcon.isString()) {
    Item icon = callByName("TICON", {});
    oIcon = call("FILE"_f, oIcon).log() ? icon.send("New"_m, Item(), Item(), Item(), oIcon, Item())
                                        : icon.send("New"_m, Item(), Item(), oIcon, Item(), Item());
  }
  self[W::oIcon] = oIcon;

  self.send("SetColor"_m, isSet(f[10]) ? f[10] : call("GETSYSCOLOR"_f, COLOR_BTNTEXT),
            isSet(f[11]) ? f[11] : call("GETSYSCOLOR"_f, COLOR_BTNFACE), f[12]);

  // Without lPixel the coordinates are rows and columns, turned into pixels and cut to whole
  // numbers: row 5 becomes 75 (from 75.5) and column 5 becomes 39 (from 39.5).
  if (lPixel) {
    self[W::nTop] = nTop, self[W::nLeft] = nLeft;
    self[W::nBottom] = nBottom, self[W::nRight] = nRight;
  } else {
    self[W::nTop] = call("INT"_f, nTop * 15.1), self[W::nLeft] = call("INT"_f, nLeft * 7.9);
    self[W::nBottom] = call("INT"_f, nBottom * 15.1), self[W::nRight] = call("INT"_f, nRight * 7.9);
  }

  if (self[W::lVbx].log() && !call("VBXINIT"_f, call("GETINSTANCE"_f), "").log())
    call("MSGALERT"_f, "VBX support not available");

  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  call("SETWNDDEFAULT"_f, self);
  return self;
}

// Define(nTop, nLeft, nBottom, nRight, cCaption, nStyle, lVbx, nClrText,
//        nClrPane, oBrush): pixels as given.
Item TDialog_Define(Frame& f) {
  const Item& self = f.self();
  // Unlike New, this does not run setDefaults, so aControls, hResources and the flags stay as they
  // were.
  self[W::hWnd] = 0;
  self[W::nTop] = f[1], self[W::nLeft] = f[2], self[W::nBottom] = f[3], self[W::nRight] = f[4];
  self[W::cCaption] = f[5];
  self[W::nStyle] = f[6];
  self[W::lVbx] = f[7].log();
  self[W::nLastKey] = 0;
  self.send("SetColor"_m, isSet(f[8]) ? f[8] : call("GETSYSCOLOR"_f, COLOR_BTNTEXT),
            isSet(f[9]) ? f[9] : call("GETSYSCOLOR"_f, COLOR_BTNFACE), f[10]);
  return self;
}

// Activate(bLClicked, bMoved, bPainted, lCentered, bValid, lModal, bInit,
//          bRClicked, bWhen, lResize16): the outcome is in nResult.
Item TDialog_Activate(Frame& f) {
  const Item& self = f.self();
  // Modal unless .F. is passed.
  bool lModal = orDefault(f[6], true).log();
  if (self[W::hWnd].isNil()) self[W::hWnd] = 0;
  self[W::nLastKey] = 0;
  // Counted before the owner is chosen, so this call is included and a nestingCount above 1 below
  // means that another Activate is still running. The early returns need no code of their own to
  // restore the count.
  Nesting nesting;

  Item owner;
  // An explicit owner comes first. Otherwise the active window is taken if another dialog or the
  // message loop is already running, and the application window if not.
  if (self[W::oWnd].isObject())
    owner = self[W::oWnd][W::hWnd];
  else if (nestingCount > 1 || call("LWRUNNING"_f).log())
    owner = call("GETACTIVEWINDOW"_f);
  else
    owner = call("GETWNDAPP"_f);

  self[D::lCentered] = f[4].log();
  self[D::lModal] = lModal;
  self[W::bLClicked] = f[1], self[W::bRClicked] = f[8], self[W::bWhen] = f[9];
  self[W::bValid] = f[5], self[W::bInit] = f[7], self[W::bPainted] = f[3];
  self[W::bMoved] = f[2];
  // While the dialog runs, nResult holds the control that has the focus: TControl's GotFocus
  // stores it there and Command reads it to validate. The outcome replaces it only when the dialog
  // ends.
  self[W::nResult] = Item();
  self[W::lValidating] = false;
  self[W::lVisible] = true;
  self[D::lResize16] = f[10].log();

  // Asked before any window exists, so a refusal has nothing to undo. The 2 is the same result
  // that End gives by default.
  if (isSet(self[W::bWhen]) && !self[W::bWhen].eval(self).log()) {
    self[W::nResult] = 2;
    self[W::lVisible] = false;
    return Item();
  }

  bool hasControls = controlsOf(self).len() > 0;
  const Item& cResName = self[D::cResName];
  // The modal calls return only after ENDDIALOG, so the whole life of the dialog, from Initiate to
  // End, passes inside them.
  if (lModal) {
    Item result;
    if (!empty(cResName))
      result = call("DIALOGBOX"_f, self[D::hResources], cResName, owner, self);
    else
      result = call("DIALOGBOXINDIRECT"_f, call("GETINSTANCE"_f),
                    empty(self[D::cResData]) ? self.send("cToChar"_m, owner) : self[D::cResData],
                    owner, self);
    // -1: the dialog could not be made; a dialog ended with 65535 is no
    // failure.
    self[W::nResult] = result.num() == -1 ? Item(65535) : result;
    // Raised after nResult is set, so an error block that returns leaves the caller with 65535.
    if (result.num() == -1) call("CREATEDLGERROR"_f, self);
    self[W::lVisible] = false;
    return Item();
  }

  // Asked before the window is made, so that normally there is nothing to take back. REGDIALOG
  // below can still refuse, and then the new window is closed again.
  if (hasControls && !call("CANREGDIALOG"_f).log()) {
    call("MSGALERT"_f, "Not possible to create more non-modal Dialogs");
    return Item();
  }
  // WM_INITDIALOG arrives while the window is being created, so Initiate runs before this
  // assignment is made; that is why it sets hWnd from its own argument.
  if (!empty(cResName))
    self[W::hWnd] = call("CREATEDLG"_f, self[D::hResources], cResName, owner, self);
  else
    self[W::hWnd] = call("CREATEDLGINDIRECT"_f, call("GETINSTANCE"_f),
                         self.send("cToChar"_m, owner), owner, self);
  if (!hasHandle(self[W::hWnd])) call("CREATEDLGERROR"_f, self);
  if (hasControls && !call("REGDIALOG"_f, self[W::hWnd]).log()) {
    call("SENDMESSAGE"_f, self[W::hWnd], WM_CLOSE);
    call("MSGALERT"_f, "Not possible to create more non-modal Dialogs");
  }
  call("SHOWWINDOW"_f, self[W::hWnd]);
  return Item();
}

Item TDialog_HandleEvent(Frame& f) {
  const Item& self = f.self();
  switch (f[1].nl()) {
    case WM_INITDIALOG: return self.send("Initiate"_m, f[2], f[3]);
    case WM_PAINT: return self.send("Display"_m);
    case WM_PRINTCLIENT: return self.send("PrintClient"_m, f[2]);
    case WM_LBUTTONDOWN:
      // After the help button, one left click is used to ask for help instead of reaching TWindow.
      // Help clears lHelpIcon, so the next click is an ordinary one. The type is tested first
      // because the field may be NIL.
      if (self[D::lHelpIcon].isLogical() && self[D::lHelpIcon].log()) {
        self.send("Help"_m);
        return Item();
      }
      break;
  }
  return sendAncestor(TWindowClass(), self, "HandleEvent"_m, f[1], f[2], f[3]);
}

// Initiate(hCtlFocus, hDlg) on WM_INITDIALOG: binds the controls, lays out
// the dialog; .F. when bInit set the focus itself.
Item TDialog_Initiate(Frame& f) {
  const Item& self = f.self();
  if (isSet(f[2])) self[W::hWnd] = f[2];
  const Item& hWnd = self[W::hWnd];
  bool modal = self[D::lModal].log();
  if (!modal) self.send("Link"_m);
  if (self[W::lVbx].log() &&
      !call("VBXINITDIALOG"_f, hWnd, call("GETRESOURCES"_f), self[D::cResName]).log())
    call("MSGALERT"_f, "Error on VBX's initialization");

  // Comes before the controls are initiated. SetFont also sends the font to the child windows that
  // exist by now.
  if (self[W::oFont].isNil())
    self.send("GetFont"_m);
  else
    self.send("SetFont"_m, self[W::oFont]);

  const Item& controls = controlsOf(self);
  // Marked before the controls' own Initiate, so they find lTransparent already set when they bind
  // to their windows.
  if (self[D::lTransparent].log()) {
    call("FIXSAYS"_f, hWnd);
    static const Item opaque(
        "TGET;TMULTIGET;TBTNBMP;TCOMBOBOX;TWBROWSE;TCBROWSE;TXBROWSE;TLISTBOX");
    for (std::size_t i = 1; i <= controls.len(); ++i) {
      const Item& ctl = controls[i];
      // Classes are matched by name against the list, so a class derived from a listed one under
      // another name becomes transparent; only descendants of TXBROWSE are caught by the second
      // test.
      if (!contains(Item(upperCase(ctl.className())), opaque).log() && !isKindOf(ctl, "TXBROWSE"))
        ctl[D::lTransparent] = true;
    }
  }
  // From here on the controls have their windows; the resizing, bInit and AEvalWhen below all come
  // after this for that reason.
  for (std::size_t i = 1; i <= controls.len(); ++i) controls[i].send("Initiate"_m, hWnd);

  const Item& cResName = self[D::cResName];
  if (self[D::lResize16].log() && !empty(cResName)) {
    // Only horizontal measures are stretched: a control at left 60 with width 120 goes to left 70
    // with width 140, and its top and height stay.
    constexpr double kWider = 1.16668;
    self.send("_nWidth"_m, self.send("nWidth"_m) * kWider);
    forEachChild(self, [&](const Item& hCtl) {
      Item r = call("GETCOORS"_f, hCtl);
      // SWP_NOZORDER also protects the walk: a change in the order of the siblings could make
      // forEachChild skip a control or visit it twice.
      call("SETWINDOWPOS"_f, hCtl, 0, r[1], r[2] * kWider, (r[4] - r[2]) * kWider, r[3] - r[1],
           std::int64_t(SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE));
    });
  }

  if (self[D::lCentered].log()) {
    Item target;
    // With the switch on, the dialog is centered on its owner, or on the main window if it has
    // none. A target that stays NIL is passed as 0.
    if (centerOnParent) {
      Item owner = self[W::oWnd].isObject() ? self[W::oWnd] : call("WNDMAIN"_f);
      if (owner.isObject()) target = owner[W::hWnd];
    }
    call("WNDCENTER"_f, hWnd, orDefault(target, 0));
  } else if (empty(cResName) && empty(self[D::cResData])) {
    // Only a dialog built from the object is moved to its stored corner; one from a resource or a
    // template string keeps the place its template gave it.
    self.send("Move"_m, self[W::nTop], self[W::nLeft]);
  }
  if (isSet(self[W::cCaption])) call("SETWINDOWTEXT"_f, hWnd, self[W::cCaption]);

  if (!empty(cResName)) {
    // For a resource the window's real style counts, so it replaces the one given to New. The
    // scroll bar objects are then made only for the bars that the resource asked for.
    self[W::nStyle] = call("GETWINDOWLONG"_f, hWnd, GWL_STYLE);
    std::uint32_t style = std::uint32_t(self[W::nStyle].nl());
    auto scrollBar = [&](bool vertical) {
      Item none;
      return callByName("TSCROLLBAR", {})
          .send("WinNew"_m, none, none, none, vertical, self, none, none, none, none, none, none,
                none, none, false, none, none);
    };
    if (style & WS_VSCROLL) self[W::oVScroll] = scrollBar(true);
    if (style & WS_HSCROLL) self[W::oHScroll] = scrollBar(false);
  }
  if (self[W::oIcon].isObject())
    call("SENDMESSAGE"_f, hWnd, WM_SETICON, ICON_SMALL, self[W::oIcon].send("hIcon"_m));

  bool focusDefault = true;
  if (isSet(self[W::bInit])) {
    Item answer = self[W::bInit].eval(self);
    // Only a logical .F. from bInit keeps Windows from setting the default focus. NIL or a value
    // of another type counts as .T.
    focusDefault = !(answer.isLogical() && !answer.log());
  }
  self.send("Help95"_m);
  // Comes after bInit, so the bWhen blocks of the controls see the values that it has set up.
  self.send("AEvalWhen"_m);
  return focusDefault;
}

// Command(nWParam, nLParam) for WM_COMMAND: the dialog's commands to its
// controls, a click held back while the focused control fails validation.
Item TDialog_Command(Frame& f) {
  const Item& self = f.self();
  std::uint32_t wParam = std::uint32_t(f[1].nl());
  // The high word is the notification code and the low word the id: 0x00010065 is code 1 from id
  // 101. Both are signed 16-bit values, so an id of 65535 arrives as -1.
  int nCode = std::int16_t(wParam >> 16), nId = std::int16_t(wParam & 0xFFFF);
  const Item& hCtl = f[2];
  bool fromControl = hasHandle(hCtl);

  // An open popup menu takes every command, before the dialog's menu and controls are considered.
  if (self[W::oPopup].isObject()) return self[W::oPopup].send("Command"_m, nId), Item();
  // A menu choice comes without a control handle. IDCANCEL is left out so that a cancel still gets
  // through to End in a dialog with a menu.
  if (!fromControl && self[W::oMenu].isObject() && nCode == 0 && nId != IDCANCEL)
    return self[W::oMenu].send("Command"_m, nId), Item();
  if (fromControl && call("GETCLASSNAME"_f, hCtl).str() == "ToolbarWindow32") {
    Item bar = call("OWNDFROMHWND"_f, hCtl);
    // The bar gets the two original parameters, not the id and code unpacked here.
    if (bar.isObject()) bar.send("Command"_m, f[1], f[2]);
    return Item();
  }
  if (nId == 0) return Item();

  if (nCode == 0 && fromControl && nId != IDCANCEL) {
    // Holds the focused control while the dialog runs. If it is no object, there is nothing to
    // validate and the click goes on.
    const Item& focused = self[W::nResult];
    if (focused.isObject()) {
      bool sameId = focused[W::nId].isNumeric() && focused[W::nId].nl() == nId;
      Item sender = call("OWNDFROMHWND"_f, hCtl);
      if (sender.isObject()) {
        // A cancel button works even when the focused control is invalid, and a click on the
        // focused control itself does not validate it. In other cases a failing lValid drops the
        // click.
        if (!sender[W::lCancel].log() && !sameId && !focused.send("lValid"_m).log()) return Item();
      } else if (!sameId && !focused.send("lValid"_m).log()) {
        return Item();
      }
    }
    // A button with an object in aControls gets the click itself. For one that exists only in the
    // resource, IDOK ends the dialog and other ids do nothing.
    if (controlWithId(self, nId).isObject())
      call("SENDMESSAGE"_f, hCtl, UM_CLICK, 0, 0);
    else if (nId == IDOK)
      self.send("End"_m, IDOK);
  } else if (nCode == 0) {
    // IDOK gets here only without a control handle, and it moves the focus on instead of closing.
    // IDCANCEL clicks its control if the dialog has one, and ends the dialog if not.
    if (nId == IDOK)
      self.send("GoNextCtrl"_m, call("GETFOCUS"_f));
    else if (fromControl && controlWithId(self, nId).isObject())
      call("SENDMESSAGE"_f, hCtl, UM_CLICK, 0, 0);
    else
      self.send("End"_m, IDCANCEL);
  } else if (nCode == 1) {
    // Notifications go straight to the sending window, without the validation that can hold back a
    // click.
    call("SENDMESSAGE"_f, hCtl, UM_CHANGE);
  } else if (nCode == 8) {
    call("SENDMESSAGE"_f, hCtl, UM_CLOSEUP);
  }
  return Item();
}

// End([nResult = 2]): .T. when the dialog is being ended.
Item TDialog_End(Frame& f) {
  const Item& self = f.self();
  Item nResult = orDefault(f[1], 2);
  if (!self[D::lModal].log()) {
    // Only posted: .T. from a modeless dialog means that closing was requested, not that bValid
    // agreed, since that block is asked in Close.
    self.send("PostMsg"_m, WM_CLOSE, nResult);
  } else {
    if (self[W::bValid].isBlock() && !self[W::bValid].eval(self).log()) return false;
    self[W::nResult] = nResult;
    // The value comes back as the result of the modal call in Activate, which stores it in nResult
    // once more.
    call("ENDDIALOG"_f, self[W::hWnd], nResult);
  }
  // Handles waiting messages, so a WM_CLOSE posted above may already be processed when End
  // returns.
  call("SYSREFRESH"_f);
  call("HB_GCALL"_f);
  return true;
}

Item TDialog_CtlColor(Frame& f) {
  const Item& self = f.self();
  const Item &hCtl = f[1], &hDC = f[2];
  const Item& owner = self[W::oWnd];
  // The themed background needs all three: a dialog lying in a folder or pages, a Button or Static
  // window, and themes switched on. Otherwise TWindow chooses the brush.
  if (owner.isObject() && contains(Item(upperCase(owner.className())), "TFOLDER,TPAGES").log() &&
      contains(call("GETCLASSNAME"_f, hCtl), "Button,Static").log() &&
      call("ISAPPTHEMED"_f).log()) {
    Item brush = call("DRAWTHEMED"_f, hCtl, hDC);
    call("SENDMESSAGE"_f, hCtl, UM_COLORS, hDC);
    return brush;
  }
  return sendAncestor(TWindowClass(), self, "CtlColor"_m, hCtl, hDC);
}

// cToChar(hOwner): the template of the dialog and its controls, the dialog
// placed relative to its owner's window.
Item TDialog_cToChar(Frame& f) {
  const Item& self = f.self();
  Item units = call("GETDLGBASEUNITS"_f);
  Item baseWidth = call("NLOWORD"_f, units), baseHeight = call("NHIWORD"_f, units);
  Item owner = call("GETWNDRECT"_f, f[1]);
  if (self[W::cCaption].isNil()) self[W::cCaption] = "";
  const Item& controls = controlsOf(self);
  // Dialog units are a quarter of the base width and an eighth of the base height. With a base of
  // 8 by 16 and an owner at top 100, left 50, a dialog at top 260, left 250 gets 8 * 160 / 16 = 80
  // and 4 * 200 / 8 = 100.
  auto scaled = [&](int factor, int edge, const Item& origin, const Item& base) {
    return call("INT"_f, Item(factor) * (self[edge] - origin) / base);
  };
  Item result =
      call("CDLG2CHR"_f, std::int64_t(controls.len()), scaled(8, W::nTop, owner[1], baseHeight),
           scaled(4, W::nLeft, owner[2], baseWidth), scaled(8, W::nBottom, owner[1], baseHeight),
           scaled(4, W::nRight, owner[2], baseWidth), self[W::cCaption], self[W::nStyle]);
  // The count in the header must match the pieces appended here, one for each control. Their order
  // in aControls becomes the order in the template, and with it the tab order.
  for (std::size_t i = 1; i <= controls.len(); ++i) result = result + controls[i].send("cToChar"_m);
  return result;
}

// DefControl(oControl): a control of a dialog whose window does not exist
// yet; a second control with the same id raises library error 2.
Item TDialog_DefControl(Frame& f) {
  const Item& self = f.self();
  const Item& control = f[1];
  // The id is assigned before the duplicate test, so a generated one is checked like a given one.
  if (control[W::nId].isNil()) control[W::nId] = control.send("GetNewId"_m);
  const Item& nId = control[W::nId];
  if (controlWithId(self, nId.nl()).isObject()) {
    // If the error block returns, the control is not added and the first one keeps the id.
    evalErrorBlock(call("_CZGENERROR"_f, 2, Item("No: ") + call("STR"_f, nId, 6)));
    return Item();
  }
  controlsOf(self).push(control);
  // 0 marks a control without a window; its Initiate is sent once the dialog's window exists.
  control[W::hWnd] = 0;
  return Item();
}

// GetHotPos(nChar, hExclude): the enabled child whose caption's first "&"
// precedes the character; a static label stands for the next window that is
// not one.
Item TDialog_GetHotPos(Frame& f) {
  const Item& self = f.self();
  char wanted = char(std::toupper(static_cast<unsigned char>(f[1].nl())));
  Item hit = 0;
  forEachChild(self, [&](const Item& h) {
    // forEachChild cannot be stopped, so after the first hit the remaining children are merely
    // passed over.
    if (hasHandle(hit) || sameHandle(h, f[2]) || !call("ISWINDOWENABLED"_f, h).log()) return;
    std::string text = call("GETWINDOWTEXT"_f, h).str();
    std::size_t amp = text.find('&');
    // An "&" at the very end has no character after it and matches nothing. "&Name" answers to
    // both n and N.
    if (amp == std::string::npos || amp + 1 >= text.size() ||
        std::toupper(static_cast<unsigned char>(text[amp + 1])) != wanted)
      return;
    hit = h;
  });
  // A label "&Name" followed by an edit control yields the edit control, and several labels in a
  // row are all stepped over. If no other window follows, the result is 0.
  while (hasHandle(hit) && upperCase(call("GETCLASSNAME"_f, hit).str()) == "STATIC")
    hit = call("GETWINDOW"_f, hit, GW_HWNDNEXT);
  return orDefault(hit, 0);
}

// Help([nWParam, nHelpInfo]): the help of the control the request names, or
// of the dialog; 1, or NIL while help is already being shown.
Item TDialog_Help(Frame& f) {
  const Item& self = f.self();
  Item hCtl = isSet(f[2]) ? call("HELPCTRLHWND"_f, f[2]) : Item(0);
  // Cleared before the test for running help, so the help pointer is dropped even when this
  // request is turned away.
  self[D::lHelpIcon] = false;
  if (showingHelp) return Item();
  showingHelp = true;
  // Resets the flag on every way out, including an exception from HelpTopic; a flag left on would
  // block help for the rest of the run.
  struct Clear {
    ~Clear() { showingHelp = false; }
  } clear;
  const Item& controls = controlsOf(self);
  for (std::size_t i = 1, n = controls.isArray() ? controls.len() : 0; i <= n; ++i) {
    const Item& ctl = controls[i];
    // A control without a help id does not count as found, so the dialog's own topic is shown for
    // it.
    if (sameHandle(ctl[W::hWnd], hCtl) && !empty(ctl[W::nHelpId])) {
      ctl.send("HelpTopic"_m);
      return 1;
    }
  }
  self.send("HelpTopic"_m);
  return 1;
}

// KeyDown and KeyChar: Esc ends the dialog (KeyChar only for a dialog owned
// by a dialog or an MDI window); other keys as any window.
static Item escKey(Frame& f, bool keyDown) {
  const Item& self = f.self();
  if (f[1].nl() == VK_ESCAPE) {
    const Item& owner = self[W::oWnd];
    // One press of Esc brings both KeyDown and KeyChar. Without an owner only the first ends the
    // dialog and the second is swallowed. With SETDIALOGESC off, both are swallowed.
    if (!owner.isObject()) {
      if (keyDown && escEnds) self.send("End"_m);
      return Item();
    }
    // Under an owner of another kind, Esc falls through to TWindow like other keys.
    if (ownerEndsOnEsc(owner)) {
      if (escEnds) self.send("End"_m);
      return Item();
    }
  }
  return sendAncestor(TWindowClass(), self, keyDown ? "KeyDown"_m : "KeyChar"_m, f[1], f[2]);
}

Item TDialog_KeyDown(Frame& f) { return escKey(f, true); }
Item TDialog_KeyChar(Frame& f) { return escKey(f, false); }

Item TDialog_SetFont(Frame& f) {
  const Item& self = f.self();
  sendAncestor(TWindowClass(), self, "SetFont"_m, f[1]);
  const Item& font = self[W::oFont];
  Item hFont = font.isObject() ? font.send("hFont"_m) : Item(0);
  // A WM_SETFONT with a zero handle would put the controls back to the system font, so without a
  // font nothing is sent.
  if (hasHandle(hFont))
    forEachChild(self, [&](const Item& h) { call("SENDMESSAGE"_f, h, WM_SETFONT, hFont, 1); });
  return Item();
}

Item TDialog_SysCommand(Frame& f) {
  const Item& self = f.self();
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
  // counts as SC_CLOSE, 0xF060.
  switch (f[1].nl() & 0xFFF0) {
    case SC_CLOSE:
      // A modeless dialog leaves SC_CLOSE to TWindow.
      if (!self[D::lModal].log()) break;
      if (hasHandle(call("GETCAPTURE"_f))) call("RELEASECAPTURE"_f);
      return false;
    // Starts the help pointer: MouseMove stops setting the cursor, and HandleEvent turns the next
    // left click into Help.
    case SC_CONTEXTHELP: self[D::lHelpIcon] = true; return false;
  }
  return sendAncestor(TWindowClass(), self, "SysCommand"_m, f[1], f[2]);
}

}  // namespace cz

// SETDIALOGESC([lOn]) -> the previous setting.
CZ_FUNCTION(SETDIALOGESC) {
  bool previous = escEnds;
  // Changes only on a single logical argument; a call without arguments or with NIL just reads the
  // setting.
  if (f.pcount() == 1 && f[1].isLogical()) escEnds = f[1].log();
  return previous;
}

// SETCENTERONPARENT([lOn]) -> the previous setting.
CZ_FUNCTION(SETCENTERONPARENT) {
  bool previous = centerOnParent;
  // As in SETDIALOGESC, anything but one logical argument only reads. A change takes effect at the
  // next Initiate, not on dialogs already shown.
  if (f.pcount() == 1 && f[1].isLogical()) centerOnParent = f[1].log();
  return previous;
}

// CREATEDLGERROR(oDialog): library error 3, naming the resource or the
// caption.
CZ_FUNCTION(CREATEDLGERROR) {
  const Item& dialog = f[1];
  Item name, caption;
  // With any other argument both stay NIL, and the error is still raised, with an empty title.
  if (dialog.isObject() && isKindOf(dialog, "TDIALOG")) {
    name = dialog[D::cResName];
    caption = dialog[W::cCaption];
  }
  // A resource may be given by number, which must become a string before it can be joined to the
  // text.
  if (name.isNumeric()) name = call("STR"_f, name);
  Item text = Item("\r\n") + Item(std::string(22, ' '));
  // The resource name takes precedence; the caption identifies only a dialog that has none.
  text = empty(name) ? text + Item("Title: ") + (caption.isString() ? caption : Item(""))
                     : text + Item("Resource: ") + name;
  evalErrorBlock(call("_CZGENERROR"_f, 3, text));
  return Item();
}
