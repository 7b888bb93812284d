// TWindow:HandleEvent and the tables it runs: each message with its methods
// and argument decoder, and the messages that parents reflect to controls.
#include "window_dispatch.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace cz {
namespace {

// The low 32 bits of a message parameter, read as two 16-bit halves. Coordinates need the signed
// readers, since they go negative left of or above the origin: for 0xFFF60014, signedHi() gives
// -10 and signedLo() 20, while hi() would give 65526.
struct Words {
  std::uint32_t value;
  explicit Words(const Item& v) : value(static_cast<std::uint32_t>(v.nl())) {}
  int lo() const { return int(value & 0xFFFFu); }
  int hi() const { return int(value >> 16); }
  int signedLo() const { return std::int16_t(value & 0xFFFFu); }
  int signedHi() const { return std::int16_t(value >> 16); }
};

// The argument decoders, named for what the method receives.
Item noArguments(const Item& self, Symbol& m, const Item&, const Item&) { return self.send(m); }
Item wParamOnly(const Item& self, Symbol& m, const Item& wP, const Item&) {
  return self.send(m, wP);
}
Item lParamOnly(const Item& self, Symbol& m, const Item&, const Item& lP) {
  return self.send(m, lP);
}
Item wParamLParam(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  return self.send(m, wP, lP);
}
// Swapped for the WM_CTLCOLOR messages, whose lParam is the control's handle and wParam its device
// context: CtlColor gets the control first.
Item lParamWParam(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  return self.send(m, lP, wP);
}
Item wParamFlag(const Item& self, Symbol& m, const Item& wP, const Item&) {
  return self.send(m, Words(wP).value != 0);
}
// nRow, nCol from the signed words of lParam.
Item position(const Item& self, Symbol& m, const Item&, const Item& lP) {
  Words l(lP);
  // Windows packs x in the low word and y in the high one, so the row is read from the high word:
  // lParam 0x0032000A arrives as row 50, column 10.
  return self.send(m, l.signedHi(), l.signedLo());
}
// nRow, nCol, nKeyFlags.
Item mouse(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words l(lP);
  return self.send(m, l.signedHi(), l.signedLo(), wP);
}
// nHitTest, nRow, nCol.
Item ncMouse(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words l(lP);
  return self.send(m, wP, l.signedHi(), l.signedLo());
}
// wParam and the unsigned words of lParam.
Item wParamLParamWords(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words l(lP);
  return self.send(m, wP, l.lo(), l.hi());
}
// The low word is the submenu's position; the high word, nonzero for the window menu, goes on as a
// logical.
Item menuPopup(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words l(lP);
  return self.send(m, wP, l.lo(), l.hi() != 0);
}
// The unsigned words of wParam, then lParam.
Item wParamWordsLParam(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words w(wP);
  return self.send(m, w.lo(), w.hi(), lP);
}
// nKeys, nDelta, nXPos, nYPos.
Item wheel(const Item& self, Symbol& m, const Item& wP, const Item& lP) {
  Words w(wP), l(lP);
  // Here x goes before y, the reverse of mouse(). The delta must be read signed: a wParam of
  // 0xFF880000 is no keys and a delta of -120, one notch towards the user.
  return self.send(m, w.lo(), w.signedHi(), l.signedLo(), l.signedHi());
}
// The low word goes first, unlike in mouse(), and the whole lParam follows its own halves; wParam
// is not passed on.
Item dropOver(const Item& self, Symbol& m, const Item&, const Item& lP) {
  Words l(lP);
  return self.send(m, l.signedLo(), l.signedHi(), lP);
}

// A route as written in the source. The names stay text so that the table can be checked at
// compile time; RouteTable turns them into symbols at run time.
struct RouteText {
  unsigned message;
  // The last name is the one that gets the decoded arguments and gives the result; those before it
  // are sent without arguments.
  std::string_view methods;  // blank-separated
  MessageDecoder decode;
  bool onlyIfDefined = false;
};

constexpr bool kIfDefined = true;

// Rows may stand in any order, because RouteTable sorts its copy. A message without a row makes
// HandleEvent answer NIL.
constexpr RouteText kRoutes[] = {
    {WM_DESTROY, "Destroy", noArguments},
    {WM_MOVE, "Moved", position},
    {WM_SIZE, "ReSize", wParamLParamWords},
    {WM_SETFOCUS, "GotFocus", wParamOnly},
    {WM_KILLFOCUS, "LostFocus", wParamOnly},
    {WM_PAINT, "BeginPaint Paint EndPaint", noArguments},
    {WM_CLOSE, "Close", wParamOnly},
    {WM_QUERYENDSESSION, "QueryEndSession", noArguments},
    {WM_ERASEBKGND, "EraseBkGnd", wParamOnly},
    {WM_GETMINMAXINFO, "GetMinMaxInfo", lParamOnly},
    {WM_DRAWITEM, "DrawItem", wParamLParam},
    {WM_MEASUREITEM, "MeasureItem", wParamLParam},
    {WM_QUERYDRAGICON, "QueryDragIcon", noArguments},
    {WM_COMMNOTIFY, "CommNotify", wParamLParam, kIfDefined},
    {WM_NOTIFY, "Notify", wParamLParam},
    {WM_HELP, "Help", wParamLParam, kIfDefined},
    {WM_NCACTIVATE, "NcActivate", wParamFlag},
    {WM_GETDLGCODE, "GetDlgCode", wParamOnly},
    {WM_NCMOUSEMOVE, "NcMouseMove", ncMouse, kIfDefined},
    {WM_KEYDOWN, "KeyDown", wParamLParam},
    {WM_CHAR, "KeyChar", wParamLParam},
    {WM_COMMAND, "Command", wParamLParam},
    {WM_SYSCOMMAND, "SysCommand", wParamLParam},
    {WM_TIMER, "Timer", wParamLParam},
    {WM_HSCROLL, "HScroll", wParamLParam},
    {WM_VSCROLL, "VScroll", wParamLParam},
    {WM_INITMENUPOPUP, "InitMenuPopup", menuPopup},
    {WM_MENUSELECT, "MenuSelect", wParamWordsLParam},
    {WM_MENUCHAR, "MenuChar", wParamWordsLParam},
    {WM_CTLCOLOREDIT, "CtlColor", lParamWParam},
    {WM_CTLCOLORLISTBOX, "CtlColor", lParamWParam},
    {WM_CTLCOLORSTATIC, "CtlColor", lParamWParam},
    {WM_MOUSEMOVE, "MouseMove", mouse},
    {WM_LBUTTONDOWN, "LButtonDown", mouse},
    {WM_LBUTTONUP, "LButtonUp", mouse},
    {WM_LBUTTONDBLCLK, "LDblClick", mouse},
    {WM_RBUTTONDOWN, "RButtonDown", mouse},
    {WM_RBUTTONUP, "RButtonUp", mouse},
    {WM_MBUTTONDOWN, "MButtonDown", mouse},
    {WM_MBUTTONUP, "MButtonUp", mouse},
    {WM_MOUSEWHEEL, "MouseWheel", wheel},
    {WM_DROPFILES, "DropFiles", wParamOnly, kIfDefined},
    {WM_QUERYNEWPALETTE, "QueryNewPalette", noArguments},
    {WM_PALETTECHANGED, "PaletteChanged", wParamOnly},
    {WM_DDE_INITIATE, "DdeInitiate", wParamLParamWords, kIfDefined},
    {WM_DDE_TERMINATE, "DdeTerminate", wParamOnly, kIfDefined},
    {WM_DDE_ACK, "DdeAck", wParamLParam, kIfDefined},
    {WM_DDE_EXECUTE, "DdeExecute", wParamLParam, kIfDefined},
    {UM_DRAWITEM, "DrawItem", wParamLParam},
    {UM_HELPF1, "HelpF1", noArguments, kIfDefined},
    {UM_DROPOVER, "DropOver", dropOver, kIfDefined},
    {UM_ASYNCSELECT, "AsyncSelect", wParamLParam, kIfDefined},
    {UM_TASKBAR, "TaskBar", wParamLParam, kIfDefined},
};

constexpr bool routesAreWellFormed() {
  for (std::size_t i = 0; i < std::size(kRoutes); ++i) {
    // Two blanks separate three names. RouteTable's constructor counts on this limit when it fills
    // a route's methods.
    if (std::count(kRoutes[i].methods.begin(), kRoutes[i].methods.end(), ' ') > 2) return false;
    // The index holds one position a message, so of two routes for the same message only one could
    // be found.
    for (std::size_t j = i + 1; j < std::size(kRoutes); ++j)
      if (kRoutes[i].message == kRoutes[j].message) return false;
  }
  return true;
}
static_assert(routesAreWellFormed(), "one route a message, at most three methods a route");

// Both the size of the index and the bound findMessageRoute checks before reading it, so a new row
// with a higher message extends the two together.
constexpr unsigned kHighestRouted =
    std::max_element(std::begin(kRoutes), std::end(kRoutes),
                     [](const RouteText& a, const RouteText& b) { return a.message < b.message; })
        ->message;

// The routes with their method names interned once, sorted by message, and
// an index by message number for the lookup.
struct RouteTable {
  MessageRoute routes[std::size(kRoutes)];
  std::int16_t index[kHighestRouted + 1];  // the route's position, -1 for none

