// The generated source line of a control (button, say).
#include "control_source.h"

#include "corvane/window.h"
#include "object_helpers.h"
#include "persistence.h"

namespace cz {

namespace {

// Truncates toward zero: 12.7 is written as 12, with no decimals.
std::string whole(const Item& n) { return std::to_string(static_cast<long long>(n.num())); }

}  // namespace

std::string controlSourceLine(const Item& self, const char* kind, int sizeOffset) {
  using W = TWindowData;
  // Writes the window's coordinates back into self; without a window the stored ones serve.
  if (hasHandle(self[W::hWnd])) {
    Item rc = call("GETCOORS"_f, self[W::hWnd]);
    self[W::nTop] = rc[1];
    self[W::nLeft] = rc[2];
    self[W::nBottom] = rc[3] - Item(1);
    self[W::nRight] = rc[4] - Item(1);
  }
  // The stored edges are inclusive, hence the 1: left 10 and right 89 give 80 with sizeOffset 0,
  // and 79 with sizeOffset 1.
  Item width = self[W::nRight] - self[W::nLeft] + Item(1 - sizeOffset);
  Item height = self[W::nBottom] - self[W::nTop] + Item(1 - sizeOffset);
  Item caption = self[W::cCaption].isString() ? self[W::cCaption] : Item("");
  return "   @ " + whole(self[W::nTop]) + ", " + whole(self[W::nLeft]) + " " + kind + " " +
         persist::literal(caption) + " SIZE " + whole(width) + ", " + whole(height) +
         " PIXEL OF oWnd";
}

}  // namespace cz
