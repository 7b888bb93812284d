// The MDI natives: the frame's window procedure, the addresses of the frame
// and child procedures, and the MDICREATESTRUCT that WM_MDICREATE takes.
#include <cstring>
#include <string>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// Unhandled frame messages go to DefFrameProc with the frame's MDI client:
// the "MDICLIENT" child, wherever it stands among bars made before or after.
LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = FindWindowExA(hWnd, nullptr, "MDICLIENT", nullptr);
  return DefFrameProcA(hWnd, client, msg, wParam, lParam);
}

std::int32_t word32(const Item& v) { return static_cast<std::int32_t>(v.nl()); }

}  // namespace

CZ_FUNCTION(GETFRAMEPROC) { return handleItem(&FrameWndProc); }

CZ_FUNCTION(GETMDICHLPROC) { return handleItem(&DefMDIChildProcA); }

// CMDISTRUCT(cClass, cTitle, nTop, nLeft, nBottom, nRight, nStyle, [nLParam]):
// the 36 bytes of an MDICREATESTRUCT.  The class name and the title are kept
// whole in two process-wide buffers, so the structure is valid until the
// next call.  With nRight 32768 (no coordinates given) cx and cy are nRight
// and nBottom as they are, else the extents of the rectangle.
CZ_FUNCTION(CMDISTRUCT) {
  static std::string className, title;
  className = f[1].isString() ? f[1].str() : std::string();
  title = f[2].isString() ? f[2].str() : std::string();
  std::int32_t top = word32(f[3]), left = word32(f[4]);
  std::int32_t bottom = word32(f[5]), right = word32(f[6]);
  MDICREATESTRUCTA mcs{};
  mcs.szClass = className.c_str();
  mcs.szTitle = title.c_str();
  mcs.hOwner = appInstance();
  mcs.x = left;
  mcs.y = top;
  if (right == 32768) {
    mcs.cx = right;
    mcs.cy = bottom;
  } else {
    mcs.cx = right - left + 1;
    mcs.cy = bottom - top + 1;
  }
  mcs.style = static_cast<DWORD>(f[7].nl());
  mcs.lParam = lparam(f[8]);
  static_assert(sizeof mcs == 36, "MDICREATESTRUCT is 36 bytes on 32-bit Windows");
  std::string bytes(sizeof mcs, '\0');
  std::memcpy(bytes.data(), &mcs, sizeof mcs);
  return Item(std::move(bytes));
}
