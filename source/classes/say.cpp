// TSay: static text from a block through a picture, centred or right-aligned,
// framed or shaded, widened to fit a longer text, taking the mouse on
// request, and painted transparently over its parent's background.
#include "corvane/say.h"

#include "control_source.h"
#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using S = TSayData;

namespace {

// The one rule of every text the say shows: through the picture when it is
// not empty, else as the library's display text.
Item formatted(const Item& self, const Item& value) {
  // The nil test comes before the empty test, so a say without a picture and one with a blank
  // picture both get plain display text. With the picture "9,999.99", the number 1234.5 shows as
  // 1,234.50.
  const Item& picture = self[S::cPicture];
  return isSet(picture) && !empty(picture) ? call("TRANSFORM"_f, value, picture)
                                           : call("CVALTOCHAR"_f, value);
}

Item fontHandle(const Item& font) { return font.isObject() ? font[TFontData::hFont] : Item(); }

// Asked afresh at each use and not stored, so a theme switch while the program runs is noticed.
bool themed() { return call("ISAPPTHEMED"_f).log(); }

Item brushBitmap(const Item& brush) {
  return brush.isObject() ? brush[TBrushData::hBitmap] : Item();
}

// A transparent say shows its parent's brush through its own.
void takeParentBrush(const Item& self) {
  // Nothing happens unless the say already holds a brush object of its own, so New calls this only
  // after SetColor.
  const Item& parent = self[W::oWnd];
  if (self[C::lTransparent].log() && parent.isObject() && parent[W::oBrush].isObject() &&
      self[W::oBrush].isObject())
    self.send("SetBrush"_m, parent[W::oBrush]);
}

}  // namespace

