// The registry natives: each answers the Windows result code (0 for success)
// and hands what it read to the arguments the caller passed by reference.
// Keys cross as numbers; the roots are the Windows numbers (2147483649 is
// HKEY_CURRENT_USER).
#include <string>

#include "corvane/sizes.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

Item result(LONG code) { return Item(std::int64_t(code)); }

// A size argument as a buffer length: from 0 up to the library's limit.
DWORD bufferSize(const Item& n, DWORD fallback) {
  std::size_t size = 0;
  if (!n.isNumeric()) return fallback;
  if (!readSize(n, size)) return DWORD(kMaxSize);
  return DWORD(size);
}

}  // namespace

// REGOPENKEYEX(hKey, cSubKey, nAccess, @hResult)
CZ_FUNCTION(REGOPENKEYEX) {
  HKEY opened = nullptr;
  LONG code = RegOpenKeyExA(handle<HKEY>(f[1]), f[2].c_str(), 0, REGSAM(f[3].nl()), &opened);
  f.store(4, handleItem(code == ERROR_SUCCESS ? opened : nullptr));
  return result(code);
}

// REGOPENKEY(hKey, cSubKey, @hResult)
CZ_FUNCTION(REGOPENKEY) {
  HKEY opened = nullptr;
  LONG code = RegOpenKeyA(handle<HKEY>(f[1]), f[2].c_str(), &opened);
  f.store(3, handleItem(code == ERROR_SUCCESS ? opened : nullptr));
  return result(code);
}

// REGCREATEKEY(hKey, cSubKey, @hResult): creates the key when it is missing.
CZ_FUNCTION(REGCREATEKEY) {
  HKEY created = nullptr;
  LONG code = RegCreateKeyA(handle<HKEY>(f[1]), f[2].c_str(), &created);
  f.store(3, handleItem(code == ERROR_SUCCESS ? created : nullptr));
  return result(code);
}

// REGQUERYVALUEEX(hKey, cValueName, @nType, @cData, @nSize): cData receives
// the value's bytes, read into a buffer of nSize bytes (1024 when nSize is
// not a number); when cData is not passed by reference only the type and the
// size are asked.  A value longer than the buffer answers 234 (more data),
// leaves cData as it was and gives the size it needs.
CZ_FUNCTION(REGQUERYVALUEEX) {
  const bool wantsData = f.isByRef(4);
  std::string data(wantsData ? bufferSize(f[5], 1024) : 0, '\0');
  DWORD type = 0, size = DWORD(data.size());
  LONG code = RegQueryValueExA(handle<HKEY>(f[1]), f[2].c_str(), nullptr, &type,
                               wantsData ? reinterpret_cast<BYTE*>(data.data()) : nullptr, &size);
  f.store(3, std::int64_t(type));
  if (code == ERROR_SUCCESS && wantsData) {
    data.resize(size);
    f.store(4, data);
  }
  f.store(5, std::int64_t(size));
  return result(code);
}

// REGQUERYVALUE(hKey, cSubKey, @cValue): the key's default value, with its
// terminating zero byte.
CZ_FUNCTION(REGQUERYVALUE) {
  HKEY key = handle<HKEY>(f[1]);
  LONG size = 0;
  LONG code = RegQueryValueA(key, f[2].c_str(), nullptr, &size);
  if (code != ERROR_SUCCESS) return result(code);
  std::string value(std::size_t(size), '\0');
  code = RegQueryValueA(key, f[2].c_str(), value.data(), &size);
  if (code == ERROR_SUCCESS) {
    value.resize(std::size_t(size));
    f.store(3, value);
  }
  return result(code);
}

// REGSETVALUEEX(hKey, cValueName, nType, xData, nSize): xData a text gives
// its bytes (at most its length and the terminating zero), a number the
// address of the data; anything else writes nothing and answers NIL.
CZ_FUNCTION(REGSETVALUEEX) {
  const Item& data = f[4];
  DWORD size = bufferSize(f[5], 0);
  const BYTE* bytes = nullptr;
  if (data.isString()) {
    size = std::min<DWORD>(size, DWORD(data.sv().size() + 1));
    bytes = reinterpret_cast<const BYTE*>(data.c_str());
  } else if (data.isNumeric()) {
    bytes = handle<const BYTE*>(data);
    if (size && !accessibleMemory(bytes, size)) return result(ERROR_INVALID_PARAMETER);
  } else {
    return Item();
  }
  return result(RegSetValueExA(handle<HKEY>(f[1]), f[2].c_str(), 0, DWORD(f[3].nl()), bytes, size));
}

// REGENUMKEY(hKey, nIndex, @cName)
CZ_FUNCTION(REGENUMKEY) {
  char name[256] = {};
  LONG code = RegEnumKeyA(handle<HKEY>(f[1]), DWORD(f[2].nl()), name, sizeof name);
  if (code == ERROR_SUCCESS) f.store(3, std::string(name));
  return result(code);
}

// REGENUMVALUE(hKey, nIndex, @cName, @xData): xData receives a REG_SZ value
// as text and a REG_DWORD one as a number.
CZ_FUNCTION(REGENUMVALUE) {
  char name[1024] = {};
  BYTE data[1024] = {};
  DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
  LONG code = RegEnumValueA(handle<HKEY>(f[1]), DWORD(f[2].nl()), name, &nameSize, nullptr, &type,
                            data, &dataSize);
  if (code != ERROR_SUCCESS) return result(code);
  f.store(3, std::string(name, nameSize));
  if (type == REG_SZ)
    f.store(4, std::string(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), dataSize)));
  else if (type == REG_DWORD && dataSize >= sizeof(DWORD))
    f.store(4, std::int64_t(*reinterpret_cast<const DWORD*>(data)));
  return result(code);
}

// REGDELETEKEY(hKey, cSubKey)
CZ_FUNCTION(REGDELETEKEY) { return result(RegDeleteKeyA(handle<HKEY>(f[1]), f[2].c_str())); }

// REGCLOSEKEY(hKey)
CZ_FUNCTION(REGCLOSEKEY) { return result(RegCloseKey(handle<HKEY>(f[1]))); }
