// TWindow input: commands and their routing to menus, tool bars and
// controls, the owner-drawn menu messages, keys with the application's key
// blocks and Tab navigation, mouse movement, focus, scrolling and the system
// command.  The short ones (buttons, the wheel, the edit verbs) are in the
// class's list in window.cpp.
#include <string>

#include "corvane/menu.h"
#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"
#include "window_services.h"

using namespace cz;
using W = TWindowData;

namespace {

// An application key block is given the name and line of the xBase code four
// levels up the call stack, and the window.
Item evalKeyBlock(const Item& block, const Item& self) {
  return block.eval(call("PROCNAME"_f, 4), call("PROCLINE"_f, 4), self);
}

// The name comes back as the window class was registered, in mixed case. Tests against
// "ToolbarWindow32" rely on that exact spelling, while the folder and edit tests upper-case it
// first.
std::string classNameOf(const Item& hWnd) { return call("GETCLASSNAME"_f, hWnd).str(); }

// The tool bar among the controls whose own tooltip control is hTip: its
// tooltip's requests come from the tooltip, which has no object.
Item toolBarWithTip(const Item& self, const Item& hTip) {
  constexpr int kGetToolTips = WM_USER + 35;  // TB_GETTOOLTIPS
  const Item& controls = self[W::aControls];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
    const Item& hCtl = controls[i][W::hWnd];
    // The class is tested before the message is sent because numbers from WM_USER up are private
    // to each window class: another kind of control could take WM_USER + 35 for a different
    // request.
    if (hasHandle(hCtl) && classNameOf(hCtl) == "ToolbarWindow32" &&
        sameHandle(call("SENDMESSAGE"_f, hCtl, kGetToolTips), hTip))
      return controls[i];
  }
  return Item();
}

// The style is read from the window itself at each call, so a change made after creation counts.
bool hasTabStop(const Item& wnd) {
  return (call("GETWINDOWLONG"_f, wnd[W::hWnd], GWL_STYLE).nl() & WS_TABSTOP) != 0;
}

// The 1-based position of the control whose window is hCtl; 0 when none.
std::size_t positionOf(const Item& controls, const Item& hCtl) {
  // Item arrays count from 1, which leaves 0 free for "not found", and callers test the result as
  // a condition. A list that is not an array ends the loop before len() is asked.
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i)
    if (sameHandleNilAsNull(controls[i][W::hWnd], hCtl)) return i;
  return 0;
}

Item controlWithHandle(const Item& controls, const Item& hCtl) {
  std::size_t n = positionOf(controls, hCtl);
  return n ? controls[n] : Item();
}

// The tab control registers as SysTabControl32, so the name is upper-cased before the comparison.
bool isFolderClass(const Item& hWnd) {
  std::string cls = upperCase(classNameOf(hWnd));
  return cls == "SYSTABCONTROL32" || cls == "TPAGES";
}

// Looks at the direct parent only: a window nested deeper inside a page is not counted as a page
// itself.
bool inFolderPage(const Item& self) {
  const Item& parent = self[W::oWnd];
  if (!parent.isObject()) return false;
  return isKindOf(parent, "TFOLDER") || isKindOf(parent, "TPAGES");
}

// The page that a folder control shows now.
Item currentPage(const Item& folder) {
  // Needs a folder object whose nOption is a valid position in aDialogs. Both callers make sure
  // that the handle led to an object before they come here.
  return folder.send("aDialogs"_m)[folder.send("nOption"_m).i64()];
}