namespace cz {

Item TSay_New(Frame& f);
Item TSay_ReDefine(Frame& f);
Item TSay_Initiate(Frame& f);
Item TSay_SetText(Frame& f);

CZ_CLASS(TSay, TControl) {
  c.method("New", TSay_New);
  c.method("ReDefine", TSay_ReDefine);
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TSayClass(), self, "cToChar"_m, "STATIC"); });
  // The say's own font wins over the parent's. With neither, no SetFont is sent.
  c.method("Default", [](const Item& self) {
    Item font = self[W::oFont];
    if (!font.isObject() && self[W::oWnd].isObject()) font = self[W::oWnd][W::oFont];
    if (font.isObject()) self.send("SetFont"_m, font);
  });
  c.method("cGenPrg", [](const Item& self) {
    return Item("\r\n" + controlSourceLine(self, "SAY", 0) + "\r\n");
  });
  // Answering 1 tells Windows that the background is done, so what lies behind the text stays.
  // SetText has to clear the old text itself for that reason.
  c.method("EraseBkGnd", [](const Item& self, const Item& hDC) {
    if (themed() || self[C::lTransparent].log()) return Item(1);
    return sendSuper(TSayClass(), self, "EraseBkGnd"_m, hDC);
  });
  // A plain static control answers the hit test as transparent, and the mouse goes to the window
  // beneath. The default window procedure reports the client area instead, so the say gets the
  // mouse while it is dragged or wants clicks.
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             if (nMsg.nl() == WM_NCHITTEST && (self[C::lDrag].log() || self[S::lWantClick].log()))
               return call("DEFWINDOWPROC"_f, self[W::hWnd], nMsg, nWParam, nLParam);
             return sendSuper(TSayClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
  c.method("Initiate", TSay_Initiate);
  c.method("Refresh", [](const Item& self) {
    if (isSet(self[S::bGet])) self.send("SetText"_m, self[S::bGet].eval());
  });
  c.method("SetText", TSay_SetText);
  // Only bGet is replaced: the window and cCaption keep the old text until Refresh evaluates the
  // new block. The text is captured here, so later changes to the caller's variable do not show.
  c.method("VarPut", [](const Item& self, const Item& xValue) {
    Item text = formatted(self, xValue);
    self[S::bGet] = block(with(text), [](Item& t) { return t; });
  });
}

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, lBorder,
//     lPixel, nClrText, nClrBack, nWidth, nHeight, lDesign, lUpdate, lShaded,
//     lBox, lRaised, lAdjust, lTransparent)
Item TSay_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  Item bText = isSet(f[3]) ? f[3] : block([] { return Item(""); });
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  const Item& oFont = f[6];
  bool lCentered = f[7].log(), lRight = f[8].log(), lBorder = f[9].log(), lPixel = f[10].log();
  bool lDesign = f[15].log(), lShaded = f[17].log(), lBox = f[18].log(), lRaised = f[19].log();
  bool parentIsWindow = oWnd.isObject() && upperCase(oWnd.className()) == "TWINDOW";
  Item nClrText = isSet(f[11]) ? f[11] : (oWnd.isObject() ? oWnd[W::nClrText] : Item());
  Item nClrBack = isSet(f[12])     ? f[12]
                  : parentIsWindow ? oWnd[W::nClrPane]
                                   : call("GETSYSCOLOR"_f, COLOR_BTNFACE);
  // A font height can be negative, which in Windows means character height, so its absolute value
  // is used.
  Item nHeight = isSet(f[14])       ? f[14]
                 : oFont.isObject() ? call("ABS"_f, oFont.send("nHeight"_m))
                                    : Item(15);

  self[S::l3D] = lShaded || lBox || lRaised;
  self[S::bGet] = bText;
  self[C::bSetGet] = bText;
  self[W::oFont] = oFont;
  self[S::cPicture] = f[5];
  // The caption must be ready before the width, which is measured from the formatted text and not
  // from the raw value.
  self[W::cCaption] = formatted(self, bText.eval());
  Item windowFont = oWnd.isObject() ? fontHandle(oWnd[W::oFont]) : Item();
  Item nWidth = isSet(f[13]) ? f[13]
                             : call("GETTEXTWIDTH"_f, 0, self[W::cCaption],
                                    oFont.isObject() ? fontHandle(oFont) : windowFont);

  // Without lPixel a row is 15 pixels plus an offset of 2, and a column is 6. Row 2, column 10,
  // height 15 and width 60 give top 32, left 60, bottom 46 and right 119; the edges are inclusive,
  // hence the minus 1.
  self[W::nTop] = lPixel ? nRow : nRow * Item(15) + Item(2);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(6);
  self[W::nBottom] = self[W::nTop] + nHeight - Item(1);
  self[W::nRight] = self[W::nLeft] + nWidth - Item(1);
  self[W::oWnd] = oWnd;
  self[W::nId] = self.send("GetNewId"_m);

  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  if (lDesign) style |= WS_CLIPSIBLINGS | WS_TABSTOP;
  // Centring wins when both flags are given.
  if (lCentered)
    style |= SS_CENTER;
  else if (lRight)
    style |= SS_RIGHT;
  if (lBorder) style |= WS_BORDER;
  if (lShaded) style |= 4;
  if (lBox) style |= 5;
  if (lRaised) style |= 6;
  self[W::nStyle] = std::int64_t(style);

  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[C::lUpdate] = orDefault(f[16], false);
  self[S::lWantClick] = false;
  self[S::lAdjust] = orDefault(f[20], false);
  self[C::lTransparent] = orDefault(f[21], false);
  self.send("SetColor"_m, nClrText, nClrBack);

  // With themes on, the parent's class name must also pass this test; with themes off,
  // takeParentBrush alone decides.
  if (!themed() || (oWnd.isObject() &&
                    contains(Item(upperCase(oWnd.className())), Item("TWINDOW,TPANEL")).log()))
    takeParentBrush(self);

  // A parent that has its window gets the control at once. Otherwise the say is only registered,
  // and Initiate finishes the work.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "STATIC");
    self.send("Default"_m);
    if (oFont.isObject()) self.send("SetFont"_m, oFont);
    if (self[S::l3D].log()) self.send("Set3DLook"_m, true);
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// ReDefine(nId, bText, oWnd, cPicture, nClrText, nClrBack, lUpdate, oFont,
//          lTransparent, lAdjust)
Item TSay_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
  const Item& bText = f[2];
  self[S::l3D] = false;
  self[W::nId] = f[1];
  self[S::bGet] = bText;
  self[C::bSetGet] = bText;
  self[S::cPicture] = f[4];
  self[W::oFont] = f[8];
  self[C::lTransparent] = orDefault(f[9], false);
  // Without a text block cCaption is left alone, which lets Initiate adopt the text that the
  // control already has.
  if (isSet(bText)) self[W::cCaption] = formatted(self, bText.eval());
  self[W::oWnd] = oWnd;
  // There is no window yet, so until one is bound SetText only stores the caption.
  self[W::hWnd] = 0;
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[C::lUpdate] = orDefault(f[7], false);
  self[S::lWantClick] = false;
  self[S::lAdjust] = orDefault(f[10], false);
  // Unlike New, the background falls back to the button face colour even when the parent is a
  // plain window.
  self.send("SetColor"_m, isSet(f[5]) ? f[5] : (oWnd.isObject() ? oWnd[W::nClrText] : Item()),
            orDefault(f[6], call("GETSYSCOLOR"_f, COLOR_BTNFACE)));
  oWnd.send("DefControl"_m, self);
  return self;
}

