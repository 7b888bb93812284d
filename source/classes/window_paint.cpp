// TWindow painting, layout and attributes: the paint protocol with its
// double buffer and background, the device-context bookkeeping of the
// drawing methods, geometry kept in the DATA, the docked bars' layout,
// colours, brush, font, icon, the message-bar text and the enabled state.
// The short ones (the show state, text, rectangles) are in the class's list
// in window.cpp.
#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;

namespace {

// The DC of the window while a drawing method runs: GetDC ... ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(const Item& wnd) : wnd_(wnd), hDC_(wnd.send("GetDC"_m)) {}
  ~WindowDC() { wnd_.send("ReleaseDC"_m); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  const Item& operator*() const { return hDC_; }

 private:
  Item wnd_;
  Item hDC_;
};

// A holder that takes a shared object without New raises its count (a NIL
// count counts from 0).
void hold(const Item& shared) {
  shared.send("_nCount"_m, orDefault(shared.send("nCount"_m), 0) + 1);
}

// Adds bits to the window's extended style.
Item orExtended(const Item& self, long bits) {
  Item style = call("GETWINDOWLONG"_f, self[W::hWnd], GWL_EXSTYLE);
  return call("SETWINDOWLONG"_f, self[W::hWnd], GWL_EXSTYLE, Item(style.nl() | bits));
}

Item firstUserIcon() { return call("EXTRACTICON"_f, "user.exe", 0); }

// A colour string ("W+/N") gives both colours.
void colourPair(Item& fore, Item& back) {
  if (!fore.isString()) return;
  Item text = fore;
  fore = call("NGETFORERGB"_f, text);
  back = call("NGETBACKRGB"_f, text);
}

}  // namespace

