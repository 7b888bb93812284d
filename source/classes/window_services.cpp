// TWindow services: the process's one tooltip, files dropped from the shell
// and controls dropped on a window, the notices handed to blocks, printing
// the window's picture, and the process-wide switches that other classes
// read (SETBALLOON, SETSKINS, SETALPHA) with the drop information.
#include "window_services.h"

#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;

namespace {

// The window module's tooltip state: the object standing for the tooltip
// control shown now, and the handle of the window whose tooltip was last
// handled.
struct ToolTipState {
  Item object;
  Item owner = 0;
};
ToolTipState& toolTip() {
  static ToolTipState state;
  return state;
}

struct Switches {
  bool balloon = false, skins = false, alpha = true;
  Item dropInfo;
};
Switches& switches() {
  static Switches state;
  return state;
}

// The tooltip popup's look: a light yellow.
constexpr std::int64_t kToolTipPane = 0xE1FFFF;

// TTM_* messages the window's tooltip is set up with.
constexpr int kSetTipBkColor = WM_USER + 19, kSetTipTextColor = WM_USER + 20,
              kSetMaxTipWidth = WM_USER + 24, kSetTitle = WM_USER + 32;

// The element n of an array, NIL past its end.
Item elementOf(const Item& array, std::size_t n) { return array.len() >= n ? array[n] : Item(); }

// A tooltip from xText: a text, a block answering one, or the array
// {cText, cTitle, nIcon, nTextColour, nBackColour}.
void showToolTip(const Item& self, const Item& xText) {
  Item text = xText.isBlock() ? xText.eval() : xText;
  // The throw-away window only holds the tooltip: made and destroyed at once,
  // which leaves the default parent clear.
  Item holder = TWindow::New({.nTop = 0,
                              .nLeft = 0,
                              .nBottom = 1,
                              .nRight = 5,
                              .nStyle = std::int64_t(WS_POPUP | WS_BORDER),
                              .oWnd = self,
                              .nClrFore = 0,
                              .nClrBack = kToolTipPane,
                              .lSysMenu = true,
                              .lCaption = true,
                              .lMin = true,
                              .lMax = true,
                              .lPixel = false});
  call("DESTROYWINDOW"_f, holder[W::hWnd]);

  Item cText = text.isArray() ? elementOf(text, 1) : text;
  Item lBalloon = isSet(self[W::lBalloon]) ? self[W::lBalloon] : Item(switches().balloon);
  Item hTip = call("CREATETOOLTIP"_f, self[W::hWnd], cText, lBalloon);
  if (text.isArray() && text.len() > 1) {
    Item title = elementOf(text, 2), icon = elementOf(text, 3);
    // Only a text goes as the title: the control reads lParam as its address.
    if (title.isString() && !empty(title))
      call("SENDMESSAGE"_f, hTip, kSetTitle, empty(icon) ? Item(1) : icon, title);
    if (text.len() > 3 && text[4].isNumeric())
      call("SENDMESSAGE"_f, hTip, kSetTipTextColor, text[4]);
    if (text.len() > 4 && text[5].isNumeric()) call("SENDMESSAGE"_f, hTip, kSetTipBkColor, text[5]);
  }
  call("SENDMESSAGE"_f, hTip, kSetMaxTipWidth, 0, 300);
  holder[W::hWnd] = hTip;
  toolTip().object = holder;
}

void forgetOwner() { toolTip().owner = 0; }

}  // namespace

