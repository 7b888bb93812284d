// TMultiGet: the multi-line editor over the system "EDIT" with
// ES_MULTILINE, bound to a text variable.  No Get object edits for it: the
// edit control holds the text and the variable takes the window text after
// each change and when the focus leaves.  Read-only is kept by the class's
// own handlers (the window has no ES_READONLY), so every path that would
// change the text is refused here.  Lines are 1-based in GetRow, GetLine,
// DelLine and the go-to dialog, 0-based in GoTo and LineIndex.
#include "corvane/multiget.h"

#include "control_shared.h"
#include "corvane/brush.h"
#include "corvane/clipboard.h"
#include "corvane/cursor.h"
#include "corvane/dialog.h"
#include "corvane/font.h"
#include "corvane/get_control.h"
#include "corvane/messages.h"
#include "corvane/printer.h"
#include "corvane/say.h"
#include "corvane/set.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using M = TMultiGetData;
using control::designing;

namespace {

// Print uses this twice, to divide the page height into rows and to decide when a new page starts,
// so the rows always fill exactly one page.
constexpr int kLinesPerPage = 60;

// Goes to the window handle, unlike editProc below, which calls the procedure the control had
// before it was subclassed.
Item send(const Item& self, UINT msg, const Item& wParam = 0, const Item& lParam = 0) {
  return call("SENDMESSAGE"_f, self[W::hWnd], std::int64_t(msg), wParam, lParam);
}

// Calls the saved procedure directly, so a handler can let the edit control do its own work on the
// message being handled. Sending that message to the window again would bring it back to the same
// handler.
Item editProc(const Item& self, UINT msg, const Item& wParam = 0, const Item& lParam = 0) {
  return call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], std::int64_t(msg), wParam,
              lParam);
}

// The single test of the read-only state. The window style knows nothing of it, so a new method
// that edits the text has to ask here itself.
bool readOnly(const Item& self) { return self[M::lReadOnly].log(); }
bool hasFocus(const Item& self) { return sameHandle(call("GETFOCUS"_f), self[W::hWnd]); }
Item windowText(const Item& self) { return call("GETWINDOWTEXT"_f, self[W::hWnd]); }

// The 0-based selection start.
long selectionStart(const Item& self) { return send(self, EM_GETSEL).nl() & 0xFFFF; }

// The variable takes the window text.
void storeText(const Item& self) {
  // A control without a block in bSetGet is simply not stored, and the text then lives in the
  // window alone.
  const Item& bSetGet = self[C::bSetGet];
  if (bSetGet.isBlock()) bSetGet.eval(windowText(self));
}

// nKey and nFlags stay NIL when the change did not come from a keystroke. The control is the third
// argument, so one block can serve several gets.
Item changed(const Item& self, const Item& nKey = Item(), const Item& nFlags = Item()) {
  return evalIfSet(self[C::bChange], nKey, nFlags, self);
}

// A change made through a message to the control: the variable follows and
// bChange hears of it.
void editBy(const Item& self, UINT msg) {
  // The order matters: the control must hold the new text before it is stored, and the variable
  // must be up to date before bChange looks at it.
  send(self, msg);
  storeText(self);
  changed(self);
}

// MSGALERT for a change a read-only get refuses; answers whether it did.
bool refusedReadOnly(const Item& self, const char* title) {
  // True means that the user has been told and the caller must stop. Cut and Del use it, while
  // Paste, Replace and UnDo return silently.
  if (!readOnly(self)) return false;
  call("MSGALERT"_f, "The get is read only!", title);
  return true;
}

bool ctrlDown() { return call("GETKEYSTATE"_f, VK_CONTROL).log(); }
bool shiftDown() { return call("GETKEYSTATE"_f, VK_SHIFT).log(); }

// A menu item that sends msg to the control.
void menuItem(const Item& self, const char* prompt, bool enabled, const char* method) {
  // The block keeps the control and the method name, and the method is looked up by name only when
  // the item is chosen. A misspelt name in the menu therefore shows up at run time, not when
  // compiling.
  Item action = block(with(self, Item(method)), [](Item& ctl, Item& name) {
    sendByName(ctl, name.sv(), {});
    return Item();
  });
  call("MENUADDITEM"_f, prompt, Item(), false, enabled, action);
}

