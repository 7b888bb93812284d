// Icon natives: extracting an icon from a file, drawing and destroying it.
#include "native.h"

#include <shellapi.h>

using namespace cz;
using namespace cz::win;

// EXTRACTICON(cFile, nIndex): 0 when the file has no such icon.
CZ_FUNCTION(EXTRACTICON) {
  HICON h = ExtractIconA(appInstance(), f[1].c_str(), UINT(f[2].nl()));
  return reinterpret_cast<std::uintptr_t>(h) == 1 ? Item(0) : handleItem(h);
}

// DRAWICON(hDC, nRow, nCol, hIcon)
CZ_FUNCTION(DRAWICON) {
  return DrawIcon(handle<HDC>(f[1]), f[3].ni(), f[2].ni(), handle<HICON>(f[4])) != 0;
}

CZ_FUNCTION(DESTROYICON) { return DestroyIcon(handle<HICON>(f[1])) != 0; }
