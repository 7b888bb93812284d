// TComboBox: the system "COMBOBOX" with its texts kept in aItems in the
// control's own order (a sorted box included), bound to a variable that
// holds the selected item's number (a numeric variable, which stays
// numeric) or its text.  A drop-down combo box edits its text through an
// embedded TGet on the combo box's own edit window; a drop-down list can
// search its items as the user types.  The class speaks 1-based item
// numbers, the control 0-based ones.
#include "corvane/combobox.h"

#include <algorithm>

#include "control_shared.h"
#include "corvane/brush.h"
#include "corvane/get_control.h"
#include "corvane/messages.h"
#include "item_list_shared.h"

using namespace cz;
using namespace cz::itemlist;
using W = TWindowData;
using C = TControlData;
using K = TComboBoxData;
using control::designing;

namespace {

// The one nStyle for which New makes an embedded get and does not add CBS_SIMPLE. The other styles
// get that bit, so 3 stays 3 while 0 becomes 1.
constexpr long kDropDown = 2;
// comctl32 v6's minimum of visible items, CBM_FIRST + 1 and + 2.
constexpr UINT kCbSetMinVisible = 0x1701, kCbGetMinVisible = 0x1702;

// Sends straight to the control's window handle, so the window must exist for the message to have
// an effect.
Item send(const Item& self, UINT msg, const Item& wParam = 0, const Item& lParam = 0) {
  return call("SENDMESSAGE"_f, self[W::hWnd], std::int64_t(msg), wParam, lParam);
}

// 0-based, and -1 (CB_ERR) when nothing is selected. Callers that add 1 therefore get the item's
// number, or 0 for none.
long selection(const Item& self) { return send(self, CB_GETCURSEL).nl(); }
// Counts aItems and does not ask the control, so the range checks built on it hold as long as both
// lists change together.
long itemCount(const Item& self) {
  const Item& items = self[K::aItems];
  return items.isArray() ? long(items.len()) : 0;
}

// bSetGet without an argument reads the variable, with one it writes it. Without a block the
// answer is NIL.
Item variable(const Item& self) {
  const Item& bSetGet = self[C::bSetGet];
  return bSetGet.isBlock() ? bSetGet.eval() : Item();
}
void store(const Item& self, const Item& value) {
  const Item& bSetGet = self[C::bSetGet];
  if (bSetGet.isBlock()) bSetGet.eval(value);
}
// Decided anew from the value held at the moment, so it has to be asked before a store that could
// change the type. NIL counts as not numeric.
bool numericVariable(const Item& self) { return variable(self).isNumeric(); }

// Stores item n (1-based; 0 none): its number, or its text ("" for none).
void storeItem(const Item& self, long n) {
  // With the items "A" and "B", n = 2 stores 2 or "B", and n = 0 stores 0 or "". A number is
  // stored without a range check, a text only for a listed item.
  if (numericVariable(self))
    store(self, Item(std::int64_t(n)));
  else
    store(self, n >= 1 && n <= itemCount(self) ? self[K::aItems][n] : Item(""));
}

bool shiftDown() { return call("GETKEYSTATE"_f, VK_SHIFT).log(); }

// The first item that begins with key, compared case by case; 0 when none.
long itemBeginningWith(const Item& self, const std::string& key) {
  // An empty key matches the first text item, since every string begins with "". Items that are
  // not strings are passed over.
  const Item& items = self[K::aItems];
  for (long i = 1, n = itemCount(self); i <= n; ++i)
    if (items[i].isString() && items[i].sv().starts_with(key)) return i;
  return 0;
}

// Frees the handles but leaves them in the array, so the caller must replace aBitmaps or be on its
// way out, as SetBitmaps and Destroy are.
void deleteBitmaps(const Item& self) {
  const Item& bitmaps = self[K::aBitmaps];
  for (std::size_t i = 1, n = bitmaps.isArray() ? bitmaps.len() : 0; i <= n; ++i)
    if (hasHandle(bitmaps[i])) call("DELETEOBJECT"_f, bitmaps[i]);
}

// The embedded get's key block: Tab, Shift+Tab and Enter move the focus
// from the combo box; with the incremental search on, the other characters
// typed go to the search.
Item getKeyBlock(const Item& combo) {
  // The block keeps the combo box as cbx; f[1] is the key and f[2] is handed on to KeyChar with
  // it.
  return block(with(combo), [](Item& cbx, Frame& f) {
    long key = f[1].nl();
    const Item& parent = cbx[W::oWnd];
    if (key != VK_TAB && key != VK_RETURN && cbx[K::lIncSearch].log())
      return cbx.send("KeyChar"_m, f[1], f[2]);
    if (!parent.isObject() || (key != VK_TAB && key != VK_RETURN)) return Item();
    // Shift matters for Tab alone: Shift+Enter still moves forward.
    bool back = key == VK_TAB && shiftDown();
    parent.send(back ? "GoPrevCtrl"_m : "GoNextCtrl"_m, cbx[W::hWnd]);
    return Item(0);
  });
}

// The embedded get's lost-focus block: the typed text selects the item it
// begins, the variable takes the text (a numeric one the item's number),
// and a failing bValid brings the focus back.
Item getLostFocusBlock(const Item& combo) {
  return block(with(combo), [](Item& cbx, Frame& f) {
    const Item& hWndGetFocus = f[1];
    // Read before Select below, because selecting an item replaces the text in the edit window.
    Item text = call("GETWINDOWTEXT"_f, cbx[W::hWnd]);
    // Starting at -1 searches the whole list, by beginning and ignoring case. With "London" and
    // "Madrid", typing "ma" answers 1, so n is 2; a miss answers -1, so n is 0.
    long n = send(cbx, CB_FINDSTRING, -1, call("ALLTRIM"_f, text)).nl() + 1;
    if (numericVariable(cbx))
      store(cbx, Item(std::int64_t(n)));
    else
      store(cbx, text);
    cbx.send("Select"_m, std::int64_t(n));
    // Puts back what was typed: Select has just shown the full item text, or cleared the edit
    // window when n is 0.
    call("SETWINDOWTEXT"_f, cbx[W::hWnd], text);
    // Validation runs only while the focus stays among controls of the same parent, so leaving for
    // another window is not held up. The focus message is posted, not sent, so that it is handled
    // after the focus change now under way.
    if (cbx[W::bValid].isBlock() &&
        sameHandle(call("GETPARENT"_f, hWndGetFocus), call("GETPARENT"_f, cbx[W::hWnd])) &&
        !cbx[W::bValid].eval(cbx[K::oGet], cbx).log())
      call("POSTMESSAGE"_f, cbx[W::hWnd], WM_SETFOCUS);
    return Item();
  });
}

// The embedded get takes the combo box's edit window; a combo box without
// one (a drop-down list) keeps no get.
void attachGet(const Item& self) {
  // Needs a created window, so New calls it after Create and Initiate after the inherited
  // Initiate. Until then the get has no edit window to work on.
  const Item& get = self[K::oGet];
  if (!get.isObject()) return;
  Item edit = call("GETWINDOW"_f, self[W::hWnd], GW_CHILD);
  if (!hasHandle(edit) || !upperCase(call("GETCLASSNAME"_f, edit).str()).starts_with("EDIT")) {
    // The get leaves aControls as well as oGet, so no entry for a get without a window stays
    // behind.
    eraseSame(self[W::aControls], get);
    self[K::oGet] = Item();
    return;
  }
  get[W::hWnd] = edit;
  get.send("Link"_m);
  // Both blocks hold the combo box, so keys and focus loss in the edit window act on the box's
  // items and variable.
  get[W::bLostFocus] = getLostFocusBlock(self);
  get[W::bKeyChar] = getKeyBlock(self);
}

// The embedded get of a drop-down combo box, kept in the box's aControls.
// A NIL variable takes the first item first, as Default would give it: the
// get would otherwise fill it with spaces that select nothing.
void makeGet(const Item& self, const Item& nHelpId, const Item& cPicture, const Item& bChange) {
  if (variable(self).isNil()) {
    const Item& items = self[K::aItems];
    store(self, items.isArray() && items.len() > 0 ? itemText(items[1]) : Item(""));
  }
  // The get shares the box's bSetGet, so both edit one variable. It has no id because attachGet
  // supplies the window handle later. Colours, font and message are read here, which is why New
  // sets them before calling this.
  self[K::oGet] = TGet::ReDefine({.nId = Item(),
                                  .bSetGet = self[C::bSetGet],
                                  .oWnd = self,
                                  .nHelpId = nHelpId,
                                  .cPicture = cPicture,
                                  .nClrFore = self[W::nClrText],
                                  .nClrBack = self[W::nClrPane],
                                  .oFont = self[W::oFont],
                                  .cMsg = self[W::cMsg],
                                  .bChange = bChange,
                                  .lReadOnly = false});
}

Item TComboBox_New(Frame& f);
Item TComboBox_ReDefine(Frame& f);
Item TComboBox_Default(Frame& f);
Item TComboBox_Set(Frame& f);
Item TComboBox_Change(Frame& f);
Item TComboBox_KeyChar(Frame& f);
Item TComboBox_Add(Frame& f);
Item TComboBox_SetBitmaps(Frame& f);

}  // namespace

