// TGet: the keys and the mouse, which keep three positions in step (the
// edit control's 0-based selection, the Get's position and nPos), the edit
// control's clipboard messages, the spinner, and the stepping of numbers
// and dates.
#include <cmath>

#include "corvane/dates.h"
#include "corvane/messages.h"
#include "corvane/set.h"
#include "get_shared.h"

using namespace cz;
using namespace cz::getctl;

namespace {

// Turns keys, mouse clicks, clipboard messages and scroll bar steps into operations on the Get
// object, then brings the edit control into line with it. A key press reaches KeyDown first, which
// moves, deletes, cuts and pastes; KeyChar then gets the characters Windows makes of the keys and
// drops those KeyDown has dealt with. Positions read from the edit control are raised by 1,
// because the Get and nPos count from 1. Steps of the value pass through stepValue, which first
// stores what was typed, then has ScrollNumber or ScrollDate test the new value against bMin or
// bMax, and runs bChange if the value differs.
constexpr long kAltDown = 1L << 29;
// Tested against nFlags, which carries the lParam of the key message: Windows sets bit 24 for an
// extended key and bit 29 while Alt is down.
constexpr long kExtendedKey = 1L << 24;
// Ctrl with a letter arrives in KeyChar as the letter's place in the alphabet, V being 22 and X
// 24, whereas KeyDown sees the letter's own key code.
constexpr int kCtrlV = 22, kCtrlX = 24;

bool keyDown(int vk) { return call("GETKEYSTATE"_f, vk).log(); }

bool severalControls(const Item& parent) {
  return parent.isObject() && parent[W::aControls].isArray() && parent[W::aControls].len() > 1;
}

void refreshButton(const Item& self) {
  if (self[T::oBtn].isObject()) self[T::oBtn].send("Refresh"_m);
}

long bufferLength(const Item& self) { return long(bufferOf(self).size()); }
long getPos(const Item& self) { return getOf(self).send("Pos"_m).nl(); }
// Only the lower end is held here, at 1; a position past the buffer's last character is passed on
// to the Get as it is.
void setGetPos(const Item& self, long pos) { getOf(self).send("_Pos"_m, std::max(pos, 1L)); }

// The key handed to the edit control itself.
void editKey(const Item& self, const Item& nKey, const Item& nFlags) {
  // Goes straight to the previous window procedure, so the key moves the edit caret without
  // running KeyDown again.
  editProc(self, WM_KEYDOWN, nKey, nFlags);
}

void beepIfBell() {
  if (call("SET"_f, _SET_BELL).log()) call("MSGBEEP"_f);
}

// The Get moves first and the edit caret is then driven after it. With 5 characters and the caret
// behind the last, start is 6, the Get is set to 5, one key takes the 0-based caret from 5 to 4,
// and both positions end at 5.
void leftArrow(const Item& self, const Item& nKey, const Item& nFlags) {
  const Item& get = getOf(self);
  long length = bufferLength(self);
  // At the end nPos can lag behind the caret, because rightArrow records it before handing on the
  // key, so the true place is read from the edit control before moving.
  if (length > 0 && self[T::nPos].nl() >= length) {
    long start = selectionOf(self).start + 1;
    setGetPos(self, start);
    self[T::nPos] = start;
  }
  if (keyDown(VK_CONTROL)) {
    // The Get chooses the word's start itself, so nPos is not used to set its position as it is
    // for a single step.
    get.send("WordLeft"_m);
  } else {
    get.send("Left"_m);
    setGetPos(self, self[T::nPos].nl() - 1);
  }
  if (getPos(self) < 1) setGetPos(self, 1);
  // Past the picture's literals: at most once for each character.
  for (long round = 0; round <= length && selectionOf(self).start > getPos(self) - 1; ++round) {
    long before = selectionOf(self).start;
    editKey(self, nKey, nFlags);
    // A key that leaves the caret where it was means the edit control can go no further, and
    // repeating it would gain nothing.
    if (selectionOf(self).start == before) break;
  }
  long pos = selectionOf(self).start + 1;
  self[T::nPos] = pos;
  if (pos < getPos(self))
    self.send("SetPos"_m, getPos(self) - 1);
  else
    setGetPos(self, pos);
}

// The Get skips the picture's literals by itself and the edit caret is sent after it key by key.
// If the Get goes from 2 to 4 while the caret is at 0-based 1, two keys bring the caret to 3, and
// the position becomes 4. The loop also ends when a key no longer moves the caret.
void rightArrow(const Item& self, const Item& nKey, const Item& nFlags) {
  const Item& get = getOf(self);
  long old = getPos(self);
  get.send(keyDown(VK_CONTROL) ? "WordRight"_m : "Right"_m);
  if (getPos(self) != old) {
    long last = -1;
    for (long end = selectionOf(self).end; end + 1 < getPos(self) && end != last;
         end = selectionOf(self).end) {
      last = end;
      editKey(self, nKey, nFlags);
    }
    long pos = selectionOf(self).end + 1;
    setGetPos(self, pos);
    // The Get did not move and stands on the last character: only the edit caret can still go on,
    // to the place behind it.
    self[T::nPos] = pos;
  } else if (old == bufferLength(self)) {
    long pos = selectionOf(self).start + 1;
    setGetPos(self, pos);
    self[T::nPos] = pos;
    editKey(self, nKey, nFlags);
  }
}

Item deleteKey(const Item& self, const Item& nKey, const Item& nFlags) {
  if (readOnly(self)) return 0;
  if (designing(self)) return sendSuper(TGetClass(), self, "KeyDown"_m, nKey, nFlags);
  const Item& get = getOf(self);
  Selection s = selectionOf(self);
  bool backspace = nKey.nl() == VK_BACK;
  // With a selection, Backspace and Delete do the same thing: the range goes and no further
  // character is taken.
  if (!s.empty()) {
    // Shift+Delete cuts.
    if (!backspace && keyDown(VK_SHIFT)) {
      cutSelection(self);
      return 0;
    }
    self.send("GetDelSel"_m, s.start, s.end);
  } else {
    // Behind the last character, such as nPos 6 in a buffer of 5, Delete has nothing to remove and
    // ends without running bChange. Backspace there sends the Get Delete, which takes the
    // character at the Get's own position.
    bool past = self[T::nPos].nl() > bufferLength(self);
    if (!backspace && past) return 0;
    get.send(backspace && !past ? "BackSpace"_m : "Delete"_m);
  }
  self.send("EditUpdate"_m);
  changed(self, nKey, nFlags);
  return 0;
}

// Insert mode is the program-wide SET value that typedChar reads for each character, so the switch
// applies to other gets too. A caret's size is fixed when it is created, hence the new one: 6 wide
// for inserting, 2 wide for overstriking. A created caret stays hidden until it is shown.
void toggleInsert(const Item& self) {
  bool insert = !call("SET"_f, _SET_INSERT).log();
  call("SET"_f, _SET_INSERT, insert);
  Item height = self.send("nGetChrHeight"_m);
  call("DESTROYCARET"_f);
  if (insert)
    call("CREATECARET"_f, self[W::hWnd], 0, 6, height - 1);
  else
    call("CREATECARET"_f, self[W::hWnd], 0, 2, height);
  call("SHOWCARET"_f, self[W::hWnd]);
}

// Shift+Insert and Ctrl+V paste, Ctrl+X cuts; not with Alt (AltGr).
enum class ClipKey { None, Paste, Cut };
ClipKey clipKeyOf(long key, long flags) {
  // Windows reports AltGr as Ctrl and Alt together, so without this test a character typed with
  // AltGr and V or X would paste or cut instead.
  if (flags & kAltDown) return ClipKey::None;
  bool shift = keyDown(VK_SHIFT), ctrl = keyDown(VK_CONTROL);
  if ((key == VK_INSERT && shift) || (key == 'V' && ctrl)) return ClipKey::Paste;
  if (key == 'X' && ctrl) return ClipKey::Cut;
  return ClipKey::None;
}

// The focus back from the control: from its combo box when it is the edit
// part of one.
void goBack(const Item& self) {
  Item parent = self[W::oWnd];
  if (isKindOf(parent, "TCOMBOBOX")) parent = parent[W::oWnd];
  if (parent.isObject()) parent.send("GoPrevCtrl"_m, self[W::hWnd]);
}

// Typed out: the focus on to the next control, from the combo box when the
// control is the edit part of one.
void typedOut(const Item& self) {
  Item from = isKindOf(self[W::oWnd], "TCOMBOBOX") ? self[W::oWnd] : self;
  const Item& parent = from[W::oWnd];
  if (!parent.isObject()) return;
  parent[W::nLastKey] = VK_RETURN;
  parent.send("GoNextCtrl"_m, from[W::hWnd]);
}

Item typedChar(const Item& self, const Item& nKey, const Item& nFlags) {
  const Item& get = getOf(self);
  Item buffer = get.send("Buffer"_m);
  // Behind the last character there is no room, so the key is dropped without a beep and without
  // bChange.
  if (!buffer.isString() || self[T::nPos].nl() > long(buffer.len())) return 0;
  Selection s = selectionOf(self);
  if (!s.empty()) {
    self.send("GetDelSel"_m, s.start, s.end);
    self.send("EditUpdate"_m);
  }
  std::string key(1, char(nKey.nl() & 0xFF));
  // A decimal point or comma is never inserted into a number; it moves to the decimal position. If
  // the Get still has its Clear flag set, the old digits are removed first.
  if (getType(self) == "N" && (key == "." || key == ",")) {
    if (get.send("Clear"_m).log()) get.send("DelEnd"_m);
    get.send("ToDecPos"_m);
  } else {
    get.send(call("SET"_f, _SET_INSERT).log() ? "Insert"_m : "Overstrike"_m, key);
    if (get.send("Rejected"_m).log()) beepIfBell();
  }
  self.send("EditUpdate"_m);
  // Both values date from before the edit. In a buffer of 5, a character typed at 0-based 4 fills
  // the last place, and position 6 puts the caret behind it.
  if (s.end + 1 == long(buffer.len())) self.send("SetPos"_m, s.end + 2);
  if (get.send("TypeOut"_m).log()) {
    if (!call("SET"_f, _SET_CONFIRM).log())
      typedOut(self);
    else
      beepIfBell();
  }
  // Only a logical false from bChange stops here, skipping bPostKey and the button; the character
  // itself stays in the buffer.
  Item answer = changed(self, nKey, nFlags);
  if (answer.isLogical() && !answer.log()) return 0;
  evalIfSet(self[T::bPostKey], self, get.send("Buffer"_m));
  refreshButton(self);
  return 0;
}

// A number stepped by one unit of the digit left of the caret.
double numberStep(const Item& self, int& decimals) {
  // For "123.45" DecPos is 4. With nPos 3 the step is 1; with nPos 6, the caret between 4 and 5, 6
  // - 4 - 1 gives one decimal and a step of 0.1; with nPos 7 it is 0.01. The lower limit of 1
  // keeps positions next to the point on tenths.
  Item decPos = getOf(self).send("DecPos"_m);
  long nPos = self[T::nPos].nl();
  decimals = 0;
  if (!decPos.isNumeric() || decPos.num() == 0 || nPos < decPos.nl()) return 1;
  decimals = int(std::max(1L, nPos - decPos.nl() - 1));
  return std::pow(10.0, -decimals);
}

// The bound that refuses the new value: bMax going up, bMin going down.
bool outOfBounds(const Item& self, const Item& value, int direction) {
  // Only the bound in the direction of travel is tested, so a value already above bMax can still
  // be stepped down. The bound itself is allowed: with bMax at 10, 10 passes and 11 is refused. A
  // bound of another type than the value refuses nothing.
  const Item& bound = direction > 0 ? self[T::bMax] : self[T::bMin];
  if (!isSet(bound)) return false;
  Item limit = bound.eval();
  if (std::string_view(limit.valType()) != value.valType()) return false;
  return (direction > 0 ? value > limit : value < limit).log();
}

// Tries 31 and counts down while the calendar gives 0 for the day. February 2023 fails at 31, 30
// and 29 and ends at 28, which is taken untested.
int daysIn(int year, int month) {
  int day = 31;
  while (day > 28 && julianFromYMD(year, month, day) == 0) --day;
  return day;
}

// Steps the variable's value: a number or a date, else nothing.
Item stepValue(const Item& self, int direction) {
  const Item& get = getOf(self);
  // Typed text is stored first, so that the step starts from what the user sees; a date that is
  // not valid is left out, and the variable's value is stepped.
  if (!get.send("BadDate"_m).log() && !readOnly(self)) {
    get.send("Assign"_m);
    get.send("UpdateBuffer"_m);
  }
  Item before = self.send("VarGet"_m);
  if (before.isNumeric())
    self.send("ScrollNumber"_m, direction);
  else if (before.isDate())
    self.send("ScrollDate"_m, direction);
  else
    return self;
  Item after = self.send("VarGet"_m);
  // A step refused by its bound leaves the value as it was, so bChange does not run.
  if (!isExactly(before, after).log()) changed(self);
  return self;
}

}  // namespace

