// TRadio and TRadMenu: radio buttons bound to one numeric variable.  The
// menu owns the buttons in option order and keeps no option of its own: it
// reads and writes the variable through bSetGet and evaluates bChange when
// the option changes.  Each button knows its menu and its option number.
#include "corvane/radio.h"

#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using R = TRadioData;
using M = TRadMenuData;

namespace {

// Builds a set of radio buttons for a menu object and keeps their check marks in step with the
// variable behind it. New makes the buttons from captions and Redefine from control ids; both hand
// each button the menu and a number counted from 1. A click runs from the button's Click through
// the menu's Select and SetOption to _nOption, which writes the variable. Refresh works the other
// way, from the variable to the marks. The marks live in the button windows, so bSetGet must be
// stored before an option is read, and a mark needs a window to be shown.
bool themed() { return call("ISAPPTHEMED"_f).log(); }

// A themed button that is not transparent paints over its parent's themed
// background.
bool themedOpaque(const Item& self) { return themed() && !self[C::lTransparent].log(); }

// Gives 0 while aItems is not an array, so the loops over the buttons do nothing on a menu that
// has not been filled.
std::size_t countOf(const Item& menu) {
  const Item& items = menu[M::aItems];
  return items.isArray() ? items.len() : 0;
}

// The option as a button number: 0 when it names none.
std::size_t buttonNumber(const Item& menu, const Item& option) {
  if (!option.isNumeric()) return 0;
  double n = option.num();
  // The range is tested before the cast to long, so the cast only sees numbers that fit. With 3
  // buttons, 2 gives 2, while 0, 4 and 2.5 give 0.
  return n >= 1 && n <= double(countOf(menu)) && n == double(long(n)) ? std::size_t(n) : 0;
}

Item option(const Item& menu) { return menu.send("nOption"_m); }

// Numbers count from 1. There is no range check here, so n must come from a loop up to countOf or
// from a nonzero buttonNumber.
Item button(const Item& menu, std::size_t n) { return menu[M::aItems][n]; }

// The same message to every button of the menu.
void toEveryButton(const Item& menu, Site msg) {
  for (std::size_t n = 1, count = countOf(menu); n <= count; ++n) button(menu, n).send(msg);
}

// Help ids for count buttons: 100, 101, ... without any; a short list goes
// on with its first id (or the default ids when it is empty).
Item helpIds(const Item& given, std::size_t count) {
  Item ids = Item::array();
  std::size_t have = given.isArray() ? given.len() : 0;
  // The ids 200 and 210 for four buttons become 200, 210, 200, 200. With no ids, the first button
  // gets 99 + 1 = 100.
  for (std::size_t n = 1; n <= count; ++n)
    ids.push(n <= have ? given[n] : have > 0 ? given[1] : Item(std::int64_t(99 + n)));
  return ids;
}

// Without a text colour both colours come from the parent window.
void parentColours(const Item& oWnd, Item& nClrText, Item& nClrPane) {
  // The text colour alone decides: a pane colour given without a text colour is replaced too, and
  // one given with it is kept.
  if (isSet(nClrText) || !oWnd.isObject()) return;
  nClrPane = oWnd[W::nClrPane];
  nClrText = oWnd[W::nClrText];
}

// Paints straight to the window's device context, outside any paint message. The context must be
// released for the same window it was taken from.
void paintParentBack(const Item& self) {
  const Item& hWnd = self[W::hWnd];
  if (!hasHandle(hWnd)) return;
  Item hDC = call("GETDC"_f, hWnd);
  call("DRAWPBACK"_f, hWnd, hDC);
  call("RELEASEDC"_f, hWnd, hDC);
}

}  // namespace

