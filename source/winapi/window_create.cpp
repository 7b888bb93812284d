// Creating windows and registering window classes; the program instance.
#include "native.h"

using namespace cz;
using namespace cz::win;

HINSTANCE cz::win::appInstance() {
  static HINSTANCE instance = GetModuleHandleA(nullptr);
  return instance;
}

CZ_FUNCTION(GETINSTANCE) { return handleItem(appInstance()); }

namespace {

// The window of the first nine arguments of CREATEWINDOW and MGETCREATE,
// with the text of the tenth as lpParam when there are ten or more.
Item createWindow(Frame& f, DWORD exStyle) {
  void* param = f.pcount() >= 10 ? const_cast<char*>(f[10].c_str()) : nullptr;
  HWND hWnd = CreateWindowExA(exStyle, f[1].c_str(), f[2].c_str(), static_cast<DWORD>(f[3].nl()),
                              f[4].nl(), f[5].nl(), f[6].nl(), f[7].nl(), handle(f[8]),
                              handle<HMENU>(f[9]), appInstance(), param);
  return handleItem(hWnd);
}

}  // namespace

// CREATEWINDOW(cClass, cTitle, nStyle, nX, nY, nWidth, nHeight, hParent, nId,
//              [cParam])
CZ_NATIVE_ENTERS_WINDOWS(CREATEWINDOW) { return createWindow(f, 0); }

// MGETCREATE(cClass, cCaption, nStyle, nX, nY, nWidth, nHeight, hParent, nId,
//            [cParam], nExStyle)
CZ_NATIVE_ENTERS_WINDOWS(MGETCREATE) { return createWindow(f, static_cast<DWORD>(f[11].nl())); }

// MOVEGET(hWnd): the formatting rectangle of an edit control follows its
// client rectangle after a resize.
CZ_NATIVE_ENTERS_WINDOWS(MOVEGET) {
  RECT rc;
  HWND hWnd = handle(f[1]);
  if (GetClientRect(hWnd, &rc)) SendMessageA(hWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rc));
  return Item();
}

// GETERRMSG(): the system's text for GetLastError().
CZ_FUNCTION(GETERRMSG) {
  DWORD code = GetLastError();
  char* buffer = nullptr;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                reinterpret_cast<char*>(&buffer), 0, nullptr);
  Item text(std::string_view(buffer ? buffer : "", buffer ? length : 0));
  if (buffer) LocalFree(buffer);
  return text;
}

// REGISTERCLASS(cClass, nStyle, nClsExtra, nWndExtra, hInstance, hCursor,
//               hBrush, cMenuName, nWndProc, hIcon)
CZ_FUNCTION(REGISTERCLASS) {
  WNDCLASSA wc{};
  wc.lpszClassName = f[1].c_str();
  wc.style = static_cast<UINT>(f[2].nl());
  wc.cbClsExtra = f[3].ni();
  wc.cbWndExtra = f[4].ni();
  wc.hInstance = f[5].nl() ? handle<HINSTANCE>(f[5]) : appInstance();
  wc.hCursor = handle<HCURSOR>(f[6]);
  wc.hbrBackground = f[7].nl() ? handle<HBRUSH>(f[7]) : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = f[8].isString() ? f[8].c_str() : nullptr;
  wc.lpfnWndProc = f[9].nl() ? handle<WNDPROC>(f[9]) : DefWindowProcA;
  wc.hIcon = handle<HICON>(f[10]);
  return RegisterClassA(&wc) != 0;
}

// GETCLASSINFO(hInstance, cClass) -> {nStyle, nWndProc, nClsExtra, nWndExtra,
// hInstance, hIcon, hCursor, hBrush, cMenuName, cClassName} or NIL
CZ_FUNCTION(GETCLASSINFO) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(handle<HINSTANCE>(f[1]), f[2].c_str(), &wc)) return Item();
  const char* menu = wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName) ? wc.lpszMenuName : "";
  return Item::array({Item(static_cast<std::int64_t>(wc.style)), handleItem(wc.lpfnWndProc),
                      wc.cbClsExtra, wc.cbWndExtra, handleItem(wc.hInstance), handleItem(wc.hIcon),
                      handleItem(wc.hCursor), handleItem(wc.hbrBackground), menu, f[2].str()});
}

CZ_NATIVE_ENTERS_WINDOWS(DESTROYWINDOW) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd)) return false;
  bool destroyed = DestroyWindow(hWnd) != 0;
  return destroyed;
}
