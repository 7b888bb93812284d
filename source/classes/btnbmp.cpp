// TBtnBmp: the owner-painted bitmap button of windows, dialogs and button
// bars.  The class list in slot order with its constructors, the four
// palette bitmaps, and the press, capture and latch machine of the mouse and
// the keys.  Painting is in btnbmp_paint.cpp; NewBar with the bar in bar.cpp.
#include <algorithm>

#include "btnbar_shared.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using B = TBtnBmpData;

namespace {

// Each bitmap handle is followed by its palette handle in the next member: the code reaches the
// palette as slot + 1. Keep the two adjacent in TBtnBmpData, or palettes get read and freed from
// the wrong member.
constexpr int kBitmapSlots[] = {B::hBitmap1, B::hBitmap2, B::hBitmap3, B::hBitmap4};
constexpr int kResNames[] = {B::cResName1, B::cResName2, B::cResName3, B::cResName4};
constexpr int kBmpFiles[] = {B::cBmpFile1, B::cBmpFile2, B::cBmpFile3, B::cBmpFile4};
// Width in pixels of the strip at the right edge where a release opens the popup instead of
// clicking. With a button 60 wide, columns from 47 on belong to it.
constexpr int kArrowZone = 13;

// Clears lProcessing however the action ends, a BREAK out of it included.
struct ProcessingGuard {
  // Held by reference, so the object must outlive the guard; in Click it is the method's own
  // argument.
  const Item& self;
  ~ProcessingGuard() { self[B::lProcessing] = false; }
};

// While this holds, the mouse handlers leave the press logic to TControl and neither capture nor
// click.
bool drag(const Item& self) { return self[C::lDrag].log() || !empty(self[W::oDragCursor]); }

bool hasPopup(const Item& self) { return isSet(self[W::oPopup]); }

// Upper-cased for comparison with names such as "TBAR"; an empty text when the parent is not an
// object.
Item parentClassName(const Item& self) {
  const Item& parent = self[W::oWnd];
  return Item(parent.isObject() ? upperCase(parent.className()) : std::string());
}

// The focus rectangle of a tab-stop button wider than 25 pixels, drawn by
// inversion: a second call takes it away again.
bool takesFocusFrame(const Item& self) {
  // The style is read from the live window rather than from nStyle, so a dialog control's own
  // tab-stop setting counts as well.
  long style = call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl();
  return (style & WS_TABSTOP) && self.send("nWidth"_m).nl() > 25;
}

void invertFocusFrame(const Item& self) {
  Item hDC = self.send("GetDC"_m);
  // The frame ends 4 pixels short of the width and height, or 2 in the 2007 look: for a width of
  // 60 that is 56 or 58. The drawing and the erasing call must compute the same rectangle, so a
  // change of size or look in between needs a repaint.
  int k = self[B::l2007].log() ? 2 : 0;
  call("DRAWFOCUSRECT"_f, hDC, 2, 2, self.send("nHeight"_m) - Item(4 - k),
       self.send("nWidth"_m) - Item(4 - k));
  self.send("ReleaseDC"_m);
}

// The settings that New, ReDefine and NewBar share.
void resetState(const Item& self) {
  for (int member : {B::lPressed, B::lWorking, B::lBtnDown, B::lMOver}) self[member] = false;
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[B::aAlpha] = Item::array({false, false, false, false});
  self[B::lBoxSelect] = true;
  // The handles are zeroed without being freed. Call this only before LoadBitmaps has filled the
  // slots; a button that already holds bitmaps needs FreeBitmaps.
  for (int slot : kBitmapSlots) self[slot] = self[slot + 1] = 0;
}

// The text colour may be a block that answers by hover state, so it is evaluated here before
// SetColor gets it. SetColor then puts the block back into nClrText.
void setTextAndPane(const Item& self) {
  Item text = self[W::nClrText];
  self.send("SetColor"_m, text.isBlock() ? text.eval(self[B::lMOver]) : text, self[W::nClrPane]);
}

}  // namespace

