// TBtnBmp's painting: the bitmap for the state, the bitmap and caption
// placed by the layout, the 2007 look (gradient face, window region,
// coloured frames) and the classic face of PALBTNPAINT, the popup arrow and
// the focus marks; DrawEllipse and DrawFocusEllipse.
#include <cmath>

#include "btnbar_shared.h"
#include "corvane/font.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using B = TBtnBmpData;

namespace {

// Fonts are compared by handle, so two font objects around one handle count as the same. If either
// side is no object the answer is false, and a window without a font therefore gets one.
bool sameFont(const Item& a, const Item& b) {
  return a.isObject() && b.isObject() && a.send("hFont"_m).num() == b.send("hFont"_m).num();
}

// SetFont raises the font's count on every call, so it is called only when
// the window's font really changes.
void giveFont(const Item& wnd, const Item& font) {
  if (font.isObject() && !sameFont(wnd[W::oFont], font)) wnd.send("SetFont"_m, font);
}

Item tahoma() { return TFont::New({.cFaceName = "Tahoma", .nWidth = 0, .nHeight = -11}); }

// A new Tahoma for the bar; the bar holds it, the New reference goes.
void giveBarTahoma(const Item& bar) {
  Item font = tahoma();
  // SetFont takes the bar's count before End gives up the one from New; in the other order the
  // font could go while the bar still needs it.
  giveFont(bar, font);
  font.send("End"_m);
}

// A bar button copies l2007 from the bar at each paint and has lRound cleared. A font of its own
// is passed up to the bar, because drawCaption draws bar buttons with the bar's font; without one,
// the bar is first brought to Tahoma and the button then takes that font.
void chooseFont(const Item& self) {
  const Item& parent = self[W::oWnd];
  if (!parent.isObject()) return;
  if (self[B::lBarBtn].log()) {
    self[B::lRound] = false;
    self[B::l2007] = parent[TBarData::l2007];
    const Item& own = self[W::oFont];
    if (own.isObject()) return giveFont(parent, own);
    const Item& barFont = parent[W::oFont];
    if (!barFont.isObject() || barFont[TFontData::cFaceName].str() != "Tahoma")
      giveBarTahoma(parent);
    giveFont(self, parent[W::oFont]);
    return;
  }
  // Outside a bar, a font already set stays; otherwise the parent's is taken, then the
  // grandparent's. If neither has one, drawCaption leaves the DC's font as it is.
  if (self[W::oFont].isObject()) return;
  if (parent[W::oFont].isObject())
    giveFont(self, parent[W::oFont]);
  else if (parent[W::oWnd].isObject())
    giveFont(self, parent[W::oWnd][W::oFont]);
}

// The caption split at CR LF: its longest line and the number of lines.
void captionLines(const std::string& caption, std::string& longest, int& lines) {
  // "Save", CR LF, "all files" gives 2 lines and "all files" as the longest. Length is counted in
  // bytes, not pixels, the first of equally long lines wins, and a trailing CR LF adds an empty
  // last line.
  longest = caption;
  lines = 1;
  if (caption.find("\r\n") == std::string::npos) return;
  longest.clear();
  lines = 0;
  for (std::size_t at = 0;;) {
    std::size_t end = caption.find("\r\n", at);
    std::string line = caption.substr(at, end == std::string::npos ? end : end - at);
    ++lines;
    if (line.size() > longest.size()) longest = line;
    if (end == std::string::npos) break;
    at = end + 2;
  }
}

// Reads the top left pixel, which drawBitmap passes to TRANSBMP as the transparent colour.
Item cornerColour(const Item& hDC, const Item& hBitmap) {
  Item memDC = call("CREATECOMPATIBLEDC"_f, hDC);
  Item old = call("SELECTOBJECT"_f, memDC, hBitmap);
  Item colour = call("GETPIXEL"_f, memDC, 0, 0);
  // The old bitmap goes back before the DC is deleted, so that hBitmap is free to be selected into
  // another DC.
  call("SELECTOBJECT"_f, memDC, old);
  call("DELETEDC"_f, memDC);
  return colour;
}

// The working values of one paint.
struct Face {
  const Item& self;
  Item hDC;
  double width, height;
  Item bitmap = 0;
  // Number of the chosen bitmap, 1 to 4, used as the index into aAlpha.
  int slot = 1;
  double bw = 0, bh = 0, bx = 0, by = 0, tTop = 0, tLeft = 6, tRight = 0;
  int lines = 1, align = 0, press = 0;
  bool alpha = false, popup = false, pressed = false, over = false, enabled = true;
  std::string caption, longest;
  Item stretched = 0;  // the RESIZEBMP copy of this paint

