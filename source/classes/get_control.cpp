// TGet: the class's list in slot order with its short methods; the three
// creation paths (New on a live window or into a dialog, ReDefine), the
// window text it shows, the selection and the position, focus entry and
// exit with validation, the clipboard and the "..." button.  The keys, the
// mouse, the spinner and the value scrolling live in get_keys.cpp.
#include "corvane/brush.h"
#include "corvane/clipboard.h"
#include "corvane/cursor.h"
#include "corvane/font.h"
#include "corvane/messages.h"
#include "corvane/set.h"
#include "get_shared.h"

using namespace cz;
using namespace cz::getctl;

namespace {

// The mask character DispText writes for a password when the application is themed; without
// theming it writes an asterisk.
constexpr int kBullet = 149;
constexpr long kEsPassword = ES_PASSWORD;
constexpr long kEmSetCueBanner = 0x1501;  // ECM_FIRST + 1, comctl32 v6

Item sysColor(int index) { return call("GETSYSCOLOR"_f, index); }

// Answers a reference to the class-wide value, so an assignment through it, as in SetColorFocus,
// reaches every get of the class and not one control.
Item& classFlag(const char* name) { return TGetClass().classData(name); }

// A colour that may be given as a block answering it.
Item colourOf(const Item& v) { return v.isBlock() ? v.eval() : v; }

bool isNumericOrDate(const std::string& type) { return type == "N" || type == "D"; }

// The picture without its thousands separators, for editing.
Item withoutCommas(const Item& picture) {
  // A get without a picture has nil here and gets it back untouched. With one, "@E 999,999.99"
  // becomes "@E 999999.99" while the get is being edited; LostFocus puts the full picture back.
  if (!picture.isString()) return picture;
  std::string p = picture.str();
  std::erase(p, ',');
  return p;
}

// What New and ReDefine both start a get with; the disabled colours start
// as the normal ones.
void startState(const Item& self, const Item& nClrFore, const Item& nClrBack) {
  // Caret position is 1-based, so 1 is the first character. lFocused starts false, which keeps
  // SetPos from moving the Get's own position until GotFocus has run. The default bPostKey hands
  // the buffer back unchanged.
  self[T::nPos] = 1;
  self[W::lFocused] = false;
  self[T::bPostKey] = block([](const Item&, const Item& buffer) { return buffer; });
  self[T::hHeap] = 0;
  self[T::nTxtStyle] = 6;
  self.send("SetColor"_m, nClrFore, nClrBack);
  self[T::nClrTextDis] = nClrFore;
  self[T::nClrPaneDis] = nClrBack;
  self[T::lAdjustBtn] = false;
  self[T::lBtnTransparent] = false;
}

// The font of a password get that was given none.
Item passwordFont() {
  // New and Initiate each call this only when the get has no font object, and release the font
  // with End once the window has been set up with it.
  return TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -14, .lBold = true});
}

// The block of a get made without one: a text of 50 spaces of its own.
Item ownTextBlock() {
  // Each call makes a new block with its own captured text, so two gets made without a block don't
  // share a value. The argument count decides between storing and reading, so a nil passed
  // explicitly is stored too.
  return block(with(Item(std::string(50, ' '))), [](Item& text, Frame& f) {
    if (f.pcount() > 0) text = f[1];
    return text;
  });
}

// The cue banner, sent as the wide text the edit control wants.
void sendCueBanner(const Item& self) {
  // An absent or empty cue sends nothing. The true passed with the message asks the control to go
  // on showing the banner while it has the focus and is still empty.
  const Item& cue = self[T::cCueText];
  if (cue.isString() && !empty(cue))
    call("SENDWIDESTRINGMESSAGE"_f, self[W::hWnd], kEmSetCueBanner, true, cue);
}

// The Get focused for an edit made from outside the keyboard; answers
// whether it was focused already.
bool focusGet(const Item& self) {
  // Works on the Get object, not on the window focus. The answer has to be handed to afterEdit,
  // which drops the Get's focus again only if this function had to set it.
  const Item& get = getOf(self);
  bool was = get.send("HasFocus"_m).log();
  if (!was) get.send("SetFocus"_m);
  return was;
}

// After an edit of the buffer: the variable, the window and the caret.
void afterEdit(const Item& self, bool wasFocused) {
  // The order matters: the variable is stored first, then the window text is replaced, which loses
  // the caret, so the position is set after it. KillFocus comes last so that the buffer and the
  // position are read while the Get is still focused.
  const Item& get = getOf(self);
  get.send("Assign"_m);
  self.send("DispText"_m);
  Item pos = get.send("Pos"_m);
  self.send("SetPos"_m, pos);
  if (!wasFocused) get.send("KillFocus"_m);
}

Item TGet_New(Frame& f);
Item TGet_ReDefine(Frame& f);
Item TGet_Create(Frame& f);
Item TGet_CreateButton(Frame& f);
Item TGet_Initiate(Frame& f);
Item TGet_GotFocus(Frame& f);
Item TGet_LostFocus(Frame& f);
Item TGet_Paint(Frame& f);
Item TGet_MouseMove(Frame& f);

}  // namespace

