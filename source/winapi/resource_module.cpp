// The resource module, the library registry (LoadLibraryOnce) and the
// resource natives: SETRESOURCES, GETRESOURCES, FREERESOURCES, FINDRESOURCE,
// HASICONRES, LOADRESOURCE, FREERESOURCE, RESOURCEDATA.
#include "resource_module.h"

#include <string>

#include "handle_table.h"
#include "native.h"

namespace cz {
namespace {

HMODULE resourceModule = nullptr;  // 0: the program itself

// Two tables used in parallel: the atom of each name and, in the same slot,
// the module loaded for it.
struct LibraryRegistry {
  HandleTable names;
  HandleTable modules;
};

LibraryRegistry& registry() {
  static LibraryRegistry r;
  return r;
}

std::uint32_t moduleValue(HMODULE h) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(h)); }
HMODULE moduleOf(std::uint32_t v) { return reinterpret_cast<HMODULE>(std::uintptr_t(v)); }

// A resource name or type: a numeric id or a text.
LPCSTR resourceId(const Item& v) {
  return v.isNumeric() ? MAKEINTRESOURCEA(WORD(v.nl())) : v.c_str();
}

}  // namespace

HMODULE GetResourceModule() { return resourceModule ? resourceModule : win::appInstance(); }

HMODULE LoadLibraryOnce(const char* name) {
  LibraryRegistry& r = registry();
  if (!r.names.create() || !r.modules.create()) return nullptr;
  ATOM atom = GlobalAddAtomA(name);
  if (!atom) return nullptr;
  std::size_t slot = r.names.search(atom);
  if (slot < r.names.capacity()) {
    GlobalDeleteAtom(atom);  // the registered name keeps its one reference
    return moduleOf(r.modules.at(slot));
  }
  HMODULE h = LoadLibraryA(name);
  slot = r.names.add(atom);
  if (slot >= r.names.capacity() || !r.modules.growTo(r.names.capacity())) {
    r.names.remove(atom);
    GlobalDeleteAtom(atom);
    if (h) FreeLibrary(h);
    return nullptr;
  }
  r.modules.set(slot, moduleValue(h));
  return h;
}

void FreeAllLibraries() {
  LibraryRegistry& r = registry();
  if (r.modules.exists()) r.modules.releaseAll([](std::uint32_t h) { FreeLibrary(moduleOf(h)); });
  if (r.names.exists())
    r.names.releaseAll([](std::uint32_t atom) { GlobalDeleteAtom(ATOM(atom)); });
}

// SETRESOURCES(xDll): a name loads that DLL once, a number is the module
// itself (0 the program); answers the module then chosen, 0 for the program.
CZ_FUNCTION(SETRESOURCES) {
  if (f[1].isString())
    resourceModule = LoadLibraryOnce(f[1].c_str());
  else if (f[1].isNumeric())
    resourceModule = win::handle<HMODULE>(f[1]);
  return win::handleItem(resourceModule);
}

CZ_FUNCTION(GETRESOURCES) { return win::handleItem(GetResourceModule()); }

CZ_FUNCTION(FREERESOURCES) {
  FreeAllLibraries();
  resourceModule = nullptr;
  return Item();
}

// FINDRESOURCE(hModule, cName, nType)
CZ_FUNCTION(FINDRESOURCE) {
  return win::handleItem(
      FindResourceA(win::handle<HMODULE>(f[1]), f[2].c_str(), MAKEINTRESOURCEA(WORD(f[3].nl()))));
}

// An icon of that name in the resource module: its group (what an ICON
// statement compiles to) or a single image.
CZ_FUNCTION(HASICONRES) {
  HMODULE module = GetResourceModule();
  return FindResourceA(module, f[1].c_str(), RT_GROUP_ICON) != nullptr ||
         FindResourceA(module, f[1].c_str(), RT_ICON) != nullptr;
}

CZ_FUNCTION(LOADRESOURCE) {
  return win::handleItem(LoadResource(win::handle<HMODULE>(f[1]), win::handle<HRSRC>(f[2])));
}

CZ_FUNCTION(FREERESOURCE) {
  FreeResource(win::handle<HGLOBAL>(f[1]));
  return Item();
}

// RESOURCEDATA(xName, xType): the resource's bytes from the resource module,
// "" when it is missing.
CZ_FUNCTION(RESOURCEDATA) {
  HMODULE module = GetResourceModule();
  HRSRC info = FindResourceA(module, resourceId(f[1]), resourceId(f[2]));
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return "";
  return std::string(bytes, SizeofResource(module, info));
}

}  // namespace cz
