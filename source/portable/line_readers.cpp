// Line readers over the run time's file handles (FOPEN): a line up to CR LF
// (FREADLINE), a line up to CR (FREADLN) and the count of such lines
// (FLINECOUNT).
#include <algorithm>
#include <string>

#include "corvane/runtime.h"

namespace cz::win {
namespace {

// FREADLN's longest line, and FLINECOUNT's.
constexpr std::size_t kReadLnMax = 499;
constexpr std::size_t kCountMax = 299;

std::string readBytes(const Item& handle, std::size_t max) {
  if (max == 0) return {};
  Item buffer(std::string(max, '\0'));
  std::int64_t got = call("FREAD"_f, handle, ref(buffer), std::int64_t(max)).i64();
  return got > 0 ? buffer.str().substr(0, std::size_t(got)) : std::string();
}

// Moves the file position back over the bytes read but not used.
void unread(const Item& handle, std::size_t bytes) {
  if (bytes) call("FSEEK"_f, handle, -std::int64_t(bytes), 1);
}

struct Line {
  std::size_t length;    // the line's bytes, without its CR
  std::size_t consumed;  // with the CR and the byte after it
};

// The line at the start of data as FREADLN reads it: up to the next CR
// (skipping the byte after it), or `max` bytes when no CR comes sooner.
Line lineAt(std::string_view data, std::size_t max) {
  std::size_t cr = data.substr(0, max).find('\r');
  if (cr == std::string_view::npos) {
    std::size_t n = std::min(max, data.size());
    return {n, n};
  }
  return {cr, std::min(cr + 2, data.size())};
}

}  // namespace

// FREADLINE(nHandle, @cLine, [nMax]): the bytes up to and including the first
// CR LF among at most nMax (16 bits, default 1024); the file position is left
// just after them.  .F. at the end of the file.
CZ_FUNCTION(FREADLINE) {
  std::size_t max = f[3].isNumeric() ? std::size_t(f[3].nl() & 0xFFFF) : 1024;
  std::string data = readBytes(f[1], max);
  std::size_t end = data.find("\r\n");
  std::size_t length = end == std::string::npos ? data.size() : end + 2;
  unread(f[1], data.size() - length);
  f.store(2, data.substr(0, length));
  return !data.empty();
}

// FREADLN(nHandle): the bytes up to the next CR, followed by one zero byte.
CZ_FUNCTION(FREADLN) {
  std::string data = readBytes(f[1], kReadLnMax + 2);
  Line line = lineAt(data, kReadLnMax);
  unread(f[1], data.size() - line.consumed);
  return data.substr(0, line.length) + '\0';
}

// FLINECOUNT(cFile): the lines that FREADLN would read before the end of the
// file (their longest kCountMax bytes); 0 when the file cannot be opened.
CZ_FUNCTION(FLINECOUNT) {
  Item handle = call("FOPEN"_f, f[1], 0);
  if (handle.i64() < 0) return 0;
  std::int64_t count = 0;
  std::string data;
  std::size_t at = 0;
  bool atEnd = false;
  for (;;) {
    if (!atEnd && data.size() - at < kCountMax + 2) {
      std::string more = readBytes(handle, 65536);
      atEnd = more.empty();
      data = data.substr(at) + more;
      at = 0;
      continue;
    }
    if (at >= data.size()) break;
    at += lineAt(std::string_view(data).substr(at), kCountMax).consumed;
    ++count;
  }
  call("FCLOSE"_f, handle);
  return count;
}

}  // namespace cz::win
