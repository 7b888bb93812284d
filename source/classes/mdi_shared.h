// What the MDI frame, client and child modules share: the coordinates of
// New, the window-list position of a menu, and the edit verbs handed on to
// the active child or the child's main control.
#pragma once

#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "object_helpers.h"

namespace cz::mdi {

// The marker of a coordinate not given: the system chooses.
constexpr int kNoCoordinate = 32768;

// nTop, nLeft, nBottom, nRight of New into the window's DATA: text rows and
// columns become pixels unless lPixel; one not given is kNoCoordinate.
inline void setCoordinates(const Item& self, const Frame& f, bool lPixel) {
  using W = TWindowData;
  const int members[] = {W::nTop, W::nLeft, W::nBottom, W::nRight};
  const int scale[] = {16, 8, 16, 8};
  for (int i = 0; i < 4; ++i) {
    const Item& given = f[i + 1];
    self[members[i]] =
        given.isNil() ? Item(kNoCoordinate) : lPixel ? given : Item(given * scale[i]);
  }
}

// The 1-based position of the object itself in the array; 0 when absent.
inline std::size_t positionOf(const Item& array, const Item& obj) {
  for (std::size_t i = 1, n = array.isArray() ? array.len() : 0; i <= n; ++i)
    if (array[i].sameAs(obj)) return i;
  return 0;
}

inline std::size_t topItemCount(const Item& oMenu) {
  const Item& items = oMenu[TMenuData::aMenuItems];
  return items.isArray() ? items.len() : 0;
}

// The 1-based position in the bar of the sub-menu that lists the windows:
// nMenuInfo itself when above 0, else counted from the end.
inline std::int64_t windowMenuPosition(const Item& oMenu, const Item& nMenuInfo) {
  std::int64_t n = nMenuInfo.i64();
  return n > 0 ? n : std::int64_t(topItemCount(oMenu)) + 1 + n;
}

// A verb method: the running message with its arguments goes to the object in
// DATA `member` of Self; NIL when there is none.
template <int member>
Item passVerb(Frame& f) {
  const Item& target = f.self()[member];
  if (!target.isObject()) return Item();
  std::span<Item> args = f.params();
  return sendv(target, const_cast<Symbol&>(*f.symbol()), args.data(), int(args.size()));
}

}  // namespace cz::mdi