namespace cz {

// The Get inside each control keeps the buffer, the picture and the position, but Display is left
// without an action: the text reaches the screen through the edit control, by way of DispText.
CZ_CLASS(TClipGet, Get) { c.virtual_("Display"); }

Item TGet_HandleEvent(Frame& f);
Item TGet_KeyDown(Frame& f);
Item TGet_KeyChar(Frame& f);
Item TGet_KeyUp(Frame& f);
Item TGet_LButtonDown(Frame& f);
Item TGet_LButtonUp(Frame& f);
Item TGet_Spinner(Frame& f);
Item TGet_StepUp(Frame& f);
Item TGet_StepDown(Frame& f);
Item TGet_ScrollDate(Frame& f);
Item TGet_ScrollNumber(Frame& f);

// Each control keeps two copies of its text in step: the buffer of the Get in oGet, and the text
// of the edit window. Edits go to the buffer first, Assign carries them to the variable through
// bSetGet, and DispText copies the buffer to the window. nPos remembers the caret between the two,
// and between one focus and the next.
CZ_CLASS(TGet, TControl) {
  // Shared by all gets. While lDisColors is true, Paint gives disabled gets the system colours and
  // passes over nClrTextDis and nClrPaneDis. lClrFocus turns on the pane colour nClrFocus for the
  // get that has the focus.
  c.classData("lDisColors", true);
  c.classData("lClrFocus", false);
  c.classData("nClrFocus", call("NRGB"_f, 235, 235, 145));

  c.method("New", TGet_New);
  c.method("Assign", [](const Item& self) { return getOf(self).send("Assign"_m); });
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TGetClass(), self, "cToChar"_m, "EDIT"); });
  c.method("Copy", [](const Item& self) {
    // A password never leaves the control, as the system's own edit keeps it.
    if (isPassword(self)) return;
    Item text = self.send("GetSel"_m);
    if (!TClipBoard::New({.oWnd = self}).send("SetText"_m, text).log())
      call("MSGALERT"_f, "The clipboard is not available now!");
  });
  c.method("Create", TGet_Create);
  c.method("CreateButton", TGet_CreateButton);
  c.method("Cut", [](const Item& self) {
    // The message has to come from here, because cutSelection returns silently for a read-only
    // get.
    if (readOnly(self)) {
      call("MSGALERT"_f, "The get is read only!", "Can't cut");
      return;
    }
    cutSelection(self);
  });
  c.method("Default", [](const Item& self) {
    if (isSet(self[W::oFont]))
      self.send("SetFont"_m, self[W::oFont]);
    else
      self.send("GetFont"_m);
  });
  c.method("Destroy", [](const Item& self) {
    if (self[T::hHeap].num() != 0) self[T::hHeap] = 0;
    return sendSuper(TGetClass(), self, "Destroy"_m);
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  // Answering 1 tells Windows that the background is dealt with. Paint fills it itself just before
  // the text, so erasing here as well would only add flicker.
  c.method("EraseBkGnd", [](const Item&) { return 1; });
  c.method("cGenPrg", [](const Item& self) {
    // Pads each number to three characters, so a top of 10 and a left of 20 give "@  10,  20 GET
    // oGet SIZE". STR answers asterisks for a number that needs more than three.
    auto n3 = [](const Item& v) { return call("STR"_f, v, 3); };
    return Item("\r\n   @ ") + n3(self[W::nTop]) + Item(", ") + n3(self[W::nLeft]) +
           Item(" GET oGet SIZE ") + n3(self.send("nWidth"_m)) + Item(", ") +
           n3(self.send("nHeight"_m)) + Item(" PIXEL OF oWnd \r\n");
  });
  c.method("GetDlgCode", [](const Item& self, const Item& nKey) {
    const Item& parent = self[W::oWnd];
    // The key is noted in the parent only when it has more than one control, that is, when there
    // is another control to move to.
    if (parent.isObject() && parent[W::aControls].isArray() && parent[W::aControls].len() > 1)
      parent[W::nLastKey] = nKey;
    // Claims every key for the control; otherwise the dialog manager would take Tab, Enter, Esc
    // and the arrows before KeyDown could see them.
    return DLGC_WANTALLKEYS;
  });
  c.method("GoHome", [](const Item& self) {
    const Item& get = getOf(self);
    // Home goes to the first position that can be edited, which need not be 1 when the picture
    // starts with literal characters; that is why the position is read back from the Get for
    // SetPos. For a number the clear flag makes the next key typed start a new value.
    get.send("Home"_m);
    if (getType(self) == "N") get.send("_Clear"_m, true);
    self.send("SetPos"_m, get.send("Pos"_m));
    return self;
  });
  c.method("GotFocus", TGet_GotFocus);
  c.method("HandleEvent", TGet_HandleEvent);
  c.method("Initiate", TGet_Initiate);
  c.method("KeyDown", TGet_KeyDown);
  c.method("KeyChar", TGet_KeyChar);
  c.method("KeyUp", TGet_KeyUp);
  c.method("LButtonDown", TGet_LButtonDown);
  c.method("LButtonUp", TGet_LButtonUp);
  // For an edit control a limit of 0 means the largest length it supports, not that nothing can be
  // typed.
  c.method("LimitText",
           [](const Item& self) { return call("SENDMESSAGE"_f, self[W::hWnd], EM_LIMITTEXT, 0); });
  c.method("LostFocus", TGet_LostFocus);
  c.method("MouseMove", TGet_MouseMove);
  // One body serves reading and assigning: an argument means an assignment, which stores the value
  // and refreshes the control before the text is read back.
  c.method({"cText", "_cText"}, [](const Item& self, Frame& f) {
    if (f.pcount() == 1) {
      self.send("VarPut"_m, f[1]);
      self.send("Refresh"_m);
    }
    Item text = call("GETWINDOWTEXT"_f, self[W::hWnd]);
    // With a cue text DispText may leave the window empty so that the banner shows. The buffer is
    // answered then, so callers get the padded text of the get and not an empty string.
    if (empty(text) && !empty(self[T::cCueText])) return getOf(self).send("Buffer"_m);
    return text;
  });
  c.method("ReDefine", TGet_ReDefine);
  c.method("Refresh", [](const Item& self) {
    const Item& get = getOf(self);
    // The Get must be focused before UpdateBuffer can load the variable into its buffer, and
    // DispText then shows that buffer. The Get stays focused afterwards, which is why GotFocus
    // starts with a KillFocus.
    get.send("SetFocus"_m);
    get.send("UpdateBuffer"_m);
    self.send("DispText"_m);
    self.send("GoHome"_m);
  });
  c.method("DispText", [](const Item& self) {
    std::string buffer = bufferOf(self);
    Item text;
    if (isPassword(self) && getType(self) == "C") {
      // Only the used part is masked: "abc" followed by seven spaces shows three characters, and a
      // buffer of nothing but spaces gives npos and shows none. Without this the padding would
      // look like part of the password.
      std::size_t used = buffer.find_last_not_of(' ');
      std::size_t n = used == std::string::npos ? 0 : used + 1;
      text = std::string(n, call("ISAPPTHEMED"_f).log() ? char(kBullet) : '*');
    } else if (!empty(self[T::cCueText]) && empty(self.send("VarGet"_m)) && !hasFocus(self)) {
      // A buffer of spaces counts as text for the edit control and would hide the cue banner, so
      // an empty value is shown as really empty text until the control has the focus.
      text = "";
    } else {
      text = buffer;
    }
    call("SETWINDOWTEXT"_f, self[W::hWnd], text);
    return Item();
  });
  c.method("GetSel", [](const Item& self) {
    Selection s = selectionOf(self);
    if (s.empty()) return Item("");
    // The selection is 0-based with its end excluded, while SUBSTR counts from 1: a selection from
    // 2 to 5 becomes SUBSTR(text, 3, 3).
    return call("SUBSTR"_f, self.send("cText"_m), s.start + 1, s.end - s.start);
  });
  c.method("GetSelPos", [](const Item& self, Frame& f) {
    Selection s = selectionOf(self);
    // The results go back through the two parameters, which the caller has to pass by reference.
    // They stay 0-based, as GetDelSel expects them.
    f.store(1, s.start);
    f.store(2, s.end);
  });
  // GetDelSel(nStart, nEnd): the 0-based selection out of the buffer, its
  // length kept with spaces at the end.
  c.method("GetDelSel", [](const Item& self, const Item& nStart, const Item& nEnd) {
    const Item& get = getOf(self);
    std::string buffer = bufferOf(self);
    long size = long(buffer.size());
    // Takes the ends in either order and clamps them to the buffer, so erase can't be called out
    // of range. With "abcdef", 3 and 1 give from = 1 and to = 3: "bc" goes, the buffer becomes
    // "adef" and two spaces, and the position ends at 2.
    long from = std::clamp(long(std::min(nStart.nl(), nEnd.nl())), 0L, size);
    long to = std::clamp(long(std::max(nStart.nl(), nEnd.nl())), from, size);
    buffer.erase(std::size_t(from), std::size_t(to - from));
    buffer.append(std::size_t(to - from), ' ');
    get.send("_Buffer"_m, buffer);
    get.send("Assign"_m);
    // Leaving and entering the Get again builds the buffer anew from the variable just assigned,
    // so that a number or a date is formatted by its picture after the gap was closed.
    if (isNumericOrDate(getType(self))) {
      get.send("KillFocus"_m);
      get.send("SetFocus"_m);
    }
    // The position is set after Reset and after the refocusing above, since both may move it. It
    // is the 1-based place where the deleted text began.
    get.send("Reset"_m);
    get.send("_Pos"_m, from + 1);
  });
  c.method("EditUpdate", [](const Item& self) {
    const Item& get = getOf(self);
    if (get.send("HasFocus"_m).log()) self.send("DispText"_m);
    self.send("SetPos"_m, get.send("Pos"_m));
  });
  // A start of -1 removes the selection in an edit control. SetSel also stores that -1 in nPos.
  c.method("HideSel", [](const Item& self) { return self.send("SetSel"_m, -1, 0); });
  CZ_METHOD_FN(TGet_lValid, "lValid");
  c.method("Paint", TGet_Paint);
  c.method("Paste", [](const Item& self, const Item& cText) {
    Item text = cText;
    if (!text.isString()) {
      Item clip = TClipBoard::New({.oWnd = self});
      // Open is used only to find out whether the clipboard can be had at this moment; it is
      // closed again before the text is fetched.
      if (!clip.send("Open"_m).log()) {
        call("MSGALERT"_f, "The clipboard is not available!");
        return;
      }
      clip.send("Close"_m);
      text = clip.send("GetText"_m);
    }
    std::string trimmed = call("ALLTRIM"_f, text).str();
    // A position of 0 or less in nPos, as SelectAll leaves it, makes pasteIntoBuffer look at the
    // window's selection instead, so pasting after SelectAll replaces the whole text.
    if (!trimmed.empty()) pasteIntoBuffer(self, trimmed, self[T::nPos].nl());
    if (self[T::oBtn].isObject()) self[T::oBtn].send("Refresh"_m);
  });
  c.method("RButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             if (!hasFocus(self)) {
               call("SETFOCUS"_f, self[W::hWnd]);
               // Lets the pending focus messages run before the second test. If the control that
               // should lose the focus keeps it, for instance after a failed validation, the right
               // click is dropped.
               call("SYSREFRESH"_f);
               if (!hasFocus(self)) return Item();
             }
             return evalIfSet(self[W::bRClicked], nRow, nCol, nKeyFlags);
           });
  c.method("Resize",
           [](const Item& self, const Item& nType, const Item& nWidth, const Item& nHeight) {
             if (designing(self)) self.send("Refresh"_m);
             return sendSuper(TGetClass(), self, "ReSize"_m, nType, nWidth, nHeight);
           });
  c.method("SelectAll", [](const Item& self) { return self.send("SetSel"_m, 0, -1); });
  c.method("SelFile", [](const Item& self, const Item& cMask, const Item& cTitle) {
    Item value = self.send("VarGet"_m);
    // The current value serves as the mask when none is given, and "*.*" when there is no value.
    // An empty answer from the dialog leaves the variable and the window as they were, and is
    // returned as it is.
    Item mask = isSet(cMask) ? cMask : (value.isNil() ? Item("*.*") : value);
    Item file = call("CGETFILE"_f, mask, orDefault(cTitle, "Please select a file"));
    if (!empty(file)) {
      self.send("VarPut"_m, file);
      self.send("Refresh"_m);
    }
    return file;
  });
  c.method("SetMargins", [](const Item& self, const Item& nLeft, const Item& nRight) {
    // Both margins travel in one number, the left in the low word and the right in the high word;
    // GetMargins takes them apart the same way. A margin that is left out becomes 0, it doesn't
    // keep its present width.
    return call("SENDMESSAGE"_f, self[W::hWnd], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                call("NMAKELONG"_f, orDefault(nLeft, 0), orDefault(nRight, 0)));
  });
  c.method("GetMargins", [](const Item& self) {
    Item m = call("SENDMESSAGE"_f, self[W::hWnd], EM_GETMARGINS);
    return Item::array({call("NLOWORD"_f, m), call("NHIWORD"_f, m)});
  });
  // SetPos([nStart = 1], [nEnd = nStart]): 1-based, the caret of the edit
  // control, nPos and, once focused, the Get's position.
  c.method("SetPos", [](const Item& self, const Item& nStart, const Item& nEnd) {
    Item start = orDefault(nStart, 1), end = orDefault(nEnd, start);
    // Positions above 0 are moved down by one for the edit control: SetPos(3) sends 2 and 2, a
    // caret before the third character. Zero and negative values pass unchanged.
    auto zeroBased = [](const Item& n) { return n.num() > 0 ? n - 1 : n; };
    call("SENDMESSAGE"_f, self[W::hWnd], EM_SETSEL, zeroBased(start), zeroBased(end));
    self[T::nPos] = start;
    // Before the window has the focus only nPos changes; GotFocus hands it to the Get later.
    if (self[W::lFocused].log()) getOf(self).send("_Pos"_m, start);
  });
  c.method("SetSel", [](const Item& self, const Item& nStart, const Item& nEnd) {
    Item start = orDefault(nStart, 1), end = orDefault(nEnd, start);
    // Unlike SetPos this sends the positions as they are, so they are 0-based here, and the Get's
    // own position isn't touched.
    call("SENDMESSAGE"_f, self[W::hWnd], EM_SETSEL, start, end);
    self[T::nPos] = start;
  });
  c.method("Move", [](const Item& self, Frame& f) {
    sendSuper(TGetClass(), self, "Move"_m, f[1], f[2], f[3], f[4], f[5]);
    call("MOVEGET"_f, self[W::hWnd]);
  });
  // Goes through the assignment of cText, so the original value is written to the variable and the
  // control is refreshed from it.
  c.method("UnDo",
           [](const Item& self) { return self.send("_cText"_m, getOf(self).send("Original"_m)); });
  c.method("Spinner", TGet_Spinner);
  c.method("Value", [](const Item& self) { return self.send("VarGet"_m); });
  c.method("VarPut", [](const Item& self, const Item& xValue) {
    const Item& bSetGet = self[C::bSetGet];
    if (bSetGet.isBlock()) bSetGet.eval(xValue);
  });
  c.method("++", TGet_StepUp);
  c.method("--", TGet_StepDown);
  c.method("ScrollDate", TGet_ScrollDate);
  c.method("ScrollNumber", TGet_ScrollNumber);
  c.method("SetColorFocus", [](const Item&, const Item& nClr) {
    // Acts on the whole class, not only on the get it is sent to. The colour may be a block, which
    // GotFocus evaluates each time a get is entered.
    classFlag("lClrFocus") = true;
    classFlag("nClrFocus") = nClr;
  });
  c.method("SetCueBanner", [](const Item& self, const Item& lShowFocused, const Item& cText) {
    return call("SENDWIDESTRINGMESSAGE"_f, self[W::hWnd], kEmSetCueBanner, lShowFocused, cText);
  });
}

}  // namespace cz

