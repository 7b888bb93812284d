// TWindow:HandleEvent, the native dispatcher: maps Windows messages and the
// library's private ones to methods of Self with decoded arguments.  The
// method's answer is the handler result (NIL: not handled).
#include "native.h"

#include "../classes/window_methods.h"
#include "corvane/messages.h"

using namespace cz;

namespace {

// A 32-bit message parameter and its two 16-bit halves. The signed readings are for coordinates
// and wheel steps: 0xFFFB0014 has a low word of 20 and a high word of 65531, or -5 when signed.
struct Words {
  std::uint32_t value;
  int lo() const { return int(value & 0xFFFFu); }
  int hi() const { return int(value >> 16); }
  int signedLo() const { return std::int16_t(value & 0xFFFFu); }
  int signedHi() const { return std::int16_t(value >> 16); }
};

// Messages whose methods come with later window services: a class without
// the method leaves the message to Windows.
template <class... A>
Item sendIfKnown(const Item& self, Site msg, A&&... args) {
  // Looks the method up before sending, so a missing one gives NIL, the answer for a message not
  // handled. Messages sent directly with self.send skip this test and rely on the class having the
  // method.
  const Class* cls = self.classOf();
  if (!cls || !cls->find(msg.sym)) return Item();
  return self.send(msg, std::forward<A>(args)...);
}

}  // namespace