  RouteTable() {
    MessageRoute* route = routes;
    for (const RouteText& r : kRoutes) {
      *route = MessageRoute{r.message, {}, 0, r.decode, r.onlyIfDefined};
      // Cuts off one name a turn: "BeginPaint Paint EndPaint" has its first blank at 10, which
      // gives BeginPaint and leaves "Paint EndPaint". With no blank left, substr takes the
      // remainder and rest becomes empty, which ends the loop.
      for (std::string_view rest = r.methods; !rest.empty();) {
        std::size_t blank = rest.find(' ');
        route->methods[route->count++] = &intern(rest.substr(0, blank));
        rest = blank == rest.npos ? std::string_view() : rest.substr(blank + 1);
      }
      ++route;
    }
    std::sort(std::begin(routes), std::end(routes),
              [](const MessageRoute& a, const MessageRoute& b) { return a.message < b.message; });
    // The index is filled only after the sort, since it stores sorted positions; the -1 goes in
    // first so that the gaps between messages read as no route.
    std::fill(std::begin(index), std::end(index), std::int16_t(-1));
    for (std::size_t i = 0; i < std::size(routes); ++i) index[routes[i].message] = std::int16_t(i);
  }
};

const RouteTable& routeTable() {
  // Built at the first call, so the names are not interned during static initialization, and built
  // only once.
  static const RouteTable table;
  return table;
}

// Tells where each message carries its control. Some WM_CTLCOLOR messages here, such as
// WM_CTLCOLORBTN, have no row in kRoutes: they can be reflected, but findMessageRoute returns null
// for them.
constexpr ReflectRoute kReflectRoutes[] = {
    {WM_DRAWITEM, ControlSource::DrawItem},      {WM_MEASUREITEM, ControlSource::MeasureItem},
    {WM_NOTIFY, ControlSource::NotifyHeader},    {WM_COMMAND, ControlSource::LParam},
    {WM_CTLCOLORMSGBOX, ControlSource::LParam},  {WM_CTLCOLOREDIT, ControlSource::LParam},
    {WM_CTLCOLORLISTBOX, ControlSource::LParam}, {WM_CTLCOLORBTN, ControlSource::LParam},
    {WM_CTLCOLORDLG, ControlSource::LParam},     {WM_CTLCOLORSCROLLBAR, ControlSource::LParam},
    {WM_CTLCOLORSTATIC, ControlSource::LParam},
};

// findReflectRoute searches by halves, which would miss entries if a row were added out of order.
static_assert(std::is_sorted(std::begin(kReflectRoutes), std::end(kReflectRoutes),
                             [](const ReflectRoute& a, const ReflectRoute& b) {
                               return a.message < b.message;
                             }),
              "the reflected messages are in ascending order");

}  // namespace