// The walk of LastActiveCtrl (step -1, from the last control) and
// FirstActiveCtrl (step +1, from the first).
Item activeControl(const Item& self, int step) {
  const Item& controls = self[W::aControls];
  std::size_t count = controls.isArray() ? controls.len() : 0;
  if (count == 0) return Item();
  // A lone control is the answer in both directions, without a look at its active state or tab
  // stop.
  if (count == 1) return controls[1];
  auto inside = [count](long i) { return i >= 1 && i <= long(count); };
  long i = step < 0 ? long(count) : 1;
  while (inside(i)) {
    const Item& ctl = controls[i];
    // A radio group is judged as a whole, by its checked and active member. With an edit at 1 and
    // radios at 2 to 4, step -1 starts at 4; if no radio qualifies, i falls to 1 and the edit is
    // returned without further tests. If the group reaches the end of the list, i leaves the range
    // and control 1 is the answer.
    if (isKindOf(ctl, "TRADIO")) {
      Item group = ctl.send("oRadMenu"_m);
      while (inside(i) && isKindOf(controls[i], "TRADIO") &&
             controls[i].send("oRadMenu"_m).sameAs(group)) {
        const Item& radio = controls[i];
        if (radio.send("lChecked"_m).log() && radio.send("lActive"_m).log()) return radio;
        i += step;
      }
      // No radio of the group qualifies: the control next to the group.
      return inside(i) ? controls[i] : controls[1];
    }
    if (ctl[W::lActive].log() && hasTabStop(ctl)) return ctl;
    i += step;
  }
  // Nothing qualified: both directions fall back on the first control, so a caller with at least
  // one control gets an object to read hWnd from.
  return controls[1];
}

// Tab and Shift+Tab among the controls of a window that is not a dialog: in
// creation order, wrapping, when the window itself has the tab-stop style.
bool moveAmongOwnControls(const Item& self, const Item& hCtl, int step) {
  // False tells GoNextCtrl and GoPrevCtrl to search with NEXTDLGTAB instead. True ends their work,
  // even when no focus moved because hCtl is not in the list or the window lacks the tab-stop
  // style.
  if (isKindOf(self, "TDIALOG")) return false;
  const Item& controls = self[W::aControls];
  if (std::size_t n = positionOf(controls, hCtl)) {
    std::size_t count = controls.len();
    // With three controls, step +1 goes from 3 to 1 and step -1 from 1 to 3. A single control is
    // its own neighbour.
    std::size_t next = step > 0 ? (n == count ? 1 : n + 1) : (n == 1 ? count : n - 1);
    if (hasTabStop(self)) controls[next].send("SetFocus"_m);
  }
  return true;
}

// The scroll messages of a window's own bar go to its scroll-bar object; those
// of a scroll-bar control are reflected to it as private messages.
Item scroll(const Item& bar, const Item& nWParam, const Item& nLParam) {
  // The low word is the scroll code and the high word the thumb position. For example, 0x00320005
  // gives code 5 (SB_THUMBTRACK) and position 50. Sixteen bits limit the position to 0 through
  // 65535.
  long wParam = nWParam.nl();
  int code = wParam & 0xFFFF;
  Item pos = int((wParam >> 16) & 0xFFFF);
  // Windows sends a zero lParam for the window's own bars and the control's handle for a
  // scroll-bar control.
  if (nLParam.num() == 0) {
    if (!bar.isObject()) return 0;
    switch (code) {
      case SB_LINEUP: bar.send("GoUp"_m); break;
      case SB_LINEDOWN: bar.send("GoDown"_m); break;
      case SB_PAGEUP: bar.send("PageUp"_m); break;
      case SB_PAGEDOWN: bar.send("PageDown"_m); break;
      case SB_THUMBPOSITION: bar.send("ThumbPos"_m, pos); break;
      case SB_THUMBTRACK: bar.send("ThumbTrack"_m, pos); break;
      default: break;
    }
    return 0;
  }
  // SB_LINEUP ... SB_THUMBTRACK, in order; the thumb's two carry its position.
  static constexpr unsigned kReflected[] = {UM_SCROLLUP,   UM_SCROLLDOWN, UM_SCROLLPGUP,
                                            UM_SCROLLPGDN, UM_THUMBPOS,   UM_THUMBTRACK};
  // The code is the index into kReflected, so the range test also protects the table. Codes above
  // SB_THUMBTRACK, such as SB_ENDSCROLL, send nothing to the control.
  if (code >= SB_LINEUP && code <= SB_THUMBTRACK)
    call("SENDMESSAGE"_f, nLParam, int(kReflected[code]), code >= SB_THUMBPOSITION ? pos : Item(0));
  return 0;
}