namespace {

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, cPict, bValid, nClrFore,
//     nClrBack, oFont, lDesign, oCursor, lPixel, cMsg, lUpdate, bWhen,
//     lCenter, lRight, bChange, lReadOnly, lPassword, lNoBorder, nHelpId,
//     lSpinner, bUp, bDown, bMin, bMax, bAction, cBmpName, cVarName, cCueText)
Item TGet_New(Frame& f) {
  const Item& self = f.self();
  Item bSetGet = isSet(f[3]) ? f[3] : ownTextBlock();
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  const Item &cPict = f[7], &oFont = f[11];
  Item nClrFore = isSet(f[9]) ? f[9] : sysColor(COLOR_WINDOWTEXT);
  Item nClrBack = isSet(f[10]) ? f[10] : sysColor(COLOR_WINDOW);
  bool lDesign = f[12].log(), lPixel = f[14].log(), lCenter = f[18].log(), lRight = f[19].log();
  bool lReadOnly = f[21].log(), lPassword = f[22].log(), lNoBorder = f[23].log();
  bool lSpinner = f[25].log();

  // The value is read here only to estimate a width: the caption built from it is measured below
  // and then discarded. The picture is applied just to text, numbers, dates and logicals; other
  // types take their plain text form.
  Item value = bSetGet.isBlock() ? bSetGet.eval() : Item();
  bool showable = value.isString() || value.isNumeric() || value.isDate() || value.isLogical();
  Item caption = showable && cPict.isString() ? call("TRANSFORM"_f, value, cPict)
                                              : call("CVALTOCHAR"_f, value);
  Item nHeight = isSet(f[6]) ? f[6] : (oFont.isObject() ? oFont.send("nHeight"_m) : Item(12));
  nHeight = call("ABS"_f, nHeight);  // a font's height may be given negative
  if (lSpinner) nHeight = call("MAX"_f, nHeight, 15);

  // Without lPixel the position is in text cells of 13 by 8 pixels: row 2, column 10 becomes top
  // 26, left 80.
  Item top = lPixel ? orDefault(f[1], 0) : orDefault(f[1], 0) * Item(13);
  Item left = lPixel ? orDefault(f[2], 0) : orDefault(f[2], 0) * Item(8);
  // One is taken off because nRight is the last pixel inside: a width of 100 at left 80 gives
  // nRight 179. With no width given, a caption of 10 characters gives 11 * 3.5 = 38.5. The
  // spinner's 20 pixels are added on top in either case.
  Item width = isSet(f[5]) ? f[5] - 1 : (Item(1) + call("LEN"_f, caption)) * Item(3.5);
  self[W::nTop] = top;
  self[W::nLeft] = left;
  self[W::nBottom] = top + nHeight - 1;
  self[W::nRight] = left + width + Item(lSpinner ? 20 : 0);

  std::uint32_t style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  std::uint32_t exStyle = 0;
  if (!lReadOnly) style |= WS_TABSTOP;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  if (lSpinner) style |= WS_VSCROLL;
  if (lReadOnly) style |= ES_READONLY;
  // Centring wins when lCenter and lRight are both given.
  if (lCenter)
    style |= ES_CENTER;
  else if (lRight)
    style |= ES_RIGHT;
  // Without theming the frame is a plain border. With theming it is the client edge, which goes
  // into the extended style, and a dialog parent adds the border as well.
  if (!call("ISAPPTHEMED"_f).log()) {
    if (!lNoBorder) style |= WS_BORDER;
  } else if (!lNoBorder) {
    if (isKindOf(oWnd, "TDIALOG")) style |= WS_BORDER;
    exStyle = WS_EX_CLIENTEDGE;
  }
  if (lNoBorder) style &= ~std::uint32_t(WS_BORDER);
  self[W::nStyle] = std::int64_t(style);
  self[W::nExStyle] = std::int64_t(exStyle);

  self[W::nId] = self.send("GetNewId"_m);
  self[C::bSetGet] = bSetGet;
  // The Get and the control share one bSetGet block, so Assign in the Get and VarPut in the
  // control write the same variable.
  self[T::oGet] = call("CZGETNEW"_f, 20, 20, bSetGet, f[32], cPict);
  self[W::oWnd] = oWnd;
  self[T::cPicture] = cPict;
  self[W::bValid] = f[8];
  self[W::oFont] = oFont;
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[W::oCursor] = f[13];
  self[W::cMsg] = f[15];
  self[C::lUpdate] = orDefault(f[16], false);
  self[W::bWhen] = f[17];
  self[C::bChange] = f[20];
  self[T::lReadOnly] = lReadOnly;
  self[T::lPassword] = lPassword;
  self[W::nHelpId] = f[24];
  self[T::lSpinner] = lSpinner;
  self[T::bAction] = f[30];
  self[T::cBmpName] = f[31];
  self[T::cCueText] = f[33];
  startState(self, nClrFore, nClrBack);

  const Item& get = getOf(self);
  // The Get fills its buffer when it is focused, so it is entered briefly to obtain the formatted
  // text for the caption and left again.
  get.send("SetFocus"_m);
  Item buffer = get.send("Buffer"_m);
  self[W::cCaption] = buffer.isString() ? buffer : Item("");
  get.send("KillFocus"_m);

  // A parent that has its window gets the control's window at once. Otherwise the control is only
  // registered with DefControl, and font, margins, button and cue banner follow in Initiate.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    bool ownFont = lPassword && !oFont.isObject();
    // Has to be set before Create, which sends SetFont with whatever oFont holds.
    if (ownFont) self[W::oFont] = passwordFont();
    self.send("Create"_m, "EDIT");
    if (ownFont) self[W::oFont].send("End"_m);  // the window holds it now
    if (oFont.isObject()) self.send("SetFont"_m, oFont);
    self.send("GetFont"_m);
    oWnd.send("AddControl"_m, self);
    self.send("CreateButton"_m);
    sendCueBanner(self);
    self.send("DispText"_m);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  if (lSpinner) self.send("Spinner"_m, f[26], f[27], f[28], f[29]);
  return self;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, cPict, bValid, nClrFore, nClrBack,
//          oFont, oCursor, cMsg, lUpdate, bWhen, bChange, lReadOnly,
//          lSpinner, bUp, bDown, bMin, bMax, bAction, cBmpName, cVarName,
//          cCueText)
Item TGet_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item bSetGet = isSet(f[2]) ? f[2] : ownTextBlock();
  Item oWnd = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
  // A variable that is still nil gets 30 spaces, so that the Get has a text type and a length to
  // edit.
  if (bSetGet.isBlock() && bSetGet.eval().isNil()) bSetGet.eval(std::string(30, ' '));
  Item nClrFore = isSet(f[7]) ? f[7] : sysColor(COLOR_WINDOWTEXT);
  Item nClrBack = isSet(f[8]) ? f[8] : sysColor(COLOR_WINDOW);
  bool lSpinner = f[16].log();

  self[W::nId] = f[1];
  self[C::bSetGet] = bSetGet;
  self[T::oGet] = call("CZGETNEW"_f, 20, 20, bSetGet, f[23], f[5]);
  self[W::oWnd] = oWnd;
  self[W::nHelpId] = f[4];
  self[T::cPicture] = f[5];
  self[W::bValid] = f[6];
  self[W::oFont] = f[9];
  self[W::oCursor] = f[10];
  self[W::cMsg] = f[11];
  self[C::lUpdate] = orDefault(f[12], false);
  self[W::bWhen] = f[13];
  self[C::bChange] = f[14];
  self[T::lReadOnly] = orDefault(f[15], false);
  self[T::lSpinner] = lSpinner;
  self[T::bAction] = f[21];
  self[T::cBmpName] = f[22];
  self[T::cCueText] = f[24];
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  // ReDefine has no password argument; Initiate turns the flag on when the dialog's edit item
  // carries the password style.
  self[T::lPassword] = false;
  startState(self, nClrFore, nClrBack);
  if (lSpinner) self.send("Spinner"_m, f[17], f[18], f[19], f[20]);
  oWnd.send("DefControl"_m, self);
  return self;
}

// Create([cClass]): the window through MGETCREATE, with the extended style.
Item TGet_Create(Frame& f) {
  const Item& self = f.self();
  Item className = isSet(f[1]) ? f[1] : Item(self.className());
  // Fills only the slots that are still nil, so whatever New has set stays.
  auto orInit = [&](int index, Item value) {
    if (self[index].isNil()) self[index] = value;
  };
  orInit(W::cCaption, "");
  orInit(W::nStyle, std::int64_t(WS_OVERLAPPEDWINDOW));
  orInit(W::nTop, 0);
  orInit(W::nLeft, 0);
  orInit(W::nBottom, 10);
  orInit(W::nRight, 10);
  orInit(W::nId, 0);
  const Item& oWnd = self[W::oWnd];
  if (oWnd.isObject()) self[W::nStyle] = std::int64_t(self[W::nStyle].nl() | WS_CHILD);
  Item width = self[W::nRight], height = self[W::nBottom];
  // Turns inclusive edges into sizes: left 10 and right 109 give a width of 100. When nBottom is
  // 32768 the two slots are passed on as width and height without this step.
  if (self[W::nBottom].num() != 32768) {
    width = self[W::nRight] - self[W::nLeft] + 1;
    height = self[W::nBottom] - self[W::nTop] + 1;
  }
  self[W::hWnd] =
      call("MGETCREATE"_f, className, self[W::cCaption], self[W::nStyle], self[W::nLeft],
           self[W::nTop], width, height, oWnd.isObject() ? oWnd[W::hWnd] : Item(0), self[W::nId],
           Item(), orDefault(self[W::nExStyle], 0));
  // Without a window the method ends here, so neither Link nor SetFont runs on an empty handle.
  if (!hasHandle(self[W::hWnd])) return call("WNDCREATEERROR"_f, self);
  self.send("Link"_m);
  if (isSet(self[W::oFont])) self.send("SetFont"_m, self[W::oFont]);
  return Item();
}

// Initiate(hDlg): the control bound to its EDIT item of the dialog.
Item TGet_Initiate(Frame& f) {
  const Item& self = f.self();
  // A password get made by New into a dialog takes its font now.
  bool ownFont = isPassword(self) && !self[W::oFont].isObject();
  if (ownFont) self[W::oFont] = passwordFont();
  sendSuper(TGetClass(), self, "Initiate"_m, f[1]);
  if (ownFont) self[W::oFont].send("End"_m);  // the window holds it now
  const Item& get = getOf(self);
  get.send("SetFocus"_m);
  const Item& hWnd = self[W::hWnd];
  long style = call("GETWINDOWLONG"_f, hWnd, GWL_STYLE).nl();
  // Style and flag are matched both ways: a password style in the dialog's item sets lPassword,
  // and a get made with lPassword puts the style on the window. This comes before DispText, which
  // needs the flag to mask the text.
  if (style & kEsPassword) self[T::lPassword] = true;
  if (isPassword(self)) call("SETWINDOWLONG"_f, hWnd, GWL_STYLE, style | kEsPassword);
  // Read-only gets are greyed only if both colours are still the system defaults; a colour chosen
  // by the caller stays.
  if (readOnly(self) && sameHandle(self[W::nClrText], sysColor(COLOR_WINDOWTEXT)) &&
      sameHandle(self[W::nClrPane], sysColor(COLOR_WINDOW)))
    self.send("SetColor"_m, sysColor(COLOR_GRAYTEXT), sysColor(COLOR_BTNFACE));
  self.send("DispText"_m);
  if (self[T::cPicture].isString() && self[T::cPicture].sv().find("@R") != std::string::npos) {
    // With "@R" the picture may start with literal characters that aren't part of the value, so
    // the caret goes to the first place that can be edited.
    get.send("Home"_m);
    self.send("SetPos"_m, get.send("Pos"_m));
  }
  get.send("KillFocus"_m);
  if (self[T::bAction].isBlock())
    self.send("SetMargins"_m, 1, self.send("nHeight"_m));
  else
    self.send("SetMargins"_m, 1, 1);
  self.send("CreateButton"_m);
  sendCueBanner(self);
  return Item();
}

// CreateButton(): the "..." button at the right end, for a TGet with an
// action; pressing it starts no validation of the get.
Item TGet_CreateButton(Frame& f) {
  const Item& self = f.self();
  // The class name is compared exactly, so a derived class gets no button even when it has an
  // action.
  if (!self[T::bAction].isBlock() || upperCase(self.className()) != "TGET") return Item();
  Item none;
  Item height = self.send("nHeight"_m), width = self.send("nWidth"_m);
  Item spin = self[T::lSpinner].log() ? Item(20) : Item(0);
  Item btnHeight = height - 4;
  const Item& cBmpName = self[T::cBmpName];
  Item button;
  if (!isSet(cBmpName)) {
    Item action = block(with(self), [](Item& get) {
      get[T::bAction].eval(get);
      // Brings the focus back to the edit after the action, since the press moved it to the
      // button.
      get.send("SetFocus"_m);
    });
    button = callByName("TBUTTONBMP", {})
                 .send("New"_m, 0, width - height - spin, none, self, action, btnHeight, btnHeight,
                       none, none, none, true);
    if (!hasHandle(button.send("hBitmap"_m))) button.send("SetText"_m, "...");
  } else {
    bool isFile = call("FILE"_f, cBmpName).log();
    // This bitmap is loaded only to measure its width and is deleted below; the button is given
    // the name, not the handle.
    Item hBmp = isFile ? call("READBITMAP"_f, 0, cBmpName)
                       : call("LOADBITMAP"_f, call("GETRESOURCES"_f), cBmpName);
    Item btnWidth = btnHeight;
    if (self[T::lAdjustBtn].log()) {
      btnWidth = call("NBMPWIDTH"_f, hBmp) + Item(5);
      self.send("SetMargins"_m, 1, btnWidth);
    }
    Item action = block(with(self), [](Item& get) { get[T::bAction].eval(get); });
    // With a width of 200 and a button of 16 the column is 200 - 16 - 4 = 180, or 164 when a
    // spinner takes 20 pixels at the right edge.
    Item col = width - btnWidth - (self[T::lSpinner].log() ? Item(20) : Item(4));
    if (self[T::lBtnTransparent].log()) {
      // TBtnBmp:New(nTop, nLeft, nWidth, nHeight, cResName1, cResName2,
      // cBmpFile1, cBmpFile2, bAction, oWnd, ... 24: lTransparent).
      Item args[24];
      args[0] = 0, args[1] = col, args[2] = btnWidth, args[3] = btnHeight;
      // The array counts from 0, so index 4 is the fifth argument, cResName1, and index 6 the
      // seventh, cBmpFile1. The bitmap goes to one or the other, depending on whether a file of
      // that name exists.
      args[isFile ? 6 : 4] = cBmpName;
      args[8] = action, args[9] = self, args[23] = true;
      button = sendByName(callByName("TBTNBMP", {}), "New", args);
    } else {
      // TButtonBmp:New(the 17 arguments of TButton:New, cBitmap).
      button = callByName("TBUTTONBMP", {})
                   .send("New"_m, 0, col, none, self, action, btnWidth, btnHeight, none, none, none,
                         true, none, none, none, none, none, none, cBmpName);
    }
    call("DELETEOBJECT"_f, hBmp);
  }
  button[W::lCancel] = true;
  const Item& parent = self[W::oWnd];
  if (isKindOf(parent, "TDIALOG") && parent.send("lResize16"_m).log()) {
    Item side = height - 5;
    button.send("_nHeight"_m, side);
    button.send("_nWidth"_m, side);
    button.send("_nLeft"_m, width * Item(1.167) - height);
  }
  self[T::oBtn] = button;
  return Item();
}

Item TGet_GotFocus(Frame& f) {
  const Item& self = f.self();
  const Item& get = getOf(self);
  // Set before anything else, because SetPos further down moves the Get's position only while this
  // is true.
  self[W::lFocused] = true;
  if (getType(self) == "N" && self[T::cPicture].isString())
    get.send("_Picture"_m, withoutCommas(self[T::cPicture]));
  if (!designing(self)) {
    // Leaving first makes SetFocus start a new edit from the variable and with the picture just
    // set, even if Refresh had left the Get focused.
    get.send("KillFocus"_m);
    get.send("SetFocus"_m);
    if (isKindOf(self[W::oWnd], "TCOMBOBOX")) get.send("_Buffer"_m, get.send("Original"_m));
    if (classFlag("lClrFocus").log()) {
      // Kept so that LostFocus can put the pane colour back.
      self[T::nOldClrPane] = self[W::nClrPane];
      self.send("SetColor"_m, self[W::nClrText], colourOf(classFlag("nClrFocus")));
    }
    self.send("DispText"_m);
    Item getPos = get.send("Pos"_m);
    // Numbers and dates start where the Get puts them. For other types a Get position of 1 doesn't
    // count as a wish, so a text left with nPos 5 is entered again at 5.
    if (isNumericOrDate(getType(self)) || getPos.num() != 1) self[T::nPos] = getPos;
    get.send("_Pos"_m, self[T::nPos]);
    self.send("SetPos"_m, self[T::nPos]);
    // The edit control's own handling creates the standard caret, so it has to run before that
    // caret is replaced by the wider one for insert mode.
    editProc(self, WM_SETFOCUS, f[1]);
    if (call("SET"_f, _SET_INSERT).log()) {
      call("DESTROYCARET"_f);
      call("CREATECARET"_f, self[W::hWnd], 0, 6, self.send("nGetChrHeight"_m) - 1);
      call("SHOWCARET"_f, self[W::hWnd]);
    }
  }
  sendSuper(TGetClass(), self, "GotFocus"_m, f[1]);
  return 0;
}

Item TGet_LostFocus(Frame& f) {
  const Item& self = f.self();
  const Item& get = getOf(self);
  sendSuper(TGetClass(), self, "LostFocus"_m, f[1]);
  // Text that reached the window without passing through the Get is taken into the buffer here. A
  // password is left out, as its window holds mask characters that would overwrite the real value.
  if (!isPassword(self)) {
    Item text = call("GETWINDOWTEXT"_f, self[W::hWnd]);
    if (text.isString() && get.send("HasFocus"_m).log() && text.str() != bufferOf(self)) {
      get.send("_Buffer"_m, text);
      get.send("Assign"_m);
    }
  }
  if (getType(self) == "N" && self[T::cPicture].isString()) {
    // The number is stored while the picture without separators still fits the buffer; only then
    // does the full picture return. After the KillFocus, the SetFocus below builds the buffer in
    // the full format.
    get.send("Assign"_m);
    get.send("_Picture"_m, self[T::cPicture]);
    get.send("UpdateBuffer"_m);
    get.send("KillFocus"_m);
  }
  get.send("SetFocus"_m);
  bool badDate = get.send("BadDate"_m).log();
  if (!badDate && !readOnly(self) && getChanged(get)) {
    get.send("Assign"_m);
    get.send("UpdateBuffer"_m);
  }
  if (classFlag("lClrFocus").log())
    self.send("SetColor"_m, self[W::nClrText], self[T::nOldClrPane]);
  self.send("DispText"_m);
  // After a bad date the Get stays focused at position 1 with the typed text in its buffer, so
  // that it can be corrected. In all other cases it is left, now that the window has been redrawn
  // from it.
  if (badDate) {
    get.send("_Pos"_m, 1);
    self[T::nPos] = 1;
  } else {
    get.send("KillFocus"_m);
  }
  return Item();
}

Item TGet_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  const Item& hWnd = self[W::hWnd];
  const Item& hDC = self[W::hDC];
  Item rect = call("GETCLIENTRECT"_f, hWnd);
  // The background comes from the control's brush if it has one, else from the edit control's own
  // erasing.
  if (self[W::oBrush].isObject())
    call("FILLRECT"_f, hDC, rect, self[W::oBrush][TBrushData::hBrush]);
  else
    editProc(self, WM_ERASEBKGND, hDC);
  bool enabled = call("ISWINDOWENABLED"_f, hWnd).log();
  Item textColour = self[W::nClrText], paneColour = self[W::nClrPane];
  // An enabled control is drawn by the edit control itself. A disabled one is drawn by hand below,
  // because the edit control would choose its own colours for it.
  if (enabled) {
    editProc(self, WM_PAINT, hDC);
  } else {
    if (TGetClass().classData("lDisColors").log()) {
      textColour = sysColor(COLOR_GRAYTEXT);
      paneColour = sysColor(COLOR_WINDOW);
    } else {
      // Accepts a number or a block answering one; a negative or non-numeric result falls back to
      // the normal colour.
      auto disabled = [](const Item& v, const Item& normal) {
        Item c = colourOf(v);
        return c.isNumeric() && c.num() >= 0 ? c : normal;
      };
      textColour = disabled(self[T::nClrTextDis], textColour);
      paneColour = disabled(self[T::nClrPaneDis], paneColour);
    }
    long style = self[W::nStyle].nl();
    Item width = self.send("nWidth"_m), height = self.send("nHeight"_m);
    Item spin = self[T::lSpinner].log() ? call("GETSYSMETRICS"_f, SM_CYHSCROLL) : Item(0);
    long align = TA_LEFT;
    Item col = 2;
    if (style & ES_CENTER) {
      align = TA_CENTER;
      // With TA_CENTER the column is the middle of the text, not its left edge: a width of 103
      // without a spinner gives 50.
      col = (width - Item(3) - spin) / Item(2);
    } else if (style & ES_RIGHT) {
      align = TA_RIGHT;
      // With TA_RIGHT the column is where the text ends. A width of 200, a height of 20 and an
      // action button give 200 - 7 - 20 = 173, so the text stops before the button.
      col = width - Item(7) - spin - (self[T::bAction].isBlock() ? height : Item(0));
    }
    Item hOldFont;
    if (self[W::oFont].isObject())
      hOldFont = call("SELECTOBJECT"_f, hDC, self[W::oFont].send("hFont"_m));
    Item oldMode = call("SETBKMODE"_f, hDC, TRANSPARENT);
    Item oldAlign = call("SETTEXTALIGN"_f, hDC, align);
    call("SETTEXTCOLOR"_f, hDC, textColour);
    call("SETBKCOLOR"_f, hDC, paneColour);
    call("EXTTEXTOUT"_f, hDC, 1, col, Item::array({0, 0, height, width}),
         call("GETWINDOWTEXT"_f, hWnd), self[T::nTxtStyle]);
    // The device context gets its alignment, mode and font back before bPainted runs, so that
    // block doesn't inherit the settings made for the disabled text.
    call("SETTEXTALIGN"_f, hDC, oldAlign);
    call("SETBKMODE"_f, hDC, oldMode);
    if (isSet(hOldFont)) call("SELECTOBJECT"_f, hDC, hOldFont);
  }
  evalIfSet(self[W::bPainted], hDC, self[W::cPS], self);
  self.send("DispEnd"_m, disp);
  const Item& button = self[T::oBtn];
  // A transparent button shows the control behind it, so it follows the colours just used, the
  // disabled ones included.
  if (button.isObject() && button[C::lTransparent].log())
    button.send("SetColor"_m, textColour, paneColour);
  return 1;
}

