// The window procedure bridge: the forwarding procedure that every linked
// window is subclassed with, its core that calls _CZH, the wrappers around
// window procedures, and the two exported window procedures.
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// A handler result as the message result: a number cut to 32 bits, a date
// as its day number, anything else 0.
LRESULT messageResult(const Item& v) {
  if (v.isNumeric()) return static_cast<LRESULT>(v.nl());
  if (v.isDate()) return static_cast<LRESULT>(v.julian());
  return 0;
}

// Hands one message to the object in `slot` of the window table through
// _CZH, and runs the previous procedure (or DefWindowProc) when the handler
// answers NIL.
LRESULT wndProcCore(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, unsigned slot) {
  Item argv[5] = {
      msg == WM_INITDIALOG ? handleItem(hWnd) : Item(static_cast<std::int32_t>(lParam)),
      Item(msg),
      Item(static_cast<std::int32_t>(wParam)),
      Item(static_cast<std::int32_t>(lParam)),
      Item(slot & 0xFFFFu),
  };
  Item answer = callv("_CZH"_f, argv, 5);
  Item oldProc;
  if (answer.isArray()) {
    if (!answer[1].isNil()) return messageResult(answer[1]);
    oldProc = answer[2];
  }
  if (oldProc.nl() != 0)
    return CallWindowProcA(handle<WNDPROC>(oldProc), hWnd, msg, wParam, lParam);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK wndProcForwarder(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return guardCallback<LRESULT>(0, [&] {
    return wndProcCore(hWnd, msg, wParam, lParam,
                       static_cast<unsigned>(GetWindowLongPtrA(hWnd, GWLP_USERDATA)));
  });
}

}  // namespace

// Exported for code outside the library that installs them itself: every
// message goes to the object in slot 1 of the window table.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    __WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return guardCallback<LRESULT>(0, [&] { return wndProcCore(hWnd, msg, wParam, lParam, 1); });
}

extern "C" __declspec(dllexport) LRESULT CALLBACK
    __DbgWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(__WndProc, hWnd, msg, wParam, lParam);
}

// XCHANGEPROC(hWnd, nSlot): the slot into GWL_USERDATA, then the forwarding
// procedure in place; answers the previous procedure.
CZ_FUNCTION(XCHANGEPROC) {
  HWND hWnd = handle(f[1]);
  SetWindowLongPtrA(hWnd, GWLP_USERDATA, f[2].nl());
  return handleItem(
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wndProcForwarder)));
}

CZ_FUNCTION(RESTPROC) {
  return handleItem(SetWindowLongPtrA(handle(f[1]), GWLP_WNDPROC, f[2].nl()));
}

CZ_FUNCTION(XFREEPROC) { return Item(); }

CZ_NATIVE_ENTERS_WINDOWS(CALLWINDOWPROC) {
  LRESULT r = CallWindowProcA(handle<WNDPROC>(f[1]), handle(f[2]), static_cast<UINT>(f[3].nl()),
                              wparam(f[4]), lparam(f[5]));
  return Item(static_cast<std::int32_t>(r));
}

CZ_NATIVE_ENTERS_WINDOWS(DEFWINDOWPROC) {
  LRESULT r =
      DefWindowProcA(handle(f[1]), static_cast<UINT>(f[2].nl()), wparam(f[3]), lparam(f[4]));
  return Item(static_cast<std::int32_t>(r));
}

// SETLIBWNDPROC(hWnd): the library's exported procedure in place.
CZ_FUNCTION(SETLIBWNDPROC) {
  return handleItem(
      SetWindowLongPtrA(handle(f[1]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(__WndProc)));
}

CZ_FUNCTION(SETDEFWNDPROC) {
  return handleItem(
      SetWindowLongPtrA(handle(f[1]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA)));
}
