// Files dropped from the shell: the window's acceptance and the drop handle
// of WM_DROPFILES (a DROPFILES block in global memory), read by shell32.
// A handle is read only once its block is known to hold a whole list of
// names; 0, a freed handle or a block cut short gives empty answers.
#include "native.h"

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

using namespace cz;
using namespace cz::win;

namespace {

// The names of a block end with an empty one; the list must end inside the
// block.
template <class Char>
bool namesEndInside(const Char* names, std::size_t room) {
  std::size_t at = 0;
  while (at < room) {
    if (names[at] == 0) return true;  // the empty name that ends the list
    while (at < room && names[at] != 0) ++at;
    ++at;  // past the name's terminator
  }
  return false;
}

// The size of the live global block h; 0 for none (0, freed, not global).
SIZE_T liveSize(HDROP h) {
  SIZE_T size = h ? GlobalSize(reinterpret_cast<HGLOBAL>(h)) : 0;
  return size == SIZE_T(-1) ? 0 : size;
}

// Whether h is a live global block that holds a DROPFILES header and a list
// of names ending inside it.
bool isDropBlock(HDROP h) {
  SIZE_T size = liveSize(h);
  if (size < sizeof(DROPFILES)) return false;
  HGLOBAL mem = reinterpret_cast<HGLOBAL>(h);
  auto* base = static_cast<const char*>(GlobalLock(mem));
  if (!base) return false;
  bool whole = false;
  if (accessibleMemory(base, size)) {
    const auto* header = reinterpret_cast<const DROPFILES*>(base);
    if (header->pFiles >= sizeof(DROPFILES) && header->pFiles < size) {
      const char* names = base + header->pFiles;
      std::size_t bytes = size - header->pFiles;
      whole = header->fWide
                  ? namesEndInside(reinterpret_cast<const wchar_t*>(names), bytes / sizeof(wchar_t))
                  : namesEndInside(names, bytes);
    }
  }
  GlobalUnlock(mem);
  return whole;
}

HDROP dropHandle(const Item& v) {
  HDROP h = handle<HDROP>(v);
  return isDropBlock(h) ? h : nullptr;
}

}  // namespace

// DRAGACCEPTFILES(hWnd, lAccept)
CZ_FUNCTION(DRAGACCEPTFILES) {
  HWND hWnd = handle(f[1]);
  if (IsWindow(hWnd)) DragAcceptFiles(hWnd, f[2].isLogical() && f[2].log());
  return Item();
}

// DRAGQUERYFILES(hDrop) -> {cName, ...} in the shell's order, each whole.
CZ_FUNCTION(DRAGQUERYFILES) {
  Item names = Item::array();
  HDROP h = dropHandle(f[1]);
  if (!h) return names;
  UINT count = DragQueryFileA(h, 0xFFFFFFFF, nullptr, 0);
  std::vector<char> buffer;
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileA(h, i, nullptr, 0);
    buffer.assign(std::size_t(length) + 1, '\0');
    UINT copied = DragQueryFileA(h, i, buffer.data(), length + 1);
    names.push(Item(std::string_view(buffer.data(), copied)));
  }
  return names;
}

// DRAGQUERYPOINT(hDrop, aPoint) -> lInClient; aPoint gets {x, y}.
CZ_FUNCTION(DRAGQUERYPOINT) {
  HDROP h = dropHandle(f[1]);
  if (!h) return false;
  POINT pt{};
  bool inClient = DragQueryPoint(h, &pt) != 0;
  const Item& point = f[2];
  if (point.isArray()) {
    while (point.len() < 2) point.push(Item());
    point[1] = Item(std::int64_t(pt.x));
    point[2] = Item(std::int64_t(pt.y));
  }
  return inClient;
}

// DRAGFINISH(hDrop): frees the drop handle, also one whose list is cut
// short.
CZ_FUNCTION(DRAGFINISH) {
  HDROP h = handle<HDROP>(f[1]);
  if (liveSize(h)) DragFinish(h);
  return Item();
}
