// add_printers.exe <name> <port> <form> [<name> <port> <form> ...]: installs each printer on its
// port with Wine's PostScript driver and the PPD that winspool.drv carries; the first one becomes
// the default printer. The driver takes its default paper from the PPD, so a printer whose form
// ("Letter") is not the PPD's own gets a driver entry of its own with a copy of the PPD whose
// defaults name that form. Run once in a new prefix.
#include <windows.h>
#include <winspool.h>

#include <stdio.h>
#include <string.h>

static const char kDriver[] = "Wine PostScript Driver";

static int fail(const char* what) {
  fprintf(stderr, "add_printers: %s failed (%lu)\n", what, GetLastError());
  return 1;
}

// Whether the PPD line sets one of the page defaults.
static int isPageDefault(const char* line, size_t length) {
  static const char* const keys[] = {"*DefaultPageSize:", "*DefaultPageRegion:",
                                     "*DefaultImageableArea:", "*DefaultPaperDimension:"};
  for (int i = 0; i < 4; ++i)
    if (length >= strlen(keys[i]) && !strncmp(line, keys[i], strlen(keys[i]))) return 1;
  return 0;
}

// Writes the PPD resource to the driver directory as fileName, its page defaults set to form
// (the resource as it stands when form is NULL).
static int writePpd(const char* fileName, const char* form) {
  HMODULE spool = LoadLibraryExA("winspool.drv", NULL, LOAD_LIBRARY_AS_DATAFILE);
  HRSRC res = spool ? FindResourceA(spool, MAKEINTRESOURCEA(1), "PPDFILE") : NULL;
  HGLOBAL data = res ? LoadResource(spool, res) : NULL;
  if (!data) return fail("finding the PPD resource");
  char path[MAX_PATH];
  DWORD size = 0;
  if (!GetPrinterDriverDirectoryA(NULL, NULL, 1, (BYTE*)path, sizeof path - 64, &size))
    return fail("GetPrinterDriverDirectory");
  lstrcatA(path, "\\3\\");
  lstrcatA(path, fileName);
  FILE* out = fopen(path, "wb");
  if (!out) return fail("creating the PPD file");
  const char* text = (const char*)LockResource(data);
  const char* end = text + SizeofResource(spool, res);
  while (text < end) {
    const char* next = memchr(text, '\n', end - text);
    next = next ? next + 1 : end;
    if (form && isPageDefault(text, next - text)) {
      fwrite(text, 1, strchr(text, ':') - text, out);
      fprintf(out, ": %s\n", form);
    } else {
      fwrite(text, 1, next - text, out);
    }
    text = next;
  }
  return fclose(out) ? fail("writing the PPD") : 0;
}

static int addDriver(const char* name, const char* ppd) {
  DRIVER_INFO_3A driver = {0};
  driver.cVersion = 3;
  driver.pName = (char*)name;
  driver.pDriverPath = (char*)"wineps.drv";
  driver.pDataFile = (char*)ppd;
  driver.pConfigFile = (char*)"wineps.drv";
  return AddPrinterDriverExA(NULL, 3, (BYTE*)&driver, APD_COPY_ALL_FILES)
             ? 0
             : fail("AddPrinterDriverEx");
}

static int registerPort(const char* port) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Ports",
                      0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
    return fail("opening the Ports key");
  LONG status = RegSetValueExA(key, port, 0, REG_SZ, (const BYTE*)"", 1);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : fail("registering the port");
}

static int addPrinter(const char* name, const char* port, const char* driver) {
  PRINTER_INFO_2A info = {0};
  info.pPrinterName = (char*)name;
  info.pPortName = (char*)port;
  info.pDriverName = (char*)driver;
  info.pPrintProcessor = (char*)"WinPrint";
  info.pDatatype = (char*)"RAW";
  info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE printer = AddPrinterA(NULL, 2, (BYTE*)&info);
  if (!printer) return fail("AddPrinter");
  ClosePrinter(printer);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 1) % 3) {
    fprintf(stderr, "usage: add_printers <name> <port> <form> ...\n");
    return 2;
  }
  if (addDriver(kDriver, "wineps-generic.ppd") || writePpd("wineps-generic.ppd", NULL)) return 1;
  for (int i = 1; i + 2 < argc; i += 3) {
    const char *name = argv[i], *port = argv[i + 1], *form = argv[i + 2];
    char driver[128] = "", ppd[128] = "";
    if (!strcmp(form, "A4")) {  // the PPD's own default
      lstrcpyA(driver, kDriver);
    } else {
      snprintf(driver, sizeof driver, "%s (%s)", kDriver, form);
      snprintf(ppd, sizeof ppd, "wineps-%s.ppd", form);
      if (addDriver(driver, ppd) || writePpd(ppd, form)) return 1;
    }
    if (registerPort(port) || addPrinter(name, port, driver)) return 1;
  }
  if (!SetDefaultPrinterA(argv[1])) return fail("SetDefaultPrinter");
  return 0;
}
