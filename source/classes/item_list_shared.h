// What the classes over a list of texts share (the list and combo boxes):
// finding, inserting and the colours.
#pragma once

#include <windows.h>

#include <string>

#include "corvane/control.h"
#include "object_helpers.h"

namespace cz::itemlist {

// The first item equal to value, trimmed and upper-cased; 0 when none.
inline long findItem(const Item& aItems, const Item& value) {
  if (!aItems.isArray()) return 0;
  std::string wanted = upperCase(call("ALLTRIM"_f, call("CVALTOCHAR"_f, value)).str());
  for (std::size_t i = 1, n = aItems.len(); i <= n; ++i)
    if (aItems[i].isString() && upperCase(call("ALLTRIM"_f, aItems[i]).str()) == wanted)
      return long(i);
  return 0;
}

// Inserts value as element pos (1-based; one past the end appends).
inline void insertAt(const Item& array, std::size_t pos, const Item& value) {
  array.push(Item());
  for (std::size_t i = array.len(); i > pos; --i) array[i] = array[i - 1];
  array[pos] = value;
}

// An item as the control shows it: a text, "" for NIL.
inline Item itemText(const Item& item) {
  if (item.isString()) return item;
  return item.isNil() ? Item("") : call("CVALTOCHAR"_f, item);
}

// The colours of New and ReDefine: without a text colour the system's
// window colours, whatever background was given.
inline void setColours(const Item& self, const Item& nClrFore, const Item& nClrBack) {
  if (isSet(nClrFore))
    self.send("SetColor"_m, nClrFore, nClrBack);
  else
    self.send("SetColor"_m, call("GETSYSCOLOR"_f, COLOR_WINDOWTEXT),
              call("GETSYSCOLOR"_f, COLOR_WINDOW));
}

}  // namespace cz::itemlist