namespace cz::btnbar {

Item layoutNumber(const Item& cLayout) {
  static const char* const kNames[] = {"TOP", "LEFT", "BOTTOM", "RIGHT"};
  // The comparison ignores case, so "left" gives 2; a value that is not a string becomes an empty
  // text and gives 0.
  std::string wanted = cLayout.isString() ? upperCase(cLayout.str()) : std::string();
  for (int i = 0; i < 4; ++i)
    if (wanted == kNames[i]) return i + 1;
  return 0;
}

Item colour(int r, int g, int b) { return std::int64_t(RGB(r, g, b)); }

Item band(double fraction, Item from, Item to) {
  return Item::array({fraction, std::move(from), std::move(to)});
}

// Answers a block rather than a fixed array, because aGrad evaluates it again with the current
// hover state. The fractions of the bands in each state add up to 1.
Item defaultButtonGradient() {
  return block([](const Item& lMouseOver) {
    if (lMouseOver.log())
      return Item::array({band(1.0 / 3, colour(255, 253, 222), colour(255, 231, 151)),
                          band(2.0 / 3, colour(255, 215, 84), colour(255, 233, 162))});
    return Item::array({band(0.5, colour(219, 230, 244), colour(157, 196, 255)),
                        band(0.5, colour(151, 192, 255), colour(231, 242, 255))});
  });
}

}  // namespace cz::btnbar