  explicit Face(const Item& s)
      : self(s),
        hDC(s[W::hDC]),
        width(s.send("nWidth"_m).num()),
        height(s.send("nHeight"_m).num()) {
    popup = isSet(s[W::oPopup]);
    // The caption keeps 6 pixels from the right edge and 12 more for the popup arrow: a width of
    // 80 gives 74, or 62 with a popup.
    tRight = width - 6 - (popup ? 12 : 0);
    pressed = s[B::lPressed].log();
    over = s[B::lMOver].log();
    enabled = call("ISWINDOWENABLED"_f, s[W::hWnd]).log();
    if (s[W::cCaption].isString()) caption = s[W::cCaption].str();
  }

  bool hasBitmap() const { return hasHandle(bitmap); }
  bool has(int member) const { return hasHandle(self[member]); }
  int layout() const { return self[B::nLayout].isNil() ? 1 : self[B::nLayout].ni(); }

  // Pressed comes before disabled, and disabled before mouse-over; a state whose bitmap has no
  // handle falls through to the next choice. hBitmap1 is taken at the end even without a handle,
  // so later steps test hasBitmap.
  void chooseBitmap() {
    auto take = [&](int member, int n) {
      bitmap = self[member];
      slot = n;
    };
    if (pressed) {
      if (has(B::hBitmap2)) return take(B::hBitmap2, 2);
      if (over && has(B::hBitmap4)) return take(B::hBitmap4, 4);
      return take(B::hBitmap1, 1);
    }
    if (!enabled && has(B::hBitmap3)) return take(B::hBitmap3, 3);
    if (over && has(B::hBitmap4)) return take(B::hBitmap4, 4);
    take(B::hBitmap1, 1);
  }

  // Needs bitmap and slot from chooseBitmap, and longest and lines from captionLines.
  void placeBitmap() {
    if (!hasBitmap()) return;
    alpha = call("SETALPHA"_f).log() && self[B::aAlpha][std::size_t(slot)].log();
    if (alpha) {
      self.send("nAlphaLevel"_m);
      if (self[B::lAdjust].log()) {
        // ABPAINT is given no target size, so an alpha bitmap that must fill the button is resized
        // beforehand. If the resize fails the original bitmap stays in use.
        stretched = call("RESIZEBMP"_f, bitmap, width, height);
        if (hasHandle(stretched)) bitmap = stretched;
      }
    }
    // Measured after the resize, so bw and bh are those of the bitmap really drawn.
    bw = call("NBMPWIDTH"_f, bitmap).num();
    bh = call("NBMPHEIGHT"_f, bitmap).num();
    bx = (width - bw) / 2;
    by = (height - bh) / 2;
    if (caption.empty()) return;
    double ch = self.send("nGetChrHeight"_m).num();
    double tw = self.send("GetWidth"_m, longest).num();
    // Bitmap and caption are centred as one block with 4 pixels of adjustment. Layout 2, width
    // 100, bitmap 16 and text 40 wide: bx = 50 - 28 + 4 = 26. Layout 4 with the same sizes: bx =
    // 50 - 8 + 20 - 4 = 58.
    switch (layout()) {
      case 1: by = height / 2 - (bh + lines * ch) / 2 - 4; break;
      case 2: bx = width / 2 - (bw + tw) / 2 + 4; break;
      case 3: by = height / 2 - bh / 2 + lines * ch / 2 + 4; break;
      case 4: bx = width / 2 - bw / 2 + tw / 2 - 4; break;
      default: break;
    }
  }

