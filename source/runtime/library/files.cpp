// File functions of the run-time library: low-level files by handle
// (FCREATE, FOPEN, FREAD, FWRITE, FSEEK, FCLOSE), whole files (MEMOREAD,
// MEMOWRIT), FILE, FERASE and DIRECTORY.  Handles are those of the C
// run-time library; -1 means failure.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <dirent.h>
#include <fnmatch.h>
#include <unistd.h>
#endif

#include "corvane/dates.h"
#include "arguments.h"

namespace cz {
namespace {

#ifdef _WIN32
constexpr int binaryMode = _O_BINARY;
int openFile(const char* name, int flags, int share) {
  return _sopen(name, flags | binaryMode, share, _S_IREAD | _S_IWRITE);
}
int closeFile(int h) { return _close(h); }
long long readFile(int h, void* buf, std::size_t n) { return _read(h, buf, unsigned(n)); }
long long writeFile(int h, const void* buf, std::size_t n) { return _write(h, buf, unsigned(n)); }
long long seekFile(int h, long long offset, int origin) { return _lseeki64(h, offset, origin); }
int removeFile(const char* name) { return _unlink(name); }
bool exists(const char* name) { return _access(name, 0) == 0; }
bool statFile(const char* name, bool& directory) {
  struct _stat64 st;
  if (_stat64(name, &st) != 0) return false;
  directory = (st.st_mode & _S_IFDIR) != 0;
  return true;
}
#else
int openFile(const char* name, int flags, int) { return ::open(name, flags, 0666); }
int closeFile(int h) { return ::close(h); }
long long readFile(int h, void* buf, std::size_t n) { return ::read(h, buf, n); }
long long writeFile(int h, const void* buf, std::size_t n) { return ::write(h, buf, n); }
long long seekFile(int h, long long offset, int origin) {
  return ::lseek(h, off_t(offset), origin);
}
int removeFile(const char* name) { return ::unlink(name); }
bool exists(const char* name) { return ::access(name, F_OK) == 0; }
bool statFile(const char* name, bool& directory) {
  struct stat st;
  if (::stat(name, &st) != 0) return false;
  directory = S_ISDIR(st.st_mode);
  return true;
}
#endif

// FOPEN's mode: the access in the low bits (0 read, 1 write, 2 both) and
// the sharing in the bits of 16 (exclusive), 32 (deny write), 48 (deny
// read) and 64 (deny none); sharing applies where the system knows it.
int openFlags(int mode) {
  switch (mode & 3) {
    case 1: return O_WRONLY;
    case 2: return O_RDWR;
    default: return O_RDONLY;
  }
}

int shareFlags(int mode) {
#ifdef _WIN32
  switch (mode & 0x70) {
    case 16: return _SH_DENYRW;
    case 32: return _SH_DENYWR;
    case 48: return _SH_DENYRD;
    default: return _SH_DENYNO;
  }
#else
  (void)mode;
  return 0;
#endif
}

// A file (not a directory) of that name exists.  Names the system answers
// for without a directory entry, such as devices ("C:\\NUL"), count.
bool isFile(const char* name) {
  bool directory = false;
  if (statFile(name, directory)) return !directory;
  return exists(name);
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// One entry of DIRECTORY: name, size, date and time of the last write, and
// the attribute letters R H S A D.
struct Entry {
  std::string name;
  std::int64_t size = 0;
  std::time_t written = 0;
  std::string attributes;
};

// The entries that match a file mask (a directory, a name, and
// DOS wildcards in the name), with hidden, system and directory entries
// only when `wanted` names H, S or D.
std::vector<Entry> findEntries(std::string mask, std::string_view wanted) {
  auto wants = [&wanted](char a) {
    for (char c : wanted)
      if ((c & ~0x20) == a) return true;
    return false;
  };
  if (mask.empty() || mask.back() == '\\' || mask.back() == '/' || mask.back() == ':')
    mask += "*.*";
  std::vector<Entry> found;
  auto keep = [&](Entry e) {
    bool dir = e.attributes.find('D') != std::string::npos;
    bool hidden = e.attributes.find('H') != std::string::npos;
    bool system = e.attributes.find('S') != std::string::npos;
    if ((dir && !wants('D')) || (hidden && !wants('H')) || (system && !wants('S'))) return;
    found.push_back(std::move(e));
  };
#ifdef _WIN32
  __finddata64_t data;
  intptr_t h = _findfirst64(mask.c_str(), &data);
  if (h == -1) return found;
  do {
    Entry e{data.name, std::int64_t(data.size), std::time_t(data.time_write), ""};
    if (data.attrib & _A_RDONLY) e.attributes += 'R';
    if (data.attrib & _A_HIDDEN) e.attributes += 'H';
    if (data.attrib & _A_SYSTEM) e.attributes += 'S';
    if (data.attrib & _A_ARCH) e.attributes += 'A';
    if (data.attrib & _A_SUBDIR) e.attributes += 'D';
    keep(std::move(e));
  } while (_findnext64(h, &data) == 0);
  _findclose(h);
#else
  std::size_t slash = mask.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : mask.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
  if (pattern == "*.*") pattern = "*";  // as DOS reads it: any name
  DIR* d = ::opendir(dir.c_str());
  if (!d) return found;
  while (dirent* de = ::readdir(d)) {
    std::string name = de->d_name;
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat st;
    if (::stat((dir + "/" + name).c_str(), &st) != 0) continue;
    Entry e{name, std::int64_t(st.st_size), st.st_mtime, ""};
    if (::access((dir + "/" + name).c_str(), W_OK) != 0) e.attributes += 'R';
    if (name[0] == '.' && name != "." && name != "..") e.attributes += 'H';
    if (S_ISDIR(st.st_mode))
      e.attributes += 'D';
    else
      e.attributes += 'A';
    keep(std::move(e));
  }
  ::closedir(d);
#endif
  return found;
}

std::string readWhole(const char* name, bool& ok) {
  std::string data;
  ok = false;
  int h = openFile(name, O_RDONLY, shareFlags(0));
  if (h < 0) return data;
  char buf[65536];
  long long n;
  while ((n = readFile(h, buf, sizeof buf)) > 0) data.append(buf, std::size_t(n));
  ok = n == 0;
  closeFile(h);
  return data;
}

bool writeWhole(const char* name, std::string_view data) {
  int h = openFile(name, O_WRONLY | O_CREAT | O_TRUNC, shareFlags(0));
  if (h < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < data.size();) {
    long long n = writeFile(h, data.data() + done, data.size() - done);
    ok = n > 0;
    if (ok) done += std::size_t(n);
  }
  return closeFile(h) == 0 && ok;
}

// A file name argument: a text without zero bytes.  A name that holds one
// names no file (the system would read only the part before it).
bool isFileName(const Item& v) {
  return v.isString() && v.sv().find('\0') == std::string_view::npos;
}

}  // namespace

// FCREATE(cFile): creates (or empties) the file and opens it for reading
// and writing.
CZ_FUNCTION(FCREATE) {
  if (!isFileName(f[1])) return -1;
  return openFile(f[1].c_str(), O_RDWR | O_CREAT | O_TRUNC, shareFlags(0));
}

CZ_FUNCTION(FOPEN) {
  if (!isFileName(f[1])) return -1;
  int mode = f[2].ni();
  return openFile(f[1].c_str(), openFlags(mode), shareFlags(mode));
}

CZ_FUNCTION(FCLOSE) { return f[1].isNumeric() && closeFile(f[1].ni()) == 0; }

// FREAD(nHandle, @cBuffer, nBytes): reads at most nBytes, and no more than
// the buffer holds, into the start of cBuffer; answers the bytes read.
CZ_FUNCTION(FREAD) {
  if (!f[1].isNumeric() || !f[2].isString() || !f.isByRef(2)) return 0;
  std::string buffer = f[2].str();
  std::int64_t wanted = f[3].i64();
  std::size_t n = wanted > 0 ? std::min<std::size_t>(std::size_t(wanted), buffer.size()) : 0;
  long long got = n ? readFile(f[1].ni(), buffer.data(), n) : 0;
  if (got <= 0) return 0;
  f.store(2, buffer);
  return got;
}

// FWRITE(nHandle, cBuffer, [nBytes]): answers the bytes written.
CZ_FUNCTION(FWRITE) {
  if (!f[1].isNumeric() || !f[2].isString()) return 0;
  std::string_view data = f[2].sv();
  if (f[3].isNumeric()) data = data.substr(0, std::size_t(std::max<std::int64_t>(f[3].i64(), 0)));
  long long n = data.empty() ? 0 : writeFile(f[1].ni(), data.data(), data.size());
  return n > 0 ? n : 0;
}

// FSEEK(nHandle, nOffset, [nOrigin]): origin 0 the start, 1 the current
// position, 2 the end; answers the new position, or -1.
CZ_FUNCTION(FSEEK) {
  if (!f[1].isNumeric()) return -1;
  int origin = f[3].ni();
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return seekFile(f[1].ni(), f[2].i64(), whence);
}

CZ_FUNCTION(FERASE) { return isFileName(f[1]) && removeFile(f[1].c_str()) == 0 ? 0 : -1; }

// FILE(cFileSpec): whether a file matches (wildcards allowed).
CZ_FUNCTION(FILE) {
  if (!isFileName(f[1]) || f[1].len() == 0) return false;
  if (hasWildcard(f[1].sv())) return !findEntries(f[1].str(), "HS").empty();
  return isFile(f[1].c_str());
}

// MEMOREAD(cFile): the whole file without one closing end-of-file byte
// (26); the empty text when it cannot be read.
CZ_FUNCTION(MEMOREAD) {
  if (!isFileName(f[1])) return "";
  bool ok;
  std::string data = readWhole(f[1].c_str(), ok);
  if (!ok) return "";
  if (!data.empty() && data.back() == '\x1A') data.pop_back();
  return data;
}

// MEMOWRIT(cFile, cText, [lWriteEof]): replaces the file by cText followed
// (unless lWriteEof is .F.) by the end-of-file byte 26.
CZ_FUNCTION(MEMOWRIT) {
  if (!isFileName(f[1]) || !f[2].isString()) return false;
  std::string data = f[2].str();
  if (!f[3].isLogical() || f[3].log()) data += '\x1A';
  return writeWhole(f[1].c_str(), data);
}

// DIRECTORY(cFileSpec, [cAttributes]): {cName, nSize, dDate, cTime, cAttr}
// for each match; "D", "H" and "S" add directories, hidden and system files.
CZ_FUNCTION(DIRECTORY) {
  Item list = Item::array();
  std::string mask = f[1].isString() ? f[1].str() : std::string();
  for (Entry& e : findEntries(mask, f[2].sv())) {
    LocalTime written = localTime(e.written);
    list.push(Item::array({e.name, Item::integer(e.size, 0), Item::date(written.julian),
                           formatTime(written.milliseconds, "hh:mm:ss"), e.attributes}));
  }
  return list;
}

}  // namespace cz