namespace cz {

bool endToolTip() {
  Item shown = std::exchange(toolTip().object, Item());
  if (!shown.isObject()) return false;
  shown.send("End"_m);  // posts WM_CLOSE to the control
  return true;
}

// CheckToolTip(), on every mouse move: the tooltip stays while the mouse
// moves over its window; another window's ends it, and shows its own.
Item TWindow_CheckToolTip(Frame& f) {
  const Item& self = f.self();
  ToolTipState& tip = toolTip();
  bool owner = sameHandle(tip.owner, self[W::hWnd]);
  if (self[W::cToolTip].isNil()) {
    if (!owner) tip.owner = self[W::hWnd];
    endToolTip();
  } else if (!owner) {
    tip.owner = self[W::hWnd];
    endToolTip();
    self.send("ShowToolTip"_m);
  }
  return Item();
}

// ShowToolTip(x1, x2, xText = cToolTip): the first two are not used.
Item TWindow_ShowToolTip(Frame& f) {
  const Item& self = f.self();
  if (!toolTip().object.isObject()) showToolTip(self, orDefault(f[3], self[W::cToolTip]));
  return Item();
}

Item TWindow_DestroyToolTip(Frame&) {
  endToolTip();
  forgetOwner();
  return Item();
}

// NcMouseMove(nHitTest, nRow, nCol): over a frame or caption.
Item TWindow_NcMouseMove(Frame&) {
  endToolTip();
  forgetOwner();
  return Item();
}

// DropFiles(hDrop): the block gets (nRow, nCol, aFiles); the drop handle is
// released in any case.
Item TWindow_DropFiles(Frame& f) {
  const Item& self = f.self();
  const Item& hDrop = f[1];
  if (!empty(self[W::bDropFiles])) {
    Item point = Item::array({0, 0});
    call("DRAGQUERYPOINT"_f, hDrop, point);
    self[W::bDropFiles].eval(point[2], point[1], call("DRAGQUERYFILES"_f, hDrop));
  }
  call("DRAGFINISH"_f, hDrop);
  return Item();
}

// DropOver(nRow, nCol, nLParam): a control was dragged over this window.
Item TWindow_DropOver(Frame& f) {
  const Item& self = f.self();
  if (isSet(self[W::bDropOver])) self[W::bDropOver].eval(call("GETDROPINFO"_f), f[1], f[2], f[3]);
  return Item();
}

Item TWindow_AsyncSelect(Frame& f) {
  evalIfSet(f.self()[W::bSocket], f[1], f[2]);
  return Item();
}

Item TWindow_TaskBar(Frame& f) { return evalIfSet(f.self()[W::bTaskBar], f[1], f[2]); }

Item TWindow_CommNotify(Frame& f) { return evalIfSet(f.self()[W::bCommNotify], f[1], f[2]); }

Item TWindow_VbxFireEvent(Frame& f) { return call("VBXEVENT"_f, f[1]); }

// Print(oPrinter, nX = 0, nY = 0, nScale = 4): the window's picture on the
// printer; without one, on a one-page job of its own on the default printer.
Item TWindow_Print(Frame& f) {
  const Item& self = f.self();
  if (isSet(self[W::bPrint])) {
    self[W::bPrint].eval(self);
    return Item();
  }
  Item oPrinter = f[1];
  bool ownJob = oPrinter.isNil();
  if (ownJob) {
    oPrinter = call("PRINTBEGIN"_f, self.send("cTitle"_m), false, false, Item(), false, false);
    call("PAGEBEGIN"_f);
    call("SYSREFRESH"_f);  // the window repaints after the printer's set-up
  }
  call("WNDPRINT"_f, self[W::hWnd], oPrinter.send("hDC"_m), orDefault(f[2], 0), orDefault(f[3], 0),
       orDefault(f[4], 4));
  if (ownJob) {
    call("PAGEEND"_f);
    call("PRINTEND"_f);
  }
  return Item();
}

// HardCopy(nScale, lUser = .T.): a one-page job of the window; with lUser
// the user chooses the printer.
Item TWindow_HardCopy(Frame& f) {
  const Item& self = f.self();
  Item oPrinter = call("PRINTBEGIN"_f, self.send("cTitle"_m), orDefault(f[2], true), false, Item(),
                       false, false);
  call("PAGEBEGIN"_f);
  self.send("Refresh"_m);
  call("SYSREFRESH"_f);
  self.send("Print"_m, oPrinter, 0, 0, f[1]);
  call("PAGEEND"_f);
  call("PRINTEND"_f);
  return Item();
}

}  // namespace cz

// ---------------------------------------------------------------------------
// Process-wide switches and the drop information.

// Each answers the switch as it was, as the SET functions do.

// SETBALLOON([lBalloon]): set by a logical.
CZ_FUNCTION(SETBALLOON) {
  bool was = switches().balloon;
  if (f[1].isLogical()) switches().balloon = f[1].log();
  return was;
}

// SETSKINS([lSkins]): set by a logical.
CZ_FUNCTION(SETSKINS) {
  bool was = switches().skins;
  if (f[1].isLogical()) switches().skins = f[1].log();
  return was;
}

// SETALPHA([lAlpha]): set only by exactly one argument, a logical.
CZ_FUNCTION(SETALPHA) {
  bool was = switches().alpha;
  if (f.pcount() == 1 && f[1].isLogical()) switches().alpha = f[1].log();
  return was;
}

CZ_FUNCTION(SETDROPINFO) {
  switches().dropInfo = f[1];
  return Item();
}

// GETDROPINFO() -> the drop information, once.
CZ_FUNCTION(GETDROPINFO) { return std::exchange(switches().dropInfo, Item()); }