// HandleEvent(nMsg, nWParam, nLParam)
Item TWindow_HandleEvent(Frame& f) {
  const Item& self = f.self();
  const Item &wP = f[2], &lP = f[3];
  // The words are decoded once for all cases; wP and lP themselves are passed on where a method
  // wants the whole parameter, such as a handle or an address.
  Words w{static_cast<std::uint32_t>(wP.nl())}, l{static_cast<std::uint32_t>(lP.nl())};

  switch (static_cast<unsigned>(f[1].nl())) {
    case WM_DESTROY: return self.send("Destroy"_m);
    // The high word is the vertical position, so methods get the row before the column. Both are
    // signed, since a window can lie above or left of the primary monitor's origin.
    case WM_MOVE: return self.send("Moved"_m, l.signedHi(), l.signedLo());
    // Width and height cannot be negative, so the unsigned halves are used, and here the width
    // comes first.
    case WM_SIZE: return self.send("ReSize"_m, wP, l.lo(), l.hi());
    case WM_SETFOCUS: return self.send("GotFocus"_m, wP);
    case WM_KILLFOCUS: return self.send("LostFocus"_m, wP);
    // Painting is three sends in a fixed order, so Paint runs between BeginPaint and EndPaint.
    // Only the answer of EndPaint becomes the result; the other two are dropped.
    case WM_PAINT:
      self.send("BeginPaint"_m);
      self.send("Paint"_m);
      return self.send("EndPaint"_m);
    case WM_CLOSE: return self.send("Close"_m, wP);
    case WM_QUERYENDSESSION: return self.send("QueryEndSession"_m);
    case WM_ERASEBKGND: return self.send("EraseBkGnd"_m, wP);
    // lP is the address of a MINMAXINFO that Windows reads back after the message, so the method
    // works on that structure in place.
    case WM_GETMINMAXINFO: return self.send("GetMinMaxInfo"_m, lP);
    case WM_DRAWITEM: return self.send("DrawItem"_m, wP, lP);
    case WM_MEASUREITEM: return self.send("MeasureItem"_m, wP, lP);
    case WM_QUERYDRAGICON: return self.send("QueryDragIcon"_m);
    case WM_COMMNOTIFY: return sendIfKnown(self, "CommNotify"_m, wP, lP);
    case WM_NOTIFY: return self.send("Notify"_m, wP, lP);
    case WM_HELP: return sendIfKnown(self, "Help"_m, wP, lP);
    case WM_NCACTIVATE: return self.send("NcActivate"_m, w.value != 0);
    case WM_GETDLGCODE: return self.send("GetDlgCode"_m, wP);
    case WM_NCMOUSEMOVE:
      return sendIfKnown(self, "NcMouseMove"_m, wP, l.signedHi(), l.signedLo());
    case WM_KEYDOWN: return self.send("KeyDown"_m, wP, lP);
    case WM_CHAR: return self.send("KeyChar"_m, wP, lP);
    case WM_COMMAND: return self.send("Command"_m, wP, lP);
    case WM_SYSCOMMAND: return self.send("SysCommand"_m, wP, lP);
    case WM_TIMER: return self.send("Timer"_m, wP, lP);
    case WM_HSCROLL: return self.send("HScroll"_m, wP, lP);
    case WM_VSCROLL: return self.send("VScroll"_m, wP, lP);
    // The low word is the position of the submenu's item, the high word tells whether it is the
    // window menu.
    case WM_INITMENUPOPUP: return self.send("InitMenuPopup"_m, wP, l.lo(), l.hi() != 0);
    case WM_MENUSELECT: return self.send("MenuSelect"_m, w.lo(), w.hi(), lP);
    case WM_MENUCHAR: return self.send("MenuChar"_m, w.lo(), w.hi(), lP);
    // These three share one method. The arguments are swapped: the control's handle (lP) comes
    // first, then its device context (wP).
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: return self.send("CtlColor"_m, lP, wP);
    // Mouse methods take row, column, then the key flags. Signed halves matter when the mouse is
    // captured, as the pointer can then be above or left of the client area.
    case WM_MOUSEMOVE: return self.send("MouseMove"_m, l.signedHi(), l.signedLo(), wP);
    case WM_LBUTTONDOWN: return self.send("LButtonDown"_m, l.signedHi(), l.signedLo(), wP);
    case WM_LBUTTONUP: return self.send("LButtonUp"_m, l.signedHi(), l.signedLo(), wP);
    case WM_LBUTTONDBLCLK: return self.send("LDblClick"_m, l.signedHi(), l.signedLo(), wP);
    case WM_RBUTTONDOWN: return self.send("RButtonDown"_m, l.signedHi(), l.signedLo(), wP);
    case WM_RBUTTONUP: return self.send("RButtonUp"_m, l.signedHi(), l.signedLo(), wP);
    case WM_MBUTTONDOWN: return self.send("MButtonDown"_m, l.signedHi(), l.signedLo(), wP);
    case WM_MBUTTONUP: return self.send("MButtonUp"_m, l.signedHi(), l.signedLo(), wP);
    case WM_MOUSEWHEEL:
      // The low word of wP holds the key flags, the high word the signed wheel step: 0xFF880000
      // gives -120, one notch towards the user. Unlike the other mouse messages, the column
      // precedes the row here, and both are screen coordinates.
      return self.send("MouseWheel"_m, w.lo(), w.signedHi(), l.signedLo(), l.signedHi());
    case WM_DROPFILES: return sendIfKnown(self, "DropFiles"_m, wP);
    case WM_QUERYNEWPALETTE: return self.send("QueryNewPalette"_m);
    // wP is the window that changed the palette, which lets the method recognise a change made by
    // its own window.
    case WM_PALETTECHANGED: return self.send("PaletteChanged"_m, wP);
    // The low word of lP is the application atom and the high word the topic atom.
    case WM_DDE_INITIATE: return sendIfKnown(self, "DdeInitiate"_m, wP, l.lo(), l.hi());
    case WM_DDE_TERMINATE: return sendIfKnown(self, "DdeTerminate"_m, wP);
    case WM_DDE_ACK: return sendIfKnown(self, "DdeAck"_m, wP, lP);
    case WM_DDE_EXECUTE: return sendIfKnown(self, "DdeExecute"_m, wP, lP);
    // The private message reaches the same DrawItem method as WM_DRAWITEM, with the same
    // arguments.
    case UM_DRAWITEM: return self.send("DrawItem"_m, wP, lP);
    case UM_HELPF1: return sendIfKnown(self, "HelpF1"_m);
    // The low word goes first here, and the whole lP follows the two halves.
    case UM_DROPOVER: return sendIfKnown(self, "DropOver"_m, l.signedLo(), l.signedHi(), lP);
    case UM_ASYNCSELECT: return sendIfKnown(self, "AsyncSelect"_m, wP, lP);
    case UM_TASKBAR: return sendIfKnown(self, "TaskBar"_m, wP, lP);
  }
  // A message without a case above answers NIL, so it counts as not handled.
  return Item();
}
