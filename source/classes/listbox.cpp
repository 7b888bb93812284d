// TListBox: the system "LISTBOX" with its texts kept in aItems, bound to a
// variable that holds the selected item's number (a numeric variable) or its
// text; single or multiple selection, sorting, a directory mask, moving the
// selected item, and owner-drawn items with a bitmap left of the text.  The
// class speaks 1-based item numbers, the control 0-based ones.
#include "corvane/listbox.h"

#include <algorithm>

#include "control_shared.h"
#include "item_list_shared.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using L = TListBoxData;
using control::designing;
using itemlist::findItem;
using itemlist::insertAt;
using itemlist::itemText;
using itemlist::setColours;

namespace {

// The messages go out through the object's own SendMsg, so they need a control with a window.
// Positions passed here are the control's 0-based ones, and callers convert.
Item send(const Item& self, UINT msg, const Item& wParam = 0, const Item& lParam = 0) {
  return self.send("SendMsg"_m, std::int64_t(msg), wParam, lParam);
}

// The selected item, 0-based; -1 when none.
long selection(const Item& self) { return send(self, LB_GETCURSEL).nl(); }

// Reads the variable by evaluating bSetGet without an argument. The kind follows what the variable
// holds at that moment, so it has to be asked before a new value is written.
bool numericVariable(const Item& self) {
  const Item& bSetGet = self[C::bSetGet];
  return bSetGet.isBlock() && bSetGet.eval().isNumeric();
}

// The item given, or the selected one + 1 (-1 + 1 = 0: none).
long itemOrSelected(const Item& self, const Item& nAt) {
  // A number that was given comes back unchecked, even 0 or one past the end. Callers test the
  // range before they touch aItems or the control.
  return isSet(nAt) ? nAt.nl() : selection(self) + 1;
}

// Stores the selection through bSetGet: the number or the text.
void storeSelection(const Item& self, long selected) {
  const Item& bSetGet = self[C::bSetGet];
  if (!bSetGet.isBlock()) return;
  // With the third item selected (2), a numeric variable gets 3 and a text variable that item's
  // text. With -1 they get 0 and "".
  if (numericVariable(self))
    bSetGet.eval(Item(std::int64_t(selected + 1)));
  else
    bSetGet.eval(selected >= 0 ? call("LBXGETITEM"_f, self[W::hWnd], selected + 1) : Item(""));
}

// Frees the bitmap handles but leaves the array as it is. SetBitmaps therefore puts a new array in
// the slot straight afterwards, so that freed handles are not used again.
void deleteBitmaps(const Item& self) {
  const Item& bitmaps = self[L::aBitmaps];
  if (!bitmaps.isArray()) return;
  for (std::size_t i = 1, n = bitmaps.len(); i <= n; ++i)
    if (hasHandle(bitmaps[i])) call("DELETEOBJECT"_f, bitmaps[i]);
}

// Asks the window's style through IsMultipleSel, so the answer is known once the control has been
// created.
bool multiple(const Item& self) { return self.send("IsMultipleSel"_m).nl() != 0; }

// Swaps items n and m (1-based) in aItems and in aBitmaps when set.
void swapElements(const Item& self, std::size_t n, std::size_t m) {
  for (int slot : {L::aItems, L::aBitmaps}) {
    const Item& a = self[slot];
    // The two arrays are checked separately: with 5 items and 2 bitmaps, swapping 3 and 2 moves
    // the texts and leaves the bitmaps alone.
    if (!a.isArray() || n > a.len() || m > a.len()) continue;
    Item kept = a[n];
    a[n] = a[m];
    a[m] = kept;
  }
}

// Declared ahead because the class body below registers them, while their definitions come after
// it.
Item TListBox_New(Frame& f);
Item TListBox_ReDefine(Frame& f);
Item TListBox_Default(Frame& f);
Item TListBox_SetBitmaps(Frame& f);
Item TListBox_cGenPrg(Frame& f);

}  // namespace