namespace cz {

// Most methods keep three things in step: the list in the control, aItems, and the variable behind
// bSetGet. nAt remembers the number of the last item selected, which Change compares with the
// control's selection to see whether anything moved.
CZ_CLASS(TComboBox, TControl) {
  c.classData("aProperties",
              Item::array({"aItems", "cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign",
                           "nTop", "nLeft", "nWidth", "nHeight", "oFont", "Cargo"}));

  c.method("New", TComboBox_New);
  c.method("ReDefine", TComboBox_ReDefine);
  c.method("Add", TComboBox_Add);
  c.method("cToChar", [](const Item& self) {
    return sendSuper(TComboBoxClass(), self, "cToChar"_m, "COMBOBOX");
  });
  c.method("Change", TComboBox_Change);
  c.method("Close", [](const Item& self) { send(self, CB_SHOWDROPDOWN, 0); });
  // Reached from HandleEvent when UM_CLOSEUP arrives.
  c.method("CloseUp", [](const Item& self) { evalIfSet(self[K::bCloseUp], self); });
  // The bit 2 is set in both drop-down styles, 2 and 3, and not in the simple style 1, which gets
  // NIL. The brush is made at the first call, then kept in oBrush and reused; its handle is the
  // answer the system paints the background with.
  c.method("CtlColor", [](const Item& self, const Item&, const Item& hDC) {
    if (!(self[W::nStyle].nl() & 2)) return Item();
    call("SETTEXTCOLOR"_f, hDC, self[W::nClrText]);
    call("SETBKCOLOR"_f, hDC, self[W::nClrPane]);
    if (!self[W::oBrush].isObject())
      self[W::oBrush] = TBrush::New({.nRGBColor = self[W::nClrPane]});
    return self[W::oBrush][TBrushData::hBrush];
  });
  c.method("Default", TComboBox_Default);
  // Lets the combo box act as the parent of its embedded get: the array is made when the first
  // control registers.
  c.method("DefControl", [](const Item& self, const Item& oCtrl) {
    if (!self[W::aControls].isArray()) self[W::aControls] = Item::array();
    self[W::aControls].push(oCtrl);
  });
  // A missing nAt counts as 0 and, like other numbers outside the list, does nothing. Del(3)
  // removes aItems[3] and the control's item 2.
  c.method("Del", [](const Item& self, const Item& nAt) {
    long at = orDefault(nAt, 0).nl();
    if (at < 1 || at > itemCount(self)) return;
    self[K::aItems].erase(std::size_t(at));
    send(self, CB_DELETESTRING, at - 1);
  });
  // The bitmaps and the embedded get belong to the box, so they are released before the inherited
  // Destroy.
  c.method("Destroy", [](const Item& self) {
    deleteBitmaps(self);
    if (self[K::oGet].isObject()) self[K::oGet].send("Destroy"_m);
    return sendSuper(TComboBoxClass(), self, "Destroy"_m);
  });
  // While oPopup holds a menu the request is left to the inherited method; otherwise the item is
  // drawn from aItems and aBitmaps, with bDrawItem passed along.
  c.method("DrawItem", [](const Item& self, const Item& nIdCtl, const Item& pDrawItem) {
    if (self[W::oPopup].isObject())
      return sendSuper(TComboBoxClass(), self, "DrawItem"_m, nIdCtl, pDrawItem);
    return call("LBXDRAWITEM"_f, pDrawItem, self[K::aBitmaps], self[K::aItems], self[K::nBmpWidth],
                self[K::bDrawItem]);
  });
  c.method("FillMeasure", [](const Item& self, const Item& pMeasureItem) {
    return call("LBXMEASURE"_f, pMeasureItem, self[K::nBmpHeight]);
  });
  // The control starts searching after the index it is given: without nFrom that is -1, the whole
  // list, while nFrom = 3 gives index 2, so item 4 is looked at first and the search wraps round.
  // The answer is an item number, 0 for none.
  c.method("FindString", [](const Item& self, const Item& cText, const Item& nFrom) {
    long from = orDefault(nFrom, 0).nl();
    return Item(send(self, CB_FINDSTRING, from - 1, itemText(cText)).nl() + 1);
  });
  c.method("Find", [](const Item& self, const Item& cText, const Item& nFrom) {
    return Item(self.send("FindString"_m, cText, nFrom).nl() != 0);
  });
  // The message belongs to the themed common controls, so without a theme the answer is 0 and
  // nothing is sent.
  c.method("GetMinVisible", [](const Item& self) {
    return call("ISAPPTHEMED"_f).log() ? send(self, kCbGetMinVisible) : Item(0);
  });
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             if (nMsg.nl() == UM_CLOSEUP) return self.send("CloseUp"_m);
             return sendSuper(TComboBoxClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
  // Completes in a dialog what New does at once for a parent that has a window. Default needs the
  // control to fill it, and attachGet needs its edit window; Refresh then shows the variable again
  // with the get in place.
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TComboBoxClass(), self, "Initiate"_m, hDlg);
    self.send("Default"_m);
    attachGet(self);
    self.send("Refresh"_m);
  });
  // nAt may be one past the end: with three items 1 to 4 are accepted and 5 is ignored.
  // CB_INSERTSTRING does not sort, so the position is the same in both lists even in a sorted box.
  c.method("Insert", [](const Item& self, const Item& cItem, const Item& nAt) {
    long at = orDefault(nAt, 0).nl();
    if (at < 1 || at > itemCount(self) + 1) return;
    insertAt(self[K::aItems], std::size_t(at), itemText(cItem));
    send(self, CB_INSERTSTRING, at - 1, itemText(cItem));
  });
  c.method("KeyChar", TComboBox_KeyChar);
  // Escape with the list open closes the list and goes no further; with the list closed it takes
  // the inherited path like the other keys.
  c.method("KeyDown", [](const Item& self, const Item& nKey, const Item& nFlags) {
    if (nKey.nl() == VK_ESCAPE && self.send("IsOpen"_m).log()) {
      self.send("Close"_m);
      return Item(1);
    }
    return sendSuper(TComboBoxClass(), self, "KeyDown"_m, nKey, nFlags);
  });
  // The selection is read before the inherited method runs, so whatever that sets off cannot alter
  // what is stored. With nothing selected a numeric variable takes 0 and another takes the window
  // text.
  c.method("LostFocus", [](const Item& self, const Item& hWndGetFocus) {
    long selected = selection(self);
    sendSuper(TComboBoxClass(), self, "LostFocus"_m, hWndGetFocus);
    if (selected >= 0) {
      self[K::nAt] = std::int64_t(selected + 1);
      storeItem(self, selected + 1);
    } else if (numericVariable(self)) {
      store(self, Item(0));
    } else {
      store(self, call("GETWINDOWTEXT"_f, self[W::hWnd]));
    }
  });
  // The block gets the embedded get, NIL when there is none, and then the box. Without a block the
  // box is valid.
  c.method("lValid", [](const Item& self) {
    const Item& bValid = self[W::bValid];
    return bValid.isBlock() ? bValid.eval(self[K::oGet], self) : Item(true);
  });
  // The system has no message to change an item's text, so the item is deleted and inserted again
  // at the same index, which CB_INSERTSTRING keeps even in a sorted box.
  c.method("Modify", [](const Item& self, const Item& cItem, const Item& nAt) {
    long at = orDefault(nAt, 0).nl();
    if (at < 1 || at > itemCount(self)) return;
    self[K::aItems][at] = itemText(cItem);
    send(self, CB_DELETESTRING, at - 1);
    send(self, CB_INSERTSTRING, at - 1, itemText(cItem));
  });
  // The inherited answer counts in design mode alone; otherwise the method answers NIL.
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item answer = sendSuper(TComboBoxClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
             return designing(self) ? answer : Item();
           });
  c.method("Open", [](const Item& self) { send(self, CB_SHOWDROPDOWN, 1); });
  // The variable's value goes through Set, which selects the item or shows the unlisted text, and
  // may write the variable again.
  c.method("Refresh", [](const Item& self) {
    self.send("Set"_m, variable(self));
    return sendSuper(TComboBoxClass(), self, "Refresh"_m);
  });
  // The variable is emptied in its own type, so a numeric one stays numeric. Change then finds 0
  // equal to nAt, but goes on because the variable is empty, and so refreshes the get and runs
  // bChange. aItems is left as it was.
  c.method("Reset", [](const Item& self) {
    store(self, numericVariable(self) ? Item(0) : Item(""));
    self[K::nAt] = 0;
    send(self, CB_RESETCONTENT);
    self.send("Change"_m);
  });
  // Select(0) sends -1, which clears the selection. CB_SETCURSEL does not notify the parent, so
  // neither the variable nor bChange follows from here.
  c.method("Select", [](const Item& self, const Item& n) {
    self[K::nAt] = n;
    send(self, CB_SETCURSEL, n.nl() - 1);
  });
  c.method("Set", TComboBox_Set);
  c.method("SetBitmaps", TComboBox_SetBitmaps);
  // Reset comes first because Default adds to the control without emptying it. With a numeric
  // variable and a non-empty list, Default then shows item 1 but leaves 0 stored; the last Change
  // sees the empty variable and stores 1.
  c.method("SetItems", [](const Item& self, const Item& aItems) {
    self.send("Reset"_m);
    self[K::aItems] = aItems;
    self.send("Default"_m);
    self.send("Change"_m);
  });
  c.method("SetMinVisible", [](const Item& self, const Item& n) {
    if (!call("ISAPPTHEMED"_f).log()) return Item(false);
    return Item(send(self, kCbSetMinVisible, n).nl() == 1);
  });
  // The box's height includes its dropped list, so nBottom is lowered to the closed box while the
  // tip is placed, then restored. With nTop 100 and a text height of 16 it is 124 meanwhile.
  c.method("ShowToolTip", [](const Item& self) {
    Item bottom = self[W::nBottom];
    self[W::nBottom] = self[W::nTop] + call("GETTEXTHEIGHT"_f, self[W::hWnd]) + Item(8);
    sendSuper(TComboBoxClass(), self, "ShowToolTip"_m);
    self[W::nBottom] = bottom;
  });
  // Reads the control, not the variable, and brings nAt up to date on the way. With nothing
  // selected the answer is the window text.
  c.method("VarGet", [](const Item& self) {
    long selected = selection(self);
    if (selected < 0) return call("GETWINDOWTEXT"_f, self[W::hWnd]);
    self[K::nAt] = std::int64_t(selected + 1);
    return selected < itemCount(self) ? self[K::aItems][selected + 1] : Item("");
  });
  c.method("State", [](const Item& self) { return send(self, CB_GETDROPPEDSTATE); });
  c.method("IsClosed", [](const Item& self) { return Item(self.send("State"_m).nl() == 0); });
  c.method("IsOpen", [](const Item& self) { return Item(self.send("State"_m).nl() == 1); });
  // Each visit to the control begins a new incremental search.
  c.method("GotFocus", [](const Item& self, const Item& hCtlLost) {
    self[K::cSearchKey] = "";
    return sendSuper(TComboBoxClass(), self, "GotFocus"_m, hCtlLost);
  });
  c.method("End", [](const Item& self) {
    self.send("Hide"_m);
    return sendSuper(TComboBoxClass(), self, "End"_m);
  });
}