namespace cz {

// ---------------------------------------------------------------------------
// The paint protocol.

Item TWindow_BeginPaint(Frame& f) {
  const Item& self = f.self();
  self[W::nPaintCount] = self[W::nPaintCount].isNil() ? Item(1) : self[W::nPaintCount] + 1;
  Item ps;
  self[W::hDC] = call("BEGINPAINT"_f, self[W::hWnd], ref(ps));
  self[W::cPS] = ps;
  return Item();
}

// Everything bPainted draws goes to a memory bitmap that reaches the window
// at once; the background is the window's brush unless bEraseBkGnd paints it.
Item TWindow_Paint(Frame& f) {
  const Item& self = f.self();
  if (call("ISICONIC"_f, self[W::hWnd]).log()) {
    int erase = isKindOf(self, "TMDICHILD") ? WM_ERASEBKGND : WM_ICONERASEBKGND;
    call("SENDMESSAGE"_f, self[W::hWnd], erase, self[W::hDC]);
    if (isSet(self[W::oIcon])) {
      call("DRAWICON"_f, self[W::hDC], 0, 0, self[W::oIcon].send("hIcon"_m));
    } else {
      // An icon extracted for one paint is destroyed after it.
      Item hIcon = firstUserIcon();
      call("DRAWICON"_f, self[W::hDC], 0, 0, hIcon);
      call("DESTROYICON"_f, hIcon);
    }
    return 0;
  }
  Item disp = self.send("DispBegin"_m);
  if (self[W::bEraseBkGnd].isBlock())
    self[W::bEraseBkGnd].eval(self[W::hDC]);
  else if (self[W::oBrush].isObject())
    call("FILLRECT"_f, self[W::hDC], call("GETCLIENTRECT"_f, self[W::hWnd]),
         self[W::oBrush].send("hBrush"_m));
  Item answer = self[W::bPainted].isBlock()
                    ? self[W::bPainted].eval(self[W::hDC], self[W::cPS], self)
                    : Item(0);
  self.send("DispEnd"_m, disp);
  return answer;
}

Item TWindow_EndPaint(Frame& f) {
  const Item& self = f.self();
  self[W::nPaintCount] = orDefault(self[W::nPaintCount], 0) - 1;
  call("ENDPAINT"_f, self[W::hWnd], self[W::cPS]);
  self[W::cPS] = Item();
  self[W::hDC] = Item();
  return 0;
}

Item TWindow_DispBegin(Frame& f) {
  const Item& self = f.self();
  Item disp = call("CZDISPBEGIN"_f, self[W::hWnd], self[W::hDC]);
  self[W::hDC] = disp[3];
  return disp;
}

Item TWindow_DispEnd(Frame& f) {
  const Item& disp = f[1];
  call("CZDISPEND"_f, disp);
  f.self()[W::hDC] = disp[2];
  return Item();
}

// One device context at a time: GetDC reuses the open one, and only the last
// ReleaseDC gives it back.
Item TWindow_GetDC(Frame& f) {
  const Item& self = f.self();
  if (self[W::hDC].isNil()) self[W::hDC] = call("GETDC"_f, self[W::hWnd]);
  self[W::nPaintCount] = self[W::nPaintCount].isNil() ? Item(1) : self[W::nPaintCount] + 1;
  return self[W::hDC];
}

Item TWindow_ReleaseDC(Frame& f) {
  const Item& self = f.self();
  self[W::nPaintCount] = orDefault(self[W::nPaintCount], 0) - 1;
  if (self[W::nPaintCount].num() == 0 && call("RELEASEDC"_f, self[W::hWnd], self[W::hDC]).log())
    self[W::hDC] = Item();
  return Item();
}

// ---------------------------------------------------------------------------
// Drawing on the window's device context.

Item TWindow_Say(Frame& f) {
  const Item& self = f.self();
  Item fore = orDefault(f[4], self[W::nClrText]);
  Item back = orDefault(f[5], self[W::nClrPane]);
  colourPair(fore, back);
  Item font = orDefault(f[6], self[W::oFont]);
  WindowDC hDC(self);
  Item align = orDefault(f[9], call("GETTEXTALIGN"_f, *hDC));
  call("WSAY"_f, self[W::hWnd], *hDC, f[1], f[2], call("CVALTOCHAR"_f, f[3]), fore, back,
       font.isObject() ? font.send("hFont"_m) : Item(0), orDefault(f[7], false),
       orDefault(f[8], false), align);
  return Item();
}

Item TWindow_SayBitmap(Frame& f) {
  const Item& self = f.self();
  bool fromName = f[3].isString();
  Item bitmap = fromName ? callByName("TBITMAP", {}).send("Define"_m, Item(), f[3], Item()) : f[3];
  {
    WindowDC hDC(self);
    call("PALBMPDRAW"_f, *hDC, f[1], f[2], bitmap.send("hBitmap"_m), bitmap.send("hPalette"_m),
         f[4], f[5], Item(), Item(), self[W::nClrPane]);
  }
  if (fromName) bitmap.send("End"_m);
  return Item();
}

Item TWindow_SayRect(Frame& f) {
  const Item& self = f.self();
  WindowDC hDC(self);
  call("WSAYRECT"_f, self[W::hWnd], *hDC, f[1], f[2], f[3], orDefault(f[4], 0),
       orDefault(f[5], 16777215), f[6]);
  return Item();
}

Item TWindow_Line(Frame& f) {
  WindowDC hDC(f.self());
  call("MOVETO"_f, *hDC, f[2], f[1]);
  call("LINETO"_f, *hDC, f[4], f[3]);
  return Item();
}

Item TWindow_Box(Frame& f) {
  WindowDC hDC(f.self());
  call("WNDBOX"_f, *hDC, f[1], f[2], f[3], f[4]);
  return Item();
}

Item TWindow_Circle(Frame& f) {
  WindowDC hDC(f.self());
  const Item &row = f[1], &col = f[2], &size = f[3];
  call("ELLIPSE"_f, *hDC, col, row, col + size - 1, row + size - 1);
  return Item();
}

Item TWindow_SetPixel(Frame& f) {
  WindowDC hDC(f.self());
  return call("SETPIXEL"_f, *hDC, f[1], f[2], f[3]);
}

Item TWindow_GetWidth(Frame& f) {
  const Item& self = f.self();
  Item font = orDefault(f[2], self[W::oFont]);
  WindowDC hDC(self);
  return font.isObject() ? call("GETTEXTWIDTH"_f, *hDC, f[1], font.send("hFont"_m))
                         : call("GETTEXTWIDTH"_f, *hDC, f[1]);
}

Item TWindow_nGetChrHeight(Frame& f) {
  const Item& self = f.self();
  const Item& font = self[W::oFont];
  return self[W::nChrHeight] = font.isObject()
                                   ? call("NWNDCHRHEIGHT"_f, self[W::hWnd], font.send("hFont"_m))
                                   : call("NWNDCHRHEIGHT"_f, self[W::hWnd]);
}

Item TWindow_nVertRes(Frame& f) {
  WindowDC hDC(f.self());
  return call("GETDEVICECAPS"_f, *hDC, 10);
}

Item TWindow_nHorzRes(Frame& f) {
  WindowDC hDC(f.self());
  return call("GETDEVICECAPS"_f, *hDC, 8);
}

Item TWindow_Update(Frame& f) {
  const Item& controls = f.self()[W::aControls];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i) {
    const Item& ctl = controls[i];
    if (isKindOf(ctl, "TFOLDER"))
      ctl.send("Update"_m);
    else if (ctl.send("lUpdate"_m).log())
      ctl.send("Refresh"_m);
  }
  return Item();
}

