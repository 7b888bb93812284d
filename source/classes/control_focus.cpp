// TControl: the focus and validation protocol between a control and its
// parent (GotFocus, KillFocus, the deferred CZLostFocus, ForWhen), ending a
// control, and the keys: Tab, Enter, Esc, Delete in design mode and the
// Alt+letter conventions, with CALLCLICK.
#include <cctype>

#include "corvane/messages.h"
#include "control_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using control::designing;

namespace {

constexpr int kNavigationKeys[] = {VK_TAB, VK_RETURN, VK_DOWN, VK_UP};

bool isNavigationKey(const Item& nKey) {
  for (int key : kNavigationKeys)
    if (nKey.isNumeric() && nKey.nl() == key) return true;
  return false;
}

std::string upperClassOf(const Item& obj) { return upperCase(obj.className()); }

bool classIn(const Item& obj, const char* list) {
  return obj.isObject() && contains(Item(upperClassOf(obj)), Item(list)).log();
}

bool shiftDown() { return call("GETKEYSTATE"_f, VK_SHIFT).log(); }

// The character after the first "&" of text equals Chr(nKey), without regard
// to case.
bool mnemonicIs(const Item& text, const Item& nKey) {
  if (!text.isString()) return false;
  std::string_view s = text.sv();
  std::size_t amp = s.find('&');
  if (amp == s.npos || amp + 1 >= s.size()) return false;
  int key = int(nKey.nl() & 0xFF);
  return std::toupper(static_cast<unsigned char>(s[amp + 1])) == std::toupper(key);
}

// Gives the control the focus and clicks it.
Item focusAndClick(const Item& ctl) {
  ctl.send("SetFocus"_m);
  ctl.send("Click"_m);
  return 0;
}

// The element of controls whose window is hWnd, NIL when none.
Item controlOfWindow(const Item& controls, const Item& hWnd) {
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i)
    if (controls[i].isObject() && sameHandle(controls[i][W::hWnd], hWnd)) return controls[i];
  return Item();
}

Item setValidating(const Item& wnd, bool on) {
  if (wnd.isObject()) wnd[W::lValidating] = on;
  return Item();
}

bool validating(const Item& wnd) { return wnd.isObject() && wnd[W::lValidating].log(); }

}  // namespace