namespace cz {

Item TRadio_New(Frame& f);
Item TRadio_Redefine(Frame& f);
Item TRadio_KeyDown(Frame& f);
Item TRadio_Refresh(Frame& f);

// lChecked holds the wanted mark until there is a window to show it. After that SetCheck writes
// both, and lIsChecked renews the field from the window.
CZ_CLASS(TRadio, TControl) {
  c.method("New", TRadio_New);
  c.method("Redefine", TRadio_Redefine);
  c.method("Click", [](const Item& self) {
    const Item& menu = self[R::oRadMenu];
    if (menu.isObject()) {
      // Select must come before Refresh. Select moves the option to this button; Refresh then
      // compares the real marks with the variable, and moves the mark back if the variable did not
      // take the new number.
      menu.send("Select"_m, self);
      menu.send("Refresh"_m);
    }
    sendSuper(TRadioClass(), self, "Click"_m);
  });
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TRadioClass(), self, "cToChar"_m, "BUTTON"); });
  c.method("EraseBkGnd", [](const Item& self, const Item& hDC) {
    // A nonzero answer to WM_ERASEBKGND tells Windows that the background is done, so no inherited
    // erasing happens for such a button.
    if (themedOpaque(self)) return Item(1);
    return sendSuper(TRadioClass(), self, "EraseBkGnd"_m, hDC);
  });
  c.method("LostFocus", [](const Item& self, const Item& hNew) {
    return sendSuper(TRadioClass(), self, "LostFocus"_m, hNew);
  });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TRadioClass(), self, "Initiate"_m, hDlg);
    // Redefine only stores lChecked and sends nothing to a window, so the mark is applied here,
    // after the inherited Initiate.
    return self.send("SetCheck"_m, self[R::lChecked].log());
  });
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item result = sendSuper(TRadioClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
             // The inherited method runs in both cases; its result is passed on only while the
             // button can be dragged, and nil is returned otherwise.
             return self[C::lDrag].log() ? result : Item();
           });
  // Touches neither the variable nor the other buttons. BM_SETCHECK does not clear the rest of the
  // group, so whoever moves the mark has to uncheck the old button as well.
  c.method("SetCheck", [](const Item& self, const Item& lOn) {
    self[R::lChecked] = lOn.log();
    return self.send("SendMsg"_m, BM_SETCHECK, lOn.log() ? 1 : 0);
  });
  c.method("lIsChecked", [](const Item& self) {
    // Asks the window instead of trusting the field, because an automatic radio button changes its
    // own mark on a click without passing through SetCheck.
    self[R::lChecked] = self.send("SendMsg"_m, BM_GETCHECK).num() == 1;
    return self[R::lChecked];
  });
  c.method("Check", [](const Item& self) { return self.send("SetCheck"_m, true); });
  c.method("UnCheck", [](const Item& self) { return self.send("SetCheck"_m, false); });
  c.method("Default", [](const Item& self) {
    // Sends only a set mark, since a newly created button starts unchecked.
    if (self[R::lChecked].log()) self.send("SetCheck"_m, true);
  });
  c.method("KeyDown", TRadio_KeyDown);
  c.method("Refresh", TRadio_Refresh);
  c.method("SetText", [](const Item& self, const Item& cText) {
    // The parent's background has to go down before the caption is set; painted afterwards it
    // would cover the new text.
    if (themedOpaque(self)) paintParentBack(self);
    self[W::cCaption] = cText;
    call("SETWINDOWTEXT"_f, self[W::hWnd], cText);
  });
}