// ---------------------------------------------------------------------------
// Geometry kept in the DATA, and the layout of the docked bars.

Item TWindow_CoorsUpdate(Frame& f) {
  const Item& self = f.self();
  Item rc = call("GETCOORS"_f, self[W::hWnd]);
  self[W::nTop] = rc[1];
  self[W::nLeft] = rc[2];
  self[W::nBottom] = rc[3];
  self[W::nRight] = rc[4];
  return Item();
}

Item TWindow_nHeight(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isNil()) return call("WNDHEIGHT"_f, self[W::hWnd], f[1]);
  if (self[W::hWnd].num() != 0) return call("WNDHEIGHT"_f, self[W::hWnd]);
  return self[W::nBottom] - self[W::nTop] + 1;
}

Item TWindow_nWidth(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isNil()) return call("WNDWIDTH"_f, self[W::hWnd], f[1]);
  if (self[W::hWnd].num() != 0) return call("WNDWIDTH"_f, self[W::hWnd]);
  return self[W::nRight] - self[W::nLeft] + 1;
}

// SetBounds(nLeft, nTop, nRight, nBottom): x before y; the DATA stay.
Item TWindow_SetBounds(Frame& f) {
  const Item &left = f[1], &top = f[2], &right = f[3], &bottom = f[4];
  call("SETWINDOWPOS"_f, f.self()[W::hWnd], 0, top, left, right - left + 1, bottom - top + 1,
       SWP_NOZORDER);
  return Item();
}

Item TWindow_SetCoors(Frame& f) {
  const Item& self = f.self();
  const Item& rect = f[1];
  Item top = rect.send("nTop"_m), left = rect.send("nLeft"_m);
  Item bottom = rect.send("nBottom"_m), right = rect.send("nRight"_m);
  call("SETWINDOWPOS"_f, self[W::hWnd], 0, top, left, right - left + 1, bottom - top + 1,
       SWP_NOZORDER);
  self[W::nTop] = top;
  self[W::nLeft] = left;
  self[W::nBottom] = bottom;
  self[W::nRight] = right;
  return Item();
}

Item TWindow_Move(Frame& f) {
  const Item& self = f.self();
  call("MOVEWINDOW"_f, self[W::hWnd], orDefault(f[1], self[W::nTop]),
       orDefault(f[2], self[W::nLeft]), orDefault(f[3], self.send("nWidth"_m)),
       orDefault(f[4], self.send("nHeight"_m)), orDefault(f[5], true));
  self.send("CoorsUpdate"_m);
  return Item();
}