// Passed by position: the order must match f[1] to f[23] in TComboBox_New, where nStyle for
// instance is f[21].
Item TComboBox::New(const TComboBoxNew& a) {
  return TComboBoxClass().instance().send(
      "New"_m, a.nRow, a.nCol, a.bSetGet, a.aItems, a.nWidth, a.nHeight, a.oWnd, a.nHelpId,
      a.bChange, a.bValid, a.nClrFore, a.nClrBack, a.lPixel, a.oFont, a.cMsg, a.lUpdate, a.bWhen,
      a.lDesign, a.aBitmaps, a.bDrawItem, a.nStyle, a.cPicture, a.bEditChange);
}

// The order must match f[1] to f[17] in TComboBox_ReDefine. Here bValid comes before bChange, the
// other way round from New.
Item TComboBox::ReDefine(const TComboBoxReDefine& a) {
  return TComboBoxClass().instance().send("ReDefine"_m, a.nId, a.bSetGet, a.aItems, a.oWnd,
                                          a.nHelpId, a.bValid, a.bChange, a.nClrFore, a.nClrBack,
                                          a.cMsg, a.lUpdate, a.bWhen, a.aBitmaps, a.bDrawItem,
                                          a.nStyle, a.cPicture, a.bEditChange);
}

}  // namespace cz