Item TMultiGet_New(Frame& f);
Item TMultiGet_ReDefine(Frame& f);
Item TMultiGet_KeyChar(Frame& f);
Item TMultiGet_KeyDown(Frame& f);
Item TMultiGet_GotFocus(Frame& f);
Item TMultiGet_Paint(Frame& f);
Item TMultiGet_RButtonDown(Frame& f);
Item TMultiGet_DlgGoLine(Frame& f);
Item TMultiGet_Print(Frame& f);
Item TMultiGet_MouseMove(Frame& f);

}  // namespace

namespace cz {

CZ_CLASS(TMultiGet, TControl) {
  c.method("New", TMultiGet_New);
  c.method("ReDefine", TMultiGet_ReDefine);
  c.method("AdjClient", [](const Item& self) {
    sendSuper(TMultiGetClass(), self, "AdjClient"_m);
    call("MOVEGET"_f, self[W::hWnd]);
  });
  // Setting both ends of the selection to the text length leaves an empty selection at the end, so
  // Replace inserts there instead of overwriting. Replace also stores the text and refuses a
  // read-only get.
  c.method("Append", [](const Item& self, const Item& cText) {
    Item length = self.send("Len"_m);
    send(self, EM_SETSEL, length, length);
    self.send("Replace"_m, cText);
  });
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TMultiGetClass(), self, "cToChar"_m, "EDIT"); });
  c.method("Copy", [](const Item& self) {
    Item text = self.send("GetSel"_m);
    if (!TClipBoard::New({.oWnd = self}).send("SetText"_m, text).log())
      call("MSGALERT"_f, "The clipboard is not available now!");
  });
  c.method("Create", [](const Item& self, const Item& cClass) {
    // The creation of TGet, through MGETCREATE with the extended style.
    return sendAncestor(TGetClass(), self, "Create"_m, cClass);
  });
  c.method("Cut", [](const Item& self) {
    if (!refusedReadOnly(self, "Can't cut")) editBy(self, WM_CUT);
  });
  c.method("Del", [](const Item& self) {
    if (!refusedReadOnly(self, "Can't delete")) editBy(self, WM_CLEAR);
  });
  // The control's own font comes first, then the parent's. With neither, the window keeps the font
  // it has.
  c.method("Default", [](const Item& self) {
    const Item& parent = self[W::oWnd];
    Item font = self[W::oFont].isObject() ? self[W::oFont]
                                          : (parent.isObject() ? parent[W::oFont] : Item());
    if (font.isObject()) self.send("SetFont"_m, font);
  });
  c.method("DelLine", [](const Item& self, const Item& nLine) {
    // Without nLine the line holding the selection start is deleted. A number outside 1 to the
    // line count changes nothing.
    long line = orDefault(nLine, self.send("GetRow"_m)).nl();
    long count = self.send("GetLineCount"_m).nl();
    if (line < 1 || line > count) return;
    Item from = send(self, EM_LINEINDEX, line - 1);
    // The last line has no next one: up to the end of the text.
    Item to = line < count ? send(self, EM_LINEINDEX, line) : self.send("Len"_m);
    send(self, EM_SETSEL, from, to);
    // Removing the line through Cut leaves it on the clipboard, replacing what was there.
    self.send("Cut"_m);
    storeText(self);
    changed(self);
  });
  c.method("Destroy", [](const Item& self) {
    self[M::hHeap] = 0;
    return sendSuper(TMultiGetClass(), self, "Destroy"_m);
  });
  c.method("Display", [](const Item& self) {
    displayByPaint(self);
    return 1;
  });
  c.method("DlgGoLine", TMultiGet_DlgGoLine);
  // Answers that the background is done without touching it, because Paint fills it itself just
  // before the text is drawn.
  c.method("EraseBkGnd", [](const Item&) { return 1; });
  c.method("Find",
           [](const Item& self, const Item& cText) { return call("DLGFINDTEXT"_f, cText, self); });
  c.method("GetLine", [](const Item& self, const Item& nLine) {
    return call("MGETLINE"_f, self[W::hWnd], nLine);
  });
  // The lines are those the control shows, so where it wraps words a long paragraph counts as
  // several and resizing can change the number. An empty text still counts as one line.
  c.method("GetLineCount", [](const Item& self) { return send(self, EM_GETLINECOUNT); });
  c.method("GotFocus", TMultiGet_GotFocus);
  // Goes by the start of the selection. EM_LINEFROMCHAR answers from 0, hence the 1 added.
  c.method("GetRow", [](const Item& self) {
    return Item(send(self, EM_LINEFROMCHAR, selectionStart(self)).nl() + 1);
  });
  // The distance from the line's first character, plus 1. With "ab", CR LF, "cd" and the selection
  // starting at 5, GetRow gives 2, that line starts at 4, and the column is 5 - 4 + 1 = 2.
  c.method("GetCol", [](const Item& self) {
    long row = self.send("GetRow"_m).nl();
    return Item(selectionStart(self) - send(self, EM_LINEINDEX, row - 1).nl() + 1);
  });
  // Trailing blanks are left out, so "abc" followed by five blanks gives position 4. The scroll
  // asks for as many lines as the text has, which is enough from any position, as the control
  // stops at its last line.
  c.method("GoBottom", [](const Item& self) {
    Item length = call("LEN"_f, call("RTRIM"_f, windowText(self))) + Item(1);
    self.send("SetPos"_m, length);
    send(self, EM_LINESCROLL, 0, self.send("GetLineCount"_m));
  });
  // Turns the line into the position of its first character. SetPos then places the caret and
  // scrolls it into view.
  c.method("GoTo", [](const Item& self, const Item& nLine) {
    self.send("SetPos"_m, send(self, EM_LINEINDEX, nLine));
  });
  // A start of -1 makes EM_SETSEL drop the current selection.
  c.method("HideSel", [](const Item& self) { self.send("SetSel"_m, -1, 0); });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TMultiGetClass(), self, "Initiate"_m, hDlg);
    // Without an argument LimitText sends 0, which the edit control takes as its largest limit, so
    // the user is not held to the default one.
    self.send("LimitText"_m);
    // ReDefine only keeps the block, so its value reaches the window here.
    const Item& bSetGet = self[C::bSetGet];
    if (bSetGet.isBlock())
      call("SETWINDOWTEXT"_f, self[W::hWnd], call("CVALTOCHAR"_f, bSetGet.eval()));
    self.send("Default"_m);
  });
  c.method("LButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             // Read before the base class handles the click, so nPos keeps the position from
             // before the mouse moved the caret.
             self[M::nPos] = selectionStart(self);
             return sendSuper(TMultiGetClass(), self, "LButtonDown"_m, nRow, nCol, nKeyFlags);
           });
  c.method("LButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item answer = sendSuper(TMultiGetClass(), self, "LButtonUp"_m, nRow, nCol, nKeyFlags);
             // While designing, pending messages are processed first and the text is then read
             // again from the variable. The base class's answer is replaced by 0.
             if (!designing(self)) return answer;
             call("SYSREFRESH"_f);
             self.send("Refresh"_m);
             return Item(0);
           });
  c.method("Len", [](const Item& self) { return call("GETWINTXTLENGHT"_f, self[W::hWnd]); });
  c.method("LimitText",
           [](const Item& self, const Item& n) { send(self, EM_LIMITTEXT, orDefault(n, 0)); });
  c.method("LineIndex",
           [](const Item& self, const Item& n) { return send(self, EM_LINEINDEX, n); });
  c.method("LostFocus", [](const Item& self, const Item& hWndGetFocus) {
    sendSuper(TMultiGetClass(), self, "LostFocus"_m, hWndGetFocus);
    // This store also catches edits whose handler did not store them itself, such as the clipboard
    // keys that KeyDown passes on.
    storeText(self);
    self[M::nPos] = selectionStart(self);
  });
  c.method("MouseMove", TMultiGet_MouseMove);
  c.method("Move", [](const Item& self, Frame& f) {
    sendSuper(TMultiGetClass(), self, "Move"_m, f[1], f[2], f[3], f[4], f[5]);
    call("MOVEGET"_f, self[W::hWnd]);
  });
  c.method({"cText", "_cText"}, [](const Item& self, Frame& f) {
    // One argument means an assignment, none a read; both answer the text the window holds now.
    // Assigning does not look at lReadOnly and does not evaluate bChange, so a program can fill a
    // read-only get this way.
    if (f.pcount() == 1) {
      call("SETWINDOWTEXT"_f, self[W::hWnd], f[1]);
      storeText(self);
    }
    return windowText(self);
  });
  c.method("Paint", TMultiGet_Paint);
  c.method("Paste", [](const Item& self, const Item& cText) {
    // Tested before the clipboard is written, so a refused paste leaves its contents alone.
    if (readOnly(self)) return;
    // A text passed in goes by way of the clipboard and replaces what it held. Without one, the
    // current clipboard text is pasted.
    if (isSet(cText)) TClipBoard::New({.nFormat = CF_TEXT, .oWnd = self}).send("SetText"_m, cText);
    editBy(self, WM_PASTE);
  });
  c.method("Print", TMultiGet_Print);
  c.method("RButtonDown", TMultiGet_RButtonDown);
  c.method("Refresh", [](const Item& self) {
    // The selection is read first because setting the window text resets it. EM_GETSEL packs the
    // start in the low word and the end in the high word: 0x00070003 is a selection from 3 to 7,
    // which SetPos then restores.
    long packed = send(self, EM_GETSEL).nl();
    const Item& bSetGet = self[C::bSetGet];
    Item value = bSetGet.isBlock() ? bSetGet.eval() : Item();
    call("SETWINDOWTEXT"_f, self[W::hWnd], call("CVALTOCHAR"_f, value));
    self.send("SetPos"_m, packed & 0xFFFF, (packed >> 16) & 0xFFFF);
  });
  // The text replaces the selection, or goes in at the caret when nothing is selected. The
  // variable follows, but bChange is not evaluated; a caller who needs that has to do it.
  c.method("Replace", [](const Item& self, const Item& cText) {
    if (readOnly(self)) return;
    call("MGETREPLACE"_f, self[W::hWnd], cText);
    storeText(self);
  });
  c.method("SaveToFile", [](const Item& self, const Item& cFile) {
    return call("MEMOWRIT"_f, cFile, windowText(self));
  });
  // For EM_SETSEL, 0 and -1 together mean the whole text. The -1 is a given value, so SetSel does
  // not replace it with its default.
  c.method("SelectAll", [](const Item& self) { self.send("SetSel"_m, 0, -1); });
  c.method("SetCoors", [](const Item& self, const Item& oRect) {
    sendSuper(TMultiGetClass(), self, "SetCoors"_m, oRect);
    call("MOVEGET"_f, self[W::hWnd]);
  });
  c.method("SetSel", [](const Item& self, const Item& nStart, const Item& nEnd) {
    // Without an end the selection is empty and only the caret moves; without a start as well, it
    // goes to position 1. Unlike SetPos, this does not scroll the caret into view.
    Item start = orDefault(nStart, 1), end = orDefault(nEnd, start);
    send(self, EM_SETSEL, start, end);
    self[M::nPos] = start;
  });
  c.virtual_("VScroll");
  c.virtual_("HScroll");
  // TGet is not the parent class here, so sendSuper would not reach its method; sendAncestor runs
  // it on this object instead.
  c.method("GetSel", [](const Item& self) { return sendAncestor(TGetClass(), self, "GetSel"_m); });
  // The answers go into the caller's two arguments, start first and then end, both counted from 0.
  c.method("GetSelPos", [](const Item& self, Frame& f) {
    long packed = send(self, EM_GETSEL).nl();
    f.store(1, packed & 0xFFFF);
    f.store(2, (packed >> 16) & 0xFFFF);
  });
  c.method("KeyChar", TMultiGet_KeyChar);
  c.method("KeyDown", TMultiGet_KeyDown);
  c.method("SetPos", [](const Item& self, const Item& nStart, const Item& nEnd) {
    Item end = orDefault(nEnd, nStart);
    send(self, EM_SETSEL, nStart, end);
    self[M::nPos] = nStart;
    // Comes last because it scrolls to wherever the caret is at that moment.
    send(self, EM_SCROLLCARET);
  });
  c.method("UnDo", [](const Item& self) {
    if (readOnly(self)) return;
    send(self, EM_UNDO);
    storeText(self);
  });
  // The editing messages, whoever sends them, change nothing while read-only.
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             // A refused message is answered with 0 and never reaches the base class. Typed
             // characters and keys are not listed, as KeyChar and KeyDown make their own read-only
             // tests.
             switch (nMsg.nl()) {
               case WM_PASTE:
               case WM_CUT:
               case WM_CLEAR:
               case WM_UNDO:
               case EM_UNDO:
               case EM_REPLACESEL:
                 if (readOnly(self)) return Item(0);
                 break;
               case WM_SYSKEYDOWN:  // Alt+Backspace undoes
                 if (readOnly(self) && nWParam.nl() == VK_BACK) return Item(0);
                 break;
             }
             return sendSuper(TMultiGetClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
}

