// The printer selection (PrinterState) and the printer natives: the print,
// printer-setup and page-setup dialogs, printer device contexts, the
// device-mode editors and readers, print jobs, escapes and device queries.
#include <windows.h>

#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "native.h"
#include "printer_state.h"

using namespace cz;
using namespace cz::win;

static_assert(sizeof(PRINTDLGA) == 66, "the print-dialog record is packed");
static_assert(sizeof(PAGESETUPDLGA) == 84, "the page-setup record is packed");

namespace cz::win {

PrinterState& printerState() {
  static PrinterState state;
  return state;
}

void initPrinterState() {
  PrinterState& s = printerState();
  if (s.initialised) return;
  PRINTDLGA& pd = s.record;
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  s.initialised = true;
  pd = PRINTDLGA{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetActiveWindow();
  pd.Flags = PD_RETURNDEFAULT;
  pd.nFromPage = pd.nToPage = pd.nMinPage = 1;
  pd.nMaxPage = 65535;
  pd.nCopies = 1;
  PrintDlgA(&pd);
}

}  // namespace cz::win

namespace {

PRINTDLGA& record() { return printerState().record; }

// A movable global block locked for the time of one call.
template <class T>
class Locked {
 public:
  explicit Locked(HGLOBAL h) : h_(h), p_(h ? static_cast<T*>(GlobalLock(h)) : nullptr) {}
  ~Locked() {
    if (p_) GlobalUnlock(h_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* get() const { return p_; }

 private:
  HGLOBAL h_;
  T* p_;
};

// One of the device names of the record: the text at the DEVNAMES offset,
// read within the block; "" without device names.
std::string deviceName(WORD DEVNAMES::*offset) {
  initPrinterState();
  Locked<DEVNAMES> names(record().hDevNames);
  if (!names) return "";
  SIZE_T size = GlobalSize(record().hDevNames);
  WORD at = names.get()->*offset;
  if (at >= size) return "";
  const char* text = reinterpret_cast<const char*>(names.get()) + at;
  return std::string(text, strnlen(text, size - at));
}

// The driver checks the device mode and writes back what it will really use:
// a value that the printer does not support becomes the driver's own.
void mergeWithDriver(DEVMODEA* mode) {
  std::string device = deviceName(&DEVNAMES::wDeviceOffset);
  HANDLE printer = nullptr;
  if (device.empty() || !OpenPrinterA(device.data(), &printer, nullptr)) return;
  DocumentPropertiesA(nullptr, printer, device.data(), mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
  ClosePrinter(printer);
}

// Edits the record's device mode: sets the field (and its dmFields bit),
// lets the driver merge it, and answers whether the field then holds the
// value; .F. when there is no device mode (no printer installed).
bool editDevMode(short DEVMODEA::*field, DWORD bit, short value) {
  initPrinterState();
  Locked<DEVMODEA> mode(record().hDevMode);
  if (!mode) return false;
  mode->dmFields |= bit;
  mode.get()->*field = value;
  mergeWithDriver(mode.get());
  return mode.get()->*field == value;
}

// A field of the record's device mode; 0 without one.
int devModeField(short DEVMODEA::*field) {
  initPrinterState();
  Locked<DEVMODEA> mode(record().hDevMode);
  return mode ? mode.get()->*field : 0;
}

// A reader and setter: answers the field as it was and, with an argument,
// sets it.
Item swapDevModeField(Frame& f, short DEVMODEA::*field, DWORD bit) {
  int was = devModeField(field);
  if (f.pcount() >= 1 && f[1].isNumeric()) editDevMode(field, bit, short(f[1].nl()));
  return was;
}

// The hook of the printer-setup and page-setup dialogs: default handling.
UINT_PTR CALLBACK defaultHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

HDC createDefaultDC() {
  initPrinterState();
  if (!record().hDevNames) return nullptr;
  std::string driver = deviceName(&DEVNAMES::wDriverOffset);
  std::string device = deviceName(&DEVNAMES::wDeviceOffset);
  std::string output = deviceName(&DEVNAMES::wOutputOffset);
  Locked<DEVMODEA> mode(record().hDevMode);
  return CreateDCA(driver.c_str(), device.c_str(), output.empty() ? nullptr : output.c_str(),
                   mode.get());
}

// The output size of the escapes whose answer has a known size; other
// escapes get the input's length back.
int escapeOutputSize(int escape, std::size_t inputLength) {
  switch (escape) {
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: return sizeof(POINT);
    default: return int(inputLength);
  }
}

// The bytes of one item of a DeviceCapabilities answer; 0 for capabilities
// that answer a number and write nothing.
std::size_t capabilityItemSize(int capability) {
  switch (capability) {
    case DC_PAPERS:
    case DC_BINS: return sizeof(WORD);
    case DC_PAPERSIZE:
    case DC_ENUMRESOLUTIONS: return sizeof(POINT);
    case DC_PAPERNAMES:
    case DC_FILEDEPENDENCIES:
    case DC_MEDIAREADY:
    case DC_MEDIATYPENAMES: return 64;
    case DC_BINNAMES: return 24;
    case DC_PERSONALITY: return 32;
    case DC_NUP:
    case DC_MEDIATYPES: return sizeof(DWORD);
    default: return 0;
  }
}

// The driver file that the spooler installed for the printer (its driver
// directory is on no search path); null when there is none.
HMODULE loadPrinterDriver(std::string device) {
  HANDLE printer = nullptr;
  if (device.empty() || !OpenPrinterA(device.data(), &printer, nullptr)) return nullptr;
  DWORD needed = 0;
  GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(DRIVER_INFO_2A)));
  HMODULE library = nullptr;
  if (GetPrinterDriverA(printer, nullptr, 2, buffer.data(), DWORD(buffer.size()), &needed))
    library = LoadLibraryA(reinterpret_cast<DRIVER_INFO_2A*>(buffer.data())->pDriverPath);
  ClosePrinter(printer);
  return library;
}

void capabilityAlert(const char* text) {
  MessageBoxA(GetActiveWindow(), text, "Attention", MB_ICONWARNING);
}

}  // namespace

// ---------------------------------------------------------------------------
// Selecting the printer and making device contexts.

CZ_FUNCTION(PRINTERINIT) {
  printerState().initialised = false;
  return Item();
}

CZ_FUNCTION(PRINTERRELEASE) {
  PrinterState& s = printerState();
  if (!s.initialised) return Item();
  for (HGLOBAL* h : {&s.record.hDevMode, &s.record.hDevNames}) {
    if (*h) GlobalFree(*h);
    *h = nullptr;
  }
  s.initialised = false;
  return Item();
}

// GETPRINTDC(hWndOwner, [lSelection], [lPageNums]): the print dialog.
CZ_NATIVE_ENTERS_WINDOWS(GETPRINTDC) {
  initPrinterState();
  PRINTDLGA& pd = record();
  pd.hwndOwner = handle(f[1]);
  bool selection = f[2].log();
  pd.Flags = PD_RETURNDC | PD_HIDEPRINTTOFILE | (selection ? PD_SELECTION : PD_NOSELECTION);
  if (selection || !f[3].log())
    pd.nFromPage = pd.nToPage = 1;
  else
    pd.Flags |= PD_PAGENUMS;
  pd.hDC = nullptr;
  return handleItem(PrintDlgA(&pd) ? pd.hDC : nullptr);
}

// PRINTERSETUP([hWndOwner]): the printer-setup dialog.
CZ_NATIVE_ENTERS_WINDOWS(PRINTERSETUP) {
  initPrinterState();
  PRINTDLGA& pd = record();
  pd.hwndOwner = f.pcount() >= 1 ? handle(f[1]) : GetActiveWindow();
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC | PD_USEDEVMODECOPIES | PD_ENABLESETUPHOOK;
  pd.lpfnSetupHook = defaultHook;
  pd.hDC = nullptr;
  return handleItem(PrintDlgA(&pd) ? pd.hDC : nullptr);
}

// PAGESETUP([hWndOwner], [nTop], [nLeft], [nRight], [nBottom])
CZ_NATIVE_ENTERS_WINDOWS(PAGESETUP) {
  PrinterState& s = printerState();
  LONG* margins[] = {&s.margins.top, &s.margins.left, &s.margins.right, &s.margins.bottom};
  for (int i = 0; i < 4; ++i)
    if (f[i + 2].isNumeric()) *margins[i] = f[i + 2].nl();
  initPrinterState();
  PAGESETUPDLGA ps{};
  ps.lStructSize = sizeof ps;
  ps.hwndOwner = f.pcount() >= 1 ? handle(f[1]) : GetActiveWindow();
  ps.hDevMode = s.record.hDevMode;
  ps.hDevNames = s.record.hDevNames;
  ps.rtMargin = s.margins;
  ps.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGESETUPHOOK;
  ps.lpfnPageSetupHook = defaultHook;
  PageSetupDlgA(&ps);
  s.record.hDevMode = ps.hDevMode;
  s.record.hDevNames = ps.hDevNames;
  s.margins = ps.rtMargin;
  return Item();
}

CZ_FUNCTION(GETPAGEMARGINS) {
  const RECT& m = printerState().margins;
  return Item::array({Item(m.top), Item(m.left), Item(m.right), Item(m.bottom)});
}

CZ_FUNCTION(GETPRINTDEFAULT) { return handleItem(createDefaultDC()); }

// PRNCREATEDC(cPrinter): a context for the named printer with the record's
// device mode, merged by that printer's driver.
CZ_FUNCTION(PRNCREATEDC) {
  initPrinterState();
  std::string device = f[1].str();
  Locked<DEVMODEA> mode(record().hDevMode);
  HANDLE printer = nullptr;
  if (mode && OpenPrinterA(device.data(), &printer, nullptr)) {
    DocumentPropertiesA(nullptr, printer, device.data(), mode.get(), mode.get(),
                        DM_IN_BUFFER | DM_OUT_BUFFER);
    ClosePrinter(printer);
  }
  return handleItem(CreateDCA(nullptr, device.c_str(), nullptr, mode.get()));
}

CZ_FUNCTION(RESETDC) {
  initPrinterState();
  Locked<DEVMODEA> mode(record().hDevMode);
  return mode && ResetDCA(handle<HDC>(f[1]), mode.get()) != nullptr;
}

CZ_FUNCTION(COMDLGXERR) { return Item(std::int64_t(CommDlgExtendedError())); }

// ---------------------------------------------------------------------------
// Editing and reading the device mode.  The logical editors answer whether
// the printer took the value.

CZ_FUNCTION(PRNLANDSCAPE) {
  return editDevMode(&DEVMODEA::dmOrientation, DM_ORIENTATION, DMORIENT_LANDSCAPE);
}

CZ_FUNCTION(PRNPORTRAIT) {
  return editDevMode(&DEVMODEA::dmOrientation, DM_ORIENTATION, DMORIENT_PORTRAIT);
}

CZ_FUNCTION(PRNGETORIENTATION) { return devModeField(&DEVMODEA::dmOrientation); }

// PRNSETCOPIES(nCopies, [nCopies2]): with exactly two arguments the second.
CZ_FUNCTION(PRNSETCOPIES) {
  return editDevMode(&DEVMODEA::dmCopies, DM_COPIES, short((f.pcount() == 2 ? f[2] : f[1]).nl()));
}

CZ_FUNCTION(PRNGETCOPIES) { return devModeField(&DEVMODEA::dmCopies); }

CZ_FUNCTION(PRNSETCOLLATE) {
  return editDevMode(&DEVMODEA::dmCollate, DM_COLLATE, f[1].log() ? DMCOLLATE_TRUE : 0);
}

CZ_FUNCTION(PRNGETCOLLATE) { return devModeField(&DEVMODEA::dmCollate) != 0; }

CZ_FUNCTION(PRNDUPLEX) { return swapDevModeField(f, &DEVMODEA::dmDuplex, DM_DUPLEX); }

// PRNSETSIZE(nWidth, nLength): a paper of its own, in 1/10 mm.
CZ_FUNCTION(PRNSETSIZE) {
  initPrinterState();
  Locked<DEVMODEA> mode(record().hDevMode);
  if (!mode) return Item();
  mode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  mode->dmPaperSize = DMPAPER_USER;
  mode->dmPaperWidth = short(f[1].nl());
  mode->dmPaperLength = short(f[2].nl());
  mergeWithDriver(mode.get());
  return Item();
}

CZ_FUNCTION(PRNSETPAGE) {
  editDevMode(&DEVMODEA::dmPaperSize, DM_PAPERSIZE, short(f[1].nl()));
  return Item();
}

CZ_FUNCTION(PRNBINSOURCE) {
  return swapDevModeField(f, &DEVMODEA::dmDefaultSource, DM_DEFAULTSOURCE);
}

CZ_FUNCTION(DRAFTMODE) {
  editDevMode(&DEVMODEA::dmPrintQuality, DM_PRINTQUALITY, f[1].log() ? DMRES_DRAFT : DMRES_HIGH);
  return Item();
}

// ---------------------------------------------------------------------------
// Reading the rest of the record.

CZ_FUNCTION(PRNGETNAME) { return deviceName(&DEVNAMES::wDeviceOffset); }
CZ_FUNCTION(PRNGETDRIVE) { return deviceName(&DEVNAMES::wDriverOffset); }
CZ_FUNCTION(PRNGETPORT) { return deviceName(&DEVNAMES::wOutputOffset); }

CZ_FUNCTION(PRNGETPAGNUMS) {
  initPrinterState();
  return (record().Flags & PD_PAGENUMS) != 0;
}

CZ_FUNCTION(PRNGETSELECTION) {
  initPrinterState();
  return (record().Flags & PD_SELECTION) != 0;
}

CZ_FUNCTION(PRNPAGERANGE) {
  initPrinterState();
  return Item::array({Item(record().nFromPage), Item(record().nToPage)});
}

// ---------------------------------------------------------------------------
// Print jobs and device queries.

// STARTDOC(hDC, [cDocName], [cOutput]): the name cut to 31 characters.
CZ_FUNCTION(STARTDOC) {
  std::string name = f[2].isString() ? f[2].str().substr(0, 31) : "";
  std::string output = f[3].str();
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = name.c_str();
  info.lpszOutput = f[3].isString() ? output.c_str() : nullptr;
  return StartDocA(handle<HDC>(f[1]), &info);
}

CZ_FUNCTION(ENDDOC) { return EndDoc(handle<HDC>(f[1])); }
CZ_FUNCTION(STARTPAGE) { return StartPage(handle<HDC>(f[1])); }
CZ_FUNCTION(ENDPAGE) { return EndPage(handle<HDC>(f[1])); }
CZ_FUNCTION(ABORTDOC) { return AbortDoc(handle<HDC>(f[1])); }

CZ_FUNCTION(PRNOFFSET) {
  HDC hDC = handle<HDC>(f[1]);
  return Item::array(
      {Item(GetDeviceCaps(hDC, PHYSICALOFFSETX)), Item(GetDeviceCaps(hDC, PHYSICALOFFSETY))});
}

CZ_FUNCTION(PRNGETSIZE) {
  POINT size{};
  Escape(handle<HDC>(f[1]), GETPHYSPAGESIZE, 0, nullptr, &size);
  return Item::array({Item(size.x), Item(size.y)});
}

// PRNESCAPE(hDC, nEscape, cInput, [@cOutput]): with four arguments the
// escape's output comes back in cOutput, as long as the input or, for the
// escapes that answer a point, that long.  The buffer given to Windows is
// never smaller than a page, so that no escape writes past it.
CZ_FUNCTION(PRNESCAPE) {
  std::string input = f[3].str();
  int escape = f[2].ni();
  if (f.pcount() < 4)
    return Escape(handle<HDC>(f[1]), escape, int(input.size()), input.data(), nullptr);
  std::size_t answered = std::size_t(escapeOutputSize(escape, input.size()));
  std::vector<char> output(std::max<std::size_t>(answered, 4096), '\0');
  int result = Escape(handle<HDC>(f[1]), escape, int(input.size()), input.data(), output.data());
  f.store(4, std::string(output.data(), answered));
  return result;
}

// PRNPASSTHROUGH(hDC, cData): the data in PASSTHROUGH escapes, each holding
// a 16-bit byte count and at most 65535 bytes; the answer is the last
// escape's, or the first one that failed.
CZ_FUNCTION(PRNPASSTHROUGH) {
  HDC hDC = handle<HDC>(f[1]);
  std::string_view data = f[2].sv();
  int result = 0;
  std::size_t at = 0;
  do {
    std::size_t n = std::min<std::size_t>(data.size() - at, 0xFFFF);
    std::vector<char> buffer(sizeof(WORD) + n);
    WORD count = WORD(n);
    std::memcpy(buffer.data(), &count, sizeof count);
    std::memcpy(buffer.data() + sizeof count, data.data() + at, n);
    result = Escape(hDC, PASSTHROUGH, int(buffer.size()), buffer.data(), nullptr);
    at += n;
  } while (result > 0 && at < data.size());
  return result;
}

// IMPORTRAWFILE(hDC, cFile): switches EPS printing on when the device can
// pass data through and print EPS.
CZ_FUNCTION(IMPORTRAWFILE) {
  HDC hDC = handle<HDC>(f[1]);
  auto supports = [hDC](int escape) {
    return Escape(hDC, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) >
           0;
  };
  if (supports(PASSTHROUGH) && supports(EPSPRINTING)) {
    WORD on = 1;
    Escape(hDC, EPSPRINTING, sizeof on, reinterpret_cast<LPCSTR>(&on), nullptr);
  }
  return Item();
}

// PRNSTATUS(cPrinter): the printer's status; 4096 when it cannot be opened.
CZ_FUNCTION(PRNSTATUS) {
  std::string name = f[1].str();
  HANDLE printer = nullptr;
  if (name.empty() || !OpenPrinterA(name.data(), &printer, nullptr))
    return PRINTER_STATUS_NOT_AVAILABLE;
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(PRINTER_INFO_2A)));
  DWORD status = PRINTER_STATUS_NOT_AVAILABLE;
  if (GetPrinterA(printer, 2, buffer.data(), DWORD(buffer.size()), &needed))
    status = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->Status;
  ClosePrinter(printer);
  return Item(std::int64_t(status));
}