namespace {

// Stands in when no bSetGet is given: reads answer NIL and writes are ignored, so such a box is
// treated as not numeric.
Item defaultSetGet() {
  return block([]() { return Item(); });
}

// New(nRow, nCol, bSetGet, aItems, nWidth, nHeight, oWnd, nHelpId, bChange,
//     bValid, nClrFore, nClrBack, lPixel, oFont, cMsg, lUpdate, bWhen,
//     lDesign, aBitmaps, bDrawItem, nStyle, cPicture, bEditChange)
Item TComboBox_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item nWidth = orDefault(f[5], 40), nHeight = orDefault(f[6], 60);
  Item oWnd = isSet(f[7]) ? f[7] : call("GETWNDDEFAULT"_f);
  bool lPixel = f[13].log(), lDesign = f[18].log();
  long nStyle = orDefault(f[21], 3).nl();

  // Rows count 14 pixels and columns 8 unless lPixel is set, while width and height are pixels
  // either way. Row 2, column 10 gives top 28 and left 80; with the default height of 60 the
  // bottom is 87, the last row inside.
  self[W::nTop] = lPixel ? nRow : nRow * Item(14);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(8);
  self[W::nBottom] = self[W::nTop] + nHeight - Item(1);
  self[W::nRight] = self[W::nLeft] + nWidth - Item(1);
  self[W::cCaption] = "";
  self[K::cSearchKey] = "";
  self[K::nAt] = 0;
  self[K::aBitmaps] = Item::array();
  self[K::lOwnerDraw] = false;
  // Must follow the resets above, since SetBitmaps frees what aBitmaps holds and sets lOwnerDraw,
  // and must precede the style below, which reads lOwnerDraw.
  if (isSet(f[19])) self.send("SetBitmaps"_m, f[19]);

