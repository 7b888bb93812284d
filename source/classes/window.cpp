// TWindow: the class's list in slot order, with its short methods; the
// creation chain New -> Register -> Create -> Link, the window table, the end
// of a window, Activate, and the free functions of the window module.  The
// other bodies live by topic:
//   window_input.cpp    commands, keys, mouse, focus, scrolling, menus
//   window_paint.cpp    painting, layout and window attributes
//   window_dispatch.cpp HandleEvent and the message tables it runs
//   window_dde.cpp      the DDE server side and the client's messages
//   window_services.cpp tooltip, drops, notices, printing the window
//   window_persist.cpp  form records and files, scripts, source and tables
#include "corvane/brush.h"
#include "corvane/messages.h"
#include "corvane/rect.h"
#include "corvane/text.h"
#include "corvane/window.h"
#include "object_helpers.h"
#include "window_services.h"

#include <cctype>
#include <string>
#include <vector>

using namespace cz;
using W = TWindowData;

namespace cz {

// The list: every operation in slot order.  Short methods are written here;
// the functions that CZ_METHOD_FN lists live below or in the module of their
// topic.
CZ_CLASS(TWindow, HBObject) {
  // An object starts with lActive true; nothing in TWindow_New sets it, so the value comes from
  // here.
  c.init(W::lActive, true);
  c.logical({W::lCancel, W::lFocused, W::lVisible, W::lDesign, W::lVbx, W::lValidating});
  c.numeric({W::nTop, W::nLeft, W::nBottom, W::nRight});

  // Held per class rather than per window: TWindow_Register reads it through lRegistered and
  // writes it through _lRegistered, so the second window of a class skips the registration.
  c.classData("lRegistered", false);
  c.classData("oMItemSelect");
  c.classData("nToolTip", 900);
  c.classData("aProperties",
              Item::array({"cTitle", "cVarName", "nClrText", "nClrPane", "bClrGrad", "nTop",
                           "nLeft", "nWidth", "nHeight", "Cargo", "oMenu", "oFont"}));
  // Each entry gives the event's name first and then the names of its block's arguments; OnClick
  // lists the three values that LButtonUp passes to it.
  c.classData("aEvents",
              Item::array({Item::array({"OnClick", "nRow", "nCol", "nKeyFlags"}),
                           Item::array({"OnMouseMove", "nRow", "nCol", "nKeyFlags"}),
                           Item::array({"OnKeyDown", "nKey", "nFlags"}), Item::array({"OnMove"}),
                           Item::array({"OnPaint"}), Item::array({"OnResize"})}));

  CZ_METHOD_FN(TWindow_New, "New");
  CZ_METHOD_FN(TWindow_Activate, "Activate");
  c.method("AddControl", [](const Item& self, const Item& oControl) {
    // TWindow_New fills aControls itself; this check serves an object whose list is still NIL when
    // its first control arrives.
    if (self[W::aControls].isNil()) self[W::aControls] = Item::array();
    self[W::aControls].push(oControl);
    self[W::lValidating] = false;
  });
  CZ_METHOD_FN(TWindow_AsyncSelect, "AsyncSelect");
  CZ_METHOD_FN(TWindow_BeginPaint, "BeginPaint");
  CZ_METHOD_FN(TWindow_Box, "Box");
  c.method("Capture", [](const Item& self) { return call("SETCAPTURE"_f, self[W::hWnd]); });
  // Without a window object the reference handle is 0.
  c.method("Center", [](const Item& self, const Item& oWnd) {
    return call("WNDCENTER"_f, self[W::hWnd], oWnd.isObject() ? oWnd[W::hWnd] : Item(0));
  });
  CZ_METHOD_FN(TWindow_CheckToolTip, "CheckToolTip");
  c.method("ChildLevel",
           [](const Item& self, const Item& oClass) { return call("CHILDLEVEL"_f, self, oClass); });
  c.virtual_("Close");
  CZ_METHOD_FN(TWindow_Command, "Command");
  CZ_METHOD_FN(TWindow_CommNotify, "CommNotify");
  CZ_METHOD_FN(TWindow_Circle, "Circle");
  CZ_METHOD_FN(TWindow_CoorsUpdate, "CoorsUpdate");
  c.method("Copy", [](const Item& self) { return evalIfSet(self[W::bCopy], self); });
  CZ_METHOD_FN(TWindow_Create, "Create");
  CZ_METHOD_FN(TWindow_CtlColor, "CtlColor");
  // One body serves both reading and assigning. Reading passes NIL, so SetText is skipped; an
  // assignment goes through SetText, which also keeps cCaption in step. Assigning NIL therefore
  // leaves the title as it is. The answer is the text the window holds afterwards.
  c.method({"cTitle", "_cTitle"}, [](const Item& self, const Item& cNewTitle) {
    if (isSet(cNewTitle)) self.send("SetText"_m, cNewTitle);
    return call("GETWINDOWTEXT"_f, self[W::hWnd]);
  });
  // Unlike Copy, Delete and Paste, this block is evaluated without the window as its argument.
  c.method("Cut", [](const Item& self) { return evalIfSet(self[W::bCut]); });
  CZ_METHOD_FN(TWindow_DdeInitiate, "DdeInitiate");
  CZ_METHOD_FN(TWindow_DdeAck, "DdeAck");
  CZ_METHOD_FN(TWindow_DdeExecute, "DdeExecute");
  CZ_METHOD_FN(TWindow_DdeTerminate, "DdeTerminate");
  c.method("Delete", [](const Item& self) { return evalIfSet(self[W::bDelete], self); });
  CZ_METHOD_FN(TWindow_DestroyToolTip, "DestroyToolTip");
  CZ_METHOD_FN(TWindow_Disable, "Disable");
  CZ_METHOD_FN(TWindow_DispBegin, "DispBegin");
  CZ_METHOD_FN(TWindow_DispEnd, "DispEnd");
  CZ_METHOD_FN(TWindow_DrawItem, "DrawItem");
  CZ_METHOD_FN(TWindow_DropFiles, "DropFiles");
  CZ_METHOD_FN(TWindow_DropOver, "DropOver");
  CZ_METHOD_FN(TWindow_Enable, "Enable");
  // Asks lValid first and, when it agrees, posts WM_CLOSE instead of closing here. The method thus
  // returns while the window still exists, and the caller can go on using it until the message is
  // handled. The answer is lValid's, which QueryEndSession relies on.
  c.method("End", [](const Item& self) {
    Item valid = self.send("lValid"_m);
    if (valid.log()) self.send("PostMsg"_m, WM_CLOSE);
    return valid;
  });
  CZ_METHOD_FN(TWindow_EndPaint, "EndPaint");
  // The background is painted by Paint; 1 tells Windows that it is erased.
  c.method("EraseBkGnd", [](const Item&) { return 1; });
  CZ_METHOD_FN(TWindow_Event, "Event");
  CZ_METHOD_FN(TWindow_EveCount, "EveCount");
  c.method("Find", [](const Item& self) { return evalIfSet(self[W::bFind], self); });
  c.method("FindNext", [](const Item& self) { return evalIfSet(self[W::bFindNext], self); });
  CZ_METHOD_FN(TWindow_FirstActiveCtrl, "FirstActiveCtrl");
  c.method("FloodFill",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nRGBColor) {
             return call("FLOODFILL"_f, self[W::hDC], nRow, nCol, nRGBColor);
           });
  CZ_METHOD_FN(TWindow_GenDbf, "GenDbf");
  CZ_METHOD_FN(TWindow_cGenPrg, "cGenPrg");
  CZ_METHOD_FN(TWindow_nGetChrHeight, "nGetChrHeight");
  c.method("GetCliRect", [](const Item& self) {
    return TRect::FromArray(call("GETCLIENTRECT"_f, self[W::hWnd]));
  });
  CZ_METHOD_FN(TWindow_GetFont, "GetFont");
  c.method("GetRect",
           [](const Item& self) { return TRect::FromArray(call("GETWNDRECT"_f, self[W::hWnd])); });
  CZ_METHOD_FN(TWindow_GetDC, "GetDC");
  c.virtual_("GetDlgCode");
  // Fills the structure Windows passes only when aMinMaxInfo holds limits; otherwise the structure
  // is left alone and the answer is NIL.
  c.method("GetMinMaxInfo", [](const Item& self, const Item& pMinMaxInfo) {
    const Item& limits = self[W::aMinMaxInfo];
    return isSet(limits) ? call("SETMINMAX"_f, pMinMaxInfo, limits) : Item();
  });
  CZ_METHOD_FN(TWindow_GetWidth, "GetWidth");
  c.method("GetText", [](const Item& self) { return call("GETWINDOWTEXT"_f, self[W::hWnd]); });
  CZ_METHOD_FN(TWindow_GoNextCtrl, "GoNextCtrl");
  CZ_METHOD_FN(TWindow_GoPrevCtrl, "GoPrevCtrl");
  CZ_METHOD_FN(TWindow_GotFocus, "GotFocus");
  c.method("GoTop", [](const Item& self) { return call("BRINGWINDOWTOTOP"_f, self[W::hWnd]); });
  CZ_METHOD_FN(TWindow_HandleEvent, "HandleEvent");
  CZ_METHOD_FN(TWindow_HardCopy, "HardCopy");
  CZ_METHOD_FN(TWindow_nHeight, {"nHeight", "_nHeight"});
  CZ_METHOD_FN(TWindow_Help, "Help");
  CZ_METHOD_FN(TWindow_HelpF1, "HelpF1");
  CZ_METHOD_FN(TWindow_HelpTopic, "HelpTopic");
  c.method("Hide", [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_HIDE); });
  CZ_METHOD_FN(TWindow_HScroll, "HScroll");
  c.method("Iconize", [](const Item& self) { return call("CLOSEWINDOW"_f, self[W::hWnd]); });
  c.method("IsIconic", [](const Item& self) { return call("ISICONIC"_f, self[W::hWnd]); });
  CZ_METHOD_FN(TWindow_InitMenuPopup, "InitMenuPopup");
  c.virtual_("Inspect");
  CZ_METHOD_FN(TWindow_KeyDown, "KeyDown");
  CZ_METHOD_FN(TWindow_KeyChar, "KeyChar");
  // Goes on as a message, so a class that redefines LostFocus gets the call here as well.
  c.method("KillFocus", [](const Item& self, const Item& hWndGetFocus) {
    return self.send("LostFocus"_m, hWndGetFocus);
  });
  CZ_METHOD_FN(TWindow_LastActiveCtrl, "LastActiveCtrl");
  // Mouse buttons: (nRow, nCol, nKeyFlags) in client pixels.
  c.method("LButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             return evalIfSet(self[W::bLClicked], nRow, nCol, nKeyFlags, self);
           });
  // OnClick takes precedence: when it is set, bLButtonUp is not evaluated. The two blocks also
  // differ in arguments, as OnClick does not receive the window.
  c.method("LButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             if (isSet(self[W::OnClick])) return self[W::OnClick].eval(nRow, nCol, nKeyFlags);
             return evalIfSet(self[W::bLButtonUp], nRow, nCol, nKeyFlags, self);
           });
  c.method("LDblClick",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             return evalIfSet(self[W::bLDblClick], nRow, nCol, nKeyFlags, self);
           });
  CZ_METHOD_FN(TWindow_Line, "Line");
  CZ_METHOD_FN(TWindow_Link, "Link");
  CZ_METHOD_FN(TWindow_Load, "Load");
  CZ_METHOD_FN(TWindow_LoadFile, "LoadFile");
  // The focus flag and the tooltip are settled before the block runs, so code in bLostFocus
  // already sees the window as unfocused.
  c.method("LostFocus", [](const Item& self, const Item& hWndGetFocus) {
    self[W::lFocused] = false;
    endToolTip();
    if (empty(self[W::bLostFocus])) return Item();
    return self[W::bLostFocus].eval(self, hWndGetFocus);
  });
  CZ_METHOD_FN(TWindow_MenuChar, "MenuChar");
  CZ_METHOD_FN(TWindow_MenuSelect, "MenuSelect");
  c.method("Moved", [](const Item& self, const Item& nRow, const Item& nCol) {
    return evalIfSet(self[W::bMoved], nRow, nCol);
  });
  // Runs the lost-focus block when the frame turns inactive while the focus is elsewhere. If the
  // window itself still has the focus, nothing is evaluated here. The block gets the handle that
  // holds the focus, as it does from LostFocus.
  c.method("NcActivate", [](const Item& self, const Item& lOnOff) {
    if (!lOnOff.log() && isSet(self[W::bLostFocus]) &&
        !sameHandleNilAsNull(call("GETFOCUS"_f), self[W::hWnd]))
      self[W::bLostFocus].eval(self, call("GETFOCUS"_f));
  });
  CZ_METHOD_FN(TWindow_NcMouseMove, "NcMouseMove");
  // A window without a bWhen block counts as allowed, so SetFocus goes ahead for it.
  c.method("lWhen", [](const Item& self) {
    const Item& bWhen = self[W::bWhen];
    return isSet(bWhen) ? bWhen.eval() : Item(true);
  });
  c.method("Maximize",
           [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_MAXIMIZE); });
  // The block's value is dropped here, and likewise in MButtonUp, RButtonDown and RButtonUp; the
  // left-button methods hand theirs back to the caller.
  c.method("MButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             evalIfSet(self[W::bMButtonDown], nRow, nCol, nKeyFlags, self);
           });
  c.method("MButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             evalIfSet(self[W::bMButtonUp], nRow, nCol, nKeyFlags, self);
           });
  CZ_METHOD_FN(TWindow_MeasureItem, "MeasureItem");
  c.method("Minimize",
           [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_MINIMIZE); });
  CZ_METHOD_FN(TWindow_MouseMove, "MouseMove");
  c.method("MouseWheel", [](const Item& self, const Item& nKeys, const Item& nDelta,
                            const Item& nXPos, const Item& nYPos) {
    return evalIfSet(self[W::bMouseWheel], nKeys, nDelta, nXPos, nYPos);
  });
  CZ_METHOD_FN(TWindow_Move, "Move");
  c.method("Normal",
           [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_SHOWNORMAL); });
  CZ_METHOD_FN(TWindow_Notify, "Notify");
  c.virtual_("NcPaint");
  CZ_METHOD_FN(TWindow_nWidth, {"nWidth", "_nWidth"});
  CZ_METHOD_FN(TWindow_Paint, "Paint");
  c.method("PaletteChanged",
           [](const Item&, const Item& hWndPalChg) { return call("PALCHGEVENT"_f, hWndPalChg); });
  c.method("Paste", [](const Item& self) { return evalIfSet(self[W::bPaste], self); });
  // Queues the message and returns without waiting for it to be handled, whereas SendMsg returns
  // after the window procedure has answered. End depends on this difference.
  c.method("PostMsg",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             return call("POSTMESSAGE"_f, self[W::hWnd], nMsg, nWParam, nLParam);
           });
  CZ_METHOD_FN(TWindow_Print, "Print");
  CZ_METHOD_FN(TWindow_Property, "Property");
  c.method("Properties", [](const Item& self) { return evalIfSet(self[W::bProperties], self); });
  CZ_METHOD_FN(TWindow_PropCount, "PropCount");
  CZ_METHOD_FN(TWindow_QueryDragIcon, "QueryDragIcon");
  // Windows expects a number here, and 0 refuses the end of the session. A window whose lValid
  // fails answers 0; one that agrees answers 1 and has also had WM_CLOSE posted by End.
  c.method("QueryEndSession", [](const Item& self) { return self.send("End"_m).log() ? 1 : 0; });
  // A minimized window answers 0 and leaves the palette alone.
  c.method("QueryNewPalette", [](const Item& self) {
    return call("ISICONIC"_f, self[W::hWnd]).log() ? Item(0) : call("QRYNEWPALEVENT"_f);
  });
  c.method("RButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             evalIfSet(self[W::bRClicked], nRow, nCol, nKeyFlags, self);
           });
  c.method("RButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             evalIfSet(self[W::bRButtonUp], nRow, nCol, nKeyFlags, self);
           });
  c.method("Restore",
           [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_RESTORE); });
  CZ_METHOD_FN(TWindow_Destroy, "Destroy");
  c.method("ReDo", [](const Item& self) { return evalIfSet(self[W::bReDo], self); });
  CZ_METHOD_FN(TWindow_ReleaseDC, "ReleaseDC");
  // The background is marked for erasing unless the caller passes false.
  c.method("Refresh", [](const Item& self, const Item& lErase) {
    return call("INVALIDATERECT"_f, self[W::hWnd], orDefault(lErase, true));
  });
  CZ_METHOD_FN(TWindow_Register, "Register");
  CZ_METHOD_FN(TWindow_ReSize, "ReSize");
  CZ_METHOD_FN(TWindow_ReadFile, "ReadFile");
  c.method("Replace", [](const Item& self) { return evalIfSet(self[W::bReplace], self); });
  CZ_METHOD_FN(TWindow_Save, "Save");
  CZ_METHOD_FN(TWindow_SaveFile, "SaveFile");
  CZ_METHOD_FN(TWindow_SaveToBmp, "SaveToBmp");
  CZ_METHOD_FN(TWindow_SaveToText, "SaveToText");
  CZ_METHOD_FN(TWindow_Say, "Say");
  CZ_METHOD_FN(TWindow_SayBitmap, "SayBitmap");
  CZ_METHOD_FN(TWindow_SayRect, "SayRect");
  CZ_METHOD_FN(TWindow_SelColor, "SelColor");
  c.method("SelectAll", [](const Item& self) { return evalIfSet(self[W::bSelectAll], self); });
  c.method("SendMsg",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             return call("SENDMESSAGE"_f, self[W::hWnd], nMsg, nWParam, nLParam);
           });
  CZ_METHOD_FN(TWindow_SetBounds, "SetBounds");
  CZ_METHOD_FN(TWindow_SetBrush, "SetBrush");
  CZ_METHOD_FN(TWindow_SetColor, "SetColor");
  CZ_METHOD_FN(TWindow_SetCoors, "SetCoors");
  // The focus moves only if lWhen allows it; a refusal is silent, with nothing reported to the
  // caller.
  c.method("SetFocus", [](const Item& self) {
    if (self.send("lWhen"_m).log()) call("SETFOCUS"_f, self[W::hWnd]);
  });
  CZ_METHOD_FN(TWindow_SelFont, "SelFont");
  CZ_METHOD_FN(TWindow_SetFont, "SetFont");
  CZ_METHOD_FN(TWindow_SetIcon, "SetIcon");
  CZ_METHOD_FN(TWindow_SetMenu, "SetMenu");
  CZ_METHOD_FN(TWindow_SetMsg, "SetMsg");
  CZ_METHOD_FN(TWindow_SetPixel, "SetPixel");
  CZ_METHOD_FN(TWindow_SetSize, "SetSize");
  // cCaption is what TWindow_Create passes as the window's title and what WNDCREATEERROR reports,
  // so it is stored along with the change to the window's own text.
  c.method("SetText", [](const Item& self, const Item& cText) {
    self[W::cCaption] = cText;
    return call("SETWINDOWTEXT"_f, self[W::hWnd], cText);
  });
  // SW_SHOWNA shows the window without activating it, so the currently active window stays active.
  c.method("Show", [](const Item& self) { return call("SHOWWINDOW"_f, self[W::hWnd], SW_SHOWNA); });
  CZ_METHOD_FN(TWindow_ShowToolTip, "ShowToolTip");
  CZ_METHOD_FN(TWindow_SysCommand, "SysCommand");
  CZ_METHOD_FN(TWindow_TaskBar, "TaskBar");
  // The timer is found by id in the list that TIMEREVENT searches, not through this window, so
  // self is not needed. An id that is unknown or belongs to an inactive timer runs no action.
  c.method("Timer",
           [](const Item&, const Item& nTimerId) { return call("TIMEREVENT"_f, nTimerId); });
  CZ_METHOD_FN(TWindow_ToolWindow, "ToolWindow");
  c.method("UnDo", [](const Item& self) { return evalIfSet(self[W::bUnDo], self); });
  CZ_METHOD_FN(TWindow_UnLink, "UnLink");
  c.method("UnZip", [](const Item& self, const Item& nWParam) {
    return evalIfSet(self[W::bUnZip], nWParam);
  });
  CZ_METHOD_FN(TWindow_ClientEdge, "ClientEdge");
  c.method("Zip",
           [](const Item& self, const Item& nWParam) { return evalIfSet(self[W::bZip], nWParam); });
  CZ_METHOD_FN(TWindow_Update, "Update");
  // A window without a bValid block may close. With one, the block receives the window, and its
  // answer decides whether End posts WM_CLOSE.
  c.method("lValid", [](const Item& self) {
    const Item& bValid = self[W::bValid];
    return isSet(bValid) ? bValid.eval(self) : Item(true);
  });
  CZ_METHOD_FN(TWindow_VScroll, "VScroll");
  CZ_METHOD_FN(TWindow_nVertRes, "nVertRes");
  CZ_METHOD_FN(TWindow_nHorzRes, "nHorzRes");
  CZ_METHOD_FN(TWindow_AEvalWhen, "AEvalWhen");
  CZ_METHOD_FN(TWindow_VbxFireEvent, "VbxFireEvent");
}

