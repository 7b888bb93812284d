// Small helpers of the object-layer modules, in the manner of the xBase
// they stand for.
#pragma once

#include <string>
#include <utility>

#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {

// `v != NIL`
inline bool isSet(const Item& v) { return !v.isNil(); }

// A parameter's default: `DEFAULT v TO def`.
inline Item orDefault(const Item& v, Item def) { return v.isNil() ? def : v; }

// EMPTY(v)
inline bool empty(const Item& v) { return call("EMPTY"_f, v).log(); }

// The block's answer to the arguments, NIL when the block is not set.
template <class... A>
Item evalIfSet(const Item& block, A&&... args) {
  return isSet(block) ? block.eval(std::forward<A>(args)...) : Item();
}

// Display of a window that paints itself: BeginPaint, Paint, EndPaint;
// answers 0.
inline Item displayByPaint(const Item& self) {
  self.send("BeginPaint"_m);
  self.send("Paint"_m);
  self.send("EndPaint"_m);
  return Item(0);
}

// A numeric handle as a logical test: set and not 0.
inline bool hasHandle(const Item& h) { return h.isNumeric() && h.num() != 0; }

// Two handles that are both numbers and equal: a NIL handle matches nothing.
inline bool sameHandle(const Item& a, const Item& b) {
  return a.isNumeric() && b.isNumeric() && a.num() == b.num();
}

// Two handles compared as numbers, NIL reading as 0 (no window, no menu).
inline bool sameHandleNilAsNull(const Item& a, const Item& b) { return a.num() == b.num(); }

// Removes the first element of the array that is obj itself; nothing when
// absent.
inline void eraseSame(const Item& array, const Item& obj) {
  for (std::size_t i = 1, n = array.len(); i <= n; ++i)
    if (array[i].sameAs(obj)) return array.erase(i);
}

// A bitmap named by text: read from the BMP file of that name when one
// exists, else loaded from the bitmap resource of that name in hResources;
// 0 when it is neither.
inline Item bitmapFromFileOrResource(const Item& name, const Item& hResources) {
  if (name.isString() && call("FILE"_f, name).log()) return call("READBITMAP"_f, 0, name);
  return call("LOADBITMAP"_f, hResources, name);
}

// Raises one of the library's own errors (subsystem "Corvane"); the error
// block's answer is the result.
inline Item libraryError(int genCode, std::string operation, std::string description,
                         Item args = Item()) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subSystem = "Corvane";
  e.operation = std::move(operation);
  e.description = std::move(description);
  e.args = std::move(args);
  return raiseSubstitute(std::move(e));
}

}  // namespace cz