  std::uint32_t style = std::uint32_t(nStyle) | (nStyle != kDropDown ? CBS_SIMPLE : 0) |
                        WS_TABSTOP | 0x1000 | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  if (self[K::lOwnerDraw].log()) style |= CBS_OWNERDRAWFIXED;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[C::bSetGet] = isSet(f[3]) ? f[3] : defaultSetGet();
  self[K::aItems] = isSet(f[4]) ? f[4] : Item::array();
  self[W::oWnd] = oWnd;
  self[W::nHelpId] = f[8];
  self[C::bChange] = f[9];
  self[W::bValid] = f[10];
  self[W::oFont] = isSet(f[14]) ? f[14] : (oWnd.isObject() ? oWnd[W::oFont] : Item());
  self[W::cMsg] = f[15];
  self[C::lUpdate] = orDefault(f[16], false);
  self[W::bWhen] = f[17];
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[K::bDrawItem] = f[20];
  setColours(self, f[11], f[12]);
  if (nStyle == kDropDown) makeGet(self, f[8], f[22], f[23]);

  // With a parent window the control is created, filled and attached now. Otherwise it is only
  // registered, and Initiate does that work later.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "COMBOBOX");
    self.send("Default"_m);
    if (isSet(self[W::oFont])) self.send("SetFont"_m, self[W::oFont]);
    oWnd.send("AddControl"_m, self);
    attachGet(self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// ReDefine(nId, bSetGet, aItems, oWnd, nHelpId, bValid, bChange, nClrFore,
//          nClrBack, cMsg, lUpdate, bWhen, aBitmaps, bDrawItem, nStyle,
//          cPicture, bEditChange)
Item TComboBox_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  long nStyle = orDefault(f[15], 3).nl();
  self[W::nId] = f[1];
  // No window yet: Initiate fills the control once the dialog has one.
  self[W::hWnd] = 0;
  self[C::bSetGet] = isSet(f[2]) ? f[2] : defaultSetGet();
  self[K::aItems] = isSet(f[3]) ? f[3] : Item::array();
  self[W::oWnd] = oWnd;
  self[W::nHelpId] = f[5];
  self[W::bValid] = f[6];
  self[C::bChange] = f[7];
  self[W::cMsg] = f[10];
  self[C::lUpdate] = orDefault(f[11], false);
  self[W::bWhen] = f[12];
  self[K::bDrawItem] = f[14];
  // A 3 kept here marks the style as unknown; Default replaces it with the real window style.
  self[W::nStyle] = std::int64_t(nStyle);
  self[K::nAt] = 0;
  self[K::cSearchKey] = "";
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[K::aBitmaps] = Item::array();
  self[K::lOwnerDraw] = false;
  if (isSet(f[13])) self.send("SetBitmaps"_m, f[13]);
  setColours(self, f[8], f[9]);
  // 3, the default, stands for whatever the dialog's item turns out to be.
  if (nStyle & 2) makeGet(self, f[5], f[16], f[17]);
  oWnd.send("DefControl"_m, self);
  return self;
}

// Default(): fills the control from aItems, kept in the control's order,
// and selects the variable's item, else the first.
Item TComboBox_Default(Frame& f) {
  const Item& self = f.self();
  Item value = variable(self);
  // True for a box from ReDefine with the default style. New stores the full style with its window
  // bits, so its value is never just 3.
  if (hasHandle(self[W::hWnd]) && self[W::nStyle].nl() == 3)
    self[W::nStyle] = call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE);
  Item given = self[K::aItems].isArray() ? self[K::aItems] : Item::array();
  Item items = Item::array();
  for (std::size_t i = 1, n = given.len(); i <= n; ++i) {
    Item text = itemText(given[i]);
    // The control answers the 0-based place it chose, and the text goes to the same place in
    // items. In a sorted box "Pear" gets 0, then "Apple" gets 0 too and pushes "Pear" to 2. The
    // minimum keeps the insertion within the list.
    long at = send(self, CB_ADDSTRING, std::int64_t(i), text).nl();
    if (at < 0) continue;  // the control refused it
    insertAt(items, std::size_t(std::min<long>(at, long(items.len()))) + 1, text);
  }
  self[K::aItems] = items;
  // A NIL variable takes the first item's text, or "" for an empty list.
  if (value.isNil()) {
    value = items.len() > 0 ? items[1] : Item("");
    store(self, value);
  }
  long n = value.isNumeric() ? value.nl() : findItem(items, value);
  self[K::nAt] = std::int64_t(n == 0 ? 1 : n);
  self.send("Set"_m, value);
  return Item();
}