namespace cz {

Item TBtnBmp_New(Frame& f);
Item TBtnBmp_ReDefine(Frame& f);
Item TBtnBmp_LButtonDown(Frame& f);
Item TBtnBmp_LButtonUp(Frame& f);
Item TBtnBmp_LoadBitmaps(Frame& f);
Item TBtnBmp_MouseMove(Frame& f);
Item TBtnBmp_HandleEvent(Frame& f);
Item TBtnBmp_ShowPopup(Frame& f);
Item TBtnBmp_LostFocus(Frame& f);

// Several flags carry the button's state. lPressed is the look being painted, lBtnDown the latch
// that outlasts a click, and lCaptured says that a mouse press began here. lWorking and lBtnUp
// carry a release that arrives while the press is still being handled. lMOver follows the mouse
// and selects hover colours and gradients.
CZ_CLASS(TBtnBmp, TControl) {
  c.init(B::lProcessing, false);
  c.init(B::lBorder, true);
  c.init(B::lRound, true);
  c.init(B::lEllipse, false);
  c.init(B::l2007, false);
  c.init(B::lBarBtn, false);
  c.init(B::lDisColor, true);
  c.classData("lRegistered", false);

  c.method("New", TBtnBmp_New);
  CZ_METHOD_FN(TBtnBmp_NewBar, "NewBar");
  c.method("ReDefine", TBtnBmp_ReDefine);
  c.method("Click", [](const Item& self) {
    // A bWhen condition that answers false refuses the click with a beep, before any state
    // changes.
    if (isSet(self[W::bWhen]) && !self[W::bWhen].eval().log()) {
      call("MSGBEEP"_f);
      return;
    }
    // An action that lets messages run could be clicked again, and lProcessing turns that second
    // click away. A pressed button is refused too, so LButtonUp and HandleEvent clear lPressed
    // before they send Click.
    if (self[B::lProcessing].log() || self[B::lPressed].log()) return;
    self[B::lProcessing] = true;
    ProcessingGuard guard{self};
    // The button's action runs before the inherited Click, and lProcessing stays set through both.
    evalIfSet(self[B::bAction], self);
    sendSuper(TBtnBmpClass(), self, "Click"_m);
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("Disable", [](const Item& self) {
    sendSuper(TBtnBmpClass(), self, "Disable"_m);
    return self.send("Refresh"_m);
  });
  c.method("Enable", [](const Item& self) {
    sendSuper(TBtnBmpClass(), self, "Enable"_m);
    return self.send("Refresh"_m);
  });
  // The window goes, and its WM_DESTROY runs Destroy; without a window
  // Destroy runs at once.
  c.method("End", [](const Item& self) {
    if (hasHandle(self[W::hWnd]) && call("ISWINDOW"_f, self[W::hWnd]).log())
      return call("DESTROYWINDOW"_f, self[W::hWnd]);
    return self.send("Destroy"_m);
  });
  // A nonzero answer tells Windows that the background is already erased, which avoids flicker;
  // painting therefore has to cover the whole client area.
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("FreeBitmaps", [](const Item& self) {
    for (int slot : kBitmapSlots)
      if (hasHandle(self[slot])) call("PALBMPFREE"_f, self[slot], self[slot + 1]);
    // Zeroing after the free makes a repeated call harmless, as when SetFile has run and Destroy
    // follows later.
    for (int slot : kBitmapSlots) self[slot] = self[slot + 1] = 0;
    self[B::aAlpha] = Item::array({false, false, false, false});
  });
  // GoUp and GoDown set the look and the latch together and run no action. Setting lPressed alone
  // would not last, since LButtonUp brings the look back to the latch.
  c.method("GoUp", [](const Item& self) {
    self[B::lPressed] = self[B::lBtnDown] = false;
    return self.send("Refresh"_m);
  });
  c.method("GoDown", [](const Item& self) {
    self[B::lPressed] = self[B::lBtnDown] = true;
    return self.send("Refresh"_m);
  });
  c.method("ResetBorder", [](const Item& self) {
    self[B::lBorder] = false;
    return self.send("Refresh"_m);
  });
  c.method("cGenPRG", [](const Item&) {
    return Item("\r\n\r\n   DEFINE BTNBMP OF oBar ACTION MsgInfo( \"Not defined yet\" )");
  });
  c.method("LButtonDown", TBtnBmp_LButtonDown);
  c.method("LButtonUp", TBtnBmp_LButtonUp);
  c.method("LoadBitmaps", TBtnBmp_LoadBitmaps);
  c.method("GotFocus", [](const Item& self, const Item&) {
    if (takesFocusFrame(self)) {
      if (self[B::lEllipse].log()) {
        Item hDC = self.send("GetDC"_m);
        self.send("DrawFocusEllipse"_m, hDC);
        self.send("ReleaseDC"_m);
      } else {
        invertFocusFrame(self);
      }
    }
    return sendSuper(TBtnBmpClass(), self, "GotFocus"_m);
  });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    // The colours are set before the inherited Initiate runs.
    setTextAndPane(self);
    Item answer = sendSuper(TBtnBmpClass(), self, "Initiate"_m, hDlg);
    // Only a button defined without a caption takes the text of its dialog control; a given
    // caption wins, even an empty one.
    if (self[W::cCaption].isNil()) self[W::cCaption] = call("GETWINDOWTEXT"_f, self[W::hWnd]);
    return answer;
  });
  c.method("KeyChar", [](const Item& self, const Item& nKey, const Item& nFlags) {
    long key = nKey.nl();
    if (key != VK_RETURN && key != VK_SPACE)
      return sendSuper(TBtnBmpClass(), self, "KeyChar"_m, nKey, nFlags);
    // Enter and Space only show the button pressed here. The click follows when the key is
    // released, in HandleEvent, so holding the key down with its repeats runs the action once.
    self[B::lPressed] = true;
    self.send("Refresh"_m);
    return Item();
  });
  c.method("KeyDown", [](const Item& self, const Item& nKey, const Item& nFlags) {
    long key = nKey.nl();
    const Item& parent = self[W::oWnd];
    if (parent.isObject()) {
      // Up and Left go to the previous control, Down and Right to the next. The key still reaches
      // the inherited KeyDown afterwards.
      if (key == VK_UP || key == VK_LEFT) parent.send("GoPrevCtrl"_m, self[W::hWnd]);
      if (key == VK_DOWN || key == VK_RIGHT) parent.send("GoNextCtrl"_m, self[W::hWnd]);
    }
    return sendSuper(TBtnBmpClass(), self, "KeyDown"_m, nKey, nFlags);
  });
  c.method("LostFocus", TBtnBmp_LostFocus);
  CZ_METHOD_FN(TBtnBmp_Paint, "Paint");
  c.method("MouseMove", TBtnBmp_MouseMove);
  c.method("Destroy", [](const Item& self) {
    self.send("FreeBitmaps"_m);
    if (self[W::oPopup].isObject()) self[W::oPopup].send("End"_m);
    // The window region went to Windows with SETWINDOWRGN, which deletes it
    // with the window; deleting it here as well could hit a reused handle.
    self[B::hRgn] = 0;
    return sendSuper(TBtnBmpClass(), self, "Destroy"_m);
  });
  CZ_METHOD_FN(TBtnBmp_DrawEllipse, "DrawEllipse");
  CZ_METHOD_FN(TBtnBmp_DrawFocusEllipse, "DrawFocusEllipse");
  c.method("SetFile", [](const Item& self, const Item& cBmpFile1, const Item& cBmpFile2) {
    // All four slots are emptied, but only the first two are loaded again, so bitmaps 3 and 4 are
    // gone after this call. A file that does not exist leaves its slot empty.
    self.send("FreeBitmaps"_m);
    Item none;
    self.send("LoadBitmaps"_m, none, none, cBmpFile1, cBmpFile2);
    self.send("Refresh"_m);
  });
  c.method("Toggle", [](const Item& self) {
    // The latch flips first and the look copies it, so the two agree even if the button was being
    // held pressed.
    self[B::lBtnDown] = !self[B::lBtnDown].log();
    self[B::lPressed] = self[B::lBtnDown];
    return self.send("Refresh"_m);
  });
  c.method("HandleEvent", TBtnBmp_HandleEvent);
  c.method("HasAlpha", [](const Item& self, const Item& hBitmap, const Item& nSlot) {
    // Slots outside the range go to the nearest end: 0 is stored as 1 and 7 as 4, which keeps the
    // index within the four entries of aAlpha.
    long slot = std::clamp<long>(nSlot.nl(), 1, 4);
    self[B::aAlpha][std::size_t(slot)] = call("HASALPHA"_f, hBitmap);
  });
  c.method("MouseLeave", [](const Item& self, const Item&, const Item&, const Item&) {
    // Counterpart of the first step in MouseMove: clearing lMOver lets the next move over the
    // button count as a new entry and repaint it.
    self[B::lMOver] = false;
    self.send("Refresh"_m);
  });
  c.method("ShowPopup", TBtnBmp_ShowPopup);
  c.method("SetColor", [](const Item& self, const Item& nClrText, const Item& nClrPane) {
    // A colour block in nClrText survives this call whatever colour is passed. Without that, the
    // first evaluated colour would replace the block and the text would stop following the hover
    // state. To replace the block, assign nClrText directly.
    Item before = self[W::nClrText];
    sendSuper(TBtnBmpClass(), self, "SetColor"_m, nClrText, nClrPane);
    if (before.isBlock()) self[W::nClrText] = before;
  });
  // One function serves reading and assigning. A given level is stored; without one, a bAlphaLevel
  // block is evaluated and its answer stored, so with such a block each read renews the level.
  // Otherwise the last level stands, 255 from the constructors.
  c.method({"nAlphaLevel", "_nAlphaLevel"}, [](const Item& self, const Item& nLevel) {
    if (isSet(nLevel))
      self[B::hAlphaLevel] = nLevel;
    else if (isSet(self[B::bAlphaLevel]))
      self[B::hAlphaLevel] = self[B::bAlphaLevel].eval(self);
    return self[B::hAlphaLevel];
  });
  c.method("aGrad", [](const Item& self) {
    // The button's own gradient comes first, then its parent's. The answer is NIL when the one
    // chosen is not a block.
    Item grad = self[W::bClrGrad];
    if (!isSet(grad) && self[W::oWnd].isObject()) grad = self[W::oWnd][W::bClrGrad];
    return grad.isBlock() ? grad.eval(self[B::lMOver]) : Item();
  });
}

// New(nTop, nLeft, nWidth, nHeight, cResName1, cResName2, cBmpFile1,
//     cBmpFile2, bAction, oWnd, cMsg, bWhen, lAdjust, lUpdate, cCaption,
//     oFont, cResName3, cBmpFile3, lBorder, cLayout, l2007, cResName4,
//     cBmpFile4, lTransparent, cToolTip, lRound)
Item TBtnBmp_New(Frame& f) {
  const Item& self = f.self();
  Item nTop = orDefault(f[1], 0), nLeft = orDefault(f[2], 0);
  Item nWidth = orDefault(f[3], 20), nHeight = orDefault(f[4], 20);
  Item oWnd = isSet(f[10]) ? f[10] : call("GETWNDDEFAULT"_f);
  bool lBorder = orDefault(f[19], true).log(), l2007 = orDefault(f[21], false).log();
  Item parentClass(oWnd.isObject() ? upperCase(oWnd.className()) : std::string());

  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  // The window border belongs to the classic look only; a 2007 button keeps lBorder but gets no
  // WS_BORDER.
  if (lBorder && !l2007) style |= WS_BORDER;
  // Buttons on these parents stay out of the tab order. Without WS_TABSTOP they also get no focus
  // frame, as takesFocusFrame tests that style.
  if (lBorder && !contains(parentClass, Item("TBAR;TOUTLOOK;TXBROWSE")).log()) style |= WS_TABSTOP;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[W::oWnd] = oWnd;
  self[B::bAction] = f[9];
  self[W::cMsg] = orDefault(f[11], " ");
  self[W::nTop] = nTop;
  self[W::nLeft] = nLeft;
  // Bottom and right are inclusive: a top of 10 and a height of 20 give a bottom of 29.
  self[W::nBottom] = nTop + nHeight - Item(1);
  self[W::nRight] = nLeft + nWidth - Item(1);
  // Has to come before LoadBitmaps at the end, since it zeroes the bitmap slots without freeing
  // them.
  resetState(self);
  self[B::lAdjust] = orDefault(f[13], false);
  self[W::bWhen] = f[12];
  self[C::lUpdate] = orDefault(f[14], false);
  self[B::lBorder] = lBorder;
  self[B::lRound] = orDefault(f[26], true);
  self[C::lTransparent] = orDefault(f[24], false);
  self[W::cToolTip] = f[25];
  self[W::cCaption] = f[15];
  self[W::oFont] = f[16];
  self[B::l2007] = l2007;
  // Taken from the parent as it is, possibly a block; setTextAndPane deals with both forms.
  self[W::nClrText] = oWnd.isObject() ? oWnd[W::nClrText] : Item();
  self[W::nClrPane] = call("GETSYSCOLOR"_f, COLOR_BTNFACE);
  // A button made without a border is the flat kind: MouseMove gives it one while the mouse is
  // over it and takes it away again.
  self[C::l97Look] = !lBorder;
  self[B::nLayout] = btnbar::layoutNumber(orDefault(f[20], "TOP"));
  self[B::hAlphaLevel] = 255;
  // DLGC_WANTALLKEYS makes a dialog pass Enter and the arrow keys to the button instead of using
  // them itself; KeyChar and KeyDown rely on that. A button on a bar leaves the code NIL.
  self[C::nDlgCode] = parentClass.str() == "TBAR" ? Item() : Item(DLGC_WANTALLKEYS);
  self[B::nClrTextDis] = self[W::nClrText];

  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  // With a parent window in place the control is created at once. Otherwise it is only handed to
  // the parent through DefControl, and hWnd may still be empty when the bitmaps load below.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m);
    setTextAndPane(self);
    oWnd.send("AddControl"_m, self);
  } else if (oWnd.isObject()) {
    oWnd.send("DefControl"_m, self);
  }
  Item parentGrad = oWnd.isObject() ? oWnd[W::bClrGrad] : Item();
  self[W::bClrGrad] = isSet(parentGrad) ? parentGrad : btnbar::defaultButtonGradient();
  // The first two resources and files are adjacent parameters, while the third and fourth sit
  // later in the list. LoadBitmaps expects them in its own order, so check both lists when adding
  // a parameter.
  self.send("LoadBitmaps"_m, f[5], f[6], f[7], f[8], f[17], f[18], f[22], f[23]);
  return self;
}