Item TSay_Initiate(Frame& f) {
  const Item& self = f.self();
  // The inherited step runs first because the text calls below need hWnd.
  sendSuper(TSayClass(), self, "Initiate"_m, f[1]);
  const Item& parent = self[W::oWnd];
  if (!themed() && parent.isObject() && hasHandle(brushBitmap(parent[W::oBrush])))
    takeParentBrush(self);
  // A caption set beforehand is written to the control; otherwise the control's own text becomes
  // the caption.
  if (self[W::cCaption].isString())
    call("SETWINDOWTEXT"_f, self[W::hWnd], self[W::cCaption]);
  else
    self[W::cCaption] = call("GETWINDOWTEXT"_f, self[W::hWnd]);
  return Item();
}

// SetText(xValue): the new text, over a cleared themed background; a
// left-aligned say that adjusts grows to the text and never shrinks.
Item TSay_SetText(Frame& f) {
  const Item& self = f.self();
  // Stored before the handle test, so a text set too early is not lost: Initiate writes it later.
  self[W::cCaption] = formatted(self, f[1]);
  const Item& hWnd = self[W::hWnd];
  if (!hasHandle(hWnd)) return Item();
  const Item& parent = self[W::oWnd];
  const Item& parentBrush = parent.isObject() ? parent[W::oBrush] : Item();
  // These are the cases where EraseBkGnd may leave the old text standing, so the parent's
  // background is drawn first. A parent brush with a bitmap is left out.
  if (parentBrush.isObject() && !hasHandle(brushBitmap(parentBrush)) &&
      (themed() || self[C::lTransparent].log())) {
    Item hDC = call("GETDC"_f, hWnd);
    call("DRAWPBACK"_f, hWnd, hDC);
    call("RELEASEDC"_f, hWnd, hDC);
  }
  // The style is read from the live window because a redefined control brings its own, which
  // nStyle does not hold.
  long style = call("GETWINDOWLONG"_f, hWnd, GWL_STYLE).nl();
  if (!(style & (SS_CENTER | SS_RIGHT)) && self[S::lAdjust].log()) {
    // A text 130 pixels wide asks for 150, so a say of 100 grows to 150. A following text of 40
    // asks for 60 and the width stays 150.
    Item width =
        call("GETTEXTWIDTH"_f, 0, self[W::cCaption], fontHandle(self[W::oFont])) + Item(20);
    if (width.num() > self.send("nWidth"_m).num()) self.send("_nWidth"_m, width);
  }
  call("SETWINDOWTEXT"_f, hWnd, self[W::cCaption]);
  return Item();
}

// The order must match the positions that TSay_New reads, from nRow as f[1] to lTransparent as
// f[21]; a swapped pair would still compile.
Item TSay::New(const TSayNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.bText, a.oWnd, a.cPicture, a.oFont,
                             a.lCentered, a.lRight, a.lBorder, a.lPixel, a.nClrText, a.nClrBack,
                             a.nWidth, a.nHeight, a.lDesign, a.lUpdate, a.lShaded, a.lBox,
                             a.lRaised, a.lAdjust, a.lTransparent);
}

// The positions differ from New's: here the parent is f[3] and the font f[8].
Item TSay::ReDefine(const TSayReDefine& a, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.bText, a.oWnd, a.cPicture, a.nClrText,
                             a.nClrBack, a.lUpdate, a.oFont, a.lTransparent, a.lAdjust);
}

}  // namespace cz