// Set(xValue): a number is the item's number (0 shows the first but stays
// 0); a listed text selects its item; an unlisted one becomes the window
// text (and 0 in a numeric variable).
Item TComboBox_Set(Frame& f) {
  const Item& self = f.self();
  const Item& xValue = f[1];
  // Asked before anything is stored. With items "A" and "B" and a numeric variable, Set("B")
  // selects item 2 and stores 2, while Set(0) selects item 1 and stores 0.
  bool numeric = numericVariable(self);
  long n = xValue.isNumeric() ? xValue.nl() : findItem(self[K::aItems], xValue);
  if (xValue.isNumeric() || n > 0) {
    self.send("Select"_m, std::int64_t(xValue.isNumeric() && n == 0 ? 1 : n));
    store(self, numeric && !xValue.isNumeric() ? Item(std::int64_t(n)) : xValue);
    return Item();
  }
  Item text = call("CVALTOCHAR"_f, xValue);
  store(self, numeric ? Item(0) : text);
  call("SETWINDOWTEXT"_f, self[W::hWnd], text);
  return Item();
}

// Change(): the selection changed; the variable and an embedded get follow.
Item TComboBox_Change(Frame& f) {
  const Item& self = f.self();
  // Read before the get is refreshed, so bChange receives the text the window had on entry.
  Item before = call("GETWINDOWTEXT"_f, self[W::hWnd]);
  long n = selection(self) + 1;
  // An unchanged selection ends here unless the variable is empty; Reset and SetItems count on
  // that exception.
  if (n == self[K::nAt].nl() && !empty(variable(self))) return Item();
  self[K::nAt] = std::int64_t(n);
  if (n >= 1 && n <= itemCount(self)) storeItem(self, n);
  const Item& get = self[K::oGet];
  // The variable is already stored, but the get has a value of its own to bring up to date before
  // it is redrawn.
  if (get.isObject() && hasHandle(get[W::hWnd])) {
    get.send("VarPut"_m, variable(self));
    get.send("Refresh"_m);
  }
  evalIfSet(self[C::bChange], self, before);
  return Item();
}

