// The paint protocol's natives: the PAINTSTRUCT travels to xBase code as a
// 64-byte text.
#include <string>

#include "native.h"

using namespace cz;
using namespace cz::win;

static_assert(sizeof(PAINTSTRUCT) == 64, "the paint structure travels as 64 bytes");

// BEGINPAINT(hWnd, @cPS) -> hDC
CZ_NATIVE_ENTERS_WINDOWS(BEGINPAINT) {
  PAINTSTRUCT ps{};
  HDC hDC = BeginPaint(handle(f[1]), &ps);
  f.store(2, Item(std::string_view(reinterpret_cast<const char*>(&ps), sizeof ps)));
  return handleItem(hDC);
}

CZ_FUNCTION(ENDPAINT) {
  PAINTSTRUCT ps{};
  std::string_view text = f[2].sv();
  text.copy(reinterpret_cast<char*>(&ps), sizeof ps);
  EndPaint(handle(f[1]), &ps);
  return Item();
}
