// Sending and posting messages, accelerators by hand, notification headers.
#include <string>
#include <vector>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// SENDMESSAGE's lParam: a text goes as the address of a private copy, so a
// message that writes into it cannot touch the caller's (shared) string.
struct SendParam {
  std::string text;
  LPARAM value = 0;
  explicit SendParam(const Item& v) {
    if (v.isString()) {
      text = v.str();
      value = reinterpret_cast<LPARAM>(text.data());
    } else {
      value = lparam(v);
    }
  }
};

}  // namespace

// POSTMESSAGE(hWnd, nMsg, [nWParam], [nLParam or cText]): a text goes as the
// address of its characters, which the caller keeps alive until handled.
CZ_FUNCTION(POSTMESSAGE) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return 0;
  LPARAM lParam = f[4].isString() ? reinterpret_cast<LPARAM>(f[4].c_str()) : lparam(f[4]);
  return PostMessageA(hWnd, static_cast<UINT>(f[2].nl()), wparam(f[3]), lParam) ? 1 : 0;
}

// SENDMESSAGE(hWnd, nMsg, [nWParam], [nLParam or cText]): also to -1.  A
// text passed by reference is a buffer that the message fills: it comes back
// at the length it had.
CZ_NATIVE_ENTERS_WINDOWS(SENDMESSAGE) {
  HWND hWnd = handle(f[1]);
  if (f[1].nl() != -1 && !IsWindow(hWnd)) return 0;
  SendParam lParam(f[4]);
  LRESULT r = SendMessageA(hWnd, static_cast<UINT>(f[2].nl()), wparam(f[3]), lParam.value);
  if (f.isByRef(4) && f[4].isString()) f.store(4, lParam.text);
  return Item(static_cast<std::int32_t>(r));
}

// SENDWIDESTRINGMESSAGE(hWnd, nMsg, lWParam, cText): the text in UTF-16.
CZ_NATIVE_ENTERS_WINDOWS(SENDWIDESTRINGMESSAGE) {
  HWND hWnd = handle(f[1]);
  if (f[1].nl() != -1 && !IsWindow(hWnd)) return 0;
  std::string_view text = f[4].sv();
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::vector<wchar_t> wide(std::size_t(length) + 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
  LRESULT r = SendMessageW(hWnd, static_cast<UINT>(f[2].nl()), f[3].log() ? 1 : 0,
                           reinterpret_cast<LPARAM>(wide.data()));
  return Item(static_cast<std::int32_t>(r));
}

// PEEKMESSAGE(@cMsg, hWnd, nMsgMin, nMsgMax, nRemove): the MSG record goes
// back as a 28-byte text.
CZ_NATIVE_ENTERS_WINDOWS(PEEKMESSAGE) {
  MSG msg{};
  bool found = PeekMessageA(&msg, handle(f[2]), static_cast<UINT>(f[3].nl()),
                            static_cast<UINT>(f[4].nl()), static_cast<UINT>(f[5].nl())) != 0;
  f.store(1, std::string_view(reinterpret_cast<const char*>(&msg), sizeof msg));
  return found;
}

CZ_FUNCTION(LOADACCELERATORS) {
  return handleItem(LoadAcceleratorsA(handle<HINSTANCE>(f[1]), f[2].c_str()));
}

// TRANSLATEACCELERATOR(hWnd, hAccel, hMsgWnd, nMsg, nWParam, nLParam)
CZ_NATIVE_ENTERS_WINDOWS(TRANSLATEACCELERATOR) {
  MSG msg{};
  msg.hwnd = handle(f[3]);
  msg.message = static_cast<UINT>(f[4].nl());
  msg.wParam = wparam(f[5]);
  msg.lParam = lparam(f[6]);
  int r = TranslateAcceleratorA(handle(f[1]), handle<HACCEL>(f[2]), &msg);
  return r;
}

namespace {

const NMHDR* header(const Item& address) { return structureAt<const NMHDR>(address); }

}  // namespace

CZ_FUNCTION(GETNMHDRHWNDFROM) {
  const NMHDR* h = header(f[1]);
  return h ? handleItem(h->hwndFrom) : Item(0);
}

CZ_FUNCTION(GETNMHDRIDFROM) {
  const NMHDR* h = header(f[1]);
  return h ? Item(static_cast<std::int64_t>(h->idFrom)) : Item(0);
}

CZ_FUNCTION(GETNMHDRCODE) {
  const NMHDR* h = header(f[1]);
  return h ? Item(static_cast<std::int32_t>(h->code)) : Item(0);
}
