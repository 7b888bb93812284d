// Files and drives: the parts of a file name, new and temporary names, the
// size, date and time of a file, directories, the search for a file through
// a tree, the drives, and the declared DLL functions over KERNEL32's file
// calls.
#include <string>

#include "corvane/dll_call.h"
#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {
namespace {

bool fileExists(const std::string& name) { return call("FILE"_f, name).log(); }

std::string fileDisc(std::string_view file) {
  return file.size() >= 2 && file[1] == ':' ? upperCase(file.substr(0, 2)) : std::string();
}

std::string filePath(std::string_view file) {
  std::size_t slash = file.rfind('\\');
  if (slash != std::string_view::npos) return upperCase(file.substr(0, slash + 1));
  std::string disc = fileDisc(file);
  return disc.empty() ? disc : disc + "\\";
}

std::string fileNoPath(std::string_view file) {
  std::size_t slash = file.rfind('\\');
  if (slash != std::string_view::npos && slash + 1 < file.size())
    return upperCase(file.substr(slash + 1));
  std::size_t colon = file.find(':');
  if (colon != std::string_view::npos) return upperCase(file.substr(colon + 1));
  return upperCase(file);
}

// The first entry DIRECTORY finds for the name, or NIL.
Item firstEntry(const Item& file) {
  Item entries = call("DIRECTORY"_f, file);
  return entries.len() ? entries[1] : Item();
}

}  // namespace

CZ_FUNCTION(CFILEDISC) { return fileDisc(f[1].sv()); }

CZ_FUNCTION(CFILEPATH) { return filePath(f[1].sv()); }

CZ_FUNCTION(CFILENOPATH) { return fileNoPath(f[1].sv()); }

CZ_FUNCTION(CFILENAME) { return fileNoPath(f[1].sv()); }

CZ_FUNCTION(CFILEMASK) {
  std::string name = fileNoPath(f[1].sv());
  return name.find_first_of("*?") != std::string::npos ? name : std::string();
}

CZ_FUNCTION(CFILENOEXT) {
  std::string name = std::string(allTrimmed(fileNoPath(f[1].sv())));
  return name.substr(0, name.find('.'));
}

CZ_FUNCTION(CFILEEXT) {
  std::string name = std::string(allTrimmed(fileNoPath(f[1].sv())));
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : std::string(allTrimmed(name.substr(dot + 1)));
}

// The parent directory: CFILEPATH of the path without one trailing "\".
CZ_FUNCTION(CFILESUBDIR) {
  std::string_view path = f[1].sv();
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return filePath(path);
}

// CNEWFILENAME(cRoot, cExt): the first of root1.ext, root2.ext, ... that does
// not exist.  The counter has as many digits as it needs (1000 and on too).
CZ_FUNCTION(CNEWFILENAME) {
  std::string root = f[1].str(), ext = f[2].str();
  for (std::uint64_t n = 1;; ++n) {
    std::string name = root + std::to_string(n) + "." + ext;
    if (!fileExists(name)) return name;
  }
}

// CTEMPFILE([cDir], [cExt]): cDir + the tick count + cExt, a name that names
// no file and differs from the last one answered.
CZ_FUNCTION(CTEMPFILE) {
  static std::string last;
  std::string dir = f[1].str(), ext = f[2].str();
  if (ext.find('.') == std::string::npos) ext = "." + ext;
  std::string name;
  do {
    name = dir + std::to_string(call("GETTICKCOUNT"_f).i64()) + ext;
  } while (fileExists(name) || name == last);
  last = name;
  return name;
}

CZ_FUNCTION(FSIZE) {
  Item entry = firstEntry(f[1]);
  return entry.isArray() ? entry[2] : Item(0);
}

CZ_FUNCTION(FDATE) {
  Item entry = firstEntry(f[1]);
  return entry.isArray() ? entry[3] : Item::date(0);
}

CZ_FUNCTION(FTIME) {
  Item entry = firstEntry(f[1]);
  return entry.isArray() ? entry[4] : Item("");
}

// LISDIR(cPath): the path (without one trailing separator) names exactly one
// entry, a directory.
CZ_FUNCTION(LISDIR) {
  std::string_view path = f[1].sv();
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  Item entries = call("DIRECTORY"_f, path, "DHS");
  return entries.len() == 1 && entries[1][5].sv().find('D') != std::string_view::npos;
}

// AFINDFILE(cFile, cDir, [aFound]): every cDir\...\cFile down to five levels
// below cDir, appended to aFound; messages are pumped on every entry.
CZ_FUNCTION(AFINDFILE) {
  std::string file = f[1].str(), dir = f[2].str();
  Item entries = call("DIRECTORY"_f, dir + "\\", "D");
  if (call("PROCNAME"_f, 5).sv() == "AFINDFILE") return Item();
  Item found = f[3].isArray() ? f[3] : Item::array();
  for (std::size_t i = 1; i <= entries.len(); ++i) {
    call("SYSREFRESH"_f);
    std::string_view name = entries[i][1].sv();
    if (upperCase(name) == upperCase(file)) found.push(dir + "\\" + file);
    if (entries[i][5].sv() == "D" && name != "." && name != "..")
      call("AFINDFILE"_f, file, dir + "\\" + std::string(name), found);
  }
  return found;
}

// ADRIVES([nType]): 0 all, 1 the diskette drives A: and B:, 2 the others.
CZ_FUNCTION(ADRIVES) {
  int type = f[1].ni();
  Item drives = Item::array();
  if (type == 0 || type == 1)
    for (const char* d : {"A:", "B:"})
      if (call("ISDISKETTE"_f, std::string(d) + "\\").log()) drives.push(d);
  if (type == 0 || type == 2)
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      std::string d = {letter, ':'};
      if (call("ISCDROM"_f, d + "\\").log() || fileExists(d + "\\NUL")) drives.push(d);
    }
  return drives;
}

// Each count comes back whole, above 4 GB too.
CZ_DLL_FUNCTION(GETDISKFREESPACEEX,
                {.dll = "Kernel32",
                 .entry = "GetDiskFreeSpaceExA",
                 .result = CT_BOOL,
                 .args = {CT_LPSTR, byRef(CT_DWORD), byRef(CT_DWORD), byRef(CT_DWORD)}});

CZ_DLL_FUNCTION(MOVEFILE, {.dll = "kernel32.dll",
                           .entry = "MoveFileA",
                           .result = CT_LONG,
                           .args = {CT_LPSTR, CT_LPSTR}});

CZ_DLL_FUNCTION(REMOVEDIR, {.dll = "kernel32.dll",
                            .entry = "RemoveDirectoryA",
                            .result = CT_BOOL,
                            .args = {CT_LPSTR}});

}  // namespace cz