namespace cz {

// The texts exist twice, in aItems and in the control, and DrawItem, GetSelText and the swaps rely
// on both having the same order. A method that changes one must change the other at the same
// position. The constructors store the settings; Default fills the control once it has a window,
// called by New when the parent window exists and by Initiate otherwise.
CZ_CLASS(TListBox, TControl) {
  c.classData("aProperties",
              Item::array({"aItems", "cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign",
                           "nTop", "nLeft", "nWidth", "nHeight", "oFont", "Cargo"}));

  c.method("New", TListBox_New);
  c.method("ReDefine", TListBox_ReDefine);
  c.method("cToChar", [](const Item& self) {
    return sendSuper(TListBoxClass(), self, "cToChar"_m, "LISTBOX");
  });
  c.method("cGenPrg", TListBox_cGenPrg);
  c.method("GetSel", [](const Item& self) { return self.send("GetPos"_m); });
  c.method("GetSelText", [](const Item& self) {
    // The text comes from aItems, not from the control. No selection gives position 0, which fails
    // the range test and yields "".
    long pos = self.send("GetPos"_m).nl();
    const Item& items = self[L::aItems];
    return items.isArray() && pos >= 1 && std::size_t(pos) <= items.len() ? items[pos] : Item("");
  });
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             // With WM_GETDLGCODE a dialog asks which keys the control wants, and wParam holds the
             // key pressed. Return is handled here as a key press, since the dialog would
             // otherwise use it for its default button. The parent window is told through
             // nLastKey, and KeyDown's answer becomes the reply.
             if (nMsg.nl() == WM_GETDLGCODE && nWParam.nl() == VK_RETURN) {
               if (self[W::oWnd].isObject()) self[W::oWnd][W::nLastKey] = VK_RETURN;
               return sendSuper(TListBoxClass(), self, "KeyDown"_m, VK_RETURN, nLParam);
             }
             return sendSuper(TListBoxClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    // The inherited part comes first, because Default fills the list by messages and these need
    // the control's window.
    sendSuper(TListBoxClass(), self, "Initiate"_m, hDlg);
    self.send("Default"_m);
  });
  c.method("LButtonUp",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item answer = sendSuper(TListBoxClass(), self, "LButtonUp"_m, nRow, nCol, nKeyFlags);
             // In design mode the click may end a move or resize, so pending messages are
             // processed and the box redrawn. The 0 replaces the inherited answer.
             if (!designing(self)) return answer;
             call("SYSREFRESH"_f);
             self.send("Refresh"_m);
             return Item(0);
           });
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item answer = sendSuper(TListBoxClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
             // The inherited handler runs in both cases, but its answer is passed on in design
             // mode only; otherwise the result is NIL.
             return designing(self) ? answer : Item();
           });
  c.method("GoTop", [](const Item& self) { self.send("Select"_m, 1); });
  c.method("GoBottom", [](const Item& self) {
    const Item& items = self[L::aItems];
    // An empty list selects 0, which a single-selection box receives as -1, the value that clears
    // the selection.
    self.send("Select"_m, std::int64_t(items.isArray() ? items.len() : 0));
  });
  c.method("Select", [](const Item& self, const Item& n) {
    // LB_SETCURSEL works for single-selection boxes only. In a multiple one the item is added to
    // those already selected.
    if (multiple(self))
      self.send("SetSel"_m, n);
    else
      send(self, LB_SETCURSEL, n.nl() - 1);
    // Windows sends no selection notice for a change made by message, so the variable and bChange
    // are served here.
    self.send("Change"_m);
  });
  c.method("Set", [](const Item& self, const Item& cItem) {
    // The search ignores case and outer blanks. When nothing matches, the selection stays and the
    // answer is 0.
    long n = findItem(self[L::aItems], cItem);
    if (n) self.send("Select"_m, std::int64_t(n));
    return Item(std::int64_t(n));
  });
  c.method("SetItems", [](const Item& self, const Item& aItems) {
    // Reset must come first, because it replaces aItems and blanks the variable. The closing
    // Change then stores the first item; with an empty list it does nothing and the variable stays
    // blank.
    self.send("Reset"_m);
    self[L::aItems] = aItems;
    self.send("Default"_m);
    send(self, LB_SETCURSEL, 0);
    self.send("Change"_m);
  });
  c.method("SetSel", [](const Item& self, const Item& n, const Item& lOn) {
    // An omitted lOn means select. Item 0 becomes index -1, which LB_SETSEL applies to the whole
    // list.
    send(self, LB_SETSEL, orDefault(lOn, true).log() ? 1 : 0, n.nl() - 1);
  });
  c.method("Add", [](const Item& self, const Item& cItem, const Item& nAt) {
    const Item& items = self[L::aItems];
    // nAt counts the items that stay in front of the new one: in a list of three, 1 makes it the
    // second item and 3 or more appends it.
    long length = long(items.len());
    // A position outside the list appends, so that aItems and the control stay in step.
    long at = std::clamp<long>(orDefault(nAt, std::int64_t(length)).nl(), 0, length);
    // LB_ADDSTRING answers the index it chose. Adding "b" to a sorted "a", "c" gives 1, so the
    // text becomes element 2 of aItems.
    if (at == length) {
      // A sorted box puts it in its place: aItems follows the control.
      at = send(self, LB_ADDSTRING, 0, cItem).nl();
      insertAt(items, std::size_t(std::clamp<long>(at, 0, length)) + 1, cItem);
    } else {
      insertAt(items, std::size_t(at) + 1, cItem);
      // LB_INSERTSTRING keeps to the index given and does not sort, even in a sorted box.
      send(self, LB_INSERTSTRING, at, cItem);
    }
    send(self, LB_SETCURSEL, at);
  });
  c.method("Modify", [](const Item& self, const Item& cItem, const Item& nAt) {
    long at = itemOrSelected(self, nAt);
    const Item& items = self[L::aItems];
    // Also covers a call without nAt while nothing is selected, where the position is 0.
    if (at <= 0 || std::size_t(at) > items.len()) return;
    items[at] = cItem;
    // A list box has no message that replaces a text, so the item is deleted and inserted again at
    // the same index. Deleting it drops its selection, which is set again.
    send(self, LB_DELETESTRING, at - 1);
    send(self, LB_INSERTSTRING, at - 1, cItem);
    send(self, LB_SETCURSEL, at - 1);
  });
  c.method("Insert", [](const Item& self, const Item& cItem, const Item& nAt) {
    long at = itemOrSelected(self, nAt);
    const Item& items = self[L::aItems];
    // One past the end is allowed here: with three items, position 4 appends at control index 3.
    if (at <= 0 || std::size_t(at) > items.len() + 1) return;
    insertAt(items, std::size_t(at), cItem);
    send(self, LB_INSERTSTRING, at - 1, cItem);
  });
  c.method("Del", [](const Item& self, const Item& nAt) {
    long at = itemOrSelected(self, nAt);
    const Item& items = self[L::aItems];
    if (at <= 0 || std::size_t(at) > items.len()) return;
    items.erase(std::size_t(at));
    send(self, LB_DELETESTRING, at - 1);
    // Selects the item that moved into the gap, or the new last one. Deleting 3 of 3 gives min(3,
    // 2) - 1 = 1, the second item; deleting the sole item gives -1, no selection.
    send(self, LB_SETCURSEL, std::min<long>(at, long(items.len())) - 1);
  });
  c.method("GetItem",
           [](const Item& self, const Item& n) { return call("LBXGETITEM"_f, self[W::hWnd], n); });
  c.method("Len", [](const Item& self) { return send(self, LB_GETCOUNT); });
  c.method("LostFocus", [](const Item& self, const Item& hWndGetFocus) {
    // Read before the inherited handler runs and stored after it. With no selection the variable
    // keeps its value.
    long selected = selection(self);
    sendSuper(TListBoxClass(), self, "LostFocus"_m, hWndGetFocus);
    if (selected >= 0) storeSelection(self, selected);
  });
  c.method("Reset", [](const Item& self) {
    const Item& bSetGet = self[C::bSetGet];
    // The blank has the variable's own kind, 0 or "", so that later calls of numericVariable still
    // recognise it.
    if (bSetGet.isBlock()) bSetGet.eval(numericVariable(self) ? Item(0) : Item(""));
    // A new array is put in place instead of emptying the old one, so a list handed in by the
    // caller keeps its items.
    self[L::aItems] = Item::array();
    send(self, LB_RESETCONTENT);
  });
  c.method("Change", [](const Item& self) {
    if (send(self, LB_GETCOUNT).nl() <= 0) return;
    // Stored before bChange runs, so that the block already sees the new value in the variable.
    storeSelection(self, selection(self));
    evalIfSet(self[C::bChange], self);
  });
  c.method("FillMeasure", [](const Item& self, const Item& pMeasureItem) {
    return call("LBXMEASURE"_f, pMeasureItem, self[L::nBmpHeight]);
  });
  // A single-selection box would answer LB_GETSELCOUNT with an error, hence the 0.
  c.method("GetSelCount",
           [](const Item& self) { return multiple(self) ? send(self, LB_GETSELCOUNT) : Item(0); });
  c.method("GetSelItems", [](const Item& self) {
    return multiple(self) ? call("LBXGETSELITEMS"_f, self[W::hWnd]) : Item(0);
  });
  c.method("SetSelItems", [](const Item& self, const Item& aIndexes) {
    if (!multiple(self) || !aIndexes.isArray()) return;
    // Adds to the selection: items already selected stay so, and Change is not called.
    for (std::size_t i = 1, n = aIndexes.len(); i <= n; ++i) self.send("SetSel"_m, aIndexes[i]);
  });
  c.method("DrawItem", [](const Item& self, const Item& nIdCtl, const Item& pDrawItem) {
    if (!self[L::lOwnerDraw].log())
      return sendSuper(TListBoxClass(), self, "DrawItem"_m, nIdCtl, pDrawItem);
    return call("LBXDRAWITEM"_f, pDrawItem, self[L::aBitmaps], self[L::aItems], self[L::nBmpWidth],
                self[L::bDrawItem]);
  });
  c.method("GetPos", [](const Item& self) { return Item(std::int64_t(selection(self) + 1)); });
  // Answers the style bits, not a logical, so callers compare with 0. Either multiple-selection
  // style counts, including one that came from a dialog resource.
  c.method("IsMultipleSel", [](const Item& self) {
    return Item(call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl() &
                (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
  });
  c.method("Default", TListBox_Default);
  c.virtual_("VScroll");
  c.method("SetBitmaps", TListBox_SetBitmaps);
  c.method("Destroy", [](const Item& self) {
    deleteBitmaps(self);
    return sendSuper(TListBoxClass(), self, "Destroy"_m);
  });
  c.method("aSelections", [](const Item& self) {
    // Both kinds of box answer an array of texts, empty when nothing is selected.
    if (!multiple(self)) {
      long selected = selection(self);
      return selected < 0 ? Item::array() : Item::array({self.send("GetItem"_m, selected + 1)});
    }
    Item texts = Item::array();
    Item numbers = self.send("GetSelItems"_m);
    for (std::size_t i = 1, n = numbers.len(); i <= n; ++i)
      texts.push(self.send("GetItem"_m, numbers[i]));
    return texts;
  });
  c.method("SwapUp", [](const Item& self) {
    long n = selection(self) + 1;
    if (n <= 1) return;
    // aItems is swapped first, so the moved text is read back from its new place. For n = 3 it is
    // now element 2; the control deletes index 2, inserts at index 1 and selects it.
    swapElements(self, std::size_t(n), std::size_t(n - 1));
    send(self, LB_DELETESTRING, n - 1);
    send(self, LB_INSERTSTRING, n - 2, self[L::aItems][n - 1]);
    send(self, LB_SETCURSEL, n - 2);
    self.send("Change"_m);
  });
  c.method("SwapDown", [](const Item& self) {
    long n = selection(self) + 1;
    if (n < 1 || n >= send(self, LB_GETCOUNT).nl()) return;
    swapElements(self, std::size_t(n), std::size_t(n + 1));
    // After the deletion the following item moves up one index. For n = 2, index 1 is deleted and
    // the text inserted at index 2, behind that neighbour.
    send(self, LB_DELETESTRING, n - 1);
    send(self, LB_INSERTSTRING, n, self[L::aItems][n + 1]);
    send(self, LB_SETCURSEL, n);
    self.send("Change"_m);
  });
}

// The values go by position: TListBox_New reads them as f[1] to f[22], so the order here and there
// must match.
Item TListBox::New(const TListBoxNew& a) {
  return TListBoxClass().instance().send(
      "New"_m, a.nRow, a.nCol, a.bSetGet, a.aItems, a.nWidth, a.nHeight, a.bChange, a.oWnd,
      a.bValid, a.nClrFore, a.nClrBack, a.lPixel, a.lDesign, a.bLDblClicked, a.oFont, a.cMsg,
      a.lUpdate, a.bWhen, a.aBitmaps, a.bDrawItem, a.lMulti, a.lSort);
}

// Positional as well, with an order of its own, read by TListBox_ReDefine as f[1] to f[16].
Item TListBox::ReDefine(const TListBoxReDefine& a) {
  return TListBoxClass().instance().send(
      "ReDefine"_m, a.nId, a.bSetGet, a.aItems, a.bChange, a.oWnd, a.nHelpId, a.aBitmaps, a.bValid,
      a.cFileSpec, a.nClrFore, a.nClrBack, a.bLDblClicked, a.cMsg, a.lUpdate, a.bWhen, a.bDrawItem);
}

}  // namespace cz

