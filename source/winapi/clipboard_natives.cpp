// The natives of TClipBoard: opening, closing and emptying the clipboard, and
// text, bitmaps and enhanced metafiles put on it and taken off it.
#include <cstring>

#include "bitmap_drawing.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// The text in a new moveable global block, zero-terminated; false when the
// block cannot be made or the clipboard does not take it.
bool setClipboardText(std::string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (!block) return false;
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, text.data(), text.size());
    GlobalUnlock(block);
    if (SetClipboardData(CF_TEXT, block)) return true;
  }
  GlobalFree(block);
  return false;
}

// The clipboard gets its own copy: the caller keeps its bitmap.
bool setClipboardBitmap(HBITMAP bitmap) {
  HBITMAP copy = copyBitmap(bitmap);
  if (!copy) return false;
  if (SetClipboardData(CF_BITMAP, copy)) return true;
  DeleteObject(copy);
  return false;
}

// The zero-terminated text at the start of the clipboard's text block, read
// no further than the block reaches.
Item clipboardText() {
  HANDLE block = GetClipboardData(CF_TEXT);
  const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (!p) return "";
  std::size_t size = GlobalSize(block);
  Item text(std::string_view(p, strnlen(p, size)));
  GlobalUnlock(block);
  return text;
}

}  // namespace

// OPENCLIPBOARD(hWnd)
CZ_FUNCTION(OPENCLIPBOARD) { return OpenClipboard(handle(f[1])) != 0; }

CZ_FUNCTION(CLOSECLIPBOARD) { return CloseClipboard() != 0; }

CZ_FUNCTION(EMPTYCLIPBOARD) { return EmptyClipboard() != 0; }

// SETCLIPBOARDDATA(nFormat, xData): the text (embedded zero bytes too), a
// copy of the bitmap, or the enhanced metafile itself, which the clipboard
// owns from then on.  NIL for another format or a missing argument.
CZ_FUNCTION(SETCLIPBOARDDATA) {
  if (f.pcount() < 2 || !f[1].isNumeric()) return Item();
  switch (f[1].nl()) {
    case CF_TEXT: return setClipboardText(f[2].sv());
    case CF_BITMAP: return setClipboardBitmap(handle<HBITMAP>(f[2]));
    case CF_ENHMETAFILE:
      return SetClipboardData(CF_ENHMETAFILE, handle<HENHMETAFILE>(f[2])) != nullptr;
    default: return Item();
  }
}

// GETCLPDATA(nFormat): the text ("" when none); a copy of the bitmap that
// the caller owns; the clipboard's own enhanced metafile; 0 when none, NIL
// for another format.
CZ_FUNCTION(GETCLPDATA) {
  if (!f[1].isNumeric()) return Item();
  switch (f[1].nl()) {
    case CF_TEXT: return clipboardText();
    case CF_BITMAP: {
      HANDLE bitmap = GetClipboardData(CF_BITMAP);
      return handleItem(bitmap ? copyBitmap(HBITMAP(bitmap)) : nullptr);
    }
    case CF_ENHMETAFILE: return handleItem(GetClipboardData(CF_ENHMETAFILE));
    default: return Item();
  }
}