Item TGet_MouseMove(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  if (designing(self)) return sendSuper(TGetClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
  self.send("SetMsg"_m, self[W::cMsg]);
  if (self[W::oCursor].isObject())
    call("WSETCURSOR"_f, self[W::oCursor][TCursorData::hCursor]);
  else
    call("CURSORIBEAM"_f);
  self.send("CheckToolTip"_m);
  // With a bMMoved block its result is the answer, and the refresh of the button below isn't
  // reached.
  if (isSet(self[W::bMMoved])) return self[W::bMMoved].eval(nRow, nCol, nKeyFlags);
  if (self[T::oBtn].isObject()) self[T::oBtn].send("Refresh"_m);
  return Item();
}

}  // namespace

namespace cz {

// lValid(): a bad date keeps the focus; else bValid with the control.
Item TGet_lValid(Frame& f) {
  const Item& self = f.self();
  const Item& get = getOf(self);
  if (get.send("BadDate"_m).log()) {
    get.send("KillFocus"_m);
    get.send("SetFocus"_m);
    call("MSGBEEP"_f);
    return false;
  }
  // Stores the typed value before bValid runs, so the block can test the variable itself.
  get.send("Assign"_m);
  if (!self[W::bValid].isBlock()) return true;
  Item ok = self[W::bValid].eval(self);
  // On a refusal the parent forgets the key noted by GetDlgCode, since the move it asked for
  // doesn't take place.
  if (!ok.log() && self[W::oWnd].isObject()) self[W::oWnd][W::nLastKey] = 0;
  return ok;
}

namespace getctl {

Item editProc(const Item& self, long msg, const Item& wParam, const Item& lParam) {
  // Calls the window procedure the control had before it was taken over, so the message gets the
  // edit control's standard handling without passing through HandleEvent again.
  return call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], msg, wParam, lParam);
}