// ReDefine(nId, cResName1, cResName2, cBmpFile1, cBmpFile2, cMsg, bAction,
//          oWnd, lAdjust, bWhen, lUpdate, cToolTip, cCaption, oFont,
//          cResName3, cBmpFile3, lBorder, cLayout, l2007, cResName4,
//          cBmpFile4, lTransparent, lRound)
Item TBtnBmp_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[8]) ? f[8] : call("GETWNDDEFAULT"_f);
  bool lBorder = orDefault(f[17], true).log();
  self[C::l97Look] = !lBorder;
  // Position and size are not set here: the button is tied to an existing dialog control by this
  // id.
  self[W::nId] = f[1];
  self[W::oWnd] = oWnd;
  self[B::bAction] = f[7];
  self[W::cMsg] = orDefault(f[6], "");
  self[B::lAdjust] = orDefault(f[9], false);
  self[W::bWhen] = f[10];
  self[C::lUpdate] = orDefault(f[11], false);
  self[W::cToolTip] = f[12];
  self[W::cCaption] = f[13];
  self[W::oFont] = f[14];
  self[B::lBorder] = lBorder;
  self[C::lTransparent] = orDefault(f[22], false);
  self[B::l2007] = orDefault(f[19], false);
  self[B::lRound] = orDefault(f[23], true);
  resetState(self);
  self[B::lBarBtn] = false;
  self[W::nClrPane] = call("GETSYSCOLOR"_f, COLOR_BTNFACE);
  self[B::nLayout] = btnbar::layoutNumber(orDefault(f[18], "TOP"));
  self[C::nDlgCode] = DLGC_WANTALLKEYS;
  self[B::hAlphaLevel] = 255;
  self[B::nClrTextDis] = self[W::nClrText];
  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  if (oWnd.isObject()) oWnd.send("DefControl"_m, self);
  self[W::bClrGrad] = btnbar::defaultButtonGradient();
  self.send("LoadBitmaps"_m, f[2], f[3], f[4], f[5], f[15], f[16], f[20], f[21]);
  return self;
}