namespace {

// Stands in when no variable is bound: reading gives NIL, which Default treats as "", and written
// values are dropped.
Item defaultSetGet() {
  return block([]() { return Item(); });
}

// New(nRow, nCol, bSetGet, aItems, nWidth, nHeight, bChange, oWnd, bValid,
//     nClrFore, nClrBack, lPixel, lDesign, bLDblClicked, oFont, cMsg, lUpdate,
//     bWhen, aBitmaps, bDrawItem, lMulti, lSort)
Item TListBox_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item nWidth = orDefault(f[5], 40), nHeight = orDefault(f[6], 40);
  Item oWnd = isSet(f[8]) ? f[8] : call("GETWNDDEFAULT"_f);
  bool lPixel = f[12].log(), lDesign = f[13].log();
  Item oFont = isSet(f[15]) ? f[15] : (oWnd.isObject() ? oWnd[W::oFont] : Item());

  // Without lPixel a row is 14 pixels and a column 8, while width and height are pixels in both
  // cases. Row 2 and column 5 give top 28 and left 40; a height of 40 then gives bottom 28 + 40 -
  // 1 = 67.
  self[W::nTop] = lPixel ? nRow : nRow * Item(14);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(8);
  self[W::nBottom] = self[W::nTop] + nHeight - Item(1);
  self[W::nRight] = self[W::nLeft] + nWidth - Item(1);
  self[W::cCaption] = "";
  // Needed before SetBitmaps, which frees the handles in the array it finds here. SetBitmaps in
  // turn must run before the style is built, as it sets lOwnerDraw.
  self[L::aBitmaps] = Item::array();
  if (isSet(f[19]))
    self.send("SetBitmaps"_m, f[19]);
  else
    self[L::lOwnerDraw] = false;