Selection selectionOf(const Item& self) {
  Item sel = call("SENDMESSAGE"_f, self[W::hWnd], EM_GETSEL);
  long packed = sel.nl();
  // The message packs the start in the low word and the end in the high word: 0x00050002 means 2
  // to 5. Each is limited to 16 bits, so positions up to 65535 can be told.
  return {packed & 0xFFFF, (packed >> 16) & 0xFFFF};
}

Item changed(const Item& self, const Item& nKey, const Item& nFlags) {
  return evalIfSet(self[C::bChange], nKey, nFlags, self);
}

void pasteIntoBuffer(const Item& self, const std::string& text, long at) {
  if (readOnly(self) || text.empty()) return;
  const Item& get = getOf(self);
  bool wasFocused = focusGet(self);
  // A position above 0 is used as given. Otherwise the window decides: a selection is deleted
  // first, which also sets the position, and a bare caret is turned from 0-based to 1-based.
  if (at > 0) {
    get.send("_Pos"_m, at);
  } else {
    Selection s = selectionOf(self);
    if (!s.empty())
      self.send("GetDelSel"_m, s.start, s.end);
    else
      get.send("_Pos"_m, s.start + 1);
  }
  bool insert = call("SET"_f, _SET_INSERT).log();
  for (char c : text) {
    if (c == '\r' || c == '\n') break;  // one line only
    // Characters go in one by one, so the Get applies its picture to each as if it had been typed,
    // and TypeOut ends the loop when there is no room for more.
    get.send(insert ? "Insert"_m : "Overstrike"_m, std::string(1, c));
    if (get.send("TypeOut"_m).log()) break;
  }
  afterEdit(self, wasFocused);
  changed(self);
}

