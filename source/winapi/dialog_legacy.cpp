// Hooks of older dialog libraries, called when present: the 3-D look of
// CTL3D32 and the VBX control library BIVBX10.
#include <string>

#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// CTL3D32, loaded on the first use and kept; each entry point is looked up
// at every call, so that a library without one still serves the others.
HMODULE ctl3d = nullptr;

template <class Fn, class... A>
UINT_PTR ctl3dCall(const char* entry, A... args) {
  if (!ctl3d) return 0;
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(ctl3d, entry)));
  return fn ? UINT_PTR(fn(args...)) : 0;
}

using InstanceEntry = BOOL(WINAPI*)(HINSTANCE);
using WindowEntry = BOOL(WINAPI*)(HWND);

void ctl3dLoad() {
  if (!ctl3d) {
    HMODULE h = LoadLibraryA("CTL3D32.DLL");
    if (reinterpret_cast<UINT_PTR>(h) >= 32) {
      ctl3d = h;
      ctl3dCall<InstanceEntry>("Ctl3dRegister", appInstance());
      ctl3dCall<InstanceEntry>("Ctl3dAutoSubclass", appInstance());
    }
  }
}

// VBX support: BIVBX10, loaded by the first call that needs it and kept
// until VBXTERM, since what VbxInit registers lives in the library.
HMODULE vbx = nullptr;

FARPROC vbxEntry(const char* entry) {
  if (!vbx && !(vbx = LoadLibraryA("BIVBX10.DLL"))) {
    call("MSGALERT"_f, "Error code: " + std::to_string(GetLastError()) + " loading BIVBX10.DLL");
    return nullptr;
  }
  return GetProcAddress(vbx, entry);
}

template <class Fn, class... A>
Item vbxCall(const char* entry, A... args) {
  FARPROC fn = vbxEntry(entry);
  if (!vbx) return Item();
  return fn && reinterpret_cast<Fn>(reinterpret_cast<void*>(fn))(args...) != 0;
}

}  // namespace

// CTL3DLOOK(hCtl, lOn): the control's 3-D look on or off; .F. without the
// library or its entry point.
CZ_NATIVE_ENTERS_WINDOWS(CTL3DLOOK) {
  ctl3dLoad();
  HWND hCtl = handle(f[1]);
  if (f[2].log()) return ctl3dCall<WindowEntry>("Ctl3dSubclassCtl", hCtl) != 0;
  if (ctl3d && !GetProcAddress(ctl3d, "Ctl3dUnsubclassCtl")) {
    MessageBoxA(nullptr, "no aparece", "ok", MB_OK);
    return false;
  }
  return ctl3dCall<WindowEntry>("Ctl3dUnsubclassCtl", hCtl) != 0;
}

// VBXINIT(hInstance, cText) -> .T. when the library took it.
CZ_NATIVE_ENTERS_WINDOWS(VBXINIT) {
  std::string text = f[2].isString() ? f[2].str() : "";
  return vbxCall<BOOL(WINAPI*)(HINSTANCE, LPCSTR)>("VbxInit", handle<HINSTANCE>(f[1]),
                                                   text.c_str());
}

// VBXINITDIALOG(hDlg, hInstance, cResName) -> .T. when the library took it.
CZ_NATIVE_ENTERS_WINDOWS(VBXINITDIALOG) {
  std::string name = f[3].isString() ? f[3].str() : "";
  return vbxCall<BOOL(WINAPI*)(HWND, HINSTANCE, LPCSTR)>("VbxInitDialog", handle(f[1]),
                                                         handle<HINSTANCE>(f[2]), name.c_str());
}

// VBXTERM() -> the library's answer; the library is freed after it.
CZ_NATIVE_ENTERS_WINDOWS(VBXTERM) {
  Item answer = vbxCall<BOOL(WINAPI*)()>("VbxTerm");
  if (vbx) FreeLibrary(vbx);
  vbx = nullptr;
  return answer;
}
