// BIVBX10.DLL for the tests: the three entry points the library calls, each
// noting its arguments, whole, in VbxRecord().
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
// Grows by one line per call and is not cleared, so it shows the order of the calls too.
std::string record;

void noteCall(const char* format, ...) {
  // Holds 511 characters and the terminator; vsnprintf cuts what is longer.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  record += line;
  record += '\n';
}
}  // namespace

extern "C" {
__declspec(dllexport) BOOL WINAPI VbxInit(HINSTANCE hInstance, LPCSTR text) {
  // A null text is noted as (null): instance 0x400000 without a text gives VbxInit 00400000
  // "(null)".
  noteCall("VbxInit %08lx \"%s\"",
           static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hInstance)),
           text ? text : "(null)");
  return TRUE;
}
__declspec(dllexport) BOOL WINAPI VbxInitDialog(HWND hDlg, HINSTANCE hInstance, LPCSTR name) {
  noteCall("VbxInitDialog %08lx %08lx \"%s\"",
           static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hDlg)),
           static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hInstance)),
           name ? name : "(null)");
  return TRUE;
}
__declspec(dllexport) BOOL WINAPI VbxTerm() {
  noteCall("VbxTerm");
  return TRUE;
}
// The pointer leads into the record itself, so a later noted call can invalidate it; copy the text
// first.
__declspec(dllexport) const char* WINAPI VbxRecord() { return record.c_str(); }
}