  // Must follow placeBitmap, since the caption is set off from bx, by, bw and bh.
  void placeCaption() {
    // align ends up in the DRAWTEXT format, where 1 centres, 2 aligns right and 4 leaves the text
    // at the left. Beside an unstretched bitmap the value is swapped, so that the text touches the
    // bitmap's side: layout 2 takes 4, layout 4 takes 2.
    align = self[B::nLayout].ni();
    if (caption.empty()) return;
    double ch = self.send("nGetChrHeight"_m).num();
    bool adjust = self[B::lAdjust].log();
    switch (layout()) {
      case 1: tTop = hasBitmap() ? by + bh + 4 : height - lines * ch - 4; break;
      case 2:
        tTop = height / 2 - ch * lines / 2;
        if (adjust || !hasBitmap()) {
          tLeft = 4;
        } else {
          // With bx 26 and bw 16 the text starts at 46.
          tLeft = bx + bw + 4;
          align = 4;
        }
        break;
      case 3: tTop = hasBitmap() ? by - lines * ch - 4 : 4; break;
      case 4:
        tTop = height / 2 - ch * lines / 2;
        if (adjust)
          tRight = width - 4;
        else if (hasBitmap()) {
          tRight = bx - 4;
          align = 2;
        } else
          tRight = width;
        break;
      default: tTop = height / 2 - ch * lines / 2; break;
    }
  }

  // Run once per paint, before the bitmap and caption are drawn: it changes bx and by in place,
  // and press carries the same one pixel to the caption and to a stretched bitmap.
  void pressShift() {
    if (!pressed) return;
    ++bx, ++by;
    press = 1;
  }

  Item textColour() const {
    Item colour = enabled ? self[W::nClrText]
                          : (self[B::lDisColor].log() ? Item(0xC0C0C0) : self[B::nClrTextDis]);
    // A colour may be a code block; it is evaluated with the mouse-over state, so the text can
    // change colour under the mouse.
    return colour.isBlock() ? colour.eval(self[B::lMOver]) : colour;
  }

  void drawCaption() {
    int nLayout = self[B::nLayout].ni();
    // Layout 0 is centred; the other layouts use the align worked out by placeCaption. Layouts 1
    // and 3 get their final top edge further down.
    int format = ((nLayout == 0 ? 1 : align) | DT_WORDBREAK) | (nLayout % 2 == 0 ? 4 : 0);
    call("SETTEXTCOLOR"_f, hDC, textColour());
    call("SETBKMODE"_f, hDC, TRANSPARENT);
    const Item& font = self[B::lBarBtn].log() ? self[W::oWnd][W::oFont] : self[W::oFont];
    // Without a font oldFont stays nil, and the restore at the end is skipped.
    Item oldFont = font.isObject() ? call("SELECTOBJECT"_f, hDC, font.send("hFont"_m)) : Item();
    Item rect = Item::array({tTop + press, tLeft + press, height + press - 4, tRight + press});
    // DT_CALCRECT draws nothing; the call returns the height of the wrapped text, which layout 1
    // needs.
    Item measured = call("DRAWTEXT"_f, hDC, Item(caption), rect, DT_WORDBREAK | DT_CALCRECT);
    rect[3] = height + press - 4;  // DT_CALCRECT may have written the rectangle
    rect[4] = tRight + press;
    // Layout 1 sets the text on the bottom edge in place of tTop: height 60, not pressed and 14
    // measured give a bottom of 56 and a top of 42. Layout 3 starts at 2.
    if (nLayout == 1) {
      format = DT_CENTER | DT_WORDBREAK;
      rect[1] = rect[3] - measured;
    } else if (nLayout == 3) {
      rect[1] = 2;
    }
    call("DRAWTEXT"_f, hDC, Item(caption), rect, format);
    if (oldFont.isNumeric()) call("SELECTOBJECT"_f, hDC, oldFont);
  }