// New(nRow, nCol, cCaption, lGroup, lChecked, nPos, oWnd, oRadMenu, nHelpId,
//     nClrText, nClrPane, cMsg, lUpdate, bWhen, nWidth, nHeight, bValid,
//     lDesign, lPixel)
Item TRadio_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item cCaption = orDefault(f[3], "");
  bool lGroup = f[4].log(), lDesign = f[18].log(), lPixel = f[19].log();
  Item oWnd = isSet(f[7]) ? f[7] : call("GETWNDDEFAULT"_f);
  const Item &nWidth = f[15], &nHeight = f[16];

  // Without lPixel, row and column are text units. Row 2, column 3 and a five-letter caption with
  // no sizes give top 26, left 3 * 7 + 4 = 25, bottom 38 and right 25 + 25 = 50. The 4 is added to
  // the left edge for pixel positions too.
  self[W::nTop] = lPixel ? nRow : nRow * orDefault(nHeight, 13);
  self[W::nLeft] = (lPixel ? nCol : nCol * Item(7)) + Item(4);
  self[W::nBottom] = self[W::nTop] + orDefault(nHeight, 12);
  self[W::nRight] = self[W::nLeft] + (isSet(nWidth) ? nWidth : call("LEN"_f, cCaption) * Item(5));
  self[W::cCaption] = cCaption;
  std::uint32_t style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
  // WS_GROUP starts a new group, and automatic radio buttons clear each other only within one. The
  // menu therefore sets lGroup for its first button alone.
  if (lGroup) style |= WS_GROUP;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[W::nHelpId] = f[9];
  self[R::lChecked] = orDefault(f[5], false).log();
  self[R::nPos] = orDefault(f[6], 1);
  self[W::oWnd] = oWnd;
  self[R::oRadMenu] = f[8];
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[W::cMsg] = f[12];
  self[C::lUpdate] = orDefault(f[13], false);
  self[W::bWhen] = f[14];
  self[W::bValid] = f[17];
  self.send("SetColor"_m, f[10], f[11]);

  // Default sends the mark to the window, so it must follow Create. When the parent has no window
  // yet, none is made here either, and lChecked waits for Initiate.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "BUTTON");
    self.send("Default"_m);
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// Redefine(nId, lChecked, nPos, oWnd, oRadMenu, nHelpId, nClrText, nClrPane,
//          cMsg, lUpdate, bWhen, bValid)
Item TRadio_Redefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  self[W::nId] = f[1];
  self[R::lChecked] = orDefault(f[2], false).log();
  self[R::nPos] = orDefault(f[3], 1);
  self[W::oWnd] = oWnd;
  self[R::oRadMenu] = f[5];
  self[W::nHelpId] = orDefault(f[6], 100);
  self[W::cMsg] = f[9];
  self[C::lUpdate] = orDefault(f[10], false);
  self[W::bWhen] = f[11];
  self[W::bValid] = f[12];
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self.send("SetColor"_m, f[7], f[8]);
  oWnd.send("DefControl"_m, self);
  return self;
}

// KeyDown(nKey, nFlags): the arrows move the option, the check mark and the
// focus with it.
Item TRadio_KeyDown(Frame& f) {
  const Item& self = f.self();
  const Item& menu = self[R::oRadMenu];
  long key = f[1].nl();
  bool next = key == VK_DOWN || key == VK_RIGHT, prev = key == VK_UP || key == VK_LEFT;
  // Other keys, and a button without a menu, keep the inherited handling.
  if ((!next && !prev) || !menu.isObject())
    return sendSuper(TRadioClass(), self, "KeyDown"_m, f[1], f[2]);
  menu.send(next ? "GoNext"_m : "GoPrev"_m);
  // GoNext and GoPrev may write the variable without moving the marks, so every button compares
  // itself with it here. The menu's own Refresh would evaluate bChange a second time.
  for (std::size_t n = 1, count = countOf(menu); n <= count; ++n) button(menu, n).send("Refresh"_m);
  // The option is read again because the move has changed it. If it names no button, the focus
  // stays where it is.
  if (std::size_t n = buttonNumber(menu, option(menu))) button(menu, n).send("SetFocus"_m);
  return 0;
}

// Refresh(): checked when the menu's option is this button's number; an
// option that is not a number, or 0, becomes 1.
Item TRadio_Refresh(Frame& f) {
  const Item& self = f.self();
  const Item& menu = self[R::oRadMenu];
  if (!menu.isObject()) return Item();
  Item value = option(menu);
  if (!value.isNumeric() || value.num() == 0) {
    value = 1;
    // Written directly through bSetGet and not through _nOption, so this correction does not
    // evaluate bChange. A number beyond the last button is not corrected; it just leaves this
    // button unchecked.
    menu[M::bSetGet].eval(value);
  }
  self.send("SetCheck"_m, value.num() == self[R::nPos].num());
  return Item();
}