Item TWindow_SetSize(Frame& f) {
  const Item& self = f.self();
  call("WNDSETSIZE"_f, self[W::hWnd], f[1], f[2], f[3]);
  self.send("CoorsUpdate"_m);
  return Item();
}

// Top and bottom first, then left and right, then the client area in what
// is left.
Item TWindow_ReSize(Frame& f) {
  const Item& self = f.self();
  self.send("CoorsUpdate"_m);
  const Item &top = self[W::oTop], &bottom = self[W::oBottom];
  const Item &msgBar = self[W::oMsgBar], &bar = self[W::oBar];
  if (isSet(top)) top.send("AdjTop"_m);
  if (isSet(bottom)) bottom.send("AdjBottom"_m);
  if (isSet(msgBar) && !msgBar.sameAs(bottom)) msgBar.send("Adjust"_m);
  if (isSet(bar) && !bar.sameAs(top)) bar.send("Adjust"_m);
  if (isSet(self[W::oLeft])) self[W::oLeft].send("AdjLeft"_m);
  if (isSet(self[W::oRight])) self[W::oRight].send("AdjRight"_m);
  if (isSet(self[W::oClient])) self[W::oClient].send("AdjClient"_m);
  if (isSet(self[W::OnResize])) self[W::OnResize].eval(self);
  if (isSet(self[W::bResized])) self[W::bResized].eval(f[1], f[2], f[3]);
  return Item();
}