void cutSelection(const Item& self) {
  if (readOnly(self)) return;
  Selection s = selectionOf(self);
  if (s.empty()) return;
  // Copy reads the selected text from the window, so it must come before GetDelSel and afterEdit
  // change it. The deletion uses the ends read above, not the selection as it is later.
  self.send("Copy"_m);
  bool wasFocused = focusGet(self);
  self.send("GetDelSel"_m, s.start, s.end);
  afterEdit(self, wasFocused);
  changed(self);
}

// Also finds a changed value when the Get's own flag isn't set, by comparing the value in the
// buffer with the original. The types are compared first, so isExactly only sees two values of the
// same type.
bool getChanged(const Item& get) {
  if (get.send("Changed"_m).log()) return true;
  Item now = get.send("UnTransform"_m), original = get.send("Original"_m);
  return std::string_view(now.valType()) != original.valType() || !isExactly(now, original).log();
}

std::string clipboardText(const Item& self) {
  Item text = TClipBoard::New({.oWnd = self}).send("GetText"_m);
  return text.isString() ? text.str() : std::string();
}

}  // namespace getctl
}  // namespace cz

// CZGETNEW(nRow, nCol, bSetGet, cVarName, cPicture, cColor): a Get that
// edits without painting.
CZ_FUNCTION(CZGETNEW) {
  return TClipGetClass().instance().send("New"_m, f[1], f[2], f[3], f[4], f[5], f[6]);
}

