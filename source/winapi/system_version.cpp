// The Windows version and a few process services.
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

bool isWin9x() {
  DWORD version = GetVersion();
  return (version & 0x80000000u) && LOBYTE(LOWORD(version)) > 3;
}

}  // namespace

CZ_FUNCTION(ISWINNT) { return (GetVersion() & 0x80000000u) == 0; }

CZ_FUNCTION(ISWIN95) { return isWin9x(); }

CZ_FUNCTION(ISWIN64) { return false; }

// WINVERSION() -> {nMajor, nMinor}
CZ_FUNCTION(WINVERSION) {
  DWORD version = GetVersion();
  return Item::array({int(LOBYTE(LOWORD(version))), int(HIBYTE(LOWORD(version)))});
}

// GETVERSION() -> {nMajor, nMinor, nBuild, nPlatformId, cServicePack}
CZ_FUNCTION(GETVERSION) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  return Item::array({Item(static_cast<std::int64_t>(info.dwMajorVersion)),
                      Item(static_cast<std::int64_t>(info.dwMinorVersion)),
                      Item(static_cast<std::int64_t>(info.dwBuildNumber)),
                      Item(static_cast<std::int64_t>(info.dwPlatformId)), Item(info.szCSDVersion)});
}

CZ_FUNCTION(ALLOCCONSOLE) { return AllocConsole() != 0; }

CZ_FUNCTION(SETCONSOLETITLE) { return SetConsoleTitleA(f[1].c_str()) != 0; }

// NLONG(nValue): as a 32-bit integer, a fraction cut off.
CZ_FUNCTION(NLONG) { return f[1].nl(); }

CZ_FUNCTION(NOPFUNC) { return Item(); }