// LoadBitmaps(cResName1, cResName2, cBmpFile1, cBmpFile2, cResName3,
//             cBmpFile3, cResName4, cBmpFile4): resources first, then files
// that exist, which replace a resource bitmap of their slot.
Item TBtnBmp_LoadBitmaps(Frame& f) {
  const Item& self = f.self();
  const Item* resNames[] = {&f[1], &f[2], &f[5], &f[7]};
  const Item* bmpFiles[] = {&f[3], &f[4], &f[6], &f[8]};
  // Moves a loaded {bitmap, palette} pair into slot i, counted from 0. A pair without a bitmap is
  // ignored and the slot keeps what it had. From here on the button owns the handles, and
  // FreeBitmaps releases them.
  auto take = [&](int i, const Item& pair) {
    if (!pair.isArray() || !hasHandle(pair[1])) return;
    // The bitmap being replaced is freed first, whether it came from the resource pass or from an
    // earlier LoadBitmaps call; otherwise its handles would be lost.
    if (hasHandle(self[kBitmapSlots[i]]))
      call("PALBMPFREE"_f, self[kBitmapSlots[i]], self[kBitmapSlots[i] + 1]);
    self[kBitmapSlots[i]] = pair[1];
    self[kBitmapSlots[i] + 1] = pair[2];
    self.send("HasAlpha"_m, pair[1], i + 1);
  };
  for (int i = 0; i < 4; ++i)
    if (!empty(*resNames[i])) take(i, call("PALBMPLOAD"_f, *resNames[i]));
  for (int i = 0; i < 4; ++i) {
    const Item& file = *bmpFiles[i];
    if (empty(file) || !file.isString() || !call("FILE"_f, file).log()) continue;
    // The name is recorded once the file is known to exist, before the read shows whether it
    // yields a bitmap.
    self[kBmpFiles[i]] = file;
    Item hDC = self.send("GetDC"_m);
    Item pair = call("PALBMPREAD"_f, hDC, file);
    self.send("ReleaseDC"_m);
    take(i, pair);
  }
  // Runs after both passes, so a resource bitmap that a file has just replaced is not passed on.
  // The window handle is 0 while the control has no window.
  for (int slot : kBitmapSlots)
    if (hasHandle(self[slot]))
      call("PALBMPNEW"_f, orDefault(self[W::hWnd], 0), self[slot], self[slot + 1]);
  return Item();
}

