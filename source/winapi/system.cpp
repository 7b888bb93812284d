// System natives: the processor clock, drives, the Windows and system
// directories, the current directory, module file names and the wallpaper.
#include "system.h"

#include <cmath>
#include <string>

#include "native.h"

namespace cz {
namespace {

// A root argument, or no root (the current drive) when none is given.
const char* rootOrNull(const Item& root) { return root.isString() ? root.c_str() : nullptr; }

// A directory answered by GetWindowsDirectoryA or GetSystemDirectoryA into a
// 256-byte buffer, at most 254 bytes.
template <class Get>
std::string systemDirectory(Get get) {
  char buffer[256];
  UINT n = get(buffer, 255);
  return n < 255 ? std::string(buffer, n) : std::string();
}

}  // namespace

int nominalCpuSpeed(float measured) {
  double s = measured;
  int v = int((s + 8.333333333333334) * 0.06);
  int w = int(v * 16.666666666666668 + 0.5);
  if (w % 100 == 67 && w != 667) w -= 1;
  if (s < 200) {
    int a = int((s + 15) * 0.03333333333333333);
    a = int(a * 15 + 0.5);
    if (std::fabs(s - a) < std::fabs(s - w)) w = a;
  }
  if (std::fabs(s - 75) < std::fabs(s - w)) w = 75;
  if (w < 50) w = int(s + 0.5);
  return w;
}

// The time-stamp counter against the performance counter for about 31 ms.
CZ_FUNCTION(GETCPUSPEED) {
  LARGE_INTEGER frequency, c0, c1, c2;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&c0);
  unsigned long long t0 = __builtin_ia32_rdtsc();
  do {
    QueryPerformanceCounter(&c1);
  } while (c1.QuadPart - c0.QuadPart < (frequency.QuadPart >> 5));
  QueryPerformanceCounter(&c2);
  unsigned long long t1 = __builtin_ia32_rdtsc();
  auto s = float(double(t1 - t0) / double(c2.QuadPart - c0.QuadPart) *
                 (double(frequency.QuadPart) * 0.000001));
  return nominalCpuSpeed(s);
}

CZ_FUNCTION(GETLOGICALDRIVES) { return std::int64_t(GetLogicalDrives()); }

CZ_FUNCTION(GETDRIVETYPE) { return int(GetDriveTypeA(rootOrNull(f[1]))); }

CZ_FUNCTION(ISCDROM) { return GetDriveTypeA(rootOrNull(f[1])) == DRIVE_CDROM; }

CZ_FUNCTION(ISDISKETTE) { return GetDriveTypeA(rootOrNull(f[1])) == DRIVE_REMOVABLE; }

CZ_FUNCTION(GETWINDIR) { return systemDirectory(GetWindowsDirectoryA); }

CZ_FUNCTION(GETSYSDIR) { return systemDirectory(GetSystemDirectoryA); }

// GETMODULEFILENAME(hModule): the full path, at most 249 bytes; 0 is the
// program itself.
CZ_FUNCTION(GETMODULEFILENAME) {
  char buffer[250];
  DWORD n = GetModuleFileNameA(win::handle<HMODULE>(f[1]), buffer, sizeof buffer);
  return std::string(buffer, std::min<DWORD>(n, sizeof buffer - 1));
}

CZ_FUNCTION(SETCURDIR) {
  SetCurrentDirectoryA(f[1].c_str());
  return Item();
}

// The current directory without its drive, colon and backslash, however long.
CZ_FUNCTION(CURDIRNODRIVE) {
  std::string dir(GetCurrentDirectoryA(0, nullptr), '\0');
  dir.resize(GetCurrentDirectoryA(DWORD(dir.size()), dir.data()));
  return dir.size() > 3 ? dir.substr(3) : std::string();
}

CZ_NATIVE_ENTERS_WINDOWS(SETWALLPAPER) {
  if (!f[1].isString()) return false;
  std::string file = f[1].str();
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, file.data(), 0) != 0;
}

}  // namespace cz