// Turns the named arguments into positions. The order must match f[1] to f[21] in TWindow_New:
// cTitle is fifth, oWnd tenth and lPixel last.
Item TWindow::New(const TWindowNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nBottom, a.nRight, a.cTitle, a.nStyle,
                             a.oMenu, a.oBrush, a.oIcon, a.oWnd, a.lVScroll, a.lHScroll, a.nClrFore,
                             a.nClrBack, a.oCursor, a.cBorder, a.lSysMenu, a.lCaption, a.lMin,
                             a.lMax, a.lPixel);
}

}  // namespace cz

namespace {

// The window module's state.
Item& aWindows() {
  // A slot holds a window object, or 0 once UnLink has freed it. The position is handed to
  // XCHANGEPROC and comes back as nSlot in _CZH, so entries must not be moved or removed while
  // windows are linked.
  static Item table = Item::array();
  return table;
}
Item& defaultParent() {
  // The window that GETWNDDEFAULT answers: set by TWindow_New and by SETWNDDEFAULT, and cleared by
  // TWindow_Destroy when it is the window being destroyed.
  static Item wnd;
  return wnd;
}
Item& aWndProcResult() {
  // One array reused by every _CZH call, which avoids building a new one per message. Its two
  // values hold until the next message is answered.
  static Item result = Item::array({0, 0});
  return result;
}

// The slot of the first window object of the table whose hWnd equals the
// handle; 0 when none.
std::size_t slotOf(const Item& hWnd) {
  // Table positions start at 1, which leaves 0 free to mean not found. The isObject test skips
  // freed slots, which hold the number 0 and have no hWnd to compare.
  const Item& table = aWindows();
  for (std::size_t i = 1, n = table.len(); i <= n; ++i) {
    const Item& w = table[i];
    if (w.isObject() && sameHandle(w[W::hWnd], hWnd)) return i;
  }
  return 0;
}

Item findByHandle(const Item& hWnd) {
  std::size_t slot = slotOf(hWnd);
  return slot ? aWindows()[slot] : Item();
}

// Styles are combined as unsigned 32-bit values because WS_POPUP occupies the top bit.
std::uint32_t styleOf(const Item& v) { return static_cast<std::uint32_t>(v.nl()); }
// Widening from unsigned keeps a style with the top bit set positive: 0x80000000 is stored as
// 2147483648, not as -2147483648.
Item styleItem(std::uint32_t style) { return Item(static_cast<std::int64_t>(style)); }

// Positive amounts move the contents right and down. The client rectangle is read at each call, so
// a window resized since the block was made still scrolls correctly over its present area.
void scrollClient(const Item& client, const Item& nX, const Item& nY) {
  Item hWnd = client[W::hWnd];
  call("SCROLLWINDOW"_f, hWnd, nX, nY, 0, call("GETCLIENTRECT"_f, hWnd));
}

}  // namespace