// Takes the focus look off the bitmap buttons among controls.
void dropButtonFocus(const Item& controls) {
  // No test is made for which button has the focus look; each TBTNBMP in the list is told.
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i)
    if (isKindOf(controls[i], "TBTNBMP")) controls[i].send("LostFocus"_m);
}

void dropBarFocus(const Item& wnd) {
  const Item& bar = wnd[W::oBar];
  if (bar.isObject()) dropButtonFocus(bar.send("aControls"_m));
}

// The window's popup while it runs (a kept popup between its runs is not
// asked about menu messages); NIL otherwise.
Item trackedPopup(const Item& self) {
  const Item& popup = self[W::oPopup];
  return isSet(popup) && isTrackedPopup(popup) ? popup : Item();
}

// The menu to ask first about an owner-drawn menu item: the running popup,
// else the system menu.
Item firstMenu(const Item& self) {
  Item popup = trackedPopup(self);
  return isSet(popup) ? popup : self[W::oSysMenu];
}

// The item of a menu with that id; NIL when the menu is not set or lacks it.
Item itemOf(const Item& menu, const Item& id) {
  return menu.isObject() ? menu.send("GetMenuItem"_m, id) : Item();
}

}  // namespace

namespace cz {

Item TWindow_Command(Frame& f) {
  const Item& self = f.self();
  // The low word is the id and the high word the notification code: 0x00010064 means id 100 with
  // code 1, which a control receives as UM_CHANGE.
  long wParam = f[1].nl();
  const Item& hCtl = f[2];
  int code = (wParam >> 16) & 0xFFFF;
  Item id = int(wParam & 0xFFFF);
  Item popup = trackedPopup(self);
  // A zero handle means a menu or accelerator. The running popup comes before the menu bar, since
  // both could hold an item with the same id.
  if (hCtl.num() == 0 && isSet(popup)) {
    popup.send("Command"_m, id);
  } else if (hCtl.num() == 0 && isSet(self[W::oMenu])) {
    self[W::oMenu].send("Command"_m, id);
  } else if (classNameOf(hCtl) == "ToolbarWindow32") {
    // A tool bar receives wParam whole, not the id alone, and does its own decoding.
    call("OWNDFROMHWND"_f, hCtl).send("Command"_m, f[1], f[2]);
  } else if (hCtl.num() != 0) {
    switch (code) {
      case 0: call("SENDMESSAGE"_f, hCtl, int(UM_CLICK), 0, 0); break;
      case 1: call("SENDMESSAGE"_f, hCtl, int(UM_CHANGE), 0, 0); break;
      case 8: call("SENDMESSAGE"_f, hCtl, int(UM_CLOSEUP), 0, 0); break;
      default: break;
    }
  }
  return Item();
}

Item TWindow_DrawItem(Frame& f) {
  const Item& self = f.self();
  const Item& nIdCtl = f[1];
  const Item& pDrawItem = f[2];
  // A nonzero id belongs to an owner-drawn control, which draws itself and whose answer is passed
  // back. Zero means a menu item, handled below.
  if (nIdCtl.num() != 0)
    return call("SENDMESSAGE"_f, call("GETDLGITEM"_f, self[W::hWnd], nIdCtl), int(UM_DRAWITEM),
                nIdCtl, pDrawItem);
  Item first = firstMenu(self);
  if (!isSet(first) && !isSet(self[W::oMenu])) return Item();
  Item item;
  // The first menu is asked for the item only if the menu being drawn belongs to it; otherwise an
  // equal id in the menu bar could be drawn with the wrong item's prompt and bitmap.
  if (isSet(first) && isSet(first.send("GetPopup"_m, call("GETDRAWMENU"_f, pDrawItem)))) {
    item = itemOf(first, call("GETDRAWITEM"_f, pDrawItem));
    // A running popup that owns the menu but lacks the item is let go, and the search continues in
    // the menu bar. The local copy in first is unaffected by the reset.
    if (!isSet(item) && isSet(trackedPopup(self))) self[W::oPopup] = Item();
  }
  if (!isSet(item)) item = itemOf(self[W::oMenu], call("GETDRAWITEM"_f, pDrawItem));
  if (isSet(item)) {
    Item prompt = item.send("cPrompt"_m);
    if (empty(prompt)) prompt = "";
    Item hMenu = isSet(self[W::oMenu]) ? self[W::oMenu].send("hMenu"_m) : Item(0);
    bool look2007 = item.send("oMenu"_m).send("l2007"_m).log();
    return look2007 ? call("MENUDRAW2007"_f, pDrawItem, prompt, hMenu, item.send("hBitmap"_m),
                           self[W::hWnd])
                    : call("MENUDRAWITEM"_f, pDrawItem, prompt, hMenu, item.send("hBitmap"_m),
                           self[W::hWnd]);
  }
  // Menu items that have no object are still drawn: their text is taken from the draw structure,
  // and a separator gets an empty text.
  if (call("ISMENUITEM"_f, pDrawItem).log()) {
    Item text = call("ISSEPARATOR"_f, pDrawItem).log() ? Item("") : call("MISTEXT"_f, pDrawItem);
    call("MENUDRAW2007"_f, pDrawItem, text, 0, Item(), self[W::hWnd]);
  }
  return Item();
}

Item TWindow_MeasureItem(Frame& f) {
  const Item& self = f.self();
  const Item& nIdCtl = f[1];
  const Item& pMeasure = f[2];
  if (nIdCtl.num() != 0) {
    // Here the control is found by its nId in the window's own list and fills in the structure
    // through FillMeasure; the first match ends the search.
    const Item& controls = self[W::aControls];
    for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i)
      if (same(controls[i].send("nId"_m), nIdCtl))
        return controls[i].send("FillMeasure"_m, pMeasure);
    return Item();
  }
  Item id = call("GETMEAITEM"_f, pMeasure);
  Item popup = trackedPopup(self);
  Item item = itemOf(popup, id);
  // The popup is forgotten only after the system menu has failed too, because an item of the
  // system menu says nothing about whether the popup is still current.
  if (!isSet(item)) item = itemOf(self[W::oSysMenu], id);
  if (!isSet(item)) {
    if (isSet(popup)) self[W::oPopup] = Item();
    item = itemOf(self[W::oMenu], id);
  }
  if (isSet(item)) {
    Item prompt = item.send("cPrompt"_m);
    bool separator = empty(prompt);
    // The ampersand only marks the access key, so it is removed before measuring. A text 40 wide
    // gives 36 for an item directly in the menu bar and 66 in any other menu, where 30 is added. A
    // separator starts from 0.
    double width =
        separator ? 0 : 0.9 * call("GETTEXTWIDTH"_f, 0, call("STRTRAN"_f, prompt, "&", "")).num();
    Item barMenu = isSet(self[W::oMenu]) ? self[W::oMenu].send("hMenu"_m) : Item(0);
    if (!sameHandleNilAsNull(item.send("oMenu"_m).send("hMenu"_m), barMenu)) width += 30;
    call("MENUMEASUREITEM"_f, pMeasure, width, separator);
  } else if (call("ISMENUITEM"_f, pMeasure).log()) {
    call("MENUMEASUREITEM"_f, pMeasure, Item(), call("ISMISEPARATOR"_f, pMeasure));
  }
  return false;
}

