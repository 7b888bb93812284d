// The window dispatcher as data: which method each message reaches, with
// which decoded arguments (TWindow:HandleEvent runs it), and which of a
// parent's messages concern one of its controls, for the parent to reflect
// them to that control.
#pragma once

#include <cstdint>
#include <span>

#include "corvane/messages.h"
#include "corvane/runtime.h"

namespace cz {

// Decodes a message's wParam and lParam into the arguments of `method` and
// sends it to self; answers the method's answer.
using MessageDecoder = Item (*)(const Item& self, Symbol& method, const Item& wParam,
                                const Item& lParam);

struct MessageRoute {
  unsigned message;
  // Sent in order: the last with the decoded arguments (its answer is the
  // handler result), the ones before it without arguments.
  Symbol* methods[3];
  std::uint8_t count;
  MessageDecoder decode;
  // Sent only to a class that has the last method; otherwise the message
  // goes on to Windows (methods that come with later window services).
  bool onlyIfDefined;

  std::span<Symbol* const> sent() const { return {methods, count}; }
  Item deliver(const Item& self, const Item& wParam, const Item& lParam) const;
};

// Every route, in ascending message order; null for a message not routed.
std::span<const MessageRoute> messageRoutes();
const MessageRoute* findMessageRoute(unsigned message);

// Where a reflected message names the control it concerns.
enum class ControlSource {
  LParam,        // the control's handle (0 for a menu or an accelerator)
  NotifyHeader,  // NMHDR.hwndFrom
  DrawItem,      // DRAWITEMSTRUCT.hwndItem, none for a menu item
  MeasureItem,   // the parent's child with MEASUREITEMSTRUCT.CtlID, none for a menu item
};

struct ReflectRoute {
  unsigned message;
  ControlSource source;
};

// Every reflected message, in ascending order; null for one not reflected.
std::span<const ReflectRoute> reflectRoutes();
const ReflectRoute* findReflectRoute(unsigned message);

// The control that a parent's message concerns, or null when the message is
// not reflected or concerns no control.
HWND reflectedControl(HWND parent, unsigned message, WPARAM wParam, LPARAM lParam);

}  // namespace cz