namespace cz {

Item TGet_HandleEvent(Frame& f) {
  const Item& self = f.self();
  const Item &nMsg = f[1], &nWParam = f[2], &nLParam = f[3];
  switch (nMsg.nl()) {
    case WM_CUT: cutSelection(self); return 0;
    case WM_PASTE:
      if (hasFocus(self)) pasteIntoBuffer(self, clipboardText(self));
      return 0;
    case WM_CLEAR:
      if (!readOnly(self)) {
        const Item& get = getOf(self);
        // The Get is given the focus for the clearing and loses it again only if it did not have
        // it before. This comes before the buffer is measured, since without a buffer the blanks
        // would have length 0.
        bool was = get.send("HasFocus"_m).log();
        if (!was) get.send("SetFocus"_m);
        get.send("_Buffer"_m, std::string(bufferOf(self).size(), ' '));
        get.send("Assign"_m);
        self.send("DispText"_m);
        self.send("SetPos"_m, 1);
        if (!was) get.send("KillFocus"_m);
        changed(self);
      }
      return 0;
    default: return sendSuper(TGetClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
  }
}

// KeyDown(nKey, nFlags): the keys that move and delete.
Item TGet_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item &nKey = f[1], &nFlags = f[2];
  const Item& get = getOf(self);
  const Item& parent = self[W::oWnd];
  self[W::nLastKey] = nKey;
  Item eaten = evalIfSet(self[W::bKeyDown], nKey, nFlags, self);
  // A numeric 0 from bKeyDown swallows the key; nil or any other answer lets it through.
  if (eaten.isNumeric() && eaten.num() == 0) return 0;
  long key = nKey.nl();
  ClipKey clip = readOnly(self) ? ClipKey::None : clipKeyOf(key, nFlags.nl());
  if (clip == ClipKey::Paste) {
    pasteIntoBuffer(self, clipboardText(self));
    return 0;
  }
  if (clip == ClipKey::Cut) {
    cutSelection(self);
    return 0;
  }
  switch (key) {
    // Tab and Enter move on in KeyChar, where bChange can keep the focus.
    case VK_TAB: return Item();
    case VK_PRIOR:
    case VK_NEXT:
      if (self[T::lSpinner].log()) self.send(key == VK_PRIOR ? "--"_m : "++"_m);
      break;
    case VK_UP:
    case VK_DOWN:
      if (!severalControls(parent)) break;
      parent.send(key == VK_UP ? "GoPrevCtrl"_m : "GoNextCtrl"_m, self[W::hWnd]);
      return 1;
    case VK_LEFT:
    case VK_RIGHT:
      if (key == VK_LEFT)
        leftArrow(self, nKey, nFlags);
      else
        rightArrow(self, nKey, nFlags);
      refreshButton(self);
      return 0;
    case VK_INSERT:
      if (keyDown(VK_SHIFT) || keyDown(VK_CONTROL)) break;
      toggleInsert(self);
      return 0;
    case VK_HOME:
    case VK_END:
      if (keyDown(VK_SHIFT)) {
        editKey(self, nKey, nFlags);
        // Shift extends the selection in the edit control, and the positions then follow its
        // start, not its moving end.
        long start = selectionOf(self).start + 1;
        setGetPos(self, start);
        self[T::nPos] = start;
      } else if (key == VK_HOME) {
        get.send("Home"_m);
        self.send("SetPos"_m, get.send("Pos"_m));
      } else {
        get.send("End"_m);
        long pos = getPos(self);
        // If the text fills the buffer the caret goes behind the last character: position 5 of 5
        // becomes 6, while 3 of 5 stays 3.
        self.send("SetPos"_m, pos == bufferLength(self) ? pos + 1 : pos);
      }
      refreshButton(self);
      return 0;
    case VK_DELETE:
    case VK_BACK: return deleteKey(self, nKey, nFlags);
    default: break;
  }
  return sendSuper(TGetClass(), self, "KeyDown"_m, nKey, nFlags);
}

// KeyChar(nKey, nFlags): the characters typed, Tab, Shift+Tab and Enter.
Item TGet_KeyChar(Frame& f) {
  const Item& self = f.self();
  Item nKey = f[1];
  const Item& nFlags = f[2];
  const Item& parent = self[W::oWnd];
  Item setKey = call("SETKEY"_f, nKey);
  Item eaten = evalIfSet(self[W::bKeyChar], nKey, nFlags, self);
  if (eaten.isNumeric() && eaten.num() == 0) return 0;
  long key = nKey.nl();
  if (key == VK_ESCAPE) {
    if (parent.isObject()) parent.send("KeyChar"_m, nKey, nFlags);
    return 1;
  }
  const Item& picture = self[T::cPicture];
  if (picture.isString() && picture.sv().find("@!") != std::string::npos && key >= 32 && key <= 255)
    nKey = key = call("ASC"_f, call("CHARUPPER"_f, call("CHR"_f, nKey))).nl();
  // The hot key was looked up before any change to upper case. Its block runs ahead of the
  // read-only test, so it also works in a read-only get, and the key is not typed.
  if (setKey.isBlock() && (nFlags.nl() & kExtendedKey)) {
    setKey.eval(call("PROCNAME"_f, 4), call("PROCLINE"_f, 4), self);
    return 0;
  }
  if (readOnly(self)) return 0;
  // Backspace was done by KeyDown, and so were the clipboard keys.
  if (key == VK_BACK || key == kCtrlV || key == kCtrlX) return 0;
  if (key == VK_TAB && keyDown(VK_SHIFT)) {
    Item answer = changed(self, nKey, nFlags);
    if (!isSet(self[C::bChange]) || (answer.isLogical() && answer.log())) goBack(self);
    return 0;
  }
  if (key == VK_TAB || key == VK_RETURN) {
    bool stay = false;
    // bChange is asked only when the Get was changed since it took the focus, and only a logical
    // false keeps the focus here.
    if (isSet(self[C::bChange]) && getChanged(getOf(self))) {
      Item answer = changed(self, nKey, nFlags);
      stay = answer.isLogical() && !answer.log();
    }
    if (!stay && parent.isObject()) parent.send("GoNextCtrl"_m, self[W::hWnd]);
    if (key == VK_RETURN) sendSuper(TGetClass(), self, "KeyChar"_m, nKey, nFlags);
    return 0;
  }
  if (key >= 32 && key <= 255) return typedChar(self, nKey, nFlags);
  return sendSuper(TGetClass(), self, "KeyChar"_m, nKey, nFlags);
}

// KeyUp(nKey, nFlags): the arrows that moved between controls end here.
Item TGet_KeyUp(Frame& f) {
  long key = f[1].nl();
  return key == VK_UP || key == VK_DOWN ? Item(1) : Item();
}

Item TGet_LButtonDown(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  if (designing(self)) return sendSuper(TGetClass(), self, "LButtonDown"_m, nRow, nCol, nKeyFlags);
  // The edit control places its caret first, because the position is read back from it. The mouse
  // message wants the column in the low word and the row in the high one.
  editProc(self, WM_LBUTTONDOWN, nKeyFlags, call("NMAKELONG"_f, nCol, nRow));
  long pos = selectionOf(self).end + 1;
  self[T::nPos] = pos;
  const Item& get = getOf(self);
  // A click before the first character goes to the Get's Home position, which may lie behind a
  // leading literal of the picture.
  if (getType(self) != "N" && pos == 1) {
    get.send("Home"_m);
    self.send("SetPos"_m, get.send("Pos"_m));
  } else {
    setGetPos(self, pos);
  }
  evalIfSet(self[W::bLClicked], nRow, nCol, nKeyFlags, self);
  refreshButton(self);
  return 1;
}

Item TGet_LButtonUp(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  if (designing(self)) {
    sendSuper(TGetClass(), self, "LButtonUp"_m, nRow, nCol, nKeyFlags);
    call("SYSREFRESH"_f);
    self.send("Refresh"_m);
    return 0;
  }
  std::string text = call("GETWINDOWTEXT"_f, self[W::hWnd]).str();
  std::string right = call("RTRIM"_f, text).str(), both = call("ALLTRIM"_f, text).str();
  // An opening bracket is stepped over to position 2, and an empty date, a lone zero or no text
  // puts the caret at the start, wherever the click landed.
  if (!text.empty() && text[0] == '(') {
    self[T::nPos] = 2;
    self.send("SetPos"_m, 2);
  } else if (text.empty() || right == "  /  /" || both == "0" || right == "   -  -") {
    self[T::nPos] = 1;
    self.send("SetPos"_m, 1);
  } else {
    long pos = selectionOf(self).end + 1;
    setGetPos(self, pos);
    self[T::nPos] = pos;
  }
  refreshButton(self);
  if (self[T::nPos].nl() > bufferLength(self)) self[T::nPos] = self[T::nPos] - 1;
  return Item();
}

// Spinner([bUp], [bDown], [bMin], [bMax]): the control's own vertical scroll
// bar steps the value.
Item TGet_Spinner(Frame& f) {
  const Item& self = f.self();
  if (readOnly(self)) return Item();
  self[T::bMin] = f[3];
  self[T::bMax] = f[4];
  Item up = isSet(f[1]) ? f[1] : block([](const Item& get) { return get.send("++"_m); });
  Item down = isSet(f[2]) ? f[2] : block([](const Item& get) { return get.send("--"_m); });
  // Each step is wrapped so that the get takes the focus before the action runs, as a click on the
  // scroll bar can come while another control has it.
  auto focusThen = [&](const Item& step) {
    return block(with(self, step), [](Item& get, Item& action) {
      if (!hasFocus(get)) get.send("SetFocus"_m);
      return action.eval(get);
    });
  };
  Item none;
  self[W::oVScroll] = callByName("TSCROLLBAR", {})
                          .send("WinNew"_m, 1, 2, none, true, self, focusThen(up), focusThen(down));
  return Item();
}

Item TGet_StepUp(Frame& f) { return stepValue(f.self(), 1); }
Item TGet_StepDown(Frame& f) { return stepValue(f.self(), -1); }

Item TGet_ScrollNumber(Frame& f) {
  const Item& self = f.self();
  int direction = f[1].ni() < 0 ? -1 : 1;
  Item saved = self[T::nPos];
  int decimals = 0;
  double step = numberStep(self, decimals);
  // Rounded to the picture's decimals, so that no binary remainder is kept.
  Item decPos = getOf(self).send("DecPos"_m);
  // Decimals in the picture: a buffer of 6 with the point at 4 shows 2. Stepping whole units of
  // 123.45 therefore keeps the 45 when the sum is rounded.
  long shown = decPos.isNumeric() && decPos.num() > 0 ? bufferLength(self) - decPos.nl() : 0;
  Item value = call("ROUND"_f, self.send("VarGet"_m) + Item(direction * step),
                    std::max(long(decimals), shown));
  if (outOfBounds(self, value, direction))
    call("MESSAGEBEEP"_f);
  else
    self.send("cText"_m, value);
  const Item& get = getOf(self);
  // Losing and taking the focus makes the Get load its buffer from the variable again; that moves
  // its position, so the saved one is restored last.
  get.send("KillFocus"_m);
  get.send("SetFocus"_m);
  self.send("SetPos"_m, saved);
  return Item();
}

// ScrollDate(nDirection): the day, the month or the year under the caret.
// The date is computed by the calendar, so the date format is never touched.
Item TGet_ScrollDate(Frame& f) {
  const Item& self = f.self();
  int direction = f[1].ni() < 0 ? -1 : 1;
  std::string format = call("SET"_f, _SET_DATEFORMAT).str();
  long nPos = self[T::nPos].nl();
  auto letterAt = [&](long p) {
    return p >= 1 && p <= long(format.size()) ? char(std::toupper(format[std::size_t(p - 1)]))
                                              : ' ';
  };
  char part = letterAt(nPos);
  // On a separator or behind the end, the letter to the left decides: in dd/mm/yyyy position 3 is
  // a slash, so position 2 makes it the day.
  if (part != 'D' && part != 'M' && part != 'Y' && nPos > 1) part = letterAt(nPos - 1);
  Item date = self.send("VarGet"_m);
  if (!date.isDate() || date.julian() == 0) return Item();
  YearMonthDay d = ymdFromJulian(std::int32_t(date.julian()));
  std::int32_t next = std::int32_t(date.julian());
  if (part == 'D') {
    next += direction;
  } else if (part == 'M' || part == 'Y') {
    if (part == 'M') {
      d.month += direction;
      if (d.month > 12) d.month = 1, ++d.year;
      if (d.month < 1) d.month = 12, --d.year;
    } else {
      d.year += direction;
    }
    // The day is cut to the length of the new month: from 31 January 2023 one month up gives 28
    // February. Without this the calendar would find no such date and the step would be lost.
    d.day = std::min(d.day, daysIn(d.year, d.month));
    next = julianFromYMD(d.year, d.month, d.day);
  } else {
    return Item();
  }
  if (next <= 0) return Item();
  Item newDate = Item::date(next);
  if (outOfBounds(self, newDate, direction)) {
    call("MESSAGEBEEP"_f);
  } else {
    self.send("cText"_m, newDate);
  }
  if (part == 'D') {
    self.send("SetSel"_m, 0, 2);
  } else if (part == 'M') {
    self.send("SetSel"_m, 3, 5);
    self[T::nPos] = 5;
  } else {
    self.send("SetSel"_m, 6, 12);
    self[T::nPos] = call("LEN"_f, call("DTOC"_f, newDate)) - 1;
  }
  return Item();
}

}  // namespace cz

// LASTDAY(dDate): the number of the last day of dDate's month.
CZ_FUNCTION(LASTDAY) {
  // An empty date or a value of another type gives 0, which is no day of a month; 15 February 2024
  // gives 29.
  if (!f[1].isDate() || f[1].julian() == 0) return 0;
  YearMonthDay d = ymdFromJulian(std::int32_t(f[1].julian()));
  return daysIn(d.year, d.month);
}