namespace cz {

Item TControl_GotFocus(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  self[W::lFocused] = true;
  if (parent.isObject()) {
    parent[W::nResult] = self;
    parent[W::oCtlFocus] = self;
    parent[W::hCtlFocus] = self[W::hWnd];
  }
  self.send("SetMsg"_m, self[W::cMsg]);
  if (designing(self)) self.send("ShowDots"_m);
  return evalIfSet(self[W::bGotFocus], self, f[1]);
}

Item TControl_GetDlgCode(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  if (parent.isObject() && !validating(parent) && isNavigationKey(f[1])) parent[W::nLastKey] = f[1];
  if (isKindOf(parent, "TDIALOG") && classIn(parent[W::oWnd], "TFOLDER;TPAGES"))
    return DLGC_WANTALLKEYS;
  return self[C::nDlgCode];
}

// KillFocus(hNew): a cancel button takes the focus without validation;
// otherwise the validation is posted, to run once Windows has moved the
// focus.
Item TControl_KillFocus(Frame& f) {
  const Item& self = f.self();
  const Item& hNew = f[1];
  const Item& parent = self[W::oWnd];
  bool related = hasHandle(hNew) && call("WNDPARENTS"_f, hNew, self[W::hWnd]).log();
  if (related && isSet(self[W::bValid]) && parent.isObject()) {
    Item target = call("OWNDFROMHWND"_f, hNew);
    if (classIn(target, "TBUTTON;TBTNBMP;TBUTTONBMP") && target[W::lCancel].log() &&
        !isNavigationKey(parent[W::nLastKey])) {
      parent[W::lValidating] = true;
      parent[W::nLastKey] = 0;
      self.send("ForWhen"_m);
      parent[W::lValidating] = false;
      self.send("LostFocus"_m, hNew);
      return Item();
    }
  }
  if (parent.isObject() && hasHandle(hNew) &&
      upperCase(call("GETCLASSNAME"_f, hNew).str()) == "TBTNBMP")
    parent[W::nLastKey] = 0;
  if (related && parent.isObject() && !validating(parent) &&
      call("ISWINDOWVISIBLE"_f, parent[W::hWnd]).log())
    self.send("PostMsg"_m, UM_LOSTFOCUS, hNew);
  return self.send("LostFocus"_m, hNew);
}

// CZLostFocus(hNew): the validation; a refusal gives the focus back.
Item TControl_CZLostFocus(Frame& f) {
  const Item& self = f.self();
  const Item& hNew = f[1];
  const Item& parent = self[W::oWnd];
  if (!parent.isObject() || validating(parent)) return Item();
  parent[W::lValidating] = true;
  Item other;
  Item hOtherParent = call("GETPARENT"_f, hNew);
  if (!sameHandle(hOtherParent, parent[W::hWnd])) {
    Item owner = call("OWNDFROMHWND"_f, hOtherParent);
    if (owner.isObject()) {
      if (validating(owner)) return setValidating(parent, false);
      other = owner;
      other[W::lValidating] = true;
    }
  }
  if (!self.send("lValid"_m).log())
    call("SETFOCUS"_f, self[W::hWnd]);
  else if (!classIn(self, "TFOLDER,TPAGES"))
    self.send("ForWhen"_m);
  parent[W::lValidating] = false;
  setValidating(other, false);
  return Item();
}

// ForWhen(): after a successful validation, the bWhen blocks again and the
// move that the last navigation key asked for.
Item TControl_ForWhen(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  if (parent.isObject()) parent.send("AEvalWhen"_m);
  self[C::lCaptured] = false;
  Item lastKey = parent.isObject() ? parent[W::nLastKey] : Item(0);
  long key = lastKey.isNumeric() ? lastKey.nl() : 0;
  if (self[C::oJump].isObject()) {
    call("SETFOCUS"_f, self[C::oJump][W::hWnd]);
    self[C::oJump] = Item();
  } else if (parent.isObject() && (key == VK_UP || (key == VK_TAB && shiftDown()))) {
    parent.send("GoPrevCtrl"_m, self[W::hWnd]);
  } else if (parent.isObject() && (key == VK_DOWN || key == VK_RETURN || key == VK_TAB)) {
    parent.send("GoNextCtrl"_m, self[W::hWnd]);
  } else if (!hasHandle(call("GETFOCUS"_f))) {
    call("SETFOCUS"_f, self[W::hWnd]);
  }
  if (parent.isObject()) parent[W::nLastKey] = 0;
  return Item();
}

// SetFocus(): the control when its bWhen allows, else the next sibling.
Item TControl_SetFocus(Frame& f) {
  const Item& self = f.self();
  if (self.send("lWhen"_m).log()) {
    call("SETFOCUS"_f, self[W::hWnd]);
    return Item();
  }
  Item hParent = call("GETPARENT"_f, self[W::hWnd]);
  Item next = call("GETWINDOW"_f, self[W::hWnd], GW_HWNDNEXT);
  if (!hasHandle(next) || !call("ISCHILD"_f, hParent, next).log())
    next = call("GETWINDOW"_f, hParent, GW_CHILD);
  call("SETFOCUS"_f, next);
  return Item();
}

// End(): the control leaves its parent's controls only when it is really
// ending (lValid allowed it), and only this control.
Item TControl_End(Frame& f) {
  const Item& self = f.self();
  Item ended = sendAncestor(TWindowClass(), self, "End"_m);
  const Item& parent = self[W::oWnd];
  if (ended.log() && parent.isObject()) {
    if (parent[W::aControls].isArray()) eraseSame(parent[W::aControls], self);
    if (parent[W::oCtlFocus].sameAs(self)) parent[W::oCtlFocus] = Item();
    // Nor does the parent give the focus back to it when it is activated.
    if (sameHandle(parent[W::hCtlFocus], self[W::hWnd])) parent[W::hCtlFocus] = 0;
  }
  return ended;
}

Item TControl_KeyChar(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  const Item& parent = self[W::oWnd];
  switch (nKey.nl()) {
    case VK_ESCAPE:
      if (parent.isObject()) parent.send("KeyChar"_m, nKey, nFlags);
      return 0;
    case VK_TAB:
      if (parent.isObject())
        parent.send(shiftDown() ? "GoPrevCtrl"_m : "GoNextCtrl"_m, self[W::hWnd]);
      return 0;
    case VK_RETURN: {
      call("SYSREFRESH"_f);
      if (!parent.isObject()) return 0;
      Item defId = call("NLOWORD"_f, call("SENDMESSAGE"_f, parent[W::hWnd], DM_GETDEFID));
      Item hDefault = defId.num() != 0 ? call("GETDLGITEM"_f, parent[W::hWnd], defId) : Item(0);
      if (hasHandle(hDefault) && !sameHandle(hDefault, self[W::hWnd]) &&
          (call("GETWINDOWLONG"_f, hDefault, GWL_STYLE).nl() & BS_DEFPUSHBUTTON)) {
        call("SENDMESSAGE"_f, hDefault, WM_KEYDOWN, VK_RETURN);
        return 0;
      }
      const Item& controls = parent[W::aControls];
      for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
        const Item& ctl = controls[i];
        if (!ctl.isObject() || !ctl[W::nId].isNumeric() || ctl[W::nId].num() != 1) continue;
        if (upperClassOf(ctl) == "TBTNBMP") evalIfSet(ctl.send("bAction"_m));
        break;
      }
      return 0;
    }
    default: return sendAncestor(TWindowClass(), self, "KeyChar"_m, nKey, nFlags);
  }
}

