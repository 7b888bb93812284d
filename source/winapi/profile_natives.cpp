// INI files through the Windows profile functions: WIN.INI (the GETPROF*
// and WRITEPROFSTRING natives) and private files (GETPVPROF*, WRITEPPROSTRING,
// DELINISECTION, DELINIENTRY).  Texts are ANSI.
#include <algorithm>
#include <string>

#include "corvane/sizes.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// A text argument, or null for anything else (Windows reads null as "all
// entries" when reading and as "delete" when writing).
const char* textOrNull(const Item& v) { return v.isString() ? v.c_str() : nullptr; }

// Whether a name or value can be written and read back as the same text: a
// section name holds no "]", an entry name no "=", and none of them a line
// break, which would start another line of the file.
bool fitsOneLine(const Item& v, const char* forbidden) {
  if (!v.isString()) return true;
  std::string_view s = v.sv();
  return s.find_first_of(forbidden) == std::string_view::npos &&
         s.find_first_of("\r\n", 0) == std::string_view::npos && s.find('\0') == s.npos;
}
bool writable(const Item& section, const Item& entry, const Item& value) {
  return fitsOneLine(section, "]") && fitsOneLine(entry, "=") && fitsOneLine(value, "");
}

// The text a Get*ProfileString call copies, read whole: the buffer starts at
// 1024 bytes and doubles while Windows reports it full (size - 1 for a
// value, size - 2 for a zero-separated list of names).
template <class Query>
std::string wholeProfileText(bool list, Query query) {
  std::string buffer(1024, '\0');
  for (;;) {
    DWORD copied = query(buffer.data(), DWORD(buffer.size()));
    const DWORD full = DWORD(buffer.size()) - (list ? 2 : 1);
    if (copied < full || buffer.size() * 2 > kMaxSize) {
      buffer.resize(copied);
      return buffer;
    }
    buffer.assign(buffer.size() * 2, '\0');
  }
}

Item profileString(const Item& section, const Item& entry, const Item& fallback, const char* file) {
  const bool list = !entry.isString() || !section.isString();
  return wholeProfileText(list, [&](char* out, DWORD size) {
    return file ? GetPrivateProfileStringA(textOrNull(section), textOrNull(entry), fallback.c_str(),
                                           out, size, file)
                : GetProfileStringA(textOrNull(section), textOrNull(entry), fallback.c_str(), out,
                                    size);
  });
}

// A file name that Windows can take: longer ones (which would only fail,
// slowly) are refused before any call.
bool usableFile(const Item& file) { return file.sv().size() < MAX_PATH; }

// Writes (or deletes) an entry of a private file, or of WIN.INI for "".
bool writeEntry(const char* section, const char* entry, const char* value, std::string_view file) {
  if (file.size() >= MAX_PATH) return false;
  if (file.empty()) return WriteProfileStringA(section, entry, value) != 0;
  return WritePrivateProfileStringA(section, entry, value, std::string(file).c_str()) != 0;
}

}  // namespace

// GETPROFINT(cSection, cEntry, nDefault)
CZ_FUNCTION(GETPROFINT) {
  return Item(std::int64_t(INT(GetProfileIntA(f[1].c_str(), f[2].c_str(), INT(f[3].nl())))));
}

// GETPROFSTRING(cSection, cEntry, cDefault): a non-text cEntry answers the
// section's entry names, zero-separated.
CZ_FUNCTION(GETPROFSTRING) { return profileString(f[1], f[2], f[3], nullptr); }

// GETPVPROFINT(cSection, cEntry, nDefault, cFile)
CZ_FUNCTION(GETPVPROFINT) {
  if (!usableFile(f[4])) return Item(std::int64_t(INT(f[3].nl())));
  return Item(std::int64_t(
      INT(GetPrivateProfileIntA(f[1].c_str(), f[2].c_str(), INT(f[3].nl()), f[4].c_str()))));
}

// GETPVPROFSTRING(cSection, cEntry, cDefault, cFile)
CZ_FUNCTION(GETPVPROFSTRING) {
  if (!usableFile(f[4])) return f[3].isString() ? f[3] : Item("");
  return profileString(f[1], f[2], f[3], f[4].c_str());
}

// WRITEPROFSTRING(cSection, cEntry, cValue): a non-text cEntry deletes the
// section, a non-text cValue the entry.  .F. for a name or value that the
// file could not give back.
CZ_FUNCTION(WRITEPROFSTRING) {
  if (!writable(f[1], f[2], f[3])) return false;
  return writeEntry(f[1].c_str(), textOrNull(f[2]), textOrNull(f[3]), "");
}

// WRITEPPROSTRING(cSection, cEntry, cValue, cFile)
CZ_FUNCTION(WRITEPPROSTRING) {
  if (!writable(f[1], f[2], f[3])) return false;
  return writeEntry(f[1].c_str(), textOrNull(f[2]), textOrNull(f[3]), f[4].sv());
}

// DELINISECTION(cSection, cFile): an empty cFile means WIN.INI.
CZ_FUNCTION(DELINISECTION) { return writeEntry(f[1].c_str(), nullptr, "", f[2].sv()); }

// DELINIENTRY(cSection, cEntry, cFile)
CZ_FUNCTION(DELINIENTRY) { return writeEntry(f[1].c_str(), f[2].c_str(), nullptr, f[3].sv()); }

// GETPVPRFSE(@cBuffer, nSize, cFile): the file's section names into cBuffer
// (at most nSize bytes, and never more than cBuffer holds), each ended by a
// zero byte; answers the bytes copied.  No file name reads WIN.INI.
CZ_FUNCTION(GETPVPRFSE) {
  if (!f[1].isString() || !usableFile(f[3])) return 0;
  std::string buffer = f[1].str();
  const DWORD size = DWORD(
      std::min<std::int64_t>(std::max<std::int64_t>(f[2].i64(), 0), std::int64_t(buffer.size())));
  DWORD copied = size ? GetPrivateProfileSectionNamesA(buffer.data(), size,
                                                       f[3].isString() ? f[3].c_str() : nullptr)
                      : 0;
  f.store(1, buffer);
  return std::int64_t(copied);
}