  std::uint32_t style =
      LBS_NOTIFY | WS_TABSTOP | LBS_USETABSTOPS | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  if (self[L::lOwnerDraw].log()) style |= LBS_OWNERDRAWFIXED;
  if (f[21].log()) style |= LBS_MULTIPLESEL;
  if (f[22].log()) style |= LBS_SORT;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[C::bSetGet] = isSet(f[3]) ? f[3] : defaultSetGet();
  self[L::aItems] = isSet(f[4]) ? f[4] : Item::array();
  self[C::bChange] = f[7];
  self[W::oWnd] = oWnd;
  self[W::bValid] = f[9];
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[W::bLDblClick] = f[14];
  self[W::oFont] = oFont;
  self[W::cMsg] = f[16];
  self[C::lUpdate] = orDefault(f[17], false);
  self[W::bWhen] = f[18];
  self[L::bDrawItem] = f[20];
  setColours(self, f[10], f[11]);

  // With an existing parent window the control is created and filled at once, which is why the
  // fields are set beforehand. Otherwise the parent keeps it by DefControl, and Initiate fills it
  // later.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "LISTBOX");
    self.send("Default"_m);
    if (isSet(oFont)) self.send("SetFont"_m, oFont);
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// ReDefine(nId, bSetGet, aItems, bChange, oWnd, nHelpId, aBitmaps, bValid,
//          cFileSpec, nClrFore, nClrBack, bLDblClicked, cMsg, lUpdate, bWhen,
//          bDrawItem)
Item TListBox_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[5]) ? f[5] : call("GETWNDDEFAULT"_f);
  self[W::nId] = f[1];
  // The control comes from a dialog resource and is found by nId, so no position or style is set
  // here, and there is no window until Initiate.
  self[W::hWnd] = 0;
  self[C::bSetGet] = isSet(f[2]) ? f[2] : defaultSetGet();
  self[L::aItems] = isSet(f[3]) ? f[3] : Item::array();
  self[C::bChange] = f[4];
  self[W::oWnd] = oWnd;
  self[W::nHelpId] = f[6];
  self[L::aBitmaps] = Item::array();
  self[L::lOwnerDraw] = false;
  if (isSet(f[7])) self.send("SetBitmaps"_m, f[7]);
  self[W::bValid] = f[8];
  self[L::cFileSpec] = f[9];
  self[W::bLDblClick] = f[12];
  self[W::cMsg] = f[13];
  self[C::lUpdate] = orDefault(f[14], false);
  self[W::bWhen] = f[15];
  self[L::bDrawItem] = f[16];
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  setColours(self, f[10], f[11]);
  oWnd.send("DefControl"_m, self);
  return self;
}