  void drawArrow(bool separators) {
    if (!popup) return;
    // The black brush fills the triangle. It is a stock object, so it is deselected at the end but
    // not deleted.
    Item oldBrush = call("SELECTOBJECT"_f, hDC, call("GETSTOCKOBJECT"_f, BLACK_BRUSH));
    int p = pressed ? 1 : 0;
    double mid = height / 2;
    auto point = [](double x, double y) { return Item::array({x, y}); };
    // A width of 80 and a height of 24 give the points (71,11), (73,13) and (75,11), a triangle
    // pointing down. The first point is repeated to close the polygon.
    Item first = point(width - 9 + p, mid - 1 + p);
    call("POLYPOLYGON"_f, hDC,
         Item::array(
             {first, point(width - 7 + p, mid + 1 + p), point(width - 5 + p, mid - 1 + p), first}));
    // A light line beside a dark one forms a groove left of the arrow, at 68 and 67 for a width of
    // 80.
    if (separators) {
      auto line = [&](int sysColour, double x) {
        Item pen = call("CREATEPEN"_f, PS_SOLID, 1, call("GETSYSCOLOR"_f, sysColour));
        call("MOVETO"_f, hDC, x, 1);
        call("LINETO"_f, hDC, x, height - 1, pen);
        call("DELETEOBJECT"_f, pen);
      };
      line(COLOR_BTNHIGHLIGHT, width - 12 + p);
      line(COLOR_BTNSHADOW, width - 13 + p);
    }
    call("SELECTOBJECT"_f, hDC, oldBrush);
  }

  // offsetWhenStretched leaves press out of the position of an unstretched bitmap, which
  // pressShift has already moved through bx and by. A stretched bitmap ignores bx and by and
  // starts at press.
  void drawBitmap(bool offsetWhenStretched) {
    bool adjust = self[B::lAdjust].log();
    if (alpha) {
      call("ABPAINT"_f, hDC, adjust ? press : bx + press, adjust ? press : by + press, bitmap,
           self.send("nAlphaLevel"_m));
      return;
    }
    // Without alpha, TRANSBMP does the scaling itself: it gets the source size and the target
    // size.
    Item transparent = cornerColour(hDC, bitmap);
    Item oldBack = call("SETBKCOLOR"_f, hDC, 0xFFFFFF);
    double x = adjust ? press : bx + (offsetWhenStretched ? 0 : press);
    double y = adjust ? press : by + (offsetWhenStretched ? 0 : press);
    call("TRANSBMP"_f, bitmap, bw, bh, transparent, hDC, x, y, adjust ? width : bw,
         adjust ? height : bh);
    call("SETBKCOLOR"_f, hDC, oldBack);
  }

  bool focused() const { return control::hasFocus(self); }
  bool tabStop() const {
    return call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl() & WS_TABSTOP;
  }

