// TRect: a rectangle value in pixels; both sizes count the edges.
#include "corvane/rect.h"

namespace cz {

// Stores four edges as given and works out width and height from them at each call, so a changed
// edge needs no further update.
CZ_CLASS(TRect, HBObject) {
  using R = TRectData;
  c.method("New", [](const Item& self, const Item& nTop, const Item& nLeft, const Item& nBottom,
                     const Item& nRight) {
    self[R::nTop] = nTop;
    self[R::nLeft] = nLeft;
    self[R::nBottom] = nBottom;
    self[R::nRight] = nRight;
    return self;
  });
  // Left 10 and right 19 give 10; equal edges give 1.
  c.method("nWidth", [](const Item& self) { return self[R::nRight] - self[R::nLeft] + 1; });
  c.method("nHeight", [](const Item& self) { return self[R::nBottom] - self[R::nTop] + 1; });
}

Item TRect::New(const TRectNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nBottom, a.nRight);
}

// Expects top, left, bottom, right, counted from 1.
Item TRect::FromArray(const Item& rect) {
  return New({.nTop = rect[1], .nLeft = rect[2], .nBottom = rect[3], .nRight = rect[4]});
}

}  // namespace cz