Item TWindow_MenuChar(Frame& f) {
  const Item& self = f.self();
  Item popup = trackedPopup(self);
  Item menu = isSet(popup) ? popup : self[W::oMenu];
  if (!menu.isObject()) return Item();
  const Item& hMenu = f[3];
  // The message names the menu that is open, which may be a submenu. Its object is looked up below
  // the root, and without one the method answers NIL.
  if (!sameHandleNilAsNull(menu.send("hMenu"_m), hMenu)) menu = menu.send("GetSubMenu"_m, hMenu);
  if (!menu.isObject()) return Item();
  // Only the low byte of the character is compared, upper-cased on both sides, so the access key
  // works in either case.
  std::string wanted = upperCase(std::string(1, char(f[1].nl() & 0xFF)));
  Item items = menu.send("aItems"_m);
  for (std::size_t i = 1; items.isArray() && i <= items.len(); ++i) {
    std::string prompt = items[i].send("cPrompt"_m).str();
    std::size_t amp = prompt.find('&');
    if (amp == std::string::npos || amp + 1 >= prompt.size()) continue;
    // The low word is the item's zero-based position, hence i - 1, and 2 in the high word tells
    // Windows to run it. For the third item the pair is 2 and 2. The first match wins when two
    // items share a letter.
    if (upperCase(prompt.substr(amp + 1, 1)) == wanted)
      return call("NMAKELONG"_f, Item(std::int64_t(i - 1)), 2);
  }
  return 0;
}

