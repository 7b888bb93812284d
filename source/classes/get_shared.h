// What the two modules of TGet share: the Get object, the edit control's
// selection and previous procedure, and the edits that keep the buffer,
// the window and the variable in step.
#pragma once

#include <string>

#include "corvane/get_control.h"
#include "object_helpers.h"

namespace cz::getctl {

using W = TWindowData;
using C = TControlData;
using T = TGetData;

inline const Item& getOf(const Item& self) { return self[T::oGet]; }

inline bool hasFocus(const Item& self) { return sameHandle(call("GETFOCUS"_f), self[W::hWnd]); }
inline bool designing(const Item& self) { return self[C::lDrag].log(); }
inline bool readOnly(const Item& self) { return self[T::lReadOnly].log(); }
inline bool isPassword(const Item& self) { return self[T::lPassword].log(); }

// The Get's buffer, "" when it has none.
inline std::string bufferOf(const Item& self) {
  Item b = getOf(self).send("Buffer"_m);
  return b.isString() ? b.str() : std::string();
}
// The Get's value type letter: "C", "N", "D", "L" or "U".
inline std::string getType(const Item& self) {
  Item t = getOf(self).send("Type"_m);
  return t.isString() ? t.str() : std::string("U");
}

// The edit control's previous procedure given the message.
Item editProc(const Item& self, long msg, const Item& wParam = 0, const Item& lParam = 0);

// The 0-based selection of the edit control.
struct Selection {
  long start = 0, end = 0;
  bool empty() const { return start == end; }
};
Selection selectionOf(const Item& self);

// bChange with (nKey, nFlags, the control).
Item changed(const Item& self, const Item& nKey = Item(), const Item& nFlags = Item());

// Text put into the buffer at the caret through the Get, character by
// character, so that the picture and the length apply; a selection goes
// first.  Then the variable, the window and the caret follow.  A read-only
// get takes nothing.
// At a 1-based position instead when at is above 0.
void pasteIntoBuffer(const Item& self, const std::string& text, long at = 0);
// The selection taken out of the buffer, on the clipboard first unless the
// get is a password; the variable, the window and the caret follow.
void cutSelection(const Item& self);
// The Get changed since it took the focus: edited, or its value differs
// from the one it started with.
bool getChanged(const Item& get);
// The clipboard's text, "" when none.
std::string clipboardText(const Item& self);

}  // namespace cz::getctl