namespace cz {

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon,
//     oWnd, lVScroll, lHScroll, nClrFore, nClrBack, oCursor, cBorder,
//     lSysMenu, lCaption, lMin, lMax, lPixel)
Item TWindow_New(Frame& f) {
  const Item& self = f.self();
  // These defaults are rows and columns unless lPixel is set; the conversion to pixels comes
  // further down.
  Item nTop = orDefault(f[1], 2), nLeft = orDefault(f[2], 2);
  Item nBottom = orDefault(f[3], 20), nRight = orDefault(f[4], 70);
  Item nStyle = orDefault(f[6], 0);
  const Item &oMenu = f[7], &oBrush = f[8], &oWnd = f[10], &oCursor = f[15];
  Item oIcon = f[9];
  bool lVScroll = f[11].log(), lHScroll = f[12].log();
  Item nClrFore = isSet(f[13]) ? f[13] : call("GETSYSCOLOR"_f, COLOR_WINDOWTEXT);
  Item nClrBack = isSet(f[14]) ? f[14] : call("GETSYSCOLOR"_f, COLOR_WINDOW);
  Item cBorder = orDefault(f[16], "SINGLE");
  bool lSysMenu = orDefault(f[17], true).log(), lCaption = orDefault(f[18], true).log();
  bool lMin = orDefault(f[19], true).log(), lMax = orDefault(f[20], true).log();
  bool lPixel = f[21].log();

  // The style is composed from the border and the flags only when the caller gives none. With the
  // defaults it comes to 0x02CF0000: clipped children, thick frame, caption, system menu and both
  // size boxes. A border other than NONE or SINGLE adds no bits. The system menu and the size
  // boxes belong to the title bar, so they are considered only with lCaption.
  if (nStyle.num() == 0) {
    std::uint32_t style = WS_CLIPCHILDREN;
    if (same(cBorder, "NONE")) style |= WS_POPUP;
    if (same(cBorder, "SINGLE")) style |= WS_THICKFRAME;
    if (lCaption) {
      style |= WS_CAPTION;
      if (lSysMenu) style |= WS_SYSMENU;
      if (lMin) style |= WS_MINIMIZEBOX;
      if (lMax) style |= WS_MAXIMIZEBOX;
    }
    if (lVScroll) style |= WS_VSCROLL;
    if (lHScroll) style |= WS_HSCROLL;
    nStyle = styleItem(style);
  }

  if (lPixel) {
    self[W::nTop] = nTop, self[W::nLeft] = nLeft;
    self[W::nBottom] = nBottom, self[W::nRight] = nRight;
  } else {
    // A row is 16 pixels and a column 8. The default 2, 2, 20, 70 becomes top 32, left 16, bottom
    // 320 and right 560, from which TWindow_Create gets a width of 545 and a height of 289.
    self[W::nTop] = nTop * 16, self[W::nLeft] = nLeft * 8;
    self[W::nBottom] = nBottom * 16, self[W::nRight] = nRight * 8;
  }

  self[W::nStyle] = nStyle;
  self[W::cCaption] = f[5];
  self[W::oCursor] = oCursor;
  self[W::oMenu] = oMenu;
  self[W::oWnd] = oWnd;
  self[W::lVisible] = true;
  self[W::aControls] = Item::array();
  self[W::nLastKey] = 0;
  self[W::lValidating] = false;

  // An icon given as text is turned into a TICON object: the name goes in as the fourth argument
  // if such a file exists, otherwise as the third. This has to happen before Register, which asks
  // the object for its hIcon.
  if (oIcon.isString()) {
    Item icon = callByName("TICON", {});
    oIcon = call("FILE"_f, oIcon).log() ? icon.send("New"_m, Item(), Item(), Item(), oIcon, Item())
                                        : icon.send("New"_m, Item(), Item(), oIcon, Item(), Item());
  }
  self[W::oIcon] = oIcon;

  // The order matters: CREATEWINDOW needs a registered class name, and the steps after it need the
  // window's handle. oBrush is handed over only in SetColor, so Register works with whatever brush
  // the object already has, or makes one from nClrPane.
  self.send("Register"_m);
  self.send("Create"_m);
  self.send("SetColor"_m, nClrFore, nClrBack, oBrush);

  // The menu is attached through the handle that Create has just stored. It is then told its
  // window, and its accelerator table, if it has one, is activated.
  if (isSet(oMenu)) {
    call("SETMENU"_f, self[W::hWnd], oMenu.send("hMenu"_m));
    oMenu.send("_oWnd"_m, self);
    Item accTable = oMenu.send("oAccTable"_m);
    if (isSet(accTable)) accTable.send("Activate"_m);
  }
  // The scroll bar objects depend on the flags alone, so they are made even when the caller passed
  // a style of its own and the flags added no style bits. Activate later gives them their blocks.
  if (lVScroll || lHScroll) {
    // The fourth argument tells a vertical bar from a horizontal one, and the fifth is the window
    // that owns it.
    auto scrollBar = [&](bool vertical) {
      Item none;
      return callByName("TSCROLLBAR", {})
          .send("WinNew"_m, none, none, none, vertical, self, none, none, none, none, none, none,
                none, none, false, none, none);
    };
    if (lVScroll) self[W::oVScroll] = scrollBar(true);
    if (lHScroll) self[W::oHScroll] = scrollBar(false);
  }

  self.send("GetFont"_m);
  // The newest window becomes the default parent, so a control created without an owner, such as a
  // TToolBar, lands in it.
  defaultParent() = self;
  return self;
}

// Register([nClassStyle]): the Windows class named after the object's class,
// once per class.
Item TWindow_Register(Frame& f) {
  const Item& self = f.self();
  // NIL is treated as not yet registered and is first replaced by false; true ends the method
  // here. Any other answer goes on to the registration.
  Item registered = self.send("lRegistered"_m);
  if (registered.isNil())
    self.send("_lRegistered"_m, false);
  else if (registered.log())
    return Item();

  Item hInstance = call("GETINSTANCE"_f);
  std::uint32_t classStyle = f[1].isNil() ? CS_VREDRAW | CS_HREDRAW : styleOf(f[1]);
  // The pane colour has to be settled before the brush, which is made from it; the brush in turn
  // must exist before REGISTERCLASS asks for its hBrush.
  if (self[W::nClrPane].isNil()) self[W::nClrPane] = call("GETSYSCOLOR"_f, COLOR_WINDOW);
  if (self[W::oBrush].isNil()) self[W::oBrush] = TBrush::New({.nRGBColor = self[W::nClrPane]});
  // Added even to a style the caller passes. Without CS_DBLCLKS Windows sends no double-click
  // messages, and LDblClick would not be reached.
  classStyle |= CS_GLOBALCLASS | CS_DBLCLKS;

  Item className(self.className());
  // The name may already be known to Windows although this class's flag is not set. Registering it
  // a second time would fail, so the flag is simply set to true in that case. Otherwise the flag
  // takes REGISTERCLASS's answer, and a false one lets the next window try again.
  if (call("GETCLASSINFO"_f, hInstance, className).isNil()) {
    const Item& oIcon = self[W::oIcon];
    Item hIcon = isSet(oIcon) ? oIcon.send("hIcon"_m) : Item(0);
    self.send("_lRegistered"_m,
              call("REGISTERCLASS"_f, className, styleItem(classStyle), Item(), Item(), hInstance,
                   0, self[W::oBrush].send("hBrush"_m), Item(), Item(), hIcon));
  } else {
    self.send("_lRegistered"_m, true);
  }
  return Item();
}

// Create([cClassName]): the window, linked; or the creation error.
Item TWindow_Create(Frame& f) {
  const Item& self = f.self();
  // Another Windows class can be named by the caller; by default it is the one that Register sets
  // up under the object's own class name.
  Item className = f[1].isNil() ? Item(self.className()) : f[1];
  // Hides the library function of the same name inside this method. It fills only fields that are
  // still NIL, so whatever TWindow_New has set stays, while an object prepared in another way
  // still gets usable values.
  auto orDefault = [&](int index, Item value) {
    if (self[index].isNil()) self[index] = value;
  };
  orDefault(W::cCaption, "");
  orDefault(W::nStyle, styleItem(WS_OVERLAPPEDWINDOW));
  orDefault(W::nTop, 0);
  orDefault(W::nLeft, 0);
  orDefault(W::nBottom, 10);
  orDefault(W::nRight, 10);
  orDefault(W::nId, 0);

  const Item& oWnd = self[W::oWnd];
  // An owner makes this a child window whatever style was asked for. The bit is written back to
  // nStyle, so the field agrees with the window created.
  if (isSet(oWnd)) self[W::nStyle] = styleItem(styleOf(self[W::nStyle]) | WS_CHILD);

  Item x = self[W::nLeft], y = self[W::nTop], width, height;
  // The edges are inclusive, hence the + 1: left 16 and right 560 give a width of 545. In the
  // other branch nRight and nBottom are taken as the width and the height themselves, not as
  // edges. nBottom alone decides between the two.
  if (self[W::nBottom].num() != 32768) {
    width = self[W::nRight] - self[W::nLeft] + 1;
    height = self[W::nBottom] - self[W::nTop] + 1;
  } else {
    // 32768 is the 16-bit form of CW_USEDEFAULT: the system chooses.
    auto systemDefault = [](const Item& v) {
      // CW_USEDEFAULT is 0x80000000; the cast through a signed 32-bit value gives -2147483648, the
      // form a window coordinate takes. Other numbers pass through unchanged, so a position can be
      // fixed while the size is left to the system.
      return v.num() == 32768
                 ? Item(static_cast<std::int64_t>(static_cast<std::int32_t>(CW_USEDEFAULT)))
                 : v;
    };
    x = systemDefault(x), y = systemDefault(y);
    width = systemDefault(self[W::nRight]);
    height = systemDefault(self[W::nBottom]);
  }
  self[W::hWnd] = call("CREATEWINDOW"_f, className, self[W::cCaption], self[W::nStyle], x, y, width,
                       height, isSet(oWnd) ? oWnd[W::hWnd] : Item(0), self[W::nId]);
  // Link needs a handle to subclass, so a window that could not be created is reported and stays
  // out of the table.
  if (!hasHandle(self[W::hWnd]))
    call("WNDCREATEERROR"_f, self);
  else
    self.send("Link"_m);
  return Item();
}

// Link([lSubclass]): into the first free slot of the window table (or a new
// one), and subclassed with the forwarding procedure.
Item TWindow_Link(Frame& f) {
  const Item& self = f.self();
  Item& table = aWindows();
  std::size_t slot = 0;
  // Takes the first 0 that UnLink left behind. Reusing it keeps the table from growing with each
  // window opened and closed, and the table's length therefore counts freed slots as well as live
  // windows.
  for (std::size_t i = 1, n = table.len(); i <= n && !slot; ++i)
    if (table[i].isNumeric() && table[i].num() == 0) slot = i;
  if (hasHandle(self[W::hWnd])) {
    if (slot) {
      table[slot] = self;
    } else {
      table.push(self);
      slot = table.len();
    }
    // The object must be in its slot before the procedure is exchanged, because messages can
    // arrive through _CZH from then on and are looked up by this number. The previous procedure is
    // kept for UnLink to put back. With lSubclass false the window is in the table but its
    // procedure stays as it was.
    if (orDefault(f[1], true).log()) self[W::nOldProc] = call("XCHANGEPROC"_f, self[W::hWnd], slot);
  }
  return Item();
}

// UnLink(): out of the window table, the previous procedure back.
Item TWindow_UnLink(Frame& f) {
  const Item& self = f.self();
  // The slot is found by handle, so this has to run while hWnd is still set; Destroy clears the
  // handle only afterwards.
  std::size_t slot = slotOf(self[W::hWnd]);
  Item restored;
  if (isSet(self[W::nOldProc]) && hasHandle(self[W::hWnd])) {
    restored = call("RESTPROC"_f, self[W::hWnd], self[W::nOldProc]);
    // Cleared so that a second UnLink does not restore the procedure again.
    self[W::nOldProc] = Item();
  }
  // The slot is emptied but not removed; taking it out would shift the later windows away from the
  // numbers their procedures carry.
  if (slot) aWindows()[slot] = 0;
  // Comes after the old procedure is back in place, when the window no longer uses the forwarding
  // one. It receives NIL if nothing was restored.
  call("XFREEPROC"_f, restored);
  return Item();
}

// Destroy(), for WM_DESTROY: releases what the window holds and unlinks it.
Item TWindow_Destroy(Frame& f) {
  const Item& self = f.self();
  // Destroy ends by setting hWnd to 0, so a second call stops here and releases nothing twice.
  if (!hasHandle(self[W::hWnd])) return Item();
  // Sends the given closing message to the object in that field and passes over a field that is
  // not set. Menus and scroll bars are sent Destroy, the others End.
  auto release = [&](int index, Site msg) {
    const Item& o = self[index];
    if (isSet(o)) o.send(msg);
  };
  release(W::oBrush, "End"_m);
  release(W::oCursor, "End"_m);
  release(W::oDragCursor, "End"_m);
  release(W::oIcon, "End"_m);
  release(W::oFont, "End"_m);
  release(W::oMenu, "Destroy"_m);
  release(W::oSysMenu, "End"_m);
  release(W::oVScroll, "Destroy"_m);
  release(W::oHScroll, "Destroy"_m);

  // Must precede the clearing of hWnd, which UnLink uses to find the slot and to restore the
  // procedure.
  self.send("UnLink"_m);
  // When the application window goes, the message loop is told to finish, and with it the Activate
  // that started it.
  if (sameHandle(call("GETWNDAPP"_f), self[W::hWnd])) call("POSTQUITMESSAGE"_f, 0);
  // A dialog that is not modal is also taken off the dialog list, by its handle, which is still
  // set at this point.
  if (isKindOf(self, "TDIALOG") && !self.send("lModal"_m).log())
    call("DEREGDIALOG"_f, self[W::hWnd]);
  // Otherwise the next control created without an owner would be given a destroyed window as its
  // parent.
  if (defaultParent().sameAs(self)) defaultParent() = Item();
  self[W::hWnd] = 0;
  // Runs last, when the handle is already 0 and the resources are released, so the block cannot
  // rely on the window. It gets no arguments.
  if (isSet(self[W::bOnExit])) self[W::bOnExit].eval();
  return Item();
}

// Activate(cShow, bLClicked, bRClicked, x4, x5, bPainted, x7, x8, bUp, bDown,
//          bPgUp, bPgDn, bLeft, bRight, bPgLeft, bPgRight, bValid,
//          bDropFiles, x19): shows the window; the first top-level window
// activated before any loop runs becomes the application window and runs
// the message loop.
Item TWindow_Activate(Frame& f) {
  const Item& self = f.self();
  Item cShow = orDefault(f[1], "NORMAL");
  self[W::nResult] = Item();
  self[W::lValidating] = false;

  if (isSet(f[17])) self[W::bValid] = f[17];
  if (isSet(f[18])) {
    self[W::bDropFiles] = f[18];
    // Windows sends dropped files only to windows that ask for them, so this is requested when
    // there is a block to receive them.
    call("DRAGACCEPTFILES"_f, self[W::hWnd], true);
  }

  bool mdiFrame = isKindOf(self, "TMDIFRAME");
  // In an MDI frame the client window covers the inner area, so the paint, click and scroll blocks
  // go to it. For other windows the target is the window itself.
  Item target = mdiFrame ? self.send("oWndClient"_m) : self;
  if (isSet(f[6])) target.send("_bPainted"_m, f[6]);
  if (isSet(f[2])) target.send("_bLClicked"_m, f[2]);
  if (isSet(f[3])) target.send("_bRClicked"_m, f[3]);

  // The line blocks of an MDI frame's client scroll it by 20 pixels.
  auto clientScroll = [&](int nX, int nY, bool horizontal) {
    // The inner lambda captures nothing: the client and the two amounts are bound to the block by
    // with(), since the block runs long after this method's local lambdas are gone. The horizontal
    // form also releases the mouse capture after scrolling.
    if (horizontal)
      return block(with(target, nX, nY), [](Item& client, Item& x, Item& y) {
        scrollClient(client, x, y);
        call("RELEASECAPTURE"_f);
      });
    return block(with(target, nX, nY),
                 [](Item& client, Item& x, Item& y) { scrollClient(client, x, y); });
  };
  auto scrollBlocks = [&](const Item& bar, int first, bool horizontal) {
    // A window without this bar has nothing to receive the blocks, and arguments passed for it are
    // ignored.
    if (!bar.isObject()) return;
    // The order must follow the arguments: four in a row from first, line back, line forward, page
    // back, page forward. The horizontal bar uses the same setters, so bLeft, f[13], becomes its
    // bGoUp and bPgRight, f[16], its bPageDown.
    static Symbol* const setters[] = {&"_bGoUp"_m, &"_bGoDown"_m, &"_bPageUp"_m, &"_bPageDown"_m};
    for (int i = 0; i < 4; ++i) {
      Item b = f[first + i];
      // Only the two line blocks have a default, and only in an MDI frame. Line up gives +20,
      // which moves the contents down, and line down gives -20. A page block that is not passed
      // leaves the bar as it was.
      if (b.isNil() && mdiFrame && i < 2)
        b = horizontal ? clientScroll(i == 0 ? 20 : -20, 0, true)
                       : clientScroll(0, i == 0 ? 20 : -20, false);
      if (isSet(b)) bar.send(*setters[i], b);
    }
  };
  scrollBlocks(target[W::oVScroll], 9, false);
  scrollBlocks(target[W::oHScroll], 13, true);

  // The enabling conditions are evaluated before the window appears, so it is first seen with its
  // controls in the right state.
  self.send("AEvalWhen"_m);
  // The order stands for the ShowWindow codes: the position less one gives HIDDEN 0, NORMAL 1,
  // ICONIZED 2 and MAXIMIZED 3. Reordering the list would change how windows open.
  Item shows = Item::array({"HIDDEN", "NORMAL", "ICONIZED", "MAXIMIZED"});
  call("SHOWWINDOW"_f, self[W::hWnd], call("ASCAN"_f, shows, cShow) - 1);
  call("UPDATEWINDOW"_f, self[W::hWnd]);
  self[W::lVisible] = true;

  // Set before bInit runs, so that code in the block can already reach this window through
  // WNDMAIN. Destroy compares against the same handle to end the loop.
  if (!call("LWRUNNING"_f).log()) call("SETWNDAPP"_f, self[W::hWnd]);
  if (isSet(self[W::bInit])) self[W::bInit].eval(self);
  self.send("ReSize"_m);
  // The state is asked again because bInit and ReSize have run since the first test. A window with
  // an owner, or one activated while a loop is running, returns without waiting; the one that
  // starts the loop stays here until it ends.
  if (self[W::oWnd].isNil() && !call("LWRUNNING"_f).log()) call("WINRUN"_f, self[W::hWnd]);
  self[W::lVisible] = false;
  return Item();
}

}  // namespace cz