// MenuSelect(nItem, nFlags, hMenu); flags 65535 (or -1) with no menu is the
// notice that the menu closed: the selection is forgotten and the message
// bar keeps its text.
Item TWindow_MenuSelect(Frame& f) {
  const Item& self = f.self();
  if (endToolTip()) call("SYSREFRESH"_f);
  bool closed = (f[2].num() == 65535 || f[2].num() == -1) && f[3].num() == 0;
  if (closed) {
    self.send("_oMItemSelect"_m, Item());
  } else if (Item popup = trackedPopup(self); isSet(self[W::oMenu]) || isSet(popup)) {
    Item menu = isSet(popup) ? popup : self[W::oMenu];
    Item selected = itemOf(menu, f[1]);
    // HelpF1 reads this selection to decide whose help to show, so it is stored even when it is
    // NIL; a stale item would otherwise answer for the wrong entry.
    self.send("_oMItemSelect"_m, selected);
    self.send("SetMsg"_m, isSet(selected) ? selected.send("cMsg"_m) : Item());
  }
  // The block also runs for the closing notice, then with a NIL item.
  evalIfSet(self[W::bMenuSelect], self.send("oMItemSelect"_m), f[2], f[3]);
  return Item();
}

Item TWindow_InitMenuPopup(Frame& f) {
  const Item& self = f.self();
  const Item& hMenu = f[1];
  // The third argument is true when the window's system menu opens; the popup and the menu bar are
  // then left alone.
  if (f[3].log()) {
    if (isSet(self[W::oSysMenu])) self[W::oSysMenu].send("Initiate"_m);
  } else if (Item popup = trackedPopup(self); isSet(popup)) {
    // The root's Initiate comes first at each opening, and only then is the submenu that is about
    // to show looked up and initiated.
    popup.send("Initiate"_m);
    Item sub = popup.send("GetPopup"_m, hMenu);
    if (isSet(sub)) sub.send("Initiate"_m);
  } else if (isSet(self[W::oMenu])) {
    self[W::oMenu].send("Initiate"_m);
    Item sub = self[W::oMenu].send("GetSubMenu"_m, hMenu);
    if (isSet(sub)) sub.send("Initiate"_m);
  }
  return Item();
}

Item TWindow_Notify(Frame& f) {
  const Item& self = f.self();
  const Item& pNMHDR = f[2];
  Item code = call("GETNMHDRCODE"_f, pNMHDR);
  Item hFrom = call("GETNMHDRHWNDFROM"_f, pNMHDR);
  Item sender = call("OWNDFROMHWND"_f, hFrom);
  if (!sender.isObject()) sender = toolBarWithTip(self, hFrom);
  if (!sender.isObject()) return Item();
  // These two codes become a plain SELCHANGED without arguments; the sender's answer is dropped
  // and its Notify is not called.
  if (code.num() == 103 || code.num() == -402) {
    sender.send("SELCHANGED"_m);
    return Item();
  }
  // Sending Notify to self with the same arguments would come straight back here and never end.
  return sender.sameAs(self) ? Item() : sender.send("Notify"_m, f[1], pNMHDR);
}