Item TRadMenu_New(Frame& f);
Item TRadMenu_Redefine(Frame& f);
Item TRadMenu_Refresh(Frame& f);
Item TRadMenu_SetOption(Frame& f);
Item TRadMenu_GoPrevNext(Frame& f);

// There are two ways to set the option: _nOption writes the variable and leaves the marks alone,
// while SetOption checks the number and moves the mark as well. The menu sends window matters such
// as Show or SetFont on to its buttons.
CZ_CLASS(TRadMenu, HBObject) {
  c.classData("aProperties", Item::array({"aItems"}));
  c.classData("aEvents", Item::array({Item::array({"OnChange", "Self"})}));

  c.method("New", TRadMenu_New);
  c.method("Redefine", TRadMenu_Redefine);
  // Define(bSetGet, bChange, cMsg, lUpdate): a menu whose buttons come one by
  // one through AddRadio.
  c.method("Define", [](const Item& self, const Item& bSetGet, const Item& bChange,
                        const Item& cMsg, const Item& lUpdate) {
    self[M::aItems] = Item::array();
    self[M::bSetGet] = bSetGet;
    self[M::bChange] = bChange;
    self[M::cMsg] = cMsg;
    self[M::lUpdate] = lUpdate;
    // Must follow the assignments above: _nOption writes the 1 through bSetGet and then evaluates
    // bChange.
    if (!option(self).isNumeric()) self.send("_nOption"_m, 1);
    return self;
  });
  c.method("AddRadio", [](const Item& self, const Item& oRadio) {
    if (!self[M::aItems].isArray()) self[M::aItems] = Item::array();
    // The place in aItems is the number the menu uses, so buttons must be added in the order of
    // their nPos, starting with 1.
    self[M::aItems].push(oRadio);
  });
  // The block reads when evaluated without an argument and writes when given one, as in _nOption.
  c.method("nOption", [](const Item& self) { return evalIfSet(self[M::bSetGet]); });
  c.method("_nOption", [](const Item& self, const Item& nOption) {
    Item current = option(self);
    // An equal number stops here, so bChange runs only for a real change. The range is not
    // checked; SetOption does that before calling.
    if (current.isNumeric() && nOption.isNumeric() && current.num() == nOption.num()) return;
    // The variable is written first, so that bChange already finds the new option.
    evalIfSet(self[M::bSetGet], nOption);
    evalIfSet(self[M::bChange], self);
  });
  c.method("Refresh", TRadMenu_Refresh);
  c.method("Set3DLook", [](const Item& self) {
    for (std::size_t n = 1, count = countOf(self); n <= count; ++n)
      button(self, n).send("Set3DLook"_m, true);
  });
  c.method("End", [](const Item& self) { toEveryButton(self, "End"_m); });
  c.method("Disable", [](const Item& self) { toEveryButton(self, "Disable"_m); });
  c.method("Enable", [](const Item& self) { toEveryButton(self, "Enable"_m); });
  c.method("SetOption", TRadMenu_SetOption);
  // Finds the button by window handle, not by nPos. No match sends 0, which SetOption ignores.
  c.method("Select", [](const Item& self, const Item& oRadio) {
    std::size_t found = 0;
    for (std::size_t n = 1, count = countOf(self); n <= count && !found; ++n)
      if (oRadio.isObject() && sameHandle(button(self, n)[W::hWnd], oRadio[W::hWnd])) found = n;
    self.send("SetOption"_m, std::int64_t(found));
  });
  c.method("GoPrevNext", TRadMenu_GoPrevNext);
  c.method("GoPrev", [](const Item& self) { return self.send("GoPrevNext"_m, false); });
  c.method("GoNext", [](const Item& self) { return self.send("GoPrevNext"_m, true); });
  c.method("Show", [](const Item& self) { toEveryButton(self, "Show"_m); });
  c.method("Hide", [](const Item& self) { toEveryButton(self, "Hide"_m); });
  c.method("SetFont", [](const Item& self, const Item& oFont) {
    for (std::size_t n = 1, count = countOf(self); n <= count; ++n)
      button(self, n).send("SetFont"_m, oFont);
  });
}

