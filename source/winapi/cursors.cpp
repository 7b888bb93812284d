// Setting the mouse cursor: windows show one only because their MouseMove
// sets it.
#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(WSETCURSOR) { return handleItem(SetCursor(handle<HCURSOR>(f[1]))); }

CZ_FUNCTION(CURSORARROW) { return handleItem(SetCursor(LoadCursorA(nullptr, IDC_ARROW))); }