Item TBtnBmp_LButtonDown(Frame& f) {
  const Item& self = f.self();
  if (drag(self)) return sendSuper(TBtnBmpClass(), self, "LButtonDown"_m, f[1], f[2], f[3]);
  // Setting the focus and letting messages run can deliver the button's release before the press
  // is complete. While lWorking is set, LButtonUp only notes it in lBtnUp, and it is sent again
  // below once the capture is in place.
  self[B::lWorking] = true;
  self[B::lBtnUp] = false;
  call("SETFOCUS"_f, self[W::hWnd]);
  call("SYSREFRESH"_f);
  // Another control may keep the focus, for example when its validation fails; the press is then
  // dropped, and the later release does nothing because lCaptured is not set.
  if (control::hasFocus(self)) {
    self[C::lCaptured] = true;
    self[B::lPressed] = true;
    self.send("Capture"_m);
    self.send("Refresh"_m);
  }
  self[B::lWorking] = false;
  if (self[B::lBtnUp].log()) {
    self.send("LButtonUp"_m, f[1], f[2], f[3]);
    self[B::lBtnUp] = false;
  }
  return 0;
}

// A release clears the pressed look before clicking, so that a latched
// button (drawn pressed) can be clicked up; the look then follows the latch
// as the action left it.
Item TBtnBmp_LButtonUp(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2];
  bool lOver = call("ISOVERWND"_f, self[W::hWnd], nRow, nCol).log();
  if (drag(self)) return sendSuper(TBtnBmpClass(), self, "LButtonUp"_m, nRow, nCol, f[3]);
  evalIfSet(self[W::bLButtonUp], nRow, nCol);
  self[B::lBtnUp] = true;
  // Leaves a release during LButtonDown for later, and ignores one whose press did not begin on
  // this button.
  if (self[B::lWorking].log() || !self[C::lCaptured].log()) return 0;
  self[C::lCaptured] = false;
  call("RELEASECAPTURE"_f);
  // Brings the look back to the latch and repaints only on a difference: a plain button comes up,
  // a latched one stays down.
  auto followLatch = [&] {
    if (self[B::lPressed].log() != self[B::lBtnDown].log()) {
      self[B::lPressed] = self[B::lBtnDown];
      self.send("Refresh"_m);
    }
  };
  // Letting go outside the button cancels the click; neither the action nor the popup runs.
  if (!lOver) {
    followLatch();
    return 0;
  }
  if (hasPopup(self) && nCol.nl() >= self.send("nWidth"_m).nl() - kArrowZone) {
    followLatch();
    btnbar::openPopup(self, false);
    return 0;
  }
  self[B::lPressed] = false;
  self.send("Click"_m);
  // The action may have changed the latch through Toggle, GoDown or GoUp, so it is read again
  // after Click rather than remembered from before.
  followLatch();
  self.send("Refresh"_m);
  return 0;
}