// The values are passed by position, so this order must match the f[] indexes in TMultiGet_New:
// lReadOnly is the 18th here and is read there as f[18]. A new parameter has to be added in both
// places.
Item TMultiGet::New(const TMultiGetNew& a) {
  return TMultiGetClass().instance().send(
      "New"_m, a.nRow, a.nCol, a.bSetGet, a.oWnd, a.nWidth, a.nHeight, a.oFont, a.lHScroll,
      a.nClrFore, a.nClrBack, a.oCursor, a.lPixel, a.cMsg, a.lUpdate, a.bWhen, a.lCenter, a.lRight,
      a.lReadOnly, a.bValid, a.bChange, a.lDesign, a.lNoBorder, a.lNoVScroll);
}

// Passed by position as well: lReadOnly is the 12th value and TMultiGet_ReDefine reads it as
// f[12].
Item TMultiGet::ReDefine(const TMultiGetReDefine& a) {
  return TMultiGetClass().instance().send("ReDefine"_m, a.nId, a.bSetGet, a.oWnd, a.nHelpId,
                                          a.nClrFore, a.nClrBack, a.oFont, a.oCursor, a.cMsg,
                                          a.lUpdate, a.bWhen, a.lReadOnly, a.bValid, a.bChange);
}

}  // namespace cz