  void paint2007();
  void paintClassic();
};

void Face::paint2007() {
  const bool ellipse = self[B::lEllipse].log(), round = self[B::lRound].log();
  const bool barButton = self[B::lBarBtn].log(), border = self[B::lBorder].log();
  pressShift();
  // The region is made at the first paint, and hRgn then marks it as done. Once set, a window
  // region belongs to the system, so it is not deleted here.
  if (!barButton && !hasHandle(self[B::hRgn]) && (ellipse || round)) {
    Item rect = call("GETCLIENTRECT"_f, self[W::hWnd]);
    self[B::hRgn] = ellipse ? call("CREATEELLIPTICRGNINDIRECT"_f, rect)
                            : call("CREATEROUNDRECTRGN"_f, rect, 6, 6);
    call("SETWINDOWRGN"_f, self[W::hWnd], self[B::hRgn]);
  }
  int inset = border && !barButton ? 3 : 0;
  Item grad = self.send("aGrad"_m);
  call("GRADIENTFILL"_f, hDC, 0, 0, height, width, grad);
  if (border) {
    if (ellipse) {
      self.send("DrawEllipse"_m, hDC, 0xE3B28D, 0);
      self.send("DrawEllipse"_m, hDC, 0xF8F2ED, 1);
      if (self[W::lFocused].log()) self.send("DrawFocusEllipse"_m, hDC);
    } else if (round) {
      call("ROUNDBOX"_f, hDC, 1, 1, width, height, 6, 6, 0xF8F2ED);
      call("ROUNDBOX"_f, hDC, 0, 0, width - 1, height, 6, 6, 0xE3B28D, 1);
    } else {
      // RECTANGLE also fills its inside with the current brush, so the gradient is laid again
      // within the frame.
      call("RECTANGLE"_f, hDC, 0, 0, height, width);
      call("GRADIENTFILL"_f, hDC, 1, 1, height - 2, width - 1, grad);
    }
  }
  // Half of the arrow's 12 pixels. The caption was placed earlier and does not follow this move.
  if (popup && self[B::nLayout].ni() != 2) bx -= 6;
  if (hasBitmap()) drawBitmap(false);
  if (!caption.empty()) drawCaption();
  if (over && self[B::lBoxSelect].log()) {
    if (!round && !ellipse)
      call("WNDBOX2007"_f, hDC, inset, inset, height - inset - 1, width - inset - 1, 0x9BCFDD);
    else if (ellipse)
      self.send("DrawEllipse"_m, hDC, 0x9BCFDD, 2);
    else
      call("ROUNDBOX"_f, hDC, 2, 2, width - 3, height - 3, 6, 6, 0x9BCFDD);
  }
  drawArrow(border || pressed || over);
  if (self[W::lFocused].isNil()) self[W::lFocused] = false;
  if (tabStop() && focused() && !barButton && width > 25) {
    if (ellipse)
      self.send("DrawFocusEllipse"_m, hDC);
    else if (upperCase(self[W::oWnd].className()) == "TDIALOG")
      call("DRAWFOCUSRECT"_f, hDC, 2, 2, height - 2, width - 2);
    else
      call("DRAWFOCUSRECT"_f, hDC, 4, 4, height - 4, width - 4);
  }
}

void Face::paintClassic() {
  const Item& parent = self[W::oWnd];
  pressShift();
  Item rect = call("GETCLIENTRECT"_f, self[W::hWnd]);
  const bool transparent = self[C::lTransparent].log();
  const Item& parentBrush = parent.isObject() ? parent[W::oBrush] : Item();
  // The parent's pattern has to run on behind the button, so the brush origin is moved back by the
  // button's position. A pattern 64 wide and nLeft 100 give -36, which is the same phase as -100.
  if (transparent && parentBrush.isObject()) {
    Item pattern = parentBrush.send("hBitmap"_m);
    call("SETBRUSHORGEX"_f, hDC, call("NBMPWIDTH"_f, pattern) - self[W::nLeft],
         call("NBMPHEIGHT"_f, pattern) - self[W::nTop]);
    call("FILLRECT"_f, hDC, rect, parentBrush.send("hBrush"_m));
  } else if (self[W::oBrush].isObject()) {
    call("FILLRECT"_f, hDC, rect, self[W::oBrush].send("hBrush"_m));
  }
  const bool adjust = self[B::lAdjust].log();
  if (hasBitmap() && alpha) {
    // An alpha bitmap is drawn directly, and PALBTNPAINT is not called for it.
    drawBitmap(false);
  } else if (!hasBitmap() || call("ISAPPTHEMED"_f).log() || !transparent) {
    bool overFace = over && has(B::hBitmap4);
    // The code reads face + 1 and down + 1 as well, so the order of the members in TBtnBmpData
    // matters here.
    int face = overFace ? B::hBitmap4 : B::hBitmap1;
    // A stretched button without a pressed bitmap shows hBitmap1 when pressed.
    int down = adjust && !has(B::hBitmap2) ? B::hBitmap1 : B::hBitmap2;
    const Item& font = self[W::oFont];
    // The caption "..." is handed over here because drawCaption is skipped for it; other captions
    // are passed as nil, or they would be drawn twice.
    call("PALBTNPAINT"_f, self[W::hWnd], self[face], self[face + 1], self[down], self[down + 1],
         self[B::hBitmap3], self[B::hPalette3], self[B::lPressed], self[B::lAdjust],
         self[B::lBorder], popup, self[W::nClrPane], caption == "..." ? Item("...") : Item(),
         self[B::nLayout], font.isObject() ? font.send("hFont"_m) : Item(0), textColour(), hDC,
         upperCase(parent.className()) != "TBAR");
  } else {
    drawBitmap(true);
  }
  if (!caption.empty() && caption.compare(0, 3, "...") != 0) drawCaption();
  drawArrow(self[B::lBorder].log() || pressed);
  // Comes after the bitmap, caption and arrow, so that it works on the finished face. A button
  // with its own disabled bitmap does not need it.
  if (!enabled && !has(B::hBitmap3)) call("BTNDISABLE"_f, self[W::hWnd], hDC);
  if (self[W::lFocused].isNil()) self[W::lFocused] = false;
  if (tabStop() && focused() && width > 25) {
    if (self[B::lEllipse].log())
      self.send("DrawFocusEllipse"_m, hDC);
    else
      call("DRAWFOCUSRECT"_f, hDC, 2, 2, height - 4, width - 4);
  }
}

}  // namespace