Item TBtnBmp_MouseMove(Frame& f) {
  const Item& self = f.self();
  const Item &nRow = f[1], &nCol = f[2], &nKeyFlags = f[3];
  // Only the first move after an entry repaints for hover; later moves find lMOver already set.
  if (!self[B::lMOver].log()) {
    self[B::lMOver] = true;
    self.send("Refresh"_m);
  }
  if (drag(self)) return sendSuper(TBtnBmpClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
  sendSuper(TBtnBmpClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
  // A 2007 button skips this part, so dragging a held press off it does not raise it; its hover
  // look comes from lMOver alone.
  if (!self[B::l2007].log()) {
    bool inside = call("ISOVERWND"_f, self[W::hWnd], nRow, nCol).log();
    bool captured = self[C::lCaptured].log(), flat = self[C::l97Look].log();
    if (inside) {
      // A flat button captures the mouse on mere hover, so that it still gets the move that leaves
      // it and can drop its border. lCaptured stays false here, which keeps hovering apart from a
      // real press.
      if (!captured && flat) {
        self.send("Capture"_m);
        if (!self[B::lBorder].log()) {
          self[B::lBorder] = true;
          self.send("Refresh"_m);
        }
      } else if (captured && !self[B::lPressed].log()) {
        // A held press that was dragged off and comes back shows as pressed again.
        self[B::lPressed] = true;
        self.send("Refresh"_m);
      }
    } else if (!captured) {
      if (flat) {
        call("RELEASECAPTURE"_f);
        if (self[B::lBorder].log()) {
          self[B::lBorder] = false;
          self.send("Refresh"_m);
        }
      }
    } else if (self[B::lPressed].log()) {
      // Dragging a held press off the button raises it but keeps lCaptured, so coming back presses
      // it again. A flat button also loses its border, while others keep theirs.
      self[B::lBorder] = !flat;
      self[B::lPressed] = false;
      self.send("Refresh"_m);
    }
  }
  if (self[W::oWnd].isObject()) self[W::oWnd].send("SetMsg"_m, self[W::cMsg]);
  // Windows sends WM_MOUSELEAVE only on request, and each such message ends the request, so it is
  // renewed with every move. Without it lMOver would stay set after the mouse has gone.
  call("TRACKMOUSEEVENT"_f, self[W::hWnd], 2);
  return 0;
}

Item TBtnBmp_HandleEvent(Frame& f) {
  const Item& self = f.self();
  const Item &nMsg = f[1], &nWParam = f[2], &nLParam = f[3];
  switch (nMsg.nl()) {
    case WM_MOUSELEAVE:
      return self.send("MouseLeave"_m, call("NHIWORD"_f, nLParam), call("NLOWORD"_f, nLParam),
                       nWParam);
    case WM_SYSCHAR: return self.send("SysChar"_m, nWParam, nLParam);
    case WM_KEYUP:
      if (self[B::lPressed].log()) {
        // Finishes the key press begun in KeyChar. The flag is cleared before Click, which would
        // otherwise refuse a pressed button; the message then still goes on to the inherited
        // handler.
        self[B::lPressed] = false;
        self.send("Refresh"_m);
        self.send("Click"_m);
      }
      break;
    default: break;
  }
  return sendSuper(TBtnBmpClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
}

Item TBtnBmp_LostFocus(Frame& f) {
  const Item& self = f.self();
  if (self[C::l97Look].log() && self[B::lBorder].log()) {
    call("RELEASECAPTURE"_f);
    self[B::lBorder] = false;
    self.send("Refresh"_m);
  }
  long style = call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl();
  if (style & WS_TABSTOP) {
    // Inverting the same rectangle again removes the frame that GotFocus drew. The elliptical
    // frame is not inverted away; the repaint that follows takes care of it.
    if (takesFocusFrame(self) && !self[B::lEllipse].log()) invertFocusFrame(self);
    self.send("Refresh"_m);
  }
  // Gives up a press that is still held, so a key released after the focus has gone does not
  // click.
  if (self[B::lPressed].log()) {
    self[B::lPressed] = false;
    self.send("Refresh"_m);
  }
  return sendSuper(TBtnBmpClass(), self, "LostFocus"_m);
}

Item TBtnBmp_ShowPopup(Frame& f) {
  btnbar::openPopup(f.self(), true);
  return Item();
}

}  // namespace cz

namespace cz::btnbar {

// The popup below the button's left edge, on the window that hosts it: the
// bar's parent for a docked bar button, the tool window of a floating one.
void openPopup(const Item& self, bool testParentClass) {
  const Item& popup = self[W::oPopup];
  if (!isSet(popup)) return;
  const Item& parent = self[W::oWnd];
  Item host = parent;
  // ShowPopup passes true, so only a parent of class TBAR is replaced by its own parent as host.
  // The arrow zone passes false, and any parent that itself has a parent object gives way to it.
  bool barParent = !testParentClass || parentClassName(self).str() == "TBAR";
  if (barParent && parent.isObject() && parent[W::oWnd].isObject()) host = parent[W::oWnd];
  Item hParent = call("GETPARENT"_f, self[W::hWnd]);
  // The real parent window has the last word: when its Windows class is not TBAR, the host is the
  // object found for that handle, whatever was chosen above.
  if (upperCase(call("GETCLASSNAME"_f, hParent).str()) != "TBAR")
    host = call("OWNDFROMHWND"_f, hParent);
  if (!host.isObject()) return;
  host.send("NcMouseMove"_m);
  // A popup given as a block builds its menu for this one showing, and that menu is ended after
  // Activate. A menu object is kept for the next time and is ended in Destroy.
  Item menu = popup.isBlock() ? popup.eval(self) : popup;
  if (isKindOf(menu, "TMENU")) {
    host[W::oPopup] = menu;
    // The row is the button's top plus its height, so a top of 2 and a height of 26 open the menu
    // at row 28. The column is the button's left edge, but at least 1.
    menu.send("Activate"_m, self[W::nTop] + self.send("nHeight"_m),
              call("MAX"_f, self[W::nLeft], 1), host, false);
    if (popup.isBlock()) menu.send("End"_m);
  }
  // The host refers to the menu only while it is shown; left in place, the reference could point
  // to a menu already ended above.
  host[W::oPopup] = Item();
  self.send("Refresh"_m);
}

}  // namespace cz::btnbar
