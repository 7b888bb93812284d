// TButton: the push button, a control of the system class "BUTTON" with an
// action block, a guard against re-entry while the action runs, the
// default-button look that follows the focus, and arrow keys that move
// between controls.
#include "control_shared.h"
#include "control_source.h"
#include "corvane/control.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using control::designing;
using control::hasFocus;
using B = TButtonData;

namespace {

// The message is posted, so the look changes when the queue is handled, not inside the caller. The
// last 1 asks the button to redraw itself.
void setButtonStyle(const Item& self, int style) { self.send("PostMsg"_m, BM_SETSTYLE, style, 1); }

// Clears lProcessing however the action ends, a BREAK out of it included.
struct ProcessingGuard {
  const Item& self;
  ~ProcessingGuard() { self[B::lProcessing] = false; }
};

}  // namespace

namespace cz {

Item TButton_New(Frame& f);
Item TButton_Click(Frame& f);
Item TButton_KeyDown(Frame& f);

CZ_CLASS(TButton, TControl) {
  c.init(B::lDefault, false);
  c.init(B::lProcessing, false);
  c.classData("aEvents", Item::array({Item::array({"OnClick", "Sender"})}));

  c.method("New", TButton_New);
  // ReDefine(nId, bAction, oWnd, nHelpId, cMsg, lUpdate, bWhen, bValid,
  //          cCaption, lCancel)
  c.method("ReDefine", [](const Item& self, Frame& f) {
    Item oWnd = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
    self[W::nId] = f[1];
    self[B::bAction] = f[2];
    self[W::oWnd] = oWnd;
    self[W::nHelpId] = f[4];
    self[W::cMsg] = f[5];
    self[C::lUpdate] = orDefault(f[6], false);
    self[W::bWhen] = f[7];
    self[W::bValid] = f[8];
    self[W::cCaption] = f[9];
    self[W::lCancel] = orDefault(f[10], false);
    self[W::hWnd] = 0;
    self[C::lCaptured] = false;
    self[C::lDrag] = false;
    oWnd.send("DefControl"_m, self);
    return self;
  });
  c.method("Click", TButton_Click);
  c.method("cGenPRG", [](const Item& self) {
    return Item("\r\n" + controlSourceLine(self, "BUTTON", 1) +
                " ;\r\n      ACTION MsgInfo( \"Not defined yet!\" )\r\n");
  });
  c.method("GotFocus", [](const Item& self, const Item& hOld) {
    setButtonStyle(self, BS_DEFPUSHBUTTON);
    return sendSuper(TButtonClass(), self, "GotFocus"_m, hOld);
  });
  c.method("LButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             // While designing, the inherited handler does the work. Otherwise the release clears
             // lMouseDown and runs OnClick; bAction belongs to Click and is not evaluated here.
             if (designing(self))
               return sendSuper(TButtonClass(), self, "LButtonUp"_m, nRow, nCol, nKeyFlags);
             self[C::lMouseDown] = false;
             if (self[W::OnClick].isBlock()) self[W::OnClick].eval(self);
             return Item();
           });
  c.method("LostFocus", [](const Item& self, const Item& hNew) {
    // A button marked as default keeps its heavy frame when the focus leaves; others go back to
    // the plain look.
    if (!self[B::lDefault].log()) setButtonStyle(self, BS_PUSHBUTTON);
    return sendSuper(TButtonClass(), self, "LostFocus"_m, hNew);
  });
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             sendSuper(TButtonClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
           });
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TButtonClass(), self, "cToChar"_m, "BUTTON"); });
  c.method("Colors", [](const Item&) { return 0; });
  c.method("KeyDown", TButton_KeyDown);
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TButtonClass(), self, "Initiate"_m, hDlg);
    // Read after the inherited Initiate, because ReDefine left hWnd at 0 and the style can be had
    // only from a real window.
    self[B::lDefault] =
        (call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl() & BS_DEFPUSHBUTTON) != 0;
    self[B::lProcessing] = false;
    // An empty caption leaves the text that the control already has.
    if (!empty(self[W::cCaption])) call("SETWINDOWTEXT"_f, self[W::hWnd], self[W::cCaption]);
  });
}

