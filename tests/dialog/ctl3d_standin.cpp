// CTL3D32.DLL for the tests: the library without Ctl3dUnsubclassCtl, whose
// Ctl3dSubclassCtl answers TRUE for a window.
#include <windows.h>

extern "C" {
__declspec(dllexport) BOOL WINAPI Ctl3dRegister(HINSTANCE) { return TRUE; }
__declspec(dllexport) BOOL WINAPI Ctl3dUnregister(HINSTANCE) { return TRUE; }
__declspec(dllexport) BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE) { return TRUE; }
__declspec(dllexport) BOOL WINAPI Ctl3dSubclassCtl(HWND hWnd) { return IsWindow(hWnd); }
}