namespace {

Item colourOr(const Item& given, int sysIndex) {
  return isSet(given) ? given : call("GETSYSCOLOR"_f, sysIndex);
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, lHScroll, nClrFore,
//     nClrBack, oCursor, lPixel, cMsg, lUpdate, bWhen, lCenter, lRight,
//     lReadOnly, bValid, bChange, lDesign, lNoBorder, lNoVScroll)
Item TMultiGet_New(Frame& f) {
  const Item& self = f.self();
  const Item& bSetGet = f[3];
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  bool lPixel = f[12].log(), lDesign = f[21].log(), lReadOnly = f[18].log();
  bool lNoBorder = f[22].log();
  // Taken once, untrimmed, for the default width below; the copy kept in cCaption loses its
  // trailing blanks.
  Item caption = bSetGet.isBlock() ? call("CVALTOCHAR"_f, bSetGet.eval()) : Item("");

  Item top = orDefault(f[1], 0), left = orDefault(f[2], 0);
  // Rows and columns become pixels at 13 and 8 each, so row 2, column 5 is placed at 26, 40. Only
  // the position is scaled: nWidth and nHeight are used as given in both cases.
  if (!lPixel) {
    top = top * Item(13);
    left = left * Item(8);
  }
  self[W::nTop] = top;
  self[W::nLeft] = left;
  self[W::nBottom] = top + (isSet(f[6]) ? f[6] : Item(11));
  // Without a width, each character of the initial value counts 3.5, so a text of 20 characters
  // makes the control 70 wide.
  self[W::nRight] = left + (isSet(f[5]) ? f[5] : call("LEN"_f, caption) * Item(3.5));

  // ES_WANTRETURN lets Enter start a new line in a dialog instead of pressing its default button.
  // KeyChar looks for this style too.
  std::uint32_t style = WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_MULTILINE;
  std::uint32_t exStyle = 0;
  // A read-only get is left out of the Tab order but can still be clicked.
  if (!lReadOnly) style |= WS_TABSTOP;
  if (!f[23].log()) style |= WS_VSCROLL;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  if (f[8].log()) style |= WS_HSCROLL;
  // Centring wins when both lCenter and lRight are given.
  if (f[16].log())
    style |= ES_CENTER;
  else if (f[17].log())
    style |= ES_RIGHT;
  // Without themes a plain border is drawn. With them the sunken client edge is used, and a plain
  // border is added only when the parent is a TDialog. lNoBorder switches off both.
  if (!call("ISAPPTHEMED"_f).log()) {
    if (!lNoBorder) style |= WS_BORDER;
  } else if (!lNoBorder) {
    if (isKindOf(oWnd, "TDIALOG")) style |= WS_BORDER;
    exStyle = WS_EX_CLIENTEDGE;
  }
  self[W::nStyle] = std::int64_t(style);
  self[W::nExStyle] = std::int64_t(exStyle);

  self[W::nId] = self.send("GetNewId"_m);
  self[W::cCaption] = call("RTRIM"_f, caption);
  self[C::bSetGet] = bSetGet;
  self[W::oWnd] = oWnd;
  self[W::oFont] = f[7];
  self[W::oCursor] = f[11];
  self[W::cMsg] = f[13];
  self[C::lUpdate] = orDefault(f[14], false);
  self[W::bWhen] = f[15];
  self[M::lReadOnly] = lReadOnly;
  self[W::bValid] = f[19];
  self[C::bChange] = f[20];
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[M::nPos] = 0;
  self[M::hHeap] = 0;
  self.send("SetColor"_m, colourOr(f[9], COLOR_WINDOWTEXT), colourOr(f[10], COLOR_WINDOW));

  // A child window needs an existing parent. If the parent has no handle yet, the control is only
  // registered through DefControl and gets its text later, in Initiate.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    // Only the class name is passed, so the position, styles and other fields must be set before
    // this call.
    self.send("Create"_m, "EDIT");
    Item font = self[W::oFont].isObject() ? self[W::oFont] : oWnd[W::oFont];
    // The font is posted, not sent, so the control takes it when the message queue is next
    // processed. The 0 at the end asks for no immediate redraw.
    if (font.isObject()) call("POSTMESSAGE"_f, self[W::hWnd], WM_SETFONT, font.send("hFont"_m), 0);
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  self.send("GetFont"_m);
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, nClrFore, nClrBack, oFont, oCursor,
//          cMsg, lUpdate, bWhen, lReadOnly, bValid, bChange)
Item TMultiGet_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
  // nId ties the object to a control that the dialog already defines, so no coordinates or styles
  // are set here.
  self[W::nId] = f[1];
  self[C::bSetGet] = f[2];
  self[W::oWnd] = oWnd;
  self[W::nHelpId] = f[4];
  self[W::oFont] = f[7];
  self[W::oCursor] = f[8];
  self[W::cMsg] = f[9];
  self[C::lUpdate] = orDefault(f[10], false);
  self[W::bWhen] = f[11];
  self[M::lReadOnly] = orDefault(f[12], false);
  self[W::bValid] = f[13];
  self[C::bChange] = f[14];
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[M::nPos] = 0;
  self[M::hHeap] = 0;
  self.send("SetColor"_m, colourOr(f[5], COLOR_WINDOWTEXT), colourOr(f[6], COLOR_WINDOW));
  oWnd.send("DefControl"_m, self);
  return self;
}

Item TMultiGet_KeyChar(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  Item setKey = call("SETKEY"_f, nKey);
  // Bit 24 of the flags is the one Windows sets for an extended key. Such a key with a SETKEY
  // block runs the block and goes no further, even on a read-only get, because this test comes
  // first.
  if (setKey.isBlock() && (nFlags.nl() & (1L << 24))) {
    setKey.eval(call("PROCNAME"_f, 4), call("PROCLINE"_f, 4), self);
    return 0;
  }
  long key = nKey.nl();
  const Item& parent = self[W::oWnd];
  // Every other character is swallowed here. Enter has no line to start, so it moves on to the
  // next control.
  if (readOnly(self)) {
    if (key == VK_RETURN && parent.isObject()) parent.send("GoNextCtrl"_m, self[W::hWnd]);
    return 0;
  }
  // The style is read from the window because ReDefine never fills nStyle. This branch neither
  // passes Enter to the edit control nor stores the text, and it answers NIL where a typed
  // character gets 0.
  if (key == VK_RETURN &&
      (call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl() & ES_WANTRETURN)) {
    if (parent.isObject()) parent[W::nLastKey] = 0;
    changed(self, nKey, nFlags);
    return Item();
  }
  // Tab goes to the base class and is not typed into the text.
  if (key == VK_TAB) return sendSuper(TMultiGetClass(), self, "KeyChar"_m, nKey, nFlags);
  // The control must insert the character before its text is read back, and the variable must be
  // stored before bChange runs. The 0 then marks the key as dealt with.
  editProc(self, WM_CHAR, nKey, nFlags);
  storeText(self);
  changed(self, nKey, nFlags);
  return 0;
}

Item TMultiGet_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  long key = nKey.nl();
  // Shift+Insert, Ctrl+V and Ctrl+X. Letter keys have the code of their capital, so the case typed
  // makes no difference. Ctrl+C is not among them and goes to the base class, so copying still
  // works while read-only.
  bool clipboardKey =
      (key == VK_INSERT && shiftDown()) || (ctrlDown() && (key == 'V' || key == 'X'));
  if (clipboardKey) {
    if (!readOnly(self)) {
      editProc(self, WM_KEYDOWN, nKey, nFlags);
      changed(self, nKey, nFlags);
    }
    return 0;
  }
  if (key == VK_DELETE) {
    // Shift+Delete, which cuts, arrives with the same key code and is stopped here too.
    if (readOnly(self)) return 0;
    changed(self, nKey, nFlags);
  }
  return sendSuper(TMultiGetClass(), self, "KeyDown"_m, nKey, nFlags);
}

Item TMultiGet_GotFocus(Frame& f) {
  const Item& self = f.self();
  sendSuper(TMultiGetClass(), self, "GotFocus"_m, f[1]);
  // The edit control makes its own caret on this message, so the wider one below has to come
  // afterwards or it would be replaced.
  editProc(self, WM_SETFOCUS, f[1]);
  // With _SET_INSERT on, the caret becomes a block 6 pixels wide and one character high. A thread
  // has a single caret, so the old one is destroyed first.
  if (call("SET"_f, _SET_INSERT).log()) {
    call("DESTROYCARET"_f);
    call("CREATECARET"_f, self[W::hWnd], 0, 6, self.send("nGetChrHeight"_m));
    call("SHOWCARET"_f, self[W::hWnd]);
  }
  return 0;
}

Item TMultiGet_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  const Item& hDC = self[W::hDC];
  // EraseBkGnd does nothing, so the background has to be filled here, before the text: with the
  // control's brush, or by the edit control in its own colour.
  if (self[W::oBrush].isObject())
    call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]),
         self[W::oBrush][TBrushData::hBrush]);
  else
    editProc(self, WM_ERASEBKGND, hDC);
  editProc(self, WM_PAINT, hDC);
  // Runs after the text is drawn and before DispEnd, so what the block draws lies over the text.
  evalIfSet(self[W::bPainted], hDC, self[W::cPS], self);
  self.send("DispEnd"_m, disp);
  return 1;
}

