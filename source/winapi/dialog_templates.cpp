// In-memory dialog templates: the header and the items the dialog manager
// reads (DLGTEMPLATE, DLGITEMTEMPLATE), built as strings of bytes.
#include <string>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

void putWord(std::string& out, std::uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8 & 0xFF));
}

void putLong(std::string& out, std::uint32_t v) {
  putWord(out, v & 0xFFFF);
  putWord(out, v >> 16);
}

// x, y, cx, cy from the edges, each in its low 16 bits.
void putBox(std::string& out, const Frame& f, int top, int left, int bottom, int right) {
  putWord(out, f[left].nl());
  putWord(out, f[top].nl());
  putWord(out, f[right].nl() - f[left].nl() + 1);
  putWord(out, f[bottom].nl() - f[top].nl() + 1);
}

// A text in UTF-16 from the code page, with its terminating 0; the dialog
// manager stops at the first 0, so the text ends there. Measured and
// converted in the same code page, so it fills exactly what it takes.
void putText(std::string& out, const Item& text, UINT codePage) {
  std::string_view s = text.sv();
  s = s.substr(0, s.find('\0'));
  int n = s.empty() ? 0 : MultiByteToWideChar(codePage, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  if (n) MultiByteToWideChar(codePage, 0, s.data(), int(s.size()), wide.data(), n);
  for (wchar_t c : wide) putWord(out, std::uint16_t(c));
  putWord(out, 0);
}

void padTo4(std::string& out) { out.resize((out.size() + 3) & ~std::size_t(3), '\0'); }

}  // namespace

// nItems, nTop, nLeft, nBottom, nRight, cTitle, nStyle, [nPointSize, cFaceName]
CZ_FUNCTION(CDLG2CHR) {
  std::uint32_t style = f[7].nl(), exStyle = 0;
  if (style == 2) {
    style = 0x80000002;  // WS_POPUP added
    exStyle = WS_EX_TRANSPARENT;
  } else if (style == WS_VISIBLE) {
    style = 0xC0000000;
  }
  std::string out;
  putLong(out, style);
  putLong(out, exStyle);
  putWord(out, f[1].nl());
  putBox(out, f, 2, 3, 4, 5);
  putWord(out, 0);  // no menu
  putWord(out, 0);  // the dialog manager's own class
  putText(out, f[6], CP_OEMCP);
  if (f.pcount() > 7) {
    putWord(out, f[8].nl());
    putText(out, f[9], CP_OEMCP);
  }
  if (f.pcount() >= 7) padTo4(out);
  return Item(std::string_view(out));
}

// nTop, nLeft, nBottom, nRight, nId, nStyle, cClass, cCaption
CZ_FUNCTION(CCTRL2CHR) {
  std::string out;
  putLong(out, f[6].nl());
  putLong(out, 0);
  putBox(out, f, 1, 2, 3, 4);
  putWord(out, f[5].nl());
  putText(out, f[7], CP_OEMCP);
  putText(out, f[8], CP_ACP);
  putWord(out, 0);  // no creation data
  padTo4(out);
  return Item(std::string_view(out));
}

// The base width in the low 16 bits, the base height in the high 16 bits.
CZ_FUNCTION(GETDLGBASEUNITS) { return handleItem(GetDialogBaseUnits()); }