namespace cz {

// The order matters. chooseFont settles the font that the measuring uses and the l2007 that picks
// the look; Face copies hDC, so it is built after DispBegin; captionLines feeds placeBitmap, and
// placeBitmap feeds placeCaption.
Item TBtnBmp_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  chooseFont(self);
  Face face(self);
  face.chooseBitmap();
  captionLines(face.caption, face.longest, face.lines);
  face.placeBitmap();
  face.placeCaption();
  if (self[B::l2007].log())
    face.paint2007();
  else
    face.paintClassic();
  self.send("DispEnd"_m, disp);
  // Deletes the resized copy once drawing is over; the button's own bitmaps stay.
  if (hasHandle(face.stretched)) call("DELETEOBJECT"_f, face.stretched);
  return Item();
}

Item TBtnBmp_DrawEllipse(Frame& f) {
  const Item& self = f.self();
  const Item& hDC = f[1];
  double inset = orDefault(f[3], 0).num();
  // The null brush keeps the inside unfilled, so the face already painted stays visible.
  Item oldBrush = call("SELECTOBJECT"_f, hDC, call("GETSTOCKOBJECT"_f, NULL_BRUSH));
  Item pen = call("CREATEPEN"_f, PS_SOLID, 1, f[2]);
  // A width of 80 and an inset of 1 put the right edge at 78, so a larger inset nests inside a
  // smaller one.
  call("ELLIPSE"_f, hDC, inset, inset, self.send("nWidth"_m) - Item(1 + inset),
       self.send("nHeight"_m) - Item(1 + inset), pen);
  call("SELECTOBJECT"_f, self[W::hDC], oldBrush);
  call("DELETEOBJECT"_f, pen);
  return Item();
}

Item TBtnBmp_DrawFocusEllipse(Frame& f) {
  const Item& self = f.self();
  double w = self.send("nWidth"_m).num(), h = self.send("nHeight"_m).num();
  // The dot count grows with half the diagonal: 80 by 60 gives 1.83 * 50 / 2 = 45.75.
  double dots = 1.83 * std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2)) / 2;
  return call("DRAWFOCUSELLIPSE"_f, self[W::hWnd], f[1], 10, dots);
}

}  // namespace cz