// KeyChar(nKey, nFlags): the incremental search, when it is on.
Item TComboBox_KeyChar(Frame& f) {
  const Item& self = f.self();
  const Item& nKey = f[1];
  // Also guards the lookup below, which takes at least item 1 of aItems.
  if (itemCount(self) == 0) return 0;
  long key = nKey.nl();
  const Item& get = self[K::oGet];
  bool withGet = get.isObject();
  bool incSearch = self[K::lIncSearch].log();
  // Kept because Set changes nAt, and the test for bChange below needs the old number.
  long before = self[K::nAt].nl();
  long found = 0;
  if (incSearch) {
    std::string search = self[K::cSearchKey].isString() ? self[K::cSearchKey].str() : "";
    bool chosen = false;
    // Without a get, a space clears the search and picks item 1; with one it is an ordinary
    // character. The flag chosen stops the lookup below from replacing that pick.
    if (key == ' ' && !withGet) {
      search.clear();
      found = 1;
      chosen = true;
    } else if (key == ' ') {
      search += ' ';
    } else if (key == VK_BACK) {
      if (!search.empty()) search.pop_back();
    } else if (key == 190) {
      search += '.';
      key = 0;
    } else if (key == VK_TAB && withGet) {
      const Item& parent = self[W::oWnd];
      if (parent.isObject())
        parent.send(shiftDown() ? "GoPrevCtrl"_m : "GoNextCtrl"_m, self[W::hWnd]);
      return 0;
    } else if (key != VK_RETURN) {
      search += char(key);
    }
    self[K::cSearchKey] = search;
    // With "London", "Lisbon" and "Madrid", typing "L" finds 1 and "Li" finds 2. "Lx" finds 0: a
    // box with a get then shows the typed text, one without keeps its present item, or the first
    // if it had none.
    if (!chosen) found = itemBeginningWith(self, search);
    Item choice;
    if (withGet)
      choice = found ? self[K::aItems][found] : Item(search);
    else
      choice = self[K::aItems][found ? found : std::max(before, 1L)];
    if (numericVariable(self))
      self.send("Set"_m, std::int64_t(findItem(self[K::aItems], choice)));
    else
      self.send("Set"_m, choice);
    // Puts the caret behind the typed characters: after "Li" it stands at position 3.
    if (withGet && hasHandle(get[W::hWnd])) get.send("SetPos"_m, std::int64_t(search.size() + 1));
  }
  // With a get bChange runs for each key that reaches this line; without one, only when the search
  // landed on another item.
  if (withGet || (found && found != before))
    evalIfSet(self[C::bChange], self, self.send("VarGet"_m));
  // Enter moves on whether or not the search is enabled.
  if (key == VK_RETURN) {
    const Item& parent = self[W::oWnd];
    return parent.isObject() ? parent.send("GoNextCtrl"_m, self[W::hWnd]) : Item();
  }
  return incSearch ? Item(0) : Item();
}