// Default(): fills the control from aItems (sorted for a sorted box, with
// the files of cFileSpec added) and selects the variable's item, else the
// first.
Item TListBox_Default(Frame& f) {
  const Item& self = f.self();
  // Read before the list is filled; Default selects by this value and does not write the variable.
  Item value = self[C::bSetGet].isBlock() ? self[C::bSetGet].eval() : Item();
  if (value.isNil()) value = "";
  if (!self[L::aItems].isArray()) self[L::aItems] = Item::array();
  Item given = self[L::aItems];
  if (!empty(self[L::cFileSpec])) {
    Item files = call("DIRECTORY"_f, self[L::cFileSpec]);
    for (std::size_t i = 1, n = files.len(); i <= n; ++i) given.push(call("LOWER"_f, files[i][1]));
    // Sorts the whole array, so the items given by the caller are mixed with the file names.
    call("ASORT"_f, given);
  }
  // Each item where the control puts it, so that a sorted box, which ignores
  // case, and aItems agree item by item.
  Item placed = Item::array();
  for (std::size_t i = 1, n = given.len(); i <= n; ++i) {
    Item text = itemText(given[i]);
    // In a sorted box "pear" goes to 0 and "Apple" then to 0 as well, so placed ends as "Apple",
    // "pear", like the control.
    long at = send(self, LB_ADDSTRING, 0, text).nl();
    insertAt(placed, std::size_t(std::clamp<long>(at, 0, long(placed.len()))) + 1, text);
  }
  given.resize(placed.len());
  // Written back into given, which stands for the array in aItems; the slot is not assigned again.
  for (std::size_t i = 1, n = placed.len(); i <= n; ++i) given[i] = placed[i];
  long pick = value.isNumeric() ? value.nl() : findItem(given, value);
  // A number 3 selects index 2. 0, a negative number or a text not found selects the first item.
  send(self, LB_SETCURSEL, pick > 0 ? pick - 1 : 0);
  return Item();
}