// PRNDEVCAPS(cPrinter, nCapability, [@cOutput]): the driver's own
// DeviceCapabilities, the output buffer sized by the count that a first call
// answers and the capability's item size.  The driver is the file that the
// "devices" entry names, or else the one that the spooler installed.
CZ_NATIVE_ENTERS_WINDOWS(PRNDEVCAPS) {
  using Query = DWORD(WINAPI*)(LPSTR, LPSTR, WORD, LPSTR, LPDEVMODEA);
  std::string device = f[1].str();
  char entry[50] = "";
  GetProfileStringA("devices", device.c_str(), "", entry, sizeof entry);
  std::string text = entry;
  std::size_t comma = text.find(',');
  std::string driver = text.substr(0, comma);
  if (driver.find('.') == driver.npos) driver += ".drv";  // "wineps.drv" names its file already
  std::string port = comma == text.npos ? "" : text.substr(comma + 1, 11);
  HMODULE library = LoadLibraryA(driver.c_str());
  if (!library) library = loadPrinterDriver(device);
  if (!library) {
    capabilityAlert("Could not load driver");
    return 0;
  }
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(library, "DeviceCapabilities")));
  if (!query) {
    FreeLibrary(library);
    capabilityAlert("DeviceCapabilities not supported by this driver");
    return 0;
  }
  WORD capability = WORD(f[2].nl());
  DWORD count = query(device.data(), port.data(), capability, nullptr, nullptr);
  std::size_t itemSize = capabilityItemSize(capability);
  Item result = Item(std::int64_t(count));
  if (count != DWORD(-1) && count != 0 && itemSize != 0 && count <= 0xFFFF) {
    std::vector<char> output(std::size_t(count) * itemSize, '\0');
    DWORD again = query(device.data(), port.data(), capability, output.data(), nullptr);
    result = Item(std::int64_t(int(again)));
    f.store(3, std::string(output.data(), output.size()));
  }
  FreeLibrary(library);
  return result;
}

namespace {
int CALLBACK stopAtOnce(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 0; }
}  // namespace

CZ_FUNCTION(PRNENUMFONTS) {
  std::string family = f[2].str();
  EnumFontFamiliesA(handle<HDC>(f[1]), f[2].isString() ? family.c_str() : nullptr, stopAtOnce, 0);
  return Item();
}
