// Dialog items: a child by its id, and the tab order of a dialog's children.
#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(GETDLGITEM) { return handleItem(GetDlgItem(handle(f[1]), f[2].nl() & 0xFFFF)); }

CZ_FUNCTION(NEXTDLGTAB) {
  return handleItem(GetNextDlgTabItem(handle(f[1]), handle(f[2]), f[3].log()));
}