// SetBitmaps(aBitmaps, [hResources]): owner-drawn items with these bitmaps,
// each a BMP file or resource name, or a bitmap handle.
Item TListBox_SetBitmaps(Frame& f) {
  const Item& self = f.self();
  const Item& given = f[1];
  Item hResources = isSet(f[2]) ? f[2] : call("GETRESOURCES"_f);
  // Set before the check below, so an empty array still makes the box owner-drawn, without
  // bitmaps.
  self[L::lOwnerDraw] = true;
  deleteBitmaps(self);
  self[L::aBitmaps] = Item::array();
  if (!given.isArray() || given.len() == 0) return Item();
  const Item& bitmaps = self[L::aBitmaps];
  // Handles passed in are taken over: deleteBitmaps frees them together with the loaded ones, so
  // the caller must not delete them.
  for (std::size_t i = 1, n = given.len(); i <= n; ++i)
    bitmaps.push(given[i].isString() ? bitmapFromFileOrResource(given[i], hResources) : given[i]);
  // The first bitmap's size serves for all items, in FillMeasure as the height and in DrawItem as
  // the width.
  self[L::nBmpHeight] = call("NBMPHEIGHT"_f, bitmaps[1]);
  self[L::nBmpWidth] = call("NBMPWIDTH"_f, bitmaps[1]);
  return Item();
}

// Writes the box as a source command with pixel positions padded to three places: top 28 and left
// 40 give "@  28,  40 LISTBOX".
Item TListBox_cGenPrg(Frame& f) {
  const Item& self = f.self();
  auto str3 = [](const Item& n) { return call("STR"_f, n, 3); };
  Item text = Item("\r\n   @ ") + str3(self[W::nTop]) + Item(", ") + str3(self[W::nLeft]) +
              Item(" LISTBOX oLbx ITEMS { ");
  const Item& items = self[L::aItems];
  for (std::size_t i = 1, n = items.isArray() ? items.len() : 0; i <= n; ++i)
    text = text + Item(i > 1 ? ", \"" : "\"") + call("CVALTOCHAR"_f, items[i]) + Item("\"");
  // The edges are inclusive, so 1 is added back: bottom 67 and top 28 give the height 40.
  text = text + Item(" } ;\r\n      SIZE ") + str3(self[W::nRight] - self[W::nLeft] + Item(1)) +
         Item(", ") + str3(self[W::nBottom] - self[W::nTop] + Item(1)) + Item(" PIXEL OF oWnd\r\n");
  return text;
}

}  // namespace
