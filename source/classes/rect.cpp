// TRect: a rectangle value in pixels; both sizes count the edges.
#include "corvane/rect.h"

namespace cz {

CZ_CLASS(TRect, HBObject) {
  using R = TRectData;
  c.method("New", [](const Item& self, const Item& nTop, const Item& nLeft,
                     const Item& nBottom, const Item& nRight) {
    self[R::nTop] = nTop;
    self[R::nLeft] = nLeft;
    self[R::nBottom] = nBottom;
    self[R::nRight] = nRight;
    return self;
  });
  c.inlined("nWidth",
            [](const Item& self) { return self[R::nRight] - self[R::nLeft] + 1; });
  c.inlined("nHeight",
            [](const Item& self) { return self[R::nBottom] - self[R::nTop] + 1; });
}

}  // namespace cz