// Sends the methods in their order and returns the last one's answer; for WM_PAINT that is
// EndPaint's, and what BeginPaint and Paint return is dropped. Needs a count of at least 1.
Item MessageRoute::deliver(const Item& self, const Item& wParam, const Item& lParam) const {
  Symbol& last = *methods[count - 1];
  if (onlyIfDefined) {
    const Class* cls = self.classOf();
    // Only the last method is looked up, and before anything is sent, so an undefined one gives
    // NIL with no method run.
    if (!cls || !cls->find(last)) return Item();
  }
  for (std::uint8_t i = 0; i + 1 < count; ++i) self.send(*methods[i]);
  return decode(self, last, wParam, lParam);
}

std::span<const MessageRoute> messageRoutes() { return routeTable().routes; }

const MessageRoute* findMessageRoute(unsigned message) {
  // Must come before the index read, which has no entry beyond this message.
  if (message > kHighestRouted) return nullptr;
  const RouteTable& t = routeTable();
  int i = t.index[message];
  return i < 0 ? nullptr : &t.routes[i];
}

std::span<const ReflectRoute> reflectRoutes() { return kReflectRoutes; }

const ReflectRoute* findReflectRoute(unsigned message) {
  auto it = std::lower_bound(std::begin(kReflectRoutes), std::end(kReflectRoutes), message,
                             [](const ReflectRoute& r, unsigned m) { return r.message < m; });
  // lower_bound stops at the first message not below the one sought, which may be a higher one or
  // the end, hence both tests.
  return it != std::end(kReflectRoutes) && it->message == message ? it : nullptr;
}

// Finds the control a parent's message is about, or null when there is none to reflect to. Except
// for ControlSource::LParam, lParam is read as a pointer, so it must point to the structure that
// belongs to the message.
HWND reflectedControl(HWND parent, unsigned message, WPARAM, LPARAM lParam) {
  const ReflectRoute* route = findReflectRoute(message);
  // A WM_COMMAND from a menu or an accelerator has a zero lParam and so no control.
  if (!route || !lParam) return nullptr;
  switch (route->source) {
    case ControlSource::LParam: return reinterpret_cast<HWND>(lParam);
    case ControlSource::NotifyHeader: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case ControlSource::DrawItem: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // For a menu item, hwndItem holds a menu handle, which must not be taken for a window.
      return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case ControlSource::MeasureItem: {
      const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      // MEASUREITEMSTRUCT has no window handle, so the control is looked up by its ID among the
      // parent's children; null if none has it.
      return item->CtlType == ODT_MENU ? nullptr : GetDlgItem(parent, int(item->CtlID));
    }
  }
  return nullptr;
}

// HandleEvent(nMsg, nWParam, nLParam): the method's answer is the handler
// result (NIL: not handled).
Item TWindow_HandleEvent(Frame& f) {
  const MessageRoute* route = findMessageRoute(static_cast<unsigned>(f[1].nl()));
  return route ? route->deliver(f.self(), f[2], f[3]) : Item();
}

}  // namespace cz