// New(nRow, nCol, cCaption, oWnd, bAction, nWidth, nHeight, nHelpId, oFont,
//     lDefault, lPixel, lDesign, cMsg, lUpdate, bWhen, bValid, lCancel)
Item TButton_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item cCaption = orDefault(f[3], "&Button");
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  // Six pixels per character with a minimum of 30: "&Button" has 7 characters and gives 42, while
  // "OK" would give 12 and gets 30.
  Item nWidth = isSet(f[6]) ? f[6] : call("MAX"_f, call("LEN"_f, cCaption) * Item(6), 30);
  Item nHeight = orDefault(f[7], 13);
  Item oFont = isSet(f[9]) ? f[9] : (oWnd.isObject() ? oWnd[W::oFont] : Item());
  bool lDefault = f[10].log(), lPixel = f[11].log(), lDesign = f[12].log();

  // Without lPixel the position counts in rows of 18 and columns of 6 pixels: row 2, column 10
  // becomes 36, 60. Width and height are not scaled, so the default height of 13 puts the bottom
  // at 49.
  self[W::nTop] = lPixel ? nRow : nRow * Item(18);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(6);
  self[W::nBottom] = self[W::nTop] + nHeight;
  self[W::nRight] = self[W::nLeft] + nWidth;
  self[W::cCaption] = cCaption;
  self[W::nHelpId] = f[8];
  self[B::bAction] = f[5];
  self[W::oWnd] = oWnd;
  self[W::oFont] = oFont;
  std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (lDefault) style |= BS_DEFPUSHBUTTON;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[W::cMsg] = f[13];
  self[C::lUpdate] = orDefault(f[14], false);
  self[W::bWhen] = f[15];
  self[W::bValid] = f[16];
  self[B::lDefault] = lDefault;
  self[W::lCancel] = orDefault(f[17], false);
  self[B::lProcessing] = false;

  // If the parent already has a window the button is created at once, and the font is set after
  // that because it needs the button's window. Otherwise DefControl registers it with the parent
  // for later.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "BUTTON");
    oWnd.send("AddControl"_m, self);
    if (isSet(oFont)) self.send("SetFont"_m, oFont);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// Click(): the action, once at a time; a button that its bWhen disables
// neither acts nor takes the focus.
Item TButton_Click(Frame& f) {
  const Item& self = f.self();
  // An action that runs a message loop can bring a second click in here; it is dropped until the
  // first has ended.
  if (self[B::lProcessing].log()) return Item();
  self[B::lProcessing] = true;
  ProcessingGuard guard{self};
  // The guard already stands, so a refusal by bWhen clears lProcessing too. bWhen is asked again
  // at each click.
  if (isSet(self[W::bWhen]) && !self[W::bWhen].eval().log()) return Item();
  const Item& parent = self[W::oWnd];
  if (!hasFocus(self)) {
    // lValidating is raised on the parent just for the time of the focus change and dropped right
    // after it.
    if (parent.isObject()) parent[W::lValidating] = true;
    call("SETFOCUS"_f, self[W::hWnd]);
    if (parent.isObject()) parent[W::lValidating] = false;
  }
  evalIfSet(self[B::bAction]);
  // The action may have closed the parent, so its handle is tested again before the inherited
  // Click runs. lCancel leaves that call out.
  if (!self[W::lCancel].log() && parent.isObject() && hasHandle(parent[W::hWnd]))
    sendSuper(TButtonClass(), self, "Click"_m);
  // The action may also have moved the focus, so the look is chosen from where the focus is now.
  if (hasFocus(self))
    setButtonStyle(self, BS_DEFPUSHBUTTON);
  else if (!self[B::lDefault].log())
    setButtonStyle(self, BS_PUSHBUTTON);
  return Item();
}

Item TButton_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  const Item& parent = self[W::oWnd];
  // Recorded before the key is sorted out, so the parent sees keys that go to the inherited
  // handler as well.
  if (parent.isObject()) parent[W::nLastKey] = nKey;
  long key = nKey.nl();
  bool back = key == VK_UP || key == VK_LEFT, forward = key == VK_DOWN || key == VK_RIGHT;
  if (!back && !forward && key != VK_RETURN)
    return sendSuper(TButtonClass(), self, "KeyDown"_m, nKey, nFlags);
  // A bKeyDown block replaces the built-in handling of the arrows and Enter; other keys have
  // already gone to the inherited KeyDown.
  if (isSet(self[W::bKeyDown]))
    self[W::bKeyDown].eval(nKey, nFlags);
  else if (key == VK_RETURN)
    self.send("PostMsg"_m, UM_CLICK);
  else if (parent.isObject())
    parent.send(back ? "GoPrevCtrl"_m : "GoNextCtrl"_m, self[W::hWnd]);
  return 0;
}

// The named fields become positional arguments, so their order must match what TButton_New reads
// from f[1] to f[17]. The object is made from cls, which lets a derived class use the same call.
Item TButton::New(const TButtonNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.cCaption, a.oWnd, a.bAction, a.nWidth,
                             a.nHeight, a.nHelpId, a.oFont, a.lDefault, a.lPixel, a.lDesign, a.cMsg,
                             a.lUpdate, a.bWhen, a.bValid, a.lCancel);
}

// The order differs from New: the id comes first and the caption ninth, as the ReDefine method
// reads them.
Item TButton::ReDefine(const TButtonReDefine& a, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.bAction, a.oWnd, a.nHelpId, a.cMsg, a.lUpdate,
                             a.bWhen, a.bValid, a.cCaption, a.lCancel);
}

}  // namespace cz