// New(nRow, nCol, acItems, bSetGet, oWnd, anHelpIds, bChange, nClrText,
//     nClrPane, cMsg, lUpdate, bWhen, nWidth, nHeight, bValid, lDesign, l3D,
//     lPixel)
Item TRadMenu_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item acItems = f[3].isArray() ? f[3] : Item::array();
  Item oWnd = isSet(f[5]) ? f[5] : call("GETWNDDEFAULT"_f);
  Item nClrText = f[8], nClrPane = f[9];
  const Item& nHeight = f[14];
  bool lPixel = f[18].log();
  parentColours(oWnd, nClrText, nClrPane);

  // The distance between buttons is in pixels with lPixel and in rows without. Row 10 with height
  // 20 in pixels gives tops 10, 30, 50; row 2 in text units without a height gives rows 2, 3, 4,
  // which the button's New turns into 26, 39, 52.
  Item step = lPixel ? orDefault(nHeight, 13) : isSet(nHeight) ? nHeight / Item(13) : Item(1);
  std::size_t count = acItems.len();
  Item ids = helpIds(f[6], count);
  self[M::aItems] = Item::array();
  self[M::bSetGet] = f[4];
  self[M::bChange] = f[7];
  self[M::cMsg] = f[10];
  self[M::lUpdate] = orDefault(f[11], false);
  // bChange can run here while aItems is still empty, so the block must not count on the buttons.
  // Only a value that is not a number is replaced; 0 stays and leaves every button unchecked.
  if (!option(self).isNumeric()) self.send("_nOption"_m, 1);

  Item value = option(self);
  for (std::size_t n = 1; n <= count; ++n) {
    Item checked = value.isNumeric() && value.num() == double(n);
    // Arguments go by position and must match the button's New. Only the first button opens a
    // group, which joins the whole menu into one.
    self[M::aItems].push(TRadioClass().instance().send(
        "New"_m, nRow + Item(std::int64_t(n - 1)) * step, nCol, acItems[n], n == 1, checked,
        std::int64_t(n), oWnd, self, ids[n], nClrText, nClrPane, f[10], f[11], f[12], f[13],
        nHeight, f[15], f[16], f[18]));
  }
  // Has to wait until the loop has filled aItems, because it is sent on to the buttons there.
  if (f[17].log()) self.send("Set3DLook"_m);
  return self;
}

// Redefine(bSetGet, oWnd, anHelpIds, anIds, bChange, nClrText, nClrPane, cMsg,
//          lUpdate, bWhen, bValid)
Item TRadMenu_Redefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[2]) ? f[2] : call("GETWNDDEFAULT"_f);
  Item anIds = f[4].isArray() ? f[4] : Item::array();
  Item nClrText = f[6], nClrPane = f[7];
  parentColours(oWnd, nClrText, nClrPane);
  // The ids decide how many buttons there are; without an array of them the menu stays empty.
  std::size_t count = anIds.len();
  Item ids = helpIds(f[3], count);
  self[M::bSetGet] = f[1];
  self[M::aItems] = Item::array();
  self[M::bChange] = f[5];
  self[M::cMsg] = f[8];
  self[M::lUpdate] = orDefault(f[9], false);
  Item value = option(self);
  // Unlike New, this also turns 0 into 1, and writes it without evaluating bChange. The loop below
  // then marks the first button.
  if (!value.isNumeric() || value.num() == 0) {
    value = 1;
    evalIfSet(self[M::bSetGet], value);
  }
  for (std::size_t n = 1; n <= count; ++n)
    self[M::aItems].push(TRadioClass().instance().send(
        "Redefine"_m, anIds[n], value.num() == double(n), std::int64_t(n), oWnd, self, ids[n],
        nClrText, nClrPane, f[8], f[9], f[10], f[11]));
  return self;
}