// ---------------------------------------------------------------------------
// The bridge from the window procedure: HandleEvent of the object in the slot.

// _CZH(x, nMsg, nWParam, nLParam, nSlot) -> {result, nOldProc} or NIL
CZ_FUNCTION(_CZH) {
  std::int64_t slot = f[5].i64();
  const Item& table = aWindows();
  // A slot outside the table answers NIL, as does a freed one just below, where the entry is 0 and
  // not an object.
  if (slot <= 0 || std::size_t(slot) > table.len()) return Item();
  // Held in a variable of its own, not as a reference into the table: HandleEvent may destroy the
  // window, which puts 0 in the slot, and the object is still needed afterwards.
  Item wnd = table[std::size_t(slot)];
  if (!wnd.isObject()) return Item();
  Item& result = aWndProcResult();
  // The message's three values go on as passed (a slot in the table means
  // all five were), without copies.
  Site handleEvent("HandleEvent"_m);
  // Parameters count from 0 here, so index 1 is nMsg and the three values are nMsg, nWParam and
  // nLParam. The result is stored only after HandleEvent returns, so messages handled inside it
  // cannot leave their answer in this one.
  result[1] = sendv(wnd, handleEvent.sym, &f.params()[1], 3, handleEvent.line);
  // Read after the message is handled: if that unlinked the window, this is NIL, not the procedure
  // it had before.
  result[2] = wnd[W::nOldProc];
  return result;
}