Item TControl_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  const Item& parent = self[W::oWnd];
  if (nKey.nl() == VK_ESCAPE) {
    if (parent.isObject()) parent.send("KeyDown"_m, nKey, nFlags);
    return 0;
  }
  if (!designing(self)) return sendAncestor(TWindowClass(), self, "KeyDown"_m, nKey, nFlags);
  if (nKey.nl() == VK_DELETE && call("MSGYESNO"_f, "Delete this control ?").log()) {
    self.send("End"_m);
    if (parent.isObject() && parent[W::aControls].isArray() && parent[W::aControls].len() == 0)
      self.send("HideDots"_m);
  }
  return Item();
}

// SysCommand(nCmd, nLo, nHi): Alt+letter inside a folder page.
Item TControl_SysCommand(Frame& f) {
  const Item& self = f.self();
  const Item& nLo = f[2];
  const Item& dialog = self[W::oWnd];
  if (f[1].nl() != SC_KEYMENU || !isKindOf(dialog, "TDIALOG")) return Item();
  const Item& folder = dialog[W::oWnd];
  if (!folder.isObject() || upperClassOf(folder) != "TFOLDER") return Item();
  Item tab = folder.send("GetHotPos"_m, nLo);
  if (tab.isNumeric() && tab.num() > 0) {
    folder.send("SetOption"_m, tab);
    return 0;
  }
  Item found = dialog.send("GetHotPos"_m, nLo, self[W::hWnd]);
  if (hasHandle(found)) {
    Item ctl = controlOfWindow(dialog[W::aControls], found);
    if (!ctl.isObject()) return Item();
    if (!ctl[W::lCancel].log()) call("SETFOCUS"_f, found);
    call("SYSREFRESH"_f);
    if (!sameHandle(call("GETFOCUS"_f), self[W::hWnd])) call("POSTMESSAGE"_f, found, UM_CLICK);
    return 0;
  }
  const Item& outer = folder[W::oWnd];
  if (!outer.isObject()) return Item();
  found = outer.send("GetHotPos"_m, nLo, self[W::hWnd]);
  Item ctl = controlOfWindow(outer[W::aControls], found);
  if (!ctl.isObject()) return Item();
  call("SETFOCUS"_f, found);
  return 0;
}

// SysChar(nKey, nFlags): Alt+letter among the controls of an MDI child.
Item TControl_SysChar(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  if (!parent.isObject() || upperClassOf(parent) != "TMDICHILD") return Item();
  const Item& controls = parent[W::aControls];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
    const Item& ctl = controls[i];
    if (ctl.isObject() && mnemonicIs(call("GETWINDOWTEXT"_f, ctl[W::hWnd]), f[1]))
      return focusAndClick(ctl);
  }
  return Item();
}

// SysKeyDown(nKey, nFlags): Alt+letter for the bitmap buttons of a window
// without a menu, those of its button bar first.
Item TControl_SysKeyDown(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  if (self[C::bSysKeyDown].isBlock()) self[C::bSysKeyDown].eval(nKey, nFlags, self);
  const Item& parent = self[W::oWnd];
  if (!parent.isObject() || isSet(parent[W::oMenu])) return Item();
  const Item& bar = parent[W::oBar];
  if (bar.isObject()) {
    if (isSet(call("CALLCLICK"_f, nKey, bar[W::aControls], self))) return 0;
  }
  return call("CALLCLICK"_f, nKey, parent[W::aControls], self);
}

}  // namespace cz

// CALLCLICK(nKey, aControls, oControl): the first bitmap button whose caption
// has nKey as its mnemonic gets the focus and its Click; 0, or NIL for none.
CZ_FUNCTION(CALLCLICK) {
  const Item& controls = f[2];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
    const Item& ctl = controls[i];
    if (!ctl.isObject()) continue;
    std::string cls = upperClassOf(ctl);
    if ((cls == "TBTNBMP" || cls == "TRBTN") && mnemonicIs(ctl[W::cCaption], f[1]))
      return focusAndClick(ctl);
  }
  return Item();
}