Item TMultiGet_MouseMove(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  // The base class is called only while designing. Otherwise the message, cursor and tooltip are
  // handled here.
  if (designing(self))
    return sendSuper(TMultiGetClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
  self.send("SetMsg"_m, self[W::cMsg]);
  if (self[W::oCursor].isObject())
    call("WSETCURSOR"_f, self[W::oCursor][TCursorData::hCursor]);
  else
    call("CURSORIBEAM"_f);
  self.send("CheckToolTip"_m);
  evalIfSet(self[W::bMMoved], nRow, nCol, nKeyFlags);
  return Item();
}

// RButtonDown(nRow, nCol, nKeyFlags): bRClicked, else the editing menu.
Item TMultiGet_RButtonDown(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  // The menu works on the focused control. Pending messages are processed after asking for the
  // focus, and if it did not stay here no menu opens.
  if (!hasFocus(self)) {
    call("SETFOCUS"_f, self[W::hWnd]);
    call("SYSREFRESH"_f);
    if (!hasFocus(self)) return Item();
  }
  // A block of the program's own replaces the whole menu, and its value is the answer.
  if (self[W::bRClicked].isBlock()) return self[W::bRClicked].eval(nRow, nCol, nKeyFlags);
  long packed = send(self, EM_GETSEL).nl();
  // Equal ends mean that nothing is selected, so Cut, Copy and Delete are greyed.
  bool selected = (packed & 0xFFFF) != ((packed >> 16) & 0xFFFF);
  bool writable = !readOnly(self);
  bool clipText = !TClipBoard::New({.nFormat = CF_TEXT, .oWnd = self}).send("IsEmpty"_m).log();
  Item menu = call("MENUBEGIN"_f, true);
  // Enabled whenever the control has something to undo. The read-only test is left to UnDo itself.
  menuItem(self, "&Undo", send(self, EM_CANUNDO).nl() != 0, "UnDo");
  call("MENUADDITEM"_f);
  menuItem(self, "Cu&t", selected && writable, "Cut");
  menuItem(self, "&Copy", selected, "Copy");
  menuItem(self, "&Paste", clipText && writable, "Paste");
  menuItem(self, "&Delete", selected && writable, "Del");
  // A derived class named TRichEdit gets one more item. SetCharFormat is sent by name, so this
  // class needs no such method.
  if (upperCase(self.className()) == "TRICHEDIT") {
    call("MENUADDITEM"_f);
    menuItem(self, "&Font", true, "SetCharFormat");
  }
  call("MENUADDITEM"_f);
  menuItem(self, "P&rint", true, "Print");
  call("MENUADDITEM"_f);
  menuItem(self, "Select &All", true, "SelectAll");
  call("MENUEND"_f);
  menu.send("Activate"_m, nRow - Item(60), nCol, self);
  return 0;
}

// DlgGoLine(): "Go To" asks for a line and puts the caret at its start.
Item TMultiGet_DlgGoLine(Frame& f) {
  const Item& self = f.self();
  Item dialog = TDialog::New({.nTop = 5,
                              .nLeft = 5,
                              .nBottom = 10,
                              .nRight = 29,
                              .cCaption = "Go To",
                              .oWnd = self[W::oWnd]});
  // One variable shared by the entry field's block and the Ok block, so Ok sees what was typed. It
  // starts at the current line.
  Var nLine = self.send("GetRow"_m);
  TSay::New({.nRow = 0.5, .nCol = 2, .bText = block([] { return Item("Line:"); }), .oWnd = dialog});
  TGet::New({.nRow = 0.5,
             .nCol = 5,
             .bSetGet = block(with(nLine),
                              [](Item& n, Frame& bf) {
                                // Called with a value the block stores it, called without one it
                                // only reads.
                                if (bf.pcount() > 0) n = bf[1];
                                return n;
                              }),
             .oWnd = dialog,
             .nWidth = 25,
             .nHeight = 11,
             .cPicture = "99999",
             .cVarName = "nLine"});
  Item ok = block(with(self, nLine, dialog), [](Item& ctl, Item& line, Item& dlg) {
    // A line outside the text goes to the first or the last.
    long count = ctl.send("GetLineCount"_m).nl();
    // In a text of 10 lines, 0 becomes 1, 25 becomes 10 and 4 stays 4, which GoTo receives as 3.
    // Anything not numeric counts as 1. The upper bound is kept at 1 or more because std::clamp
    // needs it no lower than the lower one.
    long wanted = std::clamp(line.isNumeric() ? long(line.nl()) : 1L, 1L, std::max(count, 1L));
    ctl.send("GoTo"_m, wanted - 1);
    dlg.send("End"_m);
    return Item();
  });
  TButton::New({.nRow = 1.3,
                .nCol = 2,
                .cCaption = "&Ok",
                .oWnd = dialog,
                .bAction = ok,
                .nWidth = 32,
                .nHeight = 11,
                .lDefault = true});
  TButton::New({.nRow = 1.3,
                .nCol = 9.5,
                .cCaption = "&Cancel",
                .oWnd = dialog,
                .bAction = block(with(dialog),
                                 [](Item& dlg) {
                                   dlg.send("End"_m);
                                   return Item();
                                 }),
                .nWidth = 32,
                .nHeight = 11});
  TDialog::Activate(dialog, {.lCentered = true});
  return Item();
}

// Print(): the lines on the printer, 60 to a page, each page begun before
// its first line.
Item TMultiGet_Print(Frame& f) {
  const Item& self = f.self();
  Item printer = call("PRINTBEGIN"_f, "Notes", false, false, Item(), false, false);
  if (!printer.isObject() || !hasHandle(printer[TPrinterData::hDC])) {
    call("MSGSTOP"_f, "Printer not ready!");
    // A printer object without a device context still has to be closed, as PRINTBEGIN did answer
    // one.
    if (printer.isObject()) call("PRINTEND"_f);
    return Item();
  }
  call("CURSORWAIT"_f);
  Item font = TFont::New(
      {.cFaceName = call("GETSYSFONT"_f), .nWidth = 0, .nHeight = -11, .oDevice = printer});
  // Rows come from the printer's own resolution: 6600 dots give 110 to a line.
  Item lineHeight = printer.send("nVertRes"_m) / Item(kLinesPerPage);
  long lines = self.send("GetLineCount"_m).nl();
  call("PAGEBEGIN"_f);
  for (long n = 1; n <= lines; ++n) {
    if (n > 1 && (n - 1) % kLinesPerPage == 0) {
      call("PAGEEND"_f);
      call("PAGEBEGIN"_f);
    }
    Item row = lineHeight * Item((n - 1) % kLinesPerPage);
    printer.send("Say"_m, row, 0, self.send("GetLine"_m, n), font);
  }
  // Closes the page left open by the loop. The font is let go only once the job has ended and no
  // line needs it any more.
  call("PAGEEND"_f);
  call("PRINTEND"_f);
  font.send("End"_m);
  call("CURSORARROW"_f);
  return Item();
}

}  // namespace
