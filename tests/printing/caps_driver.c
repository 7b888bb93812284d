/* corvane_caps.drv: a printer driver of the old kind for PRNDEVCAPS, exporting
 * DeviceCapabilities. It answers three paper names (the device, the port and
 * "Corvane A5", 64 bytes each), two bins and two paper sizes, and writes
 * exactly that many items when given a buffer. */
#include <windows.h>

#include <string.h>

#undef DeviceCapabilities /* the old export, not the winspool call of that name */

static void copyName(char* slot, const char* text, size_t size) {
  memset(slot, 0, size);
  strncpy(slot, text ? text : "", size - 1);
}

__declspec(dllexport) DWORD WINAPI
    DeviceCapabilities(LPSTR device, LPSTR port, WORD capability, LPSTR output, LPDEVMODEA mode) {
  (void)mode;
  switch (capability) {
    case DC_PAPERNAMES:
      if (output) {
        copyName(output, device, 64);
        copyName(output + 64, port, 64);
        copyName(output + 128, "Corvane A5", 64);
      }
      return 3;
    case DC_BINS:
      if (output) {
        WORD bins[2] = {DMBIN_UPPER, DMBIN_MANUAL};
        memcpy(output, bins, sizeof bins);
      }
      return 2;
    case DC_PAPERSIZE:
      if (output) {
        POINT sizes[2] = {{1480, 2100}, {2100, 2970}};
        memcpy(output, sizes, sizeof sizes);
      }
      return 2;
    case DC_COPIES: return 9;
    default: return (DWORD)-1;
  }
}