// Add(cItem, [nAt = 0]): appended (a sorted box puts it in its place, and
// aItems follows), or inserted before item nAt.
Item TComboBox_Add(Frame& f) {
  const Item& self = f.self();
  Item text = itemText(f[1]);
  long at = orDefault(f[2], 0).nl();
  if (!self[K::aItems].isArray()) self[K::aItems] = Item::array();
  const Item& items = self[K::aItems];
  // A number outside the list appends, unlike Insert, which ignores it. In a sorted box with
  // "Apple" and "Pear", "Fig" is placed at index 1 and so becomes aItems[2]. If the control
  // refuses the text, aItems stays unchanged.
  if (at < 1 || at > itemCount(self)) {
    long placed = send(self, CB_ADDSTRING, 0, text).nl();
    if (placed >= 0)
      insertAt(items, std::size_t(std::min<long>(placed, itemCount(self))) + 1, text);
  } else {
    insertAt(items, std::size_t(at), text);
    send(self, CB_INSERTSTRING, at - 1, text);
  }
  return Item();
}

// SetBitmaps(aNames): owner-drawn items with these bitmaps, each a BMP file
// when one exists, else a resource.
Item TComboBox_SetBitmaps(Frame& f) {
  const Item& self = f.self();
  const Item& given = f[1];
  // Set even when no array is given; New turns it into CBS_OWNERDRAWFIXED, while ReDefine leaves
  // the style to the dialog.
  self[K::lOwnerDraw] = true;
  if (!given.isArray()) return Item();
  deleteBitmaps(self);
  self[K::aBitmaps] = Item::array();
  const Item& bitmaps = self[K::aBitmaps];
  // Names are loaded and other values taken as they are. The box owns both from here on:
  // deleteBitmaps frees the handles passed in as well as those loaded.
  for (std::size_t i = 1, n = given.len(); i <= n; ++i)
    bitmaps.push(given[i].isString() ? bitmapFromFileOrResource(given[i], call("GETRESOURCES"_f))
                                     : given[i]);
  // The first bitmap sets the size used for measuring and drawing all the items.
  if (bitmaps.len() > 0) {
    self[K::nBmpHeight] = call("NBMPHEIGHT"_f, bitmaps[1]);
    self[K::nBmpWidth] = call("NBMPWIDTH"_f, bitmaps[1]);
  }
  return Item();
}

}  // namespace