Item TWindow_SysCommand(Frame& f) {
  const Item& self = f.self();
  long nCmd = f[1].nl();
  // Done for each system command, before the command is looked at. An MDI frame extends it to the
  // bars of its child windows, and a dialog to the buttons among its own controls.
  dropBarFocus(self);
  if (isKindOf(self, "TMDIFRAME")) {
    Item children = self.send("oWndClient"_m).send("aWnd"_m);
    for (std::size_t i = 1; children.isArray() && i <= children.len(); ++i)
      dropBarFocus(children[i]);
  } else if (isKindOf(self, "TDIALOG")) {
    dropButtonFocus(self[W::aControls]);
  }

  if (nCmd == SC_KEYMENU) {  // Alt or F10
    bool used = false, ribbonUsesKeys = false;
    const Item& controls = self[W::aControls];
    // Searched from the last control back, and the break stops at the first ribbon met, so the
    // ribbon added last decides alone.
    for (std::size_t i = controls.isArray() ? controls.len() : 0; i >= 1; --i) {
      const Item& ribbon = controls[i];
      if (!isKindOf(ribbon, "TRIBBONBAR")) continue;
      ribbonUsesKeys = ribbon.send("LUSEACC"_m).log();
      Item panel = ribbon.send("OPANELACC"_m);
      if (panel.isNil() && ribbonUsesKeys) {
        ribbon.send("KEYBMODE"_m);
        used = true;
      } else if (!panel.isNil()) {
        ribbon.send("RUNACTION"_m, 0);
      }
      break;
    }
    // A ribbon that uses keys takes the key press for itself, so an application block on F10 is
    // not run.
    if (ribbonUsesKeys) return 0;
    Item f10 = call("SETKEY"_f, VK_F10);
    if (f10.isBlock() && !used) {
      evalKeyBlock(f10, self);
      return 0;
    }
  }
  // The predefined system commands start at SC_SIZE (0xF000), so a smaller value, such as 100, is
  // an id from the application's own items.
  if (isSet(self[W::oSysMenu]) && nCmd < SC_SIZE) {  // an item the application added
    self[W::oSysMenu].send("Command"_m, f[1]);
    return Item();
  }
  // SC_CLOSE, also with the low bits of a double click on the system menu
  if (nCmd == SC_CLOSE || nCmd == SC_CLOSE + 3) return self.send("End"_m);
  return Item();
}

Item TWindow_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item& nKey = f[1];
  const Item& nFlags = f[2];
  const Item& parent = self[W::oWnd];
  long key = nKey.nl();
  // The control does not move the focus itself: the parent does, starting from the handle passed
  // here. Without a parent object, Tab is treated like other keys.
  if (key == VK_TAB && parent.isObject()) {
    if (call("GETKEYSTATE"_f, VK_SHIFT).log())
      parent.send("GoPrevCtrl"_m, self[W::hWnd]);
    else
      parent.send("GoNextCtrl"_m, self[W::hWnd]);
    return 0;
  }
  // Ctrl+F4 and Ctrl+F6 go to the MDI child before the key blocks are looked at, so a block set on
  // F4 or F6 does not take them from a control inside it.
  if ((key == VK_F4 || key == VK_F6) && call("GETKEYSTATE"_f, VK_CONTROL).log() &&
      parent.isObject() && isKindOf(parent, "TMDICHILD")) {
    parent.send("KeyDown"_m, nKey, nFlags);
    return 0;
  }
  // SETKEY with the key alone reads the block without changing it. A block found here ends the
  // handling: neither the window's own handlers nor the parent see the key.
  Item keyBlock = call("SETKEY"_f, nKey);
  if (keyBlock.isBlock()) {
    evalKeyBlock(keyBlock, self);
    return 0;
  }
  if (key == VK_F1) return 0;  // help comes through WM_HELP
  // The answer of OnKeyDown is not used, so bKeyDown or the parent still gets the key after it,
  // whereas bKeyDown's answer ends the method.
  evalIfSet(self[W::OnKeyDown], self, nKey, nFlags);
  if (!isKindOf(self, "TGET") && isSet(self[W::bKeyDown]))
    return self[W::bKeyDown].eval(nKey, nFlags);
  // Only a window that really lies inside the parent's window passes the key up; an object parent
  // alone is not enough. The parent's KeyDown repeats these steps, so the key can climb several
  // levels.
  if (parent.isObject() && call("ISCHILD"_f, parent[W::hWnd], self[W::hWnd]).log())
    parent.send("KeyDown"_m, nKey, nFlags);
  return Item();
}