// SETGETCOLORFOCUS([nClr]): every get shows the focus colour.
CZ_FUNCTION(SETGETCOLORFOCUS) {
  TGetClass().classData("lClrFocus") = true;
  // Without an argument the present colour stays, whereas the SetColorFocus method stores whatever
  // it is given.
  if (isSet(f[1])) TGetClass().classData("nClrFocus") = f[1];
  return Item();
}

namespace cz {

Item TGet::New(const TGetNew& a, const Class& cls) {
  // The values are matched by position with f[1] to f[33] in TGet_New, so a new field must be
  // added at the same place in both. The class passed in decides which class is instantiated, so a
  // derived one can be made the same way.
  return cls.instance().send(
      "New"_m, a.nRow, a.nCol, a.bSetGet, a.oWnd, a.nWidth, a.nHeight, a.cPicture, a.bValid,
      a.nClrFore, a.nClrBack, a.oFont, a.lDesign, a.oCursor, a.lPixel, a.cMsg, a.lUpdate, a.bWhen,
      a.lCenter, a.lRight, a.bChange, a.lReadOnly, a.lPassword, a.lNoBorder, a.nHelpId, a.lSpinner,
      a.bUp, a.bDown, a.bMin, a.bMax, a.bAction, a.cBmpName, a.cVarName, a.cCueText);
}

Item TGet::ReDefine(const TGetReDefine& a, const Class& cls) {
  // Positional too, but in the order of TGet_ReDefine, with f[1] to f[24]: the id comes first, and
  // there are no size, alignment or password values.
  return cls.instance().send("ReDefine"_m, a.nId, a.bSetGet, a.oWnd, a.nHelpId, a.cPicture,
                             a.bValid, a.nClrFore, a.nClrBack, a.oFont, a.oCursor, a.cMsg,
                             a.lUpdate, a.bWhen, a.bChange, a.lReadOnly, a.lSpinner, a.bUp, a.bDown,
                             a.bMin, a.bMax, a.bAction, a.cBmpName, a.cVarName, a.cCueText);
}

}  // namespace cz
