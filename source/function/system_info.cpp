// Windows and the display: the version's name, the system font, the screen's
// resolution, colours and font size, the titles of the top-level windows,
// and the switch of Windows' task manager.
#include "system_info.h"

#include <array>
#include <cmath>

#include "corvane/dll_call.h"
#include "../winapi/native.h"

namespace cz {
namespace {

// A display device context for one question.
int displayCaps(int index) {
  HDC dc = CreateDCA("DISPLAY", "", "", nullptr);
  int value = GetDeviceCaps(dc, index);
  DeleteDC(dc);
  return value;
}

std::string currentWindowsVersion() {
  Item v = call("GETVERSION"_f);
  return windowsVersionName(v[1].ni(), v[2].ni(), v[4].ni());
}

bool versionContains(std::string_view name) {
  return currentWindowsVersion().find(name) != std::string::npos;
}

// The registry calls of SETTASKMANAGER, private to this module.
const DllFunction regCreateKey{.dll = "advapi32.dll",
                               .entry = "RegCreateKeyA",
                               .result = CT_LONG,
                               .args = {CT_LONG, CT_LPSTR, byRef(CT_DWORD)}};
const DllFunction regSetValue{.dll = "advapi32.dll",
                              .entry = "RegSetValueExA",
                              .result = CT_LONG,
                              .args = {CT_LONG, CT_LPSTR, CT_LONG, CT_INT, CT_LPSTR, CT_INT}};
const DllFunction regCloseKey{
    .dll = "advapi32.dll", .entry = "RegCloseKey", .result = CT_LONG, .args = {CT_LONG}};

}  // namespace

std::string windowsVersionName(int major, int minor, int platform) {
  if (platform == 2) {
    if (major == 6) return minor == 1 ? "7" : minor == 0 ? "Vista" : "";
    if (major == 5)
      return minor == 2 ? "Server 2003" : minor == 1 ? "XP" : minor == 0 ? "2000" : "";
    return major <= 4 ? "NT" : "";
  }
  if (platform == 1 && major == 4)
    return minor == 90 ? "ME" : minor == 10 ? "98" : minor == 0 ? "95" : "";
  return "";
}

CZ_FUNCTION(CWINVERSION) { return currentWindowsVersion(); }
CZ_FUNCTION(ISWINVISTA) { return versionContains("Vista"); }
CZ_FUNCTION(ISWINXP) { return versionContains("XP"); }
CZ_FUNCTION(ISWIN2000) { return versionContains("2000"); }
CZ_FUNCTION(ISWIN7) { return versionContains("7"); }

CZ_FUNCTION(GETSYSFONT) {
  return call("ISWINNT"_f).log() || call("ISWIN95"_f).log() ? "Ms Sans Serif" : "System";
}

CZ_FUNCTION(LARGEFONTS) { return displayCaps(LOGPIXELSY) == 120; }

CZ_FUNCTION(DISPFONTPERSIZE) { return displayCaps(LOGPIXELSY) / 96.0; }

CZ_FUNCTION(COLORSQTY) {
  return std::int64_t(std::pow(2.0, displayCaps(BITSPIXEL) * displayCaps(PLANES)));
}

// SCRRESOLUTION([@nWidth], [@nHeight]): {width, height} in pixels.
CZ_FUNCTION(SCRRESOLUTION) {
  int width = displayCaps(HORZRES), height = displayCaps(VERTRES);
  f.store(1, width);
  f.store(2, height);
  return Item::array({width, height});
}

// The titles of the top-level windows in Z order from the active window's
// first sibling; a title that ASCAN finds already is left out.
CZ_NATIVE_ENTERS_WINDOWS(GETTASKS) {
  Item tasks = Item::array();
  for (HWND h = GetWindow(GetActiveWindow(), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) {
    std::string title(GetWindowTextLengthA(h) + 1, '\0');
    title.resize(GetWindowTextA(h, title.data(), int(title.size())));
    if (call("ASCAN"_f, tasks, title).ni() == 0) tasks.push(title);
  }
  return tasks;
}

// SETTASKMANAGER(lEnable): HKEY_CURRENT_USER's policy "DisableTaskMgr".
CZ_FUNCTION(SETTASKMANAGER) {
  Item key = 0;
  std::array<Item, 3> create = {Item(std::int64_t(2147483649)),
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                                ref(key)};
  callDllFunction(regCreateKey, create);
  std::array<Item, 6> set = {
      key, "DisableTaskMgr", 0, REG_DWORD, call("L2BIN"_f, f[1].log() ? 0 : 1), 4};
  callDllFunction(regSetValue, set);
  std::array<Item, 1> close = {key};
  callDllFunction(regCloseKey, close);
  return Item();
}

}  // namespace cz