Item TWindow_KeyChar(Frame& f) {
  const Item& self = f.self();
  const Item& nKey = f[1];
  const Item& nFlags = f[2];
  Item keyBlock = call("SETKEY"_f, nKey);
  // Bit 24 of the flags marks an extended key. Character codes overlap virtual key codes: "p" is
  // 112, the same as VK_F1, so without this test typing "p" would run a block set on F1.
  bool extended = nFlags.nl() & 0x1000000;
  if (keyBlock.isBlock() && extended) return evalKeyBlock(keyBlock, self);
  if (isSet(self[W::bKeyChar])) return self[W::bKeyChar].eval(nKey, nFlags);
  // Escape alone climbs to the parent, so that a dialog can react to it from any control; other
  // characters end here.
  if (nKey.nl() == VK_ESCAPE && self[W::oWnd].isObject())
    self[W::oWnd].send("KeyChar"_m, nKey, nFlags);
  return Item();
}

// The window class has no cursor: the cursor shows because MouseMove sets it.
Item TWindow_MouseMove(Frame& f) {
  const Item& self = f.self();
  if (isSet(self[W::oCursor]))
    call("WSETCURSOR"_f, self[W::oCursor].send("hCursor"_m));
  else
    call("CURSORARROW"_f);
  self.send("SetMsg"_m, self[W::cMsg]);
  self.send("CheckToolTip"_m);
  // Either a block or the name of a method to send to the window. Both receive the window first,
  // while bMMoved below gets just the three message arguments and gives the method's answer.
  const Item& onMove = self[W::OnMouseMove];
  if (onMove.isBlock())
    onMove.eval(self, f[1], f[2], f[3]);
  else if (onMove.isString())
    sendByName(self, onMove.sv(), std::vector<Item>{self, f[1], f[2], f[3]});
  if (isSet(self[W::bMMoved])) return self[W::bMMoved].eval(f[1], f[2], f[3]);
  return 0;
}

Item TWindow_VScroll(Frame& f) { return scroll(f.self()[W::oVScroll], f[1], f[2]); }
Item TWindow_HScroll(Frame& f) { return scroll(f.self()[W::oHScroll], f[1], f[2]); }

Item TWindow_GotFocus(Frame& f) {
  const Item& self = f.self();
  self[W::lFocused] = true;
  // Runs before hCtlFocus is examined, so the block can still choose which control receives the
  // focus.
  evalIfSet(self[W::bGotFocus], self);
  const Item& focus = self[W::hCtlFocus];
  const Item& controls = self[W::aControls];
  if (focus.num() != 0) {
    // For a folder, the focus goes to the control that its current page remembers, not to the
    // tabs. If the folder has no object or no pages, the focus is not moved.
    if (contains(Item(upperCase(classNameOf(focus))), "SYSTABCONTROL32,TPAGES").log()) {
      Item folder = controlWithHandle(controls, focus);
      if (folder.isObject() && !empty(folder.send("ADIALOGS"_m)))
        call("SETFOCUS"_f, currentPage(folder).send("hCtlFocus"_m));
    } else {
      call("SETFOCUS"_f, focus);
    }
  } else if (controls.isArray() && controls.len() > 0) {
    // No control is remembered yet: the search without a starting control finds one, which is
    // stored for the next activation.
    self[W::hCtlFocus] = call("NEXTDLGTAB"_f, self[W::hWnd]);
    call("SETFOCUS"_f, self[W::hCtlFocus]);
  }
  return 0;
}