// ---------------------------------------------------------------------------
// Free functions of the window module.

CZ_FUNCTION(NWINDOWS) { return Item(static_cast<std::int64_t>(aWindows().len())); }

// The entries include 0 for freed slots, so a caller must test each one before using it as a
// window.
CZ_FUNCTION(GETALLWIN) { return aWindows(); }

// NIL until Activate has set an application window, and again once that window has left the table.
CZ_FUNCTION(WNDMAIN) { return findByHandle(call("GETWNDAPP"_f)); }

CZ_FUNCTION(OWNDFROMHWND) { return findByHandle(f[1]); }

CZ_FUNCTION(SETWNDDEFAULT) {
  defaultParent() = f[1];
  return Item();
}

// Has the same effect as SETWNDDEFAULT, under a second name.
CZ_FUNCTION(_SETWNDDEFAUL) {
  defaultParent() = f[1];
  return Item();
}

CZ_FUNCTION(GETWNDDEFAULT) { return defaultParent(); }

namespace {

// The parent chain of a window object or handle, nearest parent first, up to
// a top-level dialog or a library window; browses are not part of it.
std::vector<std::int64_t> scanParents(const Item& xWnd) {
  std::vector<std::int64_t> chain;
  // The starting window is not part of its own chain; the first handle added is its parent's.
  Item hWnd = xWnd.isObject() ? xWnd[W::hWnd] : xWnd;
  for (;;) {
    hWnd = call("GETPARENT"_f, hWnd);
    if (!hasHandle(hWnd)) break;
    std::string cls = call("GETCLASSNAME"_f, hWnd).str();
    // Tested before the handle is added, so the chain ends just below a browse, and whatever lies
    // above it is not scanned either.
    if (upperCase(cls).find("BROWSE") != std::string::npos) break;
    chain.push_back(hWnd.i64());
    bool child = (styleOf(call("GETWINDOWLONG"_f, hWnd, GWL_STYLE)) & WS_CHILD) != 0;
    // #32770 is the class Windows gives its dialogs. One that is itself a child, such as a page
    // inside another dialog, does not end the chain, and the scan goes on to its parent. The
    // handle was added above, so the ending dialog is included.
    if (cls == "#32770" && !child) break;
    if (contains(Item(cls), Item("TMDICHILD;TWINDOW")).log()) break;
  }
  return chain;
}

}  // namespace

CZ_FUNCTION(WNDPARENTS) {
  // True when the two chains share at least one handle, so two controls of the same dialog match
  // through that dialog. A window without parents has an empty chain and matches nothing.
  std::vector<std::int64_t> first = scanParents(f[1]), second = scanParents(f[2]);
  for (std::int64_t h : first)
    for (std::int64_t g : second)
      if (h == g) return true;
  return false;
}

// WNDCREATEERROR(oWnd): library error 6 through the error block.
CZ_FUNCTION(WNDCREATEERROR) {
  // Fetched before the rest of the text is put together, as later calls could replace the system's
  // last error.
  Item systemError = call("GETERRMSG"_f);
  const Item& oWnd = f[1];
  // The caption goes through CVALTOCHAR because cCaption can hold something other than text, which
  // could not be joined as it is.
  Item text = Item("\r\nClass: ") + Item(oWnd.className()) + Item("\r\nCaption: ") +
              call("CVALTOCHAR"_f, oWnd[W::cCaption]) + Item("\r\nSystem Error: ") + systemError;
  // If the error block returns, so does this function, with NIL, and TWindow_Create then finishes
  // with the window neither created nor linked.
  evalErrorBlock(call("_CZGENERROR"_f, 6, text));
  return Item();
}
