// The GDI object bridge: deleting, selecting and testing objects, stock
// objects, device contexts and their capabilities; and the native side of
// the resource tracker.
#include <cstring>
#include <string>
#include <vector>

#include "gdi.h"

namespace cz::win {
namespace {

// The type texts as strings, each made once: the tracker keeps the same few.
const Item& typeText(const char* type) {
  static std::vector<Item> made;
  for (const Item& text : made)
    if (std::strcmp(text.c_str(), type) == 0) return text;
  return made.emplace_back(type);
}

}  // namespace

// The two xBase functions are looked up once, at their call sites.
void trackResource(HGDIOBJ h, const char* type) {
  call("CZADDRESOURCE"_f, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(h)),
       typeText(type));
}

void untrackResource(HGDIOBJ h) {
  call("CZDELRESOURCE"_f, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(h)));
}

}  // namespace cz::win

using namespace cz;
using namespace cz::win;

namespace {

// A text argument, or no text (null) for anything else.
const char* textOrNull(const Item& v) { return v.isString() ? v.c_str() : nullptr; }

// Device-mode bytes in a buffer at least as large as DEVMODEA; empty when
// they are shorter than the structure and the driver data they declare.
std::string deviceModeBytes(std::string_view bytes) {
  constexpr std::size_t sizesEnd = offsetof(DEVMODEA, dmDriverExtra) + sizeof(WORD);
  if (bytes.size() < sizesEnd) return {};
  WORD size = 0, extra = 0;
  std::memcpy(&size, bytes.data() + offsetof(DEVMODEA, dmSize), sizeof size);
  std::memcpy(&extra, bytes.data() + offsetof(DEVMODEA, dmDriverExtra), sizeof extra);
  if (size < sizesEnd || bytes.size() < std::size_t(size) + extra) return {};
  std::string buffer(bytes);
  if (buffer.size() < sizeof(DEVMODEA)) buffer.resize(sizeof(DEVMODEA), '\0');
  return buffer;
}

HGDIOBJ selectStock(const Item& hDC, int stock) {
  return SelectObject(handle<HDC>(hDC), GetStockObject(stock));
}

}  // namespace

CZ_FUNCTION(DELETEOBJECT) {
  HGDIOBJ h = handle<HGDIOBJ>(f[1]);
  if (!h) return false;
  untrackResource(h);
  if (!GetObjectType(h)) return false;
  return DeleteObject(h) != 0;
}

CZ_FUNCTION(SELECTOBJECT) {
  return handleItem(SelectObject(handle<HDC>(f[1]), handle<HGDIOBJ>(f[2])));
}

CZ_FUNCTION(ISGDIOBJECT) { return GetObjectType(handle<HGDIOBJ>(f[1])) != 0; }

CZ_FUNCTION(GETSTOCKOBJECT) { return handleItem(GetStockObject(f[1].ni())); }

CZ_FUNCTION(SELECTBLACKPEN) { return handleItem(selectStock(f[1], BLACK_PEN)); }
CZ_FUNCTION(SELECTWHITEPEN) { return handleItem(selectStock(f[1], WHITE_PEN)); }

CZ_FUNCTION(GETDC) { return handleItem(GetDC(handle(f[1]))); }

CZ_FUNCTION(GETWINDOWDC) { return handleItem(GetWindowDC(handle(f[1]))); }

CZ_FUNCTION(RELEASEDC) { return ReleaseDC(handle(f[1]), handle<HDC>(f[2])) != 0; }

// CREATEDC(cDriver, cDevice, cOutput, [cDevMode]): a text cDevMode holds the
// device mode's bytes; bytes too short for what they declare make no DC, and
// neither do names longer than a path (a driver name of 70,000 characters
// takes Wine itself down).
CZ_FUNCTION(CREATEDC) {
  for (int i = 1; i <= 3; ++i)
    if (f[i].isString() && f[i].sv().size() >= MAX_PATH) return handleItem(nullptr);
  std::string mode;
  if (f[4].isString()) {
    mode = deviceModeBytes(f[4].sv());
    if (mode.empty()) return handleItem(nullptr);
  }
  return handleItem(
      CreateDCA(textOrNull(f[1]), textOrNull(f[2]), textOrNull(f[3]),
                mode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(mode.data())));
}

CZ_FUNCTION(CREATECOMPATIBLEDC) { return handleItem(CreateCompatibleDC(handle<HDC>(f[1]))); }

CZ_FUNCTION(DELETEDC) { return DeleteDC(handle<HDC>(f[1])) != 0; }

CZ_FUNCTION(SAVEDC) { return SaveDC(handle<HDC>(f[1])); }

// Back to the state saved last.
CZ_FUNCTION(RESTOREDC) { return RestoreDC(handle<HDC>(f[1]), -1) != 0; }

CZ_FUNCTION(GETDEVICECAPS) { return GetDeviceCaps(handle<HDC>(f[1]), f[2].ni()); }

CZ_FUNCTION(GETSYSMETRICS) { return GetSystemMetrics(f[1].ni()); }

// The count of GDI or USER objects of this process, from user32's entry
// point when it has one.
CZ_FUNCTION(GETGUIRESOURCES) {
  HMODULE user32 = LoadLibraryA("user32.dll");
  if (!user32) return 0;
  using Count = DWORD(WINAPI*)(HANDLE, DWORD);
  auto count =
      reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(user32, "GetGuiResources")));
  std::int64_t n = count ? count(GetCurrentProcess(), static_cast<DWORD>(f[1].nl())) : 0;
  FreeLibrary(user32);
  return n;
}