Item TWindow_GoNextCtrl(Frame& f) {
  const Item& self = f.self();
  const Item& hCtl = f[1];
  if (moveAmongOwnControls(self, hCtl, +1)) return Item();
  Item next = call("NEXTDLGTAB"_f, self[W::hWnd], hCtl);
  self[W::hCtlFocus] = next;
  const Item& controls = self[W::aControls];
  // Tab on the last active control of a folder page leaves the page. The local named page holds
  // the page's parent, the folder, so the search goes on from the folder in the window that
  // contains it. hCtlFocus returns to hCtl, since the page must remember a control of its own, not
  // one outside.
  if (controls.isArray() && controls.len() > 0 && inFolderPage(self) &&
      sameHandleNilAsNull(hCtl, self.send("LastActiveCtrl"_m)[W::hWnd])) {
    const Item& page = self[W::oWnd];
    next = call("NEXTDLGTAB"_f, page[W::oWnd][W::hWnd], page[W::hWnd]);
    self[W::hCtlFocus] = hCtl;
  }
  // An edit that is its own successor has no other stop in this window, so the search moves to the
  // parent window and starts from this one.
  if (sameHandleNilAsNull(next, hCtl) && upperCase(classNameOf(hCtl)) == "EDIT")
    next = call("NEXTDLGTAB"_f, call("GETPARENT"_f, self[W::hWnd]), self[W::hWnd]);
  if (!sameHandleNilAsNull(next, hCtl)) call("SETFOCUS"_f, next);
  return Item();
}

Item TWindow_GoPrevCtrl(Frame& f) {
  const Item& self = f.self();
  const Item& hCtl = f[1];
  if (moveAmongOwnControls(self, hCtl, -1)) return Item();
  Item prev = call("NEXTDLGTAB"_f, self[W::hWnd], hCtl, true);
  self[W::hCtlFocus] = prev;
  const Item& controls = self[W::aControls];
  // The mirror of GoNextCtrl: Shift+Tab on the first active control leaves the page for the
  // control before the folder.
  if (controls.isArray() && controls.len() > 0 && inFolderPage(self) &&
      sameHandleNilAsNull(hCtl, self.send("FirstActiveCtrl"_m)[W::hWnd])) {
    const Item& page = self[W::oWnd];
    prev = call("NEXTDLGTAB"_f, page[W::oWnd][W::hWnd], page[W::hWnd], true);
    self[W::hCtlFocus] = hCtl;
  }
  if (sameHandleNilAsNull(prev, hCtl)) return Item();
  // Going backwards into a folder lands on the last active control of the page it shows, so that
  // Shift+Tab visits the page's controls in the reverse order of Tab.
  if (isFolderClass(prev)) {
    Item folder = controlWithHandle(controls, prev);
    if (folder.isObject())
      call("SETFOCUS"_f, currentPage(folder).send("LastActiveCtrl"_m)[W::hWnd]);
  } else {
    call("SETFOCUS"_f, prev);
  }
  return Item();
}

Item TWindow_LastActiveCtrl(Frame& f) { return activeControl(f.self(), -1); }
Item TWindow_FirstActiveCtrl(Frame& f) { return activeControl(f.self(), +1); }

Item TWindow_AEvalWhen(Frame& f) {
  const Item& controls = f.self()[W::aControls];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
    const Item& ctl = controls[i];
    const Item& when = ctl[W::bWhen];
    // A control without a bWhen block keeps its present state; the others are told to enable or
    // disable on each run, whatever their state was.
    if (!isSet(when)) continue;
    if (when.eval().log())
      ctl.send("Enable"_m);
    else
      ctl.send("Disable"_m);
  }
  return Item();
}

// WM_CTLCOLOR* from a direct child with an id of its own is reflected to the
// child, whose answer is the brush handle.
Item TWindow_CtlColor(Frame& f) {
  const Item& self = f.self();
  const Item& hCtl = f[1];
  if (call("GETWINDOWLONG"_f, hCtl, GWL_ID).num() == 65535 ||
      !sameHandleNilAsNull(call("GETPARENT"_f, hCtl), self[W::hWnd]))
    return Item();
  return call("SENDMESSAGE"_f, hCtl, int(UM_COLORS), f[2]);
}

Item TWindow_SetMenu(Frame& f) {
  const Item& self = f.self();
  const Item& menu = f[1];
  self[W::oMenu] = menu;
  // The menu learns its window before it is attached, so its owner is already in place when
  // Windows begins to show it. The argument must be a menu object, as it is sent messages
  // untested; its accelerator table is optional.
  menu.send("_oWnd"_m, self);
  call("SETMENU"_f, self[W::hWnd], menu.send("hMenu"_m));
  Item table = menu.send("oAccTable"_m);
  if (table.isObject()) table.send("Activate"_m);
  return Item();
}

}  // namespace cz