Item TWindow_ToolWindow(Frame& f) {
  const Item& self = f.self();
  orExtended(self, WS_EX_TOOLWINDOW);
  call("SETWINDOWPOS"_f, self[W::hWnd], 0, self[W::nTop], self[W::nLeft], self.send("nWidth"_m),
       self.send("nHeight"_m),
       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return Item();
}

Item TWindow_ClientEdge(Frame& f) {
  orExtended(f.self(), WS_EX_CLIENTEDGE);
  return f.self().send("Refresh"_m);
}

// ---------------------------------------------------------------------------
// Colours, brush, font, icon, text.

Item TWindow_SetColor(Frame& f) {
  const Item& self = f.self();
  Item fore = f[1], back = f[2];
  colourPair(fore, back);
  self[W::nClrText] = fore;
  self[W::nClrPane] = back;
  // The new brush is held before the old one is let go, so that passing the
  // brush the window already holds keeps it alive.
  Item brush = f[3];
  if (brush.isObject())
    hold(brush);
  else
    brush = TBrush::New({.nRGBColor = back});
  if (self[W::oBrush].isObject()) self[W::oBrush].send("End"_m);
  self[W::oBrush] = brush;
  return Item();
}

Item TWindow_SetBrush(Frame& f) {
  const Item& self = f.self();
  const Item& brush = f[1];
  if (brush.isObject()) hold(brush);
  if (self[W::oBrush].isObject()) self[W::oBrush].send("End"_m);
  self[W::oBrush] = brush;
  return self.send("Refresh"_m);
}

// The window's font: the parent's, shared; else the one Windows gave the
// window, adopted without creating a font; else the system dialog font.
// Each way the window holds one reference, which Destroy releases.
Item TWindow_GetFont(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  if (!isSet(self[W::oFont]) && parent.isObject() && isSet(parent[W::oFont])) {
    const Item& font = self[W::oFont] = parent[W::oFont];
    call("SENDMESSAGE"_f, self[W::hWnd], WM_SETFONT, font.send("hFont"_m));
    hold(font);
    return font;
  }
  if (!isSet(self[W::oFont])) {
    Item hFont = call("SENDMESSAGE"_f, self[W::hWnd], WM_GETFONT);
    if (hFont.num() != 0) {
      using F = TFontData;
      Item font = TFontClass().instance();
      Item info = call("GETFONTINFO"_f, hFont);
      font[F::hFont] = hFont;
      font[F::nCount] = 1;
      font.send("_nHeight"_m, info[1]);
      font.send("_nWidth"_m, info[2]);
      font[F::lBold] = info[3];
      font[F::cFaceName] = info[4];
      font[F::lDestroy] = false;
      self[W::oFont] = font;
      self[W::nChrHeight] = info[1];
      self[W::nChrWidth] = call("GETTEXTWIDTH"_f, Item(), "B");
    } else {
      self[W::oFont] = TFont::New({.cFaceName = call("GETSYSFONT"_f), .nWidth = 0, .nHeight = -12});
    }
  }
  return self[W::oFont];
}

Item TWindow_SetFont(Frame& f) {
  const Item& self = f.self();
  const Item& font = f[1];
  const Item& old = self[W::oFont];
  if (old.isObject() && font.isObject() && old.send("hFont"_m).num() != font.send("hFont"_m).num())
    old.send("End"_m);
  if (font.isObject()) {
    self[W::oFont] = font;
    hold(font);
    call("SENDMESSAGE"_f, self[W::hWnd], WM_SETFONT, font.send("hFont"_m));
  }
  return Item();
}

// The font dialog.  A font chosen there replaces the window's, whose
// reference Choose has already released.
Item TWindow_SelFont(Frame& f) {
  const Item& self = f.self();
  const Item& font = self[W::oFont];
  Item colour = self[W::nClrText];
  if (!font.isObject()) {
    self.send("SetFont"_m, TFont::New({.lFromUser = true}));
  } else {
    Item chosen = font.send("Choose"_m, ref(colour));
    if (!chosen.sameAs(font)) self[W::oFont] = Item();
    self.send("SetFont"_m, chosen);
  }
  const Item& held = self[W::oFont];
  held.send("_nCount"_m, held.send("nCount"_m) - 1);
  self[W::nClrText] = colour;
  return self.send("Refresh"_m);
}

Item TWindow_SelColor(Frame& f) {
  const Item& self = f.self();
  if (f[1].log())
    self.send("SetColor"_m, call("CHOOSECOLOR"_f, self[W::nClrText]), self[W::nClrPane]);
  else
    self.send("SetColor"_m, self[W::nClrText], call("CHOOSECOLOR"_f, self[W::nClrPane]));
  return self.send("Refresh"_m);
}

Item TWindow_SetIcon(Frame& f) {
  const Item& self = f.self();
  if (self[W::oIcon].isObject()) self[W::oIcon].send("End"_m);
  self[W::oIcon] = f[1];
  if (f[1].isObject()) call("SENDMESSAGE"_f, self[W::hWnd], WM_SETICON, 0, f[1].send("hIcon"_m));
  return Item();
}

Item TWindow_QueryDragIcon(Frame& f) {
  const Item& icon = f.self()[W::oIcon];
  return icon.isObject() ? icon.send("hIcon"_m) : firstUserIcon();
}

// The message bar's text: the window's own bar, else its parent's.
Item TWindow_SetMsg(Frame& f) {
  const Item& self = f.self();
  Item bar = self[W::oMsgBar];
  const Item& bottom = self[W::oBottom];
  if (!isSet(bar) && bottom.isObject() &&
      (isKindOf(bottom, "TMSGBAR") || isKindOf(bottom, "TSTATUSBAR")))
    bar = bottom;
  if (isSet(bar)) {
    if (f[2].log())
      bar.send("_cMsgDef"_m, f[1]);
    else
      bar.send("SetMsg"_m, f[1]);
  } else if (self[W::oWnd].isObject()) {
    self[W::oWnd].send("SetMsg"_m, f[1]);
  }
  return Item();
}

// ---------------------------------------------------------------------------
// The enabled state.

Item TWindow_Enable(Frame& f) {
  const Item& self = f.self();
  self[W::lActive] = true;
  if (self[W::hWnd].num() != 0) call("ENABLEWINDOW"_f, self[W::hWnd], true);
  return Item();
}

Item TWindow_Disable(Frame& f) {
  const Item& self = f.self();
  self[W::lActive] = false;
  if (self[W::hWnd].num() != 0) call("ENABLEWINDOW"_f, self[W::hWnd], false);
  return Item();
}

}  // namespace cz