// SetOption(nOption): a button number other than the current one moves the
// check mark to it; anything else changes nothing.
Item TRadMenu_SetOption(Frame& f) {
  const Item& self = f.self();
  std::size_t n = buttonNumber(self, f[1]);
  Item current = option(self);
  if (!n || (current.isNumeric() && current.num() == double(n))) return Item();
  // The old button must be found from the value read before the variable is written. Going from 1
  // to 3 unchecks 1, writes 3, evaluates bChange and then checks 3. An old value that named no
  // button has no mark to clear.
  if (std::size_t old = buttonNumber(self, current)) button(self, old).send("UnCheck"_m);
  self.send("_nOption"_m, std::int64_t(n));
  button(self, n).send("Check"_m);
  return Item();
}

// GoPrevNext(lNext): the option moves to the next (or previous) button that
// its bWhen allows, wrapping at the ends.
Item TRadMenu_GoPrevNext(Frame& f) {
  const Item& self = f.self();
  bool next = f[1].log();
  std::size_t count = countOf(self);
  if (!count) return self;
  Item current = option(self);
  // A value that is not a number counts as 0, which lies before the first button.
  long pos = current.isNumeric() ? long(current.num()) : 0, last = long(count);
  for (std::size_t step = 0; step <= count; ++step) {
    // Values outside the range enter at an end: with 3 buttons, both 0 and 9 lead to 1 going
    // forward and to 3 going back.
    if (next)
      pos = pos < 1 || pos >= last ? 1 : pos + 1;
    else
      pos = pos <= 1 || pos > last ? last : pos - 1;
    if (button(self, std::size_t(pos)).send("lWhen"_m).log()) {
      // Only the variable and bChange are served here; the caller has to bring the marks into
      // line, as KeyDown does.
      self.send("_nOption"_m, std::int64_t(pos));
      return self;
    }
  }
  self.send("SetOption"_m, std::int64_t(pos));
  return self;
}

// Refresh(): the check marks follow the variable; a variable that names no
// button leaves none checked.
Item TRadMenu_Refresh(Frame& f) {
  const Item& self = f.self();
  std::size_t count = countOf(self);
  if (!count) return Item();
  Item value = option(self);
  std::size_t found = 0;
  // Asks the windows for their real marks and stops at the first one set.
  for (std::size_t n = 1; n <= count && !found; ++n)
    if (button(self, n).send("lIsChecked"_m).log()) found = n;
  std::size_t wanted = buttonNumber(self, value);
  // Nothing has moved, so bChange is not evaluated. This also keeps the Refresh after a click from
  // reporting the same change twice.
  if (found == wanted) return Item();
  if (found) button(self, found).send("UnCheck"_m);
  if (wanted) {
    button(self, wanted).send("Check"_m);
    // Code may have set the variable directly, past _nOption, so the change is reported here. With
    // the mark on 1 and the variable now 2, the mark moves and bChange runs once; with the
    // variable at 0, the mark is only cleared.
    evalIfSet(self[M::bChange], self);
  }
  return Item();
}

// The named fields become positional arguments, so their order must stay that of f[1] to f[18] in
// TRadMenu_New. The object is made from cls, which lets a derived class be passed.
Item TRadMenu::New(const TRadMenuNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.acItems, a.bSetGet, a.oWnd, a.anHelpIds,
                             a.bChange, a.nClrText, a.nClrPane, a.cMsg, a.lUpdate, a.bWhen,
                             a.nWidth, a.nHeight, a.bValid, a.lDesign, a.l3D, a.lPixel);
}

// The same rule holds here for f[1] to f[11] in TRadMenu_Redefine.
Item TRadMenu::Redefine(const TRadMenuRedefine& a, const Class& cls) {
  return cls.instance().send("Redefine"_m, a.bSetGet, a.oWnd, a.anHelpIds, a.anIds, a.bChange,
                             a.nClrText, a.nClrPane, a.cMsg, a.lUpdate, a.bWhen, a.bValid);
}

}  // namespace cz
